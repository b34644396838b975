#pragma once
#include "generators/layouts/Definicao.h"

#include <QString>
#include <vector>

class TFDQuery;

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

// The elements of the record: balances as debit or credit excess, a zero balance keeps the chart's
// nature, an "X" nature follows the account's class; the indicator only on accounts of classes 1
// and 2.
const std::vector<TElemento>& ElementosSaldoConta();

// Columns of that query the balance rules read.
TColunas ColunasSaldosConta();

// True when the row has no amount at all (opening, movement and closing sums all zero).
bool SaldoContaSemValores(TFDQuery& q);
