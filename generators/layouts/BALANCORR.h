#pragma once
#include "core/data/Currency.h"
#include "generators/layouts/Definicao.h"

#include <QList>
#include <QString>

class TContextoLayout;
class TFDQuery;

// Rules of the current-account balance file that the tests and the benchmark use on their own.
namespace Balancorr {
// Nature of a balance: a negative amount swaps the account's nature; a zero one keeps it (up to
// 2024: taken from the code's first digit, 1, 3, 5, 7 debit, otherwise credit).
QString NaturezaSaldo(TFaixa faixa, const QString& conta, const QString& natureza, const Currency& valor);
// The type number of a text such as "(1) FONTE LIVRE" or "(1) "; -1 without digits.
int NumeroTipo(const QString& texto);
// Types that have their own records in the exercise, in ascending order.
QList<int> Tipos(TFaixa faixa);
// Those the screen offers in its list of types (all but 25, 34 and 35, which only "---TODOS---"
// writes).
QList<int> TiposNaTela(TFaixa faixa);
// The detail query of a type in the context (empty for a type without records): one row per entity
// tax number and combination of the type's details of one account, with INI, DEB and CRE.
QString ConsultaDetalhe(int tipo, const TContextoLayout& ctx);
// The elements a record of the type writes from its detail row (null for a type without records).
const TGrupo* GrupoDoTipo(TFaixa faixa, int tipo);
// Binds the detail query to one row of the main query (account, tax number, indicator).
void LigaDetalhe(TFDQuery& q, const TContextoLayout& ctx, const QString& conta, const QString& cnpj,
                 const QString& indicador);
} // namespace Balancorr
