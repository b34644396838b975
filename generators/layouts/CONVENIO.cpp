// CONVENIO.xml: the covenants of kinds 1 to 10 dated in the period, with the granting body, the
// other party, the authorising law, the process, the object and the term, and whether the entity
// grants ("C") or receives ("R") it. Written in 2025 and from 2026 on, the same in both.
#include "generators/layouts/CREDFOR.h"
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Convenios.h"

namespace {

// Kinds whose grantor is a body of the municipality's own budget.
constexpr const char* kConcedidos = "CV.TIPO IN (1, 2, 3, 8)";

// Two subselect templates are filled first and then passed, with the shared expressions from
// Convenios, into one SELECT. The joins, the period test and the entity filter are appended after
// it in that order, so whatever Convenios::Juncoes() returns must end where a WHERE can follow.
QString consulta(const TContextoLayout& c) {
    // The entity whose tax number is the grantor's (the lowest code, so that files repeat).
    const QString entidadeConcedente =
        QStringLiteral("(SELECT FIRST 1 %1 FROM TABEMPRESA E2 WHERE E2.CGC = DESFOR_CONC.INSMF "
                       "ORDER BY E2.DB, E2.EMPRESA)");
    // The body is the first four characters of the unit code plus '00', so a unit '020305' gives
    // '020300'. Without a matching entity the subselect is null, and the COALESCE around it in the
    // main query writes '0'.
    const QString orgao =
        entidadeConcedente.arg(QStringLiteral("SUBSTRING(E2.CODLO_TCE FROM 1 FOR 4) || '00'"));
    // This is the same search with the whole unit code. Both texts share the ORDER BY, so the body
    // and the unit come from the same entity row.
    const QString unidade = entidadeConcedente.arg(QStringLiteral("E2.CODLO_TCE"));
    const QString concedidos = QString::fromLatin1(kConcedidos);
    // Kind 5 gives tipoconvenio 2, '0' for body and unit, the identification kind of DESFOR_CONC
    // and 'R'. Kind 8 falls to the ELSE and gives 4, takes body and unit from CV.CODLO or the
    // subselects, prefers A's document number and gives 'C'. Kind 9 is 'C' only when some entity
    // has the grantor's CODIF. An AUDESP_TIPO that is null or not 2 becomes '02'. The single arg()
    // call fills the places in one pass, so a percent sign inside an inserted text is not replaced
    // again.
    return QStringLiteral(
               "SELECT CV.EMPRESA, ENT.CGC AS cnpj, CV.CONVENIO,\n"
               "  %1 AS nconvenio,\n"
               "  %2 AS ano,\n"
               "  CASE WHEN CV.TIPO IN (1, 4) THEN 1 WHEN CV.TIPO IN (2, 5) THEN 2\n"
               "    WHEN CV.TIPO IN (3, 6) THEN 3 ELSE 4 END AS tipoconvenio,\n"
               "  IIF(%5, COALESCE(IIF(CV.CODLO IS NULL, %6, SUBSTRING(CV.CODLO FROM 1 FOR 4) || '00'), "
               "'0'), '0') AS codigoorgaoconcedente,\n"
               "  IIF(%5, COALESCE(CV.CODLO, %7, '0'), '0') AS codunidorcconcedente,\n"
               "  IIF(CV.TIPO BETWEEN 4 AND 7, IIF(DESFOR_CONC.AUDESP_TIPO = 2, '01', '02'),\n"
               "    IIF(A.AUDESP_TIPO = 2, '01', '02')) AS tipoidentificacao,\n"
               "  IIF(CV.TIPO = 8, COALESCE(A.AUDESP_NUMERO, DESFOR_CONC.AUDESP_NUMERO),\n"
               "    DESFOR_CONC.AUDESP_NUMERO) AS codigocredorfornecedor,\n"
               "  CV.LEGISLACAOTIPO AS tipolegislacao,\n"
               "  SUBSTRING(TRIM(CV.LEGISLACAONUM) FROM 1 FOR 8) AS nautorizacaolegal,\n"
               "  %3 AS nprocesso,\n"
               "  %4 AS anoprocesso,\n"
               "  CV.ESPECIF AS objeto, CV.DATA AS datainicioconvenio, CV.DTVENC AS dataterminoconvenio,\n"
               "  CASE WHEN %5 THEN 'C'\n"
               "    WHEN CV.TIPO = 9 AND EXISTS (SELECT 1 FROM TABEMPRESA E3 WHERE E3.CODIF = "
               "DESFOR_CONC.CODIF)\n"
               "    THEN 'C' ELSE 'R' END AS identificadorconvenio\n"
               "FROM CADCONV CV\n")
               .arg(Convenios::Numero(), Convenios::Ano(), Convenios::NumeroProcesso(),
                    Convenios::AnoProcesso(), concedidos, orgao, unidade) +
           Convenios::Juncoes() + QStringLiteral("WHERE CV.DATA BETWEEN :DTINI AND :DTFIM") +
           Convenios::Filtro(c) +
           QStringLiteral("\nORDER BY CV.EMPRESA, ENT.CGC, CV.CONVENIO, CV.PK_CADCONV");
}

} // namespace

// The definition is built on the first call and the same object is returned afterwards, so callers
// may keep its address.
const TDefinicaoLayout& LayoutCONVENIO() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("convenio"), QStringLiteral("CONVENIO.xml"),
                                           QStringLiteral("CONVENIO"));
        l.faixas = Desde2025;
        l.consulta = consulta;
        l.colunaChave = "CONVENIO";
        // These are the columns that the omission rules of CodigoCredorFornecedor read from the
        // row. The query must keep both aliases, or the choice between 11 and 14 digits has
        // nothing to work on.
        l.colunas = {"codigocredorfornecedor", "tipoidentificacao"};
        // An element reads the query column of its own name unless `.coluna` gives another, as for
        // the budget unit. Renaming an alias in the query therefore means changing this table too.
        // The order here is the order of the elements.
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "nconvenio", .formato = TFormato::N, .largura = 20},
            {.nome = "ano", .formato = TFormato::N, .largura = 4},
            {.nome = "tipoconvenio", .formato = TFormato::N, .largura = 1},
            {.nome = "codigoorgaoconcedente", .formato = TFormato::S, .largura = 6, .apara = true},
            {.nome = "codigounidadeorcamentariaconcedente",
             .formato = TFormato::S,
             .largura = 6,
             .apara = true,
             .coluna = "codunidorcconcedente"},
            {.nome = "tipoidentificacao", .formato = TFormato::N, .largura = 2},
        };
        // The code comes as two alternatives with opposite omission rules, appended at this point
        // so that it stands between tipoidentificacao and tipolegislacao.
        Acrescenta(l.elementos, CodigoCredorFornecedor(Todas));
        Acrescenta(l.elementos,
                   {
                       {.nome = "tipolegislacao", .formato = TFormato::N, .largura = 1},
                       {.nome = "nautorizacaolegal", .formato = TFormato::S, .largura = 8, .apara = true},
                       {.nome = "nprocesso", .formato = TFormato::S, .largura = 26},
                       {.nome = "anoprocesso", .formato = TFormato::N, .largura = 4},
                       {.nome = "objeto", .formato = TFormato::S, .largura = 255},
                       {.nome = "datainicioconvenio", .formato = TFormato::D, .largura = 10},
                       {.nome = "dataterminoconvenio", .formato = TFormato::D, .largura = 10},
                       {.nome = "identificadorconvenio", .formato = TFormato::S, .largura = 1},
                   });
        return l;
    }();
    return d;
}
