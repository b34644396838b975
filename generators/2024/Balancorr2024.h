#pragma once
#include <QString>

class Currency;
class TGeradorBase;

// BALANCORR.xml of the exercises up to 2024 (layout key "balancorr"): per analytic account with
// entries up to the period's end, one element per combination of its current-account details,
// with opening balance, movements and closing balance and their natures. Also runs in
// "13 - FECHAMENTO" (opening below entry kind 33, movement from 33 on).
void GeraBALANCORR2024(TGeradorBase& g);

namespace Balancorr2024 {
// Nature of a balance: the account's nature when positive, the opposite when negative; zero by
// the code's first digit (1, 3, 5, 7 debit, anything else credit).
QString NaturezaSaldo(const QString& conta, const QString& natureza, const Currency& valor);
// Current-account types this exercise writes (1 to 43 without 10, 16, 21-23, 25, 28, 31, 33, 37).
bool TipoComEscritor(int tipo);
// Type number of a type text such as "(12)", "12", "(1) " or "(1) FO": the digits after an
// optional "(", or -1 when there are none.
int NumeroTipo(const QString& texto);
} // namespace Balancorr2024
