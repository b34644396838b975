// PPAPROG.xml: the programmes of the multi-year plan with their total and, for the social types 2
// to 5, their indicators. From 2026 the plan's action list with the laws of `AUTORCAM`, the
// programme register and the indicators of the planning module (function 99 with subfunction 997
// is type 5), the programme counted once and numbered by its indicators; a run without programmes
// records an error row. Up to 2025 the approved list of the older planning module with the targets
// of the programme code: 2025 counts and numbers by indicator; 2024 writes the first indicator
// inside the record, one record per programme. Scope: the entity-type rule on ENT (T from 2026).
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Planejamento.h"

using namespace Planejamento;

namespace {

QString consulta(const TContextoLayout& c) {
    if (c.desde(Desde2026))
        return QStringLiteral(
                   "SELECT T.CGC AS cnpj, PCI.ANO1 AS anoinicialppavigente, A.LEI AS numeroleimunicipal,\n"
                   "  LISTA.PROGRAMA AS codigoprograma, LISTA.NOMEPROGRAMA AS descricaoprograma,\n"
                   "  TAB.OBJETIVO AS objetivoprograma, TAB.PUBLICO AS diretrizprograma,\n"
                   "  TAB.JUSTIF AS situacaoproblemaprograma,\n"
                   "  %1 AS tipoprograma,\n"
                   "  LISTA.FK_PLA_PPAPROG, LISTA.FK_AUTORCAM,\n"
                   "  SUM(COALESCE(LISTA.ANO1_INICIAL, 0) + COALESCE(LISTA.ANO2_INICIAL, 0) +\n"
                   "      COALESCE(LISTA.ANO3_INICIAL, 0) + COALESCE(LISTA.ANO4_INICIAL, 0)) AS "
                   "valortotalprograma\n"
                   "FROM PLA_PPA_LISTA_ACOES('I', '') LISTA\n"
                   "JOIN AUTORCAM A ON A.PK_AUTORCAM = LISTA.FK_AUTORCAM AND A.TIPOLEI = 'PPA'\n"
                   "JOIN PLA_CICLOPPA PCI ON NOT PCI.ANO1 IS NULL AND NOT PCI.ANO4 IS NULL\n"
                   "JOIN TABEMPRESA T ON T.EMPRESA = LISTA.EMPRESA AND T.DB = LISTA.DB\n"
                   "JOIN TABPROGRAMA TAB ON TAB.PK_TABPROGRAMA = LISTA.FK_TABPROGRAMA\n"
                   "WHERE LISTA.PPA = 'S' ")
                   .arg(TipoPrograma("TAB.CLASSIF", "LISTA.FUNCAO", "LISTA.SUBFUNCAO")) +
               c.porTipoEntidade("T") +
               QStringLiteral(" GROUP BY 1,2,3,4,5,6,7,8,9,10,11\nORDER BY 4, 1, 9, 10, 11");
    return QStringLiteral(
               "SELECT ENT.CGC AS cnpj,\n"
               "  (SELECT ANOINI FROM PPA_CADASTRO WHERE TIPO_LANC = 'NV' AND MODULO = 'PPA') AS "
               "anoinicialppavigente,\n"
               "  C.LEI AS numeroleimunicipal, P.PROGRAMA AS codigoprograma, T.NOME AS descricaoprograma,\n"
               "  T.OBJETIVO AS objetivoprograma, T.PUBLICO AS diretrizprograma, P.JUSTIF AS "
               "situacaoproblemaprograma,\n"
               "  %1 AS tipoprograma,\n"
               "  LISTA.CODPROG, SUM(ANO1_FINAL + ANO2_FINAL + ANO3_FINAL + ANO4_FINAL) AS "
               "valortotalprograma\n"
               "FROM PPA_LISTA_ACOES('I', '') LISTA\n"
               "JOIN PPA_ACOES A ON A.CODACAO = LISTA.CODACAO AND A.CODPROG = LISTA.CODPROG\n"
               "JOIN PPA_PROGRAMA P ON P.PROGRAMA = LISTA.PROGRAMA AND P.CODPROG = LISTA.CODPROG\n"
               "JOIN TABPROGRAMA T ON T.PK_TABPROGRAMA = P.FK_TABPROGRAMA\n"
               "JOIN PPA_CADASTRO C ON A.FK_PPA_CADASTRO = C.PK_PPA_CADASTRO AND C.CODLEI = A.CODLEI\n"
               "JOIN TABEMPRESA ENT ON ENT.DB = A.DB AND ENT.EMPRESA = A.EMPRESA\n"
               "WHERE LISTA.PPA = 'S' AND C.TIPO_LANC = 'NV' AND C.MODULO = 'PPA' ")
               .arg(TipoPrograma("T.CLASSIF", "A.FUNCAO")) +
           c.porTipoEntidade("ENT") + QStringLiteral(" GROUP BY 1,2,3,4,5,6,7,8,9,10\nORDER BY 4, 1, 9, 10");
}

} // namespace

const TDefinicaoLayout& LayoutPPAPROG() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("ppaprog"), QStringLiteral("PPAPROG.xml"),
                                           QStringLiteral("PPAPROG"));
        l.testaEntidade = true;
        l.consulta = consulta;
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "anoinicialppavigente", .formato = TFormato::N, .largura = 4, .mapeia = MapeiaApara},
            {.nome = "codigoprograma", .formato = TFormato::S, .largura = 4},
            {.nome = "descricaoprograma", .formato = TFormato::S, .largura = 90},
            {.nome = "objetivoprograma", .formato = TFormato::S, .largura = 250},
            {.nome = "diretrizprograma", .formato = TFormato::S, .largura = 250},
            {.nome = "situacaoproblemaprograma", .formato = TFormato::S, .largura = 250},
            {.nome = "tipoprograma", .formato = TFormato::N, .largura = 1, .mapeia = MapeiaAparaSemMascara},
            {.nome = "indicador", .origem = TOrigem::Grupo, .faixas = Ate2024, .grupo = &kPrimeiroIndicador},
            {.nome = "valortotalprograma", .formato = TFormato::V, .largura = 17},
        };
        // The plan counts a programme once.
        ComIndicadores(l, true, false);
        l.semRegistros = [](const TContextoLayout& c) {
            if (c.desde(Desde2026))
                c.erro(3, QStringLiteral("PPAPROG.xml"), QString(),
                       QStringLiteral("Prorgama do PPA Não cadastrado"),
                       QStringLiteral("Informar Programa do novo PPA "));
        };
        return l;
    }();
    return d;
}
