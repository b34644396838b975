#pragma once
#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

// A confirmation whose "Confirmar" stays disabled until the user ticks that they are aware of the
// terms.
class TFrmCheckDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCheckDialog(const QString& texto, QWidget* parent = nullptr);

    QLabel* lblTexto;
    QCheckBox* cbxCiente;
    QPushButton* btnConfirmar;
    QPushButton* btnCancelar;
};

class IDialogCheckConfirm {
public:
    virtual ~IDialogCheckConfirm() = default;
    virtual bool Execute(const QString& AContent) = 0;
};

class TDialogCheckConfirm : public IDialogCheckConfirm {
public:
    static std::unique_ptr<IDialogCheckConfirm> New() { return std::make_unique<TDialogCheckConfirm>(); }
    // True only when the user ticked and confirmed.
    bool Execute(const QString& AContent) override;
};
