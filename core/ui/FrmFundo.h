#pragma once
#include "core/ui/Form.h"

#include <QPointer>

class QTimer;

// Dark layer over the screen behind a modal dialog. Up to five can be stacked, one per nesting
// level, so a dialog opened from a dialog is dimmed again over the first.
class TFrmFundo : public TForm {
    Q_OBJECT
public:
    static constexpr int kMaxFundos = 5;

    // Level 1..kMaxFundos; `dialogo` is shown modally over the backdrop shortly after it appears.
    TFrmFundo(int nivel, QDialog* dialogo);

    int Nivel() const { return m_nivel; }
    QDialog* Dialogo() const { return m_dialogo; }
    // "TFrmFundo", "TFrmFundo2" .. "TFrmFundo5".
    QString NomeClasse() const override;

    // The backdrop of a level while it is in use, else null.
    static TFrmFundo* Instancia(int nivel);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Timer1Timer();

    int m_nivel;
    QPointer<QDialog> m_dialogo;
    QTimer* m_timer;
};

// Shows `AForm` modally over the first free backdrop and answers its modal result (a dialog closed
// without one answers mrCancel); 0 without showing anything when all five backdrops are in use.
// The caller keeps ownership of `AForm` and can still read it afterwards.
int ShowModalComFundo(QDialog& AForm);
