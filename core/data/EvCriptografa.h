#pragma once
#include <QString>
#include <QStringView>

// The keys the suite scrambles its shared values with. They are settings of the installation, never
// part of the source: read from the environment variables VORM_CHAVE_PADRAO, VORM_CHAVE_PASSAGEM and
// VORM_CHAVE_LOG; an unset variable gives the empty key (and so empty results).
enum class ChaveCriptografia { Padrao, Passagem, LogAuditoria };
QString chaveCriptografia(ChaveCriptografia qual);

// Keyed scrambling shared with the suite's main program and with data the suite already stored,
// so the three forms are fixed to the bit. It is obfuscation, not protection: never use it for
// anything new, never log its values.
//
// Bin: one character per character; Hex: two upper-case hex digits per character (low byte only);
// 128: a random first byte, then two digits per character, different on every call.
class TEvCriptografa {
public:
    // The default key of the suite.
    TEvCriptografa();
    explicit TEvCriptografa(const QString& key);

    const QString& Key() const { return FKey; }
    const QString& Text() const { return FText; }
    const QString& CriptoBin() const { return FCriptoBin; }
    const QString& CriptoHex() const { return FCriptoHex; }

    // A new key empties the other three properties.
    void SetKey(const QString& value);
    // Each setter acts only when the value differs, and brings the other two forms in line.
    void SetText(const QString& value);
    void SetCriptoBin(const QString& value);
    void SetCriptoHex(const QString& value);

    // Conversions under the present key; none of them touches the properties.
    QString TextToCriptoBin(QStringView SText) const;
    QString CriptoBinToText(QStringView SText) const;
    QString TextToCriptoHex(QStringView SText) const;
    QString CriptoHexToText(QStringView SText) const;
    QString TextToCripto128(QStringView SText) const;
    // Inverts TextToCripto128 for characters U+0001..U+00FE. Raises EConvertError on a text that is
    // not hexadecimal or holds no more than the first pair.
    QString Cripto128ToText(QStringView SText) const;

private:
    // The Bin exclusive-or, position by position; its own inverse.
    QString xorWithKey(QStringView s) const;

    QString FKey;
    QString FText;
    QString FCriptoBin;
    QString FCriptoHex;
};
