/*
 * Keeps a row for each layout started in a run and serves the rows to a Qt view. Adiciona opens a
 * row as being filled and Altera writes its outcome; both move the current row, which decides
 * where the next row goes when insertion before the current one is on. Views are told of each
 * change through the model's own signals.
 */
#include "generators/common/StatusGeracao.h"

TStatusGeracao::TStatusGeracao(QObject* parent) : QAbstractTableModel(parent) {}

void TStatusGeracao::Limpa() {
    beginResetModel();
    m_linhas.clear();
    m_atual = -1;
    endResetModel();
}

void TStatusGeracao::Adiciona(const QString& elemento) {
    const int n = int(m_linhas.size());
    // An empty table has current row -1, raised here to 0. With A alone at 0, B is inserted at 0
    // and A moves to 1.
    const int pos = m_insereAntes ? qMax(m_atual, 0) : n;
    // Qt needs the position announced before the vector changes and endInsertRows after it, or
    // attached views lose step with the rows.
    beginInsertRows({}, pos, pos);
    Linha l;
    l.STATUS = TStatusLayout::SendoPreenchido;
    l.ELEMENTO = elemento.left(50);
    m_linhas.insert(m_linhas.begin() + pos, l);
    m_atual = pos;
    endInsertRows();
}

int TStatusGeracao::Localiza(const QString& elemento) const {
    // Cut as Adiciona cuts it, so a key over 50 characters still finds its row.
    const QString chave = elemento.left(50);
    for (int i = 0; i < int(m_linhas.size()); ++i)
        if (m_linhas[i].ELEMENTO == chave)
            return i;
    return -1;
}

void TStatusGeracao::Altera(int linha, TStatusLayout status, const QString& registro, const QString& arquivo) {
    // A -1 from Localiza ends here: nothing changes and the current row stays.
    if (linha < 0 || linha >= int(m_linhas.size()))
        return;
    m_atual = linha;
    Linha& l = m_linhas[linha];
    l.STATUS = status;
    l.REGISTRO = registro.left(20);
    l.ARQUIVO = arquivo.left(50);
    emit dataChanged(index(linha, 0), index(linha, colCount - 1));
}

QString TStatusGeracao::LegendaStatus(TStatusLayout status) {
    switch (status) {
    case TStatusLayout::DadosIncorretos:
        return QStringLiteral("Dados incorretos no arquivo");
    case TStatusLayout::Gerado:
        return QStringLiteral("Gerado com Sucesso");
    case TStatusLayout::SendoPreenchido:
        return QStringLiteral("Sendo Preenchido");
    case TStatusLayout::SemInformacao:
        return QStringLiteral("Sem Informação");
    }
    return {};
}

int TStatusGeracao::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent is a cell, which has no children.
    return parent.isValid() ? 0 : int(m_linhas.size());
}

int TStatusGeracao::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : colCount;
}

QVariant TStatusGeracao::data(const QModelIndex& idx, int role) const {
    if (!idx.isValid() || idx.row() >= int(m_linhas.size()))
        return {};
    const Linha& l = m_linhas[idx.row()];
    if (role == Qt::ToolTipRole && idx.column() == colSTATUS)
        return LegendaStatus(l.STATUS);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (idx.column()) {
    case colSTATUS:
        return int(l.STATUS);
    case colELEMENTO:
        return l.ELEMENTO;
    case colREGISTRO:
        return l.REGISTRO;
    case colARQUIVO:
        return l.ARQUIVO;
    default:
        return {};
    }
}

QVariant TStatusGeracao::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case colSTATUS:
        return QStringLiteral("STATUS");
    case colELEMENTO:
        return QStringLiteral("ELEMENTO");
    case colREGISTRO:
        return QStringLiteral("REGISTRO");
    case colARQUIVO:
        return QStringLiteral("ARQUIVO");
    default:
        return {};
    }
}
