// LOAATZ.xml: the budget law as changed by the laws that altered it, one record per tax number of
// the entities in scope and budget programme with movements of its allocations, written only when
// a law marked as changing the existing budget law exists. The changing law is the first budget-law
// credit law that is not the budget law itself. Each movement of a programme counts once, however
// many fixed-expense lines the programme has. Exercise differences:
// - up to 2025 only the movements dated within the period; from 2026 every movement of the year;
// - from 2026 the year in force is the exercise, before that the budget's opening year (neither is
//   written), and the court code always restricts; up to 2025 a chosen entity of type 1 reports
//   every entity;
// - from 2025 the changing law's document goes into LOAATZDOC.zip, its member named "LOATZDOC_"
//   and the law's key (2024 has no document columns).
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/LeiOrcamentaria.h"
#include "generators/layouts/familias/Planejamento.h"

using namespace LeiOrcamentaria;

namespace {

QString consulta(const TContextoLayout& c) {
    const bool documento = c.desde(Em2025);
    return QStringLiteral(
               "SELECT ENT.CGC AS cnpj, P.LEI AS numeroloa, P.DTPUBLICACAO AS datapublicacaoloa,\n"
               "  %1 AS anovigencialoa, EXTRACT(YEAR FROM P.DTPUBLICACAO) AS anoloa,\n"
               "  D.PROGRAMA AS codigoprograma, A.LEI AS numeroleialterada,\n"
               "  EXTRACT(YEAR FROM A.DTLEI) AS anoleimunicipalalterada,\n"
               "  COALESCE(A.DTPUB, A.DTLEI) AS datapublicacaoloaalterada,%2\n"
               "  T.NOME AS descricao, %3 AS caraterprograma,\n"
               "  SUM(COALESCE(M.VALOR, 0)) AS valoratualizado\n"
               "FROM (SELECT DISTINCT DF.EMPRESA, DF.DB, DF.PROGRAMA, DF.FK_TABPROGRAMA FROM DESORC DF) D\n"
               "JOIN TABEMPRESA ENT ON ENT.EMPRESA = D.EMPRESA AND ENT.DB = D.DB\n"
               "JOIN TABPROGRAMA T ON T.PK_TABPROGRAMA = D.FK_TABPROGRAMA AND T.DB = D.DB\n"
               "JOIN DESDIS S ON S.PROGRAMA = D.PROGRAMA AND S.DB = D.DB AND S.EMPRESA = D.EMPRESA\n"
               "JOIN DESALD M ON M.FK_DESDIS = S.PK_DESDIS\n"
               "%4"
               "LEFT JOIN (SELECT FIRST 1 AO.* FROM AUTORCAM AO WHERE AO.TIPOLEI = 'LOA'\n"
               "    AND COALESCE(AO.LEI_ORCAMENTO, 'N') = 'N' AND AO.TIPOCREDITO = 1 ORDER BY "
               "AO.PK_AUTORCAM) A "
               "ON 1 = 1\n"
               "WHERE 1 = 1 %5%6\n"
               "  AND EXISTS (SELECT FIRST 1 1 FROM AUTORCAM AE WHERE AE.ALT_LEI_EXISTENTE = 'S' AND "
               "AE.LEI_ORCAMENTO = 'S')\n"
               "GROUP BY %7\nORDER BY 1, 6")
        .arg(AnoVigencia(c), documento ? QStringLiteral(" A.PK_AUTORCAM, A.ID_ARQUIVO, A.DB,") : QString(),
             CaraterPrograma(), JuntaParametros(), Escopo(c),
             c.desde(Desde2026) ? QString() : QStringLiteral(" AND M.DTLAN BETWEEN :DTINI AND :DTFIM"),
             documento ? QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14")
                       : QStringLiteral("1,2,3,4,5,6,7,8,9,10,11"));
}

} // namespace

const TDefinicaoLayout& LayoutLOAATZ() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l =
            NovaDefinicao(QStringLiteral("loaatz"), QStringLiteral("LOAATZ.xml"), QStringLiteral("LOAATZ"));
        l.testaEntidade = true;
        l.consulta = consulta;
        l.parametros = Planejamento::ParametrosPlano;
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "numeroloa", .formato = TFormato::N, .largura = 8, .apara = true},
            {.nome = "anoloa", .formato = TFormato::N, .largura = 4},
            {.nome = "numeroleimunicipalaprovouloaalterada",
             .formato = TFormato::S,
             .largura = 8,
             .apara = true,
             .coluna = "numeroleialterada"},
            {.nome = "anoleimunicipalaprovouloaalterada",
             .formato = TFormato::N,
             .largura = 4,
             .coluna = "anoleimunicipalalterada"},
            {.nome = "datapublicacaoloaalterada", .formato = TFormato::D, .largura = 10, .apara = true},
            {.nome = "valoratualizadoaberturacreditoadicional",
             .formato = TFormato::V,
             .largura = 17,
             .coluna = "valoratualizado"},
            Planejamento::ElementoNomeArquivo(),
        };
        l.arquivos = {{QStringLiteral("LOAATZ"), QStringLiteral("LOAATZDOC.zip"), Desde2025}};
        l.documento = [](const TContextoLayout& c, TFDQuery& q) {
            return Planejamento::DocumentoLei(c, q, QStringLiteral("AUTORCAM"), "PK_AUTORCAM", "LOA",
                                              QStringLiteral("LOATZDOC_"));
        };
        return l;
    }();
    return d;
}
