#pragma once
#include <QString>
#include <QVector>

// An edit mask as the suite's screens write it ("!9.9.9.9.9.99.99;0;_": the positions, whether the
// stored value keeps the literals, the blank character), with what a Qt line edit needs of it and
// the conversions between the stored value and the text shown.
//
// Positions: "0" a digit that must be typed, "9" one that may be left blank, "#" a digit or sign,
// "L"/"l" a letter, "A"/"a" a letter or digit, "C"/"c" any character (upper case: required); any
// other character is a literal, "\" makes the next one literal. "!", ">" and "<" only say how the
// text is laid out or cased and are not positions.
class TMascaraEdicao {
public:
    explicit TMascaraEdicao(const QString& mascara);

    bool Vazia() const { return m_posicoes.isEmpty(); }
    // The mask for QLineEdit::setInputMask ("" for an empty mask).
    QString MascaraQt() const { return m_qt; }
    // The stored value laid into the mask, positions filled from the left; a position the value does
    // not reach shows a blank. A value that already holds the literals is shown as it is.
    QString Exibe(const QString& valor) const;
    // The value to store from the text of a masked line edit (its displayText): the characters typed,
    // without blanks, and the literals too when the mask keeps them.
    QString Valor(const QString& texto) const;

private:
    struct Posicao {
        bool entrada = false;
        QChar caractere; // the literal, or the mask character of an input position
    };
    QVector<Posicao> m_posicoes;
    QString m_qt;
    bool m_salvaLiterais = true;
    QChar m_branco = QLatin1Char('_');
};
