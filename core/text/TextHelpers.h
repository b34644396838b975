#pragma once
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>

// Small pure routines on texts, numbers and dates used while building SQL filters, account codes,
// file fields and messages. No state, no database; safe from any thread.

// Folds accents and blanks out punctuation of a Windows-1252 text.
QString TiraAcentos(QByteArrayView ansiText);
// The same for a text: characters the code page cannot hold arrive as "?" and so become blanks.
QString TiraAcentos(QStringView text);

// "( (Upper(F) like 'A%') OR  (Upper(F) like 'B%'))" from the words "A;B".
QString MontaFiltroLike(const QString& campo, const QString& palavras);

// Last day of the month; month 0 is December of the previous year, 13 January of the next.
// A negative month or a year outside 1..9999 raises EConvertError.
int UltimoDiaMes(int mes, int ano);

// Puts the separator in place of every line break, trimming the text gathered so far.
QString JuntaLinhas(const QString& texto, const QString& separador);

// Rounds to the given decimals (0..18), halves away from zero, on the decimal value the
// double stands for (its shortest round-trip form), so 2.345 gives 2.35.
double Arredonda(int casas, double valor);

// One carriage return.
QString Enter();

// True for the empty and zero forms of a date text ("/  /", "30/12/1899", "00000000"...).
bool DataVazia(QStringView data);

QString SomenteNumeros(QStringView texto);

// True when empty or made of blanks (code 32) only.
bool SoEspacos(QStringView texto);

// The integer of the text left-filled with "0" to the width, never cut; EConvertError when the
// text is not an integer.
QString ZerosEsquerda(QStringView numero, int tamanho);

// The first width characters, left-filled with "0" to exactly the width.
QString CopiaZerosEsquerda(QStringView texto, int tamanho);

QString RemovePontos(QString texto);

// Fixed notation with the decimals, "," as decimal separator, no grouping; rounded as Arredonda.
QString FormataValorFixo(int casas, double valor);

// Replaces accented letters by their base letter (punctuation untouched).
QString RemoveAcentos(QString texto);

// Left-fills with "0" to the width; a longer text stays whole.
QString PreencheZerosEsquerda(const QString& texto, int tamanho);

// False for a null value and for the zero date-time (30/12/1899 00:00); True otherwise.
bool DataValida(const QDateTime& valor);
