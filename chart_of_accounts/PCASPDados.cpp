/*
 * Holds one query result in memory and reads it by row and column, where a missing row is an
 * ordinary empty answer but a missing column is an error.
 */
#include "chart_of_accounts/PCASPDados.h"

#include "core/data/DatabaseError.h"

TPCASPDados::TPCASPDados(QStringList campos, QList<QVariantList> linhas)
    : m_campos(std::move(campos)), m_linhas(std::move(linhas)) {}

// The row is stored as given, without comparing its length to the column list.
void TPCASPDados::AdicionaLinha(const QVariantList& valores) {
    m_linhas.append(valores);
}

void TPCASPDados::Limpa() {
    m_campos.clear();
    m_linhas.clear();
}

int TPCASPDados::IndiceCampo(const QString& nome) const {
    for (int i = 0; i < m_campos.size(); ++i) {
        if (m_campos.at(i).compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant TPCASPDados::Valor(int linha, int coluna) const {
    // The column is checked before the row, so a wrong column raises an error even when the result
    // is empty.
    if (coluna < 0 || coluna >= m_campos.size())
        throw EDatabaseError(QStringLiteral("Field index %1 out of range").arg(coluna));
    if (linha < 0 || linha >= m_linhas.size())
        return {};
    const QVariantList& valores = m_linhas.at(linha);
    // A row shorter than the column list gives null for the columns it lacks.
    return coluna < valores.size() ? valores.at(coluna) : QVariant();
}

QVariant TPCASPDados::Valor(int linha, const QString& campo) const {
    const int coluna = IndiceCampo(campo);
    if (coluna < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(campo));
    return Valor(linha, coluna);
}

// Inherits the rules of Valor: a missing row gives "", a bad column raises.
QString TPCASPDados::Texto(int linha, int coluna) const {
    const QVariant v = Valor(linha, coluna);
    return v.isNull() ? QString() : v.toString();
}

QString TPCASPDados::Texto(int linha, const QString& campo) const {
    const QVariant v = Valor(linha, campo);
    return v.isNull() ? QString() : v.toString();
}
