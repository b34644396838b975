// RolContratos.xml: the contracts signed in the month, one record each, with the contract's PDF
// from the transparency portal packed into Contratos.zip. Scope: the court code's entities.
// Up to 2024 the covenants of the month are listed too (their documents come by the run's
// attachment source) and each record carries its managers and inspectors as groups; 2025 lists
// contracts only and adds the national-portal number ("-" before the year) and the contract's
// year; from 2026 the layout is another one: portal numbers with "/", instrument, validity,
// publication address, guarantee and subcontract elements, no person groups.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Contratos.h"

namespace {

using namespace Contratos;

// Holds when the trimmed garantia is anything but "S". consulta2026 turns a null EXIGARANTIA into
// "N", so a contract with nothing recorded there meets the condition too.
constexpr TCondicao kSemGarantia = {
    .coluna = "garantia", .teste = TTeste::Diferente, .valores = "S", .apara = true};

// Columns every contract row has in every exercise (what the record check reads among them).
QString colunasContrato() {
    // The order of these columns is a contract with consultaConvenios: up to 2024 its SELECT is
    // joined to this one by UNION ALL, which pairs columns by position and takes the names from
    // here. A column added, removed or moved here needs the same change there. That is also why
    // CONVENIO, ID_ARQUIVO and ID_FX_ARQUIVO are typed nulls: a contract has no value for them,
    // but the covenant rows do. The text ends with a comma, so something must follow it before
    // FROM.
    return QStringLiteral(
               "  A.DB, 'CTR' AS TABELA, A.CODIGO AS CHAVE_REGISTRO, CAST(NULL AS INTEGER) AS CONVENIO,\n"
               "  A.NPROLI, TABEMPRESA.CGC, TABEMPRESA.EMPRESA,\n") +
           ColunasProcesso() +
           QStringLiteral(
               ",\n"
               "  A.CODIGO AS CONTRATO, A.CONTRATONUM, A.SACOP AS CONTRATO_TCE, B.INSMF AS CNPJ_CONTRATADO,\n"
               "  CASE B.CODTIP WHEN '01' THEN 'J' WHEN '02' THEN 'F' ELSE 'NIF' END AS "
               "TPPESSOA_CONTRATADO,\n"
               "  CAST(SUBSTRING(A.OBJETO_COMPLETO FROM 1 FOR 5000) AS VARCHAR(5000)) AS OBJETO,\n"
               "  A.VALCON, A.VIGENF, 1 AS TIPO_CONTRATO,\n"
               "  (SELECT FIRST 1 CRF.INSMF FROM CONTRATOS_RESPONSAVEL CR\n"
               "     JOIN DESFOR CRF ON CRF.CODIF = CR.CODIF AND CRF.DB = CR.DB\n"
               "     WHERE CR.NUMERO = A.CODIGO AND CR.TIPO = 'G' AND CR.CAD = 'C'\n"
               "     ORDER BY CR.CODIGO DESC) AS CPF_GESTOR_CONTRATO,\n"
               "  IIF(EXISTS (SELECT 1 FROM CONTRATOS_SUBCONTRATO CS WHERE CS.FK_CONTRATOS = "
               "A.PK_CONTRATOS),\n"
               "      'S', 'N') AS SUBCONTRATACAO,\n"
               "  L.MASCMOD AS INSTCONV, L.ANOMOD AS ANOINSTCONV, L.CONTROLE_ATA_RP AS ARP,\n"
               "  IIF(L.CHAMADAPUB = 'S', 3, 1) AS TPINSTCONV,\n  ") +
           Modalidade() +
           QStringLiteral(" AS MODALIDADE,\n"
                          "  CAST(NULL AS BIGINT) AS ID_ARQUIVO, CAST(NULL AS BIGINT) AS ID_FX_ARQUIVO,\n"
                          "  'N' AS ASSINATURADIGITAL,\n");
}

// Supplies the aliases the column lists rely on: A for the contract, B for the contracted party,
// and L for the bidding through JuncoesLicitacao. The joins to DESFOR and TABEMPRESA are inner
// ones, so a contract without a matching party or entity yields no row.
QString fromContrato() {
    return QStringLiteral("FROM CONTRATOS A\n"
                          "JOIN DESFOR B ON B.CODIF = A.CODIF\n"
                          "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.EMPRESA\n") +
           JuncoesLicitacao();
}

// The period and scope of the contracts (and, up to 2024, of the covenants, alias C).
QString condicoes(const TContextoLayout& c, const char* alias) {
    // "1 = 1" gives the scope text a condition to attach to, whether or not it adds one. Both ends
    // of the period count: a contract signed on the first or the last day is listed, one with no
    // signature date is not.
    return QStringLiteral("WHERE 1 = 1 ") + c.porCodAudesp("TABEMPRESA") +
           QStringLiteral(" AND %1.DTASSI >= :DTINI AND %1.DTASSI <= :DTFIM ")
               .arg(QString::fromLatin1(alias));
}

// The first publication of the contract itself (not of an amendment or apostille).
QString publicacao(const char* coluna) {
    // COALESCE matters here: a null TIPO compared with NOT IN gives null, which would drop
    // publications whose type was left blank. The row with the lowest CODIGO is used even if the
    // requested column is null in it; later rows are not tried. Calls for DTPUB, VEICPUB and URL
    // share the filter and the order, so the three values describe the same publication.
    return QStringLiteral("(SELECT FIRST 1 Z.%1 FROM CONTRATOS_PUBLICACOES Z WHERE Z.CONTRATO = A.CODIGO\n"
                          "     AND COALESCE(Z.TIPO, '') NOT IN ('A', 'P') ORDER BY Z.CODIGO)")
        .arg(QString::fromLatin1(coluna));
}

// Builds on the shared contract columns and adds those of the 2026 layout. Several aliases, such
// as dataviginicio, urlpublicacao and valorgarantia, are spelled like the XML elements because
// those elements name no column of their own; renaming one means changing elementos() as well. A
// null VIGENF gives both an empty datavigfim and "S" in vigenciaindeterminada.
QString consulta2026(const TContextoLayout& c) {
    // Folds the stored vehicle codes into the smaller set of this layout: 1, 5 and 7 become 1, 2
    // and 4 become 2, 3 and 6 become 3, 8 becomes 5, 10 and 15 become 6. A contract first
    // published with code 7 is therefore written as 1. Any other code, or no publication at all,
    // gives empty text.
    const QString veiculo = QStringLiteral("CASE %1 WHEN '1' THEN '1' WHEN '5' THEN '1' WHEN '7' THEN '1' "
                                           "WHEN '2' THEN '2' WHEN '4' THEN '2'\n"
                                           "    WHEN '3' THEN '3' WHEN '6' THEN '3' WHEN '8' THEN '5' WHEN "
                                           "'10' THEN '6' WHEN '15' THEN '6' ELSE '' END")
                                .arg(publicacao("VEICPUB"));
    // In urlpublicacao the inner REPLACE has to run first. "pncp-api/v1/orgaos/X/contratos/2026/5"
    // loses "contratos/" and becomes "pncp-api/v1/orgaos/X/2026/5", then "app/contratos/X/2026/5";
    // in the opposite order the "contratos/" just put in would be removed again. The portal row
    // with the highest SEQUENCIAL that belongs to no amendment is used, and the address of the
    // contract's publication stands in when that gives null. DISTINCT merges rows only when all
    // columns are equal.
    return QStringLiteral("SELECT DISTINCT\n") + colunasContrato() + QStringLiteral("  ") +
           publicacao("DTPUB") + QStringLiteral(" AS DTPUBL,\n  ") + veiculo +
           QStringLiteral(" AS VEICPUB,\n"
                          "  IIF(A.ORDEMCROTIPO = 4, 'S', 'N') AS OBRA,\n  ") +
           NumeroPncpContrato(c) + QStringLiteral(" AS CONTRATO_PNCP,\n  ") + IdPncpContratacao(c, "A") +
           QStringLiteral(
               " AS LIC_PNCP,\n"
               "  A.ANO AS ANO_CONTRATO, A.SACOP AS numinstrumentocontratual, A.ANO AS "
               "anoinstrumentocontratual,\n"
               "  A.CATEGPROCPNCP AS categoria, IIF(A.VIGENF IS NULL, 'S', 'N') AS vigenciaindeterminada,\n"
               "  A.VIGENI AS dataviginicio, A.VIGENF AS datavigfim, A.DTASSI AS dataassinatura,\n"
               "  COALESCE((SELECT FIRST 1 REPLACE(REPLACE(TRIM(P.LOCATION), 'contratos/', ''),\n"
               "                 'pncp-api/v1/orgaos', 'app/contratos')\n"
               "      FROM CONTRATOS_PNCP P WHERE P.FK_CONTRATOS = A.PK_CONTRATOS AND "
               "P.FK_CONTRATOSADITAMENTO IS NULL\n"
               "      ORDER BY P.SEQUENCIAL DESC), ") +
           publicacao("URL") +
           QStringLiteral(
               ") AS urlpublicacao,\n"
               "  IIF(A.TIPO_CONTRATO = 'R', 'R', 'D') AS recdes, COALESCE(A.EXIGARANTIA, 'N') AS garantia,\n"
               "  A.VALGARANTIA AS valorgarantia,\n"
               "  CASE A.EXIGARANTIA WHEN 'CA' THEN 1 WHEN 'TI' THEN 2 WHEN 'SE' THEN 3 WHEN 'FI' THEN 4 "
               "END\n"
               "    AS modalidadegarantia,\n"
               "  A.POSSUIBENSGARANTIA AS BENSGARANTIA, A.VALBENSGARANTIA AS valbensgarantia\n") +
           fromContrato() + condicoes(c, "A") + FiltroPagamento(c) + QStringLiteral("\nORDER BY 2, 3");
}

// Up to 2025: the first publication of any kind, its vehicle by name.
QString colunasPublicacaoAte2025() {
    // The %1 is left open so that the same subquery can be filled once for the date and once for
    // the vehicle. Both use the same order, so they come from the same publication. TIPO is not
    // filtered, unlike in publicacao().
    const QString primeira = QStringLiteral(
        "(SELECT FIRST 1 Z.%1 FROM CONTRATOS_PUBLICACOES Z WHERE Z.CONTRATO = A.CODIGO ORDER BY Z.CODIGO)");
    // Ends without a comma, because consulta2024 goes straight on to FROM while consulta2025 adds
    // its own comma and two more columns. A vehicle code outside 1 to 9, or a contract never
    // published, gives empty text. The three columns here are matched by position with the last
    // three of consultaConvenios.
    return QStringLiteral(
               "  %1 AS DTPUBL,\n"
               "  CASE %2 WHEN '1' THEN 'DOU' WHEN '2' THEN 'Jornal de Grande Circulação Nacional'\n"
               "    WHEN '3' THEN 'Outros sites' WHEN '4' THEN 'Jornal de Grande Circulação "
               "Regional/Municipal'\n"
               "    WHEN '5' THEN 'DOE' WHEN '6' THEN 'Site da Administração Direta na Internet'\n"
               "    WHEN '7' THEN 'DOM' WHEN '8' THEN 'Quadro ou mural de acesso público'\n"
               "    WHEN '9' THEN 'DJE (Diário da Justiça Eletrônico)' ELSE '' END AS VEICPUB,\n"
               "  IIF(A.ORDEMCROTIPO = 4, 'S', 'N') AS OBRA")
        .arg(primeira.arg(QStringLiteral("DTPUB")), primeira.arg(QStringLiteral("VEICPUB")));
}

// The two columns added at the end have no counterpart in consultaConvenios, so this SELECT cannot
// be united with the covenants as it stands. FiltroPagamento applies here and in consulta2026, but
// not in consulta2024.
QString consulta2025(const TContextoLayout& c) {
    return QStringLiteral("SELECT DISTINCT\n") + colunasContrato() + colunasPublicacaoAte2025() +
           QStringLiteral(",\n  ") + NumeroPncpContrato(c) +
           QStringLiteral(" AS CONTRATO_PNCP, A.ANO AS ANO_CONTRATO\n") + fromContrato() + condicoes(c, "A") +
           FiltroPagamento(c) + QStringLiteral("\nORDER BY 2, 3");
}

// A covenant's party: F1 is the partner (CODIF), F2 the grantor (CODIF_CONC).
QString consultaConvenios(const TContextoLayout& c, int tipo) {
    // The parameter tipo is the value written as TIPO_CONTRATO, 2 or 3; it is not the covenant's
    // own C.TIPO, which condicao tests. The two calls select C.TIPO up to 8 and exactly 10, so no
    // covenant comes out under both, and one with C.TIPO 9 or null comes out under neither.
    QString documento, pessoa, condicao;
    // Template filled with F1 or F2, using the same mapping as the contract rows: "01" is J, "02"
    // is F, and anything else, null included, is NIF.
    const QString pessoaDe =
        QStringLiteral("CASE %1.CODTIP WHEN '01' THEN 'J' WHEN '02' THEN 'F' ELSE 'NIF' END");
    if (tipo == 2) {
        // Decides which side is reported. With C.TIPO 2 the test is true and the document and
        // person type come from F1; with C.TIPO 5 it is false and both come from F2. The same text
        // goes into both expressions, so they cannot pick different parties.
        const QString parte = QStringLiteral("(C.TIPO BETWEEN 1 AND 3 OR C.TIPO = 8)");
        documento = QStringLiteral("IIF(%1, F1.AUDESP_NUMERO, F2.AUDESP_NUMERO)").arg(parte);
        pessoa = QStringLiteral("IIF(%1, %2, %3)").arg(parte, pessoaDe.arg("F1"), pessoaDe.arg("F2"));
        condicao = QStringLiteral(" AND C.TIPO <= 8 ");
    } else {
        // Reports the party that is not the entity itself, found by comparing each INSMF with the
        // entity's CGC. If F1 is the entity, F2 is reported, and the reverse. If neither matches,
        // the document falls back to F2.
        documento = QStringLiteral(
            "CASE WHEN F1.INSMF = TABEMPRESA.CGC THEN F2.AUDESP_NUMERO\n"
            "       WHEN F2.INSMF = TABEMPRESA.CGC THEN F1.AUDESP_NUMERO ELSE F2.AUDESP_NUMERO END");
        // The arguments are crossed on purpose: the first branch means F1 is the entity, so the
        // person type is read from F2. When neither side matches, the type stays empty although
        // the document is still F2's.
        pessoa = QStringLiteral(
                     "CASE WHEN F1.INSMF = TABEMPRESA.CGC THEN %1 WHEN F2.INSMF = TABEMPRESA.CGC THEN %2 "
                     "ELSE '' END")
                     .arg(pessoaDe.arg("F2"), pessoaDe.arg("F1"));
        condicao = QStringLiteral(" AND C.TIPO = 10 ");
    }
    // Most columns carry no alias because the names come from the contract SELECT; what counts is
    // that each stands in the same position as in colunasContrato() plus
    // colunasPublicacaoAte2025(). The covenant number as text thus lands in CONTRATO, and
    // NUMCONV_PADRAOTCE in CONTRATO_TCE. F1 and F2 are inner joins, so a covenant lacking either
    // party is dropped, while the LEFT JOIN keeps those with no linked contract. The four-argument
    // arg() fills all the markers in one pass, so inserted text is not scanned again.
    return QStringLiteral(
               "SELECT DISTINCT C.DB, 'CNV' AS TABELA, CAST(C.CONVENIO AS VARCHAR(20)) AS CHAVE_REGISTRO,\n"
               "  C.CONVENIO, C.PROCESSO AS NPROLI, TABEMPRESA.CGC, TABEMPRESA.EMPRESA,\n"
               "  %4,\n"
               "  CAST(C.CONVENIO AS VARCHAR(20)), C.NUMCONV, C.NUMCONV_PADRAOTCE, %1, %2,\n"
               "  CAST(SUBSTRING(C.ESPECIF FROM 1 FOR 5000) AS VARCHAR(5000)), C.VALOR, C.DTVENC, %3,\n"
               "  (SELECT FIRST 1 D.AUDESP_NUMERO FROM CADCONV_RESPONSAVEL R\n"
               "     JOIN DESFOR D ON D.CODIF = R.CODIF AND D.DB = R.DB\n"
               "     WHERE R.CONVENIO = C.CONVENIO AND R.DB = C.DB AND R.TIPO = 'EF' ORDER BY R.CODIF),\n"
               "  IIF(EXISTS (SELECT 1 FROM CONTRATOS_SUBCONTRATO CS WHERE CS.FK_CONTRATOS = "
               "C.FK_CONTRATOS), 'S', 'N'),\n"
               "  L.MASCMOD, L.ANOMOD, L.CONTROLE_ATA_RP, IIF(L.CHAMADAPUB = 'S', 3, 1),\n  ")
               .arg(documento, pessoa, QString::number(tipo),
                    ColunasProcesso(QStringLiteral("C.PROCESSO"), "C.ANO")) +
           Modalidade() +
           QStringLiteral(",\n  C.ID_ARQUIVO, C.ID_FX_ARQUIVO, C.ASSINATURADIGITAL, C.DTPUB, C.NOMEVEICPUB,\n"
                          "  IIF(C.NUMOBRA IS NOT NULL, 'S', 'N')\n"
                          "FROM CADCONV C\n"
                          "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = C.EMPRESA\n"
                          "JOIN DESFOR F1 ON F1.CODIF = C.CODIF AND F1.DB = C.DB\n"
                          "JOIN DESFOR F2 ON F2.CODIF = C.CODIF_CONC AND F2.DB = C.DB\n"
                          "LEFT JOIN CONTRATOS A ON A.PK_CONTRATOS = C.FK_CONTRATOS\n") +
           JuncoesLicitacao() + condicoes(c, "C") + condicao;
}

// Each SELECT removes its own duplicates and the three sets cannot overlap, since TABELA or
// TIPO_CONTRATO differs, so UNION ALL loses nothing. The final ORDER BY covers the whole union and
// uses positions: 2 is TABELA and 3 is CHAVE_REGISTRO, which puts the "CNV" rows before the "CTR"
// rows.
QString consulta2024(const TContextoLayout& c) {
    return QStringLiteral("SELECT DISTINCT\n") + colunasContrato() + colunasPublicacaoAte2025() +
           QStringLiteral("\n") + fromContrato() + condicoes(c, "A") + QStringLiteral("\nUNION ALL\n") +
           consultaConvenios(c, 2) + QStringLiteral("\nUNION ALL\n") + consultaConvenios(c, 3) +
           QStringLiteral("\nORDER BY 2, 3");
}

// The managers ("G"; a covenant's "EF") or inspectors ("F"; "FC") of a row: how many, then one
// group each, or one empty group when none is found.
TGrupo pessoas(const char* grupo, const char* documento, const char* contagem, bool contrato,
               const char* tipo) {
    // The marker %1 takes the person type. Contracts list the highest CODIGO first, the same order
    // that picks CPF_GESTOR_CONTRATO in the main query; covenants are ordered by CODIF, again as
    // in their main query. The two branches also read the document from different columns, INSMF
    // and AUDESP_NUMERO, both returned as CPF so that one element definition serves both.
    const QString sql =
        contrato
            ? QStringLiteral(
                  "SELECT D.INSMF AS CPF FROM CONTRATOS_RESPONSAVEL R JOIN DESFOR D ON D.CODIF = R.CODIF\n"
                  "WHERE R.NUMERO = :CHAVE AND R.DB = :DB AND R.TIPO = '%1' AND R.CAD = 'C'\n"
                  "ORDER BY R.CODIGO DESC")
            : QStringLiteral(
                  "SELECT D.AUDESP_NUMERO AS CPF FROM CADCONV_RESPONSAVEL R JOIN DESFOR D ON D.CODIF = "
                  "R.CODIF\n"
                  "WHERE R.CONVENIO = :CHAVE AND R.DB = :DB AND R.TIPO = '%1'\n"
                  "ORDER BY R.CODIF");
    // The lambda owns a finished copy of the SQL, so nothing depends on the arguments after the
    // return. CHAVE is bound from CONTRATO for both kinds of row: in a covenant row that position
    // of the union holds the covenant number. DB is bound as well, because the same number can
    // exist in more than one database.
    return {
        .nome = grupo,
        .elementos =
            {{.nome = documento, .formato = TFormato::Livre, .coluna = "CPF", .mapeia = SemPontoHifen}},
        .consulta = [texto = sql.arg(QString::fromLatin1(tipo))](const TContextoLayout&) { return texto; },
        .parametros = {{"CHAVE", "CONTRATO"}, {"DB", "DB"}},
        .contagem = contagem,
        .umaSemLinhas = true};
}

// TABELA is "CTR" or "CNV" in the queries above, so this condition and the next are exact
// opposites. Used as omission tests on two elements of the same name, they leave one of the pair
// in each record.
constexpr TCondicao kContrato = {.coluna = "TABELA", .teste = TTeste::Igual, .valores = "CTR"};
constexpr TCondicao kNaoContrato = {.coluna = "TABELA", .teste = TTeste::Diferente, .valores = "CTR"};
// Contract rows carry the constant 1 and covenant rows 2 or 3, so these two conditions split the
// records just as the TABELA ones do.
constexpr TCondicao kTipoNaoContrato = {
    .coluna = "TIPO_CONTRATO", .teste = TTeste::Diferente, .valores = "1"};
constexpr TCondicao kTipoContrato = {.coluna = "TIPO_CONTRATO", .teste = TTeste::Igual, .valores = "1"};

// The groups below and the layout definition keep pointers to these objects, so they have to live
// as long as the program; they must not become locals of a function.
const TGrupo kGestoresContrato = pessoas("agpgestor", "cpfgestor", "qtdegestor", true, "G");
const TGrupo kGestoresConvenio = pessoas("agpgestor", "cpfgestor", "qtdegestor", false, "EF");
const TGrupo kFiscaisContrato = pessoas("agpfiscal", "cpffiscal", "qtdefiscal", true, "F");
const TGrupo kFiscaisConvenio = pessoas("agpfiscal", "cpffiscal", "qtdefiscal", false, "FC");

// Contracts and covenants have their people in tables of their own.
const TGrupo kGestores = {
    .elementos = {
        {.nome = "agpgestor", .origem = TOrigem::Grupo, .grupo = &kGestoresContrato, .omiteSe = kNaoContrato},
        {.nome = "agpgestor", .origem = TOrigem::Grupo, .grupo = &kGestoresConvenio, .omiteSe = kContrato},
    }};
// The pair works as in kGestores: a contract row omits the covenant query and a covenant row omits
// the contract one.
const TGrupo kFiscais = {
    .elementos = {
        {.nome = "agpfiscal", .origem = TOrigem::Grupo, .grupo = &kFiscaisContrato, .omiteSe = kNaoContrato},
        {.nome = "agpfiscal", .origem = TOrigem::Grupo, .grupo = &kFiscaisConvenio, .omiteSe = kContrato},
    }};

// The bidding of a contract (type 1 only).
const TGrupo kLicitacao = {
    .elementos = {
        {.nome = "instconv", .formato = TFormato::I, .largura = 16, .coluna = "INSTCONV"},
        {.nome = "anoinstconv", .formato = TFormato::Livre, .coluna = "ANOINSTCONV", .padrao = "0000"},
        {.nome = "tpinstconv", .formato = TFormato::Livre, .coluna = "TPINSTCONV", .padrao = "0"},
        {.nome = "mod",
         .formato = TFormato::Livre,
         .coluna = "MODALIDADE",
         .omiteSe = {.coluna = "MODALIDADE", .teste = TTeste::Vazio, .apara = true}},
        {.nome = "arp", .formato = TFormato::C, .largura = 16, .coluna = "ARP", .padrao = "Não Aplicável"},
    }};

// CTR_D01_C15_2026.PDF: the table tag, the database and the record's key.
QString membro(const TRegistroAtual& r) {
    // The table tag keeps a contract and a covenant with the same key apart: key 15 gives a name
    // starting with CTR for one and with CNV for the other. The database part does the same for
    // equal keys in different databases. Two records with the same name would collide in the zip,
    // so all three parts are needed.
    return r.texto("TABELA") + QStringLiteral("_D") + Base2(r.linha) + QStringLiteral("_C") +
           ChaveMembro(r.texto("CHAVE_REGISTRO")) + QStringLiteral(".PDF");
}

// The contract's own portal document of the month; the run's attachment source plays no part.
const TDocumento kPortal = {
    .membro = membro,
    .consulta =
        [](const TContextoLayout&) {
            // The month and year are tested against DT_REF_TCE, not against the signature date.
            // DB, CODIGO and EMPRESA come from the current row through the list below; MES and
            // EXERCICIO are not in that list and have to be bound from outside the row. Several
            // documents for one contract come in ID_CONTRATO order.
            return QStringLiteral(
                "SELECT ID_CONTRATO, ARQUIVO FROM TRANSP_CONTRATOS\n"
                "WHERE DB = :DB AND CODIGO = :CODIGO AND EMPRESA = :EMPRESA\n"
                "  AND EXTRACT(MONTH FROM DT_REF_TCE) = :MES AND EXTRACT(YEAR FROM DT_REF_TCE) = :EXERCICIO\n"
                "ORDER BY ID_CONTRATO");
        },
    .parametros = {{"DB", "DB"}, {"CODIGO", "CONTRATO"}, {"EMPRESA", "EMPRESA"}},
};

// A covenant's document, by the run's attachment source (up to 2024).
const TDocumento kConvenio = {.registro = RegistroAnexosConvenio, .membro = membro};

// Returns one list for all the exercises, because the definition is built once and not per run.
// Names such as cnpj, objeto and valini therefore occur in both halves, and it is the year ranges,
// from 2026 and up to 2025, that keep them from meeting in one record.
std::vector<TElemento> elementos() {
    using F = TFormato;
    // Elements without a coluna read the query column that has their own name, so they depend on
    // the aliases in consulta2026. The garantia column has two uses: it is written as an element
    // and it is tested by kSemGarantia for the four elements after it.
    std::vector<TElemento> e = NasFaixas(
        Desde2026, {
                       CnpjSemMascara(),
                       TextoAparado("idcontratopncp", 28, "CONTRATO_PNCP"),
                       TextoAparado("idcontratacaopncp", 28, "LIC_PNCP"),
                       {.nome = "tipo", .formato = F::Livre, .coluna = "TIPO_CONTRATO"},
                       ElementoProcesso(50),
                       Aparado("anoproc", "ANO_PROCESSO_ADM"),
                       TextoAparado("numinstrumentocontratual", 20),
                       {.nome = "anoinstrumentocontratual",
                        .formato = F::N,
                        .largura = 4,
                        .apara = true,
                        .mapeia = MapeiaApara},
                       TextoAparado("categoria", 2),
                       {.nome = "tppessoa", .formato = F::Livre, .coluna = "TPPESSOA_CONTRATADO"},
                       {.nome = "contratado", .formato = F::N, .largura = 14, .coluna = "CNPJ_CONTRATADO"},
                       {.nome = "objeto", .formato = F::Livre, .coluna = "OBJETO"},
                       {.nome = "valini", .formato = F::V, .largura = 11, .coluna = "VALCON"},
                       TextoAparado("vigenciaindeterminada", 1),
                       {.nome = "dataviginicio", .formato = F::D, .largura = 10},
                       {.nome = "datavigfim", .formato = F::D, .largura = 10},
                       {.nome = "dataassinatura", .formato = F::D, .largura = 10},
                       {.nome = "datapub", .formato = F::D, .largura = 10, .coluna = "DTPUBL"},
                       {.nome = "localpub", .formato = F::Livre, .coluna = "VEICPUB"},
                       TextoAparado("urlpublicacao", 1024),
                       TextoAparado("recdes", 1),
                       TextoAparado("garantia", 1),
                       // The guarantee's details only with a guarantee.
                       {.nome = "valorgarantia", .formato = F::V, .largura = 11, .trocaSe = kSemGarantia},
                       {.nome = "modalidadegarantia", .formato = F::S, .largura = 1, .trocaSe = kSemGarantia},
                       {.nome = "bensgarantia",
                        .formato = F::S,
                        .largura = 1,
                        .coluna = "BENSGARANTIA",
                        .trocaSe = kSemGarantia},
                       {.nome = "valbensgarantia", .formato = F::V, .largura = 11, .trocaSe = kSemGarantia},
                       {.nome = "subcontrato", .formato = F::Livre, .coluna = "SUBCONTRATACAO"},
                       {.nome = "arquivo", .origem = TOrigem::Documento, .documento = &kPortal},
                   });
    // Some elements here narrow the range further: the portal id and the contract year exist in
    // 2025 alone, as do their columns in consulta2025. The two arquivo elements have opposite
    // conditions, so a type 1 record uses the portal document and a covenant uses the attachment
    // source. The gestores group depends on CPF_GESTOR_CONTRATO, whereas fiscais has no such test
    // and is written, with an empty group if need be, even when no inspector is found.
    Acrescenta(
        e,
        NasFaixas(Ate2025,
                  {
                      CnpjSemMascara(),
                      TextoAparado("idcontratopncp", 28, "CONTRATO_PNCP", Em2025),
                      ElementoProcesso(),
                      Aparado("anoproc", "ANO_PROCESSO_ADM"),
                      {.nome = "contrato", .formato = F::Livre, .coluna = "CONTRATO_TCE"},
                      Aparado("anocontrato", "ANO_CONTRATO", Em2025),
                      {.nome = "contratado", .formato = F::N, .largura = 14, .coluna = "CNPJ_CONTRATADO"},
                      {.nome = "tppessoa", .formato = F::Livre, .coluna = "TPPESSOA_CONTRATADO"},
                      {.nome = "objeto", .formato = F::Livre, .coluna = "OBJETO"},
                      {.nome = "valini", .formato = F::V, .largura = 11, .coluna = "VALCON"},
                      {.nome = "datavig", .formato = F::D, .largura = 10, .coluna = "VIGENF"},
                      {.nome = "datapub", .formato = F::D, .largura = 10, .coluna = "DTPUBL"},
                      {.nome = "localpub", .formato = F::Livre, .coluna = "VEICPUB"},
                      // Managers only when the row names one.
                      {.nome = "gestores",
                       .origem = TOrigem::Grupo,
                       .grupo = &kGestores,
                       .omiteSe = {.coluna = "CPF_GESTOR_CONTRATO", .teste = TTeste::Vazio, .apara = true}},
                      {.nome = "fiscais", .origem = TOrigem::Grupo, .grupo = &kFiscais},
                      {.nome = "tipo", .formato = F::Livre, .coluna = "TIPO_CONTRATO"},
                      {.nome = "licitacao",
                       .origem = TOrigem::Grupo,
                       .grupo = &kLicitacao,
                       .omiteSe = kTipoNaoContrato},
                      {.nome = "arquivo",
                       .origem = TOrigem::Documento,
                       .documento = &kPortal,
                       .omiteSe = kTipoNaoContrato},
                      {.nome = "arquivo",
                       .origem = TOrigem::Documento,
                       .faixas = Ate2024,
                       .documento = &kConvenio,
                       .omiteSe = kTipoContrato},
                      // A covenant writes them empty.
                      {.nome = "subcontrato",
                       .formato = F::Livre,
                       .coluna = "SUBCONTRATACAO",
                       .trocaSe = kTipoNaoContrato},
                      {.nome = "obra", .formato = F::Livre, .coluna = "OBRA", .trocaSe = kTipoNaoContrato},
                  }));
    return e;
}

} // namespace

const TDefinicaoLayout& LayoutRolContratos() {
    // Built on the first call and shared by all later ones. Nothing from a particular run may be
    // stored in it; whatever depends on the year or the entity has to be worked out in the
    // lambdas, which receive the context.
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("RolContratos"), QStringLiteral("RolContratos.xml"),
                                           QStringLiteral("RolContratos"));
        l.legenda = QStringLiteral("ROL DE CONTRATOS");
        l.nomeSQL = QStringLiteral("RolContratos.xml");
        l.consulta = [](const TContextoLayout& c) {
            // The tests run from the newest layout down, and consulta2024 takes whatever is left.
            // The choice has to agree with the year ranges in elementos(), since an element active
            // in a given year needs its column in that year's query.
            return c.desde(Desde2026) ? consulta2026(c) : c.em(Em2025) ? consulta2025(c) : consulta2024(c);
        };
        l.parametros = ParametrosPeriodo;
        l.elementos = elementos();
        // Covenant rows have a key too, as the union places the covenant number in this column.
        l.colunaChave = "CONTRATO";
        l.arquivos = {{QStringLiteral("CONTRATOS"), QStringLiteral("Contratos.zip")}};
        // The result is inverted: this function returns true when ValidaRolContratos returns
        // false, and the reverse.
        l.valida = [](const TContextoLayout& c, TFDQuery& q) { return !ValidaRolContratos(c, q); };
        // Read by the record check and the member names.
        l.colunas = {"DTPUBL",       "VIGENF",
                     "VEICPUB",      "CNPJ_CONTRATADO",
                     "CONTRATO_TCE", "CPF_GESTOR_CONTRATO",
                     "PROCESSO_ADM", "ANO_PROCESSO_ADM",
                     "CONTRATO",     "CONTRATONUM",
                     "EMPRESA",      "TABELA",
                     "DB",           "CHAVE_REGISTRO"};
        return l;
    }();
    return d;
}
