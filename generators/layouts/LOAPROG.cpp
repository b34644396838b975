// LOAPROG.xml: the budget's programmes with their fixed amount, one record per tax number of the
// entities in scope and programme. Exercise differences:
// - from 2026 the plan year comes from the planning cycle, the guidelines year from the client
//   record and the law's year from its date of validity, and the court code always restricts; up
//   to 2025 the years come from the plan and guidelines laws of the older register and the
//   budget's opening date, and a chosen entity of type 1 reports every entity.
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/LeiOrcamentaria.h"
#include "generators/layouts/familias/Planejamento.h"

using namespace LeiOrcamentaria;

namespace {

QString consulta(const TContextoLayout& c) {
    return QStringLiteral(
               "SELECT ENT.CGC AS cnpj, %1 AS anoinicialppavigente, %2 AS anovigencialdo,\n"
               "  EXTRACT(YEAR FROM P.%3) AS anoloa, P.LEI AS numeroloa, D.PROGRAMA AS codigoprograma,\n"
               "  T.NOME AS descricao, %4 AS caraterprograma, SUM(D.DOTAC) AS valortotalprograma\n"
               "FROM DESORC D\n"
               "JOIN TABEMPRESA ENT ON ENT.EMPRESA = D.EMPRESA AND ENT.DB = D.DB\n"
               "JOIN TABPROGRAMA T ON T.PK_TABPROGRAMA = D.FK_TABPROGRAMA AND T.DB = D.DB\n"
               "%5"
               "WHERE 1 = 1 %6\n"
               "GROUP BY 1,2,3,4,5,6,7,8\nORDER BY 1, 6, 7")
        .arg(AnoPpa(c), AnoLdo(c),
             c.desde(Desde2026) ? QStringLiteral("DTVIGENCIA") : QStringLiteral("DATAABERTURA"),
             CaraterPrograma(), JuntaParametros(), Escopo(c));
}

} // namespace

const TDefinicaoLayout& LayoutLOAPROG() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("loaprog"), QStringLiteral("LOAPROG.xml"),
                                           QStringLiteral("LOAPROG"));
        l.testaEntidade = true;
        l.consulta = consulta;
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "anoinicialppavigente", .formato = TFormato::N, .largura = 4},
            {.nome = "anovigencialdo", .formato = TFormato::N, .largura = 4},
            {.nome = "anovigencialoa", .formato = TFormato::N, .largura = 4, .coluna = "anoloa"},
            {.nome = "numeroloa", .formato = TFormato::N, .largura = 8, .apara = true},
            {.nome = "codigoprograma", .formato = TFormato::S, .largura = 4, .apara = true},
            {.nome = "descricao", .formato = TFormato::S, .largura = 90, .apara = true},
            {.nome = "caraterprograma", .formato = TFormato::N, .largura = 1},
            {.nome = "valortotalprograma", .formato = TFormato::V, .largura = 17},
        };
        return l;
    }();
    return d;
}
