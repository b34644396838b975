#include "core/text/QelXmlSaxBuilder.h"

#include "core/data/Win1252.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

const char kClassName[] = "TQelXmlSaxBuilder";

// Worst case of one UTF-16 unit: an entity of 6 bytes ("&quot;").
constexpr qsizetype kMaxBytesPerUnit = 6;

// How a value is written: as it is (names, comments), as element text (dropping or keeping '&'),
// or as an attribute value.
enum class Mode { Plain, TextDropAmp, TextKeepAmp, Attribute };

// One character at or above U+0080 (a unit or a surrogate pair); advances i past a pair.
template <QelXmlEncoding E> inline char* putNonAscii(char* p, QStringView s, qsizetype& i) {
    const char16_t c = s[i].unicode();
    const bool pair =
        QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode());
    if constexpr (E == QelXmlEncoding::Ansi) {
        *p++ = pair ? '?' : Win1252::toByte(c);
    } else if constexpr (E == QelXmlEncoding::Ascii) {
        *p++ = '?';
    } else if (pair) {
        const char32_t u = QChar::surrogateToUcs4(c, s[i + 1].unicode());
        *p++ = static_cast<char>(0xF0 | (u >> 18));
        *p++ = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (u & 0x3F));
    } else if (c < 0x800) {
        *p++ = static_cast<char>(0xC0 | (c >> 6));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (QChar::isSurrogate(c)) {
        *p++ = '?'; // a lone surrogate has no UTF-8 form
    } else {
        *p++ = static_cast<char>(0xE0 | (c >> 12));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    if (pair)
        ++i;
    return p;
}

inline char* putLiteral(char* p, const char* s, size_t n) {
    std::memcpy(p, s, n);
    return p + n;
}

// The caller has reserved kMaxBytesPerUnit bytes per unit of s.
template <QelXmlEncoding E, Mode M> char* encodeLoop(char* p, QStringView s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= 0x80) {
            p = putNonAscii<E>(p, s, i);
            continue;
        }
        // All the markup characters lie at or below '>'.
        if constexpr (M != Mode::Plain) {
            if (c <= u'>') {
                if (c == u'&') {
                    if constexpr (M != Mode::TextDropAmp)
                        *p++ = '&';
                    continue;
                }
                if (c == u'<') {
                    p = putLiteral(p, "&lt;", 4);
                    continue;
                }
                if (c == u'>') {
                    p = putLiteral(p, "&gt;", 4);
                    continue;
                }
                if constexpr (M == Mode::Attribute) {
                    if (c == u'"') {
                        p = putLiteral(p, "&quot;", 6);
                        continue;
                    }
                }
            }
        }
        *p++ = static_cast<char>(c);
    }
    return p;
}

template <Mode M> char* encodeAs(char* p, QStringView s, QelXmlEncoding enc) {
    switch (enc) {
    case QelXmlEncoding::Ansi:
        return encodeLoop<QelXmlEncoding::Ansi, M>(p, s);
    case QelXmlEncoding::Utf8:
        return encodeLoop<QelXmlEncoding::Utf8, M>(p, s);
    case QelXmlEncoding::Ascii:
        return encodeLoop<QelXmlEncoding::Ascii, M>(p, s);
    }
    return p;
}

// The buffer of the last finished document, kept for the next one: the generators write one large
// file after another, and fresh memory costs a page fault per page on its first touch.
constexpr qsizetype kMaxSpareBytes = qsizetype(256) * 1024 * 1024;
std::mutex spareMutex;
QByteArray spareBuffer;

} // namespace

TQelXmlSaxBuilder::TQelXmlSaxBuilder(QString fileName) : FFilename(std::move(fileName)) {
    FTagStack.reserve(16);
    const std::lock_guard lock(spareMutex);
    buf = std::move(spareBuffer);
    spareBuffer = QByteArray();
}

TQelXmlSaxBuilder::~TQelXmlSaxBuilder() {
    if (buf.size() > kMaxSpareBytes)
        return;
    const std::lock_guard lock(spareMutex);
    if (buf.size() > spareBuffer.size())
        spareBuffer = std::move(buf);
}

std::shared_ptr<IQelXmlSaxBuilder> TQelXmlSaxBuilder::Create(const QString& fileName) {
    return std::make_shared<TQelXmlSaxBuilder>(fileName);
}

char* TQelXmlSaxBuilder::reserve(qsizetype extra) {
    if (len + extra > buf.size())
        buf.resize(std::max({buf.size() * 2, len + extra, qsizetype(64 * 1024)}));
    return buf.data() + len;
}

void TQelXmlSaxBuilder::appendAscii(const char* s, qsizetype n) {
    char* p = reserve(n);
    std::memcpy(p, s, static_cast<size_t>(n));
    len += n;
}

void TQelXmlSaxBuilder::appendEncoded(QStringView s) {
    char* p = reserve(s.size() * kMaxBytesPerUnit);
    len = encodeAs<Mode::Plain>(p, s, FEncoding) - buf.constData();
}

void TQelXmlSaxBuilder::appendEscaped(QStringView s, bool isAttribute) {
    char* p = reserve(s.size() * kMaxBytesPerUnit);
    if (isAttribute) {
        p = encodeAs<Mode::Attribute>(p, s, FEncoding);
    } else {
        // A value holding "&amp;" counts as escaped already and keeps its '&'; otherwise every '&'
        // is dropped.
        const qsizetype amp = s.indexOf(u'&');
        const bool keepAmp = amp < 0 || s.indexOf(u"&amp;", amp) >= 0;
        p = keepAmp ? encodeAs<Mode::TextKeepAmp>(p, s, FEncoding)
                    : encodeAs<Mode::TextDropAmp>(p, s, FEncoding);
    }
    len = p - buf.constData();
}

void TQelXmlSaxBuilder::reencode(QelXmlEncoding from, QelXmlEncoding to) {
    if (from == to || len == 0)
        return;
    // Only when something was written before the declaration; rare, so the simple way.
    QString all;
    switch (from) {
    case QelXmlEncoding::Utf8:
        all = QString::fromUtf8(buf.constData(), len);
        break;
    case QelXmlEncoding::Ansi:
        all = Win1252::decode(buf.constData(), len);
        break;
    case QelXmlEncoding::Ascii:
        all = QString::fromLatin1(buf.constData(), len);
        break;
    }
    len = 0;
    FEncoding = to;
    appendEncoded(all);
    for (TagStackItem& item : FTagStack)
        item.nameBytes = -1;
}

IQelXmlSaxBuilder& TQelXmlSaxBuilder::declaration(QelXmlEncoding encoding) {
    reencode(FEncoding, encoding);
    FEncoding = encoding;
    switch (encoding) {
    case QelXmlEncoding::Utf8: {
        static const char decl[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        appendAscii(decl, sizeof decl - 1);
        break;
    }
    case QelXmlEncoding::Ansi: {
        static const char decl[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>";
        appendAscii(decl, sizeof decl - 1);
        break;
    }
    case QelXmlEncoding::Ascii:
        break;
    }
    return *this;
}

IQelXmlSaxBuilder& TQelXmlSaxBuilder::indent() {
    indentOn = true;
    tabs = 0;
    return *this;
}

IQelXmlSaxBuilder& TQelXmlSaxBuilder::comment(QStringView text) {
    appendAscii("\r\n<!--", 6);
    appendEncoded(text);
    appendAscii("-->", 3);
    // A comment is content: otherwise closing an element whose only content is a comment would put
    // the "/" of the empty-element form into the comment's "-->".
    if (!FTagStack.empty())
        FTagStack.back().comConteudo = true;
    return *this;
}

IQelXmlSaxBuilder& TQelXmlSaxBuilder::beginTag(const QString& name) {
    const bool nested = !FTagStack.empty();
    if (nested) {
        FTagStack.back().comConteudo = true;
        if (indentOn)
            ++tabs;
    }
    char* p = reserve(2 + tabs + 2 + name.size() * kMaxBytesPerUnit);
    if (indentOn) {
        p = putLiteral(p, "\r\n", 2);
        if (nested) {
            std::memset(p, '\t', static_cast<size_t>(tabs));
            p += tabs;
        }
    }
    *p++ = '<';
    char* const nameAt = p;
    p = encodeAs<Mode::Plain>(p, name, FEncoding);
    const qsizetype nameBytes = p - nameAt;
    *p++ = '>';
    len = p - buf.constData();
    FTagStack.push_back({name, nameAt - buf.constData(), nameBytes, false, false});
    return *this;
}

IQelXmlSaxBuilder& TQelXmlSaxBuilder::attribute(QStringView name, QStringView value) {
    if (FTagStack.empty() || FTagStack.back().comConteudo)
        throw EQelXmlSaxBuilder(
            QStringLiteral("Atributo de tag não pode ser escrito nesse estado, apenas após beginTag."));
    // Reopen the start tag: its closing '>' is the last byte of the document.
    --len;
    appendAscii(" ", 1);
    appendEncoded(name);
    appendAscii("=\"", 2);
    appendEscaped(value, true);
    appendAscii("\">", 2);
    return *this;
}

IQelXmlSaxBuilder& TQelXmlSaxBuilder::text(QStringView value) {
    if (FTagStack.empty())
        throw EQelXmlSaxBuilder(
            QStringLiteral("%1: Não há tag aberta para receber o texto.").arg(kClassName));
    appendEscaped(value, false);
    FTagStack.back().comConteudo = true;
    FTagStack.back().tagValue = true;
    return *this;
}

IQelXmlSaxBuilder& TQelXmlSaxBuilder::endTag(QStringView) {
    if (FTagStack.empty())
        throw EQelXmlSaxBuilder(
            QStringLiteral("%1: Não foi possível identificar a última tag aberta.").arg(kClassName));
    const TagStackItem& item = FTagStack.back();
    if (item.comConteudo) {
        const qsizetype nameMax = item.nameBytes >= 0 ? item.nameBytes : item.name.size() * kMaxBytesPerUnit;
        char* p = reserve(2 + tabs + 3 + nameMax);
        if (!item.tagValue && indentOn) {
            p = putLiteral(p, "\r\n", 2);
            std::memset(p, '\t', static_cast<size_t>(tabs));
            p += tabs;
        }
        p = putLiteral(p, "</", 2);
        if (item.nameBytes >= 0)
            p = putLiteral(p, buf.constData() + item.nameAt, static_cast<size_t>(item.nameBytes));
        else
            p = encodeAs<Mode::Plain>(p, item.name, FEncoding);
        *p++ = '>';
        len = p - buf.constData();
    } else {
        // Empty-element form: "/" goes before the '>' of its own start tag (after any attributes).
        char* p = reserve(1);
        p[0] = p[-1];
        p[-1] = '/';
        ++len;
    }
    FTagStack.pop_back();
    if (tabs > 0)
        --tabs;
    return *this;
}

void TQelXmlSaxBuilder::save() {
    QFile f(FFilename);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EQelXmlSaxBuilderFile(
            QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(FFilename, f.errorString()));
    bool ok = true;
    if (FEncoding == QelXmlEncoding::Utf8)
        ok = f.write("\xEF\xBB\xBF", 3) == 3;
    ok = ok && f.write(buf.constData(), len) == len;
    ok = f.flush() && ok;
    if (!ok)
        throw EQelXmlSaxBuilderFile(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(FFilename, f.errorString()));
}
