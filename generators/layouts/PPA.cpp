// PPA.xml: the multi-year plan law with the total of its actions. From 2026 the plan comes from the
// planning module's action list (`pla_ppa_lista_acoes`, the laws of `AUTORCAM`, the cycle of
// `PLA_CICLOPPA`) and a run without a plan records an error row; up to 2025 from the law records
// of `PPA_CADASTRO`, and 2024 does not group by the law's document, database and code. Scope: the
// entity-type rule on T. From 2025 the law's document goes into PPADOC.zip.
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Planejamento.h"

using namespace Planejamento;

// Defines the plan-law layout: the query adds the four yearly values of the actions per law, the
// elements read its columns by alias, and separate hooks handle an empty result and the law's
// document. The query and the empty-result hook both test for 2026 and should change together.
const TDefinicaoLayout& LayoutPPA() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l =
            NovaDefinicao(QStringLiteral("ppa"), QStringLiteral("PPA.xml"), QStringLiteral("PPA"));
        l.testaEntidade = true;
        l.consulta = [](const TContextoLayout& c) {
            // Each year is coalesced before the addition because one null would make the whole sum
            // null: 100, null, 50 and 0 give 150. The test on TIPOLEI belongs in the ON clause; in
            // the WHERE it would drop actions without a matching plan law, which now stay with
            // empty law columns. The cycle is joined without a key, so each complete cycle row
            // pairs with every action.
            if (c.desde(Desde2026))
                return QStringLiteral(
                           "SELECT PCI.ANO1 AS anoinicialppavigente, PCI.ANO4 AS anofinalppa,\n"
                           "  A.LEI AS numeroleimunicipalaprovouppa, EXTRACT(YEAR FROM A.DTLEI) AS "
                           "anoleimunicipalaprovouppa,\n"
                           "  A.DTPUB AS datapublicacaoleippa, A.ID_ARQUIVO, LISTA.DB, A.PK_AUTORCAM,\n"
                           "  SUM(COALESCE(LISTA.ANO1_INICIAL, 0) + COALESCE(LISTA.ANO2_INICIAL, 0) +\n"
                           "      COALESCE(LISTA.ANO3_INICIAL, 0) + COALESCE(LISTA.ANO4_INICIAL, 0)) AS "
                           "valortotalppa\n"
                           "FROM PLA_PPA_LISTA_ACOES('I', '') LISTA\n"
                           "LEFT JOIN AUTORCAM A ON A.PK_AUTORCAM = LISTA.FK_AUTORCAM AND A.TIPOLEI = 'PPA'\n"
                           "JOIN PLA_CICLOPPA PCI ON NOT PCI.ANO1 IS NULL AND NOT PCI.ANO4 IS NULL\n"
                           "JOIN TABEMPRESA T ON T.EMPRESA = LISTA.EMPRESA AND T.DB = LISTA.DB\n"
                           "WHERE LISTA.PPA = 'S' ") +
                       c.porTipoEntidade("T") + QStringLiteral(" GROUP BY 1,2,3,4,5,6,7,8\nORDER BY 8, 7");
            const bool d2024 = c.ate(Ate2024);
            // The three document columns take positions 6 to 8 and push the total to 9. Without
            // them, up to 2024, the total is column 6, so grouping stops at 5 and the order cannot
            // use 7 or 8. The placeholder and the GROUP BY text must therefore change together.
            // Laws that agree in the first five columns are merged into one record in 2024.
            return QStringLiteral(
                       "SELECT C.ANOINI AS anoinicialppavigente, C.ANOFIM AS anofinalppa,\n"
                       "  C.LEI AS numeroleimunicipalaprovouppa, EXTRACT(YEAR FROM C.DTLEI) AS "
                       "anoleimunicipalaprovouppa,\n"
                       "  C.DTPUBL AS datapublicacaoleippa, %1\n"
                       "  COALESCE(SUM(COALESCE(A.ANO1, 0) + COALESCE(A.ANO2, 0) + COALESCE(A.ANO3, 0) +\n"
                       "      COALESCE(A.ANO4, 0)), 0) AS valortotalppa\n"
                       "FROM PPA_CADASTRO C\n"
                       "JOIN PPA_PROGRAMA B ON B.FK_PPA_CADASTRO = C.PK_PPA_CADASTRO AND B.DB = C.DB\n"
                       "JOIN PPA_ACOES A ON A.FK_PPA_PROGRAMA = B.PK_PPA_PROGRAMA AND A.DB = B.DB AND "
                       "A.CODLEI = B.CODLEI\n"
                       "JOIN TABEMPRESA T ON T.DB = A.DB AND T.EMPRESA = A.EMPRESA\n"
                       "WHERE C.TIPO_LANC = 'NV' AND C.MODULO = 'PPA' ")
                       .arg(d2024 ? QString() : QStringLiteral("C.ID_ARQUIVO, C.DB, C.CODLEI,")) +
                   c.porTipoEntidade("T") +
                   (d2024 ? QStringLiteral(" GROUP BY 1,2,3,4,5\nORDER BY 1, 3")
                          : QStringLiteral(" GROUP BY 1,2,3,4,5,6,7,8\nORDER BY 8, 7"));
        };
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14, .origem = TOrigem::Tela},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "anoinicialppavigente", .formato = TFormato::N, .largura = 4, .mapeia = MapeiaApara},
            {.nome = "anofinalppa", .formato = TFormato::N, .largura = 4, .mapeia = MapeiaApara},
            {.nome = "numeroleimunicipalaprovouppa", .formato = TFormato::S, .largura = 8},
            {.nome = "anoleimunicipalaprovouppa", .formato = TFormato::N, .largura = 4, .mapeia = MapeiaApara},
            {.nome = "datapublicacaoleippa", .formato = TFormato::D, .largura = 10},
            {.nome = "valortotalppa", .formato = TFormato::V, .largura = 17},
        };
        // Only an exercise from 2026 on leaves an error row when nothing is found; before that an
        // empty result passes without a message.
        l.semRegistros = [](const TContextoLayout& c) {
            if (c.desde(Desde2026))
                c.erro(3, QStringLiteral("PPA.xml"), QString(), QStringLiteral("PPA Não cadastrado"),
                       QStringLiteral("Informar novo PPA "));
        };
        // Has to follow the assignment of the element list, which replaces the whole contents and
        // would discard an element added earlier. It also makes the file name the last element.
        l.elementos.push_back(ElementoNomeArquivo());
        l.arquivos = {{QStringLiteral("PPA"), QStringLiteral("PPADOC.zip"), Desde2025}};
        // The current row supplies the document's data. ID_ARQUIVO and DB are there from 2025, but
        // the law's key is CODLEI in 2025 and PK_AUTORCAM from 2026, and the 2024 query has none
        // of them, in line with the Desde2025 start of the zip entry.
        l.documento = [](const TContextoLayout& c, TFDQuery& q) {
            return DocumentoLei(c, q, "PPA", QStringLiteral("PPADOC_"));
        };
        return l;
    }();
    return d;
}
