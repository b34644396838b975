// BALANCORR.xml in the three exercises, byte for byte against files worked out by hand.
#include "generators/layouts/BALANCORR.h"
#include "generators/2024/dmGerador2024.h"
#include "generators/2025/dmGerador2025.h"
#include "generators/2026/dmGerador2026.h"

#include "VerificaDefinicao.h"
#include "core/Aplicacao.h"
#include "core/Dialogo.h"
#include "core/data/Currency.h"
#include "core/data/FDQuery.h"
#include "generators/common/Execucao.h"
#include "generators/layouts/Layouts.h"
#include "support/GeradorFixture.h"
#include "support/Hostil.h"
#include "support/MensagensSimples.h"
#include "support/RegistrosEsperados.h"

#include <map>
#include <string>
#include <vector>

// Checks the BALANCORR layout by running the generator on small temporary databases and comparing
// the XML with text built here by hand. One ledger has an account per current-account type and
// runs under the three exercises; a second has traceable balances for months, closing and screen
// filters; further tests cover bad input, the rules for natures and types, and the reads of the
// account query. Expected records come from balancorr() and are wrapped by documento(), so layout
// changes must be carried into the element tables here. PrintTo makes googletest show a differing
// file as text.
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '\n' << b.toStdString() << '\n';
}

namespace {

using Filhos = std::vector<std::pair<std::string, std::string>>;

// One BALANCORR record: the account's identification, the type's group, the balances.
QByteArray balancorr(const char* cnpj, int seq, const char* conta, const char* ind, int tipo,
                     const Filhos& grupo, const char* ini, const char* natIni, const char* deb,
                     const char* cre, const char* fim, const char* natFim) {
    // The record opens with its own line break and ends without one, so records can be joined with
    // + and the frame added by documento() closes the last line. Line breaks and tabs take part in
    // the comparison.
    QByteArray r = QByteArray("\r\n\t<BALANCORR>");
    // Elements come out in the order of the calls, which is the order the file must have. Values
    // go in as given, with no escaping, so a caller must pass the text exactly as the generator
    // should write it.
    const auto filho = [&r](const std::string& n, const std::string& v) {
        r += QByteArray("\r\n\t\t<") + n.c_str() + '>' + v.c_str() + "</" + n.c_str() + '>';
    };
    filho("cnpj", cnpj);
    // The sequence is filled to five digits, so record 1 is "00001" and record 34 is "00034".
    filho("idnumregistro", QStringLiteral("%1").arg(seq, 5, 10, QLatin1Char('0')).toStdString());
    filho("codigocontabil", conta);
    filho("indicadorsuperavitfinanceiro", ind);
    // The type takes three digits here, so type 7 is "007", while the accounts of the first ledger
    // carry it in two.
    filho("identificacaotabelacontacorrente",
          QStringLiteral("%1").arg(tipo, 3, 10, QLatin1Char('0')).toStdString());
    for (const auto& [n, v] : grupo)
        filho(n, v);
    filho("saldoinicial", ini);
    filho("naturezasaldoinicial", natIni);
    filho("movimentodebito", deb);
    filho("movimentocredito", cre);
    filho("saldofinal", fim);
    filho("naturezasaldofinal", natFim);
    return r + "\r\n\t</BALANCORR>";
}

// Joins element groups left to right, and that order becomes the order in the record. The left
// side is taken by value, so the shared constants below stay unchanged when they start a longer
// group.
Filhos operator+(Filhos a, const Filhos& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A BALANCORR run of March 2026 with the data module of the exercise `faixa` on `conn`, writing into
// `pasta`, entity 1 of court code 10.
std::unique_ptr<TesteGeracao> gerador(TFaixa faixa, TFDConnection* conn, const QString& pasta) {
    // Any exercise other than Ate2024 and Em2025 maps to 2026. The year chooses only the data
    // module; the period below stays March 2026 for the three, which lets one set of postings
    // serve them all.
    const int ano = faixa == Ate2024 ? 2024 : faixa == Em2025 ? 2025 : 2026;
    auto g = std::make_unique<TesteGeracao>(*conn, TesteGeracao::DoExercicio(ano), 2026, 3);
    g->pedido.pasta = pasta + u'/';
    // Replaces the list of layouts, so the run produces this layout alone and its status can be
    // compared as a whole.
    g->pedido.layouts = {QStringLiteral("balancorr")};
    return g;
}

// Gives an empty array when the file cannot be opened. A run that wrote nothing therefore shows up
// as a difference from the expected document, which is never empty because it has its frame.
QByteArray le(const QString& pasta) {
    QFile f(QDir(pasta).filePath(QStringLiteral("BALANCORR.xml")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text has three parts separated by bars, as in "1|34|balancorr.xml": the state, the number of
// records and the file name.
QString status(const TesteGeracao& g) {
    return g.status(QStringLiteral("balancorr"));
}

// These rows have one more leading field than the ones the fixture of BalancorrTest returns from
// its own erros(), so expected texts cannot be moved between the two without changing them.
QStringList erros(const TesteGeracao& g) {
    return g.errosComSeq();
}

// ---- Every type of every exercise -------------------------------------------------------------
//
// One analytic account per type, "1" + the type in two digits + "000000", nature D, indicator F,
// each with one posting of 10.00 debit in March on entity 1 carrying the same details:
// source 2/501/1001/0002; creditor "01" "12.345.678/0001-90"; bank 1, agency 1234, account
// 12345-6 (no check digits stored); revenue 11125001; budget unit 020101, function 4/122,
// programme 2, action 2001, expense 3.1.90.11.01; commitment 123/2026 kind 1, regime 1;
// liquidation 45; dates: reference 02.03, due 20.03, document 05.03.2026; competence 2025/03;
// process 77/2025; covenant 9/2024; contract 31/2023; portal contract
// 12345678000190-1-000001/2026; call 8/2022; movement kind 1; decree 15A of 10.02.2026 kind 3;
// act of 11.12.2025 without kind; resource kind 3; contribution 2; consolidated debt 1.
// Type 1's chart text is "(1) FONTE LIVRE" (type 1). Account 622000000 (type 1, nature D) has a
// posting of zero.
QString tabelaTipos() {
    // The chart row of 622000000 has no indicator, so its record must carry an empty indicator
    // element. Its posting has no details either, which is what makes the source fall back to
    // kSemFonte.
    QString s = QStringLiteral(
        "INSERT INTO CADCLI (EST, MEXER, EMPRESA, DB) VALUES ('RO', '2026', 1, -1);\n"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'PREFEITURA', 10, 2, "
        "'11.111.111/0001-11', -1);\n"
        "INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, ESPECIFIC, DB) VALUES "
        "('622000000', "
        "'D', 'A', NULL, '(1)', -1);\n"
        "INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, DB) VALUES (1, '622000000', "
        "'2026-03-10', 5, 0, 0, -1);\n");
    // These are the 35 types written from 2025 on. The accounts of types 25 and 28 are in the
    // ledger for the 2024 module too, which must leave them out. A type added here needs a row in
    // grupos() and a new count in the tests.
    for (int t : {1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 15, 17, 18, 19, 20,
                  24, 25, 26, 27, 28, 29, 30, 32, 34, 35, 36, 38, 39, 40, 41, 42, 43}) {
        // Type 7 gives 107000000 and type 43 gives 143000000. The two fixed digits make the order
        // of the accounts the same as the order of the types, and the expected sequence numbers
        // depend on that.
        const QString conta =
            (QStringLiteral("1%1").arg(t, 2, 10, QLatin1Char('0')) + QStringLiteral("000000"));
        // Type 1 has words after the parenthesis, so the run also shows that the type number is
        // taken from the start of the text and the rest is ignored.
        s += QStringLiteral(
                 "INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, ESPECIFIC, DB) "
                 "VALUES ('%1', 'D', 'A', 'F', '%2', -1);\n")
                 .arg(conta, t == 1 ? QStringLiteral("(1) FONTE LIVRE") : QStringLiteral("(%1)").arg(t));
        // One posting fills the columns for every type, and each type must pick out its own.
        // Numbers are stored short and tax numbers with punctuation, so padding and stripping show
        // in the result: '4' becomes "04" and '123' becomes "00000123". The years differ on
        // purpose of the check: 2026 for the commitment, 2025 for the competence, 2024 for the
        // covenant and 2023 for the contract, so a column read in place of another changes the
        // file.
        s +=
            QStringLiteral(
                "INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, DB, FONGRUPO, FONCODIGO, "
                "FONINDUSO, "
                "FONRO, FORN_TIPO, FORN_IDENT, BANCO, AGENCIA, CONTA, CODRE, CODLO, CDFUNCAO, CDSUBFUNCAO, "
                "CDPROGRAMA, CDPROJATIV, CDCATEC, NDOC, ANO_DOC, TPEM_NDOC, REGIMEDESPESA, NUMLIQ, DTREF, "
                "VENCIMENTO, DATA_XML, EXERC_COMPET, MES, PROCESSO, ANO_CONV, NUMCONV, ANO_CONTRATO, "
                "NUMCONTRATO, "
                "CONTRATO_PNCP, NUMEROATO, ATO_ANO, TIPO_MOV, DECRETO, DECRETO_DATA, TIPO, ATO_DATA, "
                "TIPOATO, "
                "TIPO_RECURSO, CODCONTRIBUICAO, DIVIDACONSOLIDADA, ESTORNO) VALUES (1, '%1', '2026-03-10', "
                "5, 10, "
                "0, -1, '2', '501', '1001', '0002', '01', '12.345.678/0001-90', '1', '1234', '12345-6', "
                "'11125001', '020101', '4', '122', '2', '2001', '3.1.90.11.01', '123', 2026, '1', '1', '45', "
                "'2026-03-02', '2026-03-20', '2026-03-05', 2025, 3, '77/2025', 2024, '9', 2023, '31', "
                "'12345678000190-1-000001/2026', '8', 2022, '1', '15A', '2026-02-10', '3', '2025-12-11', "
                "NULL, "
                "'3', '2', '1', 'N');\n")
                .arg(conta);
    }
    return s;
}

// The groups written from those details, by hand. "CREDOR" is the creditor code: the
// identification "01" makes it a CPF from 2025 on (its first 11 digits); up to 2024 it is N 14.
struct Grupo {
    // Also decides the account of the expected record, since esperadoTipos() builds the code from
    // it in the same way as tabelaTipos().
    int tipo;
    // A set of exercises tested with a bitwise and. When a type has two rows their sets must not
    // overlap, or that exercise would expect two records for one account.
    TFaixas faixas;
    // Holds just what stands between the type number and the opening balance, in file order;
    // balancorr() writes the elements around it.
    Filhos elementos;
};

const Filhos kFonte = {{"codigogrupofontedestinacaorecursos", "2"},
                       {"codigoespecificacaofontesdestinacoesrecursos", "501"},
                       {"codigodetalhamentofontesdestinacoesrecursos", "1001"},
                       {"codigocomplementofontesdestinacoesrecursos", "0002"}};
// A posting without a source: N fills with zeros.
const Filhos kSemFonte = {{"codigogrupofontedestinacaorecursos", "0"},
                          {"codigoespecificacaofontesdestinacoesrecursos", "000"},
                          {"codigodetalhamentofontesdestinacoesrecursos", "0000"},
                          {"codigocomplementofontesdestinacoesrecursos", "0000"}};
// The code 11125001 is cut by position into 1, 1, 1, 2, 50, 0 and 1. The fifth part is the one
// with two digits.
const Filhos kReceita = {{"codigoreceitacategoriaeconomica", "1"},
                         {"codigoreceitaorigem", "1"},
                         {"codigoreceitaespecie", "1"},
                         {"codigoreceitadetalhamento1", "2"},
                         {"codigoreceitadetalhamento2", "50"},
                         {"codigoreceitadetalhamento3", "0"},
                         {"codigoreceitatipo", "1"}};
// Each part is filled to its own width: 4 becomes "04", 2 becomes "0002" and 2001 becomes "02001",
// while 122 already has its three digits.
const Filhos kPrograma = {
    {"funcao", "04"}, {"subfuncao", "122"}, {"programa", "0002"}, {"codigoacao", "02001"}};
// Comes from 3.1.90.11.01, split at the points into five elements.
const Filhos kDespesa = {{"categoriaeconomicadespesa", "3"},
                         {"gruponaturezadespesa", "1"},
                         {"modalidadeaplicacao", "90"},
                         {"elementodespesa", "11"},
                         {"subelementodespesa", "01"}};
// The posting stores only the budget unit. The body above it is expected as the same code ending
// in 00, so 020101 gives 020100.
const Filhos kOrgao = {{"codigoorgao", "020100"}, {"codigounidadeorcamentaria", "020101"}};
const Filhos kCredor = {{"tipoidentificacao", "01"}, {"codigocredorfornecedor", "CREDOR"}};
const Filhos kEmpenho = {{"numempenho", "00000123"}, {"anoempenho", "2026"}};
// This is the entity's own tax number from TABEMPRESA, stored as 11.111.111/0001-11 and written
// with digits only. It is not the creditor's number from the posting.
const Filhos kUG = {{"codigounidadegestora", "11111111000111"}};
// The posting holds the process as one text, "77/2025". The part after the bar becomes the year
// and the part before it the number, filled with zeros.
const Filhos kProcesso = {{"anoprocesso", "2025"}, {"numprocesso", "0000000000000077"}};
const Filhos kConvenio = {{"anoconvenio", "2024"}, {"numconvenio", "0000000000000009"}};
// The posting is marked ESTORNO 'N', so both reversal movements are zero although its debit is
// 10.00. The month 3 is written as "03".
const Filhos kCompetenciaEstornos = {{"anocompetencia", "2025"},
                                     {"mescompetencia", "03"},
                                     {"estornomovimentodebito", "0.00"},
                                     {"estornomovimentocredito", "0.00"}};
// Bank 1 is filled to "001". The account that follows differs by exercise: up to 2025 the stored
// "12345-6" is written whole, and from 2026 on it is split into "12345" and "6". The agency also
// gets a check digit then, which the posting does not hold.
const Filhos kBanco = {{"codigocnpj", "11111111000111"}, {"codigobanco", "001"}, {"codigoagencia", "1234"}};
// Up to 2024 this follows the process directly; from 2025 on the hiring type stands between them.
// That is why type 32 has two rows in grupos().
const Filhos kContrato32 = {
    {"anocontrato", "2023"}, {"numcontrato", "0000000000000031"}, {"data", "2026-03-05"}};
// Stops before the process number because the width of that element depends on the exercise: 2026
// fills it with more zeros than 2025. The two rows of type 28 add it and then the creditor.
const Filhos kPortal = {{"idcontratopncp", "12345678000190-1-000001/2026"},
                        {"numeroinstrumentoconvocatorio", "0000000000000008"},
                        {"anoinstrumentoconvocatorio", "2022"},
                        {"tipocontratacao", "01"},
                        {"numeroinstrumentocontratacao", "00000000000000000031"},
                        {"anoinstrumentocontratacao", "2023"},
                        {"anoprocesso", "2025"}};

// Rows must stay in ascending type order, because esperadoTipos() numbers the records in table
// order and the file follows the accounts. Types 2, 28 and 32 have one row per set of exercises.
// Similar types are not interchangeable: type 15 expects 2026 as the liquidation year, while 17,
// 19 and 39 expect 2025. The act stored without a kind is expected as kind 2 in type 8. The table
// is built on the first call, when the constants above already exist.
const std::vector<Grupo>& grupos() {
    static const std::vector<Grupo> g = {
        {1, Todas, kFonte},
        {2, Ate2025, kBanco + Filhos{{"numerocontabancaria", "12345-6"}} + kFonte},
        {2, Desde2026,
         kBanco +
             Filhos{{"digitoverificadoragencia", "3"},
                    {"numerocontabancaria", "12345"},
                    {"digitoverificadorcontabancaria", "6"}} +
             kFonte},
        {3, Todas, kCredor + kFonte},
        {4, Todas, kReceita},
        {5, Todas, kReceita + kFonte + Filhos{{"mes", "03"}}},
        {6, Todas, kReceita + kFonte},
        {7, Todas, kOrgao + kPrograma + kDespesa + kFonte},
        {8, Todas,
         kOrgao + kPrograma + kDespesa + kFonte +
             Filhos{{"tipoalteracao", "1"},
                    {"nleiautorizativa", "00000123"},
                    {"anoleiautorizativa", "2026"},
                    {"datapublicacaoleiautorizativa", "2026-02-10"},
                    {"tipoleiautorizativa", "3"},
                    {"natooficial", "15A"},
                    {"anoatooficial", "2025"},
                    {"datapublicacaoatooficial", "2025-12-11"},
                    {"tipoatooficial", "2"}}},
        {9, Todas,
         Filhos{{"anoempenho", "2026"}, {"numempenho", "00000123"}, {"tipoempenho", "01"}} + kOrgao +
             kPrograma + kDespesa + kFonte + kCredor +
             Filhos{{"tiporegimeexecucaodespesa", "1"},
                    {"dataemissao", "2026-03-05"},
                    {"anocompetencia", "2025"},
                    {"mescompetencia", "03"}}},
        {11, Todas,
         Filhos{{"anoempenho", "2026"}, {"numempenho", "00000123"}, {"dataemissao", "2026-03-05"}}},
        {12, Todas,
         kProcesso + kOrgao + kPrograma + kDespesa + kFonte + Filhos{{"dataemissao", "2026-03-05"}}},
        {13, Todas, kOrgao + kPrograma + kDespesa + kFonte},
        {14, Todas, kEmpenho},
        {15, Todas,
         kEmpenho + Filhos{{"numliquidacao", "00000045"},
                           {"anoliquidacao", "2026"},
                           {"dataliquidacao", "2026-03-05"},
                           {"datavencimento", "2026-03-20"}}},
        {17, Todas,
         kEmpenho + kFonte +
             Filhos{{"numliquidacao", "00000045"},
                    {"anoliquidacao", "2025"},
                    {"dataliquidacao", "2026-03-05"},
                    {"datavencimento", "2026-03-20"}}},
        {18, Todas, kUG + kEmpenho + kFonte + Filhos{{"datainscricao", "2026-03-05"}}},
        {19, Todas,
         kEmpenho + Filhos{{"numliquidacao", "00000045"},
                           {"anoliquidacao", "2025"},
                           {"dataliquidacao", "2026-03-02"},
                           {"datavencimento", "2026-03-20"},
                           {"datapagamento", "2026-03-05"}}},
        {20, Todas, kUG + kEmpenho + kFonte + Filhos{{"data", "2026-03-05"}}},
        {24, Todas, kCredor + kProcesso + kConvenio + Filhos{{"datacelebracao", "2026-03-02"}}},
        {25, Desde2025,
         kCredor + kProcesso +
             Filhos{{"numconvenio", "0000000000000009"},
                    {"anoconvenio", "2024"},
                    {"dataconcessao", "2026-03-02"}}},
        {26, Todas, kCredor + kProcesso + kConvenio + Filhos{{"datarecebimento", "2026-03-02"}}},
        {27, Todas, kProcesso + kConvenio + Filhos{{"dataprestacao", "2026-03-02"}}},
        {28, Em2025, kPortal + Filhos{{"numprocesso", "0000000000000077"}} + kCredor},
        {28, Desde2026, kPortal + Filhos{{"numprocesso", "00000000000000000000000077"}} + kCredor},
        {29, Todas,
         Filhos{{"codigounidadegestorafavorecida", "12345678000190"},
                {"codigoorgaofavorecido", "020100"},
                {"codigounidadeorcamentariafavorecida", "020101"}}},
        {30, Todas,
         Filhos{{"codigounidadegestoraconcessora", "12345678000190"},
                {"codigoorgaoconcessor", "020100"},
                {"codigounidadeorcamentariaconcessora", "020101"}}},
        {32, Ate2024,
         Filhos{{"tipoidentificacao", "01"}, {"codigocredorfornecedor", "CREDOR"}} + kFonte + kProcesso +
             kContrato32},
        {32, Desde2025,
         Filhos{{"tipoidentificacao", "01"}, {"codigocredorfornecedor", "CREDOR"}} + kFonte + kProcesso +
             Filhos{{"tipocontratacao", "01"}} + kContrato32},
        {34, Todas,
         Filhos{{"codigocnpjconsorcio", "12.345.678/0001-90"},
                {"tiporecursoconsorcio", "00003"},
                {"funcao", "04"},
                {"subfuncao", "122"}} +
             kDespesa + Filhos{{"detsiopesiops", ""}} + kFonte + Filhos{{"anodotacao", "2025"}}},
        {35, Todas, Filhos{{"codigocnpjconsorcio", "12.345.678/0001-90"}} + kFonte},
        {36, Todas,
         kUG + Filhos{{"regimeprevidenciario", "1"}} + kCompetenciaEstornos +
             Filhos{{"tipocontribuicao", "2"}} + kFonte + Filhos{{"dividaconsolidada", "1"}}},
        {38, Todas,
         kUG + kCompetenciaEstornos + Filhos{{"fundorecebedor", "1"}, {"tipocontribuicao", "2"}} + kReceita},
        {39, Todas,
         kUG + kEmpenho + kFonte +
             Filhos{{"numliquidacao", "00000045"},
                    {"anoliquidacao", "2025"},
                    {"dataliquidacao", "2026-03-02"},
                    {"datavencimento", "2026-03-20"},
                    {"datapagamento", "2026-03-05"}}},
        {40, Todas, kFonte + Filhos{{"dividaconsolidada", "1"}}},
        {41, Todas, kCredor + kFonte + Filhos{{"dividaconsolidada", "1"}}},
        {42, Todas, kReceita + kFonte},
        {43, Todas, kUG + kCompetenciaEstornos + Filhos{{"fundorecebedor", "1"}} + kReceita + kFonte},
    };
    return g;
}

// The file of March for the exercise, from the table above.
QByteArray esperadoTipos(TFaixa faixa) {
    // Only elements whose whole value is "CREDOR" take this code. Types 29 and 30 keep the 14
    // digits in every exercise where they appear, and types 34 and 35 keep the number with its
    // punctuation, so they are spelled out in the table.
    const std::string credor = faixa == Ate2024 ? "12345678000190" : "12345678000";
    QByteArray r;
    // Counts the records written and not the rows looked at, so skipping a type leaves no gap.
    // Type 26 is record 20 up to 2024, where type 25 is missing, and record 21 from 2025 on.
    int seq = 0;
    for (const Grupo& g : grupos()) {
        if (!(g.faixas & faixa))
            continue;
        // Works on a copy. The table is static and shared by the three exercises, so changing it
        // here would leave the 2024 creditor code in the rows used for 2025.
        Filhos e = g.elementos;
        for (auto& [n, v] : e)
            if (v == "CREDOR")
                v = credor;
        const QByteArray conta =
            (QStringLiteral("1%1").arg(g.tipo, 2, 10, QLatin1Char('0')) + QStringLiteral("000000"))
                .toLatin1();
        // The posting is an ordinary one of 10 March, so it is movement and the opening balance is
        // zero: 0.00 plus 10.00 debit leaves 10.00 D. The zero opening balance is D in every
        // exercise here, because these are class-1 accounts of nature D.
        r += balancorr("11111111000111", ++seq, conta.constData(), "F", g.tipo, e, "0.00", "D", "10.00",
                       "0.00", "10.00", "D");
    }
    // Up to 2024 every detail is written, and a zero balance of a class-6 account is credit.
    if (faixa == Ate2024)
        r += balancorr("11111111000111", ++seq, "622000000", "", 1, kSemFonte, "0.00", "C", "0.00", "0.00",
                       "0.00", "C");
    return documento("2026-03-31", r);
}

// Shares one ledger among its tests, since building it is the same work for each of them and they
// add no rows of their own. Every test opens its own connection. A test that needs other postings
// should use a database of its own, because the expected files cover the whole ledger.
class BalancorrTiposTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db = new TempDatabase();
        db->exec(tabelaTipos());
    }
    static void TearDownTestSuite() {
        // The suite owns this database through a plain pointer, so it is released here, after the
        // last test has dropped its connection.
        delete db;
        db = nullptr;
    }
    void SetUp() override {
        // The environment belongs to the whole process, and the directory of the previous test was
        // deleted along with its fixture. It is therefore set anew for each test, before the
        // connection is made.
        qputenv("VORM_WORK_DIR", work.path().toUtf8());
        conn = db->connect();
        conn->Open();
    }
    static TempDatabase* db;
    QTemporaryDir work, out;
    // Declared after the directories so that it is destroyed before they are removed.
    std::unique_ptr<TFDConnection> conn;
};
TempDatabase* BalancorrTiposTest::db = nullptr;

TEST_F(BalancorrTiposTest, EveryTypeOfEveryExercise) {
    for (TFaixa faixa : {Ate2024, Em2025, Desde2026}) {
        SCOPED_TRACE(faixa);
        // Each exercise writes into a new folder, so a run that fails to write cannot be compared
        // against the file of the exercise before it.
        QTemporaryDir pasta;
        auto g = gerador(faixa, conn.get(), pasta.path());
        g->geraOuFalha(g->pedido.layouts);
        EXPECT_EQ(le(pasta.path()), esperadoTipos(faixa));
        // Up to 2024 there are 33 types plus the zero record of account 622000000, which makes 34.
        // From 2025 on there are 35 types and the zero record is left out.
        const int registros = faixa == Ate2024 ? 34 : 35;
        EXPECT_EQ(status(*g), QStringLiteral("1|%1|balancorr.xml").arg(registros));
    }
}

// From 2025 the zero detail of the class-6 account is written only with "Gerar Saldos Zerado", and
// then with the account's own nature.
TEST_F(BalancorrTiposTest, ZeroDetailWithTheOption) {
    for (TFaixa faixa : {Em2025, Desde2026}) {
        auto g = gerador(faixa, conn.get(), out.path());
        // The prefix keeps the run to the zero account, so its record is number 1 and the other 35
        // accounts need not be repeated in the expected text.
        g->pedido.opcoes.prefixoConta = QStringLiteral("622");
        g->pedido.opcoes.saldosZerados = true;
        g->geraOuFalha(g->pedido.layouts);
        EXPECT_EQ(le(out.path()),
                  documento("2026-03-31", balancorr("11111111000111", 1, "622000000", "", 1, kSemFonte,
                                                    "0.00", "D", "0.00", "0.00", "0.00", "D")));
    }
}

// A type chosen on the screen keeps its accounts only ("(2)" is not "(25)" or "(28)"); the type
// list of each exercise offers what it writes, but for 25, 34 and 35.
TEST_F(BalancorrTiposTest, TypeChosenOnTheScreen) {
    // The ledger has one account per type, so a filter that matched by the leading digit would
    // also let in types such as 20 and 24 to 29, and the count would no longer be 1.
    auto g = gerador(Desde2026, conn.get(), out.path());
    g->pedido.opcoes.tipoContaCorrente = TipoContaCorrente(QStringLiteral("(2)"));
    g->geraOuFalha(g->pedido.layouts);
    EXPECT_EQ(status(*g), QStringLiteral("1|1|balancorr.xml"));
    EXPECT_TRUE(le(out.path()).contains("<codigocontabil>102000000</codigocontabil>"));

    // The generator is created only to ask for its profile; nothing is run. Types 25, 34 and 35
    // are written when all types are chosen, but the list does not offer them one by one.
    for (TFaixa faixa : {Ate2024, Em2025, Desde2026}) {
        auto d = gerador(faixa, conn.get(), out.path());
        QStringList esperados{QStringLiteral("---TODOS---")};
        for (int t : Balancorr::Tipos(faixa))
            if (t != 25 && t != 34 && t != 35)
                esperados << QStringLiteral("(%1)").arg(t);
        EXPECT_EQ(ItensContaCorrente(d->gerador().Perfil()), esperados) << faixa;
    }
    // The 2024 list is the later one without types 25 and 28, hence 33 against 35.
    EXPECT_EQ(Balancorr::Tipos(Ate2024).size(), 33);
    EXPECT_EQ(Balancorr::Tipos(Em2025), Balancorr::Tipos(Desde2026));
    EXPECT_EQ(Balancorr::Tipos(Desde2026).size(), 35);
}

// Every type's detail query opens on the module's schema in every exercise, for a month and the
// closing period, with and without a court code, and returns every column the record reads from
// it: the type's elements and their conditions in that exercise, the balances and the tax number.
TEST_F(BalancorrTiposTest, EveryDetailQueryOpensOnTheSchema) {
    for (TFaixa faixa : {Ate2024, Em2025, Desde2026})
        for (int mes : {3, 13})
            for (bool codAudesp : {true, false}) {
                // Month 13 is the closing period. Both the period and the court code are varied
                // because the context goes into the building of the query as well as into the
                // binding of its parameters.
                const TContextoLayout ctx = ContextoDeTeste(faixa, mes, codAudesp);
                for (int t : Balancorr::Tipos(faixa)) {
                    TFDQuery q(conn.get());
                    q.setSQL(Balancorr::ConsultaDetalhe(t, ctx));
                    // The values need not match any row: only the opening and the column names are
                    // checked. The binding must come after the SQL is set and before the query is
                    // opened.
                    Balancorr::LigaDetalhe(q, ctx, QStringLiteral("101000000"), QStringLiteral("x"),
                                           QStringLiteral("F"));
                    EXPECT_NO_THROW(q.Open()) << faixa << ' ' << mes << ' ' << t;
                    // The tax number and the three amounts are needed by every type, whatever its
                    // group contains, so the list starts with them.
                    QStringList lidas{"cnpjgestora", "INI", "DEB", "CRE"};
                    const TGrupo* g = Balancorr::GrupoDoTipo(faixa, t);
                    // Stops the test here instead of just recording a failure, because the next
                    // statement reads through this pointer.
                    ASSERT_NE(g, nullptr) << t;
                    for (const TElemento& e : g->elementos) {
                        // An element that does not exist in this exercise may name a column its
                        // query does not return, so it is passed over before its columns are
                        // collected.
                        if (!ctx.em(e.faixas))
                            continue;
                        // Elements of another origin do not name a column of their own to read,
                        // but their conditions may still do so; that is why the conditions are
                        // looked at outside this test.
                        if (e.origem == TOrigem::Coluna)
                            lidas << QString::fromLatin1(e.colunaLida());
                        // A condition without a column is one the element does not use. Both kinds
                        // are checked because a column missing from the query would matter only
                        // when the record is written, long after the query had opened well.
                        for (const TCondicao* c : {&e.omiteSe, &e.trocaSe})
                            if (c->coluna)
                                lidas << QString::fromLatin1(c->coluna);
                    }
                    for (const QString& c : lidas)
                        EXPECT_GE(q.FieldIndex(c), 0) << faixa << ' ' << t << ' ' << c.toStdString();
                }
                // A type number that does not exist gives an empty text and not some general
                // query. Type 28 is treated the same way below for 2024, although later exercises
                // have a query for it.
                EXPECT_TRUE(Balancorr::ConsultaDetalhe(99, ctx).isEmpty());
            }
    EXPECT_TRUE(Balancorr::ConsultaDetalhe(28, ContextoDeTeste(Ate2024, 3, true)).isEmpty());
}

// ---- The frame on a small ledger (court code 10) ---------------------------------------------
//
// Entities 1 and 2 (court code 10) and 3 (99). Chart: 111110100 D "(1)" F; 211110100 C "(3)" P;
// 311110100 D "(7)"; 522110100 D "(99)". Source "src" = 1/500/1001/0000.
// E1  1 111 02.01 IE 1  D 1000   src      E8  1 211 01.01 IE 0  C 500  creditor 02, no source
// E2  1 111 15.02 IE 5  C 300    src      E9  1 211 10.03 IE 5  D 600  same
// E3  1 111 10.03 IE 5  D 200    src      E10 1 311 03.03 IE 5  0 / 0  type-7 classification
// E4  1 111 12.03 IE 1  C 50     src      E11 1 522 03.03 IE 5  D 10
// E5  1 111 20.03 IE 31 D 999    src      E12 3 111 03.03 IE 5  D 5000 src
// E6  1 111 05.04 IE 5  D 77     src      E13 1 111 20.12 IE 31 C 40   src
// E7  2 111 05.03 IE 5  C 100    src      E14 1 111 31.12 IE 33 C 900  src
//                                         E15 1 111 31.12 IE 35 D 10   src
const char* kRazao = R"SQL(
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'PREFEITURA', 10, 2, '11.111.111/0001-11', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (2, 'CAMARA', 10, 2, '22222222000122', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (3, 'FUNDO', 99, 2, '33333333000133', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, ESPECIFIC, DB) VALUES ('111110100', 'D', 'A', 'F', '(1)', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, ESPECIFIC, DB) VALUES ('211110100', 'C', 'A', 'P', '(3)', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, ESPECIFIC, DB) VALUES ('311110100', 'D', 'A', NULL, '(7)', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, ESPECIFIC, DB) VALUES ('522110100', 'D', 'A', NULL, '(99)', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DB) VALUES (1, '111110100', '2026-01-02', 1, 1000, 0, '1', '500', '1001', '0000', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DB) VALUES (1, '111110100', '2026-02-15', 5, 0, 300, '1', '500', '1001', '0000', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DB) VALUES (1, '111110100', '2026-03-10', 5, 200, 0, '1', '500', '1001', '0000', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DB) VALUES (1, '111110100', '2026-03-12', 1, 0, 50, '1', '500', '1001', '0000', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DB) VALUES (1, '111110100', '2026-03-20', 31, 999, 0, '1', '500', '1001', '0000', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DB) VALUES (1, '111110100', '2026-04-05', 5, 77, 0, '1', '500', '1001', '0000', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DB) VALUES (2, '111110100', '2026-03-05', 5, 0, 100, '1', '500', '1001', '0000', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, FORN_TIPO, FORN_IDENT, DB) VALUES (1, '211110100', '2026-01-01', 0, 0, 500, '02', '12.345.678/0001-90', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, FORN_TIPO, FORN_IDENT, DB) VALUES (1, '211110100', '2026-03-10', 5, 600, 0, '02', '12.345.678/0001-90', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DB) VALUES (1, '311110100', '2026-03-03', 5, 0, 0, '020101', '04', '122', '0002', '02001', '3.3.90.30.01', '1', '500', '1001', '0000', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, DB) VALUES (1, '522110100', '2026-03-03', 5, 10, 0, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DB) VALUES (3, '111110100', '2026-03-03', 5, 5000, 0, '1', '500', '1001', '0000', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DB) VALUES (1, '111110100', '2026-12-20', 31, 0, 40, '1', '500', '1001', '0000', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DB) VALUES (1, '111110100', '2026-12-31', 33, 0, 900, '1', '500', '1001', '0000', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DB) VALUES (1, '111110100', '2026-12-31', 35, 10, 0, '1', '500', '1001', '0000', -1);
)SQL";

// These three are the tax numbers of entities 1, 2 and 3 as the file shows them. They have nothing
// to do with the postings labelled E1, E2 and E3 in the table above.
const char* E1 = "11111111000111";
const char* E2 = "22222222000122";
const char* E3 = "33333333000133";
// Source 1/500/1001/0000, carried by the postings on accounts 111110100 and 311110100. It is a
// different source from kFonte, which belongs to the other ledger.
const Filhos kSrc = {{"codigogrupofontedestinacaorecursos", "1"},
                     {"codigoespecificacaofontesdestinacoesrecursos", "500"},
                     {"codigodetalhamentofontesdestinacoesrecursos", "1001"},
                     {"codigocomplementofontesdestinacoesrecursos", "0000"}};
// No source on the postings: group 1 and "especificação" 500 by default, zeros for the rest.
const Filhos kCredor211 = Filhos{{"tipoidentificacao", "02"},
                                 {"codigocredorfornecedor", "12345678000190"},
                                 {"codigogrupofontedestinacaorecursos", "1"},
                                 {"codigoespecificacaofontesdestinacoesrecursos", "500"},
                                 {"codigodetalhamentofontesdestinacoesrecursos", "0000"},
                                 {"codigocomplementofontesdestinacoesrecursos", "0000"}};
// Written from the one posting on 311110100: unit 020101 gives the first two elements, and
// 3.3.90.30.01 gives the five of the expense. The source closes the group, as it does for type 7
// in grupos().
const Filhos kTipo7 = Filhos{{"codigoorgao", "020100"},
                             {"codigounidadeorcamentaria", "020101"},
                             {"funcao", "04"},
                             {"subfuncao", "122"},
                             {"programa", "0002"},
                             {"codigoacao", "02001"},
                             {"categoriaeconomicadespesa", "3"},
                             {"gruponaturezadespesa", "3"},
                             {"modalidadeaplicacao", "90"},
                             {"elementodespesa", "30"},
                             {"subelementodespesa", "01"}} +
                      kSrc;

// Tests the selection of postings and the sums with the 2026 module alone. SetUp() leaves a run
// ready for March 2026 with court code 10; a test changes only what it needs and then calls
// gera(). The ledger is shared by the suite, so the balances worked out below depend on all its
// rows, and one more posting can change several tests.
class BalancorrTest : public GeradorFixture<TdmGerador2026> {
protected:
    static void SetUpTestSuite() { db = criaBanco(kRazao); }
    static void TearDownTestSuite() { db.reset(); }
    void SetUp() override {
        inicia(*db, "10", "2026");
        mes("03 - MARÇO", "01.03.2026", "31.03.2026");
        // Only this layout is selected, so error rows and messages seen by a test come from it.
        seleciona({"balancorr"});
        // The writer speaks through the run, never through a dialog of its own.
        geracao->acompanhamento.mensagem = [this](const QString& texto) { mensagens << texto; };
        // A dialog would wait for a user, so one that appears is turned into a test failure that
        // shows its text.
        CapturaMensagens([](const QString& texto, const QString&, TIconeMensagem) {
            ADD_FAILURE() << "dialog: " << texto.toStdString();
        });
    }
    // The capture function is installed outside the fixture, so it is emptied here; otherwise
    // later tests would still run this one's handler.
    void TearDown() override { CapturaMensagens({}); }
    static std::unique_ptr<TempDatabase> db;
    QStringList mensagens;
};
std::unique_ptr<TempDatabase> BalancorrTest::db;

// E4 (kind 1) opens although dated in March; E5 (kind 31) and E6 (April) are not read; E12 has
// another court code. 311 is zero on class 3 and 522 has a type without records: neither is written,
// and their empty indicators give the empty-column row.
TEST_F(BalancorrTest, MonthByEntityIndicatorAndDetail) {
    gera();
    // Entity 1 opens account 111 with 1000 - 300 - 50 = 650 and adds 200, which gives 850 D.
    // Entity 2 has only a credit of 100, so the zero opening balance shows the account's D and the
    // final one turns to C. Account 211 opens with 500 C, and a debit of 600 leaves 100 D. Records
    // run by account and then by entity.
    EXPECT_EQ(arquivo("BALANCORR.xml"),
              documento("2026-03-31", balancorr(E1, 1, "111110100", "F", 1, kSrc, "650.00", "D", "200.00",
                                                "0.00", "850.00", "D") +
                                          balancorr(E2, 2, "111110100", "F", 1, kSrc, "0.00", "D", "0.00",
                                                    "100.00", "100.00", "C") +
                                          balancorr(E1, 3, "211110100", "P", 3, kCredor211, "500.00", "C",
                                                    "600.00", "0.00", "100.00", "D")));
    EXPECT_EQ(status("balancorr"), "1|3|balancorr.xml");
    // The notice about empty elements is a warning: the state above stays 1 and the three records
    // are still counted.
    EXPECT_EQ(erros(), QStringList{"balancorr.xml|0|EXISTEM TAGS VAZIAS :balancorr  "});
}

TEST_F(BalancorrTest, DecemberAndTheClosingPeriod) {
    struct Caso {
        // The first text is the month as the screen offers it, then come the limits of the period,
        // and last the date in the head of the file. That date is 31 December for both cases,
        // since the closing period has no month of its own.
        const char *cbMes, *ini, *fim, *mesAno;
        QByteArray registros;
    };
    // By December, account 111 of entity 1 has 1000 - 300 + 200 - 50 + 77 = 927, without the 999
    // and the 40 of kind 31. The closing period does take those two in: 927 + 999 - 40 = 1886
    // opens it, and kinds 33 and 35 move 900 credit and 10 debit, which leaves 996 D. The other
    // two accounts have no postings after March, so their balances only carry over.
    const Caso casos[] = {
        // Kinds 31 and up are not read in a month.
        {"12 - DEZEMBRO", "01.12.2026", "31.12.2026", "2026-12-31",
         balancorr(E1, 1, "111110100", "F", 1, kSrc, "927.00", "D", "0.00", "0.00", "927.00", "D") +
             balancorr(E2, 2, "111110100", "F", 1, kSrc, "100.00", "C", "0.00", "0.00", "100.00", "C") +
             balancorr(E1, 3, "211110100", "P", 3, kCredor211, "100.00", "D", "0.00", "0.00", "100.00", "D")},
        // Below 33 opens, 33 and up (35 too) is the movement.
        {"13 - FECHAMENTO", "01.01.2026", "31.12.2026", "2026-12-31",
         balancorr(E1, 1, "111110100", "F", 1, kSrc, "1886.00", "D", "10.00", "900.00", "996.00", "D") +
             balancorr(E2, 2, "111110100", "F", 1, kSrc, "100.00", "C", "0.00", "0.00", "100.00", "C") +
             balancorr(E1, 3, "211110100", "P", 3, kCredor211, "100.00", "D", "0.00", "0.00", "100.00", "D")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cbMes);
        mes(c.cbMes, c.ini, c.fim);
        gera();
        EXPECT_EQ(arquivo("BALANCORR.xml"), documento(c.mesAno, c.registros));
    }
}

TEST_F(BalancorrTest, ScreenFilters) {
    // The zero posting on 311110100 as it looks once zero balances are asked for. The chart has no
    // indicator for this account, so that element is empty, and the nature is the account's own D.
    const QByteArray r311 =
        balancorr(E1, 1, "311110100", "", 7, kTipo7, "0.00", "D", "0.00", "0.00", "0.00", "D");
    struct Caso {
        const char *nome, *especific, *prefixo, *codAudesp;
        bool zerados;
        QByteArray registros;
        const char* status;
    };
    // A run that finds no record still writes a file, with the frame and nothing in it, but its
    // status is an error. Without a court code, entity 3 comes in with its 5000.00; it sorts after
    // entity 2 on account 111, so the record of account 211 moves from number 3 to number 4.
    const Caso casos[] = {
        {"tipo 7: only a zero detail of class 3", "(7)", "", "10", false, {}, "0| ERRO | ERRO "},
        {"tipo 7 with zero details", "(7)", "", "10", true, r311, "1|1|balancorr.xml"},
        {"prefix", "", "2111", "10", false,
         balancorr(E1, 1, "211110100", "P", 3, kCredor211, "500.00", "C", "600.00", "0.00", "100.00", "D"),
         "1|1|balancorr.xml"},
        {"no court code", "", "", "", false,
         balancorr(E1, 1, "111110100", "F", 1, kSrc, "650.00", "D", "200.00", "0.00", "850.00", "D") +
             balancorr(E2, 2, "111110100", "F", 1, kSrc, "0.00", "D", "0.00", "100.00", "100.00", "C") +
             balancorr(E3, 3, "111110100", "F", 1, kSrc, "0.00", "D", "5000.00", "0.00", "5000.00", "D") +
             balancorr(E1, 4, "211110100", "P", 3, kCredor211, "500.00", "C", "600.00", "0.00", "100.00",
                       "D"),
         "1|4|balancorr.xml"},
    };
    // The same request serves all the cases, so each pass sets the four filters again, even those
    // it does not use. Leaving one out would let the value of the case before it carry over.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        pedido().opcoes.tipoContaCorrente = TipoContaCorrente(QString::fromLatin1(c.especific));
        pedido().opcoes.prefixoConta = QString::fromLatin1(c.prefixo);
        pedido().codAudesp = QString::fromLatin1(c.codAudesp);
        pedido().opcoes.saldosZerados = c.zerados;
        gera();
        EXPECT_EQ(arquivo("BALANCORR.xml"), documento("2026-03-31", c.registros));
        EXPECT_EQ(status("balancorr"), c.status);
    }
}

// Without an entity nothing is read or written; the row stays as being filled and the box says why.
TEST_F(BalancorrTest, BlankEntity) {
    // Blanks alone count as no entity, so the check must not look just for an empty text.
    pedido().entidade = QStringLiteral("  ");
    int passos = 0;
    // Counts only the steps of the overall bar. It has to stay at zero, because a layout that was
    // refused must not be shown as progress made.
    geracao->acompanhamento.progresso = [&passos](const TProgressoGeracao& p) {
        passos += p.barra == TProgressoGeracao::Barra::Todos ? 1 : 0;
    };
    gera();
    EXPECT_FALSE(existe("BALANCORR.xml"));
    EXPECT_EQ(status("balancorr"), "2||");
    EXPECT_EQ(passos, 0);
    EXPECT_EQ(erros(), QStringList{QStringLiteral(
                           "balancorr.xml||Entidade Contábil VAZIA para gerar PPA/LDO/LOA/CDDR/Fornecedor/"
                           "Balancete/Responsável")});
    // The message reaches the list filled by the handler set in SetUp(). Had it been shown as a
    // dialog, the capture installed there would have failed the test.
    EXPECT_EQ(mensagens, QStringList{"Entidade Contábil não informada para gerar Conta Corrente"});
}

// ---- What the database may hold --------------------------------------------------------------
//
// Entity 1, nature-D class-1 accounts with indicator F, March postings of 10.00 debit:
// 101: "(XY)" - no type number; 102: "(2)" with hostile agency and account texts (written as they
// come); 108: "(8)", one posting whose act kind is not a number, one with kind 1;
// 124: "(24)" with every detail column NULL; 135: "(35)" hostile consortium text.
TEST(BalancorrEntradas, BadInputLeavesOutWhatCannotBeConvertedAndStaysWellFormed) {
    // Works on its own database, because these rows would change the counts and balances that the
    // shared ledgers are checked against.
    QTemporaryDir work;
    qputenv("VORM_WORK_DIR", work.path().toUtf8());
    TempDatabase db;
    db.exec(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'P', "
                           "10, 2, '11.111.111/0001-11', -1);\n"
                           "INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, ESPECIFIC, "
                           "DB) VALUES ('101000000', 'D', 'A', 'F', '(XY)', -1);\n"
                           "INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, ESPECIFIC, "
                           "DB) VALUES ('102000000', 'D', 'A', 'F', '(2)', -1);\n"
                           "INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, ESPECIFIC, "
                           "DB) VALUES ('108000000', 'D', 'A', 'F', '(8)', -1);\n"
                           "INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, ESPECIFIC, "
                           "DB) VALUES ('124000000', 'D', 'A', 'F', '(24)', -1);\n"
                           "INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, ESPECIFIC, "
                           "DB) VALUES ('135000000', 'D', 'A', 'F', '(35)', -1);\n"
                           "INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, DB) VALUES (1, "
                           "'101000000', '2026-03-10', 5, 10, 0, -1);\n"
                           "INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, DB) VALUES (1, "
                           "'124000000', '2026-03-10', 5, 10, 0, -1);\n"
                           "INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, TIPOATO, DB) VALUES "
                           "(1, '108000000', '2026-03-10', 5, 10, 0, 'AB', -1);\n"
                           "INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, TIPOATO, DB) VALUES "
                           "(1, '108000000', '2026-03-11', 5, 7, 0, '1', -1);\n"));
    auto conn = db.connect();
    conn->Open();
    TFDQuery q(conn.get());
    // The difficult texts go in as parameters. Quotes and control characters then reach the
    // columns unchanged, without having to be written inside the SQL.
    q.setSQL(QStringLiteral(
        "INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, AGENCIA, CONTA, FORN_IDENT, DB) "
        "VALUES (1, :B, '2026-03-10', 5, 10, 0, :A, :C, :F, -1)"));
    // Both accounts get the same texts, but each type reads its own columns: type 2 the agency and
    // the account, type 35 the identification as the consortium's number.
    for (const char* conta : {"102000000", "135000000"}) {
        q.ParamByName("B").setAsString(QString::fromLatin1(conta));
        // Mixes markup, an entity that is already escaped and the character U+0001, which XML 1.0
        // does not allow in a document. The account text below does the same with U+001F and ends
        // in "-9", the hyphen form that the 2026 layout splits.
        q.ParamByName("A").setAsString(QStringLiteral("<a&amp;b>") + QChar(1));
        q.ParamByName("C").setAsString(QStringLiteral("&amp;\"<x>") + QChar(0x1F) + QStringLiteral("-9"));
        // Cut to 18 characters, the length of a tax number written with its punctuation, as in
        // 12.345.678/0001-90.
        q.ParamByName("F").setAsString(TextoHostil().left(18));
        q.ExecSQL();
    }

    QTemporaryDir out;
    auto g = gerador(Desde2026, conn.get(), out.path());
    g->geraOuFalha(g->pedido.layouts);
    const QString arquivo = QDir(out.path()).filePath(QStringLiteral("BALANCORR.xml"));
    // Here the file is parsed rather than compared byte by byte. An empty answer means that it is
    // well formed; otherwise the text tells what the parser found.
    EXPECT_TRUE(XmlMalFormado(arquivo).isEmpty()) << XmlMalFormado(arquivo).toStdString();
    const QByteArray xml = le(out.path());
    // 102, 108 (the act of kind 1 only), 124 with zeros where nothing was stored, 135; the record
    // left out makes the layout's status an error.
    EXPECT_EQ(status(*g), "0| ERRO | ERRO ");
    // Five accounts have postings. Account 101 drops out whole for lack of a type, and 108 loses
    // one of its two details, so four records remain.
    EXPECT_EQ(xml.count("<BALANCORR>"), 4);
    EXPECT_FALSE(xml.contains("<codigocontabil>101000000</codigocontabil>"));
    // The debit of 7.00 shows which posting was kept. The one of 10.00 with kind 'AB' is left out
    // as a whole record: it is neither written with a filled-in kind nor added to this one, which
    // would have given 17.00.
    EXPECT_TRUE(xml.contains("<tipoatooficial>1</tipoatooficial>\r\n\t\t<saldoinicial>0.00</saldoinicial>"
                             "\r\n\t\t<naturezasaldoinicial>D</naturezasaldoinicial>"
                             "\r\n\t\t<movimentodebito>7.00</movimentodebito>"));
    // NULL columns do not stop a record. Numbers are filled with zeros to their width, the dates
    // become 0000-00-00, and the creditor has the 11 digits used from 2025 on even though no kind
    // of identification is stored.
    EXPECT_TRUE(xml.contains("<identificacaotabelacontacorrente>024</identificacaotabelacontacorrente>"
                             "\r\n\t\t<tipoidentificacao>00</tipoidentificacao>"
                             "\r\n\t\t<codigocredorfornecedor>00000000000</codigocredorfornecedor>"
                             "\r\n\t\t<anoprocesso>0000</anoprocesso>"
                             "\r\n\t\t<numprocesso>0000000000000000</numprocesso>"
                             "\r\n\t\t<anoconvenio>0000</anoconvenio>"
                             "\r\n\t\t<numconvenio>0000000000000000</numconvenio>"
                             "\r\n\t\t<datacelebracao>0000-00-00</datacelebracao>"));
    // Each thing left out has one row naming its account. For the value that cannot be converted,
    // the row also names the element, so the user can find the posting to correct.
    EXPECT_EQ(erros(*g),
              (QStringList{
                  QStringLiteral("3|balancorr.xml|101000000|TIPO DE CONTA CORRENTE INVÁLIDO: (XY)"),
                  QStringLiteral("3|BALANCORR.xml|108000000|VALOR INVÁLIDO NO REGISTRO 108000000, ELEMENTO "
                                 "tipoatooficial: VALOR NÃO NUMÉRICO NA CONTA CORRENTE")}));
    // The run as a whole is marked as failed although the file was written with the four good
    // records.
    EXPECT_TRUE(g->resultado().comErro);
}

// Rules of the exercises up to 2024.
TEST(Balancorr2024Regras, NatureOfABalance) {
    struct Caso {
        const char* conta;
        const char* natureza;
        // The amount is relative to the account's own nature and not a debit-positive figure: -1
        // on a C account means a debit balance.
        qint64 valor;
        const char* esperado;
    };
    // A positive amount keeps the account's nature and a negative one turns it, with D for a
    // negative amount under an unknown nature. At zero the stored nature is ignored and the first
    // digit decides: 111 and 522 give D, while 211, 622, 9 and an empty account give C.
    const Caso casos[] = {
        {"111", "D", 1, "D"},  {"211", "C", 1, "C"}, {"111", "D", -1, "C"}, {"211", "C", -1, "D"},
        {"522", "X", -1, "D"}, {"111", "D", 0, "D"}, {"522", "C", 0, "D"},  {"211", "D", 0, "C"},
        {"622", "D", 0, "C"},  {"9", "D", 0, "C"},   {"", "D", 0, "C"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Balancorr::NaturezaSaldo(Ate2024, QString::fromLatin1(c.conta),
                                           QString::fromLatin1(c.natureza), Currency::fromInt(c.valor)),
                  QString::fromLatin1(c.esperado))
            << c.conta << ' ' << c.natureza << ' ' << c.valor;
}

TEST(Balancorr2024Regras, TypeNumberOfTheAccount) {
    // The parentheses are optional and whatever follows the number is ignored, so "(1) FO" is 1.
    // Texts without a number give -1, which cannot be mistaken for a type.
    const std::pair<const char*, int> casos[] = {{"(12)", 12}, {"12", 12}, {"(1) ", 1}, {"(1) FO", 1},
                                                 {"(A)", -1},  {"", -1},   {"()", -1}};
    for (const auto& [texto, tipo] : casos)
        EXPECT_EQ(Balancorr::NumeroTipo(QString::fromLatin1(texto)), tipo) << texto;
    const QList<int> tipos = Balancorr::Tipos(Ate2024);
    // Covers the gaps in the numbering, the two types that begin in 2025 (25 and 28), and the
    // values just outside the range, 0 and 44.
    for (int t : {10, 16, 21, 22, 23, 25, 28, 31, 33, 37, 0, 44})
        EXPECT_FALSE(tipos.contains(t)) << t;
    for (int t : {1, 9, 11, 12, 24, 34, 35, 43})
        EXPECT_TRUE(tipos.contains(t)) << t;
}

} // namespace

// The account query reads each posting of the period once and the chart once per account it
// lists. Joining the chart and the entity for every posting before the distinct made this query
// cost as much as a fifth of all the file's detail queries.
TEST(BalancorrConsultaContas, ReadsTheChartOncePerAccountNotOncePerPosting) {
    // Sets both the size of the ledger and the limit at the end, which is 3000 * 3 / 2 + 1000 =
    // 5500 reads. One read per posting stays below that; a second read of the chart for each
    // posting would make at least 6000 and fail.
    constexpr int kLancamentos = 3000;
    TempDatabase db;
    // The block spreads the postings evenly, 1000 each on accounts 111, 211 and 311. The dates run
    // over 60 days from 1 January, so the last of them is 1 March and a few postings fall inside
    // the month while the others precede it. SET TERM lets the block contain semicolons without
    // ending the statement.
    db.exec(QStringLiteral(
                "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, DB) VALUES (1, 'E1', 10, '11', -1);"
                "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, DB) VALUES (2, 'E2', 99, '22', -1);"
                "INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, ESPECIFIC, DB) VALUES ('111', 'D', 'A', '(1)', -1);"
                "INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, ESPECIFIC, DB) VALUES ('211', 'C', 'A', '(1)', -1);"
                "INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, ESPECIFIC, DB) VALUES ('311', 'D', 'A', '(1)', -1);"
                "SET TERM ^ ;\n"
                "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN\n"
                "  WHILE (I < %1) DO BEGIN\n"
                "    INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, DB) VALUES (1,\n"
                "      (MOD(:I, 3) + 1) || '11', DATEADD(MOD(:I, 60) DAY TO DATE '2026-01-01'), 5, 1, 0, -1);\n"
                "    I = I + 1;\n"
                "  END\n"
                "END^\nSET TERM ; ^")
                .arg(kLancamentos));
    const std::unique_ptr<TFDConnection> conn = db.connect();
    // The context is filled by hand because only the account query is wanted, not a whole run. Its
    // values describe the same March 2026 and court code 10 as the other tests.
    TContextoLayout::Dados d;
    d.faixa = Desde2026;
    d.mes = 3;
    d.exercicio = QStringLiteral("2026");
    d.dtIni = QDate(2026, 3, 1);
    d.dtFim = QDate(2026, 3, 31);
    d.entidade = QStringLiteral("1");
    d.codAudesp = QStringLiteral("10");
    TContextoLayout::Servicos s;
    s.conexao = conn.get();
    const TContextoLayout ctx(d, s);
    // Records this attachment has read through an index so far (a fresh snapshot each time: a
    // transaction of its own).
    const auto leituras = [&conn] {
        conn->StartTransaction();
        TFDQuery m(conn.get());
        // The counters are those of the current attachment, so work done by other connections to
        // the database does not enter the figure.
        m.Open(QStringLiteral("SELECT R.MON$RECORD_IDX_READS AS N FROM MON$ATTACHMENTS A "
                              "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID "
                              "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
        const qint64 n = m.FieldByName("N").AsLargeInt();
        m.Close();
        conn->Commit();
        return n;
    };
    // Taken before the query is prepared, so the reads of the catalogue fall within the measured
    // stretch. The 1000 added to the limit is there for them.
    const qint64 antes = leituras();
    TFDQuery q(conn.get());
    PreparaConsulta(LayoutBALANCORR(), ctx, q);
    q.Open();
    QStringList contas;
    // Goes through to the last row, since rows not yet fetched may not have been read yet and
    // would be missing from the count.
    for (q.First(); !q.Eof(); q.Next())
        contas << q.FieldByName("codigocontabil").AsString() + u' ' + q.FieldByName("cnpjgestora").AsString();
    q.Close();
    const qint64 lidas = leituras() - antes;
    // One row per account despite the 1000 postings on each, in account order and with the
    // entity's tax number. This makes sure that the low count below does not come from a query
    // that returns too little.
    EXPECT_EQ(contas, (QStringList{"111 11", "211 11", "311 11"}));
    // Every posting once through the entity's index, a few reads per listed account, and some
    // hundreds of the catalogue's (preparing); the chart read for every posting doubles the first.
    EXPECT_LT(lidas, kLancamentos * 3 / 2 + 1000);
}
