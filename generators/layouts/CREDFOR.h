#pragma once
#include <QString>

class TContextoLayout;

// "WITH F AS (...)": the creditor codes the entities of the court code used in the period, each with
// the tax number of the entity that used it (CODIF, cnpjgestora). CREDFOR also takes the creditors
// of the postings of supplier accounts up to the period's end.
QString CredoresDoPeriodo(const TContextoLayout& c, bool comLancamentos);
