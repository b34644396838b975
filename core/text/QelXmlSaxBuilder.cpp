#include "core/text/QelXmlSaxBuilder.h"

#include "core/data/GravaArquivo.h"
#include "core/data/MotivoErro.h"
#include "core/data/Win1252.h"
#include "core/text/OitoUnidades.h"

#include <QFile>

#include <algorithm>
#include <array>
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
    qsizetype origin; // the document's offset of base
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
        sink.lost->push_back({p - sink.base + sink.origin, ch});
    *p++ = b;
    return p;
}

inline char* putLiteral(char* p, const char* s, size_t n) {
    std::memcpy(p, s, n);
    return p + n;
}

// Room the two helpers below may write beyond what they add: as much as a remembered name's bytes.
constexpr qsizetype kSpareRoom = QelXmlDetail::kNameBytes;

// An element's indentation: a tab or two as a rule; eight are written in one store and the depth
// kept (the caller reserved kSpareRoom more).
inline char* putTabs(char* p, int tabs) {
    if (tabs > 8) {
        std::memset(p, '\t', size_t(tabs));
        return p + tabs;
    }
    std::memcpy(p, "\t\t\t\t\t\t\t\t", 8);
    return p + tabs;
}

// A name's n bytes copied from earlier in the document (the two may overlap): short names in a few
// whole loads and stores instead of a library call (the caller reserved kSpareRoom more).
inline char* putName(char* p, const char* from, qsizetype n) {
    if (n <= 16) {
        char bytes[16];
        std::memcpy(bytes, from, 16);
        std::memcpy(p, bytes, 16);
    } else if (n <= kSpareRoom) {
        char bytes[kSpareRoom];
        std::memcpy(bytes, from, kSpareRoom);
        std::memcpy(p, bytes, kSpareRoom);
    } else {
        std::memmove(p, from, size_t(n));
    }
    return p + n;
}

// Characters below 64 that some mode writes otherwise than as themselves: the control characters
// other than tab, line feed and return, and the markup characters. One look-up instead of a chain of
// comparisons for the digits and punctuation that fill numbers, dates and amounts.
constexpr std::array<bool, 64> makeSpecial() {
    std::array<bool, 64> t{};
    for (int c = 0; c < 0x20; ++c)
        t[c] = c != '\t' && c != '\n' && c != '\r';
    t['&'] = t['<'] = t['>'] = t['"'] = t['-'] = true;
    return t;
}
constexpr auto kSpecial = makeSpecial();

#if defined(__SSE2__)
// How many of the eight units in v, from the first, are printable ASCII that mode M writes as they
// stand.
template <Mode M> inline int plainUnits(__m128i v) {
    using namespace OitoUnidades;
    __m128i bad = fora(v, 0x20, 0x7F);
    if constexpr (isText(M)) {
        bad = _mm_or_si128(bad, _mm_or_si128(iguais(v, u'&'), _mm_or_si128(iguais(v, u'<'), iguais(v, u'>'))));
        if constexpr (isAttribute(M))
            bad = _mm_or_si128(bad, iguais(v, u'"'));
    } else if constexpr (M == Mode::Comment) {
        bad = _mm_or_si128(bad, iguais(v, u'-'));
    }
    return antesDoPrimeiro(mascara(bad));
}

// The eight units as bytes (those above 0xFF come out as nonsense: only plain ones are kept).
inline void storeEight(char* p, __m128i v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
}
#endif

// The caller has reserved kMaxBytesPerUnit bytes per unit of s.
template <QelXmlEncoding E, Mode M> char* encodeLoop(char* p, QStringView s, const Sink& sink) {
    const char16_t* const u = s.utf16();
    for (qsizetype i = 0; i < s.size(); ++i) {
#if defined(__SSE2__)
        // Eight at a time while they are plain; the plain ones before the first that is not are kept
        // (the room reserved for the value holds the eight bytes written every time).
        while (i + 8 <= s.size()) {
            const __m128i v = OitoUnidades::le(u + i);
            storeEight(p, v);
            const int plain = plainUnits<M>(v);
            i += plain;
            p += plain;
            if (plain < 8)
                break;
        }
        if (i == s.size())
            break;
        // The last few: the value's last eight, when all plain, end the value. Those before i among
        // them are plain too, so they are the last bytes written and are written again the same.
        if (const qsizetype rest = s.size() - i; i + 8 > s.size() && s.size() >= 8) {
            const __m128i v = OitoUnidades::le(u + s.size() - 8);
            if (plainUnits<M>(v) == 8) {
                storeEight(p - (8 - rest), v);
                p += rest;
                break;
            }
        }
#endif
        const char16_t c = u[i];
        if (c >= 0x80) {
            p = putNonAscii<E>(p, s, i, sink);
            continue;
        }
        if (c < 64 && kSpecial[c]) {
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

// A document past this size goes to its file part by part (at the start of the next element): its
// buffer stays warm and small instead of taking the whole file's worth of fresh memory, whose first
// touch costs more than writing it, and varies with what the system last did with those pages.
constexpr qsizetype kSpillBytes = qsizetype(4) * 1024 * 1024;

const char kBom[] = "\xEF\xBB\xBF";

} // namespace

TQelXmlSaxBuilder::TQelXmlSaxBuilder(QString fileName) : FFilename(std::move(fileName)) {
    FTagStack.reserve(16);
    const std::lock_guard lock(spareMutex);
    buf = std::move(spareBuffer);
}

TQelXmlSaxBuilder::~TQelXmlSaxBuilder() {
    FSpill.reset(); // its temporary file goes unless a save renamed it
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

inline char* TQelXmlSaxBuilder::reserve(qsizetype extra) {
    if (len + extra > buf.capacity()) [[unlikely]]
        grow(extra);
    return buf.data() + len;
}

void TQelXmlSaxBuilder::grow(qsizetype extra) {
    buf.grow(len + extra, len);
}

template <QelXmlEscape M> void TQelXmlSaxBuilder::append(QStringView s) {
    char* p = reserve(s.size() * kMaxBytesPerUnit);
    len = encodeAs<M>(p, s, FEncoding, Sink{buf.data(), &FLost, FSpilled}) - buf.data();
}

void TQelXmlSaxBuilder::appendAscii(const char* s, qsizetype n) {
    char* p = reserve(n);
    std::memcpy(p, s, static_cast<size_t>(n));
    len += n;
}

void TQelXmlSaxBuilder::copyLostChars(qsizetype from, qsizetype n, qsizetype to) {
    auto first = std::lower_bound(FLost.cbegin(), FLost.cend(), from,
                                  [](const QelXmlLostChar& l, qsizetype at) { return l.at < at; });
    std::vector<QelXmlLostChar> copied;
    for (; first != FLost.cend() && first->at < from + n; ++first)
        copied.push_back({first->at - from + to, first->ch});
    FLost.insert(FLost.end(), copied.begin(), copied.end());
}

void TQelXmlSaxBuilder::appendEscaped(QStringView s, bool isAttribute) {
    // A value holding "&amp;" counts as escaped already and keeps its references; otherwise every
    // '&' is dropped. The encoding finds out which at the value's first '&', in the same pass.
    if (isAttribute)
        append<Mode::AttributeAmpRule>(s);
    else
        append<Mode::TextAmpRule>(s);
}

void TQelXmlSaxBuilder::spill() {
    if (FSpilledSaved)
        unspill(); // written after a save: the next file holds the whole document again
    try {
        if (!FSpill) {
            FSpill = std::make_unique<TGravacaoEmPartes>(FFilename);
            if (FEncoding == QelXmlEncoding::Utf8 && FSpill->acrescenta(QByteArrayView(kBom, 3)) != 0) {
                FSpill.reset();
                FNoSpill = true;
                return;
            }
        }
    } catch (const EGravaArquivo&) {
        FNoSpill = true;
        return;
    }
    // The open elements' names leave the buffer: their end tags copy them from a copy. Room for a
    // whole copy of the remembered size (putName) after each.
    if (FSpilledNames.size() < FTagStack.size())
        FSpilledNames.resize(FTagStack.size());
    for (size_t k = 0; k < FTagStack.size(); ++k) {
        TagStackItem& item = FTagStack[k];
        if (item.nameSpilled)
            continue;
        QByteArray& nome = FSpilledNames[k];
        nome.resize(std::max(item.nameBytes, kSpareRoom));
        std::memcpy(nome.data(), buf.data() + (item.nameAt - FSpilled), size_t(item.nameBytes));
        item.nameSpilled = true;
    }
    if (FSpill->acrescenta(QByteArrayView(buf.data(), len)) != 0) {
        unspill();
        FNoSpill = true;
        return;
    }
    FSpilled += len;
    len = 0;
}

void TQelXmlSaxBuilder::unspill() {
    if (FSpilled > 0) {
        const qsizetype head = FEncoding == QelXmlEncoding::Utf8 ? 3 : 0;
        QByteArray before;
        if (FSpilledSaved) {
            QFile f(FFilename);
            if (f.open(QIODevice::ReadOnly) && f.seek(head))
                before = f.read(FSpilled);
            if (before.size() != FSpilled)
                throw EQelXmlSaxBuilderFile(
                    EGravaArquivo(FFilename, f.error() != QFileDevice::NoError ? f.errorString()
                                                                              : QStringLiteral("arquivo alterado"))
                        .message());
        } else {
            try {
                before = FSpill->le(head, FSpilled);
            } catch (const EGravaArquivo& e) {
                throw EQelXmlSaxBuilderFile(e.message());
            }
        }
        buf.grow(FSpilled + len, len);
        std::memmove(buf.data() + FSpilled, buf.data(), size_t(len));
        std::memcpy(buf.data(), before.constData(), size_t(FSpilled));
        len += FSpilled;
        FSpilled = 0;
        for (TagStackItem& item : FTagStack)
            item.nameSpilled = false;
    }
    FSpill.reset();
    FSpilledSaved = false;
}

void TQelXmlSaxBuilder::reencode(QelXmlEncoding to) {
    if (FSpilled > 0)
        unspill();
    if (FEncoding != to)
        FNames = {};
    if (FEncoding == to || len == 0) {
        FEncoding = to;
        return;
    }
    // Only when something was written before the declaration; rare, so the simple way: the
    // document back to text and written again. It is cut where the names of the open elements start
    // and end, so that their end tags find the names in the new bytes. The characters the old
    // encoding wrote as '?' come back from the list of lost ones.
    std::vector<qsizetype> cuts;
    cuts.reserve(FTagStack.size() * 2 + 1);
    for (const TagStackItem& item : FTagStack) {
        cuts.push_back(item.nameAt);
        cuts.push_back(item.nameAt + item.nameBytes);
    }
    cuts.push_back(len);

    QString all;
    std::vector<qsizetype> cutChars; // the cuts as offsets in `all`
    cutChars.reserve(cuts.size());
    auto lost = FLost.cbegin();
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        if (FEncoding == QelXmlEncoding::Utf8) {
            all += QString::fromUtf8(buf.data() + from, cut - from);
        } else {
            // One byte per character, so a byte offset finds its character.
            for (qsizetype i = from; i < cut; ++i) {
                if (lost != FLost.cend() && lost->at == i) {
                    const char32_t ch[] = {lost->ch};
                    all += QString::fromUcs4(ch, 1);
                    ++lost;
                } else {
                    all += QChar(Win1252::toUnicode(static_cast<unsigned char>(buf.data()[i])));
                }
            }
        }
        cutChars.push_back(all.size());
        from = cut;
    }

    len = 0;
    FLost.clear();
    FEncoding = to;
    std::vector<qsizetype> cutBytes;
    cutBytes.reserve(cuts.size());
    qsizetype at = 0;
    for (const qsizetype c : cutChars) {
        append<Mode::Plain>(QStringView(all).sliced(at, c - at));
        cutBytes.push_back(len);
        at = c;
    }
    for (size_t k = 0; k < FTagStack.size(); ++k) {
        FTagStack[k].nameAt = cutBytes[2 * k];
        FTagStack[k].nameBytes = cutBytes[2 * k + 1] - cutBytes[2 * k];
    }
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
    if (len >= kSpillBytes && !FNoSpill) [[unlikely]]
        spill();
    const bool nested = !FTagStack.empty();
    if (nested) {
        FTagStack.back().comConteudo = true;
        if (indentOn)
            ++tabs;
    }
    // Room for the tabs and for a remembered name copied whole (see below) as well.
    char* p = reserve(2 + tabs + 2 + name.size() * kMaxBytesPerUnit + kSpareRoom);
    if (indentOn) {
        p = putLiteral(p, "\r\n", 2);
        if (nested)
            p = putTabs(p, tabs);
    }
    *p++ = '<';
    char* const nameAt = p;
    NameEntry& known = nameEntry(name);
    if (known.bytes > 0 && known.name.constData() == name.constData() && known.name.size() == name.size()) {
        // The whole entry in one fixed-size copy; only its name's bytes count.
        std::memcpy(p, known.encoded, kNameBytes);
        p += known.bytes;
    } else {
        const size_t lost = FLost.size();
        p = encodeAs<Mode::Plain>(p, name, FEncoding, Sink{buf.data(), &FLost, FSpilled});
        // Names that lost characters to the encoding are written the long way each time.
        if (FLost.size() == lost && p - nameAt <= kNameBytes) {
            known.name = name;
            known.bytes = p - nameAt;
            std::memcpy(known.encoded, nameAt, size_t(known.bytes));
        }
    }
    const qsizetype nameBytes = p - nameAt;
    *p++ = '>';
    len = p - buf.data();
    FTagStack.push_back({FSpilled + (nameAt - buf.data()), nameBytes, false, false, false});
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
    append<Mode::TextAmpRule>(value); // the '&' rule as in appendEscaped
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
        char* p = reserve(2 + tabs + 3 + item.nameBytes + kSpareRoom);
        if (!item.tagValue && indentOn) {
            p = putLiteral(p, "\r\n", 2);
            p = putTabs(p, tabs);
        }
        p = putLiteral(p, "</", 2);
        const qsizetype nameAt = FSpilled + (p - buf.data());
        const char* from = item.nameSpilled ? FSpilledNames[FTagStack.size() - 1].constData()
                                            : buf.data() + (item.nameAt - FSpilled);
        p = putName(p, from, item.nameBytes);
        *p++ = '>';
        len = p - buf.data();
        if (!FLost.empty() && FLost.back().at >= item.nameAt) [[unlikely]]
            copyLostChars(item.nameAt, item.nameBytes, nameAt);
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
    if (FSpilledSaved)
        unspill(); // a later save writes the whole document again
    if (FSpill) {
        try {
            if (const int erro = FSpill->acrescenta(QByteArrayView(buf.data(), len)))
                throw EGravaArquivo(FFilename, MotivoSistema(erro));
            FSpill->confirma();
        } catch (const EGravaArquivo& e) {
            // The old file stays; the document comes back whole for a later save.
            unspill();
            FNoSpill = true;
            throw EQelXmlSaxBuilderFile(e.message());
        }
        FSpill.reset();
        FSpilledSaved = true;
        return;
    }
    const QByteArrayView head = FEncoding == QelXmlEncoding::Utf8 ? QByteArrayView(kBom, 3) : QByteArrayView();
    try {
        GravaArquivoInteiro(FFilename, {head, QByteArrayView(buf.data(), len)});
    } catch (const EGravaArquivo& e) {
        throw EQelXmlSaxBuilderFile(e.message());
    }
}
