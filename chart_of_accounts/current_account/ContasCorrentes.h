#pragma once
#include "chart_of_accounts/current_account/TabelaContaCorrente.h"

#include <QString>
#include <QVariant>

namespace contacorrente {

// The columns of CONDIA_TCE that identify one current account of type `tipo` for the state whose
// chart applies (`ufPlano`) in the exercise, as a field list ("A"), select text ("S") or grouping
// text ("G"); an invalid QVariant where the state's table has no value. A state without a table
// of its own gets the account, the entity and the surplus indicator. `filtroFonteMG` is the
// funding-source expression that the MG court-layout texts compute their source column with.
QVariant CamposContaCorrente(const QString& ufPlano, const QString& exercicio, int tipo, const QString& modo,
                             const QString& filtroFonteMG = QString());

// States whose builders choose by more than a type and an exercise band.
QVariant CamposContaCorrenteMG(const QString& exercicio, const QString& filtroFonte, int tipo,
                               const QString& modo);
QVariant CamposContaCorrenteMT(const QString& exercicio, int tipo, const QString& modo);

// The states' tables, one file each.
const Tabela& TabelaAC();
const Tabela& TabelaPB();
const Tabela& TabelaPE();
const Tabela& TabelaPR();
const Tabela& TabelaRO();
const Tabela& TabelaSE();
const Tabela& TabelaSPGO();
const Tabela& TabelaAM();
const Tabela& TabelaBA();
const Tabela& TabelaPA();
const Tabela& TabelaPI();
const Tabela& TabelaRR();

// The states whose answer takes more than a look at one table.
QVariant CamposContaCorrenteMS(int tipo, const QString& modo, const QString& exercicio);
QVariant CamposContaCorrenteRR(int tipo, const QString& modo, const QString& exercicio);

} // namespace contacorrente
