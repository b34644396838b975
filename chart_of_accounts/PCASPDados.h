#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The whole result of one query, handed from the data access to the service: column names and
// rows of values (a NULL is a null QVariant). Columns are found by name ignoring case.
class TPCASPDados {
public:
    TPCASPDados() = default;
    TPCASPDados(QStringList campos, QList<QVariantList> linhas = {});

    const QStringList& Campos() const { return m_campos; }
    const QList<QVariantList>& Linhas() const { return m_linhas; }
    int RecordCount() const { return int(m_linhas.size()); }
    bool IsEmpty() const { return m_linhas.isEmpty(); }

    void AdicionaLinha(const QVariantList& valores);
    void Limpa();

    // Position of a column, -1 when missing; the first of a repeated name wins.
    int IndiceCampo(const QString& nome) const;
    // Value of a column in a row; a null value for a row past the end, as an empty dataset gives.
    // An unknown column raises "Field 'X' not found".
    QVariant Valor(int linha, const QString& campo) const;
    QVariant Valor(int linha, int coluna) const;
    // The value as text: NULL is "".
    QString Texto(int linha, const QString& campo) const;
    QString Texto(int linha, int coluna) const;

private:
    QStringList m_campos;
    QList<QVariantList> m_linhas;
};
