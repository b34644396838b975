#pragma once
#include "core/text/XmlBuffer.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

// Byte encoding of the saved document. Ansi is the workstation code page of the layout files:
// Windows-1252 bytes under the "ISO-8859-2" declaration the court expects.
enum class QelXmlEncoding { Utf8, Ansi, Ascii };

// State errors of the writer; what() holds the UTF-8 message shown to the user.
class EQelXmlSaxBuilder : public std::runtime_error {
public:
    explicit EQelXmlSaxBuilder(const QString& message) : std::runtime_error(message.toUtf8().toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The document could not be written to its file; the message names the path and the system's reason.
class EQelXmlSaxBuilderFile : public EQelXmlSaxBuilder {
public:
    using EQelXmlSaxBuilder::EQelXmlSaxBuilder;
};

// Forward-only XML writer: every call appends to one document, save writes it whole. A large
// document goes to its temporary file (beside the file it replaces) part by part as it grows, so
// that it never holds more than a few megabytes of memory; the file itself is still replaced only
// by save, whole or not at all.
// Calls chain: b.beginTag(u"A"_s).text(v).endTag();
class IQelXmlSaxBuilder {
public:
    virtual ~IQelXmlSaxBuilder() = default;
    virtual IQelXmlSaxBuilder& declaration(QelXmlEncoding encoding) = 0;
    virtual IQelXmlSaxBuilder& indent() = 0;
    virtual IQelXmlSaxBuilder& comment(QStringView text) = 0;
    virtual IQelXmlSaxBuilder& beginTag(const QString& name) = 0;
    virtual IQelXmlSaxBuilder& attribute(QStringView name, QStringView value) = 0;
    virtual IQelXmlSaxBuilder& text(QStringView value) = 0;
    // The name is not checked: the innermost open element is closed.
    virtual IQelXmlSaxBuilder& endTag(QStringView name = {}) = 0;
    virtual void save() = 0;
};

namespace QelXmlDetail {
// The longest start-tag name kept with its bytes; also the room the writer keeps for whole copies.
inline constexpr qsizetype kNameBytes = 48;
} // namespace QelXmlDetail

class TGravacaoEmPartes;

// How a value is escaped on its way into the document (defined with the writer).
enum class QelXmlEscape : int;

// A character the byte encoding could not hold, written as '?' at byte offset `at`.
struct QelXmlLostChar {
    qsizetype at;
    char32_t ch;
};

class TQelXmlSaxBuilder final : public IQelXmlSaxBuilder {
public:
    explicit TQelXmlSaxBuilder(QString fileName);
    ~TQelXmlSaxBuilder() override;
    TQelXmlSaxBuilder(const TQelXmlSaxBuilder&) = delete;
    TQelXmlSaxBuilder& operator=(const TQelXmlSaxBuilder&) = delete;
    // The writers hold it shared, like the reference-counted interface they pass around.
    static std::shared_ptr<IQelXmlSaxBuilder> Create(const QString& fileName);
    // Bytes held by the document buffer kept for the next writer (for diagnostics and tests).
    static qsizetype spareBytes();

    IQelXmlSaxBuilder& declaration(QelXmlEncoding encoding) override;
    IQelXmlSaxBuilder& indent() override;
    IQelXmlSaxBuilder& comment(QStringView text) override;
    IQelXmlSaxBuilder& beginTag(const QString& name) override;
    IQelXmlSaxBuilder& attribute(QStringView name, QStringView value) override;
    IQelXmlSaxBuilder& text(QStringView value) override;
    IQelXmlSaxBuilder& endTag(QStringView name = {}) override;
    // Writes the byte-order mark of the encoding (UTF-8 only) and the document, replacing the file
    // whole: on failure the old file stays as it was and EQelXmlSaxBuilderFile names the system's
    // reason. The writer stays usable; a later save writes the then-current document again.
    void save() override;

private:
    struct TagStackItem {
        // Where the start tag's name bytes lie in the document: the end tag copies them.
        qsizetype nameAt = 0;
        qsizetype nameBytes = 0;
        bool comConteudo = false; // received a child element, text or comment
        bool tagValue = false;    // received text
        bool nameSpilled = false; // the name went to the file; its bytes are kept in FSpilledNames
    };

    // Room for extra more bytes; returns where the next byte goes.
    char* reserve(qsizetype extra);
    void grow(qsizetype extra);
    void appendAscii(const char* s, qsizetype n);
    template <QelXmlEscape M> void append(QStringView s);
    // Element text or attribute value: the '&' rule, markup characters as entities, no control
    // characters.
    void appendEscaped(QStringView s, bool isAttribute);
    // The characters lost in the n bytes at `from` are lost again in their copy at `to` (only names
    // outside the encoding lose characters).
    void copyLostChars(qsizetype from, qsizetype n, qsizetype to);
    // Writes the document so far in another encoding.
    void reencode(QelXmlEncoding to);
    // The buffer to the temporary file, at the start of an element (nothing written before it
    // changes any more). Where the file cannot be had or written, the document stays in memory
    // and save reports the reason.
    void spill();
    // What went to the file (or to the saved file) back at the front of the buffer.
    void unspill();

    // Start-tag names met lately, with their bytes in the current encoding: a layout writes the same
    // few names over and over. A name is found by the address of its characters; the entry holds the
    // name, so that the address cannot pass to another text while it is here.
    static constexpr qsizetype kNameBytes = QelXmlDetail::kNameBytes;
    struct NameEntry {
        QString name;
        qsizetype bytes = 0;
        char encoded[kNameBytes];
    };
    NameEntry& nameEntry(const QString& name) {
        // The high bits of a multiplicative hash: names lie side by side in memory.
        const quint64 key = (quint64(quintptr(name.constData())) ^ quint64(name.size())) * 0x9E3779B97F4A7C15ull;
        return FNames[key >> 59];
    }

    QString FFilename;
    QelXmlEncoding FEncoding = QelXmlEncoding::Utf8;
    // The document already in the bytes of FEncoding: FSpilled bytes in the temporary file (or, after
    // a save, in the saved file), then the used part of buf, len bytes. Offsets in the document
    // (the tag stack's, the lost characters') count the spilled bytes too.
    XmlBuffer buf;
    qsizetype len = 0;
    std::unique_ptr<TGravacaoEmPartes> FSpill;
    qsizetype FSpilled = 0;
    bool FSpilledSaved = false;
    bool FNoSpill = false;
    std::vector<QByteArray> FSpilledNames; // by depth in the tag stack
    // Characters of the document that FEncoding wrote as '?', in order: a later declaration of
    // another encoding writes them again, so no character is lost because the encoding came late.
    std::vector<QelXmlLostChar> FLost;
    std::vector<TagStackItem> FTagStack;
    std::array<NameEntry, 32> FNames;
    bool indentOn = false; // the tab stack exists
    int tabs = 0;          // its depth
};
