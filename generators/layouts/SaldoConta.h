#pragma once
#include <QString>
#include <vector>

class TFDQuery;
class TSaidaRegistros;

// The account-balance step shared by the trial-balance layouts of an entity (BALANCONT) and of a
// consortium (BALVERF): one query over the court diary and one record per entity, account and
// financial-surplus indicator with its opening and closing balances and natures.

// Postings up to :DTFIM summed per entity, account and indicator, then joined to the chart and the
// entities. `abertura` and `movimento` are the conditions on alias M that make a posting count in
// the opening balance or in the period's movement; `lancamentos` prunes the postings before they
// are summed (" AND ..." or empty); `entidades` restricts the entities (alias ENT, " AND ..." or
// empty).
QString ConsultaSaldosConta(const QString& abertura, const QString& movimento, const QString& lancamentos,
                            const QString& entidades);

// Columns of that query read by the record.
const std::vector<const char*>& ColunasSaldosConta();

// True when the row has no amount at all (opening, movement and closing sums all zero).
bool SaldoContaSemValores(TFDQuery& q);

// Writes the record `registro` of the current row: balances as debit or credit excess, a zero
// balance keeps the chart's nature, an "X" nature follows the account's class.
void EscreveSaldoConta(const QString& registro, TFDQuery& q, TSaidaRegistros& saida);
