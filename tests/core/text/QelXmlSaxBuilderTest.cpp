#include "core/text/QelXmlSaxBuilder.h"
#include "core/data/MotivoErro.h"

#include "core/data/GravaArquivo.h"
#include "core/text/FormataCampo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <random>

namespace {

using Build = std::function<void(IQelXmlSaxBuilder&)>;

// A document built by calls and the bytes it must come out as.
struct Case {
    const char* name;
    Build build;
    QByteArray want;
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

class XmlWriterTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("SAIDA.XML")); }

    // Runs the calls on a fresh writer, saves, and returns the file's bytes.
    QByteArray write(const Build& build) {
        TQelXmlSaxBuilder w(path());
        build(w);
        w.save();
        return readAll(path());
    }
};

const QByteArray kBom("\xEF\xBB\xBF");
const QByteArray kAnsiDecl(R"(<?xml version="1.0" encoding="ISO-8859-2"?>)");
const QByteArray kUtf8Decl(R"(<?xml version="1.0" encoding="UTF-8"?>)");

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// Exit code of xmllint --noout on the file, with its complaints; skips when xmllint is missing.
#define EXPECT_WELL_FORMED(path)                                                                             \
    do {                                                                                                     \
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));                   \
        if (xmllint.isEmpty())                                                                               \
            GTEST_SKIP() << "xmllint not installed";                                                         \
        QProcess p;                                                                                          \
        p.start(xmllint, {QStringLiteral("--noout"), (path)});                                               \
        ASSERT_TRUE(p.waitForFinished(30000));                                                               \
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();                                \
    } while (0)

TEST_F(XmlWriterTest, LayoutFileWithIndentationByteForByte) {
    const QByteArray got = write([](IQelXmlSaxBuilder& w) {
        w.declaration(QelXmlEncoding::Ansi).indent().beginTag("Raiz");
        w.beginTag("MesAnoMovimento").text(u"2026-01-31").endTag(u"MesAnoMovimento");
        w.beginTag("Reg").beginTag("a").text(u"1").endTag();
        w.beginTag("b").endTag();           // empty element
        w.beginTag("c").text(u"").endTag(); // empty text
        w.beginTag("d").beginTag("e").endTag().endTag();
        w.endTag(u"Reg").endTag(u"Raiz");
    });
    const QByteArray want = kAnsiDecl + "\r\n<Raiz>"
                                        "\r\n\t<MesAnoMovimento>2026-01-31</MesAnoMovimento>"
                                        "\r\n\t<Reg>"
                                        "\r\n\t\t<a>1</a>"
                                        "\r\n\t\t<b/>"
                                        "\r\n\t\t<c></c>"
                                        "\r\n\t\t<d>"
                                        "\r\n\t\t\t<e/>"
                                        "\r\n\t\t</d>"
                                        "\r\n\t</Reg>"
                                        "\r\n</Raiz>";
    EXPECT_EQ(got, want);
}

TEST_F(XmlWriterTest, ElementFormsWithoutIndentation) {
    const Case cases[] = {
        {"text", [](IQelXmlSaxBuilder& w) { w.beginTag("A").text(u"x").endTag(); }, "<A>x</A>"},
        {"empty element", [](IQelXmlSaxBuilder& w) { w.beginTag("A").endTag(); }, "<A/>"},
        {"empty text", [](IQelXmlSaxBuilder& w) { w.beginTag("A").text(u"").endTag(); }, "<A></A>"},
        {"attribute, empty form",
         [](IQelXmlSaxBuilder& w) { w.beginTag("A").attribute(u"n", u"1").endTag(); }, R"(<A n="1"/>)"},
        {"two attributes and text",
         [](IQelXmlSaxBuilder& w) {
             w.beginTag("A").attribute(u"n", u"1").attribute(u"m", u"").text(u"t").endTag();
         },
         R"(<A n="1" m="">t</A>)"},
        {"end tag name ignored",
         [](IQelXmlSaxBuilder& w) { w.beginTag("A").beginTag("B").endTag(u"Qualquer").endTag(u"Outro"); },
         "<A><B/></A>"},
        {"children without indentation",
         [](IQelXmlSaxBuilder& w) { w.beginTag("A").beginTag("B").text(u"1").endTag().endTag(); },
         "<A><B>1</B></A>"},
        {"comment inside an element", [](IQelXmlSaxBuilder& w) { w.beginTag("A").comment(u"nota").endTag(); },
         "<A>\r\n<!--nota--></A>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No declaration: the default encoding is UTF-8, so the byte-order mark comes first.
        EXPECT_EQ(write(c.build), kBom + c.want);
    }
}

TEST_F(XmlWriterTest, TextRulesInAnsi) {
    struct Case {
        QString value;
        QByteArray want;
    };
    const Case cases[] = {
        {"Lopes & Filhos & Cia", "Lopes  Filhos  Cia"},
        {"Lopes &amp; Filhos", "Lopes &amp; Filhos"},
        {"&&", ""},
        {"a<b>c", "a&lt;b&gt;c"},
        {"x &amp; y < z", "x &amp; y &lt; z"},
        {"\"aspas\" 'simples'", "\"aspas\" 'simples'"},
        {QString::fromUtf8("ação é"), "a\xE7\xE3o \xE9"},
        {QString::fromUtf8("€ – “x”"), "\x80 \x96 \x93x\x94"},
        {QString::fromUtf8("Ж"), "?"},                    // outside the code page
        {QString::fromUtf8("a\xF0\x9F\x98\x80z"), "a?z"}, // surrogate pair: one character, one '?'
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        const QByteArray got = write([&](IQelXmlSaxBuilder& w) {
            w.declaration(QelXmlEncoding::Ansi).beginTag("A").text(c.value).endTag();
        });
        EXPECT_EQ(got, kAnsiDecl + "<A>" + c.want + "</A>");
    }
}

TEST_F(XmlWriterTest, AttributeValuesEscapeMarkupAndQuotes) {
    const QByteArray got = write([](IQelXmlSaxBuilder& w) {
        w.declaration(QelXmlEncoding::Ansi)
            .beginTag("A")
            .attribute(u"v", QString::fromUtf8("<\"ã\">&amp;"))
            .endTag();
    });
    EXPECT_EQ(got, kAnsiDecl + R"(<A v="&lt;&quot;)" + "\xE3" + R"(&quot;&gt;&amp;"/>)");
}

TEST_F(XmlWriterTest, EncodingsAndDeclarations) {
    const QString v = QString::fromUtf8("ã");
    auto doc = [&](QelXmlEncoding e) {
        return write([&](IQelXmlSaxBuilder& w) { w.declaration(e).beginTag("A").text(v).endTag(); });
    };
    EXPECT_EQ(doc(QelXmlEncoding::Utf8),
              kBom + R"(<?xml version="1.0" encoding="UTF-8"?><A>)" + "\xC3\xA3</A>");
    EXPECT_EQ(doc(QelXmlEncoding::Ansi), kAnsiDecl + "<A>\xE3</A>");
    // Any other encoding: no declaration, no byte-order mark.
    EXPECT_EQ(doc(QelXmlEncoding::Ascii), QByteArray("<A>?</A>"));
}

TEST_F(XmlWriterTest, DeclarationAfterTextReencodesWhatCameBefore) {
    const QByteArray got = write([](IQelXmlSaxBuilder& w) {
        w.beginTag("A").text(QString::fromUtf8("é")).endTag().declaration(QelXmlEncoding::Ansi);
    });
    EXPECT_EQ(got, "<A>\xE9</A>" + kAnsiDecl);

    // An element still open across the declaration closes under its name in the new encoding.
    const QByteArray open = write([](IQelXmlSaxBuilder& w) {
        w.beginTag(QString::fromUtf8("Ação"))
            .text(QString::fromUtf8("é"))
            .declaration(QelXmlEncoding::Ansi)
            .endTag();
    });
    EXPECT_EQ(open, "<A\xE7\xE3o>\xE9" + kAnsiDecl + "</A\xE7\xE3o>");
}

TEST_F(XmlWriterTest, NonAsciiElementNamesAndOneWriterAfterAnother) {
    // A long document first, so that the next writer starts from its used buffer.
    write([](IQelXmlSaxBuilder& w) {
        w.declaration(QelXmlEncoding::Ansi).indent().beginTag("Raiz");
        for (int i = 0; i < 20000; ++i)
            w.beginTag("Registro").text(u"valor").endTag();
        w.endTag();
    });
    const QByteArray got = write([](IQelXmlSaxBuilder& w) {
        w.declaration(QelXmlEncoding::Ansi).beginTag(QString::fromUtf8("Descrição")).text(u"x").endTag();
    });
    EXPECT_EQ(got, kAnsiDecl + "<Descri\xE7\xE3o>x</Descri\xE7\xE3o>");
}

// The writer remembers the bytes of names it met lately; a name must never come out as another one,
// nor in the bytes of an encoding left behind.
TEST_F(XmlWriterTest, RepeatedNamesComeOutAsTheyAreNow) {
    // Names built anew for every element, of one length: their memory is freed and taken again.
    QByteArray want = kAnsiDecl;
    const QByteArray got = write([&](IQelXmlSaxBuilder& w) {
        w.declaration(QelXmlEncoding::Ansi);
        for (int i = 0; i < 300; ++i) {
            const QByteArray name = "N" + QByteArray::number(100 + i % 7 * 13 + i % 5);
            w.beginTag(QString::fromLatin1(name)).endTag();
            want += "<" + name + "/>";
        }
    });
    EXPECT_EQ(got, want);

    // One string changed in place between two tags, and one met again after the encoding changed.
    QString changed = QStringLiteral("AB");
    const QString accented = u8("Ação");
    const QByteArray mixed = write([&](IQelXmlSaxBuilder& w) {
        w.declaration(QelXmlEncoding::Ansi).beginTag("R").beginTag(changed).endTag();
        changed[0] = u'X';
        w.beginTag(changed).endTag().beginTag(accented).endTag();
        w.declaration(QelXmlEncoding::Utf8).beginTag(accented).endTag().endTag();
    });
    // The late declaration writes what came before in the new encoding as well.
    EXPECT_EQ(mixed, kBom + kAnsiDecl + "<R><AB/><XB/><A\xC3\xA7\xC3\xA3o/>" + kUtf8Decl + "<A\xC3\xA7\xC3\xA3o/></R>");
}

// Indentation of any depth and end tags of names of any length (short ones take another way).
TEST_F(XmlWriterTest, DeepNestingAndLongNamesKeepTheirBytes) {
    const QList<int> sizes = {1, 15, 16, 17, 47, 48, 49, 100};
    QByteArray want = kAnsiDecl;
    const QByteArray got = write([&](IQelXmlSaxBuilder& w) {
        w.declaration(QelXmlEncoding::Ansi).indent();
        for (int depth = 0; depth < 12; ++depth) {
            const QByteArray name = QByteArray(sizes[depth % sizes.size()], char('a' + depth));
            w.beginTag(QString::fromLatin1(name));
            want += "\r\n" + QByteArray(depth, '\t') + "<" + name + ">";
        }
        w.text(u"x");
        want += "x";
        for (int depth = 11; depth >= 0; --depth) {
            const QByteArray name = QByteArray(sizes[depth % sizes.size()], char('a' + depth));
            w.endTag();
            if (depth < 11)
                want += "\r\n" + QByteArray(depth, '\t');
            want += "</" + name + ">";
        }
    });
    EXPECT_EQ(got, want);
}

TEST_F(XmlWriterTest, StateErrorsRaiseAndLeaveTheTextUnchanged) {
    struct Case {
        const char* name;
        Build before;
        Build bad;
        QString message;
    };
    const QString attrMsg =
        QString::fromUtf8("Atributo de tag não pode ser escrito nesse estado, apenas após beginTag.");
    const Case cases[] = {
        {"attribute after a child", [](IQelXmlSaxBuilder& w) { w.beginTag("A").beginTag("B").endTag(); },
         [](IQelXmlSaxBuilder& w) { w.attribute(u"n", u"1"); }, attrMsg},
        {"attribute after text", [](IQelXmlSaxBuilder& w) { w.beginTag("A").text(u"x"); },
         [](IQelXmlSaxBuilder& w) { w.attribute(u"n", u"1"); }, attrMsg},
        {"attribute with nothing open", [](IQelXmlSaxBuilder& w) { w.beginTag("A").endTag(); },
         [](IQelXmlSaxBuilder& w) { w.attribute(u"n", u"1"); }, attrMsg},
        {"endTag with nothing open", [](IQelXmlSaxBuilder& w) { w.beginTag("A").endTag(); },
         [](IQelXmlSaxBuilder& w) { w.endTag(u"A"); },
         QString::fromUtf8("TQelXmlSaxBuilder: Não foi possível identificar a última tag aberta.")},
        {"text with nothing open", [](IQelXmlSaxBuilder&) {}, [](IQelXmlSaxBuilder& w) { w.text(u"x"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQelXmlSaxBuilder w(path());
        w.declaration(QelXmlEncoding::Ansi);
        c.before(w);
        w.save();
        const QByteArray before = readAll(path());
        try {
            c.bad(w);
            ADD_FAILURE() << "no error";
        } catch (const EQelXmlSaxBuilder& e) {
            if (!c.message.isEmpty()) {
                EXPECT_EQ(e.message(), c.message);
            }
        }
        w.save();
        EXPECT_EQ(readAll(path()), before);
    }
}

TEST_F(XmlWriterTest, SaveReplacesTheFileAndCanRepeat) {
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("conteudo anterior bem mais longo que o novo");
    old.close();

    TQelXmlSaxBuilder w(path());
    w.declaration(QelXmlEncoding::Ansi).beginTag("A");
    w.save();
    EXPECT_EQ(readAll(path()), kAnsiDecl + "<A>");
    w.endTag();
    w.save();
    EXPECT_EQ(readAll(path()), kAnsiDecl + "<A/>");
}

TEST_F(XmlWriterTest, NothingReachesTheDiskBeforeSave) {
    TQelXmlSaxBuilder w(path());
    w.declaration(QelXmlEncoding::Ansi).beginTag("A").text(u"x").endTag();
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(XmlWriterTest, UnwritableFileRaisesWithItsPath) {
    const QString bad = dir.filePath(QStringLiteral("nao/existe/SAIDA.XML"));
    TQelXmlSaxBuilder w(bad);
    w.beginTag("A").endTag();
    try {
        w.save();
        FAIL() << "no error";
    } catch (const EQelXmlSaxBuilderFile& e) {
        EXPECT_TRUE(e.message().contains(bad)) << e.what();
    }
}

TEST_F(XmlWriterTest, AwkwardValuesGiveWellFormedXml) {
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint not installed";
    const QStringList values = {"Lopes & Filhos & Cia",
                                "Lopes &amp; Filhos",
                                "a<b>c",
                                "</Raiz>",
                                "<!-- x -->",
                                "]]>",
                                "\"'",
                                QString::fromUtf8("ação é € – “x” Ж"),
                                QString::fromUtf8("\xF0\x9F\x98\x80"),
                                "",
                                "&",
                                "&amp;&lt;"};
    TQelXmlSaxBuilder w(path());
    w.declaration(QelXmlEncoding::Ansi).indent().beginTag("Raiz");
    for (const QString& v : values) {
        w.beginTag("Reg").attribute(u"v", QString(v).remove(u'&'));
        w.beginTag("Campo").text(v).endTag().beginTag("Vazio").endTag().endTag();
    }
    w.endTag();
    w.save();
    QProcess p;
    p.start(xmllint, {QStringLiteral("--noout"), path()});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// Every control character, as element text and as attribute value.
TEST_F(XmlWriterTest, ControlCharactersOtherThanTabLineFeedAndReturnAreDropped) {
    for (char16_t c = 0; c < 0x20; ++c) {
        SCOPED_TRACE(int(c));
        const QString v = QStringLiteral("a") + QChar(c) + QStringLiteral("b");
        const bool kept = c == u'\t' || c == u'\n' || c == u'\r';
        const QByteArray inner = kept ? QByteArray("a") + char(c) + "b" : QByteArray("ab");
        const QByteArray got = write([&](IQelXmlSaxBuilder& w) {
            w.declaration(QelXmlEncoding::Ansi).beginTag("A").attribute(u"v", v).text(v).endTag();
        });
        EXPECT_EQ(got, kAnsiDecl + "<A v=\"" + inner + "\">" + inner + "</A>");
    }
}

TEST_F(XmlWriterTest, HostileTextAndAttributeValues) {
    struct Case {
        QString value;
        QByteArray text;      // as element text
        QByteArray attribute; // as attribute value
    };
    const Case cases[] = {
        // The unit name that made a file malformed: the bare '&' beside "&amp;" is escaped.
        {"FUNDO &amp; <SAUDE> & CIA", "FUNDO &amp; &lt;SAUDE&gt; &amp; CIA",
         "FUNDO &amp; &lt;SAUDE&gt; &amp; CIA"},
        // Beside "&amp;", references stay and every other '&' is escaped.
        {"&amp;&lt;&gt;&quot;&apos;&#233;&#xE9;", "&amp;&lt;&gt;&quot;&apos;&#233;&#xE9;",
         "&amp;&lt;&gt;&quot;&apos;&#233;&#xE9;"},
        {"&amp; &copy; &# &#x; &#12 &#a; &", "&amp; &amp;copy; &amp;# &amp;#x; &amp;#12 &amp;#a; &amp;",
         "&amp; &amp;copy; &amp;# &amp;#x; &amp;#12 &amp;#a; &amp;"},
        // A character reference to a character XML does not allow is no reference either.
        {"&amp; &#1; &#x0; &#xFFFE; &#99999999999; &#9; &#x10FFFF;",
         "&amp; &amp;#1; &amp;#x0; &amp;#xFFFE; &amp;#99999999999; &#9; &#x10FFFF;",
         "&amp; &amp;#1; &amp;#x0; &amp;#xFFFE; &amp;#99999999999; &#9; &#x10FFFF;"},
        // "&amp;" after a bare '&' counts for the whole value, the part before it too.
        {"A & B &amp; C &", "A &amp; B &amp; C &amp;", "A &amp; B &amp; C &amp;"},
        {"<& &am &amp", "&lt; am amp", "&lt; am amp"},
        // Without "&amp;" every '&' goes, as before.
        {"Lopes & Filhos &lt;", "Lopes  Filhos lt;", "Lopes  Filhos lt;"},
        {"a<b>c", "a&lt;b&gt;c", "a&lt;b&gt;c"},
        {"\"aspas\" 'simples'", "\"aspas\" 'simples'", "&quot;aspas&quot; 'simples'"},
        {"]]> <!-- --> <?x?>", "]]&gt; &lt;!-- --&gt; &lt;?x?&gt;", "]]&gt; &lt;!-- --&gt; &lt;?x?&gt;"},
        // Outside Windows-1252, a lone surrogate and the two non-characters become '?'.
        {u8("Ж € \xF0\x9F\x98\x80 \xEF\xBF\xBE \xEF\xBF\xBF"), "? \x80 ? ? ?", "? \x80 ? ? ?"},
        {QString(QChar(0xD800)) + QStringLiteral("x"), "?x", "?x"},
        {QStringLiteral("\x01&amp;\x1F&\x0B<"), "&amp;&amp;&lt;", "&amp;&amp;&lt;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        const QByteArray got = write([&](IQelXmlSaxBuilder& w) {
            w.declaration(QelXmlEncoding::Ansi).beginTag("A").attribute(u"v", c.value).text(c.value).endTag();
        });
        EXPECT_EQ(got, kAnsiDecl + "<A v=\"" + c.attribute + "\">" + c.text + "</A>");
    }
}

// Long runs of plain text are copied several characters at a time: a character that needs care must
// be found wherever it falls in the value, as text, attribute value and comment.
TEST_F(XmlWriterTest, EveryCharacterNeedingCareAtEveryPosition) {
    struct Case {
        QChar ch;
        QByteArray text, attribute, comment; // what the character becomes in each
    };
    const Case cases[] = {
        {u'&', "", "", "&"},          {u'<', "&lt;", "&lt;", "<"},    {u'>', "&gt;", "&gt;", ">"},
        {u'"', "\"", "&quot;", "\""}, {u'-', "-", "-", "-"},          {QChar(0x01), "", "", ""},
        {u'\t', "\t", "\t", "\t"},   {QChar(0xE9), "\xE9", "\xE9", "\xE9"}, {QChar(0x416), "?", "?", "?"},
    };
    const QString base = QStringLiteral("abcdefghijklmnopqrstuvwx");
    for (const Case& c : cases)
        for (qsizetype at = 0; at < base.size(); ++at) {
            SCOPED_TRACE(testing::Message() << "U+" << std::hex << int(c.ch.unicode()) << std::dec << " at " << at);
            QString v = base;
            v[at] = c.ch;
            const QByteArray before = base.left(at).toLatin1(), after = base.mid(at + 1).toLatin1();
            // A '-' that ends a comment is kept apart from the comment's end.
            const QByteArray comment = c.ch == u'-' && at + 1 == base.size() ? QByteArray("- ") : c.comment;
            const QByteArray got = write([&](IQelXmlSaxBuilder& w) {
                w.declaration(QelXmlEncoding::Ansi).beginTag("A").attribute(u"v", v).text(v).comment(v).endTag();
            });
            EXPECT_EQ(got, kAnsiDecl + "<A v=\"" + before + c.attribute + after + "\">" + before + c.text + after +
                               "\r\n<!--" + before + comment + after + "--></A>");
        }
}

// Generated values with several such characters among plain runs, against the text rule written out
// one character at a time (no "&amp;" in them, so every '&' goes).
TEST_F(XmlWriterTest, GeneratedTextAgainstTheRuleCharacterByCharacter) {
    const QString special = u8("&<>\x01\téЖ\"-");
    const auto rule = [](QChar c) -> QByteArray {
        switch (c.unicode()) {
        case u'&':
        case 0x01:
            return "";
        case u'<':
            return "&lt;";
        case u'>':
            return "&gt;";
        case 0xE9:
            return "\xE9";
        case 0x416:
            return "?";
        default:
            return QByteArray(1, char(c.unicode()));
        }
    };
    std::mt19937 gerador(17);
    QByteArray want = kAnsiDecl + "<R>";
    QList<QString> values;
    for (int k = 0; k < 2000; ++k) {
        QString v;
        const int n = int(gerador() % 40);
        for (int i = 0; i < n; ++i)
            v += gerador() % 6 ? QChar(char16_t(u'a' + gerador() % 26)) : special[gerador() % special.size()];
        values.append(v);
        want += "<v>";
        for (const QChar c : v)
            want += rule(c);
        want += "</v>";
    }
    want += "</R>";
    const QByteArray got = write([&](IQelXmlSaxBuilder& w) {
        w.declaration(QelXmlEncoding::Ansi).beginTag("R");
        for (const QString& v : values)
            w.beginTag("v").text(v).endTag();
        w.endTag();
    });
    EXPECT_TRUE(got == want) << "first difference at byte "
                             << std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first - got.begin();
}

// The formatted values reach the writer with whatever the format code left in them.
TEST_F(XmlWriterTest, FormattedValuesOfEveryCodeAreWellFormed) {
    struct Case {
        const char* tipo;
        QString value;
        int tamanho;
        QByteArray want;
    };
    const Case cases[] = {
        {"N",
         QStringLiteral("12\x01"
                        "345"),
         14, "0000000012345"}, // the control character of a tax number
        {"I",
         QStringLiteral("\x02"
                        "7"),
         3, "07"},
        {"C", QStringLiteral("A\x01<B>&"), 7, "A&lt;B&gt;  "},
        {"S", QStringLiteral("a\x01&amp; & b"), 20, "a&amp; &amp; b"},
        {"NDIR", QStringLiteral("1\x03,5"), 4, "150"}, // zero-filled with the control character counted
        {"T", QStringLiteral("X\x1FY & Z"), 10, "XY  Z"},
        {"V", QStringLiteral("1.234,5"), 17, "1234.50"},
        {"D", QStringLiteral("31/12/2025"), 10, "2025-12-31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipo);
        const QByteArray got = write([&](IQelXmlSaxBuilder& w) {
            w.declaration(QelXmlEncoding::Ansi)
                .beginTag("A")
                .text(FormataCampo(c.tipo, c.value, c.tamanho))
                .endTag();
        });
        EXPECT_EQ(got, kAnsiDecl + "<A>" + c.want + "</A>");
    }
}

TEST_F(XmlWriterTest, CommentsDropControlCharactersAndBreakDoubleHyphens) {
    const QByteArray got = write([](IQelXmlSaxBuilder& w) {
        w.declaration(QelXmlEncoding::Ansi).beginTag("A").comment(u"a--b\x01 -").endTag();
    });
    EXPECT_EQ(got, kAnsiDecl + "<A>\r\n<!--a- -b - -->" + "</A>");
}

TEST_F(XmlWriterTest, FileWithEveryHostileValueIsWellFormed) {
    QStringList values = {"FUNDO &amp; <SAUDE> & CIA",
                          "&amp; &copy; &# &#x; &#12 &#1; &#xD800; &",
                          "Lopes & Filhos",
                          "</Raiz>",
                          "<!-- x -->",
                          "]]>",
                          "\"'",
                          u8("Ж € “x” \xF0\x9F\x98\x80 \xEF\xBF\xBE"),
                          QString(QChar(0xDC00)),
                          ""};
    QString controls;
    for (char16_t c = 0; c < 0x20; ++c)
        controls += QChar(c);
    values << controls << controls + QStringLiteral("&amp;&");
    for (const QelXmlEncoding e : {QelXmlEncoding::Ansi, QelXmlEncoding::Utf8}) {
        SCOPED_TRACE(int(e));
        TQelXmlSaxBuilder w(path());
        w.declaration(e).indent().beginTag("Raiz");
        for (const QString& v : values) {
            w.beginTag("Reg").attribute(u"v", v).comment(v);
            w.beginTag("Campo").text(v).endTag();
            w.beginTag("N").text(FormataCampo("N", v, 14)).endTag();
            w.beginTag("C").text(FormataCampo("C", v, 40)).endTag();
            w.beginTag("S").text(FormataCampo("S", v, 40)).endTag();
            w.endTag();
        }
        w.endTag();
        w.save();
        EXPECT_WELL_FORMED(path());
    }
}

// The encoding may be declared after content: the characters are kept until it is known.
TEST_F(XmlWriterTest, LateDeclarationLosesNoCharacter) {
    const QString hard = u8("é Ж€\xF0\x9F\x98\x80");
    const QByteArray hardUtf8 = hard.toUtf8();
    const Case cases[] = {
        {"Ansi, then UTF-8",
         [&](IQelXmlSaxBuilder& w) {
             w.declaration(QelXmlEncoding::Ansi)
                 .beginTag("A")
                 .text(hard)
                 .declaration(QelXmlEncoding::Utf8)
                 .endTag();
         },
         kBom + kAnsiDecl + "<A>" + hardUtf8 + kUtf8Decl + "</A>"},
        {"Ascii, then Ansi",
         [&](IQelXmlSaxBuilder& w) {
             w.declaration(QelXmlEncoding::Ascii)
                 .beginTag("A")
                 .text(hard)
                 .declaration(QelXmlEncoding::Ansi)
                 .endTag();
         },
         "<A>\xE9 ?\x80?" + kAnsiDecl + "</A>"},
        {"Ansi, Ascii, then UTF-8",
         [&](IQelXmlSaxBuilder& w) {
             w.declaration(QelXmlEncoding::Ansi).beginTag("A").text(hard);
             w.declaration(QelXmlEncoding::Ascii).text(hard).declaration(QelXmlEncoding::Utf8).endTag();
         },
         kBom + kAnsiDecl + "<A>" + hardUtf8 + hardUtf8 + kUtf8Decl + "</A>"},
        {"open element named outside the code page",
         [&](IQelXmlSaxBuilder& w) {
             w.declaration(QelXmlEncoding::Ansi)
                 .beginTag(u8("Ж"))
                 .text(u"x")
                 .declaration(QelXmlEncoding::Utf8)
                 .endTag();
         },
         kBom + kAnsiDecl + "<\xD0\x96>x" + kUtf8Decl + "</\xD0\x96>"},
        {"closed element named outside the code page",
         [&](IQelXmlSaxBuilder& w) {
             w.declaration(QelXmlEncoding::Ansi)
                 .beginTag(u8("Ж"))
                 .text(u"x")
                 .endTag()
                 .declaration(QelXmlEncoding::Utf8);
         },
         kBom + kAnsiDecl + "<\xD0\x96>x</\xD0\x96>" + kUtf8Decl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(write(c.build), c.want);
    }
}

// Full disk: the last good file stays byte for byte and the error names the system's reason.
TEST_F(XmlWriterTest, FailedSaveKeepsTheLastGoodFile) {
    struct SemFalha {
        ~SemFalha() { GravaArquivoTeste::DefineFalha({}); }
    } semFalha;
    const QByteArray good = write([](IQelXmlSaxBuilder& w) {
        w.declaration(QelXmlEncoding::Ansi).beginTag("A").text(u"velho").endTag();
    });
    GravaArquivoTeste::DefineFalha([](const QString&) { return ENOSPC; });
    TQelXmlSaxBuilder w(path());
    w.declaration(QelXmlEncoding::Ansi).beginTag("A").text(u"novo e bem mais longo").endTag();
    try {
        w.save();
        ADD_FAILURE() << "no error";
    } catch (const EQelXmlSaxBuilderFile& e) {
        EXPECT_TRUE(e.message().contains(path())) << e.what();
        EXPECT_TRUE(e.message().contains(MotivoSistema(ENOSPC))) << e.what();
    }
    EXPECT_EQ(readAll(path()), good);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("SAIDA.XML")});

    // Once the disk has room again, the same writer saves its document.
    GravaArquivoTeste::DefineFalha({});
    w.save();
    EXPECT_EQ(readAll(path()), kAnsiDecl + "<A>novo e bem mais longo</A>");
}

// A large document goes to its file part by part: its buffer stays small and is kept for the next
// writer. A document whose buffer had to grow large (one value of 40 MB cannot be split) gives its
// buffer back when its writer goes.
TEST_F(XmlWriterTest, SpareBufferKeptOnlyWhenSmall) {
    write([](IQelXmlSaxBuilder& w) { w.beginTag("A").text(u"x").endTag(); });
    const qsizetype small = TQelXmlSaxBuilder::spareBytes();
    EXPECT_GT(small, 0);
    EXPECT_LE(small, qsizetype(32) * 1024 * 1024);

    const QString v(1000, u'x');
    const QByteArray got = write([&](IQelXmlSaxBuilder& w) {
        w.beginTag("Raiz");
        for (int i = 0; i < 40000; ++i)
            w.beginTag("R").text(v).endTag();
        w.endTag();
    });
    EXPECT_GT(TQelXmlSaxBuilder::spareBytes(), 0);
    EXPECT_LE(TQelXmlSaxBuilder::spareBytes(), qsizetype(32) * 1024 * 1024);
    const QByteArray record = "<R>" + QByteArray(1000, 'x') + "</R>";
    ASSERT_EQ(got.size(), 3 + 6 + 40000 * 1007 + 7);
    EXPECT_TRUE(got.startsWith(kBom + "<Raiz>" + record + record));
    EXPECT_TRUE(got.endsWith(record + record + "</Raiz>"));
    EXPECT_EQ(got.count(record), 40000);

    const QByteArray one = write([](IQelXmlSaxBuilder& w) {
        w.beginTag("A").text(QString(40 * 1024 * 1024, u'y')).endTag();
    });
    EXPECT_EQ(TQelXmlSaxBuilder::spareBytes(), 0);
    EXPECT_EQ(one, kBom + "<A>" + QByteArray(40 * 1024 * 1024, 'y') + "</A>");
}

// 12,000 records of about 1 KB: more than twice the part that goes to the file at a time, so that
// parts leave at the start of an element whose attribute and empty-element form follow at once, and
// an element opened before a part left is closed after it.
constexpr int kLargeRecords = 12000;
const QString kX1000(1000, u'x');
void largeBody(IQelXmlSaxBuilder& w, const QString& v = kX1000) {
    for (int i = 0; i < kLargeRecords; ++i) {
        w.beginTag("R").attribute(u"a", u"1");
        w.beginTag("E").endTag();
        w.text(v).endTag();
    }
}
QByteArray largeBodyBytes(const QByteArray& v = QByteArray(1000, 'x')) {
    const QByteArray r = "<R a=\"1\"><E/>" + v + "</R>";
    return r.repeated(kLargeRecords);
}

TEST_F(XmlWriterTest, LargeDocumentsComeOutWhole) {
    const QByteArray body = largeBodyBytes();
    const Case cases[] = {
        {"UTF-8: the byte-order mark first",
         [](IQelXmlSaxBuilder& w) {
             w.beginTag("Raiz");
             largeBody(w);
             w.endTag();
         },
         kBom + "<Raiz>" + body + "</Raiz>"},
        {"Ansi, the root named outside the code page",
         [](IQelXmlSaxBuilder& w) {
             w.declaration(QelXmlEncoding::Ansi).beginTag(u8("Ж"));
             largeBody(w);
             w.endTag();
         },
         kAnsiDecl + "<?>" + body + "</?>"},
        {"a late declaration brings back what went to the file and its lost characters",
         [](IQelXmlSaxBuilder& w) {
             w.declaration(QelXmlEncoding::Ansi).beginTag(u8("Ж"));
             largeBody(w, QString(999, u'x') + u8("Ж"));
             w.declaration(QelXmlEncoding::Utf8).endTag();
         },
         kBom + kAnsiDecl + "<\xD0\x96>" + largeBodyBytes(QByteArray(999, 'x') + "\xD0\x96") + kUtf8Decl +
             "</\xD0\x96>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(write(c.build), c.want);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("SAIDA.XML")});
    }
}

// The file is replaced only by save, whole or not at all, also when the document went to its
// temporary file part by part; the writer stays usable after a save and after a failed one.
TEST_F(XmlWriterTest, LargeDocumentSavesLikeASmallOne) {
    struct SemFalha {
        ~SemFalha() { GravaArquivoTeste::DefineFalha({}); }
    } semFalha;
    const QByteArray body = largeBodyBytes();
    const QStringList soSaida{QStringLiteral("SAIDA.XML")};
    const auto entries = [this] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };

    // Nothing under the file's name before save; a writer that goes without saving leaves nothing.
    {
        TQelXmlSaxBuilder w(path());
        w.declaration(QelXmlEncoding::Ansi).beginTag("Raiz");
        largeBody(w);
        EXPECT_FALSE(QFile::exists(path()));
    }
    EXPECT_EQ(entries(), QStringList{});

    // Saved twice: the document as it stood each time.
    {
        TQelXmlSaxBuilder w(path());
        w.declaration(QelXmlEncoding::Ansi).beginTag("Raiz");
        largeBody(w);
        w.save();
        EXPECT_EQ(readAll(path()), kAnsiDecl + "<Raiz>" + body);
        w.endTag();
        w.save();
        EXPECT_EQ(readAll(path()), kAnsiDecl + "<Raiz>" + body + "</Raiz>");
        EXPECT_EQ(entries(), soSaida);
    }

    // A full disk at the save, then from the first part on: the last good file stays, no
    // temporary file is left, and once the disk has room the same writer saves its document.
    for (const bool desdeInicio : {false, true}) {
        SCOPED_TRACE(desdeInicio ? "from the first part" : "at the save");
        const char* raiz = desdeInicio ? "Outro" : "Novo";
        const QByteArray good = readAll(path());
        bool cheio = desdeInicio;
        GravaArquivoTeste::DefineFalha([&cheio](const QString&) { return cheio ? ENOSPC : 0; });
        TQelXmlSaxBuilder w(path());
        w.declaration(QelXmlEncoding::Ansi).beginTag(QString::fromLatin1(raiz));
        largeBody(w);
        w.endTag();
        cheio = true;
        EXPECT_THROW(w.save(), EQelXmlSaxBuilderFile);
        EXPECT_EQ(readAll(path()), good);
        EXPECT_EQ(entries(), soSaida);
        cheio = false;
        w.save();
        EXPECT_EQ(readAll(path()), kAnsiDecl + "<" + raiz + ">" + body + "</" + raiz + ">");
        EXPECT_EQ(entries(), soSaida);
    }
}

} // namespace
