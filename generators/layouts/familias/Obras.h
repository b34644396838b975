#pragma once
// What the three works layouts (RolObras, AcompanhamentoObras, RespTecnico) share: the joins from a
// works to its contract and entity, the process and portal-identifier columns, the attached
// documents and the record checks.
#include "generators/layouts/Definicao.h"

#include <QString>

class TContextoLayout;
class TFDQuery;

namespace Obras {

// A works' contracts (one row per linked contract, or one row without), its contract and entity.
QString JuncoesContrato();
// The period and court-code conditions on the works' alias A or the measurement's alias M.
QString Filtros(const TContextoLayout& c, const char* colunaData);
// PROCESSO_ADM and ANO_PROCESSO_ADM: the works' own process when it has one, else the contract's
// ("00000/0000" when neither); the year falls back to the works' year when the text has no "/".
QString ColunasProcesso();
// CONTRATO_PNCP and ANO_CONTRATO of the linked contract; the separator before the year is "/" from
// 2026 on and "-" in 2025.
QString ColunasContratoPncp(const TContextoLayout& c);

// One attached document of a works or measurement record by the run's attachment source: its
// archive (index into the definition's archives), its ids in the direct attachments manager and on
// the document-flow server, and the member name "PK_" + the text of `colunaNumero` + `sufixo`.
TDocumento Documento(int arquivo, const char* colunaId, const char* colunaIdFluxo, const char* colunaNumero,
                     const char* sufixo);

// Record checks: each adds one error row per missing item and answers true when it added any.
bool ValidaRolObras(const TContextoLayout& c, TFDQuery& q);
bool ValidaAcompanhamentoObras(const TContextoLayout& c, TFDQuery& q);
bool ValidaRespTecnico(const TContextoLayout& c, TFDQuery& q);

} // namespace Obras
