// BALANCORR.xml: the trial balance per current account. For every analytic account with postings
// up to the period's end and a current-account type (its TAG, else the first four characters of
// ESPECIFIC; the screen may keep one type "(n)" of ESPECIFIC and an account-code prefix), one record
// per entity tax number, financial-surplus indicator and combination of the type's details, with
// the opening balance, the period's movement and the closing balance, each balance with its
// nature. Each type is one row of the table below: the columns its detail query selects and groups
// by, its extra join and the elements it writes between the account's identification and the
// balances.
//
// Exercise differences:
// - up to 2024: 33 types (none for 25 and 28); every detail row is written, zero or not; a zero
//   balance takes its nature from the code's first digit (1, 3, 5, 7: D, otherwise C); the creditor
//   code is always N 14; type 2 has eight elements (the account number as stored); type 32 has no
//   kind of contracting; type 36 writes its contribution type under every regime; a process text
//   of four characters counts as the year (no number) only when it equals the year of its date.
// - 2025: 35 types; a detail row with every sum zero is left out on accounts outside classes 1 and
//   2 unless "Gerar Saldos Zerado" is on; a zero balance keeps the account's nature; the creditor
//   code is N 14 for a CNPJ (longer than 11 characters, identification other than "01"), else N 11;
//   type 2 as up to 2024; type 28's process number N 16; type 36 writes no contribution type under
//   regime 5; a four-character process without a date also counts as the year.
// - from 2026: as 2025, but type 2 has ten elements (the agency's and the account's check digits,
//   the account number before its "-") and type 28's process number is N 26.
#include "generators/layouts/BALANCORR.h"

#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"

#include "core/data/FDQuery.h"
#include "core/text/HelperString.h"

namespace {

using F = TFormato;

using Elementos = std::vector<TElemento>;

// Takes a by value and appends b to that copy, so a chain such as kOrgao + kPrograma + kDespesa +
// kFonte builds a new list and leaves the shared groups unchanged. The order of the operands is
// the order of the elements.
Elementos operator+(Elementos a, const Elementos& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The creditor code is a CNPJ (N 14) unless, from 2025 on, it has 11 characters or fewer or its
// identification kind is "01" (a CPF, N 11).
bool cpf(const TRegistroAtual& r) {
    // From 2025 on, 14 characters with kind "02" give false, 14 characters with kind "01" give
    // true, and 11 characters give true whatever the kind. An identification that is blank after
    // trimming also counts as a CPF. Up to 2024 the first operand is already false, so the N 14
    // form holds for every row.
    return r.contexto.desde(Em2025) &&
           !(r.texto("FORN_IDENT").trimmed().size() > 11 && r.texto("FORN_TIPO") != QLatin1String("01"));
}
// The exact complement of cpf: from 2025 on one of the two entries of kCodigoCredor is left out
// for a row and the other written. A change to the test belongs in cpf, so that the two cannot
// drift apart.
bool cnpj(const TRegistroAtual& r) {
    return !cpf(r);
}
// Two entries under one element name. The first has no range of exercises and gives way when cpf
// holds; the second exists from 2025 and gives way when cnpj holds. Changing the condition of one
// alone would write the creditor code twice or not at all.
const Elementos kCodigoCredor = {{.nome = "codigocredorfornecedor",
                                  .formato = F::N,
                                  .largura = 14,
                                  .coluna = "FORN_IDENT",
                                  .omiteSe = {.regra = cpf}},
                                 {.nome = "codigocredorfornecedor",
                                  .formato = F::N,
                                  .largura = 11,
                                  .coluna = "FORN_IDENT",
                                  .faixas = Desde2025,
                                  .omiteSe = {.regra = cnpj}}};

// The competence is written only when the row has its year.
constexpr TCondicao kSemCompetencia{.coluna = "EXERC_COMPET", .teste = TTeste::Vazio};

// The contribution type; from 2025 written empty under regime "5".
const Elementos kTipoContribuicaoRegime = {
    {.nome = "tipocontribuicao",
     .formato = F::N,
     .largura = 1,
     .coluna = "CODCONTRIBUICAO",
     .faixas = Ate2024},
    {.nome = "tipocontribuicao",
     .formato = F::N,
     .largura = 1,
     .coluna = "CODCONTRIBUICAO",
     .faixas = Desde2025,
     .trocaSe = {.coluna = "TIPO_MOV", .teste = TTeste::Igual, .valores = "5"}}};

// The query's integer conversion marks a text that is not a number with -1: the record cannot be
// written.
QString inteiroDaConsulta(const QString& valor) {
    // The mark comes from the ELSE branch of type 8's TIPOATO: "1A" fails the digits-only pattern
    // and arrives as -1, while a null is read as '02' and arrives as 2. Casting "1A" directly
    // would fail the whole query; this way the refusal is raised while the value of one record is
    // being formatted.
    if (valor == QLatin1String("-1"))
        throw ERegistroRecusado(QStringLiteral("VALOR NÃO NUMÉRICO NA CONTA CORRENTE"));
    return valor;
}

// Lets one column be added as a plain literal, as in kColUG + "C.NDOC" + "C.ANO_DOC". The chain is
// evaluated from the left, so its first operand has to be a QStringList already.
QStringList operator+(QStringList a, const char* b) {
    a << QString::fromLatin1(b);
    return a;
}

// Element groups several types share.
const Elementos kFonte = {
    {.nome = "codigogrupofontedestinacaorecursos", .formato = F::N, .largura = 1, .coluna = "FONGRUPO"},
    {.nome = "codigoespecificacaofontesdestinacoesrecursos",
     .formato = F::N,
     .largura = 3,
     .coluna = "FONCODIGO"},
    {.nome = "codigodetalhamentofontesdestinacoesrecursos",
     .formato = F::N,
     .largura = 4,
     .coluna = "FONINDUSO"},
    {.nome = "codigocomplementofontesdestinacoesrecursos", .formato = F::N, .largura = 4, .coluna = "FONRO"},
};
// One element for each slice that kColReceita cuts from the revenue code, with the width of the
// slice: 1, 1, 1, 1, 2, 1 and 1, eight characters together. A type that writes this group has to
// select that column list, because the elements find their values by alias.
const Elementos kReceita = {
    {.nome = "codigoreceitacategoriaeconomica", .formato = F::N, .largura = 1, .coluna = "CATEGORIA"},
    {.nome = "codigoreceitaorigem", .formato = F::N, .largura = 1, .coluna = "ORIGEM"},
    {.nome = "codigoreceitaespecie", .formato = F::N, .largura = 1, .coluna = "ESPECIE"},
    {.nome = "codigoreceitadetalhamento1", .formato = F::N, .largura = 1, .coluna = "DET1"},
    {.nome = "codigoreceitadetalhamento2", .formato = F::N, .largura = 2, .coluna = "DET2"},
    {.nome = "codigoreceitadetalhamento3", .formato = F::N, .largura = 1, .coluna = "DET3"},
    {.nome = "codigoreceitatipo", .formato = F::N, .largura = 1, .coluna = "TIPO"},
};
// Read from the columns of kColPrograma. Type 34 writes just the function and subfunction, so it
// declares those two itself and does not use this group.
const Elementos kPrograma = {
    {.nome = "funcao", .formato = F::N, .largura = 2, .coluna = "CDFUNCAO"},
    {.nome = "subfuncao", .formato = F::N, .largura = 3, .coluna = "CDSUBFUNCAO"},
    {.nome = "programa", .formato = F::N, .largura = 4, .coluna = "CDPROGRAMA"},
    {.nome = "codigoacao", .formato = F::N, .largura = 5, .coluna = "CDPROJATIV"},
};
// Filled by the slices of kColDespesa. Its alias CATEGORIA is also an alias of kColReceita, so one
// type cannot select both lists without making that name ambiguous.
const Elementos kDespesa = {
    {.nome = "categoriaeconomicadespesa", .formato = F::N, .largura = 1, .coluna = "CATEGORIA"},
    {.nome = "gruponaturezadespesa", .formato = F::N, .largura = 1, .coluna = "GRUPO"},
    {.nome = "modalidadeaplicacao", .formato = F::N, .largura = 2, .coluna = "MODALIDADE"},
    {.nome = "elementodespesa", .formato = F::N, .largura = 2, .coluna = "ELEMENTO"},
    {.nome = "subelementodespesa", .formato = F::N, .largura = 2, .coluna = "DESDOBRO"},
};
// The organ code is formatted in types 7 and 8 and written as it comes in 9, 12 and 13.
const Elementos kOrgao = {
    {.nome = "codigoorgao", .formato = F::N, .largura = 6, .coluna = "CODOR"},
    {.nome = "codigounidadeorcamentaria", .formato = F::N, .largura = 6, .coluna = "CODLO"}};
// Same columns and widths as kOrgao, so kColOrgao serves both groups; the organ's format T in
// place of N is the one difference.
const Elementos kOrgaoComoVem = {
    {.nome = "codigoorgao", .formato = F::T, .largura = 6, .coluna = "CODOR"},
    {.nome = "codigounidadeorcamentaria", .formato = F::N, .largura = 6, .coluna = "CODLO"}};
// The kind of identification comes first, then whichever creditor code applies to the row. It is
// built from kCodigoCredor and must stay below it: objects at this level are initialised in the
// order they are defined, and a list read too early would not be filled yet.
const Elementos kCredor =
    Elementos{{.nome = "tipoidentificacao", .formato = F::N, .largura = 2, .coluna = "FORN_TIPO"}} +
    kCodigoCredor;
// Number before year. Types 9 and 11 write the year first, so they spell the two elements out
// themselves.
const Elementos kEmpenho = {{.nome = "numempenho", .formato = F::N, .largura = 8, .coluna = "NDOC"},
                            {.nome = "anoempenho", .formato = F::N, .largura = 4, .coluna = "ANO_DOC"}};
// Needs the alias UG, which comes from kColUG. The entity's number is also selected as cnpjgestora
// for every type, but under that other name this element would not find it.
const Elementos kUnidadeGestora = {
    {.nome = "codigounidadegestora", .formato = F::N, .largura = 14, .coluna = "UG"}};
// Written without a condition. Type 9 declares its own pair because there both elements depend on
// kSemCompetencia.
const Elementos kCompetencia = {
    {.nome = "anocompetencia", .formato = F::N, .largura = 4, .coluna = "EXERC_COMPET"},
    {.nome = "mescompetencia", .formato = F::N, .largura = 2, .coluna = "MES"}};
// The two columns exist only in the query of a type whose estornos flag is true, now 36, 38 and
// 43. Using this group and setting that flag have to go together.
const Elementos kEstornos = {
    {.nome = "estornomovimentodebito", .formato = F::V, .largura = 17, .coluna = "ESTORNODEB"},
    {.nome = "estornomovimentocredito", .formato = F::V, .largura = 17, .coluna = "ESTORNOCRED"}};
// Reads the aliases ANOPROC and PROCESSO that anoProcesso and numeroProcesso give their
// expressions. Type 28 declares its own pair because its number changes width with the exercise.
const Elementos kProcesso = {{.nome = "anoprocesso", .formato = F::N, .largura = 4, .coluna = "ANOPROC"},
                             {.nome = "numprocesso", .formato = F::N, .largura = 16, .coluna = "PROCESSO"}};
// Fifteen elements: 2 + 4 + 5 + 4. They are the whole of type 7 and the head of type 8, so a
// change here alters both.
const Elementos kTipo7 = kOrgao + kPrograma + kDespesa + kFonte;

// Column lists of the detail queries ("C" is the posting, "E" the entity joined a second time).
const QStringList kColFonte = {"C.FONGRUPO", "C.FONCODIGO", "C.FONINDUSO", "C.FONRO"};
// Cuts a code without separators by position: 17180121 gives CATEGORIA 1, ORIGEM 7, ESPECIE 1,
// DET1 8, DET2 01, DET3 2 and TIPO 1. The slices are grouped one by one, but together they still
// tell apart any codes that differ in the first eight characters.
const QStringList kColReceita = {
    "SUBSTRING(C.CODRE FROM 1 FOR 1) AS CATEGORIA", "SUBSTRING(C.CODRE FROM 2 FOR 1) AS ORIGEM",
    "SUBSTRING(C.CODRE FROM 3 FOR 1) AS ESPECIE",   "SUBSTRING(C.CODRE FROM 4 FOR 1) AS DET1",
    "SUBSTRING(C.CODRE FROM 5 FOR 2) AS DET2",      "SUBSTRING(C.CODRE FROM 7 FOR 1) AS DET3",
    "SUBSTRING(C.CODRE FROM 8 FOR 1) AS TIPO"};
// The positions step over a separator after each part: "3.3.90.30.01" gives 3, 3, 90, 30 and 01
// from positions 1, 3, 5-6, 8-9 and 11-12. A code stored without separators would be cut in the
// wrong places.
const QStringList kColDespesa = {
    "SUBSTRING(C.CDCATEC FROM 1 FOR 1) AS CATEGORIA", "SUBSTRING(C.CDCATEC FROM 3 FOR 1) AS GRUPO",
    "SUBSTRING(C.CDCATEC FROM 5 FOR 2) AS MODALIDADE", "SUBSTRING(C.CDCATEC FROM 8 FOR 2) AS ELEMENTO",
    "SUBSTRING(C.CDCATEC FROM 11 FOR 2) AS DESDOBRO"};
const QStringList kColPrograma = {"C.CDFUNCAO", "C.CDSUBFUNCAO", "C.CDPROGRAMA", "C.CDPROJATIV"};
// The organ is derived from the unit: its first four characters followed by "00", so unit 020105
// belongs to organ 020100. The unit itself is selected unchanged.
const QStringList kColOrgao = {"SUBSTRING(C.CODLO FROM 1 FOR 4) || '00' AS CODOR", "C.CODLO"};
// Taken from the TABEMPRESA join that consultaDetalhe writes for every type, so it does not depend
// on the type's own extra join.
const QStringList kColUG = {"TABEMPRESA.CGC AS UG"};
// The order here sets the order of the records, since the detail query sorts by its columns from
// left to right. The order of the elements inside a record comes from kTipo7 and is independent of
// it.
const QStringList kColTipo7 = kColUG + kColOrgao + kColPrograma + kColDespesa + kColFonte;

// The year of a process "number/year" when four characters follow the "/", else the fallback.
QString anoProcesso(const char* reserva) {
    // "123/2024" has its "/" at position 4 and a length of 8; 8 - 4 is 4, so the year is "2024".
    // "123/24" leaves 2 and takes the fallback, as does a process that is null or has no "/". The
    // fallback is an SQL expression, cast to text so that both branches of the CASE have a text
    // type.
    return QStringLiteral("CASE WHEN POSITION('/' IN C.PROCESSO) > 0"
                          " AND CHAR_LENGTH(C.PROCESSO) - POSITION('/' IN C.PROCESSO) >= 4"
                          " THEN SUBSTRING(C.PROCESSO FROM POSITION('/' IN C.PROCESSO) + 1 FOR 4)"
                          " ELSE CAST(%1 AS VARCHAR(11)) END AS ANOPROC")
        .arg(QString::fromLatin1(reserva));
}
// The process number: the text before the "/"; a text of four characters that is the year of the
// posting's date is no number. {ANO_NULO} is the exercise's rule for undated postings. The year is
// compared as text, so a process that is not a number cannot stop the query.
QString numeroProcesso(const char* semProcesso) {
    // The order of the branches matters: null first, then the "/" form, then the lone year.
    // "123/2024" gives "123"; "2024" on a posting dated 2024 gives null, and on one dated 2023 it
    // stays "2024". The argument is the SQL used when there is no process, a column or NULL. The
    // mark {ANO_NULO} stays in the text until consultaDetalhe, which knows the exercise, replaces
    // it.
    return QStringLiteral("CASE WHEN C.PROCESSO IS NULL THEN %1"
                          " WHEN POSITION('/' IN C.PROCESSO) > 0"
                          " THEN SUBSTRING(C.PROCESSO FROM 1 FOR POSITION('/' IN C.PROCESSO) - 1)"
                          " WHEN CHAR_LENGTH(C.PROCESSO) = 4 AND ({ANO_NULO}"
                          "C.PROCESSO = CAST(EXTRACT(YEAR FROM C.DATA_XML) AS VARCHAR(4))) THEN NULL"
                          " ELSE C.PROCESSO END AS PROCESSO")
        .arg(QString::fromLatin1(semProcesso));
}
// The output takes the reference date when there is one, under the alias DATA_XML. numeroProcesso
// still compares with the posting's own date, because it names C.DATA_XML with its qualifier.
const QString kDataReferencia = QStringLiteral("COALESCE(C.DTREF, C.DATA_XML) AS DATA_XML");
// One column list for types 24, 25 and 26, which differ in their elements alone. The fallback of
// the process year is the year of DTREF itself, not of the coalesced date, so a process without a
// year on a row with no DTREF leaves ANOPROC null.
const QStringList kColConvenio = QStringList{"C.FORN_TIPO",
                                             "C.FORN_IDENT",
                                             anoProcesso("EXTRACT(YEAR FROM C.DTREF)"),
                                             numeroProcesso("C.NDOC"),
                                             "C.ANO_CONV",
                                             "C.NUMCONV",
                                             kDataReferencia};

// Entidade joins TABEMPRESA a second time as "E", Cliente joins CADCLI as "X". Both are inner
// joins, so the choice decides which postings are summed as well as which columns are available: a
// posting without a match drops out of the balances.
enum class TJuncao { Nenhuma, Entidade, Cliente };

// One type in a range of exercises. colunas and elementos meet by alias, not by position: each
// column an element names has to be selected here or be among the columns consultaDetalhe adds.
// The rows are written as positional initialisers, so a new field belongs after the existing ones
// and needs a default.
struct TTipoCC {
    int numero;
    // A set of exercises tested with "&". A number may have several rows as long as their ranges
    // do not overlap: type 2 has Ate2025 and Desde2026, type 32 has Ate2024 and Desde2025. With an
    // overlap, tipoNaFaixa would take the earlier row.
    TFaixas faixas;
    TJuncao juncao;
    // Adding a column can split one record into several, even if no element writes it, because
    // each distinct combination of values becomes a row with its own sums.
    QStringList colunas; // select list, one expression each; the detail query groups by all of them
    Elementos elementos;
    bool estornos = false; // the reversal sums ESTORNODEB and ESTORNOCRED
    // False for types 25, 34 and 35. This affects TiposNaTela alone: an account with one of these
    // types still gets its records.
    bool naLista = true;   // offered in the screen's list of types
    // Left empty in the rows below and filled from elementos once the table is complete.
    TGrupo grupo{};        // the elements as the record writes them
};

// Built at the first call, once, and kept until the program ends. Other functions hand out
// pointers to its rows and groups, which stay valid because the vector is constant from then on.
const std::vector<TTipoCC>& tipos() {
    // The lambda lets the rows be completed while the vector can still be changed, before it
    // becomes the constant table.
    static const std::vector<TTipoCC> t = [] {
        using J = TJuncao;
        // The head shared by both rows of type 2. CGC is selected from "E", so these rows need the
        // join Entidade.
        const Elementos banco = {
            {.nome = "codigocnpj", .formato = F::N, .largura = 14, .coluna = "CGC"},
            {.nome = "codigobanco", .formato = F::N, .largura = 3, .coluna = "BANCO"},
            {.nome = "codigoagencia", .formato = F::T, .largura = 10, .coluna = "AGENCIA"}};
        // ANOLIQ has two sources: type 15 takes the year of DATA_XML, types 17 and 19 give
        // EXERC_COMPET that alias. Type 39 selects EXERC_COMPET under its own name and therefore
        // declares its own elements.
        const Elementos liquidacao = {
            {.nome = "numliquidacao", .formato = F::N, .largura = 8, .coluna = "NUMLIQ"},
            {.nome = "anoliquidacao", .formato = F::N, .largura = 4, .coluna = "ANOLIQ"}};
        // Year before number. Type 25 writes the number first, so it does not use this group.
        const Elementos convenio = {
            {.nome = "anoconvenio", .formato = F::N, .largura = 4, .coluna = "ANO_CONV"},
            {.nome = "numconvenio", .formato = F::N, .largura = 16, .coluna = "NUMCONV"}};
        // Kept apart from the rest of type 32 because from 2025 on the kind of contracting stands
        // between the process and these three elements.
        const Elementos contrato32 = {
            {.nome = "anocontrato", .formato = F::N, .largura = 4, .coluna = "ANO_CONTRATO"},
            {.nome = "numcontrato", .formato = F::N, .largura = 16, .coluna = "NUMCONTRATO"},
            {.nome = "data", .formato = F::D, .largura = 10, .coluna = "DATA_XML"}};
        // Differs from kCredor in the kind of identification, which type 32 writes with format T
        // instead of N; the creditor code follows the same rule.
        const Elementos credor32 =
            Elementos{{.nome = "tipoidentificacao", .formato = F::T, .largura = 2, .coluna = "FORN_TIPO"}} +
            kCodigoCredor;
        // Common to both rows of type 32. The later row adds C.TIPO_MOV, which changes the
        // grouping too: two postings that differ in TIPO_MOV alone are summed into one record up
        // to 2024 and give two records from 2025 on.
        const QStringList colunas32 =
            QStringList{"TABEMPRESA.CGC AS UG", "C.BALCO", "C.FORN_TIPO", "C.FORN_IDENT"} + kColFonte +
            QStringList{anoProcesso("C.ANO_DOC"), numeroProcesso("C.NDOC")} + "C.ANO_CONTRATO" +
            "C.NUMCONTRATO" + "C.DATA_XML";
        // Shared by types 38 and 43, where TIPO_MOV is written as fundorecebedor. Type 36 reads
        // the same column as regimeprevidenciario.
        const QStringList colunasRegime = kColUG + "C.EXERC_COMPET" + "C.MES" + "C.TIPO_MOV";
        // Rows stand in ascending order of number, and the lists of types take their order from
        // here. Examples of what the expressions yield: type 3 reads a null FONGRUPO as '1' and a
        // null FONCODIGO as '500', so such postings join those with the explicit values; type 2
        // from 2026 splits account "12345-6" into 12345 and 6, the digit giving way to DVCONTA_XML
        // when that is filled. The two trailing booleans, where present, are estornos and naLista.
        std::vector<TTipoCC> v{
            {1, Todas, J::Nenhuma, kColFonte, kFonte},
            {2, Ate2025, J::Entidade,
             QStringList{"E.CGC AS CGC", "C.BANCO", "C.AGENCIA", "C.CONTA"} + kColFonte,
             banco +
                 Elementos{
                     {.nome = "numerocontabancaria", .formato = F::T, .largura = 15, .coluna = "CONTA"}} +
                 kFonte},
            {2, Desde2026, J::Entidade,
             QStringList{
                 "E.CGC AS CGC", "C.BANCO", "C.AGENCIA",
                 // The agency's check digit: the next-to-last character of the agency.
                 "COALESCE(C.DVAGENCIA, CASE WHEN CHAR_LENGTH(C.AGENCIA) > 1 THEN SUBSTRING(C.AGENCIA "
                 "FROM CHAR_LENGTH(C.AGENCIA) - 1 FOR 1) ELSE '' END) AS DVAGENCIA",
                 "CASE WHEN POSITION('-' IN C.CONTA) > 0 THEN SUBSTRING(C.CONTA FROM 1 FOR "
                 "POSITION('-' IN C.CONTA) - 1) ELSE C.CONTA END AS CONTA",
                 "COALESCE(C.DVCONTA_XML, SUBSTRING(C.CONTA FROM POSITION('-' IN C.CONTA) + 1 FOR 1)) "
                 "AS DVCONTA"} +
                 kColFonte,
             banco +
                 Elementos{{.nome = "digitoverificadoragencia",
                            .formato = F::T,
                            .largura = 1,
                            .coluna = "DVAGENCIA"},
                           {.nome = "numerocontabancaria", .formato = F::T, .largura = 15, .coluna = "CONTA"},
                           {.nome = "digitoverificadorcontabancaria",
                            .formato = F::T,
                            .largura = 1,
                            .coluna = "DVCONTA"}} +
                 kFonte},
            {3, Todas, J::Nenhuma,
             QStringList{"C.FORN_TIPO", "C.FORN_IDENT", "COALESCE(C.FONGRUPO, '1') AS FONGRUPO",
                         "COALESCE(C.FONCODIGO, '500') AS FONCODIGO", "C.FONINDUSO", "C.FONRO"},
             kCredor + kFonte},
            {4, Todas, J::Nenhuma, kColReceita, kReceita},
            {5, Todas, J::Nenhuma, kColReceita + kColFonte + "C.MES",
             kReceita + kFonte + Elementos{{.nome = "mes", .formato = F::N, .largura = 2, .coluna = "MES"}}},
            {6, Todas, J::Nenhuma, kColReceita + kColFonte, kReceita + kFonte},
            {7, Todas, J::Entidade, kColTipo7, kTipo7},
            {8, Todas, J::Entidade,
             kColTipo7 + QStringList{"C.TIPO_MOV", "C.NDOC", "C.DECRETO_DATA", "C.TIPO", "C.DECRETO",
                                     "EXTRACT(YEAR FROM C.DECRETO_DATA) AS ANO_DECRETO", "C.ATO_DATA",
                                     "EXTRACT(YEAR FROM C.ATO_DATA) AS ANOATO",
                                     "CASE WHEN TRIM(COALESCE(C.TIPOATO, '02')) SIMILAR TO '[0-9]+' THEN "
                                     "CAST(COALESCE(C.TIPOATO, '02') AS INTEGER) ELSE -1 END AS TIPOATO"},
             kTipo7 +
                 Elementos{
                     {.nome = "tipoalteracao", .formato = F::N, .largura = 1, .coluna = "TIPO_MOV"},
                     {.nome = "nleiautorizativa", .formato = F::N, .largura = 8, .coluna = "NDOC"},
                     {.nome = "anoleiautorizativa", .formato = F::N, .largura = 4, .coluna = "ANO_DECRETO"},
                     {.nome = "datapublicacaoleiautorizativa",
                      .formato = F::D,
                      .largura = 10,
                      .coluna = "DECRETO_DATA"},
                     {.nome = "tipoleiautorizativa", .formato = F::N, .largura = 1, .coluna = "TIPO"},
                     {.nome = "natooficial", .formato = F::T, .largura = 8, .coluna = "DECRETO"},
                     {.nome = "anoatooficial", .formato = F::N, .largura = 4, .coluna = "ANOATO"},
                     {.nome = "datapublicacaoatooficial",
                      .formato = F::D,
                      .largura = 10,
                      .coluna = "ATO_DATA"},
                     {.nome = "tipoatooficial",
                      .formato = F::N,
                      .largura = 1,
                      .coluna = "TIPOATO",
                      .mapeia = inteiroDaConsulta}}},
            {9, Todas, J::Nenhuma,
             QStringList{"C.ANO_DOC", "C.NDOC", "C.TPEM_NDOC"} + kColOrgao + kColPrograma + kColDespesa +
                 kColFonte +
                 QStringList{"C.FORN_TIPO", "C.FORN_IDENT", "C.REGIMEDESPESA", "C.DATA_XML",
                             "COALESCE(C.EXERC_COMPET, EXTRACT(YEAR FROM C.DATA_XML)) AS EXERC_COMPET",
                             "COALESCE(C.MES, EXTRACT(MONTH FROM C.DATA_XML)) AS MES"},
             Elementos{{.nome = "anoempenho", .formato = F::N, .largura = 4, .coluna = "ANO_DOC"},
                       {.nome = "numempenho", .formato = F::N, .largura = 8, .coluna = "NDOC"},
                       {.nome = "tipoempenho", .formato = F::N, .largura = 2, .coluna = "TPEM_NDOC"}} +
                 kOrgaoComoVem + kPrograma + kDespesa + kFonte + kCredor +
                 Elementos{{.nome = "tiporegimeexecucaodespesa",
                            .formato = F::N,
                            .largura = 1,
                            .coluna = "REGIMEDESPESA"},
                           {.nome = "dataemissao", .formato = F::D, .largura = 10, .coluna = "DATA_XML"},
                           {.nome = "anocompetencia",
                            .formato = F::N,
                            .largura = 4,
                            .coluna = "EXERC_COMPET",
                            .omiteSe = kSemCompetencia},
                           {.nome = "mescompetencia",
                            .formato = F::N,
                            .largura = 2,
                            .coluna = "MES",
                            .omiteSe = kSemCompetencia}}},
            {11, Todas, J::Nenhuma, QStringList{"C.ANO_DOC", "C.NDOC", "C.DATA_XML"},
             Elementos{{.nome = "anoempenho", .formato = F::N, .largura = 4, .coluna = "ANO_DOC"},
                       {.nome = "numempenho", .formato = F::N, .largura = 8, .coluna = "NDOC"},
                       {.nome = "dataemissao", .formato = F::D, .largura = 10, .coluna = "DATA_XML"}}},
            {12, Todas, J::Nenhuma,
             QStringList{anoProcesso("C.ANO_DOC"), numeroProcesso("C.NDOC")} + kColOrgao + kColPrograma +
                 kColDespesa + kColFonte + "C.DATA_XML",
             kProcesso + kOrgaoComoVem + kPrograma + kDespesa + kFonte +
                 Elementos{{.nome = "dataemissao", .formato = F::D, .largura = 10, .coluna = "DATA_XML"}}},
            {13, Todas, J::Nenhuma, kColOrgao + kColPrograma + kColDespesa + kColFonte,
             kOrgaoComoVem + kPrograma + kDespesa + kFonte},
            {14, Todas, J::Nenhuma, QStringList{"C.ANO_DOC", "C.NDOC"}, kEmpenho},
            {15, Todas, J::Nenhuma,
             QStringList{"C.NDOC", "C.ANO_DOC", "C.NUMLIQ", "EXTRACT(YEAR FROM C.DATA_XML) AS ANOLIQ",
                         "C.DATA_XML", "C.VENCIMENTO"},
             kEmpenho + liquidacao +
                 Elementos{
                     {.nome = "dataliquidacao", .formato = F::D, .largura = 10, .coluna = "DATA_XML"},
                     {.nome = "datavencimento", .formato = F::D, .largura = 10, .coluna = "VENCIMENTO"}}},
            {17, Todas, J::Entidade,
             QStringList{"C.NDOC", "C.ANO_DOC"} + kColFonte +
                 QStringList{"C.NUMLIQ", "C.EXERC_COMPET AS ANOLIQ", "C.DATA_XML", "C.VENCIMENTO"},
             kEmpenho + kFonte + liquidacao +
                 Elementos{
                     {.nome = "dataliquidacao", .formato = F::D, .largura = 10, .coluna = "DATA_XML"},
                     {.nome = "datavencimento", .formato = F::D, .largura = 10, .coluna = "VENCIMENTO"}}},
            {18, Todas, J::Entidade, kColUG + "C.NDOC" + "C.ANO_DOC" + kColFonte + "C.DATA_XML",
             kUnidadeGestora + kEmpenho + kFonte +
                 Elementos{{.nome = "datainscricao", .formato = F::D, .largura = 10, .coluna = "DATA_XML"}}},
            {19, Todas, J::Nenhuma,
             QStringList{"C.NDOC", "C.ANO_DOC", "C.NUMLIQ", "C.EXERC_COMPET AS ANOLIQ", "C.DTREF",
                         "C.VENCIMENTO", "C.DATA_XML"},
             kEmpenho + liquidacao +
                 Elementos{{.nome = "dataliquidacao", .formato = F::D, .largura = 10, .coluna = "DTREF"},
                           {.nome = "datavencimento", .formato = F::D, .largura = 10, .coluna = "VENCIMENTO"},
                           {.nome = "datapagamento", .formato = F::D, .largura = 10, .coluna = "DATA_XML"}}},
            {20, Todas, J::Entidade, kColUG + "C.NDOC" + "C.ANO_DOC" + kColFonte + "C.DATA_XML",
             kUnidadeGestora + kEmpenho + kFonte +
                 Elementos{{.nome = "data", .formato = F::D, .largura = 10, .coluna = "DATA_XML"}}},
            {24, Todas, J::Nenhuma, kColConvenio,
             kCredor + kProcesso + convenio +
                 Elementos{{.nome = "datacelebracao", .formato = F::D, .largura = 10, .coluna = "DATA_XML"}}},
            {25, Desde2025, J::Nenhuma, kColConvenio,
             kCredor + kProcesso +
                 Elementos{{.nome = "numconvenio", .formato = F::N, .largura = 16, .coluna = "NUMCONV"},
                           {.nome = "anoconvenio", .formato = F::N, .largura = 4, .coluna = "ANO_CONV"},
                           {.nome = "dataconcessao", .formato = F::D, .largura = 10, .coluna = "DATA_XML"}},
             false, false},
            {26, Todas, J::Nenhuma, kColConvenio,
             kCredor + kProcesso + convenio +
                 Elementos{
                     {.nome = "datarecebimento", .formato = F::D, .largura = 10, .coluna = "DATA_XML"}}},
            {27, Todas, J::Nenhuma,
             QStringList{anoProcesso("EXTRACT(YEAR FROM C.DTREF)"), numeroProcesso("NULL"), "C.ANO_CONV",
                         "C.NUMCONV", kDataReferencia},
             kProcesso + convenio +
                 Elementos{{.nome = "dataprestacao", .formato = F::D, .largura = 10, .coluna = "DATA_XML"}}},
            {28, Desde2025, J::Nenhuma,
             QStringList{"C.CONTRATO_PNCP", "C.NUMEROATO", "C.ATO_ANO", "C.TIPO_MOV", "C.FORN_TIPO",
                         "C.FORN_IDENT", anoProcesso("EXTRACT(YEAR FROM C.DTREF)"), numeroProcesso("C.NDOC"),
                         "C.NUMCONTRATO", "C.ANO_CONTRATO"},
             Elementos{
                 {.nome = "idcontratopncp", .formato = F::T, .largura = 28, .coluna = "CONTRATO_PNCP"},
                 {.nome = "numeroinstrumentoconvocatorio",
                  .formato = F::N,
                  .largura = 16,
                  .coluna = "NUMEROATO"},
                 {.nome = "anoinstrumentoconvocatorio", .formato = F::N, .largura = 4, .coluna = "ATO_ANO"},
                 {.nome = "tipocontratacao", .formato = F::N, .largura = 2, .coluna = "TIPO_MOV"},
                 {.nome = "numeroinstrumentocontratacao",
                  .formato = F::N,
                  .largura = 20,
                  .coluna = "NUMCONTRATO"},
                 {.nome = "anoinstrumentocontratacao",
                  .formato = F::N,
                  .largura = 4,
                  .coluna = "ANO_CONTRATO"},
                 {.nome = "anoprocesso", .formato = F::N, .largura = 4, .coluna = "ANOPROC"},
                 {.nome = "numprocesso",
                  .formato = F::N,
                  .largura = 16,
                  .coluna = "PROCESSO",
                  .faixas = Em2025},
                 {.nome = "numprocesso",
                  .formato = F::N,
                  .largura = 26,
                  .coluna = "PROCESSO",
                  .faixas = Desde2026}} +
                 kCredor},
            {29, Todas, J::Entidade, kColUG + "C.FORN_IDENT AS cnpjgestorafavorecida" + kColOrgao,
             Elementos{{.nome = "codigounidadegestorafavorecida",
                        .formato = F::N,
                        .largura = 14,
                        .coluna = "cnpjgestorafavorecida"},
                       {.nome = "codigoorgaofavorecido", .formato = F::T, .largura = 6, .coluna = "CODOR"},
                       {.nome = "codigounidadeorcamentariafavorecida",
                        .formato = F::N,
                        .largura = 6,
                        .coluna = "CODLO"}}},
            {30, Todas, J::Entidade, kColUG + "C.FORN_IDENT AS cnpjgestoraconcessora" + kColOrgao,
             Elementos{{.nome = "codigounidadegestoraconcessora",
                        .formato = F::N,
                        .largura = 14,
                        .coluna = "cnpjgestoraconcessora"},
                       {.nome = "codigoorgaoconcessor", .formato = F::T, .largura = 6, .coluna = "CODOR"},
                       {.nome = "codigounidadeorcamentariaconcessora",
                        .formato = F::N,
                        .largura = 6,
                        .coluna = "CODLO"}}},
            {32, Ate2024, J::Nenhuma, colunas32, credor32 + kFonte + kProcesso + contrato32},
            {32, Desde2025, J::Nenhuma, colunas32 + "C.TIPO_MOV",
             credor32 + kFonte + kProcesso +
                 Elementos{{.nome = "tipocontratacao", .formato = F::N, .largura = 2, .coluna = "TIPO_MOV"}} +
                 contrato32},
            {34, Todas, J::Cliente,
             QStringList{"C.FORN_IDENT", "C.TIPO_RECURSO", "C.CDFUNCAO", "C.CDSUBFUNCAO"} + kColDespesa +
                 "C.TIPO_MOV AS detsiopesiops" + kColFonte + "C.EXERC_COMPET",
             Elementos{
                 {.nome = "codigocnpjconsorcio", .formato = F::T, .largura = 14, .coluna = "FORN_IDENT"},
                 {.nome = "tiporecursoconsorcio", .formato = F::N, .largura = 5, .coluna = "TIPO_RECURSO"},
                 {.nome = "funcao", .formato = F::N, .largura = 2, .coluna = "CDFUNCAO"},
                 {.nome = "subfuncao", .formato = F::N, .largura = 3, .coluna = "CDSUBFUNCAO"}} +
                 kDespesa +
                 Elementos{{.nome = "detsiopesiops",
                            .formato = F::T,
                            .largura = 1,
                            .origem = TOrigem::Constante,
                            .constante = ""}} +
                 kFonte +
                 Elementos{{.nome = "anodotacao", .formato = F::N, .largura = 4, .coluna = "EXERC_COMPET"}},
             false, false},
            {35, Todas, J::Nenhuma, QStringList{"C.FORN_IDENT"} + kColFonte,
             Elementos{
                 {.nome = "codigocnpjconsorcio", .formato = F::T, .largura = 14, .coluna = "FORN_IDENT"}} +
                 kFonte,
             false, false},
            {36, Todas, J::Entidade,
             kColUG + "C.BALCO" + "C.TIPO_MOV" + "C.EXERC_COMPET" + "C.MES" + "C.CODCONTRIBUICAO" +
                 kColFonte + "C.DIVIDACONSOLIDADA",
             kUnidadeGestora +
                 Elementos{
                     {.nome = "regimeprevidenciario", .formato = F::N, .largura = 1, .coluna = "TIPO_MOV"}} +
                 kCompetencia + kEstornos + kTipoContribuicaoRegime + kFonte +
                 Elementos{{.nome = "dividaconsolidada",
                            .formato = F::T,
                            .largura = 1,
                            .coluna = "DIVIDACONSOLIDADA"}},
             true},
            {38, Todas, J::Entidade, colunasRegime + "C.CODCONTRIBUICAO" + kColReceita,
             kUnidadeGestora + kCompetencia + kEstornos +
                 Elementos{{.nome = "fundorecebedor", .formato = F::N, .largura = 1, .coluna = "TIPO_MOV"},
                           {.nome = "tipocontribuicao",
                            .formato = F::N,
                            .largura = 1,
                            .coluna = "CODCONTRIBUICAO"}} +
                 kReceita,
             true},
            {39, Todas, J::Entidade,
             kColUG + "C.NDOC" + "C.ANO_DOC" + kColFonte +
                 QStringList{"C.NUMLIQ", "C.EXERC_COMPET", "C.DTREF", "C.VENCIMENTO", "C.DATA_XML"},
             kUnidadeGestora + kEmpenho + kFonte +
                 Elementos{{.nome = "numliquidacao", .formato = F::N, .largura = 8, .coluna = "NUMLIQ"},
                           {.nome = "anoliquidacao", .formato = F::N, .largura = 4, .coluna = "EXERC_COMPET"},
                           {.nome = "dataliquidacao", .formato = F::D, .largura = 10, .coluna = "DTREF"},
                           {.nome = "datavencimento", .formato = F::D, .largura = 10, .coluna = "VENCIMENTO"},
                           {.nome = "datapagamento", .formato = F::D, .largura = 10, .coluna = "DATA_XML"}}},
            {40, Todas, J::Nenhuma, kColUG + kColFonte + "C.DIVIDACONSOLIDADA",
             kFonte + Elementos{{.nome = "dividaconsolidada",
                                 .formato = F::N,
                                 .largura = 1,
                                 .coluna = "DIVIDACONSOLIDADA"}}},
            {41, Todas, J::Nenhuma,
             QStringList{"C.FORN_TIPO", "C.FORN_IDENT"} + kColFonte + "C.DIVIDACONSOLIDADA",
             kCredor + kFonte +
                 Elementos{{.nome = "dividaconsolidada",
                            .formato = F::N,
                            .largura = 1,
                            .coluna = "DIVIDACONSOLIDADA"}}},
            {42, Todas, J::Nenhuma, kColReceita + kColFonte, kReceita + kFonte},
            {43, Todas, J::Entidade, colunasRegime + kColReceita + kColFonte,
             kUnidadeGestora + kCompetencia + kEstornos +
                 Elementos{{.nome = "fundorecebedor", .formato = F::N, .largura = 1, .coluna = "TIPO_MOV"}} +
                 kReceita + kFonte,
             true},
        };
        // Runs after the last row is in place and by reference, since a loop over copies would
        // leave the groups in the table empty.
        for (TTipoCC& x : v)
            x.grupo.elementos = x.elementos;
        return v;
    }();
    return t;
}

// Null when the number has no row in the exercise, as for type 25 in 2024 or the -1 of NumeroTipo.
// Callers have to test the result before using it.
const TTipoCC* tipoNaFaixa(TFaixa faixa, int numero) {
    for (const TTipoCC& t : tipos())
        if (t.numero == numero && (t.faixas & faixa))
            return &t;
    return nullptr;
}

const QString kArquivo = QStringLiteral("balancorr.xml");

// The account's class is its first digit. The answer decides both whether a row of zeros is kept
// and whether the surplus indicator is written; an empty code belongs to neither class.
bool patrimonial(const QString& conta) {
    return conta.startsWith(u'1') || conta.startsWith(u'2');
}

// LIKE pattern of a typed prefix: "%" and "_" match themselves.
QString prefixoLike(const QString& prefixo) {
    QString p = prefixo;
    // The backslash has to be doubled first: done last, it would also double the ones just placed
    // before "%" and "_". The prefix 1_1 becomes 1\_1, which matches an underscore and not any
    // character, given the ESCAPE clause of consultaContas.
    p.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    // This last "%" stays unescaped and is what turns the text into a search by prefix.
    return p + u'%';
}

// Gives one row for each account, entity, indicator and type. The outer DISTINCT is needed
// although the subquery has one: a posting with a null ISF on an account whose chart says F and
// another posting with ISF F are two rows inside and one outside. Without it the account would
// come twice, and each time its detail query, which applies the same fallback, would sum both
// postings.
QString consultaContas(const TContextoLayout& c) {
    // The postings' distinct accounts, indicators and entities first, and only those few rows
    // joined with the chart: joining and sorting every posting of the period cost the file as much
    // as a fifth of all its detail queries.
    QString sql = QStringLiteral("SELECT DISTINCT A.BALCO AS codigocontabil, B.D_C,\n"
                                 "  COALESCE(A.ISF, B.IDENTIFICADOR_SUP_FINAN) AS indicadorsuperavitfinanceiro,\n"
                                 "  COALESCE(CAST(B.TAG AS VARCHAR(11)), SUBSTRING(B.ESPECIFIC FROM 1 FOR 4)) AS CC,\n"
                                 "  A.CGC AS cnpjgestora\n"
                                 "FROM (SELECT DISTINCT C.BALCO, C.ISF, TABEMPRESA.CGC\n"
                                 "  FROM CONDIA_TCE C\n"
                                 "  JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = C.UG AND TABEMPRESA.DB = C.DB\n"
                                 "  WHERE C.DATAE <= :DTFIM ");
    // Added while the subquery is still open, so it restricts the postings before the join with
    // the chart. consultaDetalhe adds the same text, which keeps the two queries on the same
    // entities.
    sql += c.porCodAudesp("TABEMPRESA");
    // The parameter :CONTA exists only when a prefix was typed, so the code that binds it has to
    // look for it first. It stands inside the subquery, where it reduces the postings read.
    if (!c.dados().prefixoConta.trimmed().isEmpty())
        sql += QStringLiteral(" AND C.BALCO LIKE :CONTA ESCAPE '\\' ");
    // An inner join: an account with postings but no row in the chart gets no record, and neither
    // does one whose TIPO is not A.
    sql += QStringLiteral(") A\n"
                          "JOIN CONPLA_TCE B ON B.BALCO = A.BALCO\n"
                          "WHERE B.TIPO = 'A' ");
    const QString tipo = c.dados().tipoContaCorrente;
    // A choice without "(" sets no filter. The parentheses are part of the text sought, so "(1)"
    // does not find "(11)". The search looks at ESPECIFIC and not at TAG, although TAG comes first
    // in deciding the type the account is written under.
    if (!tipo.trimmed().isEmpty() && tipo.contains(u'('))
        sql += QStringLiteral(" AND POSITION(:ESPECIFIC IN B.ESPECIFIC) > 0 ");
    // The account, then entity and indicator: files are reproducible.
    return sql + QStringLiteral("\nORDER BY 1, 5, 3, 4");
}

// Builds the query of one type for one account, entity and indicator, all bound as parameters. A
// posting without its own ISF takes the chart's, as in consultaContas, so it lands under the
// indicator its account row shows. Postings after :DTFIM are left out, and in an ordinary run
// those with IE of 30 or more as well; the closing run has no such upper limit.
QString consultaDetalhe(const TTipoCC& t, const TContextoLayout& c) {
    const bool fechamento = c.fechamento();
    // In an ordinary run IE up to 1 is opening whatever its date; in the closing run everything
    // below 33 is. A posting with IE 12 dated inside the period is therefore movement in the first
    // case and part of the opening balance in the second.
    const QString abertura = fechamento ? QStringLiteral("C.IE < 33") : QStringLiteral("C.IE <= 1");
    // With the date test in the sums, this range must cover exactly what the opening condition
    // leaves of the selected postings. A gap would lose postings from the closing balance and an
    // overlap would count them twice.
    const QString movimento =
        fechamento ? QStringLiteral("C.IE >= 33") : QStringLiteral("C.IE >= 2 AND C.IE < 30");
    QString colunas = t.colunas.join(QStringLiteral(",\n  "));
    // The types' columns are built once for every exercise, so the rule for undated postings is
    // put in here. For an undated posting with process "2024", the added test makes the number
    // null from 2025 on; up to 2024 the comparison with a null year is not true and "2024" is
    // kept.
    colunas.replace(QStringLiteral("{ANO_NULO}"),
                    c.desde(Em2025) ? QStringLiteral("C.DATA_XML IS NULL OR ") : QString());
    QString grupos;
    // Counts one position more than the type's columns, for cnpjgestora right after them: type 1
    // has four columns and gets "1, 2, 3, 4, 5". Using positions avoids repeating the long CASE
    // expressions in GROUP BY and ORDER BY.
    for (qsizetype i = 1; i <= t.colunas.size() + 1; ++i)
        grupos += (i > 1 ? QStringLiteral(", ") : QString()) + QString::number(i);
    // cnpjgestora has to follow the type's columns directly, before any sum: the last grouping
    // position points at it, and an aggregate there would make the query invalid.
    QString sql =
        QStringLiteral("SELECT ") + colunas + QStringLiteral(",\n  TABEMPRESA.CGC AS cnpjgestora,\n");
    // Placed after cnpjgestora so that the grouping positions do not move. kEstornos reads these
    // two aliases.
    if (t.estornos)
        sql += QStringLiteral("  SUM(CASE WHEN C.ESTORNO = 'S' THEN C.DEBIT ELSE 0 END) AS ESTORNODEB,\n"
                              "  SUM(CASE WHEN C.ESTORNO = 'S' THEN C.CREDI ELSE 0 END) AS ESTORNOCRED,\n");
    // INI is signed by the account's nature: debits of 100 and credits of 30 give 70 on an account
    // of nature D and -70 on any other. DEB and CRE are plain sums without that sign. A posting
    // dated before :DTINI goes to INI whatever its IE, and the movement sums require the opposite
    // date test, so no posting is in both. The arguments apply to this literal alone, not to the
    // text already in sql.
    sql += QStringLiteral(
               "  SUM(CASE WHEN %1 OR C.DATAE < :DTINI\n"
               "      THEN IIF(P.D_C = 'D', C.DEBIT - C.CREDI, C.CREDI - C.DEBIT) ELSE 0 END) AS INI,\n"
               "  SUM(CASE WHEN %2 AND C.DATAE >= :DTINI THEN C.DEBIT ELSE 0 END) AS DEB,\n"
               "  SUM(CASE WHEN %2 AND C.DATAE >= :DTINI THEN C.CREDI ELSE 0 END) AS CRE\n"
               "FROM CONDIA_TCE C\n"
               "JOIN CONPLA_TCE P ON P.BALCO = C.BALCO\n")
               .arg(abertura, movimento);
    // For Nenhuma neither branch adds anything, so the columns of such a type may refer to C, P
    // and TABEMPRESA but not to E or X.
    if (t.juncao == TJuncao::Entidade)
        sql += QStringLiteral("JOIN TABEMPRESA E ON E.EMPRESA = C.UG\n");
    else if (t.juncao == TJuncao::Cliente)
        sql += QStringLiteral("JOIN CADCLI X ON X.DB = C.DB\n");
    // "C.UG + 0": the postings are found through their account, not through every posting of the
    // entity.
    sql += QStringLiteral("JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = C.UG + 0 AND TABEMPRESA.DB = C.DB\n"
                          "WHERE C.BALCO = :BALCO ") +
           c.porCodAudesp("TABEMPRESA") +
           QStringLiteral(" AND TABEMPRESA.CGC = :CNPJ\n"
                          "  AND COALESCE(C.ISF, P.IDENTIFICADOR_SUP_FINAN, '') = :ISF\n"
                          "  AND C.DATAE <= :DTFIM") +
           (fechamento ? QString() : QStringLiteral(" AND C.IE < 30"));
    // Detail rows in the order of their own values, so that files are reproducible.
    return sql + QStringLiteral("\nGROUP BY ") + grupos + QStringLiteral("\nORDER BY ") + grupos;
}

// Serves as the layout's precondition: a blank entity is reported, both as an error and as a
// message, and false returned.
bool entidadeEscolhida(const TContextoLayout& c) {
    if (!c.entidade().trimmed().isEmpty())
        return true;
    c.erro(3, kArquivo, QString(),
           QStringLiteral(
               "Entidade Contábil VAZIA para gerar PPA/LDO/LOA/CDDR/Fornecedor/Balancete/Responsável"),
           QStringLiteral("Informar aba >> Gerador de Arquivos >>  Entidade Contábil "));
    c.mensagem(QStringLiteral("Entidade Contábil não informada para gerar Conta Corrente"));
    return false;
}

// The type of an account row; null for a row without a type of its own in the exercise.
const TTipoCC* tipoDaLinha(const TContextoLayout& c, TFDQuery& conta) {
    // Two steps can end in null: a text without a leading digit becomes -1, which no row has, and
    // a number may have no row in this exercise. "(07)" and "7" lead to the same type.
    return tipoNaFaixa(c.faixa(), Balancorr::NumeroTipo(conta.FieldByName("CC").AsString()));
}

// An account row is read when it has a type: a blank one is passed over, one that is no number is
// reported.
bool temTipo(const TContextoLayout& c, TFDQuery& q) {
    const QString cc = q.FieldByName("CC").AsString();
    // Tested before the number, since NumeroTipo also gives -1 for a blank text and an account
    // without a type would then be reported as an error.
    if (THelperString::Trim(cc).isEmpty())
        return false;
    // "(X)" is reported with its account. A valid number that the exercise does not have, such as
    // 28 in 2024, passes this test and is dropped without a message by the last line.
    if (Balancorr::NumeroTipo(cc) < 0) {
        const QString conta = q.FieldByName("codigocontabil").AsString();
        c.erro(3, kArquivo, conta, QStringLiteral("TIPO DE CONTA CORRENTE INVÁLIDO: ") + cc,
               QStringLiteral("Corrigir a conta corrente da conta ") + conta +
                   QStringLiteral(" no plano de contas "));
        return false;
    }
    // Accepting only rows whose type is found is what lets detalhes and grupoDoTipo count on one
    // afterwards.
    return tipoDaLinha(c, q) != nullptr;
}

// The detail rows of an account row, each a record: the account's postings of the entity and
// indicator grouped by the type's details.
QString detalhes(const TContextoLayout& c, TFDQuery& conta) {
    // The query's text depends on the type, so it is built for each account row. The empty text is
    // for a row without a type, which temTipo has already turned away.
    const TTipoCC* t = tipoDaLinha(c, conta);
    return t ? consultaDetalhe(*t, c) : QString();
}

void ligaDetalhe(const TContextoLayout& c, TFDQuery& conta, TFDQuery& d) {
    // Bound here and not in the list of column parameters because the value is trimmed first, as
    // LigaDetalhe does for its callers.
    d.ParamByName("ISF").setAsString(conta.FieldByName("indicadorsuperavitfinanceiro").AsString().trimmed());
    // Records the detail query under its type number, which tells the many queries of one run
    // apart.
    c.registraSQL(QStringLiteral("balancorr.xml Conta rcorrente:") +
                      QString::number(Balancorr::NumeroTipo(conta.FieldByName("CC").AsString())),
                  d.SQL());
}

// From 2025 a detail with nothing in it is left out, but on accounts of classes 1 and 2.
bool comValores(const TRegistroAtual& r) {
    // Three separate reasons keep the row without looking at its sums: an exercise up to 2024, the
    // option for zero balances, or an account of class 1 or 2. The class is read from the account
    // row, since not every detail query selects the account.
    if (!r.contexto.desde(Em2025) || r.contexto.dados().saldosZerados ||
        patrimonial(r.principal.FieldByName("codigocontabil").AsString()))
        return true;
    const Currency zero;
    // Each sum is tested by itself, not the closing balance: an opening of 0 with debits of 50 and
    // credits of 50 closes at zero but had movement, so it is written.
    return r.linha.FieldByName("INI").AsCurrency() != zero ||
           r.linha.FieldByName("DEB").AsCurrency() != zero || r.linha.FieldByName("CRE").AsCurrency() != zero;
}

// The balances of a detail row: the opening one as summed, the closing one by the account's nature.
Currency inicial(const TRegistroAtual& r) {
    return r.linha.FieldByName("INI").AsCurrency();
}
// INI is already positive on the account's own side, so movement on that side adds. With an
// opening of 100, debits of 30 and credits of 50, nature D closes at 80 and any other at 120. The
// nature comes from the same chart column that signs INI in the detail query; the two have to keep
// the same rule.
Currency final(const TRegistroAtual& r) {
    const Currency ini = inicial(r);
    const Currency deb = r.linha.FieldByName("DEB").AsCurrency();
    const Currency cre = r.linha.FieldByName("CRE").AsCurrency();
    return r.principal.FieldByName("D_C").AsString() == QLatin1String("D") ? ini + deb - cre
                                                                           : ini + cre - deb;
}
// The sign is dropped here because the nature element beside the amount carries it: -70 on an
// account of nature D is written as 70 with nature C.
QString absoluto(const Currency& v) {
    return (v < Currency() ? -v : v).toText();
}
// Needs the signed value: given the result of absoluto, a balance on the opposite side could not
// be recognised.
QString natureza(const TRegistroAtual& r, const Currency& v) {
    return Balancorr::NaturezaSaldo(r.contexto.faixa(), r.principal.FieldByName("codigocontabil").AsString(),
                                    r.principal.FieldByName("D_C").AsString(), v);
}
QString saldoInicial(const TRegistroAtual& r) {
    return absoluto(inicial(r));
}
QString naturezaInicial(const TRegistroAtual& r) {
    return natureza(r, inicial(r));
}
// The amount and its nature are separate elements, each computed from the row by final, so the two
// agree without any stored state.
QString saldoFinal(const TRegistroAtual& r) {
    return absoluto(final(r));
}
QString naturezaFinal(const TRegistroAtual& r) {
    return natureza(r, final(r));
}

// The indicator is written on accounts of classes 1 and 2 only, and then only when it is filled.
bool semIndicador(const TRegistroAtual& r) {
    // Looks at the account row for the indicator, because the detail query uses it as a filter and
    // does not select it. True means the value is not to be shown.
    return !patrimonial(r.principal.FieldByName("codigocontabil").AsString()) ||
           r.principal.FieldByName("indicadorsuperavitfinanceiro").AsString().trimmed().isEmpty();
}

// The type number in two digits, then "N" 3: 001 for type 1.
QString tabela(const TRegistroAtual& r) {
    return QStringLiteral("%1").arg(Balancorr::NumeroTipo(r.principal.FieldByName("CC").AsString()), 2, 10,
                                    QLatin1Char('0'));
}

// Looked up for each record because accounts of different types follow one another in the same
// file. The pointer leads into the table of types, which outlives the generation.
const TGrupo* grupoDoTipo(const TRegistroAtual& r) {
    const TTipoCC* t = tipoDaLinha(r.contexto, r.principal);
    return t ? &t->grupo : nullptr;
}

// The record in its order: five identifying elements, the group of the account's type in the place
// of "tipo", then six for the balances. Those marked principal read the account row; cnpj, DEB and
// CRE read the detail row by column; the opening and closing balances and their natures are
// computed by the rule functions. A new detail column needs an alias that does not collide with
// these.
const std::vector<TElemento> kElementos = {
    {.nome = "cnpj", .formato = F::Livre, .coluna = "cnpjgestora", .mapeia = MapeiaSemMascara},
    {.nome = "idnumregistro", .formato = F::N, .largura = 5, .origem = TOrigem::SEQ},
    {.nome = "codigocontabil", .formato = F::N, .largura = 9, .principal = true},
    {.nome = "indicadorsuperavitfinanceiro",
     .formato = F::T,
     .largura = 1,
     .trocaSe = {.regra = semIndicador},
     .principal = true},
    {.nome = "identificacaotabelacontacorrente",
     .formato = F::N,
     .largura = 3,
     .origem = TOrigem::Regra,
     .regra = tabela},
    {.nome = "tipo", .origem = TOrigem::Grupo, .escolheGrupo = grupoDoTipo},
    {.nome = "saldoinicial", .formato = F::V, .largura = 17, .origem = TOrigem::Regra, .regra = saldoInicial},
    {.nome = "naturezasaldoinicial",
     .formato = F::T,
     .largura = 1,
     .origem = TOrigem::Regra,
     .regra = naturezaInicial},
    {.nome = "movimentodebito", .formato = F::V, .largura = 17, .coluna = "DEB"},
    {.nome = "movimentocredito", .formato = F::V, .largura = 17, .coluna = "CRE"},
    {.nome = "saldofinal", .formato = F::V, .largura = 17, .origem = TOrigem::Regra, .regra = saldoFinal},
    {.nome = "naturezasaldofinal",
     .formato = F::T,
     .largura = 1,
     .origem = TOrigem::Regra,
     .regra = naturezaFinal},
};

} // namespace

namespace Balancorr {

// Expects the value signed by the account's own nature, as INI and final give it. A negative value
// is on the opposite side: nature D with -70 gives C, and any nature other than D gives D.
QString NaturezaSaldo(TFaixa faixa, const QString& conta, const QString& natureza, const Currency& valor) {
    const Currency zero;
    if (valor < zero)
        return natureza == QLatin1String("D") ? QStringLiteral("C") : QStringLiteral("D");
    // Only a zero balance up to 2024 gets past this line. A positive value returns the nature as
    // stored, and so does a zero from 2025 on.
    if (valor > zero || faixa != Ate2024)
        return natureza;
    // For the old rule the stored nature does not count: a zero on account 2... with nature D
    // gives C. An empty account is checked first because at(0) needs a character; it ends as C.
    const QChar c = conta.isEmpty() ? QChar() : conta.at(0);
    return (c == u'1' || c == u'3' || c == u'5' || c == u'7') ? QStringLiteral("D") : QStringLiteral("C");
}

// Reads the leading digits and ignores what follows: "(07)" gives 7, "12A" gives 12, while "(X)"
// and a blank text give -1. Accounts reach it with their TAG or with the first four characters of
// ESPECIFIC, hence the tolerance for parentheses and blanks.
int NumeroTipo(const QString& texto) {
    QString t = texto;
    // Parentheses go before the blanks are trimmed, so that "( 7 )" also becomes 7; trimming first
    // would leave a blank in front of the digit.
    t.remove(u'(').remove(u')');
    t = t.trimmed();
    qsizetype n = 0;
    // Stopping at nine digits keeps the conversion within an int, since 999999999 is below
    // 2147483647. The range '0' to '9' admits no digits of other scripts.
    while (n < t.size() && n < 9 && t.at(n) >= u'0' && t.at(n) <= u'9')
        ++n;
    // A minus sign is not read as part of a number, so a negative result can only mean that no
    // digit was found. "0" gives 0, which is readable but has no row in the table.
    return n == 0 ? -1 : t.left(n).toInt();
}

// The types an account may have in the exercise, including those not offered on the screen. Table
// order is kept and a number is added once, even if several of its rows matched.
QList<int> Tipos(TFaixa faixa) {
    QList<int> r;
    for (const TTipoCC& t : tipos())
        if ((t.faixas & faixa) && !r.contains(t.numero))
            r << t.numero;
    return r;
}

// As Tipos, less the rows with naLista false: 31 of the 33 types up to 2024, where type 25 is
// absent anyway, and 32 of the 35 from 2025 on.
QList<int> TiposNaTela(TFaixa faixa) {
    QList<int> r;
    for (const TTipoCC& t : tipos())
        if ((t.faixas & faixa) && t.naLista && !r.contains(t.numero))
            r << t.numero;
    return r;
}

// Null when the exercise does not have the type. The group belongs to the table of types: the
// caller neither owns nor releases it.
const TGrupo* GrupoDoTipo(TFaixa faixa, int tipo) {
    const TTipoCC* t = tipoNaFaixa(faixa, tipo);
    return t ? &t->grupo : nullptr;
}

// The same text the generation uses for an account of this type, here reached by number instead of
// through an account row. It is empty when the exercise does not have the type, so test it before
// opening a query with it.
QString ConsultaDetalhe(int tipo, const TContextoLayout& ctx) {
    const TTipoCC* t = tipoNaFaixa(ctx.faixa(), tipo);
    return t ? consultaDetalhe(*t, ctx) : QString();
}

// Supplies the values for a query made by ConsultaDetalhe, whose text must already be in q for the
// parameters to exist. It takes the account, entity and indicator directly, where ligaDetalhe
// reads them from the current account row.
void LigaDetalhe(TFDQuery& q, const TContextoLayout& ctx, const QString& conta, const QString& cnpj,
                 const QString& indicador) {
    q.ParamByName("DTINI").setAsDate(ctx.dtIni());
    q.ParamByName("DTFIM").setAsDate(ctx.dtFim());
    q.ParamByName("BALCO").setAsString(conta);
    q.ParamByName("CNPJ").setAsString(cnpj);
    q.ParamByName("ISF").setAsString(indicador.trimmed());
    // Looked up rather than required, because the parameter may be absent from the query's text.
    if (TParam* p = q.FindParam("CODAUDESP"))
        p->setAsString(ctx.codAudesp());
}

} // namespace Balancorr

// Joins the pieces into one definition, built at the first call and shared by later ones. The
// account query gives the main rows, temTipo selects among them, each accepted row has its own
// detail query, and each detail row that comValores lets through becomes a record with the
// elements of kElementos. No state of a run is kept here; the functions get it through the context
// and the rows.
const TDefinicaoLayout& LayoutBALANCORR() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("balancorr"), QStringLiteral("BALANCORR.xml"),
                                           QStringLiteral("BALANCORR"));
        l.nomeSQL = QStringLiteral("balancorr.xml SQL PRINCIPAL ");
        l.precondicao = entidadeEscolhida;
        l.recusaMantemStatus = true;
        l.consulta = consultaContas;
        // consultaContas includes each of these parameters only when its filter is in use, so both
        // are looked up first. The type goes in as chosen, while the prefix becomes a LIKE
        // pattern.
        l.parametros = [](const TContextoLayout& c, TFDQuery& q) {
            if (TParam* p = q.FindParam("ESPECIFIC"))
                p->setAsString(c.dados().tipoContaCorrente);
            if (TParam* p = q.FindParam("CONTA"))
                p->setAsString(prefixoLike(c.dados().prefixoConta));
        };
        l.aceitaLinha = temTipo;
        // One record per detail row of the account row's type.
        l.registrosDe = {
            .consulta = detalhes,
            .parametros = {{"BALCO", "codigocontabil"}, {"CNPJ", "cnpjgestora"}},
            .liga = ligaDetalhe,
            .aceita = comValores,
        };
        l.elementos = kElementos;
        l.colunaChave = "codigocontabil";
        // These are the aliases of consultaContas, and the functions above read the account row by
        // the same names. Renaming one means changing it in the query, here and in those functions
        // together.
        l.colunas = {"codigocontabil", "D_C", "indicadorsuperavitfinanceiro", "CC", "cnpjgestora"};
        return l;
    }();
    return d;
}
