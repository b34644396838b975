#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <vector>

// Status table (mtbGerando): one row per layout that started in the run. Columns STATUS,
// ELEMENTO, REGISTRO, ARQUIVO; a read-only model for the screen's grid.
// STATUS: 0 "Dados incorretos no arquivo", 1 "Gerado com Sucesso", 2 "Sendo Preenchido",
// 3 "Sem Informação".
class TStatusGeracao : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Linha {
        int STATUS = 2;
        QString ELEMENTO; // layout key
        QString REGISTRO; // count, " VAZIO " or " ERRO "
        QString ARQUIVO;  // key + ".xml", " - " or " ERRO "
    };
    enum Coluna { colSTATUS, colELEMENTO, colREGISTRO, colARQUIVO, colCount };

    explicit TStatusGeracao(QObject* parent = nullptr);

    void Limpa();
    void Adiciona(const QString& elemento);
    // Row of a layout key, or -1.
    int Localiza(const QString& elemento) const;
    void Altera(int linha, int status, const QString& registro, const QString& arquivo);
    const std::vector<Linha>& Linhas() const { return m_linhas; }
    int RecordCount() const { return int(m_linhas.size()); }

    static QString LegendaStatus(int status);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    std::vector<Linha> m_linhas;
};
