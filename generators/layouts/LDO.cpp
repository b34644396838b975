// LDO.xml: the budget-guidelines law in force with its six fiscal targets for the exercise, over
// every entity. From 2026 the greatest number, dates, document and key among the published laws
// of type 'LDO' in `AUTORCAM` that set targets, for actions of the plan's list marked for the
// LDO; up to 2025 the guidelines law in force of `PPA_CADASTRO` (its first row) when a programme
// marked for the LDO has an action. The target codes of `LDO_META` differ up to 2024; 2024 has no
// document columns. A law without publication date ends the layout at its row with an error row and no
// file.
// From 2025 the law's document goes into LDODOC.zip.
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Planejamento.h"

#include "core/data/FDQuery.h"
#include "core/text/TextHelpers.h"

using namespace Planejamento;

namespace {

QString consulta(const TContextoLayout& c) {
    if (c.desde(Desde2026))
        return QStringLiteral(
                   "SELECT PCI.ANO1 AS anoinicialppavigente, CADCLI.MEXER AS anovigencialdo,\n"
                   "  A.LEI AS numeroleimunicipalldo, EXTRACT(YEAR FROM A.DTLEI) AS anoleimunicipalldo,\n"
                   "  A.DTPUB AS datapublicacaoleildo, A.ID_ARQUIVO, LISTA.DB, A.PK_AUTORCAM,\n"
                   "  '1' AS programasprioritarios%1\n"
                   "FROM PLA_PPA_LISTA_ACOES('I', '') LISTA\n"
                   "JOIN (SELECT A2.TIPOLEI, MAX(A2.LEI) AS LEI, MAX(A2.DTLEI) AS DTLEI, MAX(A2.DTPUB) AS "
                   "DTPUB,\n"
                   "        MAX(A2.ID_ARQUIVO) AS ID_ARQUIVO, MAX(A2.PK_AUTORCAM) AS PK_AUTORCAM\n"
                   "      FROM AUTORCAM A2\n"
                   "      WHERE A2.TIPOLEI = 'LDO' AND A2.LEIVIGMETALDO = 'S' AND A2.TIPOPUB = 2 AND NOT "
                   "A2.PROJETO IS "
                   "NULL\n"
                   "      GROUP BY A2.TIPOLEI) A ON A.TIPOLEI = 'LDO'\n"
                   "JOIN PLA_CICLOPPA PCI ON NOT PCI.ANO1 IS NULL AND NOT PCI.ANO4 IS NULL\n"
                   "JOIN TABEMPRESA T ON T.EMPRESA = LISTA.EMPRESA AND T.DB = LISTA.DB\n"
                   "JOIN CADCLI ON NOT CADCLI.CGC IS NULL\n"
                   "WHERE LISTA.LDO = 'S'\n"
                   "GROUP BY 1,2,3,4,5,6,7,8\nORDER BY 8, 7")
            .arg(MetasFiscais(c, kNomesMetasLdo));
    // Every column is a sub-select: the joins only decide whether the law is reported.
    const QString lei = QStringLiteral("(SELECT FIRST 1 %1 FROM PPA_CADASTRO PP WHERE PP.MODULO = 'LDO' AND "
                                       "PP.TIPO_LANC = 'NV' ORDER BY PP.PK_PPA_CADASTRO)");
    QString colunas =
        QStringLiteral("  %1 AS anovigencialdo, %2 AS numeroleimunicipalldo,\n"
                       "  %3 AS anoleimunicipalldo, %4 AS datapublicacaoleildo, '1' AS programasprioritarios")
            .arg(lei.arg(QStringLiteral("PP.ANOINI")), lei.arg(QStringLiteral("PP.LEI")),
                 lei.arg(QStringLiteral("EXTRACT(YEAR FROM PP.DTLEI)")),
                 lei.arg(QStringLiteral("PP.DTPUBL")));
    if (!c.ate(Ate2024))
        colunas += QStringLiteral(",\n  %1 AS ID_ARQUIVO, %2 AS DB, %3 AS CODLEI")
                       .arg(lei.arg(QStringLiteral("PP.ID_ARQUIVO")), lei.arg(QStringLiteral("PP.DB")),
                            lei.arg(QStringLiteral("PP.CODLEI")));
    return QStringLiteral("SELECT DISTINCT\n"
                          "  (SELECT ANOINI FROM PPA_CADASTRO WHERE TIPO_LANC = 'NV' AND MODULO = 'PPA') AS "
                          "anoinicialppavigente,\n") +
           colunas + MetasFiscais(c, kNomesMetasLdo) +
           QStringLiteral(
               "\nFROM PPA_CADASTRO L\n"
               "JOIN PPA_PROGRAMA B ON B.FK_PPA_CADASTRO = L.PK_PPA_CADASTRO AND B.DB = L.DB\n"
               "JOIN PPA_ACOES A ON A.FK_PPA_PROGRAMA = B.PK_PPA_PROGRAMA AND A.DB = B.DB AND A.CODLEI = "
               "B.CODLEI\n"
               "JOIN TABEMPRESA T ON T.DB = A.DB AND T.EMPRESA = A.EMPRESA\n"
               "WHERE L.TIPO_LANC = 'NV' AND B.LDO = 'S'");
}

// A law without publication date cannot be reported: the layout ends at its row and no file is
// written, whatever came before it.
bool semPublicacao(const TContextoLayout& c, TFDQuery& q) {
    if (!DataVazia(q.FieldByName("datapublicacaoleildo").AsString()))
        return false;
    c.erro(3, QStringLiteral("LDO.xml"), QString(), QStringLiteral("Data publicação LDO não pode ser vazia"),
           QStringLiteral("Informar a Data de publicação da LDO em PPA e LDO --> programamas LDO"));
    return true;
}

} // namespace

const TDefinicaoLayout& LayoutLDO() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l =
            NovaDefinicao(QStringLiteral("ldo"), QStringLiteral("LDO.xml"), QStringLiteral("LDO"));
        l.testaEntidade = true;
        l.consulta = consulta;
        l.parametros = ParametrosPlano;
        l.encerraEm = semPublicacao;
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14, .origem = TOrigem::Tela},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "anoinicialppavigente", .formato = TFormato::N, .largura = 4, .mapeia = MapeiaApara},
            {.nome = "anovigencialdo", .formato = TFormato::N, .largura = 4},
            {.nome = "numeroleimunicipalldo",
             .formato = TFormato::N,
             .largura = 8,
             .mapeia = MapeiaAparaSemMascara},
            {.nome = "anoleimunicipalldo", .formato = TFormato::N, .largura = 4},
            {.nome = "datapublicacaoleildo", .formato = TFormato::D, .largura = 10},
            {.nome = "ldoestabeleceuprogramasprioritarios",
             .formato = TFormato::N,
             .largura = 1,
             .coluna = "programasprioritarios"},
        };
        for (const TElemento& e : ElementosMetas(kNomesMetasLdo))
            l.elementos.push_back(e);
        l.elementos.push_back(ElementoNomeArquivo());
        l.arquivos = {{QStringLiteral("LDO"), QStringLiteral("LDODOC.zip"), Desde2025}};
        l.documento = [](const TContextoLayout& c, TFDQuery& q) {
            return DocumentoLei(c, q, "LDO", QStringLiteral("LDODOC_"));
        };
        return l;
    }();
    return d;
}
