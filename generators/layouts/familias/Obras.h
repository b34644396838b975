#pragma once
// What the three works layouts (RolObras, AcompanhamentoObras, RespTecnico) share: the joins from a
// works to its contract and entity, the process and portal-identifier columns, the record writer
// with the attached documents, and the record checks.
#include "generators/layouts/Definicao.h"

#include <QHash>
#include <QString>
#include <vector>

class TContextoLayout;
class TFDQuery;
class TSaidaRegistros;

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

// Text helpers used as element mappings.

// One attached document of a record: its element, archive (index into the definition's archives),
// the id columns in the direct attachments manager and in the document-flow file server, and the
// member name's suffix after "PK_" + the record's number.
struct TDocumentoObra {
    const char* elemento;
    int arquivo;
    const char* colunaId;
    const char* colunaIdFluxo;
    const char* sufixo;
    TFaixas faixas = Todas;
};

// Writes one record of `l` for the current row: the band's elements (values in `calculados` stand
// in for their column), then the documents, named "PK_" + the text of `colunaNumero` + suffix. A value that
// cannot be formatted (a date or an amount that is not one) leaves the record out with an error row; answers
// the records written (0 or 1).
int EscreveRegistro(const TContextoLayout& c, TFDQuery& q, TSaidaRegistros& s, const TDefinicaoLayout& l,
                    const std::vector<TDocumentoObra>& documentos, const char* colunaNumero,
                    const QHash<QString, QString>& calculados = {});

// Record checks: each adds one error row per missing item and answers true when it added any.
bool ValidaRolObras(const TContextoLayout& c, TFDQuery& q);
bool ValidaAcompanhamentoObras(const TContextoLayout& c, TFDQuery& q);
bool ValidaRespTecnico(const TContextoLayout& c, TFDQuery& q);

} // namespace Obras
