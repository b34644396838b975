// PRATIVOE.xml: projects and activities of the expense allocations and of the extra-budget expense
// of group 3211. The same in every exercise.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/CodigoAcao.h"

#include "core/data/FDQuery.h"

// Joins two selections of actions, from allocations and from commitments, into one ordered list,
// then passes each row through a shared acceptance test before it becomes a record.
const TDefinicaoLayout& LayoutPRATIVOE() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("prativoe"), QStringLiteral("PRATIVOE.xml"),
                                           QStringLiteral("PRATIVOE"));
        l.consulta = [](const TContextoLayout& c) {
            // One filter on alias B scopes both branches, so they cannot drift apart. UNION,
            // unlike UNION ALL, leaves an action found in both branches with equal columns only
            // once. The ORDER BY works by position over the combined result, so both branches must
            // keep the same five columns in order.
            const QString f = c.porCodAudesp("B");
            return AcoesDasDotacoes(f) + QStringLiteral("\nUNION\n") + AcoesDosEmpenhos(f) +
                   QStringLiteral("\nORDER BY 1, 2, 4, 5, 3");
        };
        l.parametros = NomeAcaoNaoDefinida;
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14, .coluna = "CNPJ"},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "descricao", .formato = TFormato::S, .largura = 90, .apara = true},
            {.nome = "tipoacao", .formato = TFormato::N, .largura = 1},
            {.nome = "codigoacao", .formato = TFormato::N, .largura = 5},
        };
        l.aceitaLinha = [](const TContextoLayout& c, TFDQuery& q) {
            return AceitaAcao(c, q, QStringLiteral("PRATIVOE.xml"));
        };
        return l;
    }();
    return d;
}
