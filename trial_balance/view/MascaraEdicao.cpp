/*
 * Translates an edit mask into Qt's input mask and converts between stored values and masked text.
 * The constructor splits off the trailing options and fills two parallel results, the Qt mask and
 * m_posicoes; Exibe and Valor then walk m_posicoes alone.
 */
#include "trial_balance/view/MascaraEdicao.h"

namespace {

// The same position in Qt's notation (the two swap the roles of "0" and "9", and name letters,
// letters or digits and any character by other letters); a null character for a literal.
QChar posicaoQt(QChar c) {
    static constexpr char16_t pares[][2] = {{u'0', u'9'}, {u'9', u'0'}, {u'#', u'#'},
                                            {u'L', u'A'}, {u'l', u'a'}, {u'A', u'N'},
                                            {u'a', u'n'}, {u'C', u'X'}, {u'c', u'x'}};
    for (const auto& p : pares)
        if (c == QChar(p[0]))
            return QChar(p[1]);
    return QChar();
}

bool especialQt(QChar c) {
    // Characters with a meaning of their own in a Qt mask, which need a backslash to stand as
    // literals.
    return QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};").contains(c);
}

} // namespace

TMascaraEdicao::TMascaraEdicao(const QString& mascara) {
    // The last two fields, when there, say whether literals are stored and which character is blank.
    QString posicoes = mascara;
    const qsizetype ultimo = mascara.lastIndexOf(QLatin1Char(';'));
    // Options are read from the right, and an escaped semicolon is not a separator. "!9.9.99;0;_"
    // gives blank "_", literals not stored and positions "!9.9.99", which become the Qt mask
    // "0.0.00;_".
    if (ultimo > 0 && mascara.at(ultimo - 1) != QLatin1Char('\\')) {
        if (ultimo + 1 < mascara.size())
            m_branco = mascara.at(ultimo + 1);
        posicoes = mascara.left(ultimo);
        const qsizetype penultimo = posicoes.lastIndexOf(QLatin1Char(';'));
        if (penultimo > 0 && posicoes.at(penultimo - 1) != QLatin1Char('\\')) {
            m_salvaLiterais = posicoes.mid(penultimo + 1) != QLatin1String("0");
            posicoes = posicoes.left(penultimo);
        }
    }
    for (qsizetype i = 0; i < posicoes.size(); ++i) {
        const QChar c = posicoes.at(i);
        if (c == QLatin1Char('!') || c == QLatin1Char('>') || c == QLatin1Char('<'))
            continue;
        Posicao p;
        if (c == QLatin1Char('\\') && i + 1 < posicoes.size()) {
            p.caractere = posicoes.at(++i);
        } else if (const QChar q = posicaoQt(c); !q.isNull()) {
            p.entrada = true;
            p.caractere = c;
            m_qt += q;
            m_posicoes.append(p);
            continue;
        } else {
            p.caractere = c;
        }
        if (especialQt(p.caractere))
            m_qt += QLatin1Char('\\');
        m_qt += p.caractere;
        m_posicoes.append(p);
    }
    if (!m_qt.isEmpty())
        m_qt += QLatin1Char(';') + m_branco;
}

QString TMascaraEdicao::Exibe(const QString& valor) const {
    if (m_posicoes.isEmpty() || m_salvaLiterais)
        return valor;
    QString r;
    qsizetype k = 0;
    for (const Posicao& p : m_posicoes) {
        // Literals use up no character of the value: "1234" in "9.9.99" becomes "1.2.34", and "12"
        // becomes "1.2." followed by two spaces.
        if (!p.entrada)
            r += p.caractere;
        else
            r += k < valor.size() ? valor.at(k++) : QLatin1Char(' ');
    }
    return r;
}

QString TMascaraEdicao::Valor(const QString& texto) const {
    if (m_posicoes.isEmpty())
        return texto;
    QString r;
    for (qsizetype i = 0; i < m_posicoes.size() && i < texto.size(); ++i) {
        const Posicao& p = m_posicoes.at(i);
        const QChar c = texto.at(i);
        if (p.entrada) {
            // Spaces are dropped as well as the blank character, because Exibe fills unreached
            // positions with spaces.
            if (c != m_branco && c != QLatin1Char(' '))
                r += c;
        } else if (m_salvaLiterais) {
            r += p.caractere;
        }
    }
    return r;
}
