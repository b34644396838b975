#pragma once
#include <QString>

// Process-wide values of the main data module, set at start and read by the balance routines.

// Edit mask of account codes chosen for the client's court system (empty when none applies).
extern QString vMascaraConta;
// Digit positions of the account code under vMascaraConta.
extern int vTamanhoConta;
// Levels of the account code under vMascaraConta.
extern int vNiveisConta;
// Court system of the last court-system check that answered true.
extern QString vSistemaTCE;

// Keeps `mascara` in vMascaraConta with its width (its digits less the one of the ";0;_" suffix)
// and its levels (its dots plus one).
void AplicaMascaraConta(const QString& mascara);
