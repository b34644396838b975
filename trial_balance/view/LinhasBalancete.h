#pragma once
#include "core/data/DataSet.h"

#include <vector>

// Rows built in memory, handed to a client dataset with LoadFromDataSet.
class TLinhasMemoria : public TDataSet {
public:
    TLinhasMemoria() = default;
    TLinhasMemoria(const QList<TFieldDef>& defs, std::vector<QList<QVariant>> linhas);
    int RecordCount() const override { return int(m_linhas.size()); }

protected:
    QVariant cellValue(int row, int col) const override { return m_linhas[size_t(row)].at(col); }
    void pronto(const QList<TFieldDef>& defs);

    std::vector<QList<QVariant>> m_linhas;
};

// The balance rows of a query with the view's computed columns after them: CC, the balances split
// by side, and the analytic rows' values summed by the report totals. Read once, then handed to a
// client dataset.
class TLinhasBalancete : public TLinhasMemoria {
public:
    explicit TLinhasBalancete(TDataSet& origem);

    // Computed columns of one row, from its chart and balance columns.
    struct Calculadas {
        QVariant CC;
        Currency SALDO_INICIAL_D, SALDO_INICIAL_C, SALDO_FINAL_D, SALDO_FINAL_C;
        bool analitica = false; // the six sums are set only on analytic rows
    };
    static Calculadas Calcula(const QString& TIPO, const QString& ESPECIFIC, Currency SALDO_INICIAL,
                              Currency SALDO_FINAL);
};
