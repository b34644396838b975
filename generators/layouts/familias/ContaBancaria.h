#pragma once
#include "generators/layouts/Definicao.h"

#include <vector>

// What the layouts of a bank account write alike (bank reconciliation, special transfers).

// The account as the court's bank, agency and account number with their check digits, read from
// columns of the elements' names.
const std::vector<TElemento>& ElementosContaBancaria();

// The account's funding source as the court's four codes: the group and the "especificação" code as
// text, trimmed; detail and complement as numbers.
const std::vector<TElemento>& ElementosFonteContaBancaria();
