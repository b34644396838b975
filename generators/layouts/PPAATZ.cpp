// PPAATZ.xml: the laws that changed the multi-year plan, approved in the period. From 2026 the
// plan's updated action list (`pla_ppa_lista_acoes('A', last day)`) with its laws in `AUTORCAM`,
// scoped by the entity-type rule on T; the year of validity of a change is the year of its
// approval. Up to 2025 the change laws ('ALT') of `PPA_CADASTRO` with an included action or a
// changed programme, over every entity; 2024 does not group by the law's document, database and
// code. From 2025 the law's document goes into PPAATZDOC.zip.
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Planejamento.h"

using namespace Planejamento;

// Picks one of two SQL texts by exercise, both returning the same six column aliases, so a single
// element list can turn either result into records. The parameter binder serves both texts, and
// each row is also handed to the document callback, which needs the file and key columns the query
// adds from 2025. Renaming an alias therefore means changing both texts and the element list
// together.
const TDefinicaoLayout& LayoutPPAATZ() {
    // Built on the first call and shared afterwards, so whatever depends on the exercise has to
    // sit in the callbacks that receive the context, or in a range such as Desde2025, never in a
    // plain test here.
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l =
            NovaDefinicao(QStringLiteral("ppaatz"), QStringLiteral("PPAATZ.xml"), QStringLiteral("PPAATZ"));
        l.testaEntidade = true;
        l.consulta = [](const TContextoLayout& c) {
            // The LEFT JOIN keeps no action without a law: the test on A.DTAPROV in the WHERE
            // drops its null. Grouping by all nine columns folds a law's many actions into one
            // row, so a new column must join the position list. PLA_CICLOPPA is not tied to the
            // list: two filled cycles with different ANO1 would give each law twice.
            if (c.desde(Desde2026))
                return QStringLiteral(
                           "SELECT PCI.ANO1 AS anoinicioppavigente, A.LEI AS numeroleippaalterado,\n"
                           "  EXTRACT(YEAR FROM A.DTLEI) AS anoleimunicipal, A.DTPUB AS datapublicacaolei,\n"
                           "  '1' AS houvealteracoes, A.ID_ARQUIVO, LISTA.DB, A.PK_AUTORCAM,\n"
                           "  EXTRACT(YEAR FROM A.DTAPROV) AS anoexerciciovigencia\n"
                           "FROM PLA_PPA_LISTA_ACOES('A', :DATALISTA) LISTA\n"
                           "LEFT JOIN AUTORCAM A ON A.PK_AUTORCAM = LISTA.FK_AUTORCAM AND A.TIPOLEI = 'PPA'\n"
                           "JOIN PLA_CICLOPPA PCI ON NOT PCI.ANO1 IS NULL AND NOT PCI.ANO4 IS NULL\n"
                           "JOIN TABEMPRESA T ON T.EMPRESA = LISTA.EMPRESA AND T.DB = LISTA.DB\n"
                           "WHERE LISTA.PPA = 'S' ") +
                       c.porTipoEntidade("T") +
                       QStringLiteral(" AND A.DTAPROV BETWEEN :DTINI AND :DTFIM\n"
                                      "GROUP BY 1,2,3,4,5,6,7,8,9\nORDER BY 8, 7");
            // DISTINCT undoes the repetition from joining each law to its actions. The %1 columns
            // come last, so positions 2, 3 and 4 of the ORDER BY hold either way. They also widen
            // what counts as distinct: a law equal in two databases gives one row in 2024 and two
            // in 2025.
            return QStringLiteral(
                       "SELECT DISTINCT\n"
                       "  (SELECT ANOINI FROM PPA_CADASTRO WHERE TIPO_LANC = 'NV' AND MODULO = 'PPA') AS "
                       "anoinicioppavigente,\n"
                       "  C.LEI AS numeroleippaalterado, EXTRACT(YEAR FROM C.DTLEI) AS anoleimunicipal,\n"
                       "  C.DTPUBL AS datapublicacaolei, EXTRACT(YEAR FROM C.DTINIALT) AS "
                       "anoexerciciovigencia,\n"
                       "  '1' AS houvealteracoes%1\n"
                       "FROM PPA_CADASTRO C\n"
                       "JOIN PPA_ACOES A ON A.DB = C.DB AND A.CODLEI = C.CODLEI\n"
                       "JOIN TABEMPRESA T ON T.DB = A.DB AND T.EMPRESA = A.EMPRESA\n"
                       "WHERE C.MODULO = 'ALT' AND (A.TIPO_LANC = 'IN' OR EXISTS (SELECT 1 FROM PPA_PROGALT "
                       "G\n"
                       "    WHERE G.FK_PPA_CADASTRO = C.PK_PPA_CADASTRO AND G.SITUACAO = 'AL'))\n"
                       "  AND C.DTAPROV BETWEEN :DTINI AND :DTFIM\n"
                       "ORDER BY 2, 3, 4")
                .arg(c.ate(Ate2024) ? QString() : QStringLiteral(", C.ID_ARQUIVO, C.DB, C.CODLEI"));
        };
        l.parametros = ParametrosPlano;
        // The query returns neither cnpj nor idnumregistro; their origins supply them. An element
        // without .coluna, such as anoinicioppavigente, has the alias itself as its name.
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14, .origem = TOrigem::Tela},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "anoinicioppavigente", .formato = TFormato::N, .largura = 4},
            {.nome = "numeroleimunicipalaprovouppaalterado",
             .formato = TFormato::S,
             .largura = 8,
             .apara = true,
             .coluna = "numeroleippaalterado"},
            {.nome = "anoleimunicipalaprovouppaalterado",
             .formato = TFormato::N,
             .largura = 4,
             .coluna = "anoleimunicipal"},
            {.nome = "datapublicacaoleippaalterado",
             .formato = TFormato::D,
             .largura = 10,
             .coluna = "datapublicacaolei"},
            {.nome = "anoexerciciovigenciappaalterado",
             .formato = TFormato::N,
             .largura = 4,
             .coluna = "anoexerciciovigencia"},
            {.nome = "houvealteracoesprogramasgoverno",
             .formato = TFormato::N,
             .largura = 1,
             .coluna = "houvealteracoes"},
        };
        // Must follow the assignment above, which replaces the whole list.
        l.elementos.push_back(ElementoNomeArquivo());
        l.arquivos = {{QStringLiteral("PPAATZ"), QStringLiteral("PPAATZDOC.zip"), Desde2025}};
        // "ALT" is the MODULO the older query filters on; the law's key in the row is CODLEI in
        // 2025 and PK_AUTORCAM from 2026.
        l.documento = [](const TContextoLayout& c, TFDQuery& q) {
            return DocumentoLei(c, q, "ALT", QStringLiteral("PPAATZDOC_"));
        };
        return l;
    }();
    return d;
}
