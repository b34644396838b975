// LDOATZ.xml: the guidelines law as changed, with its fiscal targets, over every entity. From 2026
// the greatest number, dates, document and key among the laws of type 'LDO' in `AUTORCAM`, for
// actions of the updated list marked for the LDO; up to 2025 each guidelines law record of
// `PPA_CADASTRO` whose validity starts in the period. The target codes differ up to 2024; 2024 has
// no document columns. From 2025 the law's document goes into LDOATZDOC.zip, its members named
// "LDOATZDOC_" in 2025 and "LDODOC_" from 2026.
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Planejamento.h"

using namespace Planejamento;

// Defines the changed-guidelines export as a query chosen by exercise, a list of output elements
// and a hook that hands each row's law document to the archive. The two query texts read different
// tables but give the same aliases to the columns the elements read, so one element list serves
// every exercise. The fiscal targets enter twice, as columns in the query and as elements after
// the fixed ones, both from kNomesMetasLdoAtz.
const TDefinicaoLayout& LayoutLDOATZ() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. Whatever depends on the exercise has to be decided inside the lambdas, from the
    // context they receive, since this body runs only once.
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l =
            NovaDefinicao(QStringLiteral("ldoatz"), QStringLiteral("LDOATZ.xml"), QStringLiteral("LDOATZ"));
        l.testaEntidade = true;
        l.consulta = [](const TContextoLayout& c) {
            // The list brings one row per action; grouping by the first nine columns folds them
            // into one row per law key and LISTA.DB. Grouping and order go by position: 7 is
            // ID_ARQUIVO, 8 DB and 9 PK_AUTORCAM, so a column inserted before these means
            // renumbering both clauses. The joins are inner, so without a law of type 'LDO' the
            // query gives no row.
            if (c.desde(Desde2026))
                return QStringLiteral(
                           "SELECT PCI.ANO1 AS anoinicialppavigente, CADCLI.MEXER AS anoldovigente,\n"
                           "  A.LEI AS numeroleimunicipal, EXTRACT(YEAR FROM A.DTLEI) AS anoleimunicipal,\n"
                           "  A.DTPUB AS datapublicacao, CADCLI.MEXER AS anoexerciciovigencia, A.ID_ARQUIVO, "
                           "LISTA.DB,\n"
                           "  A.PK_AUTORCAM, '2' AS houvealteracoes%1\n"
                           "FROM PLA_PPA_LISTA_ACOES('A', :DATALISTA) LISTA\n"
                           "JOIN (SELECT A2.TIPOLEI, MAX(A2.LEI) AS LEI, MAX(A2.DTLEI) AS DTLEI, "
                           "MAX(A2.DTPUB) AS "
                           "DTPUB,\n"
                           "        MAX(A2.ID_ARQUIVO) AS ID_ARQUIVO, MAX(A2.PK_AUTORCAM) AS PK_AUTORCAM\n"
                           "      FROM AUTORCAM A2 WHERE A2.TIPOLEI = 'LDO' GROUP BY A2.TIPOLEI) A ON "
                           "A.TIPOLEI = "
                           "'LDO'\n"
                           "JOIN PLA_CICLOPPA PCI ON NOT PCI.ANO1 IS NULL AND NOT PCI.ANO4 IS NULL\n"
                           "JOIN TABEMPRESA T ON T.EMPRESA = LISTA.EMPRESA AND T.DB = LISTA.DB\n"
                           "JOIN CADCLI ON NOT CADCLI.CGC IS NULL\n"
                           "WHERE LISTA.LDO = 'S'\n"
                           "GROUP BY 1,2,3,4,5,6,7,8,9\nORDER BY 9, 8")
                    .arg(MetasFiscais(c, kNomesMetasLdoAtz));
            // Each PPA_CADASTRO sub-select must find at most one 'NV' record, as a second one
            // makes the statement fail; none gives null. DISTINCT compares the document columns
            // too, so two records alike in all else but with different ID_ARQUIVO remain two rows.
            // Both texts go into one arg call, which fills %1 and %2 in a single pass.
            return QStringLiteral(
                       "SELECT DISTINCT\n"
                       "  (SELECT ANOINI FROM PPA_CADASTRO WHERE TIPO_LANC = 'NV' AND MODULO = 'PPA') AS "
                       "anoinicialppavigente,\n"
                       "  (SELECT ANOINI FROM PPA_CADASTRO WHERE TIPO_LANC = 'NV' AND MODULO = 'LDO') AS "
                       "anoldovigente,\n"
                       "  L.LEI AS numeroleimunicipal, EXTRACT(YEAR FROM L.DTLEI) AS anoleimunicipal,\n"
                       "  L.DTPUBL AS datapublicacao, EXTRACT(YEAR FROM L.DTINIALT) AS "
                       "anoexerciciovigencia,\n"
                       "  '2' AS houvealteracoes%1%2\n"
                       "FROM PPA_CADASTRO L\n"
                       "WHERE L.MODULO = 'LDO' AND L.VIGINI BETWEEN :DTINI AND :DTFIM\n"
                       "ORDER BY 3, 4, 5, 6")
                .arg(c.ate(Ate2024) ? QString() : QStringLiteral(", L.ID_ARQUIVO, L.DB, L.CODLEI"),
                     MetasFiscais(c, kNomesMetasLdoAtz));
        };
        // These have to cover both texts: :DATALISTA from 2026, :DTINI and :DTFIM before.
        l.parametros = ParametrosPlano;
        // Where coluna is given, the long output name differs from the query's alias, and renaming
        // an alias means changing it in both query texts as well.
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14, .origem = TOrigem::Tela},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "anoinicialppavigente", .formato = TFormato::N, .largura = 4},
            {.nome = "anoldovigente", .formato = TFormato::N, .largura = 4},
            {.nome = "numeroleimunicipalaprovouldoalterada",
             .formato = TFormato::S,
             .largura = 8,
             .apara = true,
             .coluna = "numeroleimunicipal"},
            {.nome = "anoleimunicipalaprovouldoalterada",
             .formato = TFormato::N,
             .largura = 4,
             .coluna = "anoleimunicipal"},
            {.nome = "datapublicacaoleildoalterada",
             .formato = TFormato::D,
             .largura = 10,
             .coluna = "datapublicacao"},
            // The guidelines' own year, whatever the change's start of validity.
            {.nome = "anoexerciciovigencialdoalterada",
             .formato = TFormato::N,
             .largura = 4,
             .coluna = "anoldovigente"},
            {.nome = "houvealteracoesprogramasprioritariosgoverno",
             .formato = TFormato::N,
             .largura = 1,
             .coluna = "houvealteracoes"},
        };
        // Has to follow the assignment above, which replaces the whole list.
        for (const TElemento& e : ElementosMetas(kNomesMetasLdoAtz))
            l.elementos.push_back(e);
        l.elementos.push_back(ElementoNomeArquivo());
        // The starting exercise goes with the query: up to 2024 it selects no ID_ARQUIVO, DB or
        // CODLEI to find a document by.
        l.arquivos = {{QStringLiteral("LDOATZ"), QStringLiteral("LDOATZDOC.zip"), Desde2025}};
        l.documento = [](const TContextoLayout& c, TFDQuery& q) {
            return DocumentoLei(
                c, q, "LDO", c.desde(Desde2026) ? QStringLiteral("LDODOC_") : QStringLiteral("LDOATZDOC_"));
        };
        return l;
    }();
    return d;
}
