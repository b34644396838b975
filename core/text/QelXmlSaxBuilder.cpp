#include "core/text/QelXmlSaxBuilder.h"

#include "core/data/GravaArquivo.h"
#include "core/data/Win1252.h"

#include <algorithm>
#include <cstring>
#include <mutex>

// How a value is written: as it is (names, text already escaped), as a comment, as element text
// or attribute value (dropping every '&', or escaping the '&' that begins no reference, or the
// value's own rule of the two, found at its first '&').
enum class QelXmlEscape : int {
    Plain,
    Comment,
    TextDropAmp,
    TextKeepAmp,
    TextAmpRule,
    AttributeDropAmp,
    AttributeKeepAmp,
    AttributeAmpRule
};

namespace {

using Mode = QelXmlEscape;

const char kClassName[] = "TQelXmlSaxBuilder";

// Worst case of one UTF-16 unit: an entity of 6 bytes ("&quot;").
constexpr qsizetype kMaxBytesPerUnit = 6;

constexpr bool isAttribute(Mode m) {
    return m == Mode::AttributeDropAmp || m == Mode::AttributeKeepAmp || m == Mode::AttributeAmpRule;
}
constexpr bool isText(Mode m) {
    return m == Mode::TextDropAmp || m == Mode::TextKeepAmp || m == Mode::TextAmpRule || isAttribute(m);
}
constexpr bool decidesAmp(Mode m) {
    return m == Mode::TextAmpRule || m == Mode::AttributeAmpRule;
}
constexpr bool dropsAmp(Mode m) {
    return m == Mode::TextDropAmp || m == Mode::AttributeDropAmp;
}

// Characters allowed in an XML 1.0 document.
constexpr bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Whether the '&' at the start of rest begins an entity or character reference (one that names an
// XML character: "&#1;" would make the file malformed all the same).
bool beginsReference(QStringView rest) {
    for (const char16_t* name : {u"&amp;", u"&lt;", u"&gt;", u"&quot;", u"&apos;"})
        if (rest.startsWith(QStringView(name)))
            return true;
    if (!rest.startsWith(u"&#"))
        return false;
    qsizetype i = 2;
    const bool hex = i < rest.size() && rest[i] == u'x';
    if (hex)
        ++i;
    const qsizetype first = i;
    char32_t value = 0;
    for (; i < rest.size(); ++i) {
        const char16_t c = rest[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            break;
        value = std::min<char32_t>(value * (hex ? 16 : 10) + char32_t(digit), 0x110000); // no overflow
    }
    return i > first && i < rest.size() && rest[i] == u';' && isXmlChar(value);
}

// Whether "&amp;" occurs in s. A plain loop: the general substring search sets up tables on every
// call, which cost more than the few characters of a field value.
bool holdsAmpEntity(QStringView s) {
    const char16_t* p = s.utf16();
    for (qsizetype i = 0, n = s.size() - 4; i < n; ++i)
        if (p[i] == u'&' && p[i + 1] == u'a' && p[i + 2] == u'm' && p[i + 3] == u'p' && p[i + 4] == u';')
            return true;
    return false;
}

// Where the characters the encoding could not hold are recorded, with the start of the document
// that their offsets count from.
struct Sink {
    const char* base;
    std::vector<QelXmlLostChar>* lost;
};

// One character at or above U+0080 (a unit or a surrogate pair); advances i past a pair.
template <QelXmlEncoding E> inline char* putNonAscii(char* p, QStringView s, qsizetype& i, const Sink& sink) {
    const char16_t c = s[i].unicode();
    const bool pair =
        QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode());
    const char32_t ch = pair ? QChar::surrogateToUcs4(c, s[i + 1].unicode()) : char32_t(c);
    if (pair)
        ++i;
    if (QChar::isSurrogate(ch) || ch == 0xFFFE || ch == 0xFFFF) {
        *p++ = '?'; // no XML character in any encoding
        return p;
    }
    if constexpr (E == QelXmlEncoding::Utf8) {
        if (ch < 0x800) {
            *p++ = static_cast<char>(0xC0 | (ch >> 6));
        } else if (ch < 0x10000) {
            *p++ = static_cast<char>(0xE0 | (ch >> 12));
            *p++ = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        } else {
            *p++ = static_cast<char>(0xF0 | (ch >> 18));
            *p++ = static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        }
        *p++ = static_cast<char>(0x80 | (ch & 0x3F));
        return p;
    }
    const char b = E == QelXmlEncoding::Ansi && !pair ? Win1252::toByte(c) : '?';
    if (b == '?')
        sink.lost->push_back({p - sink.base, ch});
    *p++ = b;
    return p;
}

inline char* putLiteral(char* p, const char* s, size_t n) {
    std::memcpy(p, s, n);
    return p + n;
}

// The caller has reserved kMaxBytesPerUnit bytes per unit of s.
template <QelXmlEncoding E, Mode M> char* encodeLoop(char* p, QStringView s, const Sink& sink) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= 0x80) {
            p = putNonAscii<E>(p, s, i, sink);
            continue;
        }
        // Every character handled here lies at or below '>'.
        if (c <= u'>') {
            if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
                continue; // not allowed anywhere in an XML 1.0 document
            if constexpr (isText(M)) {
                if (c == u'&') {
                    if constexpr (decidesAmp(M)) {
                        // Both rules write the same bytes up to the first '&'; a value holding
                        // "&amp;" (which starts at an '&') keeps its references from here on.
                        constexpr Mode keep = isAttribute(M) ? Mode::AttributeKeepAmp : Mode::TextKeepAmp;
                        constexpr Mode drop = isAttribute(M) ? Mode::AttributeDropAmp : Mode::TextDropAmp;
                        const QStringView rest = s.sliced(i);
                        return holdsAmpEntity(rest) ? encodeLoop<E, keep>(p, rest, sink)
                                                    : encodeLoop<E, drop>(p, rest, sink);
                    } else if constexpr (!dropsAmp(M)) {
                        if (beginsReference(s.sliced(i)))
                            *p++ = '&';
                        else
                            p = putLiteral(p, "&amp;", 5);
                    }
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
                if constexpr (isAttribute(M)) {
                    if (c == u'"') {
                        p = putLiteral(p, "&quot;", 6);
                        continue;
                    }
                }
            } else if constexpr (M == Mode::Comment) {
                // "--" cannot appear inside a comment, nor '-' right before its "-->".
                if (c == u'-' && (i + 1 == s.size() || s[i + 1] == u'-')) {
                    p = putLiteral(p, "- ", 2);
                    continue;
                }
            }
        }
        *p++ = static_cast<char>(c);
    }
    return p;
}

template <Mode M> char* encodeAs(char* p, QStringView s, QelXmlEncoding enc, const Sink& sink) {
    switch (enc) {
    case QelXmlEncoding::Ansi:
        return encodeLoop<QelXmlEncoding::Ansi, M>(p, s, sink);
    case QelXmlEncoding::Utf8:
        return encodeLoop<QelXmlEncoding::Utf8, M>(p, s, sink);
    case QelXmlEncoding::Ascii:
        return encodeLoop<QelXmlEncoding::Ascii, M>(p, s, sink);
    }
    return p;
}

// The buffer of the last finished document, kept for the next one: the generators write one file
// after another, and fresh memory costs a page fault per page on its first touch. Bounded by what
// it holds allocated, so one very large file does not pin its memory for the life of the program.
constexpr qsizetype kMaxSpareBytes = qsizetype(32) * 1024 * 1024;
std::mutex spareMutex;
XmlBuffer spareBuffer;

} // namespace

TQelXmlSaxBuilder::TQelXmlSaxBuilder(QString fileName) : FFilename(std::move(fileName)) {
    FTagStack.reserve(16);
    const std::lock_guard lock(spareMutex);
    buf = std::move(spareBuffer);
}

TQelXmlSaxBuilder::~TQelXmlSaxBuilder() {
    if (buf.capacity() > kMaxSpareBytes)
        return;
    const std::lock_guard lock(spareMutex);
    if (buf.capacity() > spareBuffer.capacity())
        spareBuffer = std::move(buf);
}

qsizetype TQelXmlSaxBuilder::spareBytes() {
    const std::lock_guard lock(spareMutex);
    return spareBuffer.capacity();
}

std::shared_ptr<IQelXmlSaxBuilder> TQelXmlSaxBuilder::Create(const QString& fileName) {
    return std::make_shared<TQelXmlSaxBuilder>(fileName);
}

char* TQelXmlSaxBuilder::reserve(qsizetype extra) {
    if (len + extra > buf.capacity())
        buf.grow(len + extra, len);
    return buf.data() + len;
}

template <QelXmlEscape M> void TQelXmlSaxBuilder::append(QStringView s) {
    char* p = reserve(s.size() * kMaxBytesPerUnit);
    len = encodeAs<M>(p, s, FEncoding, Sink{buf.data(), &FLost}) - buf.data();
}

void TQelXmlSaxBuilder::appendAscii(const char* s, qsizetype n) {
    char* p = reserve(n);
    std::memcpy(p, s, static_cast<size_t>(n));
    len += n;
}

void TQelXmlSaxBuilder::appendEscaped(QStringView s, bool isAttribute) {
    // A value holding "&amp;" counts as escaped already and keeps its references; otherwise every
    // '&' is dropped. The encoding finds out which at the value's first '&', in the same pass.
    if (isAttribute)
        append<Mode::AttributeAmpRule>(s);
    else
        append<Mode::TextAmpRule>(s);
}

void TQelXmlSaxBuilder::reencode(QelXmlEncoding to) {
    if (FEncoding == to || len == 0) {
        FEncoding = to;
        return;
    }
    // Only when something was written before the declaration; rare, so the simple way. The
    // characters the old encoding wrote as '?' come back from the list of lost ones.
    QString all;
    switch (FEncoding) {
    case QelXmlEncoding::Utf8:
        all = QString::fromUtf8(buf.data(), len);
        break;
    case QelXmlEncoding::Ansi:
    case QelXmlEncoding::Ascii: {
        // One byte per character, so a byte offset finds its character.
        all.reserve(len);
        auto lost = FLost.cbegin();
        for (qsizetype i = 0; i < len; ++i) {
            if (lost != FLost.cend() && lost->at == i) {
                const char32_t ch[] = {lost->ch};
                all += QString::fromUcs4(ch, 1);
                ++lost;
            } else {
                all += QChar(Win1252::toUnicode(static_cast<unsigned char>(buf.data()[i])));
            }
        }
        break;
    }
    }
    len = 0;
    FLost.clear();
    FEncoding = to;
    append<Mode::Plain>(all);
    for (TagStackItem& item : FTagStack)
        item.nameBytes = -1;
}

IQelXmlSaxBuilder& TQelXmlSaxBuilder::declaration(QelXmlEncoding encoding) {
    reencode(encoding);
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
    append<Mode::Comment>(text);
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
    p = encodeAs<Mode::Plain>(p, name, FEncoding, Sink{buf.data(), &FLost});
    const qsizetype nameBytes = p - nameAt;
    *p++ = '>';
    len = p - buf.data();
    FTagStack.push_back({name, nameAt - buf.data(), nameBytes, false, false});
    return *this;
}

IQelXmlSaxBuilder& TQelXmlSaxBuilder::attribute(QStringView name, QStringView value) {
    if (FTagStack.empty() || FTagStack.back().comConteudo)
        throw EQelXmlSaxBuilder(
            QStringLiteral("Atributo de tag não pode ser escrito nesse estado, apenas após beginTag."));
    // Reopen the start tag: its closing '>' is the last byte of the document.
    --len;
    appendAscii(" ", 1);
    append<Mode::Plain>(name);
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
            p = putLiteral(p, buf.data() + item.nameAt, static_cast<size_t>(item.nameBytes));
        else
            p = encodeAs<Mode::Plain>(p, item.name, FEncoding, Sink{buf.data(), &FLost});
        *p++ = '>';
        len = p - buf.data();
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
    static const char bom[] = "\xEF\xBB\xBF";
    const QByteArrayView head = FEncoding == QelXmlEncoding::Utf8 ? QByteArrayView(bom, 3) : QByteArrayView();
    try {
        GravaArquivoInteiro(FFilename, {head, QByteArrayView(buf.data(), len)});
    } catch (const EGravaArquivo& e) {
        throw EQelXmlSaxBuilderFile(e.message());
    }
}
