#pragma once
#include <QString>

class QWidget;

// A dialog's text at a fixed width: wrapped (long runs without blanks too) and scrolled when it is
// taller than most of the screen, so no text pushes a dialog off the screen. The label inside is
// named "lblTexto".
QWidget* AreaTexto(QWidget* dono, const QString& texto, int largura);
