// DADOSLOA.xml: the budget-law data of each entity in scope (entities whose values are all equal
// give one record): its forecast revenue and fixed expense and the law's approval level.
// Exercise differences:
// - from 2026 the year in force is the exercise, the court code always restricts and the central
//   administration's entity types (1, 11 and 9) are left out; up to 2025 the budget's opening year,
//   and a chosen entity of type 1 reports every entity;
// - up to 2024 the approval level follows the law's appropriation detail (M 3, E 4, otherwise 5);
//   from 2025 it is always 3.
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/LeiOrcamentaria.h"
#include "generators/layouts/familias/Planejamento.h"

using namespace LeiOrcamentaria;

namespace {

QString consulta(const TContextoLayout& c) {
    return QStringLiteral("SELECT DISTINCT ENT.CGC AS CNPJ, %1 AS anovigencialoa,\n"
                          "  EXTRACT(YEAR FROM P.DTPUBLICACAO) AS anoloa, P.LEI AS numeroloa,\n"
                          "  %2 AS receitatotalprevista,\n"
                          "  %3 AS nivelaprovacao,\n"
                          "  %4 AS despesatotal\n"
                          "FROM TABEMPRESA ENT\n"
                          "%5"
                          "WHERE 1 = 1 %6%7\n"
                          "ORDER BY 1, 5, 7")
        .arg(AnoVigencia(c), ReceitaPrevista(),
             c.ate(Ate2024) ? QStringLiteral("CASE P.DOTACAO WHEN 'M' THEN 3 WHEN 'E' THEN 4 ELSE 5 END")
                            : QStringLiteral("3"),
             DespesaFixada(), JuntaParametros(), Escopo(c),
             c.desde(Desde2026) ? QStringLiteral(" AND ENT.TIPO NOT IN (1, 11, 9)") : QString());
}

} // namespace

const TDefinicaoLayout& LayoutDADOSLOA() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("dadosloa"), QStringLiteral("DADOSLOA.xml"),
                                           QStringLiteral("DADOSLOA"));
        l.testaEntidade = true;
        l.consulta = consulta;
        l.parametros = Planejamento::ParametrosPlano;
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14, .coluna = "CNPJ"},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "anovigencialoa", .formato = TFormato::N, .largura = 4},
            {.nome = "numeroloa", .formato = TFormato::N, .largura = 8, .apara = true},
            {.nome = "anoloa", .formato = TFormato::N, .largura = 4},
            {.nome = "receitatotalprevistaunidadegestora",
             .formato = TFormato::V,
             .largura = 17,
             .coluna = "receitatotalprevista"},
            {.nome = "nivelaprovacaodotacaoorcamentaria",
             .formato = TFormato::I,
             .largura = 1,
             .coluna = "nivelaprovacao"},
            {.nome = "despesatotalfixadaunidadegestora",
             .formato = TFormato::V,
             .largura = 17,
             .coluna = "despesatotal"},
        };
        return l;
    }();
    return d;
}
