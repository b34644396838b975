#pragma once
#include "core/ui/Form.h"

class QLabel;
class QProgressBar;

// The borderless, stay-on-top wait window of a long step that runs on the GUI thread: its status
// label and its progress bar. The caller creates it, sets it through Mostra and frees it.
class TFrmAguarde : public TForm {
    Q_OBJECT
public:
    explicit TFrmAguarde(QWidget* parent = nullptr);

    QLabel* label_detalhe;
    QProgressBar* progresso;

    // Shows `texto` and the bar at `posicao` of `maximo` (no bar steps while `maximo` is 0), and
    // repaints at once: the work goes on on this thread and processes no window messages.
    void Mostra(const QString& texto, int posicao, int maximo);

signals:
    // After each Mostra, the window painted.
    void Mostrado();
};
