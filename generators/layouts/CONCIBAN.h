#pragma once
#include <QDate>

class TClientDataSet;
class TFDConnection;

// The month-end snapshot of an entity's bank accounts that the 2025 generator takes before its
// reconciliation file: one row per account and kind in `conciban`, the account's funding sources in
// `fontes`. The tables are appended to (a run does not empty them) and get their fields on first
// use. Kind 1 gathers the movement sub-accounts, kind 2 the investment ones (court account 1144...
// or 1213...); cash sub-accounts (1111101...) are never taken, nor sub-accounts closed by `dia`
// whose ledger and statement balances are zero up to it.
//
// conciban: EMPRESA, TIPO, DATA, CONTA, BANCO, AGENCIA, DIGITOAGENCIA, NUMEROCONTA, DIGITOCONTA,
//   SALDOCONTABIL, DESCRICAOSITUACAO1..4, VALORSITUACAO1..4, SALDOBANCARIO;
// fontes:   EMPRESA, TIPO, CONTA, CODIGOCONTABIL, FONGRUPO, FONCODIGO, FONINDUSO, FONRO.
//
// Situations: 1 ledger credits and 2 ledger debits not reconciled by `dia`, 3 statement credits and
// 4 statement debits not posted by it; the bank balance is the book balance - 1 + 2 + 3 - 4.
void MontaInstantaneoConciban(TFDConnection& conexao, int empresa, const QDate& dia, TClientDataSet& conciban,
                              TClientDataSet& fontes);
