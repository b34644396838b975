#pragma once
#include "generators/layouts/Definicao.h"

#include <QString>
#include <vector>

class TContextoLayout;
class TFDQuery;

// "WITH F AS (...)": the creditor codes the entities of the court code used in the period, each with
// the tax number of the entity that used it (CODIF, cnpjgestora). CREDFOR also takes the creditors
// of the postings of supplier accounts up to the period's end.
QString CredoresDoPeriodo(const TContextoLayout& c, bool comLancamentos);

// "codigocredorfornecedor" of a row that also holds "tipoidentificacao": a company's document of more
// than 11 characters keeps 14 digits ("N" 14); a person's ("01"), or any shorter one, 11 ("N" 11).
// The two alternatives of an element table, in the bands `faixas`.
std::vector<TElemento> CodigoCredorFornecedor(TFaixas faixas);
