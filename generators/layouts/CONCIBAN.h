#pragma once
#include "core/data/ClientDataSet.h"
#include "generators/layouts/Definicao.h"

#include <QDate>

class TFDConnection;

// The month-end snapshot of an entity's bank accounts that CONCIBAN takes in 2025 before its file:
// one row per account and kind in `conciban`, the account's funding sources in `fontes`. The tables
// are appended to (a run does not empty them) and get their fields on first use. Kind 1 gathers the
// movement sub-accounts, kind 2 the investment ones (court account 1144... or 1213...); cash
// sub-accounts (1111101...) are never taken, nor sub-accounts closed by `dia` whose ledger and
// statement balances are zero up to it.
//
// conciban: EMPRESA, TIPO, DATA, CONTA, BANCO, AGENCIA, DIGITOAGENCIA, NUMEROCONTA, DIGITOCONTA,
//   SALDOCONTABIL, DESCRICAOSITUACAO1..4, VALORSITUACAO1..4, SALDOBANCARIO;
// fontes:   EMPRESA, TIPO, CONTA, CODIGOCONTABIL, FONGRUPO, FONCODIGO, FONINDUSO, FONRO.
//
// Situations: 1 ledger credits and 2 ledger debits not reconciled by `dia`, 3 statement credits and
// 4 statement debits not posted by it; the bank balance is the book balance - 1 + 2 + 3 - 4.
struct TInstantaneoConciban {
    TClientDataSet conciban;
    TClientDataSet fontes;
};
void MontaInstantaneoConciban(TFDConnection& conexao, int empresa, const QDate& dia,
                              TInstantaneoConciban& instantaneo);

// CONCIBAN for a module that keeps the snapshot: in 2025, once the layout is known to run, the
// chosen entity's snapshot of the period's last day is appended to `instantaneo` (an entity that is
// not a number has no accounts). `instantaneo` outlives every run of the definition.
TDefinicaoLayout LayoutCONCIBAN(TInstantaneoConciban& instantaneo);
