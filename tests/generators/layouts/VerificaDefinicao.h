#pragma once
#include "generators/layouts/Contexto.h"

#include <QStringList>

class TFDConnection;

// Opens a definition's main query for one context on an empty database of the module's schema and
// answers what is wrong: SQL the engine refuses, a column an element or the detail writer reads that
// the query does not return, an element written twice in the context's band.
QStringList VerificaDefinicao(const TDefinicaoLayout& def, const TContextoLayout& ctx, TFDConnection& conexao);

// A context of the given band and month, with or without a court code.
TContextoLayout ContextoDeTeste(TFaixa faixa, int mes, bool comCodAudesp, const QString& tipoEntidade = {});
