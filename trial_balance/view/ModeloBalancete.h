#pragma once
#include <QAbstractTableModel>
#include <QStyledItemDelegate>

class TBalanceteVisao;
class TClientDataSet;

// The balances the view loaded, as a grid shows them: one column per field of qryBalancete, each
// shown and edited in its field's format (the amounts "#,##0.00", the account code under the account
// mask). A cell edited is posted at once through the view, which shows its message when the row is
// refused; the view writes the posted rows back when asked (TBalanceteVisao::GravaAlteracoes).
//
// Only the columns the balance table keeps can be edited: the period, entity, account, amounts and
// indicator; the consolidated rows of the joint view (entity 0, sums with no stored row) not at all. The edit
// text of an amount is the edit format's ("1.234,50"; the dots may be left out), of the account code its
// stored value.
class TModeloBalancete : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TModeloBalancete(TBalanceteVisao& visao, QObject* pai = nullptr);

    // The view loaded another period: the grid shows it.
    void Recarrega();

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int papel = Qt::EditRole) override;

    // The field shown in a column.
    QString Campo(int coluna) const;

private:
    TClientDataSet& dados() const;
    bool posiciona(int linha) const;
    bool consolidada(int linha) const;
    // The row at `de` now stands at `para`: the grid's indexes follow.
    void moveLinha(int de, int para);

    TBalanceteVisao& m_visao;
};

// Editors of the grid: the account code in a line edit under the account mask; the other fields in
// the grid's own editors.
class TDelegadoBalancete : public QStyledItemDelegate {
    Q_OBJECT
public:
    TDelegadoBalancete(TBalanceteVisao& visao, QObject* pai = nullptr);

    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao,
                          const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override;

private:
    QString mascara(const QModelIndex& indice) const;

    TBalanceteVisao& m_visao;
};
