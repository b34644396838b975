#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <vector>

// How a layout of a run stands; the numbers are the status grid's pictures.
enum class TStatusLayout {
    DadosIncorretos = 0, // "Dados incorretos no arquivo"
    Gerado = 1,          // "Gerado com Sucesso"
    SendoPreenchido = 2, // "Sendo Preenchido"
    SemInformacao = 3,   // "Sem Informação"
};

// Status table (mtbGerando): one row per layout that started in the run. Columns STATUS,
// ELEMENTO, REGISTRO, ARQUIVO; a read-only model for the screen's grid.
class TStatusGeracao : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Linha {
        TStatusLayout STATUS = TStatusLayout::SendoPreenchido;
        QString ELEMENTO; // layout key
        QString REGISTRO; // count, " VAZIO " or " ERRO "
        QString ARQUIVO;  // key + ".xml", " - " or " ERRO "
    };
    enum Coluna { colSTATUS, colELEMENTO, colREGISTRO, colARQUIVO, colCount };

    explicit TStatusGeracao(QObject* parent = nullptr);

    void Limpa();
    // A row with STATUS 2 for a layout that starts: at the end, or before the current row (see
    // DefineInsereAntesDaAtual). The new row becomes the current one.
    void Adiciona(const QString& elemento);
    // Row of a layout key, or -1.
    int Localiza(const QString& elemento) const;
    // Changes a row, which becomes the current one (as moving to it to change it would).
    void Altera(int linha, TStatusLayout status, const QString& registro, const QString& arquivo);
    // The table of the exercises up to 2024 inserts each new row before the current one, so that
    // the layout started last stands at the top; the later exercises append.
    void DefineInsereAntesDaAtual(bool sim) { m_insereAntes = sim; }
    // Row of the layout changed or started last; -1 when the table is empty.
    int Atual() const { return m_atual; }
    const std::vector<Linha>& Linhas() const { return m_linhas; }
    int RecordCount() const { return int(m_linhas.size()); }

    static QString LegendaStatus(TStatusLayout status);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    std::vector<Linha> m_linhas;
    int m_atual = -1;
    bool m_insereAntes = false;
};
