// AcompanhamentoContratos.xml: one record per amendment dated in the month (from 2025 also per
// apostille), with the amendment's PDF from the transparency portal packed into
// AcompContratos.zip. Scope: the court code's entities.
// Up to 2024 covenant amendments are listed too (their documents by the run's attachment source)
// and a contract amendment takes only its own portal document; from 2025 only contracts still
// running whose status in the month is not annulled, rescinded, ended or closed are followed, and
// the contract's own document of the month stands in for an amendment without one; 2025 adds the
// portal number and the contract's year and always writes the motive; 2026 is another layout
// (publication, classification, value and apostille elements; "/" in the portal number).
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Contratos.h"

namespace {

using namespace Contratos;

// Conditions both halves share from 2025 on: the period, a running contract, the payments option
// and a status that still asks for follow-up.
QString condicoes(const TContextoLayout& c) {
    // The constant condition lets what follows begin with AND, also when the request has no court
    // code to filter by. Both ends of the period are included. The text ends with a line break
    // because UNION or ORDER BY is appended straight after it.
    return QStringLiteral("WHERE 1 = 1 ") + c.porCodAudesp("TABEMPRESA") +
           QStringLiteral(" AND CA.DTLAN >= :DTINI AND CA.DTLAN <= :DTFIM\n"
                          "  AND (A.DTENCERRAMENTO IS NULL OR A.DTENCERRAMENTO < :DTINI) ") +
           FiltroPagamento(c) + QStringLiteral("\n  AND ") + CodigoSituacao(false) +
           QStringLiteral(" NOT IN (2, 3, 5, 8)\n");
}

// Gives the aliases CA, A and TABEMPRESA that the select lists and conditions rely on. DB is part
// of both joins, so that equal codes in two databases are not mixed. The table name goes into the
// SQL as it stands, so it must be a fixed name and never user input.
QString juncoes(const char* tabela) {
    return QStringLiteral("FROM %1 CA\n"
                          "JOIN CONTRATOS A ON A.CODIGO = CA.CONTRATO AND A.DB = CA.DB\n"
                          "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.EMPRESA AND TABEMPRESA.DB = A.DB\n")
               .arg(QString::fromLatin1(tabela)) +
           JuncoesLicitacao();
}

// First publication of an amendment (tipo 'A') or apostille ('P') with a value in `coluna`.
QString publicacao(bool aditivo, const char* coluna, bool exigeValor) {
    // An amendment needs a publication linked to it. An apostille also accepts a 'P' publication
    // of its contract that is linked to no apostille; among those accepted the lowest CODIGO is
    // taken.
    const QString chave =
        aditivo ? QStringLiteral("Z.FK_CONTRATOSADITAMENTO = CA.PK_CONTRATOSADITAMENTO AND Z.TIPO = 'A'")
                : QStringLiteral("(Z.FK_CONTRATOSAPOSTILAMENTO = CA.PK_CONTRATOSAPOSTILAMENTO OR "
                                 "Z.FK_CONTRATOSAPOSTILAMENTO IS NULL) AND Z.TIPO = 'P'");
    // With `exigeValor` publications whose column is null are passed over; without it the first
    // one decides even if its value is null. With publications 10 (no URL) and 12 (with URL), true
    // gives the URL of 12 and false gives null.
    return QStringLiteral(
               "(SELECT FIRST 1 Z.%1 FROM CONTRATOS_PUBLICACOES Z WHERE Z.CONTRATO = A.CODIGO AND %2%3 "
               "ORDER BY Z.CODIGO)")
        .arg(QString::fromLatin1(coluna), chave,
             exigeValor ? QStringLiteral(" AND Z.%1 IS NOT NULL").arg(QString::fromLatin1(coluna))
                        : QString());
}

// One half of the 2026 union: amendments or apostilles. Both must give the same columns in the
// same order and with compatible types. The names come from the amendment half, which consulta
// puts first, so the apostille branches need no aliases.
QString metade2026(const TContextoLayout& c, bool aditivo) {
    // Groups the vehicle codes of the first publication: '5' gives '1' and '8' gives '5'. A code
    // not listed, or no publication at all, gives an empty text, because a null matches no WHEN.
    const QString veiculo =
        QStringLiteral(
            "CASE %1 WHEN '1' THEN '1' WHEN '5' THEN '1' WHEN '7' THEN '1' WHEN '2' THEN '2' WHEN '4' THEN "
            "'2'\n"
            "    WHEN '3' THEN '3' WHEN '6' THEN '3' WHEN '8' THEN '5' WHEN '10' THEN '6' WHEN '15' THEN '6' "
            "ELSE '' END")
            .arg(publicacao(aditivo, "VEICPUB", false));
    // CHAVE1 is the key of the amendment or apostille, which the document query is bound to;
    // CHAVE2 is the contract, which goes into the member's name.
    QString s =
        QStringLiteral("SELECT 'CTR' AS TABELA, CA.CONTRATO, A.DB, A.EMPRESA, TABEMPRESA.CGC,\n"
                       "  CA.%1 AS CHAVE1, CA.CONTRATO AS CHAVE2, A.CONTRATONUM AS CHAVE3, A.PROCLIC,\n  ")
            .arg(aditivo ? QStringLiteral("PK_CONTRATOSADITAMENTO")
                         : QStringLiteral("PK_CONTRATOSAPOSTILAMENTO"));
    // The sequence is characters 3 to 5 of TERMO: 'TA012' gives '012'. The publication date falls
    // back to the signing date when no publication has one, while the URL has no fallback and
    // stays null.
    s += NumeroPncpContrato(c) +
         QStringLiteral(
             " AS idcontratopncp,\n"
             "  A.SACOP AS numeroalteracao, COALESCE(EXTRACT(YEAR FROM CA.DTLAN), A.ANO) AS anoalteracao,\n"
             "  SUBSTRING(CA.TERMO FROM 3 FOR 3) AS sequencial, CA.DTLAN AS dataassinaturaalteracao,\n  "
             "COALESCE(") +
         publicacao(aditivo, "DTPUB", true) + QStringLiteral(", CA.DTLAN) AS datapubalteracao,\n  ") +
         veiculo + QStringLiteral(" AS localpubalteracao,\n  ") + publicacao(aditivo, "URL", true) +
         QStringLiteral(" AS urlalteracao,\n");
    // Only the exact text 'Bilateral' gives 2; any other, null included, gives 1. Both
    // classification columns carry the same TIPO_TCE, and the conditions in elementos() choose
    // which of them is written. The apostille half fills the places it has no value for with typed
    // nulls and puts TIPO_APOSTILA in the bilateral column.
    if (aditivo)
        s += QStringLiteral(
            "  1 AS tipoalteracao, IIF(CA.TIPOALT = 'Bilateral', 2, 1) AS classificacaoaditivo,\n"
            "  CA.TIPO_TCE AS classificacaounilateral, CA.TIPO_TCE AS classificacaobilateral,\n");
    else
        s += QStringLiteral("  2, CAST(NULL AS INTEGER), CAST(NULL AS SMALLINT), CA.TIPO_APOSTILA,\n");
    // The sign of VALOR chooses the columns: -500 gives modvalor 2, increase 0 and reduction -500;
    // 300 gives modvalor 1, increase 300 and reduction 0. A null or zero value counts as modvalor
    // 1 with both amounts 0.
    s += QStringLiteral(
        "  CAST(SUBSTRING(TRIM(CA.DESCRICAO) FROM 1 FOR 1024) AS VARCHAR(1024)) AS descricaobilateral,\n"
        "  CAST(SUBSTRING(TRIM(CA.JUSTIF) FROM 1 FOR 5120) AS VARCHAR(5120)) AS modprojeto,\n"
        "  IIF(CA.VALOR < 0, 2, 1) AS modvalor, IIF(CA.VALOR > 0, CA.VALOR, 0) AS valacrescimo,\n"
        "  IIF(CA.VALOR < 0, CA.VALOR, 0) AS valsupressao, CA.DATAENCERRAMENTO AS datavig,\n"
        "  CAST(SUBSTRING(CA.FUNDLEGAL FROM 1 FOR 5000) AS VARCHAR(5000)) AS objeto,\n");
    // The last three columns belong to apostilles, so amendments give typed nulls. The history
    // texts must match letter for letter: 'Prorrogação' gives 2, and a text not listed, or null,
    // gives 7.
    if (aditivo)
        s += QStringLiteral(
            "  CAST(NULL AS INTEGER) AS tipoapostilamento, CAST(NULL AS NUMERIC(15,2)) AS valapostilamento,\n"
            "  CAST(NULL AS VARCHAR(1024)) AS descricaoapostilamento\n");
    else
        s += QStringLiteral("  CASE CA.TIPOHIST WHEN 'Acréscimo' THEN 1 WHEN 'Diminuição' THEN 1 WHEN "
                            "'Apost. Reajuste' THEN 1\n"
                            "    WHEN 'Apost. Recomposição' THEN 1 WHEN 'Equilíbrio Ec. Fin.' THEN 3 WHEN "
                            "'Prorrogação' THEN 2\n"
                            "    WHEN 'Prazo / Valor / Reequilíbrio' THEN 3 ELSE 7 END,\n"
                            "  CA.VALOR, CAST(SUBSTRING(CA.DESCRICAO FROM 1 FOR 1024) AS VARCHAR(1024))\n");
    return s + juncoes(aditivo ? "CONTRATOSADITAMENTO" : "CONTRATOSAPOSTILAMENTO") + condicoes(c);
}

// SQL for the motive code, built from two column expressions. The type counts only when the
// history starts with '1' or '3': history '3' with type 10 gives '1', with type 99 '0', and with a
// type not listed '2'. History '2' gives '2' whatever the type, and so does a null history.
QString motivoContrato(const char* tipoHistorico, const char* tipoTce) {
    return QStringLiteral(
               "CASE WHEN TRIM(SUBSTRING(%1 FROM 1 FOR 1)) IN ('1', '3') THEN\n"
               "    CASE WHEN %2 = 99 THEN '0' WHEN %2 = 10 THEN '1' WHEN %2 = 13 THEN '3' ELSE '2' END\n"
               "  ELSE '2' END")
        .arg(QString::fromLatin1(tipoHistorico), QString::fromLatin1(tipoTce));
}

// Contract rows up to 2025: amendments (and from 2025 apostilles) with the contract's data.
QString metadeAte2025(const TContextoLayout& c, bool aditivo) {
    // The two tables keep the kind of change in different columns. The same expression feeds
    // TIPOHIST and the motive, so the two cannot disagree.
    const char* historico = aditivo ? "CA.TIPOHIST" : "CA.TIPO_ALT";
    // The null attachment columns hold the places that convenios2024 fills with real values; the
    // casts give them a type in the union. As the first half, this text names the columns of the
    // whole result. TABELA, DB, CHAVE1 and TERMO must stay in places 1, 2, 5 and 9, by which
    // consulta sorts.
    QString s =
        QStringLiteral("SELECT 'CTR' AS TABELA, A.DB, A.EMPRESA, TABEMPRESA.CGC,\n"
                       "  CA.%1 AS CHAVE1, CA.CONTRATO AS CHAVE2, A.CONTRATONUM AS CHAVE3,\n"
                       "  A.SACOP AS CONTRATO_TCE, CA.TERMO,\n"
                       "  CAST(NULL AS BIGINT) AS ID_ARQUIVO, CAST(NULL AS BIGINT) AS ID_FX_ARQUIVO,\n"
                       "  CAST(NULL AS VARCHAR(1)) AS ASSINATURADIGITAL,\n"
                       "  TRIM(SUBSTRING(%2 FROM 1 FOR 1)) AS TIPOHIST,\n"
                       "  CAST(SUBSTRING(CA.DESCRICAO FROM 1 FOR 256) AS VARCHAR(256)) AS DESCRICAO,\n")
            .arg(aditivo ? QStringLiteral("PK_CONTRATOSADITAMENTO")
                         : QStringLiteral("PK_CONTRATOSAPOSTILAMENTO"),
                 QString::fromLatin1(historico)) +
        ColunasProcesso() + QStringLiteral(",\n  ") +
        motivoContrato(historico, aditivo ? "CA.TIPO_TCE" : "CA.TIPO_APOSTILA") +
        QStringLiteral(" AS MOTIVO,\n  CA.VALOR, CA.DATAENCERRAMENTO");
    // Added after the common columns, so the sort positions do not move. Both halves of 2025 pass
    // through here and stay equal in width. CONTRATO and PROCLIC are also parameters of the portal
    // query.
    if (c.em(Em2025))
        s += QStringLiteral(",\n  ") + NumeroPncpContrato(c) +
             QStringLiteral(" AS CONTRATO_PNCP, A.ANO AS ANO_CONTRATO, A.PROCLIC, CA.CONTRATO");
    s += QStringLiteral("\n") + juncoes(aditivo ? "CONTRATOSADITAMENTO" : "CONTRATOSAPOSTILAMENTO");
    // 2025 adds the status, closing and payment conditions; earlier exercises filter by court code
    // and period alone.
    if (c.em(Em2025))
        return s + condicoes(c);
    return s + QStringLiteral("WHERE 1 = 1 ") + c.porCodAudesp("TABEMPRESA") +
           QStringLiteral(" AND CA.DTLAN >= :DTINI AND CA.DTLAN <= :DTFIM\n");
}

// Covenant amendments (up to 2024) of covenants of kind up to 8 or 10.
QString convenios2024(const TContextoLayout& c) {
    // Must match metadeAte2025 column by column, since the names come from there: NUMCONV is read
    // as CHAVE3 and NUMCONV_PADRAOTCE as CONTRATO_TCE. The history texts become '1', '2' and '3',
    // so that the motive element can test covenants and contracts alike. The value adds the
    // counterpart with nulls as zero: 1000 and null give 1000.
    return QStringLiteral(
               "SELECT 'CNV', C.DB, C.EMPRESA, TABEMPRESA.CGC, CA.PK_CADCONVADITAMENTO,\n"
               "  CAST(CA.CONVENIO AS VARCHAR(20)), C.NUMCONV, C.NUMCONV_PADRAOTCE, CA.TERMO,\n"
               "  CA.ID_ARQUIVO, CA.ID_FX_ARQUIVO, CA.ASSINATURADIGITAL,\n"
               "  CASE UPPER(CA.TIPOHIST) WHEN 'VALOR' THEN '1' WHEN 'PRAZO' THEN '2' WHEN 'PRAZO E VALOR' "
               "THEN '3' "
               "ELSE '' END,\n"
               "  CAST(SUBSTRING(CA.DESCRICAO FROM 1 FOR 256) AS VARCHAR(256)),\n"
               "  %1,\n"
               "  IIF(UPPER(CA.TIPOHIST) CONTAINING 'VALOR' AND CA.TIPO_ADITIVO IN ('01', '02'), '1', '2'),\n"
               "  COALESCE(CA.VALOR, 0) + COALESCE(CA.VL_CONTRAPARTIDA, 0), CA.DATAENCERRAMENTO\n"
               "FROM CADCONVADITAMENTO CA\n"
               "JOIN CADCONV C ON C.CONVENIO = CA.CONVENIO AND C.DB = CA.DB\n"
               "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = C.EMPRESA AND TABEMPRESA.DB = C.DB\n"
               "WHERE (C.TIPO <= 8 OR C.TIPO = 10) ")
               .arg(ColunasProcesso(QStringLiteral("C.PROCESSO"), "C.ANO")) +
           c.porCodAudesp("TABEMPRESA") + QStringLiteral(" AND CA.DTLAN >= :DTINI AND CA.DTLAN <= :DTFIM\n");
}

QString consulta(const TContextoLayout& c) {
    // The union is wrapped so that the order can be given by column names. A change of order also
    // changes the names of the archive members, which carry the record's number.
    if (c.desde(Desde2026))
        return QStringLiteral("WITH AGRUPAR1 AS (\n") + metade2026(c, true) + QStringLiteral("UNION\n") +
               metade2026(c, false) +
               QStringLiteral(")\nSELECT * FROM AGRUPAR1 ORDER BY TABELA, DB, CHAVE1, sequencial");
    // The positions are TABELA, DB, CHAVE1 and TERMO. A column inserted before the ninth would
    // shift them and sort by something else.
    if (c.em(Em2025))
        return metadeAte2025(c, true) + QStringLiteral("UNION\n") + metadeAte2025(c, false) +
               QStringLiteral("ORDER BY 1, 2, 5, 9");
    // The halves differ in their first column, 'CTR' against 'CNV', so they share no row and UNION
    // ALL needs no comparison. The sort puts covenants before contracts.
    return metadeAte2025(c, true) + QStringLiteral("UNION ALL\n") + convenios2024(c) +
           QStringLiteral("ORDER BY 1, 2, 5, 9");
}

// Kinds of row: a contract's amendment, from 2026 a contract's apostille (up to 2025 an apostille
// looks for an amendment's document and is named so), up to 2024 a covenant's amendment.
bool naoEAditivoDeContrato(const TRegistroAtual& r) {
    // True leaves the element out. The band is tested before tipoalteracao is read, because the
    // queries up to 2025 have no such column.
    return r.texto("TABELA") != QLatin1String("CTR") ||
           (r.contexto.desde(Desde2026) && r.texto("tipoalteracao") != QLatin1String("1"));
}
bool naoEApostilaDeContrato(const TRegistroAtual& r) {
    // Needs no band test: the one element that uses it exists only from 2026 on.
    return r.texto("TABELA") != QLatin1String("CTR") || r.texto("tipoalteracao") == QLatin1String("1");
}

// D01C15_2026_ADIT3.PDF: the database, the contract and the record's place in the file.
QString membroContrato(const TRegistroAtual& r, const char* sufixo) {
    // The record number at the end keeps two amendments of one contract apart: records 3 and 4 end
    // in _ADIT3 and _ADIT4.
    return QStringLiteral("D") + Base2(r.linha) + QStringLiteral("C") + ChaveMembro(r.texto("CHAVE2")) +
           QString::fromLatin1(sufixo) + QString::number(r.seq) + QStringLiteral(".PDF");
}

// The portal document of the amendment (or apostille) of the month; from 2025 the contract's own
// document of the month stands in for one that has none. Without any the row's check records it.
QString portal(const TContextoLayout& c, const char* chave) {
    QString sql = QStringLiteral("SELECT ID_CONTRATO, ARQUIVO FROM TRANSP_CONTRATOS WHERE (");
    // The second alternative accepts a document of the same contract only while its link column is
    // null. For amendment 7, a document linked to 7 or one of the contract without a link will do,
    // but one linked to amendment 8 will not.
    if (c.ate(Ate2024))
        sql += QStringLiteral("FK_CONTRATOSADITAMENTO = :CHAVE1");
    else
        sql += QStringLiteral("%1 = :CHAVE1 OR (CODIGO = :CONTRATO AND PROCLIC = :PROCLIC AND %1 IS NULL)")
                   .arg(QString::fromLatin1(chave));
    // The closing parenthesis makes the month and year hold for both alternatives; without it AND
    // would bind to the second one alone and a linked document of any month would match.
    return sql + QStringLiteral(")\n  AND EXTRACT(MONTH FROM DT_REF_TCE) = :MES AND EXTRACT(YEAR FROM "
                                "DT_REF_TCE) = :EXERCICIO\n"
                                "ORDER BY ID_CONTRATO");
}
bool semPortal(const TRegistroAtual& r) {
    return ValidaArquivoPortalContrato(r.contexto, r.linha);
}
const TDocumento kPortalAditivo = {
    .membro = [](const TRegistroAtual& r) { return membroContrato(r, "_ADIT"); },
    .consulta = [](const TContextoLayout& c) { return portal(c, "FK_CONTRATOSADITAMENTO"); },
    .parametros = {{"CHAVE1", "CHAVE1"}, {"CONTRATO", "CONTRATO"}, {"PROCLIC", "PROCLIC"}},
    .semDocumento = semPortal,
};
// Used from 2026 on, where CHAVE1 holds the apostille's key. In 2025 apostille rows go through
// kPortalAditivo instead, since naoEAditivoDeContrato does not tell them apart there.
const TDocumento kPortalApostila = {
    .membro = [](const TRegistroAtual& r) { return membroContrato(r, "_APOST"); },
    .consulta = [](const TContextoLayout& c) { return portal(c, "FK_CONTRATOSAPOSTILAMENTO"); },
    .parametros = {{"CHAVE1", "CHAVE1"}, {"CONTRATO", "CONTRATO"}, {"PROCLIC", "PROCLIC"}},
    .semDocumento = semPortal,
};

// A covenant amendment's document by the run's attachment source: CNV_D03_C3122.PDF.
const TDocumento kConvenio = {
    .registro = RegistroAnexosConvenioAditivo,
    .membro =
        [](const TRegistroAtual& r) {
            // Record 2 of covenant 312 in database 3 gives CNV_D03_C3122.PDF: the record number
            // follows the key without a separator.
            return QStringLiteral("CNV_D") + Base2(r.linha) + QStringLiteral("_C") +
                   ChaveMembro(r.texto("CHAVE2")) + QString::number(r.seq) + QStringLiteral(".PDF");
        },
};

// An amendment that is neither unilateral nor bilateral writes its classification alone.
bool aditivoSemClassificacao(const TRegistroAtual& r) {
    // An apostille answers false here, so this rule does not leave out its classification
    // elements; their replacement conditions deal with them.
    const QString c = r.texto("classificacaoaditivo");
    return r.texto("tipoalteracao") == QLatin1String("1") && c != QLatin1String("1") &&
           c != QLatin1String("2");
}
// The bilateral description only for a bilateral amendment of classification 7.
bool semDescricaoBilateral(const TRegistroAtual& r) {
    // The first test also covers apostilles, whose bilateral column holds TIPO_APOSTILA and could
    // otherwise be taken for a classification.
    return r.texto("classificacaoaditivo") != QLatin1String("2") ||
           r.texto("classificacaobilateral") != QLatin1String("7");
}

// Puts together the element lists of both formats and then the document elements. Names such as
// datavig and objeto occur in both lists but read different columns, and the bands keep the two
// apart.
std::vector<TElemento> elementos() {
    using F = TFormato;
    // Shared by the three elements that follow the classification, so that they are left out
    // together.
    const TCondicao semClassificacao = {.regra = aditivoSemClassificacao};
    // omiteSe leaves an element out, while trocaSe replaces its value. As both classification
    // columns hold the same code, the replacement tests separate them: classification 1 keeps the
    // unilateral value and 2 the bilateral one. For the amounts, modvalor 2 writes the increase as
    // "0.00" and keeps the reduction; modvalor 1 does the reverse.
    std::vector<TElemento> e = NasFaixas(
        Desde2026,
        {
            CnpjSemMascara(),
            TextoAparado("idcontratopncp", 28),
            TextoAparado("numeroalteracao", 20),
            Aparado("anoalteracao"),
            {.nome = "sequencial", .formato = F::N, .largura = 3},
            {.nome = "dataassinaturaalteracao", .formato = F::D, .largura = 10},
            {.nome = "datapubalteracao", .formato = F::D, .largura = 10},
            {.nome = "localpubalteracao", .formato = F::S, .largura = 1, .mapeia = MapeiaApara},
            Aparado("urlalteracao"),
            {.nome = "tipoalteracao", .formato = F::N, .largura = 1},
            // An apostille has no classification.
            {.nome = "classificacaoaditivo",
             .formato = F::N,
             .largura = 1,
             .trocaSe = {.coluna = "tipoalteracao", .teste = TTeste::Diferente, .valores = "1"}},
            {.nome = "classificacaounilateral",
             .formato = F::Livre,
             .omiteSe = semClassificacao,
             .trocaSe = {.coluna = "classificacaoaditivo", .teste = TTeste::Diferente, .valores = "1"}},
            {.nome = "classificacaobilateral",
             .formato = F::S,
             .largura = 1,
             .omiteSe = semClassificacao,
             .trocaSe = {.coluna = "classificacaoaditivo", .teste = TTeste::Diferente, .valores = "2"}},
            {.nome = "descricaobilateral",
             .formato = F::S,
             .largura = 1024,
             .apara = true,
             .mapeia = MapeiaApara,
             .omiteSe = semClassificacao,
             .trocaSe = {.regra = semDescricaoBilateral}},
            // Read from the unilateral column, which a bilateral amendment fills as well.
            {.nome = "modprojeto",
             .formato = F::S,
             .largura = 5120,
             .apara = true,
             .mapeia = MapeiaApara,
             .trocaSe = {.coluna = "classificacaounilateral",
                         .teste = TTeste::Diferente,
                         .valores = "1|3",
                         .apara = true}},
            {.nome = "modvalor", .formato = F::N, .largura = 1},
            {.nome = "valacrescimo",
             .formato = F::V,
             .largura = 11,
             .trocaSe = {.coluna = "modvalor", .teste = TTeste::Igual, .valores = "2"},
             .troca = "0.00"},
            {.nome = "valsupressao",
             .formato = F::V,
             .largura = 11,
             .trocaSe = {.coluna = "modvalor", .teste = TTeste::Diferente, .valores = "2"},
             .troca = "0.00"},
            {.nome = "datavig", .formato = F::D, .largura = 10},
            TextoAparado("objeto", 5000),
            {.nome = "tipoapostilamento", .formato = F::S, .largura = 1, .apara = true},
            {.nome = "valapostilamento", .formato = F::V, .largura = 11},
            TextoAparado("descricaoapostilamento", 1024),
        });
    // These elements name their column because the queries up to 2025 use other names than the
    // file. The two motive elements have separate bands, so a record meets only one. The test on
    // TIPOHIST is needed because the query gives '2' for a change without value: with history '2'
    // that '2' is left out up to 2024 and becomes "0" in 2025.
    Acrescenta(
        e, NasFaixas(Ate2025,
                     {
                         CnpjSemMascara(),
                         TextoAparado("idcontratopncp", 28, "CONTRATO_PNCP", Em2025),
                         {.nome = "contrato", .formato = F::Livre, .coluna = "CONTRATO_TCE"},
                         Aparado("anocontrato", "ANO_CONTRATO", Em2025),
                         {.nome = "aditivo", .formato = F::Livre, .coluna = "TERMO"},
                         {.nome = "objeto", .formato = F::Livre, .coluna = "DESCRICAO"},
                         {.nome = "tipo", .formato = F::N, .largura = 1, .coluna = "TIPOHIST"},
                         {.nome = "val", .formato = F::V, .largura = 11, .coluna = "VALOR"},
                         {.nome = "datavig", .formato = F::D, .largura = 10, .coluna = "DATAENCERRAMENTO"},
                         ElementoProcesso(),
                         Aparado("anoproc", "ANO_PROCESSO_ADM"),
                         // The motive of a change of value: up to 2024 only then, in 2025 "0" otherwise.
                         {.nome = "motivo",
                          .formato = F::Livre,
                          .coluna = "MOTIVO",
                          .faixas = Ate2024,
                          .omiteSe = {.coluna = "TIPOHIST", .teste = TTeste::Diferente, .valores = "1|3"}},
                         {.nome = "motivo",
                          .formato = F::Livre,
                          .coluna = "MOTIVO",
                          .faixas = Em2025,
                          .trocaSe = {.coluna = "TIPOHIST", .teste = TTeste::Diferente, .valores = "1|3"},
                          .troca = "0"},
                     }));
    // The conditions exclude each other, so a record gets at most one of the three. Up to 2024 a
    // CTR row takes the first and a CNV row the third; in 2025 only the first is in its band; from
    // 2026 tipoalteracao 1 takes the first and 2 the second.
    Acrescenta(e, {
                      {.nome = "arquivo",
                       .origem = TOrigem::Documento,
                       .documento = &kPortalAditivo,
                       .omiteSe = {.regra = naoEAditivoDeContrato}},
                      {.nome = "arquivo",
                       .origem = TOrigem::Documento,
                       .faixas = Desde2026,
                       .documento = &kPortalApostila,
                       .omiteSe = {.regra = naoEApostilaDeContrato}},
                      {.nome = "arquivo",
                       .origem = TOrigem::Documento,
                       .faixas = Ate2024,
                       .documento = &kConvenio,
                       .omiteSe = {.coluna = "TABELA", .teste = TTeste::Diferente, .valores = "CNV"}},
                  });
    return e;
}

} // namespace

// Built once, on the first call, and shared afterwards. The bands in the column list follow the
// queries: TERMO and TIPOHIST end with 2025, while CONTRATO and PROCLIC begin there. When a query
// gains or loses a column that the documents, names or checks read, its entry must change too.
const TDefinicaoLayout& LayoutAcompanhamentoContratos() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("AcompanhamentoContratos"),
                                           QStringLiteral("AcompanhamentoContratos.xml"),
                                           QStringLiteral("AcompanhamentoContratos"));
        l.legenda = QStringLiteral("ACOMPANHAMENTO DE CONTRATOS");
        l.consulta = consulta;
        l.parametros = ParametrosPeriodo;
        l.elementos = elementos();
        // Holds the contract's code, or the covenant's in the rows of convenios2024.
        l.colunaChave = "CHAVE2";
        l.arquivos = {{QStringLiteral("ACOMPANHAMENTO_CONTRATOS"), QStringLiteral("AcompContratos.zip")}};
        // The answer of ValidaAditivo is turned round here, so a change to what it returns must be
        // followed in this lambda.
        l.valida = [](const TContextoLayout& c, TFDQuery& q) { return !ValidaAditivo(c, q); };
        // Read by the documents, their names and the record checks.
        l.colunas = {"TABELA",
                     "DB",
                     "EMPRESA",
                     "CHAVE1",
                     "CHAVE2",
                     "CHAVE3",
                     {"TERMO", Ate2025},
                     {"TIPOHIST", Ate2025},
                     {"CONTRATO", Desde2025},
                     {"PROCLIC", Desde2025},
                     {"tipoalteracao", Desde2026},
                     {"classificacaoaditivo", Desde2026},
                     {"classificacaobilateral", Desde2026},
                     {"ID_ARQUIVO", Ate2024},
                     {"ID_FX_ARQUIVO", Ate2024},
                     {"ASSINATURADIGITAL", Ate2024}};
        return l;
    }();
    return d;
}
