#pragma once
// What the rule routines share: reading a column of the current row, the period and exercise as
// SQL text, the usual account line of a block and the blank lines between blocks.
#include "core/data/DataSet.h"
#include "trial_balance/analysis/RegrasAnalise.h"

namespace rotina {

// Balances of the period's rows joined to the chart, as the analytic queries select them.
inline const QString kLinhaConta = QStringLiteral(
    "SELECT A.SALDO_INICIAL,A.CREDI,A.DEBIT,A.SALDO_FINAL,B.D_C,A.BALCO,B.TITCO FROM CONPLA_TCE_MES A  "
    "INNER JOIN CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE ");

// A column of the current row; a missing column or NULL reads as zero (or the empty text).
inline Currency val(TDataSet& q, const char* coluna) {
    TField* f = q.FindField(QLatin1String(coluna));
    return (!f || f->IsNull()) ? Currency() : f->AsCurrency();
}
inline QString txt(TDataSet& q, const char* coluna) {
    TField* f = q.FindField(QLatin1String(coluna));
    return f ? f->AsString() : QString();
}

inline QString mes(const TExecucaoAnalise& e) {
    return QString::number(e.m);
}
inline QString doisDigitos(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
inline QString exercicio(const TExecucaoAnalise& e) {
    return QString::number(e.ex);
}

// "->CONTA \"BALCO-TITCO\" NATUREZA ->D_C SALDO FINAL:..." of the current row.
inline QString linhaConta(TDataSet& q, bool comSaldo = true) {
    QString t = QStringLiteral("->CONTA \"") + txt(q, "BALCO") + QLatin1Char('-') + txt(q, "TITCO") +
                QStringLiteral("\" NATUREZA ->") + txt(q, "D_C");
    if (comSaldo)
        t += QStringLiteral(" SALDO FINAL:") + FormataValor(val(q, "SALDO_FINAL"));
    return t;
}

inline void duasVazias(TExecucaoAnalise& e) {
    e.vazia();
    e.vazia();
}

} // namespace rotina
