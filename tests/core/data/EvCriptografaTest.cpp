#include "core/data/EvCriptografa.h"
#include "core/data/ConvertError.h"

#include <gtest/gtest.h>

#include <QSet>

#include <random>

namespace {

// Test keys of the same shapes as the suite's: four punctuation characters, one character,
// a 32-character key, and one with letters above ASCII.
const QString kKey = QStringLiteral("#$%&");
const QStringList kKeys = {kKey, QStringLiteral("k"), QStringLiteral("0123456789abcdefghijABCDEFGHIJ!?"),
                           QString::fromUtf8("çã!")};

QString chars(std::initializer_list<char16_t> codes) {
    QString s;
    for (char16_t c : codes)
        s += QChar(c);
    return s;
}

// Texts of random length with code points in [lo, hi]; the generator is seeded, so runs repeat.
QStringList randomTexts(char16_t lo, char16_t hi) {
    std::mt19937 gen(20260131);
    std::uniform_int_distribution<int> len(1, 40), code(lo, hi);
    QStringList out;
    for (int i = 0; i < 200; ++i) {
        QString s;
        for (int n = len(gen); n > 0; --n)
            s += QChar(char16_t(code(gen)));
        out << s;
    }
    // Every code point of the range at least once.
    QString all;
    for (int c = lo; c <= hi; ++c)
        all += QChar(char16_t(c));
    out << all;
    return out;
}

TEST(EvCriptografa, BinAndHexVectors) {
    struct Case {
        QString key, text, bin, hex;
    };
    const Case cases[] = {
        {kKey, "", "", ""},
        {kKey, "AB", "gf", "6766"},
        {kKey, "123", chars({0x16, 0x15, 0x18}), "161518"},
        {kKey, "42", chars({0x17, 0x13}), "1713"},
        {kKey, QString::fromUtf8("João"), QString::fromUtf8("JÄFm"), "4AC4466D"},
        {kKey, "O'Neil", chars({0x49, 0x4E, 0x4C, 0x69, 0x0E, 0x64}), "494E4C690E64"},
        // Two-character key: positions 1, 2 take 'b', 'a'.
        {"ab", "xy", chars({0x1A, 0x1B}), "1A1B"},
        // (255 + 1) mod 256 = 0: the first character passes unchanged.
        {QString::fromUtf8("ÿÿ"), "A", "A", "41"},
        // The high byte passes the Bin form; the Hex form keeps the low byte only.
        {kKey, chars({0x0100}), chars({0x0125}), "25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TEvCriptografa e(c.key);
        EXPECT_EQ(e.TextToCriptoBin(c.text), c.bin);
        EXPECT_EQ(e.TextToCriptoHex(c.text), c.hex);
        EXPECT_EQ(e.CriptoBinToText(c.bin), c.text);
    }
}

TEST(EvCriptografa, HexReaderOnMalformedInput) {
    const TEvCriptografa e(kKey);
    EXPECT_EQ(e.CriptoHexToText(u"6766"), "AB");
    EXPECT_EQ(e.CriptoHexToText(u"6766F"), "AB"); // a last single digit is ignored
    EXPECT_EQ(e.CriptoHexToText(u"4ac4466d"), QString::fromUtf8("João"));
    // "G0": 16 * -1 + 0 = -16, taken modulo 256 = 0xF0; 0xF0 xor 0x25 = 0xD5.
    EXPECT_EQ(e.CriptoHexToText(u"G0"), QString::fromUtf8("Õ"));
}

TEST(EvCriptografa, EveryFormDecodesWhatItEncodes) {
    const QStringList latin1 = randomTexts(0, 0xFF);
    const QStringList for128 = randomTexts(1, 0xFE);
    for (const QString& key : kKeys) {
        SCOPED_TRACE(key.toStdString());
        const TEvCriptografa e(key);
        for (const QString& t : latin1) {
            EXPECT_EQ(e.CriptoBinToText(e.TextToCriptoBin(t)), t);
            const QString hex = e.TextToCriptoHex(t);
            ASSERT_EQ(hex.size(), 2 * t.size());
            EXPECT_TRUE(std::all_of(hex.begin(), hex.end(), [](QChar c) {
                return QStringLiteral("0123456789ABCDEF").contains(c);
            })) << hex.toStdString();
            EXPECT_EQ(e.CriptoHexToText(hex), t);
        }
        for (const QString& t : for128) {
            const QString s = e.TextToCripto128(t);
            if (std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() <= u' '; })) {
                EXPECT_EQ(s, QString()); // blank text
                continue;
            }
            EXPECT_EQ(s.size(), 2 + 2 * t.size());
            EXPECT_EQ(e.Cripto128ToText(s), t);
        }
    }
}

TEST(EvCriptografa, Form128DiffersBetweenCallsAndBothDecode) {
    const TEvCriptografa e(kKey);
    const QString text = QString::fromUtf8("Prefeitura de São José");
    // The first byte is random in 0..255: a few calls are bound to give two different encodings.
    QSet<QString> seen;
    for (int i = 0; i < 20 && seen.size() < 2; ++i)
        seen.insert(e.TextToCripto128(text));
    ASSERT_EQ(seen.size(), 2);
    for (const QString& s : seen) {
        EXPECT_EQ(s.size(), 2 + 2 * text.size());
        EXPECT_EQ(e.Cripto128ToText(s), text);
    }
}

TEST(EvCriptografa, Form128Vectors) {
    const TEvCriptografa e(kKey);
    // Start 0x0A: 'A' -> ((10 + 65) mod 255) xor 35 = 0x68; 'B' -> ((104 + 66) mod 255) xor 36 = 0x8E.
    EXPECT_EQ(e.Cripto128ToText(u"0A688E"), "AB");
    EXPECT_EQ(e.Cripto128ToText(u"0a688e"), "AB");
    // Start 0xFA: (250 + 65) mod 255 = 60, xor 35 = 0x1F; decoding wraps by 255.
    EXPECT_EQ(e.Cripto128ToText(u"FA1F"), "A");
    EXPECT_EQ(e.Cripto128ToText(u""), "");
    EXPECT_EQ(e.TextToCripto128(u"   "), "");
    EXPECT_EQ(TEvCriptografa(QStringLiteral("  ")).TextToCripto128(u"abc"), "");
    EXPECT_THROW(e.Cripto128ToText(u"0A"), EConvertError);   // only the first pair
    EXPECT_THROW(e.Cripto128ToText(u"0AZZ"), EConvertError); // not hexadecimal
    EXPECT_THROW(e.Cripto128ToText(u"Z068"), EConvertError);
}

TEST(EvCriptografa, EmptyKeyGivesEmptyResults) {
    const TEvCriptografa e{QString()};
    EXPECT_EQ(e.TextToCriptoBin(u"abc"), "");
    EXPECT_EQ(e.CriptoBinToText(u"abc"), "");
    EXPECT_EQ(e.TextToCriptoHex(u"abc"), "");
    EXPECT_EQ(e.CriptoHexToText(u"6766"), "");
    EXPECT_EQ(e.TextToCripto128(u"abc"), "");
    EXPECT_EQ(e.Cripto128ToText(u"0A688E"), "");
}

TEST(EvCriptografa, PropertiesStayInLine) {
    TEvCriptografa a(kKey);
    a.SetText(QStringLiteral("AB"));
    EXPECT_EQ(a.CriptoBin(), "gf");
    EXPECT_EQ(a.CriptoHex(), "6766");

    TEvCriptografa b(kKey);
    b.SetCriptoHex(a.CriptoHex());
    EXPECT_EQ(b.Text(), "AB");
    EXPECT_EQ(b.CriptoBin(), "gf");

    TEvCriptografa c(kKey);
    c.SetCriptoBin(QStringLiteral("gf"));
    EXPECT_EQ(c.Text(), "AB");
    EXPECT_EQ(c.CriptoHex(), "6766");

    c.SetKey(kKey); // same key: nothing changes
    EXPECT_EQ(c.Text(), "AB");
    c.SetKey(QStringLiteral("outra"));
    EXPECT_EQ(c.Key(), "outra");
    EXPECT_EQ(c.Text(), "");
    EXPECT_EQ(c.CriptoBin(), "");
    EXPECT_EQ(c.CriptoHex(), "");
}

TEST(EvCriptografa, DefaultKeyComesFromTheSetting) {
    const QByteArray saved = qgetenv("VORM_CHAVE_PADRAO");
    qputenv("VORM_CHAVE_PADRAO", "#$%&");
    TEvCriptografa e;
    EXPECT_EQ(e.Key(), kKey);
    e.SetText(QStringLiteral("AB"));
    EXPECT_EQ(e.CriptoHex(), "6766");
    qunsetenv("VORM_CHAVE_PADRAO");
    EXPECT_EQ(TEvCriptografa().Key(), "");
    EXPECT_EQ(TEvCriptografa().TextToCriptoBin(u"AB"), ""); // no key, nothing to scramble with
    if (!saved.isNull())
        qputenv("VORM_CHAVE_PADRAO", saved);
}

} // namespace
