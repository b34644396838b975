/*
 * Answers, for one account type and exercise, either its list of fields or the matching SQL select
 * text. The entry point picks one of two static tables, each made of its own rows plus a shared
 * set, and looks the type up there. For a select text it first checks whether the table holds a
 * written text for that type; if not, it builds one from the field list. The tables are built on
 * first use, and their written texts sit in one store that has to live as long as they do.
 */
#include "chart_of_accounts/current_account/ContasCorrentes.h"

#include <QStringList>
#include <algorithm>
#include <list>

// MT numbers its types once for the exercise 2015 and once for every other exercise; the
// exercise is compared as text and never converted. Only field lists and select texts exist.
// In a select text the expense nature and its sub-item are one column, "nature.sub-item".

namespace contacorrente {

namespace {

// The types whose lists are the same in both numberings.
const std::vector<Linha>& Comuns() {
    // A change to a row here reaches both numberings. If a list has to differ in one of them, take
    // the row out of this set and give each table its own; type 6 is handled that way. Only the
    // field list is shared: type 3 has one list for both, yet 2015 has its own select text for it.
    static const std::vector<Linha> linhas = {
        {0, {"UG, BALCO, ISF"}},
        {1, {"UG, BALCO, BANCO, AGENCIA, CONTA_XML, CONTA_TIPO"}},
        {2, {"UG, BALCO, BANCO, AGENCIA, CONTA_XML, CONTA_TIPO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
        {3, {"UG, BALCO, FORN_TIPO, FORN_IDENT"}},
        {4, {"UG, BALCO, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
        {5, {"UG, BALCO, FORN_TIPO, FORN_IDENT, MES, EXERC_COMPET"}},
        {7, {"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, GRUPO_DES, MES, EXERC_COMPET"}},
        {8, {"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
        {9, {"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, GRUPO_DES"}},
        {13, {"UG, BALCO, CODRE"}},
        {15, {"UG, BALCO, GRUPO_PAT, CHAPA_PAT"}},
        {17, {"UG, BALCO, NUMCONV, ANO_CONV, CONVENIO_ADIT, CONVENIO_ADIT_ANO"}},
        {18, {"UG, BALCO, DOC_FIN, DOC_FIN_TIPO, ORDPGSEQ"}},
        {19, {"UG, BALCO, CODLO, NDOC, ANO_DOC"}},
        {20, {"UG, BALCO, CODLO, NDOC, ANO_DOC, EXERC_COMPET, MES"}},
        {21, {"UG, BALCO, GRUPO_PAT, CHAPA_PAT"}},
        {22, {"UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, EXERC_COMPET"}},
        {23, {"UG, BALCO, OBRA_NUMERO, OBRA_ANO"}},
        {27, {"UG, BALCO, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
    };
    return linhas;
}

// Takes the table's own rows by value, so the shared rows can be added to that copy without
// touching the static set. Duplicates are not checked: a type number must be either in the shared
// set or in the table's own rows, as it is now.
std::vector<Linha> ComComuns(std::vector<Linha> proprias) {
    proprias.insert(proprias.end(), Comuns().begin(), Comuns().end());
    // The parameter is moved out on return, so the joined rows are not copied again here.
    return proprias;
}

// A patrimonial asset is read with its revenue code, a contract with its own number.
constexpr const char* bem = "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.GRUPO_PAT, "
                            "CONDIA_TCE.CHAPA_PAT ";
// Written text for types 66 and 81. It can't be derived from their field list, because it also
// reads CONTRATO, which the list doesn't name. COALESCE is needed because joining text with NULL
// gives NULL in SQL: nature "X" without a sub-item reads as "X.00" instead of losing the nature.
constexpr const char* contratoCredor =
    "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CONTRATO, CONDIA_TCE.NUMCONTRATO, CONDIA_TCE.ANO_CONTRATO, "
    "CONDIA_TCE.CONTRATO_TIPO, CONDIA_TCE.CONTRATO_XML, CONDIA_TCE.CONTRATO_ADIT, "
    "CONDIA_TCE.CONTRATO_ADIT_ANO, "
    "CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
    "CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00') AS CDCATEC, CONDIA_TCE.FONINDUSO, "
    "CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO, CONDIA_TCE.TIPO_MSC";
// Ends without a comma or a space, so it can stand alone, as 2015 uses it for type 6, or take more
// columns, as types 6 and 69 do in the other table with a text that opens with a comma. The last
// two columns carry no table name, so they must be unambiguous in the statement that uses this
// text.
constexpr const char* repasse = "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, "
                                "CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO, ORGAORECEBEDOR, ORGAOCONCESSOR";
// the commitment's nature without an alias: the caller reads it by position
constexpr const char* empenhoNatureza =
    "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CODLO, "
    "CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO,CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, "
    "CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00'), ";
// Only the tail of a select text: each user puts the account columns, and for types 48, 49, 57 and
// 77 the document columns, in front. A row with a NULL use and one with use 0 give the same value
// here. Type 68 has the same field list as 47 but no written text, so its select goes through
// SelectMT instead.
constexpr const char* fonteUsoZero = "COALESCE(CONDIA_TCE.FONINDUSO, 0) AS FONINDUSO, CONDIA_TCE.FONGRUPO, "
                                     "CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO ";
// Used for types 4 and 27 in 2015. Their field list still names FORN_TIPO, so mode "A" gives eight
// names while this text has seven columns; from the third one on, names and columns can't be
// paired by position.
constexpr const char* credorSemTipo = "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT, "
                                      "CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, "
                                      "CONDIA_TCE.FONRO";

// Makes a table entry from a text put together at run time. The entry holds a plain character
// pointer, so the bytes need an owner that outlives the table. The store is first created while a
// table is being built, so it is complete before that table and is destroyed after it at exit.
Excecao texto(int tipo, const QString& select) {
    static std::list<QByteArray> guardados; // the table keeps pointers to these texts
    // Entries are added and never changed or removed, and a list doesn't move its elements when it
    // grows, so pointers handed out earlier stay valid. Equal texts are stored once per call, as
    // for types 66 and 81. Growth is bounded, because the calls come from the two static tables,
    // each built once.
    guardados.push_back(select.toUtf8());
    // The pointer is taken from the stored copy, not from the result of toUtf8(), which is gone
    // once the statement above ends.
    return Excecao{tipo, -1, literal(guardados.back().constData())};
}

// Every exercise but 2015.
const Tabela& TabelaMT() {
    // Numbers have gaps, for example 35, 36 and 67, which have no row. The second block holds the
    // select texts that SelectMT could not produce from the field list. For those types the
    // columns are written twice, so a change to the list must be made in the text as well. Types
    // 15 and 21 show the difference: their lists are equal, but only 15 has a written text, so
    // only its select reads CODRE.
    static const Tabela tabela{
        {},
        {Agrupamento::Nenhum},
        ComComuns({
            {6,
             {"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, ORGAORECEBEDOR, ORGAOCONCESSOR, FORN_TIPO, "
              "FORN_IDENT"}},
            {10,
             {"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, "
              "FONINDUSO, FONGRUPO, FONCODIGO, FONRO, DECRETO_TIPOALT"}},
            {11,
             {"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, "
              "FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
            {12, {"UG, BALCO, CODLO, NDOC, ANO_DOC"}},
            {14, {"UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, MES"}},
            {16,
             {"UG, BALCO, NUMCONTRATO, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_XML, CONTRATO_ADIT, "
              "CONTRATO_ADIT_ANO"}},
            {24,
             {"UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, "
              "SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FORN_TIPO, FORN_IDENT"}},
            {25,
             {"UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, "
              "SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, FORN_TIPO, FORN_IDENT"}},
            {26,
             {"UG, BALCO, MES, EXERC_COMPET, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FORN_TIPO, FORN_IDENT, "
              "FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
            {28, {"UG, BALCO, CODDIVIDA_FUNDADA, PROCESSO"}},
            {29, {"UG, BALCO, CODDIVIDA_FUNDADA"}},
            {30,
             {"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, "
              "FONINDUSO, FONGRUPO, FONCODIGO, FONRO, NUMEROATO, DECRETO, DECRETO_TIPOALT"}},
            {31,
             {"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, "
              "FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
            {32,
             {"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, "
              "FONINDUSO, FONGRUPO, FONCODIGO, FONRO, NDOC, ANO_DOC, FORN_TIPO, FORN_IDENT"}},
            {33, {"UG, BALCO, NDOC, ANO_DOC"}},
            {34,
             {"UG, BALCO, MES, EXERC_COMPET, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, "
              "SUBDESDOBRO, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
            {37, {"UG, BALCO"}},
            {40,
             {"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, "
              "FONINDUSO, FONGRUPO, FONCODIGO, FONRO, NUMEROATO, DECRETO, DECRETO_TIPOALT, TIPOATO, "
              "DECRETO_DATA, TIPO_RECURSO, TIPO_ALTERACAO_LOA"}},
            {41, {"UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, MES, NDOC_TIPO"}},
            {42, {"UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
            {43, {"UG, BALCO, CODRE"}},
            {44, {"UG, BALCO, CODRE"}},
            {47, {"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
            {48, {"UG, BALCO, CODLO, NDOC, ANO_DOC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
            {49, {"UG, BALCO, CODLO, NDOC, ANO_DOC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
            {50, {"UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, EXERC_COMPET, NUMEROATO"}},
            {55,
             {"UG, BALCO, BANCO, AGENCIA, CONTA_XML, CONTA_TIPO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, "
              "TIPO_MOV, FORN_TIPO, FORN_IDENT"}},
            {56, {"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, TIPO_MOV"}},
            {57, {"UG, BALCO, CODLO, NDOC, ANO_DOC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
            {58, {"UG, BALCO, CODRE"}},
            {59, {"UG, BALCO, CODRE"}},
            {60, {"UG, BALCO, CODRE"}},
            {61, {"UG, BALCO, CODRE"}},
            {62,
             {"UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, TIPO_MSC"}},
            {63, {"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, CDCATEC, DIVIDACONSOLIDADA"}},
            {64, {"UG, BALCO, CDCATEC, DIVIDACONSOLIDADA"}},
            {65, {"UG, BALCO, CODLO, NDOC, ANO_DOC"}},
            {66,
             {"UG, BALCO, NUMCONTRATO, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_XML, CONTRATO_ADIT, "
              "CONTRATO_ADIT_ANO, FORN_TIPO, FORN_IDENT, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FONINDUSO, "
              "FONGRUPO, "
              "FONCODIGO, FONRO, TIPO_MSC"}},
            {68, {"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
            {69,
             {"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, ORGAORECEBEDOR, ORGAOCONCESSOR, FORN_TIPO, "
              "FORN_IDENT"}},
            {70,
             {"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, "
              "FONINDUSO, FONGRUPO, FONCODIGO, FONRO, NUMEROATO, DECRETO, DECRETO_TIPOALT, TIPOATO, "
              "DECRETO_DATA, TIPO_RECURSO, TIPO_ALTERACAO_LOA"}},
            {71,
             {"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, "
              "FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
            {72,
             {"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, "
              "FONINDUSO, FONGRUPO, FONCODIGO, FONRO, NDOC, ANO_DOC, FORN_TIPO, FORN_IDENT"}},
            {73, {"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, CDCATEC, DIVIDACONSOLIDADA"}},
            {74, {"UG, BALCO, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
            {75,
             {"UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, "
              "SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, FORN_TIPO, FORN_IDENT"}},
            {76, {"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, TIPO_MOV"}},
            {77, {"UG, BALCO, CODLO, NDOC, ANO_DOC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
            {78, {"UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, MES, NDOC_TIPO"}},
            {79, {"UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
            {80,
             {"UG, BALCO, BANCO, AGENCIA, CONTA_XML, CONTA_TIPO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, "
              "TIPO_MOV, FORN_TIPO, FORN_IDENT"}},
            {81,
             {"UG, BALCO, NUMCONTRATO, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_XML, CONTRATO_ADIT, "
              "CONTRATO_ADIT_ANO, FORN_TIPO, FORN_IDENT, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FONINDUSO, "
              "FONGRUPO, "
              "FONCODIGO, FONRO, TIPO_MSC"}},
            {82,
             {"UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, "
              "SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FORN_TIPO, FORN_IDENT"}},
            {83,
             {"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, "
              "FONINDUSO, FONGRUPO, FONCODIGO, FONRO, DECRETO_TIPOALT"}},
        }),
        {
            texto(6, QString::fromLatin1(repasse) +
                         QStringLiteral(", CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT")),
            texto(69, QString::fromLatin1(repasse) +
                          QStringLiteral(", CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT")),
            texto(15, QString::fromLatin1(bem)),
            texto(16, QStringLiteral(
                          "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CONTRATO, CONDIA_TCE.NUMCONTRATO, "
                          "CONDIA_TCE.ANO_CONTRATO, CONDIA_TCE.CONTRATO_TIPO, CONDIA_TCE.CONTRATO_XML, "
                          "CONDIA_TCE.CONTRATO_ADIT, CONDIA_TCE.CONTRATO_ADIT_ANO ")),
            texto(66, QString::fromLatin1(contratoCredor)),
            texto(81, QString::fromLatin1(contratoCredor)),
            texto(24, QString::fromLatin1(empenhoNatureza) +
                          QStringLiteral("CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, "
                                         "CONDIA_TCE.FONRO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT ")),
            texto(82, QString::fromLatin1(empenhoNatureza) +
                          QStringLiteral("CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, "
                                         "CONDIA_TCE.FONRO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT ")),
            // a source without its use reads as use 0
            texto(47, QStringLiteral("CONDIA_TCE.UG, CONDIA_TCE.BALCO, ") + QLatin1String(fonteUsoZero)),
            texto(48, QStringLiteral("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.NDOC, "
                                     "CONDIA_TCE.ANO_DOC, ") +
                          QLatin1String(fonteUsoZero)),
            texto(49, QStringLiteral("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.NDOC, "
                                     "CONDIA_TCE.ANO_DOC, ") +
                          QLatin1String(fonteUsoZero)),
            texto(57, QStringLiteral("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.NDOC, "
                                     "CONDIA_TCE.ANO_DOC, ") +
                          QLatin1String(fonteUsoZero)),
            texto(77, QStringLiteral("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.NDOC, "
                                     "CONDIA_TCE.ANO_DOC, ") +
                          QLatin1String(fonteUsoZero)),
        },
    };
    return tabela;
}

// The exercise 2015.
const Tabela& TabelaMT2015() {
    // Covers types 0 to 27 without gaps and nothing above. The same number can stand for another
    // list than in the other table: type 10 is source, GRUPO_DES and month here, but an expense
    // line with DECRETO_TIPOALT there. Type 12 selects FORN_IDENT before FORN_TIPO, the reverse of
    // its field list, so its columns must be matched by name. Types 24 and 25 share one list, but
    // 25 has no written text and gets its nature column with an alias.
    static const Tabela tabela{
        {},
        {Agrupamento::Nenhum},
        ComComuns({
            {6, {"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, ORGAORECEBEDOR, ORGAOCONCESSOR"}},
            {10, {"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, GRUPO_DES, MES, EXERC_COMPET"}},
            {11, {"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO"}},
            {12, {"UG, BALCO, NDOC, ANO_DOC, FORN_TIPO, FORN_IDENT"}},
            {14, {"UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
            {16, {"UG, BALCO, NUMCONTRATO, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_ADIT, CONTRATO_ADIT_ANO"}},
            {24,
             {"UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, "
              "SUBDESDOBRO, FORN_TIPO, FORN_IDENT"}},
            {25,
             {"UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, "
              "SUBDESDOBRO, FORN_TIPO, FORN_IDENT"}},
            {26,
             {"UG, BALCO, MES, EXERC_COMPET, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, "
              "SUBDESDOBRO, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
        }),
        {
            // the creditor by its number alone
            texto(3, QStringLiteral("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT")),
            texto(4, QString::fromLatin1(credorSemTipo)),
            texto(5, QStringLiteral("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.MES, "
                                    "CONDIA_TCE.EXERC_COMPET")),
            texto(27, QString::fromLatin1(credorSemTipo)),
            texto(6, QString::fromLatin1(repasse)),
            texto(12, QStringLiteral("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, "
                                     "CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO ")),
            texto(15, QString::fromLatin1(bem)),
            texto(24, QString::fromLatin1(empenhoNatureza) +
                          QStringLiteral("CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT ")),
        },
    };
    return tabela;
}

// The standard select text with the nature and its sub-item joined into one column.
QString SelectMT(const QStringList& campos) {
    // Holds one entry per output column, in the order of the field list. It can end up shorter
    // than the list, since a nature and its sub-item share an entry.
    QStringList expressoes;
    for (int i = 0; i < campos.size(); ++i) {
        const QString& campo = campos[i];
        // The join is applied even when the list has no sub-item field. Type 64 names CDCATEC and
        // then DIVIDACONSOLIDADA, and its nature still comes out with the sub-item, or with "00".
        if (campo == QLatin1String("CDCATEC")) {
            expressoes.append(
                QStringLiteral("CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00') AS CDCATEC"));
            // Skips the sub-item already joined above, which would otherwise come out a second
            // time as its own column. In 2015 type 11 has CDCATEC at index 7 and SUBDESDOBRO at 8,
            // so nine fields give eight columns. Only the next field is looked at, so the two must
            // stay side by side in the lists. The size test comes first because a list may end in
            // CDCATEC.
            if (i + 1 < campos.size() && campos[i + 1] == QLatin1String("SUBDESDOBRO"))
                ++i;
        } else {
            // Fields go to the standard builder one at a time, so the joined nature can keep its
            // place between them.
            expressoes.append(SelectPadrao({campo}));
        }
    }
    return expressoes.join(QStringLiteral(", "));
}

} // namespace

// The exercise comes first here, while CamposContaCorrenteMS takes it last. Mode "A" gives the
// field list and "S" the select text; another mode gives an invalid QVariant, not an empty text as
// MS does from 2024, so the caller has to tell the two apart.
QVariant CamposContaCorrenteMT(const QString& exercicio, int tipo, const QString& modo) {
    // Only the exact text "2015" picks the 2015 table; an empty text or one with a stray space
    // falls to the other.
    const Tabela& tabela = exercicio == QLatin1String("2015") ? TabelaMT2015() : TabelaMT();
    const QString a = QStringLiteral("A");
    if (modo == a)
        return Resolve(tabela, tipo, a, exercicio);
    if (modo != QLatin1String("S"))
        return {};
    // Looks at the type number alone. That is enough because the entries in both tables are select
    // texts made by texto(); an entry meant for another mode would also switch off the derived
    // select for its type.
    const bool escrito = std::any_of(tabela.excecoes.begin(), tabela.excecoes.end(),
                                     [&](const Excecao& e) { return e.tipo == tipo; });
    // The field list is fetched even when a written text exists: a type must have a list before it
    // gets a select, and SelectMT needs the list as its input.
    const QVariant campos = Resolve(tabela, tipo, a, exercicio);
    if (!campos.isValid())
        return {};
    // A written text wins over the derived one. For type 48 the table's text is returned, with its
    // use read as 0 when NULL; type 19 has none, so its five fields go through SelectMT.
    return escrito ? Resolve(tabela, tipo, modo, exercicio) : QVariant(SelectMT(campos.toStringList()));
}

} // namespace contacorrente
