#pragma once
#include "core/data/Currency.h"

#include <QString>

// Rules of the current-account balance file up to 2024, which the tests check on their own.
namespace Balancorr2024 {
// Nature of a balance: a negative amount swaps the account's nature; zero takes it from the code's
// first digit (1, 3, 5, 7: debit; otherwise credit).
QString NaturezaSaldo(const QString& conta, const QString& natureza, const Currency& valor);
// Types that have their own records in this file.
bool TipoComEscritor(int tipo);
// The type number of a text such as "(1) FONTE LIVRE" or "(1) "; -1 without digits.
int NumeroTipo(const QString& texto);
} // namespace Balancorr2024
