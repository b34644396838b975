#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>

// Windows-1252 through our own table: the court files and the accounting database keep this code page.
// A character the code page cannot hold becomes '?'.
namespace Win1252 {
QByteArray encode(QStringView text);
QString decode(const char* data, qsizetype size);
inline QString decode(const QByteArray& bytes) { return decode(bytes.constData(), bytes.size()); }
// Appends the encoded text to out (no temporary allocation per call).
void appendEncoded(QByteArray& out, QStringView text);
// The byte of one character, or '?' when the code page lacks it.
char toByte(char16_t ch);
char16_t toUnicode(unsigned char byte);
} // namespace Win1252
