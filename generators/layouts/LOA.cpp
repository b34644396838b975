// LOA.xml: the budget law, one record per tax number of the entities in scope, with the law's
// data, their forecast revenue and fixed expense and the amount the law authorises for additional
// credits (fixed expense x the law's percentage / 100, computed exactly). Exercise differences:
// - from 2026 the plan year comes from the planning cycle, the guidelines year from the client
//   record and the year in force is the exercise, and the court code always restricts; up to 2025
//   the years come from the plan and guidelines laws of the older register and the budget's opening
//   date, and a chosen entity of type 1 reports every entity;
// - from 2025 the law's document goes into LOADOC.zip (2024 has no document columns).
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/LeiOrcamentaria.h"
#include "generators/layouts/familias/Planejamento.h"

#include "core/data/FDQuery.h"

using namespace LeiOrcamentaria;

namespace {

QString consulta(const TContextoLayout& c) {
    const bool documento = c.desde(Em2025);
    // Per entity first, then added up per tax number: entities sharing one report together.
    return QStringLiteral(
               "SELECT L.CNPJ, L.anoinicialppavigente, L.anovigencialdo, L.anovigencialoa, L.anoloa,\n"
               "  L.numeroloa, L.datapublicacaoloa, L.SUPLEM, L.nivelaprovacaoloa,%1\n"
               "  SUM(L.receita) AS receitatotalprevistamunicipio,\n"
               "  SUM(L.despesa) AS despesatotalfixadamunicipio\n"
               "FROM (SELECT ENT.CGC AS CNPJ, %2 AS anoinicialppavigente, %3 AS anovigencialdo,\n"
               "    %4 AS anovigencialoa, EXTRACT(YEAR FROM P.DTPUBLICACAO) AS anoloa,\n"
               "    P.LEI AS numeroloa, P.DTPUBLICACAO AS datapublicacaoloa, P.PERCE AS SUPLEM,\n"
               "    3 AS nivelaprovacaoloa, P.ID_ARQUIVO, P.DB, P.PK_PARAMORC,\n"
               "    %5 AS receita,\n"
               "    %6 AS despesa\n"
               "  FROM TABEMPRESA ENT\n"
               "  %7"
               "  WHERE 1 = 1 %8) L\n"
               "GROUP BY %9\nORDER BY 1")
        .arg(documento ? QStringLiteral(" L.ID_ARQUIVO, L.DB, L.PK_PARAMORC,") : QString(), AnoPpa(c),
             AnoLdo(c), AnoVigencia(c), ReceitaPrevista(), DespesaFixada(), JuntaParametros(), Escopo(c),
             documento ? QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12") : QStringLiteral("1,2,3,4,5,6,7,8,9"));
}

QString credito(TFDQuery& q) {
    return CreditoAdicional(q.FieldByName("despesatotalfixadamunicipio").AsString(),
                            q.FieldByName("SUPLEM").AsString());
}

} // namespace

const TDefinicaoLayout& LayoutLOA() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l =
            NovaDefinicao(QStringLiteral("loa"), QStringLiteral("LOA.xml"), QStringLiteral("LOA"));
        l.testaEntidade = true;
        l.consulta = consulta;
        l.parametros = Planejamento::ParametrosPlano;
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14, .coluna = "CNPJ"},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "anoinicialppavigente", .formato = TFormato::N, .largura = 4},
            {.nome = "anovigencialdo", .formato = TFormato::N, .largura = 4},
            {.nome = "anovigencialoa", .formato = TFormato::N, .largura = 4},
            {.nome = "numeroloa", .formato = TFormato::N, .largura = 8, .apara = true},
            {.nome = "anoloa", .formato = TFormato::N, .largura = 4},
            {.nome = "datapublicacaoloa", .formato = TFormato::D, .largura = 10},
            {.nome = "valoraberturacreditoadicional",
             .formato = TFormato::V,
             .largura = 17,
             .origem = TOrigem::Linha,
             .daLinha = credito},
            {.nome = "receitatotalprevistamunicipio", .formato = TFormato::V, .largura = 17},
            {.nome = "nivelaprovacaodotacaoorcamentarialoa",
             .formato = TFormato::N,
             .largura = 1,
             .coluna = "nivelaprovacaoloa"},
            {.nome = "despesatotalfixadamunicipio", .formato = TFormato::V, .largura = 17},
            Planejamento::ElementoNomeArquivo(),
        };
        l.colunas = {"despesatotalfixadamunicipio", "SUPLEM"};
        l.arquivos = {{QStringLiteral("LOA"), QStringLiteral("LOADOC.zip"), Desde2025}};
        l.documento = [](const TContextoLayout& c, TFDQuery& q) {
            return Planejamento::DocumentoLei(c, q, QStringLiteral("PARAMORC"), "PK_PARAMORC", "LOA",
                                              QStringLiteral("LOADOC_"));
        };
        return l;
    }();
    return d;
}
