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

#include "core/MensagemSistema.h"
#include "core/data/FDQuery.h"
#include "core/text/FormataCampo.h"
#include "core/text/HelperString.h"
#include "core/text/QelXmlSaxBuilder.h"

#include <map>
#include <memory>
#include <optional>

namespace {

using F = TFormato;

// How an element of a type's group is written beyond its column and format.
enum class TRegra {
    Nenhuma,
    Credor,        // N 14 for a CNPJ, N 11 for a CPF (always N 14 up to 2024)
    SeCompetencia, // only when the row has a competence year (EXERC_COMPET)
    SemNoRegime5,  // empty when the row's TIPO_MOV is "5" (from 2025 on)
    Inteiro,       // the query's integer conversion: -1 marks a text that is not a number
};

struct TElementoCC {
    const char* nome;
    const char* coluna; // nullptr: always written empty
    TFormato formato;
    int largura;
    TRegra regra = TRegra::Nenhuma;
    TFaixas faixas = Todas;
};
using Elementos = std::vector<TElementoCC>;

Elementos operator+(Elementos a, const Elementos& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

QStringList operator+(QStringList a, const char* b) {
    a << QString::fromLatin1(b);
    return a;
}

// Element groups several types share.
const Elementos kFonte = {
    {"codigogrupofontedestinacaorecursos", "FONGRUPO", F::N, 1},
    {"codigoespecificacaofontesdestinacoesrecursos", "FONCODIGO", F::N, 3},
    {"codigodetalhamentofontesdestinacoesrecursos", "FONINDUSO", F::N, 4},
    {"codigocomplementofontesdestinacoesrecursos", "FONRO", F::N, 4},
};
const Elementos kReceita = {
    {"codigoreceitacategoriaeconomica", "CATEGORIA", F::N, 1},
    {"codigoreceitaorigem", "ORIGEM", F::N, 1},
    {"codigoreceitaespecie", "ESPECIE", F::N, 1},
    {"codigoreceitadetalhamento1", "DET1", F::N, 1},
    {"codigoreceitadetalhamento2", "DET2", F::N, 2},
    {"codigoreceitadetalhamento3", "DET3", F::N, 1},
    {"codigoreceitatipo", "TIPO", F::N, 1},
};
const Elementos kPrograma = {
    {"funcao", "CDFUNCAO", F::N, 2},
    {"subfuncao", "CDSUBFUNCAO", F::N, 3},
    {"programa", "CDPROGRAMA", F::N, 4},
    {"codigoacao", "CDPROJATIV", F::N, 5},
};
const Elementos kDespesa = {
    {"categoriaeconomicadespesa", "CATEGORIA", F::N, 1}, {"gruponaturezadespesa", "GRUPO", F::N, 1},
    {"modalidadeaplicacao", "MODALIDADE", F::N, 2},      {"elementodespesa", "ELEMENTO", F::N, 2},
    {"subelementodespesa", "DESDOBRO", F::N, 2},
};
// The organ code is formatted in types 7 and 8 and written as it comes in 9, 12 and 13.
const Elementos kOrgao = {{"codigoorgao", "CODOR", F::N, 6}, {"codigounidadeorcamentaria", "CODLO", F::N, 6}};
const Elementos kOrgaoComoVem = {{"codigoorgao", "CODOR", F::T, 6},
                                 {"codigounidadeorcamentaria", "CODLO", F::N, 6}};
const Elementos kCredor = {{"tipoidentificacao", "FORN_TIPO", F::N, 2},
                           {"codigocredorfornecedor", "FORN_IDENT", F::N, 14, TRegra::Credor}};
const Elementos kEmpenho = {{"numempenho", "NDOC", F::N, 8}, {"anoempenho", "ANO_DOC", F::N, 4}};
const Elementos kUnidadeGestora = {{"codigounidadegestora", "UG", F::N, 14}};
const Elementos kCompetencia = {{"anocompetencia", "EXERC_COMPET", F::N, 4},
                                {"mescompetencia", "MES", F::N, 2}};
const Elementos kEstornos = {{"estornomovimentodebito", "ESTORNODEB", F::V, 17},
                             {"estornomovimentocredito", "ESTORNOCRED", F::V, 17}};
const Elementos kProcesso = {{"anoprocesso", "ANOPROC", F::N, 4}, {"numprocesso", "PROCESSO", F::N, 16}};
const Elementos kTipo7 = kOrgao + kPrograma + kDespesa + kFonte;

// Column lists of the detail queries ("C" is the posting, "E" the entity joined a second time).
const QStringList kColFonte = {"C.FONGRUPO", "C.FONCODIGO", "C.FONINDUSO", "C.FONRO"};
const QStringList kColReceita = {
    "SUBSTRING(C.CODRE FROM 1 FOR 1) AS CATEGORIA", "SUBSTRING(C.CODRE FROM 2 FOR 1) AS ORIGEM",
    "SUBSTRING(C.CODRE FROM 3 FOR 1) AS ESPECIE",   "SUBSTRING(C.CODRE FROM 4 FOR 1) AS DET1",
    "SUBSTRING(C.CODRE FROM 5 FOR 2) AS DET2",      "SUBSTRING(C.CODRE FROM 7 FOR 1) AS DET3",
    "SUBSTRING(C.CODRE FROM 8 FOR 1) AS TIPO"};
const QStringList kColDespesa = {
    "SUBSTRING(C.CDCATEC FROM 1 FOR 1) AS CATEGORIA", "SUBSTRING(C.CDCATEC FROM 3 FOR 1) AS GRUPO",
    "SUBSTRING(C.CDCATEC FROM 5 FOR 2) AS MODALIDADE", "SUBSTRING(C.CDCATEC FROM 8 FOR 2) AS ELEMENTO",
    "SUBSTRING(C.CDCATEC FROM 11 FOR 2) AS DESDOBRO"};
const QStringList kColPrograma = {"C.CDFUNCAO", "C.CDSUBFUNCAO", "C.CDPROGRAMA", "C.CDPROJATIV"};
const QStringList kColOrgao = {"SUBSTRING(C.CODLO FROM 1 FOR 4) || '00' AS CODOR", "C.CODLO"};
const QStringList kColUG = {"TABEMPRESA.CGC AS UG"};
const QStringList kColTipo7 = kColUG + kColOrgao + kColPrograma + kColDespesa + kColFonte;

// The year of a process "number/year" when four characters follow the "/", else the fallback.
QString anoProcesso(const char* reserva) {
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
    return QStringLiteral("CASE WHEN C.PROCESSO IS NULL THEN %1"
                          " WHEN POSITION('/' IN C.PROCESSO) > 0"
                          " THEN SUBSTRING(C.PROCESSO FROM 1 FOR POSITION('/' IN C.PROCESSO) - 1)"
                          " WHEN CHAR_LENGTH(C.PROCESSO) = 4 AND ({ANO_NULO}"
                          "C.PROCESSO = CAST(EXTRACT(YEAR FROM C.DATA_XML) AS VARCHAR(4))) THEN NULL"
                          " ELSE C.PROCESSO END AS PROCESSO")
        .arg(QString::fromLatin1(semProcesso));
}
const QString kDataReferencia = QStringLiteral("COALESCE(C.DTREF, C.DATA_XML) AS DATA_XML");
const QStringList kColConvenio = QStringList{"C.FORN_TIPO",
                                             "C.FORN_IDENT",
                                             anoProcesso("EXTRACT(YEAR FROM C.DTREF)"),
                                             numeroProcesso("C.NDOC"),
                                             "C.ANO_CONV",
                                             "C.NUMCONV",
                                             kDataReferencia};

enum class TJuncao { Nenhuma, Entidade, Cliente };

struct TTipoCC {
    int numero;
    TFaixas faixas;
    TJuncao juncao;
    QStringList colunas; // select list, one expression each; the detail query groups by all of them
    Elementos elementos;
    bool estornos = false; // the reversal sums ESTORNODEB and ESTORNOCRED
};

const std::vector<TTipoCC>& tipos() {
    static const std::vector<TTipoCC> t = [] {
        using J = TJuncao;
        const Elementos banco = {{"codigocnpj", "CGC", F::N, 14},
                                 {"codigobanco", "BANCO", F::N, 3},
                                 {"codigoagencia", "AGENCIA", F::T, 10}};
        const Elementos liquidacao = {{"numliquidacao", "NUMLIQ", F::N, 8},
                                      {"anoliquidacao", "ANOLIQ", F::N, 4}};
        const Elementos convenio = {{"anoconvenio", "ANO_CONV", F::N, 4},
                                    {"numconvenio", "NUMCONV", F::N, 16}};
        const Elementos contrato32 = {{"anocontrato", "ANO_CONTRATO", F::N, 4},
                                      {"numcontrato", "NUMCONTRATO", F::N, 16},
                                      {"data", "DATA_XML", F::D, 10}};
        const Elementos credor32 = {{"tipoidentificacao", "FORN_TIPO", F::T, 2}, kCredor[1]};
        const QStringList colunas32 =
            QStringList{"TABEMPRESA.CGC AS UG", "C.BALCO", "C.FORN_TIPO", "C.FORN_IDENT"} + kColFonte +
            QStringList{anoProcesso("C.ANO_DOC"), numeroProcesso("C.NDOC")} + "C.ANO_CONTRATO" +
            "C.NUMCONTRATO" + "C.DATA_XML";
        const QStringList colunasRegime = kColUG + "C.EXERC_COMPET" + "C.MES" + "C.TIPO_MOV";
        return std::vector<TTipoCC>{
            {1, Todas, J::Nenhuma, kColFonte, kFonte},
            {2, Ate2025, J::Entidade,
             QStringList{"E.CGC AS CGC", "C.BANCO", "C.AGENCIA", "C.CONTA"} + kColFonte,
             banco + Elementos{{"numerocontabancaria", "CONTA", F::T, 15}} + kFonte},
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
                 Elementos{{"digitoverificadoragencia", "DVAGENCIA", F::T, 1},
                           {"numerocontabancaria", "CONTA", F::T, 15},
                           {"digitoverificadorcontabancaria", "DVCONTA", F::T, 1}} +
                 kFonte},
            {3, Todas, J::Nenhuma,
             QStringList{"C.FORN_TIPO", "C.FORN_IDENT", "COALESCE(C.FONGRUPO, '1') AS FONGRUPO",
                         "COALESCE(C.FONCODIGO, '500') AS FONCODIGO", "C.FONINDUSO", "C.FONRO"},
             kCredor + kFonte},
            {4, Todas, J::Nenhuma, kColReceita, kReceita},
            {5, Todas, J::Nenhuma, kColReceita + kColFonte + "C.MES",
             kReceita + kFonte + Elementos{{"mes", "MES", F::N, 2}}},
            {6, Todas, J::Nenhuma, kColReceita + kColFonte, kReceita + kFonte},
            {7, Todas, J::Entidade, kColTipo7, kTipo7},
            {8, Todas, J::Entidade,
             kColTipo7 + QStringList{"C.TIPO_MOV", "C.NDOC", "C.DECRETO_DATA", "C.TIPO", "C.DECRETO",
                                     "EXTRACT(YEAR FROM C.DECRETO_DATA) AS ANO_DECRETO", "C.ATO_DATA",
                                     "EXTRACT(YEAR FROM C.ATO_DATA) AS ANOATO",
                                     "CASE WHEN TRIM(COALESCE(C.TIPOATO, '02')) SIMILAR TO '[0-9]+' THEN "
                                     "CAST(COALESCE(C.TIPOATO, '02') AS INTEGER) ELSE -1 END AS TIPOATO"},
             kTipo7 + Elementos{{"tipoalteracao", "TIPO_MOV", F::N, 1},
                                {"nleiautorizativa", "NDOC", F::N, 8},
                                {"anoleiautorizativa", "ANO_DECRETO", F::N, 4},
                                {"datapublicacaoleiautorizativa", "DECRETO_DATA", F::D, 10},
                                {"tipoleiautorizativa", "TIPO", F::N, 1},
                                {"natooficial", "DECRETO", F::T, 8},
                                {"anoatooficial", "ANOATO", F::N, 4},
                                {"datapublicacaoatooficial", "ATO_DATA", F::D, 10},
                                {"tipoatooficial", "TIPOATO", F::N, 1, TRegra::Inteiro}}},
            {9, Todas, J::Nenhuma,
             QStringList{"C.ANO_DOC", "C.NDOC", "C.TPEM_NDOC"} + kColOrgao + kColPrograma + kColDespesa +
                 kColFonte +
                 QStringList{"C.FORN_TIPO", "C.FORN_IDENT", "C.REGIMEDESPESA", "C.DATA_XML",
                             "COALESCE(C.EXERC_COMPET, EXTRACT(YEAR FROM C.DATA_XML)) AS EXERC_COMPET",
                             "COALESCE(C.MES, EXTRACT(MONTH FROM C.DATA_XML)) AS MES"},
             Elementos{{"anoempenho", "ANO_DOC", F::N, 4},
                       {"numempenho", "NDOC", F::N, 8},
                       {"tipoempenho", "TPEM_NDOC", F::N, 2}} +
                 kOrgaoComoVem + kPrograma + kDespesa + kFonte + kCredor +
                 Elementos{{"tiporegimeexecucaodespesa", "REGIMEDESPESA", F::N, 1},
                           {"dataemissao", "DATA_XML", F::D, 10},
                           {"anocompetencia", "EXERC_COMPET", F::N, 4, TRegra::SeCompetencia},
                           {"mescompetencia", "MES", F::N, 2, TRegra::SeCompetencia}}},
            {11, Todas, J::Nenhuma, QStringList{"C.ANO_DOC", "C.NDOC", "C.DATA_XML"},
             Elementos{{"anoempenho", "ANO_DOC", F::N, 4},
                       {"numempenho", "NDOC", F::N, 8},
                       {"dataemissao", "DATA_XML", F::D, 10}}},
            {12, Todas, J::Nenhuma,
             QStringList{anoProcesso("C.ANO_DOC"), numeroProcesso("C.NDOC")} + kColOrgao + kColPrograma +
                 kColDespesa + kColFonte + "C.DATA_XML",
             kProcesso + kOrgaoComoVem + kPrograma + kDespesa + kFonte +
                 Elementos{{"dataemissao", "DATA_XML", F::D, 10}}},
            {13, Todas, J::Nenhuma, kColOrgao + kColPrograma + kColDespesa + kColFonte,
             kOrgaoComoVem + kPrograma + kDespesa + kFonte},
            {14, Todas, J::Nenhuma, QStringList{"C.ANO_DOC", "C.NDOC"}, kEmpenho},
            {15, Todas, J::Nenhuma,
             QStringList{"C.NDOC", "C.ANO_DOC", "C.NUMLIQ", "EXTRACT(YEAR FROM C.DATA_XML) AS ANOLIQ",
                         "C.DATA_XML", "C.VENCIMENTO"},
             kEmpenho + liquidacao +
                 Elementos{{"dataliquidacao", "DATA_XML", F::D, 10},
                           {"datavencimento", "VENCIMENTO", F::D, 10}}},
            {17, Todas, J::Entidade,
             QStringList{"C.NDOC", "C.ANO_DOC"} + kColFonte +
                 QStringList{"C.NUMLIQ", "C.EXERC_COMPET AS ANOLIQ", "C.DATA_XML", "C.VENCIMENTO"},
             kEmpenho + kFonte + liquidacao +
                 Elementos{{"dataliquidacao", "DATA_XML", F::D, 10},
                           {"datavencimento", "VENCIMENTO", F::D, 10}}},
            {18, Todas, J::Entidade, kColUG + "C.NDOC" + "C.ANO_DOC" + kColFonte + "C.DATA_XML",
             kUnidadeGestora + kEmpenho + kFonte + Elementos{{"datainscricao", "DATA_XML", F::D, 10}}},
            {19, Todas, J::Nenhuma,
             QStringList{"C.NDOC", "C.ANO_DOC", "C.NUMLIQ", "C.EXERC_COMPET AS ANOLIQ", "C.DTREF",
                         "C.VENCIMENTO", "C.DATA_XML"},
             kEmpenho + liquidacao +
                 Elementos{{"dataliquidacao", "DTREF", F::D, 10},
                           {"datavencimento", "VENCIMENTO", F::D, 10},
                           {"datapagamento", "DATA_XML", F::D, 10}}},
            {20, Todas, J::Entidade, kColUG + "C.NDOC" + "C.ANO_DOC" + kColFonte + "C.DATA_XML",
             kUnidadeGestora + kEmpenho + kFonte + Elementos{{"data", "DATA_XML", F::D, 10}}},
            {24, Todas, J::Nenhuma, kColConvenio,
             kCredor + kProcesso + convenio + Elementos{{"datacelebracao", "DATA_XML", F::D, 10}}},
            {25, Desde2025, J::Nenhuma, kColConvenio,
             kCredor + kProcesso +
                 Elementos{{"numconvenio", "NUMCONV", F::N, 16},
                           {"anoconvenio", "ANO_CONV", F::N, 4},
                           {"dataconcessao", "DATA_XML", F::D, 10}}},
            {26, Todas, J::Nenhuma, kColConvenio,
             kCredor + kProcesso + convenio + Elementos{{"datarecebimento", "DATA_XML", F::D, 10}}},
            {27, Todas, J::Nenhuma,
             QStringList{anoProcesso("EXTRACT(YEAR FROM C.DTREF)"), numeroProcesso("NULL"), "C.ANO_CONV",
                         "C.NUMCONV", kDataReferencia},
             kProcesso + convenio + Elementos{{"dataprestacao", "DATA_XML", F::D, 10}}},
            {28, Desde2025, J::Nenhuma,
             QStringList{"C.CONTRATO_PNCP", "C.NUMEROATO", "C.ATO_ANO", "C.TIPO_MOV", "C.FORN_TIPO",
                         "C.FORN_IDENT", anoProcesso("EXTRACT(YEAR FROM C.DTREF)"), numeroProcesso("C.NDOC"),
                         "C.NUMCONTRATO", "C.ANO_CONTRATO"},
             Elementos{{"idcontratopncp", "CONTRATO_PNCP", F::T, 28},
                       {"numeroinstrumentoconvocatorio", "NUMEROATO", F::N, 16},
                       {"anoinstrumentoconvocatorio", "ATO_ANO", F::N, 4},
                       {"tipocontratacao", "TIPO_MOV", F::N, 2},
                       {"numeroinstrumentocontratacao", "NUMCONTRATO", F::N, 20},
                       {"anoinstrumentocontratacao", "ANO_CONTRATO", F::N, 4},
                       {"anoprocesso", "ANOPROC", F::N, 4},
                       {"numprocesso", "PROCESSO", F::N, 16, TRegra::Nenhuma, Em2025},
                       {"numprocesso", "PROCESSO", F::N, 26, TRegra::Nenhuma, Desde2026}} +
                 kCredor},
            {29, Todas, J::Entidade, kColUG + "C.FORN_IDENT AS cnpjgestorafavorecida" + kColOrgao,
             Elementos{{"codigounidadegestorafavorecida", "cnpjgestorafavorecida", F::N, 14},
                       {"codigoorgaofavorecido", "CODOR", F::T, 6},
                       {"codigounidadeorcamentariafavorecida", "CODLO", F::N, 6}}},
            {30, Todas, J::Entidade, kColUG + "C.FORN_IDENT AS cnpjgestoraconcessora" + kColOrgao,
             Elementos{{"codigounidadegestoraconcessora", "cnpjgestoraconcessora", F::N, 14},
                       {"codigoorgaoconcessor", "CODOR", F::T, 6},
                       {"codigounidadeorcamentariaconcessora", "CODLO", F::N, 6}}},
            {32, Ate2024, J::Nenhuma, colunas32, credor32 + kFonte + kProcesso + contrato32},
            {32, Desde2025, J::Nenhuma, colunas32 + "C.TIPO_MOV",
             credor32 + kFonte + kProcesso + Elementos{{"tipocontratacao", "TIPO_MOV", F::N, 2}} +
                 contrato32},
            {34, Todas, J::Cliente,
             QStringList{"C.FORN_IDENT", "C.TIPO_RECURSO", "C.CDFUNCAO", "C.CDSUBFUNCAO"} + kColDespesa +
                 "C.TIPO_MOV AS detsiopesiops" + kColFonte + "C.EXERC_COMPET",
             Elementos{{"codigocnpjconsorcio", "FORN_IDENT", F::T, 14},
                       {"tiporecursoconsorcio", "TIPO_RECURSO", F::N, 5},
                       {"funcao", "CDFUNCAO", F::N, 2},
                       {"subfuncao", "CDSUBFUNCAO", F::N, 3}} +
                 kDespesa + Elementos{{"detsiopesiops", nullptr, F::T, 1}} + kFonte +
                 Elementos{{"anodotacao", "EXERC_COMPET", F::N, 4}}},
            {35, Todas, J::Nenhuma, QStringList{"C.FORN_IDENT"} + kColFonte,
             Elementos{{"codigocnpjconsorcio", "FORN_IDENT", F::T, 14}} + kFonte},
            {36, Todas, J::Entidade,
             kColUG + "C.BALCO" + "C.TIPO_MOV" + "C.EXERC_COMPET" + "C.MES" + "C.CODCONTRIBUICAO" +
                 kColFonte + "C.DIVIDACONSOLIDADA",
             kUnidadeGestora + Elementos{{"regimeprevidenciario", "TIPO_MOV", F::N, 1}} + kCompetencia +
                 kEstornos +
                 Elementos{{"tipocontribuicao", "CODCONTRIBUICAO", F::N, 1, TRegra::SemNoRegime5}} + kFonte +
                 Elementos{{"dividaconsolidada", "DIVIDACONSOLIDADA", F::T, 1}},
             true},
            {38, Todas, J::Entidade, colunasRegime + "C.CODCONTRIBUICAO" + kColReceita,
             kUnidadeGestora + kCompetencia + kEstornos +
                 Elementos{{"fundorecebedor", "TIPO_MOV", F::N, 1},
                           {"tipocontribuicao", "CODCONTRIBUICAO", F::N, 1}} +
                 kReceita,
             true},
            {39, Todas, J::Entidade,
             kColUG + "C.NDOC" + "C.ANO_DOC" + kColFonte +
                 QStringList{"C.NUMLIQ", "C.EXERC_COMPET", "C.DTREF", "C.VENCIMENTO", "C.DATA_XML"},
             kUnidadeGestora + kEmpenho + kFonte +
                 Elementos{{"numliquidacao", "NUMLIQ", F::N, 8},
                           {"anoliquidacao", "EXERC_COMPET", F::N, 4},
                           {"dataliquidacao", "DTREF", F::D, 10},
                           {"datavencimento", "VENCIMENTO", F::D, 10},
                           {"datapagamento", "DATA_XML", F::D, 10}}},
            {40, Todas, J::Nenhuma, kColUG + kColFonte + "C.DIVIDACONSOLIDADA",
             kFonte + Elementos{{"dividaconsolidada", "DIVIDACONSOLIDADA", F::N, 1}}},
            {41, Todas, J::Nenhuma,
             QStringList{"C.FORN_TIPO", "C.FORN_IDENT"} + kColFonte + "C.DIVIDACONSOLIDADA",
             kCredor + kFonte + Elementos{{"dividaconsolidada", "DIVIDACONSOLIDADA", F::N, 1}}},
            {42, Todas, J::Nenhuma, kColReceita + kColFonte, kReceita + kFonte},
            {43, Todas, J::Entidade, colunasRegime + kColReceita + kColFonte,
             kUnidadeGestora + kCompetencia + kEstornos + Elementos{{"fundorecebedor", "TIPO_MOV", F::N, 1}} +
                 kReceita + kFonte,
             true},
        };
    }();
    return t;
}

const TTipoCC* tipoNaFaixa(TFaixa faixa, int numero) {
    for (const TTipoCC& t : tipos())
        if (t.numero == numero && (t.faixas & faixa))
            return &t;
    return nullptr;
}

const QString kArquivo = QStringLiteral("balancorr.xml");

bool patrimonial(const QString& conta) {
    return conta.startsWith(u'1') || conta.startsWith(u'2');
}

// LIKE pattern of a typed prefix: "%" and "_" match themselves.
QString prefixoLike(const QString& prefixo) {
    QString p = prefixo;
    p.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return p + u'%';
}

QString consultaContas(const TContextoLayout& c) {
    QString sql =
        QStringLiteral("SELECT DISTINCT A.BALCO AS codigocontabil, B.D_C,\n"
                       "  COALESCE(A.ISF, B.IDENTIFICADOR_SUP_FINAN) AS indicadorsuperavitfinanceiro,\n"
                       "  COALESCE(CAST(B.TAG AS VARCHAR(11)), SUBSTRING(B.ESPECIFIC FROM 1 FOR 4)) AS CC,\n"
                       "  TABEMPRESA.CGC AS cnpjgestora\n"
                       "FROM CONDIA_TCE A\n"
                       "JOIN CONPLA_TCE B ON B.BALCO = A.BALCO\n"
                       "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.UG AND TABEMPRESA.DB = A.DB\n"
                       "WHERE A.DATAE <= :DTFIM AND B.TIPO = 'A' ");
    sql += c.porCodAudesp("TABEMPRESA");
    const QString tipo = c.dados().tipoContaCorrente;
    if (!tipo.trimmed().isEmpty() && tipo.contains(u'('))
        sql += QStringLiteral(" AND POSITION(:ESPECIFIC IN B.ESPECIFIC) > 0 ");
    if (!c.dados().prefixoConta.trimmed().isEmpty())
        sql += QStringLiteral(" AND A.BALCO LIKE :CONTA ESCAPE '\\' ");
    // The account, then entity and indicator: files are reproducible.
    return sql + QStringLiteral("\nORDER BY 1, 5, 3, 4");
}

QString consultaDetalhe(const TTipoCC& t, const TContextoLayout& c) {
    const bool fechamento = c.fechamento();
    const QString abertura = fechamento ? QStringLiteral("C.IE < 33") : QStringLiteral("C.IE <= 1");
    const QString movimento =
        fechamento ? QStringLiteral("C.IE >= 33") : QStringLiteral("C.IE >= 2 AND C.IE < 30");
    QString colunas = t.colunas.join(QStringLiteral(",\n  "));
    colunas.replace(QStringLiteral("{ANO_NULO}"),
                    c.desde(Em2025) ? QStringLiteral("C.DATA_XML IS NULL OR ") : QString());
    QString grupos;
    for (qsizetype i = 1; i <= t.colunas.size() + 1; ++i)
        grupos += (i > 1 ? QStringLiteral(", ") : QString()) + QString::number(i);
    QString sql =
        QStringLiteral("SELECT ") + colunas + QStringLiteral(",\n  TABEMPRESA.CGC AS cnpjgestora,\n");
    if (t.estornos)
        sql += QStringLiteral("  SUM(CASE WHEN C.ESTORNO = 'S' THEN C.DEBIT ELSE 0 END) AS ESTORNODEB,\n"
                              "  SUM(CASE WHEN C.ESTORNO = 'S' THEN C.CREDI ELSE 0 END) AS ESTORNOCRED,\n");
    sql += QStringLiteral(
               "  SUM(CASE WHEN %1 OR C.DATAE < :DTINI\n"
               "      THEN IIF(P.D_C = 'D', C.DEBIT - C.CREDI, C.CREDI - C.DEBIT) ELSE 0 END) AS INI,\n"
               "  SUM(CASE WHEN %2 AND C.DATAE >= :DTINI THEN C.DEBIT ELSE 0 END) AS DEB,\n"
               "  SUM(CASE WHEN %2 AND C.DATAE >= :DTINI THEN C.CREDI ELSE 0 END) AS CRE\n"
               "FROM CONDIA_TCE C\n"
               "JOIN CONPLA_TCE P ON P.BALCO = C.BALCO\n")
               .arg(abertura, movimento);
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

void elemento(IQelXmlSaxBuilder& x, const char* nome, const QString& valor) {
    x.beginTag(QString::fromLatin1(nome)).text(valor).endTag();
}

QString valorAbsoluto(const Currency& v) {
    return FormataCampo("V", (v < Currency() ? -v : v).toText(), 17);
}

bool entidadeEscolhida(const TContextoLayout& c) {
    if (!c.entidade().trimmed().isEmpty())
        return true;
    c.erro(3, kArquivo, QString(),
           QStringLiteral(
               "Entidade Contábil VAZIA para gerar PPA/LDO/LOA/CDDR/Fornecedor/Balancete/Responsável"),
           QStringLiteral("Informar aba >> Gerador de Arquivos >>  Entidade Contábil "));
    MostraMensagem(QStringLiteral("Entidade Contábil não informada para gerar Conta Corrente"));
    return false;
}

// The detail query of one type, prepared once per file, with its columns looked up once.
struct TConsultaTipo {
    TConsultaTipo(TFDConnection* conexao, const QString& sql) : q(conexao) {
        q.setSQL(sql);
        q.Prepare();
    }
    TFDQuery q;
    std::vector<int> colunas; // per element, -1 for an element always empty
    int ini = -1, deb = -1, cre = -1, cnpj = -1, fornTipo = -1, competencia = -1, regime = -1;
};

// Writes the records of the main rows of one file.
class TEscritor {
public:
    int operator()(const TContextoLayout& c, TFDQuery& q, TSaidaRegistros& saida);

private:
    TConsultaTipo& consulta(const TTipoCC& t, const TContextoLayout& c);

    std::map<const TTipoCC*, std::unique_ptr<TConsultaTipo>> m_consultas;
};

TConsultaTipo& TEscritor::consulta(const TTipoCC& t, const TContextoLayout& c) {
    std::unique_ptr<TConsultaTipo>& d = m_consultas[&t];
    if (!d)
        d = std::make_unique<TConsultaTipo>(c.conexao(), consultaDetalhe(t, c));
    return *d;
}

int TEscritor::operator()(const TContextoLayout& c, TFDQuery& q, TSaidaRegistros& saida) {
    const QString cc = q.FieldByName("CC").AsString();
    if (THelperString::Trim(cc).isEmpty())
        return 0;
    const QString conta = q.FieldByName("codigocontabil").AsString();
    const int numero = Balancorr::NumeroTipo(cc);
    if (numero < 0) {
        c.erro(3, kArquivo, conta, QStringLiteral("TIPO DE CONTA CORRENTE INVÁLIDO: ") + cc,
               QStringLiteral("Corrigir a conta corrente da conta ") + conta +
                   QStringLiteral(" no plano de contas "));
        return 0;
    }
    const TTipoCC* tipo = tipoNaFaixa(c.faixa(), numero);
    if (!tipo)
        return 0; // a type without records of its own in this exercise

    const QString dc = q.FieldByName("D_C").AsString();
    const QString indicador = q.FieldByName("indicadorsuperavitfinanceiro").AsString();
    TConsultaTipo& d = consulta(*tipo, c);
    Balancorr::LigaDetalhe(d.q, c, conta, q.FieldByName("cnpjgestora").AsString(), indicador);
    c.registraSQL(QStringLiteral("balancorr.xml Conta rcorrente:") + QString::number(numero), d.q.SQL());
    d.q.Open();
    if (d.colunas.empty()) {
        for (const TElementoCC& e : tipo->elementos)
            d.colunas.push_back(e.coluna ? d.q.FieldByName(e.coluna).Index() : -1);
        d.ini = d.q.FieldByName("INI").Index();
        d.deb = d.q.FieldByName("DEB").Index();
        d.cre = d.q.FieldByName("CRE").Index();
        d.cnpj = d.q.FieldByName("cnpjgestora").Index();
        if (TField* f = d.q.FindField("FORN_TIPO"))
            d.fornTipo = f->Index();
        if (TField* f = d.q.FindField("EXERC_COMPET"))
            d.competencia = f->Index();
        if (TField* f = d.q.FindField("TIPO_MOV"))
            d.regime = f->Index();
    }

    const TFaixa faixa = c.faixa();
    const bool classe12 = patrimonial(conta);
    const QString textoIndicador =
        classe12 && !indicador.trimmed().isEmpty() ? FormataCampo("T", indicador, 1) : QString();
    const QString tabela = FormataCampo("N", QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0')), 3);
    const Currency zero;
    int escritos = 0;
    IQelXmlSaxBuilder& x = saida.xml();
    std::vector<std::optional<QString>> textos(tipo->elementos.size());
    for (d.q.First(); !d.q.Eof(); d.q.Next()) {
        const Currency ini = d.q.Fields(d.ini).AsCurrency();
        const Currency deb = d.q.Fields(d.deb).AsCurrency();
        const Currency cre = d.q.Fields(d.cre).AsCurrency();
        // From 2025 a detail with nothing in it is left out, but for asset and liability accounts.
        if (faixa != Ate2024 && ini == zero && deb == zero && cre == zero && !classe12 &&
            !c.dados().saldosZerados)
            continue;
        // The group first: a value the query could not convert leaves the record out.
        bool recusado = false;
        for (size_t k = 0; k < tipo->elementos.size() && !recusado; ++k) {
            const TElementoCC& e = tipo->elementos[k];
            textos[k].reset();
            if (!(e.faixas & faixa))
                continue;
            if (!e.coluna) {
                textos[k] = QString();
                continue;
            }
            const QString valor = d.q.Fields(d.colunas[k]).AsString();
            switch (e.regra) {
            case TRegra::Inteiro:
                if (valor == QLatin1String("-1")) {
                    recusado = true;
                    c.erro(3, kArquivo, conta,
                           QStringLiteral("VALOR NÃO NUMÉRICO EM ") + QString::fromLatin1(e.nome) +
                               QStringLiteral(" NA CONTA CORRENTE ") + tabela,
                           QStringLiteral("Corrigir o lançamento da conta ") + conta + QStringLiteral(" "));
                    continue;
                }
                break;
            case TRegra::SeCompetencia:
                if (d.competencia >= 0 && d.q.Fields(d.competencia).IsNull())
                    continue;
                break;
            case TRegra::SemNoRegime5:
                if (faixa != Ate2024 && d.regime >= 0 &&
                    d.q.Fields(d.regime).AsString() == QLatin1String("5")) {
                    textos[k] = QString();
                    continue;
                }
                break;
            case TRegra::Credor:
                if (faixa != Ate2024 && !(valor.trimmed().size() > 11 && d.fornTipo >= 0 &&
                                          d.q.Fields(d.fornTipo).AsString() != QLatin1String("01"))) {
                    textos[k] = FormataCampo("N", valor, 11);
                    continue;
                }
                break;
            case TRegra::Nenhuma:
                break;
            }
            textos[k] = FormataCampo(CodigoFormato(e.formato), valor, e.largura);
        }
        if (recusado)
            continue;

        const Currency fim = dc == QLatin1String("D") ? ini + deb - cre : ini + cre - deb;
        x.beginTag(QStringLiteral("BALANCORR"));
        elemento(x, "cnpj", THelperString::SemMascara(d.q.Fields(d.cnpj).AsString()));
        elemento(x, "idnumregistro", FormataCampo("N", QString::number(saida.seq() + escritos), 5));
        elemento(x, "codigocontabil", FormataCampo("N", conta, 9));
        elemento(x, "indicadorsuperavitfinanceiro", textoIndicador);
        elemento(x, "identificacaotabelacontacorrente", tabela);
        for (size_t k = 0; k < tipo->elementos.size(); ++k)
            if (textos[k])
                elemento(x, tipo->elementos[k].nome, *textos[k]);
        elemento(x, "saldoinicial", valorAbsoluto(ini));
        elemento(x, "naturezasaldoinicial", Balancorr::NaturezaSaldo(faixa, conta, dc, ini));
        elemento(x, "movimentodebito", FormataCampo("V", d.q.Fields(d.deb).AsString(), 17));
        elemento(x, "movimentocredito", FormataCampo("V", d.q.Fields(d.cre).AsString(), 17));
        elemento(x, "saldofinal", valorAbsoluto(fim));
        elemento(x, "naturezasaldofinal", Balancorr::NaturezaSaldo(faixa, conta, dc, fim));
        x.endTag();
        ++escritos;
    }
    d.q.Close();
    return escritos;
}

} // namespace

namespace Balancorr {

QString NaturezaSaldo(TFaixa faixa, const QString& conta, const QString& natureza, const Currency& valor) {
    const Currency zero;
    if (valor < zero)
        return natureza == QLatin1String("D") ? QStringLiteral("C") : QStringLiteral("D");
    if (valor > zero || faixa != Ate2024)
        return natureza;
    const QChar c = conta.isEmpty() ? QChar() : conta.at(0);
    return (c == u'1' || c == u'3' || c == u'5' || c == u'7') ? QStringLiteral("D") : QStringLiteral("C");
}

int NumeroTipo(const QString& texto) {
    QString t = texto;
    t.remove(u'(').remove(u')');
    t = t.trimmed();
    qsizetype n = 0;
    while (n < t.size() && n < 9 && t.at(n) >= u'0' && t.at(n) <= u'9')
        ++n;
    return n == 0 ? -1 : t.left(n).toInt();
}

QList<int> Tipos(TFaixa faixa) {
    QList<int> r;
    for (const TTipoCC& t : tipos())
        if ((t.faixas & faixa) && !r.contains(t.numero))
            r << t.numero;
    return r;
}

QString ConsultaDetalhe(int tipo, const TContextoLayout& ctx) {
    const TTipoCC* t = tipoNaFaixa(ctx.faixa(), tipo);
    return t ? consultaDetalhe(*t, ctx) : QString();
}

void LigaDetalhe(TFDQuery& q, const TContextoLayout& ctx, const QString& conta, const QString& cnpj,
                 const QString& indicador) {
    q.ParamByName("DTINI").setAsDate(ctx.dtIni());
    q.ParamByName("DTFIM").setAsDate(ctx.dtFim());
    q.ParamByName("BALCO").setAsString(conta);
    q.ParamByName("CNPJ").setAsString(cnpj);
    q.ParamByName("ISF").setAsString(indicador.trimmed());
    if (TParam* p = q.FindParam("CODAUDESP"))
        p->setAsString(ctx.codAudesp());
}

} // namespace Balancorr

namespace Balancorr2024 {

QString NaturezaSaldo(const QString& conta, const QString& natureza, const Currency& valor) {
    return Balancorr::NaturezaSaldo(Ate2024, conta, natureza, valor);
}

bool TipoComEscritor(int tipo) {
    return Balancorr::Tipos(Ate2024).contains(tipo);
}

int NumeroTipo(const QString& texto) {
    return Balancorr::NumeroTipo(texto);
}

} // namespace Balancorr2024

const TDefinicaoLayout& LayoutBALANCORR() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("balancorr"), QStringLiteral("BALANCORR.xml"),
                                           QStringLiteral("BALANCORR"));
        l.nomeSQL = QStringLiteral("balancorr.xml SQL PRINCIPAL ");
        l.precondicao = entidadeEscolhida;
        l.recusaMantemStatus = true;
        l.consulta = consultaContas;
        l.parametros = [](const TContextoLayout& c, TFDQuery& q) {
            if (TParam* p = q.FindParam("ESPECIFIC"))
                p->setAsString(c.dados().tipoContaCorrente);
            if (TParam* p = q.FindParam("CONTA"))
                p->setAsString(prefixoLike(c.dados().prefixoConta));
        };
        l.criaDetalhe = [](const TContextoLayout&) -> TDetalheLinha {
            auto escritor = std::make_shared<TEscritor>();
            return [escritor](const TContextoLayout& c, TFDQuery& q, TSaidaRegistros& s) {
                return (*escritor)(c, q, s);
            };
        };
        l.colunas = {"codigocontabil", "D_C", "indicadorsuperavitfinanceiro", "CC", "cnpjgestora"};
        return l;
    }();
    return d;
}
