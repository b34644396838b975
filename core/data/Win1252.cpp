/*
 * Converts between UTF-16 and Windows-1252 one character at a time. Only 0x80-0x9F needs the
 * table; every other byte equals its Unicode value. Decoding and then encoding gives back the same
 * bytes, the undefined positions included.
 */
#include "core/data/Win1252.h"

#include <array>

namespace {
// Bytes 0x80-0x9F; the five undefined positions map to the C1 control of the same value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

namespace Win1252 {

char16_t toUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh[byte - 0x80];
    return byte;
}

// The euro sign 0x20AC is found at index 0 and gives 0x80. Characters 0x80-0x9F also go through
// the table, so 0x81 maps to itself while 0x80 becomes '?'.
char toByte(char16_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<char>(ch);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == ch)
            return static_cast<char>(0x80 + i);
    return '?';
}

void appendEncoded(QByteArray& out, QStringView text) {
    const qsizetype start = out.size();
    // Room for the longest result, one byte per UTF-16 unit; each surrogate pair uses one byte
    // less.
    out.resize(start + text.size());
    char* p = out.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A surrogate pair is one character outside the code page: one '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            *p++ = '?';
            ++i;
            continue;
        }
        *p++ = toByte(c);
    }
    // Cuts off the bytes that surrogate pairs left unused.
    out.resize(p - out.data());
}

QByteArray encode(QStringView text) {
    QByteArray out;
    appendEncoded(out, text);
    return out;
}

QString decode(const char* data, qsizetype size) {
    QString s(size, Qt::Uninitialized);
    QChar* d = s.data();
    for (qsizetype i = 0; i < size; ++i)
        d[i] = QChar(toUnicode(static_cast<unsigned char>(data[i])));
    return s;
}

} // namespace Win1252
