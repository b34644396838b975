// PPAPROGATZ.xml: the programmes of the multi-year plan as updated up to the period's end, with
// the kind of update and, for the social types 2 to 5, their indicators. From 2026 the updated
// action list with the planning module's indicators, scoped by the entity-type rule on T; a
// deleted action is kind 3, any other 1; the programme takes a running number after its indicators
// and counts with them. Up to 2025 the updated list of the older planning module over every
// entity, the kind from the law (excluded 3) and the programme (included 2), numbered by indicator;
// 2024 writes the first indicator inside the record, one record per programme.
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
                   "  LISTA.FK_PLA_PPAPROG, LISTA.FK_AUTORCAM, IIF(LISTA.EXCLUIDO = 'S', 3, 1) AS "
                   "tipoatualizacao,\n"
                   "  SUM(COALESCE(LISTA.ANO1_INICIAL, 0) + COALESCE(LISTA.ANO2_INICIAL, 0) +\n"
                   "      COALESCE(LISTA.ANO3_INICIAL, 0) + COALESCE(LISTA.ANO4_INICIAL, 0)) AS "
                   "valortotalatualizadoprograma\n"
                   "FROM PLA_PPA_LISTA_ACOES('A', :DATALISTA) LISTA\n"
                   "JOIN AUTORCAM A ON A.PK_AUTORCAM = LISTA.FK_AUTORCAM\n"
                   "JOIN PLA_CICLOPPA PCI ON NOT PCI.ANO1 IS NULL AND NOT PCI.ANO4 IS NULL\n"
                   "JOIN TABEMPRESA T ON T.EMPRESA = LISTA.EMPRESA AND T.DB = LISTA.DB\n"
                   "JOIN TABPROGRAMA TAB ON TAB.PK_TABPROGRAMA = LISTA.FK_TABPROGRAMA\n"
                   "WHERE LISTA.PPA = 'S' ")
                   .arg(TipoPrograma("TAB.CLASSIF", "LISTA.FUNCAO", "LISTA.SUBFUNCAO")) +
               c.porTipoEntidade("T") +
               QStringLiteral(" GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12\nORDER BY 4, 1, 9, 10, 11, 12");
    return QStringLiteral(
               "SELECT\n"
               "  (SELECT ANOINI FROM PPA_CADASTRO WHERE TIPO_LANC = 'NV' AND MODULO = 'PPA') AS "
               "anoinicialppavigente,\n"
               "  C.LEI AS numeroleimunicipal, P.PROGRAMA AS codigoprograma, T.NOME AS descricaoprograma,\n"
               "  T.OBJETIVO AS objetivoprograma, T.PUBLICO AS diretrizprograma, P.JUSTIF AS "
               "situacaoproblemaprograma,\n"
               "  %1 AS tipoprograma, LISTA.CODPROG,\n"
               "  CASE WHEN C.TIPO_LANC = 'EX' THEN 3 WHEN P.TIPO_LANC = 'IN' THEN 2 ELSE 1 END AS "
               "tipoatualizacao,\n"
               "  SUM(ANO1_FINAL + ANO2_FINAL + ANO3_FINAL + ANO4_FINAL) AS valortotalatualizadoprograma\n"
               "FROM PPA_LISTA_ACOES('A', :DATALISTA) LISTA\n"
               "JOIN PPA_ACOES A ON A.CODACAO = LISTA.CODACAO AND A.CODPROG = LISTA.CODPROG\n"
               "JOIN PPA_PROGRAMA P ON P.PROGRAMA = LISTA.PROGRAMA AND P.CODPROG = LISTA.CODPROG\n"
               "JOIN TABPROGRAMA T ON T.PK_TABPROGRAMA = P.FK_TABPROGRAMA\n"
               "JOIN PPA_CADASTRO C ON A.FK_PPA_CADASTRO = C.PK_PPA_CADASTRO AND C.CODLEI = A.CODLEI\n"
               "JOIN TABEMPRESA ENT ON ENT.DB = A.DB AND ENT.EMPRESA = A.EMPRESA\n"
               "WHERE LISTA.PPA = 'S'\n"
               "GROUP BY 1,2,3,4,5,6,7,8,9,10\nORDER BY 3, 2, 8, 10")
        .arg(TipoPrograma("T.CLASSIF", "A.FUNCAO"));
}

} // namespace

const TDefinicaoLayout& LayoutPPAPROGATZ() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("ppaprogatz"), QStringLiteral("PPAPROGATZ.xml"),
                                           QStringLiteral("PPAPROGATZ"));
        l.testaEntidade = true;
        l.consulta = consulta;
        l.parametros = ParametrosPlano;
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14, .origem = TOrigem::Tela},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "anoinicialppavigente", .formato = TFormato::N, .largura = 4},
            {.nome = "numeroleimunicipalaprovouppaalterado",
             .formato = TFormato::S,
             .largura = 8,
             .apara = true,
             .coluna = "numeroleimunicipal"},
            {.nome = "codigoprograma", .formato = TFormato::N, .largura = 4},
            {.nome = "descricaoprograma", .formato = TFormato::S, .largura = 90, .apara = true},
            {.nome = "objetivoprograma", .formato = TFormato::S, .largura = 250, .apara = true},
            {.nome = "diretrizprograma", .formato = TFormato::S, .largura = 250, .apara = true},
            {.nome = "situacaoproblemaprograma", .formato = TFormato::S, .largura = 250, .apara = true},
            {.nome = "tipoprograma", .formato = TFormato::S, .largura = 1, .apara = true},
            {.nome = "indicador", .origem = TOrigem::Grupo, .faixas = Ate2024, .grupo = &kPrimeiroIndicador},
            {.nome = "valortotalatualizadoprograma", .formato = TFormato::V, .largura = 17},
            {.nome = "tipoatualizacao", .formato = TFormato::N, .largura = 1},
        };
        // The updates number a programme after its indicators.
        ComIndicadores(l, false, true);
        return l;
    }();
    return d;
}
