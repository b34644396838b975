#include "core/text/QelXmlSaxBuilder.h"

#include "core/data/Win1252.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

const char kClassName[] = "TQelXmlSaxBuilder";

// Worst case of one UTF-16 unit: an entity of 6 bytes ("&quot;").
constexpr qsizetype kMaxBytesPerUnit = 6;

// Writes one character (a unit or a surrogate pair) in the encoding; returns the units consumed.
inline qsizetype putChar(char*& p, QStringView s, qsizetype i, QelXmlEncoding enc) {
    const char16_t c = s[i].unicode();
    if (c < 0x80) {
        *p++ = static_cast<char>(c);
        return 1;
    }
    const bool pair =
        QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode());
    switch (enc) {
    case QelXmlEncoding::Ansi:
        *p++ = pair ? '?' : Win1252::toByte(c);
        break;
    case QelXmlEncoding::Ascii:
        *p++ = '?';
        break;
    case QelXmlEncoding::Utf8:
        if (pair) {
            const char32_t u = QChar::surrogateToUcs4(c, s[i + 1].unicode());
            *p++ = static_cast<char>(0xF0 | (u >> 18));
            *p++ = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (u & 0x3F));
        } else if (c < 0x800) {
            *p++ = static_cast<char>(0xC0 | (c >> 6));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            // A lone surrogate has no UTF-8 form.
            *p++ = '?';
        } else {
            *p++ = static_cast<char>(0xE0 | (c >> 12));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        }
        break;
    }
    return pair ? 2 : 1;
}

inline void putLiteral(char*& p, const char* s, qsizetype n) {
    std::memcpy(p, s, static_cast<size_t>(n));
    p += n;
}

} // namespace

TQelXmlSaxBuilder::TQelXmlSaxBuilder(QString fileName) : FFilename(std::move(fileName)) {
    FTagStack.reserve(16);
}

std::shared_ptr<IQelXmlSaxBuilder> TQelXmlSaxBuilder::Create(const QString& fileName) {
    return std::make_shared<TQelXmlSaxBuilder>(fileName);
}

void TQelXmlSaxBuilder::reserve(qsizetype extra) {
    if (len + extra <= buf.size())
        return;
    buf.resize(std::max({buf.size() * 2, len + extra, qsizetype(64 * 1024)}));
}

void TQelXmlSaxBuilder::appendAscii(const char* s, qsizetype n) {
    reserve(n);
    std::memcpy(buf.data() + len, s, static_cast<size_t>(n));
    len += n;
}

void TQelXmlSaxBuilder::appendEncoded(QStringView s) {
    reserve(s.size() * kMaxBytesPerUnit);
    char* p = buf.data() + len;
    for (qsizetype i = 0; i < s.size();)
        i += putChar(p, s, i, FEncoding);
    len = p - buf.constData();
}

void TQelXmlSaxBuilder::appendEscaped(QStringView s, bool isAttribute) {
    // Element text: a value holding "&amp;" counts as escaped already and keeps its '&';
    // otherwise every '&' is dropped. Attribute values keep '&' as given.
    bool keepAmp = isAttribute;
    if (!isAttribute) {
        const qsizetype amp = s.indexOf(u'&');
        keepAmp = amp < 0 || s.indexOf(u"&amp;", amp) >= 0;
    }
    reserve(s.size() * kMaxBytesPerUnit);
    char* p = buf.data() + len;
    for (qsizetype i = 0; i < s.size();) {
        switch (s[i].unicode()) {
        case u'&':
            if (keepAmp)
                *p++ = '&';
            ++i;
            continue;
        case u'<':
            putLiteral(p, "&lt;", 4);
            ++i;
            continue;
        case u'>':
            putLiteral(p, "&gt;", 4);
            ++i;
            continue;
        case u'"':
            if (isAttribute) {
                putLiteral(p, "&quot;", 6);
                ++i;
                continue;
            }
            break;
        default:
            break;
        }
        i += putChar(p, s, i, FEncoding);
    }
    len = p - buf.constData();
}

void TQelXmlSaxBuilder::appendTabs() {
    reserve(tabs);
    std::memset(buf.data() + len, '\t', static_cast<size_t>(tabs));
    len += tabs;
}

void TQelXmlSaxBuilder::reencode(QelXmlEncoding from, QelXmlEncoding to) {
    if (from == to || len == 0)
        return;
    // Only when text was written before the declaration; rare, so the simple way.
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
    if (indentOn)
        appendAscii("\r\n", 2);
    if (!FTagStack.empty()) {
        FTagStack.back().comConteudo = true;
        if (indentOn) {
            ++tabs;
            appendTabs();
        }
    }
    appendAscii("<", 1);
    appendEncoded(name);
    appendAscii(">", 1);
    FTagStack.push_back({name, false, false});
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
    const TagStackItem item = std::move(FTagStack.back());
    FTagStack.pop_back();
    if (item.comConteudo) {
        if (!item.tagValue && indentOn) {
            appendAscii("\r\n", 2);
            appendTabs();
        }
        appendAscii("</", 2);
        appendEncoded(item.name);
        appendAscii(">", 1);
    } else {
        // Empty-element form: "/" goes before the '>' of its own start tag (after any attributes).
        reserve(1);
        char* p = buf.data() + len;
        p[0] = p[-1];
        p[-1] = '/';
        ++len;
    }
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
