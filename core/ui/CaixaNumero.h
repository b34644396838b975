#pragma once
#include <QString>

class QLineEdit;

// A box for a number column takes only what the column holds: digits, at most `digitos` of them
// and, where given, no value above `maximo`. A refused key says why at the box, in a notice
// (object name "avisoCaixa") shown under it for a few seconds; the same text is its tool tip. Text put in by
// the program (the settings file) is not refused: the box's hasAcceptableInput() tells whether it fits.
void LimitaNumero(QLineEdit* caixa, const QString& nome, int digitos, qint64 maximo = -1);
// The validator LimitaNumero gives its box, for editors that say why in their own way (a grid cell).
class QValidator;
class QObject;
QValidator* NovoValidadorNumero(int digitos, qint64 maximo, QObject* pai);
// The text a refused key shows: "<nome>: apenas números, de 0 a <maximo>." or "..., até <n> dígitos."
QString MensagemLimiteNumero(const QString& nome, int digitos, qint64 maximo = -1);
// The largest value of an INTEGER column.
constexpr qint64 kMaiorInteiro = 2147483647;
