// LDOPROGATZ.xml: the priority programmes of the guidelines as updated, with their value for the
// exercise and the kind of update. From 2026 the updated action list (final values) marked for the
// LDO, scoped by the entity-type rule on T: a deleted action is kind 3, one included by a law valid
// in the period kind 2, any other kind 3; the first year's value in 2026, the second's later. Up
// to 2025 the updated list of the older planning module over every entity, the kind from the law
// record; 2025 keeps actions with a fourth-year value and programmes with all four sums, reporting
// the fourth year; 2024 keeps actions with a third-year value and reports the third year in
// exercise 2024, the fourth in any other.
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Planejamento.h"

using namespace Planejamento;

namespace {

// Builds the SQL for one exercise and returns one of two unrelated statements. They share only
// their result aliases, which the element list in LayoutLDOPROGATZ reads by name, so renaming an
// alias in one branch has to be repeated in the other. Neither statement selects a cnpj, because
// that element does not come from the query.
QString consulta(const TContextoLayout& c) {
    if (c.desde(Desde2026)) {
        // The column is picked by an exact text match on the exercise: "2026" totals SUM(ano1),
        // while 2027 and any later exercise total SUM(ano2). The value is an alias of the TEMP
        // block, where nulls have already become 0.
        const QString ano =
            c.exercicio() == QLatin1String("2026") ? QStringLiteral("ano1") : QStringLiteral("ano2");
        // TEMP yields rows per action and the outer SELECT adds them up, so a programme with one
        // action of kind 2 and another of kind 3 gives two records. The EXCLUIDO test comes first,
        // so an action both included in the period and deleted is 3. The CROSS JOINs have no key:
        // an action counts once only while the cycle and client tables each supply a single row.
        // The final arg() binds to the last literal alone, so the entity-type text is not searched
        // for %1. GROUP BY and ORDER BY use positions and must follow changes to the column list.
        return QStringLiteral(
                   "WITH TEMP AS (\n"
                   "SELECT PCI.ANO1 AS anoinicialppavigente, CADCLI.MEXER AS anoldovigente, A.LEI AS "
                   "numerolei,\n"
                   "  LISTA.PROGRAMA AS codigoprograma, LISTA.NOMEPROGRAMA AS descricaoprograma,\n"
                   "  IIF(TAB.TIPO = 'P', 1, 2) AS caraterprograma,\n"
                   "  CASE WHEN LISTA.EXCLUIDO = 'S' THEN 3\n"
                   "    WHEN EXISTS (SELECT 1 FROM PLA_PPAACOESMOV AA\n"
                   "      JOIN PLA_PPAMOV M ON M.PK_PLA_PPAMOV = AA.FK_PLA_PPAMOV\n"
                   "      JOIN PLA_PPA_LEI_ALT LA ON LA.PK_PLA_PPA_LEI_ALT = M.FK_PLA_PPA_LEI_ALT\n"
                   "      WHERE AA.FK_PLA_PPAACOES = LISTA.PK_PLA_PPAACOES AND AA.TIPOMOV = 'I'\n"
                   "        AND LA.DATAVIGINI BETWEEN :DTINI AND :DTFIM) THEN 2\n"
                   "    ELSE 3 END AS tipoatualizacao,\n"
                   "  COALESCE(LISTA.ANO1_FINAL, 0) AS ano1, COALESCE(LISTA.ANO2_FINAL, 0) AS ano2,\n"
                   "  COALESCE(LISTA.ANO3_FINAL, 0) AS ano3, COALESCE(LISTA.ANO4_FINAL, 0) AS ano4\n"
                   "FROM PLA_PPA_LISTA_ACOES('A', :DATALISTA) LISTA\n"
                   "JOIN AUTORCAM A ON A.PK_AUTORCAM = LISTA.FK_AUTORCAM\n"
                   "JOIN TABEMPRESA T ON T.EMPRESA = LISTA.EMPRESA AND T.DB = LISTA.DB\n"
                   "JOIN TABPROGRAMA TAB ON TAB.PK_TABPROGRAMA = LISTA.FK_TABPROGRAMA\n"
                   "JOIN TABPROJATIV ON TABPROJATIV.PK_TABPROJATIV = LISTA.FK_TABPROJATIV\n"
                   "CROSS JOIN PLA_CICLOPPA PCI\n"
                   "CROSS JOIN CADCLI\n"
                   "WHERE LISTA.LDO = 'S' AND PCI.ANO1 IS NOT NULL AND CADCLI.CGC IS NOT NULL ") +
               c.porTipoEntidade("T") +
               QStringLiteral(
                   ")\n"
                   "SELECT anoinicialppavigente, anoldovigente, numerolei, codigoprograma, "
                   "descricaoprograma,\n"
                   "  caraterprograma, tipoatualizacao, SUM(ano1) AS ano1, SUM(ano2) AS ano2, SUM(ano3) AS "
                   "ano3,\n"
                   "  SUM(ano4) AS ano4, SUM(%1) AS valortotalprograma\n"
                   "FROM TEMP\n"
                   "GROUP BY 1,2,3,4,5,6,7\nORDER BY 4, 3, 7")
                   .arg(ano);
    }
    // The filter year and the reported year are chosen separately. Exercise 2024 filters on ANO3
    // and reports ANO3; an earlier one filters on ANO3 but reports ANO4; 2025 uses ANO4 for both.
    const bool d2024 = c.ate(Ate2024);
    const bool terceiro = d2024 && c.exercicio() == QLatin1String("2024");
    // The COALESCE filter works on single actions before the sums, so an action with 0 in the
    // filter year adds nothing to the other years either. HAVING then tests each group: sums of
    // 100, 100, 0 and 100 drop that record in 2025. It has to sit between GROUP BY and ORDER BY,
    // which is why the statement is assembled in pieces. Each scalar subquery on PPA_CADASTRO must
    // find at most one 'NV' row for its module; with none the year is null. A null P.LDO counts as
    // 'N' and excludes the programme.
    return QStringLiteral(
               "SELECT\n"
               "  (SELECT ANOINI FROM PPA_CADASTRO WHERE TIPO_LANC = 'NV' AND MODULO = 'PPA') AS "
               "anoinicialppavigente,\n"
               "  (SELECT ANOINI FROM PPA_CADASTRO WHERE TIPO_LANC = 'NV' AND MODULO = 'LDO') AS "
               "anoldovigente,\n"
               "  C.LEI AS numerolei, P.PROGRAMA AS codigoprograma, T.NOME AS descricaoprograma,\n"
               "  IIF(T.TIPO = 'P', '1', '2') AS caraterprograma,\n"
               "  IIF(C.TIPO_LANC = 'IN', 2, IIF(C.TIPO_LANC = 'AL', 1, 3)) AS tipoatualizacao,\n"
               "  SUM(ANO1_FINAL) AS ano1, SUM(ANO2_FINAL) AS ano2, SUM(ANO3_FINAL) AS ANO3, SUM(ANO4_FINAL) "
               "AS ANO4,\n"
               "  SUM(%1_FINAL) AS valortotalprograma\n"
               "FROM PPA_LISTA_ACOES('A', :DATALISTA) LISTA\n"
               "JOIN PPA_ACOES A ON A.CODACAO = LISTA.CODACAO\n"
               "JOIN PPA_PROGRAMA P ON P.PROGRAMA = LISTA.PROGRAMA\n"
               "JOIN TABPROGRAMA T ON T.PK_TABPROGRAMA = P.FK_TABPROGRAMA\n"
               "JOIN PPA_CADASTRO C ON A.FK_PPA_CADASTRO = C.PK_PPA_CADASTRO AND C.CODLEI = A.CODLEI\n"
               "JOIN TABEMPRESA ENT ON ENT.DB = A.DB AND ENT.EMPRESA = A.EMPRESA\n"
               "WHERE LISTA.LDO = 'S' AND COALESCE(P.LDO, 'N') = 'S' AND COALESCE(%2_FINAL, 0) <> 0\n"
               "GROUP BY 1,2,3,4,5,6,7")
               .arg(terceiro ? QStringLiteral("ANO3") : QStringLiteral("ANO4"),
                    d2024 ? QStringLiteral("ANO3") : QStringLiteral("ANO4")) +
           (d2024 ? QString()
                  : QStringLiteral(
                        "\nHAVING COALESCE(SUM(ANO4_FINAL), 0) <> 0 AND COALESCE(SUM(ANO3_FINAL), 0) <> 0\n"
                        "  AND COALESCE(SUM(ANO2_FINAL), 0) <> 0 AND COALESCE(SUM(ANO1_FINAL), 0) <> 0")) +
           QStringLiteral("\nORDER BY 4, 3, 7");
}

} // namespace

// The definition is built at the first call and the same object is returned from then on. Nothing
// tied to an exercise may be stored in it, which is why the query is kept as a function that
// receives the context at each use.
const TDefinicaoLayout& LayoutLDOPROGATZ() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("ldoprogatz"), QStringLiteral("LDOPROGATZ.xml"),
                                           QStringLiteral("LDOPROGATZ"));
        l.testaEntidade = true;
        l.consulta = consulta;
        // The two statements do not name the same parameters: :DATALISTA is in both, :DTINI and
        // :DTFIM only in the one from 2026.
        l.parametros = ParametrosPlano;
        // An element reads the result column of its own name unless coluna gives another, as with
        // numerolei. The sums ano1 to ano4 are selected but not written; of the amounts only
        // valortotalprograma reaches the file.
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14, .origem = TOrigem::Tela},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "anoinicialppavigente", .formato = TFormato::N, .largura = 4},
            {.nome = "anoldovigente", .formato = TFormato::N, .largura = 4},
            {.nome = "numeroleimunicipalaprovouldoalterada",
             .formato = TFormato::S,
             .largura = 8,
             .coluna = "numerolei"},
            {.nome = "codigoprograma", .formato = TFormato::N, .largura = 4},
            {.nome = "descricaoprograma", .formato = TFormato::S, .largura = 90, .apara = true},
            {.nome = "caraterprograma", .formato = TFormato::S, .largura = 1, .apara = true},
            {.nome = "valortotalprograma", .formato = TFormato::V, .largura = 17},
            {.nome = "tipoatualizacao", .formato = TFormato::N, .largura = 1},
        };
        return l;
    }();
    return d;
}
