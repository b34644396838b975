/*
 * Turns classification codes into the text forms that the state rules look up. An expense code is
 * first split into segments, at its points or by fixed positions, and then joined again, dotted or
 * as a table key. A revenue code stays whole and is only stripped of its points and cut. The state
 * decides the default ending of the expense key and, together with the year, the width of the
 * revenue code.
 */
#include "chart_of_accounts/Catec.h"

#include "core/data/ConvertError.h"

#include <array>

QStringList SeparaDelimitado(const QString& texto, QChar delimitador) {
    QStringList itens;
    // The bounds test lets the loops below run up to the end of the text without a check of their
    // own.
    const auto branco = [&](int i) {
        return i < texto.size() && texto.at(i) > QChar(0) && texto.at(i) <= QChar(' ');
    };
    int p = 0;
    while (branco(p))
        ++p;
    while (p < texto.size()) {
        QString item;
        if (texto.at(p) == QLatin1Char('"')) {
            ++p;
            while (p < texto.size()) {
                if (texto.at(p) == QLatin1Char('"')) {
                    // A doubled quote inside quotes stands for one quote character, so "a""b" is
                    // read as a"b.
                    if (p + 1 < texto.size() && texto.at(p + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += texto.at(p++);
            }
        } else {
            const int inicio = p;
            while (p < texto.size() && texto.at(p) > QChar(' ') && texto.at(p) != delimitador)
                ++p;
            item = texto.mid(inicio, p - inicio);
        }
        itens.append(item);
        while (branco(p))
            ++p;
        if (p < texto.size() && texto.at(p) == delimitador) {
            // Only a delimiter that is the very last character adds an item: "3.3." gives "3", "3"
            // and an empty one.
            if (p + 1 == texto.size())
                itens.append(QString());
            do
                ++p;
            while (branco(p));
        }
    }
    return itens;
}

TCatec::TCatec(const QString& value) {
    const QStringList partes = SeparaDelimitado(value, QLatin1Char('.'));
    // "3390300101" becomes 3, 3, 90, 30, 01 and 01. Positions past the end of a shorter code give
    // empty segments.
    if (partes.size() == 1) {
        const QString& c = partes.first();
        Categoria = c.mid(0, 1);
        Grupo = c.mid(1, 1);
        Modalidade = c.mid(2, 2);
        Elemento = c.mid(4, 2);
        Desdobro = c.mid(6, 2);
        Subdesdobro = c.mid(8);
        return;
    }
    QString* segmentos[] = {&Categoria, &Grupo, &Modalidade, &Elemento, &Desdobro};
    // Parts from the sixth on are run together: "3.3.90.30.01.02.03" ends with the sub-element
    // "0203". An empty text has no parts and leaves all segments empty.
    for (int i = 0; i < partes.size(); ++i) {
        if (i < 5)
            *segmentos[i] = partes.at(i);
        else
            Subdesdobro += partes.at(i);
    }
}

QString TCatec::ToString() const {
    QString r =
        Categoria + QLatin1Char('.') + Grupo + QLatin1Char('.') + Modalidade + QLatin1Char('.') + Elemento;
    if (!Desdobro.isEmpty())
        r += QLatin1Char('.') + Desdobro;
    if (!Subdesdobro.isEmpty())
        r += QLatin1Char('.') + Subdesdobro;
    return r;
}

QString TCatec::SubdesdobroPadrao(int uf) {
    switch (uf) {
    case UfAL:
    case UfTO:
        return QStringLiteral("00000000");
    case UfRO:
    case UfRS:
        return QStringLiteral("000000");
    case UfMT:
    case UfPA:
    case UfPR:
        return QStringLiteral("0000");
    default:
        return QStringLiteral("00");
    }
}

// "3.3.90.30.01" gives "3390300100" with the two-digit default and "33903001000000" for UfRS.
QString TCatec::ToString(int uf, const QString& /*exerc*/) const {
    return Categoria + Grupo + Modalidade + Elemento + Desdobro +
           (Subdesdobro.isEmpty() ? SubdesdobroPadrao(uf) : Subdesdobro);
}

namespace {

// Digits of the revenue code the state's rules use: up to 2017, 2018, 2019 and 2020, from 2021.
int LarguraReceita(int uf, int ano) {
    // The band indexes the four widths below: 2017 gives 0, 2018 gives 1, 2020 gives 2 and 2021
    // gives 3.
    const int banda = ano <= 2017 ? 0 : ano == 2018 ? 1 : ano <= 2020 ? 2 : 3;
    using Larguras = std::array<int, 4>;
    // States without a case of their own keep eight digits in every band.
    Larguras l{8, 8, 8, 8};
    switch (uf) {
    case UfAC:
    case UfCE:
    case UfRN:
        l = {8, 10, 10, 10};
        break;
    case UfAL:
        l = {16, 14, 14, 14};
        break;
    case UfBA:
        l = {8, 12, 12, 12};
        break;
    case UfMA:
        l = {8, 8, 8, 10};
        break;
    case UfMS:
        l = {8, 8, 8, 12};
        break;
    case UfMT:
        l = {10, 14, 14, 14};
        break;
    case UfPA:
        l = {10, 10, 10, 10};
        break;
    case UfPR:
        l = {12, 14, 14, 14};
        break;
    case UfRJ:
    case UfSP:
        l = {8, 8, 10, 10};
        break;
    case UfRO:
    case UfRS:
        l = {14, 14, 14, 14};
        break;
    case UfTO:
        l = {16, 16, 16, 16};
        break;
    default:
        break;
    }
    return l[size_t(banda)];
}

} // namespace

QString TCodre::ToString(int uf, const QString& exerc) const {
    bool ok = false;
    const int ano = exerc.trimmed().toInt(&ok);
    // An empty or non-numeric exercise raises, since no band could be chosen for it.
    if (!ok)
        throw EConvertError::invalidInteger(exerc);
    QString codigo = Codre;
    codigo.remove(QLatin1Char('.'));
    // "1.1.1.2.50.0.1.00" loses its points and, for UfSP, gives "11125001" in 2018 and
    // "1112500100" in 2019. A code shorter than the width is not padded.
    return codigo.left(LarguraReceita(uf, ano));
}
