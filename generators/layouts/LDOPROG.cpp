// LDOPROG.xml: the priority programmes of the guidelines law with their value for the exercise.
// From 2026 the plan's action list marked for the LDO, scoped by the entity-type rule on T, with
// the first year's initial value in exercise 2026 and the second year's later. Up to 2025 the
// programmes marked for the LDO in the approved and the updated action lists together (a programme
// whose sums differ between the lists is added up), over every entity: 2025 lists only programmes
// with all four yearly sums, reporting the fourth year; 2024 lists them all, reporting the third
// year in exercise 2024 and the fourth in any other.
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Planejamento.h"

using namespace Planejamento;

namespace {

// Produces one record per priority programme from either of two query shapes whose aliases match,
// so a single element list writes both. From 2026 one select adds up the chosen year; before that,
// consulta calls this function once for the initial and once for the updated list, merges the
// results and sums them again. Here the four years are summed by programme over the procedure call
// in chamada, which is pasted in as SQL text and so has to be a literal of the code. In 2025 the
// HAVING clause drops a programme if one yearly sum is null or zero: 10, 0, 5, 5 is left out.
QString listaAnterior(const TContextoLayout& c, const char* chamada) {
    return QStringLiteral(
               "SELECT DISTINCT\n"
               "  (SELECT ANOINI FROM PPA_CADASTRO WHERE TIPO_LANC = 'NV' AND MODULO = 'PPA') AS "
               "anoinicialppavigente,\n"
               "  (SELECT ANOINI FROM PPA_CADASTRO WHERE TIPO_LANC = 'NV' AND MODULO = 'LDO') AS "
               "anoldovigente,\n"
               "  P.PROGRAMA AS codigoprograma, T.NOME AS descricaoprograma, IIF(T.TIPO = 'P', '1', '2') AS "
               "caraterprograma,\n"
               "  SUM(ANO1_FINAL) AS ano1, SUM(ANO2_FINAL) AS ano2, SUM(COALESCE(ANO3_FINAL, 0)) AS ANO3, "
               "SUM(ANO4_FINAL) AS ANO4\n"
               "FROM %1 LISTA\n"
               "JOIN PPA_ACOES A ON A.CODACAO = LISTA.CODACAO\n"
               "JOIN PPA_PROGRAMA P ON P.PROGRAMA = LISTA.PROGRAMA\n"
               "JOIN TABPROGRAMA T ON T.PK_TABPROGRAMA = P.FK_TABPROGRAMA\n"
               "JOIN PPA_CADASTRO C ON A.FK_PPA_CADASTRO = C.PK_PPA_CADASTRO AND C.CODLEI = A.CODLEI\n"
               "JOIN TABEMPRESA ENT ON ENT.DB = A.DB AND ENT.EMPRESA = A.EMPRESA\n"
               "WHERE LISTA.LDO = 'S' AND C.TIPO_LANC = 'NV' AND COALESCE(P.LDO, 'N') = 'S'\n"
               "GROUP BY 1,2,3,4,5")
               .arg(QString::fromLatin1(chamada)) +
           (c.ate(Ate2024)
                ? QString()
                : QStringLiteral("\nHAVING COALESCE(SUM(ANO4_FINAL), 0) <> 0 AND COALESCE(SUM(ANO3_FINAL), "
                                 "0) <> 0\n"
                                 "  AND COALESCE(SUM(ANO2_FINAL), 0) <> 0 AND COALESCE(SUM(ANO1_FINAL), 0) "
                                 "<> 0"));
}

// Both branches must return the six aliases that the elements read, from anoinicialppavigente to
// valortotalprograma. The chosen year is settled here, in the SQL, so the element list needs no
// knowledge of the exercise.
QString consulta(const TContextoLayout& c) {
    if (c.desde(Desde2026)) {
        // The name is completed to a column by the _INICIAL in the text: in 2026
        // valortotalprograma sums ANO1_INICIAL and equals ano1, in 2027 it sums ANO2_INICIAL and
        // equals ano2.
        const QString ano =
            c.exercicio() == QLatin1String("2026") ? QStringLiteral("ANO1") : QStringLiteral("ANO2");
        // AUTORCAM and TABPROJATIV give no column but still filter, since an action without its
        // law or its project row falls out of the sums. The entity rule is added after arg has
        // run, so its text is not searched for placeholders, and it relies on TABEMPRESA keeping
        // the alias T.
        return QStringLiteral("SELECT PCI.ANO1 AS anoinicialppavigente, CADCLI.MEXER AS anoldovigente,\n"
                              "  LISTA.PROGRAMA AS codigoprograma, LISTA.NOMEPROGRAMA AS descricaoprograma,\n"
                              "  IIF(TAB.TIPO = 'P', 1, 2) AS caraterprograma,\n"
                              "  SUM(COALESCE(LISTA.ANO1_INICIAL, 0)) AS ano1, "
                              "SUM(COALESCE(LISTA.ANO2_INICIAL, 0)) AS ano2,\n"
                              "  SUM(COALESCE(LISTA.ANO3_INICIAL, 0)) AS ano3, "
                              "SUM(COALESCE(LISTA.ANO4_INICIAL, 0)) AS ano4,\n"
                              "  SUM(COALESCE(LISTA.%1_INICIAL, 0)) AS valortotalprograma\n"
                              "FROM PLA_PPA_LISTA_ACOES('I', '') LISTA\n"
                              "JOIN AUTORCAM A ON A.PK_AUTORCAM = LISTA.FK_AUTORCAM\n"
                              "JOIN PLA_CICLOPPA PCI ON NOT PCI.ANO1 IS NULL AND NOT PCI.ANO4 IS NULL\n"
                              "JOIN TABEMPRESA T ON T.EMPRESA = LISTA.EMPRESA AND T.DB = LISTA.DB\n"
                              "JOIN TABPROGRAMA TAB ON TAB.PK_TABPROGRAMA = LISTA.FK_TABPROGRAMA\n"
                              "JOIN TABPROJATIV ON TABPROJATIV.PK_TABPROJATIV = LISTA.FK_TABPROJATIV\n"
                              "JOIN CADCLI ON NOT CADCLI.CGC IS NULL\n"
                              "WHERE LISTA.LDO = 'S' ")
                   .arg(ano) +
               c.porTipoEntidade("T") + QStringLiteral(" GROUP BY 1,2,3,4,5\nORDER BY 3, 4, 5");
    }
    // Exercises before 2024 also pass the first test, so the year itself is compared too: 2024
    // takes ANO3, while 2023 and 2025 take ANO4.
    const bool terceiro = c.ate(Ate2024) && c.exercicio() == QLatin1String("2024");
    // UNION removes equal rows, so a programme with the same four sums in both lists counts once:
    // 40 and 40 in the reported year give 40, as long as the other years match too. If the updated
    // list has 50 instead, both rows stay and the total is 90. The 2025 filter works inside each
    // half, before the merge, so a programme may come from one list alone. The arg call binds to
    // the last literal only, leaving the two lists' text untouched.
    return QStringLiteral("WITH RECURSIVE TAB AS (\n") + listaAnterior(c, "PPA_LISTA_ACOES('I', '')") +
           QStringLiteral("\nUNION\n") + listaAnterior(c, "PPA_LISTA_ACOES('A', :DATALISTA)") +
           QStringLiteral(")\n"
                          "SELECT anoinicialppavigente, anoldovigente, codigoprograma, descricaoprograma, "
                          "caraterprograma,\n"
                          "  SUM(ANO3) AS ano3, SUM(ANO4) AS ano4, SUM(%1) AS valortotalprograma\n"
                          "FROM TAB\n"
                          "GROUP BY 1,2,3,4,5\nORDER BY 3, 4, 5")
               .arg(terceiro ? QStringLiteral("ANO3") : QStringLiteral("ANO4"));
}

} // namespace

const TDefinicaoLayout& LayoutLDOPROG() {
    // A local static, so the definition is assembled once and later calls return the same object.
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("ldoprog"), QStringLiteral("LDOPROG.xml"),
                                           QStringLiteral("LDOPROG"));
        l.testaEntidade = true;
        l.consulta = consulta;
        // Needed for :DATALISTA, which the updated list takes up to 2025; the 2026 text passes an
        // empty literal to its procedure instead.
        l.parametros = ParametrosPlano;
        // The yearly columns ano1 to ano4 are not written; valortotalprograma is the only amount.
        // The free-format elements set no width here and are shaped by their mapping functions.
        // The value of caraterprograma is 1 when the programme's TIPO is 'P' and 2 otherwise, a
        // null TIPO included; it arrives as a number from 2026 and as text before.
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14, .origem = TOrigem::Tela},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "anoinicialppavigente", .formato = TFormato::Livre, .mapeia = MapeiaApara},
            {.nome = "anoldovigente", .formato = TFormato::Livre, .mapeia = MapeiaApara},
            {.nome = "codigoprograma", .formato = TFormato::Livre, .mapeia = MapeiaApara},
            {.nome = "descricaoprograma", .formato = TFormato::Livre, .mapeia = SemMascara90},
            {.nome = "caraterprograma",
             .formato = TFormato::N,
             .largura = 1,
             .mapeia = MapeiaAparaSemMascara},
            {.nome = "valortotalprograma", .formato = TFormato::V, .largura = 17},
        };
        return l;
    }();
    return d;
}
