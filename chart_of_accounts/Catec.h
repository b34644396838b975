#pragma once
#include "chart_of_accounts/PCASPUF.h"

#include <QString>
#include <QStringList>

// An expense classification code split into its segments.
class TCatec {
public:
    // "3.3.90.30.01" is split at its points (blanks also separate, double quotes group); a code
    // written without points ("3390300101") is split by position: category and group one digit
    // each, modality, element and breakdown two, the rest the sub-element.
    explicit TCatec(const QString& value);

    QString Categoria, Grupo, Modalidade, Elemento, Desdobro, Subdesdobro;

    // The dotted form: 3.3.90.30[.01[.sub]].
    QString ToString() const;
    // The key of the rule tables: the segments joined, ended by the sub-element or, without one,
    // the state's default sub-element. The exercise does not change the key.
    QString ToString(int uf, const QString& exerc) const;

    // Default sub-element of a state (position in TPCASPUF; -1 gets the two-digit one).
    static QString SubdesdobroPadrao(int uf);
};

// A revenue code.
class TCodre {
public:
    explicit TCodre(const QString& value) : Codre(value) {}
    QString Codre;
    // The code without points cut to the width the state's revenue rules use in the exercise.
    QString ToString(int uf, const QString& exerc) const;
};

// Splits a text by a delimiter the way a delimited string list of the original platform does:
// blanks separate as well, a double-quoted part stays whole, a trailing delimiter adds an empty item.
QStringList SeparaDelimitado(const QString& texto, QChar delimitador);
