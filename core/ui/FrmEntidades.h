#pragma once
#include "core/ui/Form.h"

class QPushButton;
class QTableWidget;
class QToolButton;
class TDmCadastros;

// Entity register: the court code ("Código TCE RO") and the court type ("Especificação") of every
// entity, edited in one grid over the register data module's cdsEntidade and saved with "&OK".
class TFrmEntidades : public TForm {
    Q_OBJECT
public:
    // Works on the program's DmCadastros unless another data module is given.
    explicit TFrmEntidades(QWidget* parent = nullptr, TDmCadastros* dados = nullptr);

    QTableWidget* DBGrid1;
    QPushButton* btnOK;
    QPushButton* btncancelar;
    QToolButton* spHelp;

    static QColor CorLinhaImpar(); // (218, 218, 197)
    static QColor CorLinhaPar();   // (249, 249, 247)
    static QColor CorSelecao();    // (255, 182, 108)

    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private:
    void carregaGrade();
    // Copies the grid into the dataset; false (with the reason) when a court code is not a whole
    // number the integer column can hold.
    bool copiaGrade(QString& erro);

    TDmCadastros* m_dados;
};
