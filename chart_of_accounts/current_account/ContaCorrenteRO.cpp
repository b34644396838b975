/*
 * Maps each current-account type to its identifying fields, with an entry for every one of the
 * four exercise bands. A type number has no fixed layout: type 5 has no list up to 2020, holds
 * bank columns from 2021 to 2023 and revenue columns with MES from 2024, so a list can only be
 * read together with its band. Select texts are written out where the plain list is not enough,
 * mostly for defaults and aliases. Up to 2023 there is no grouping text; from 2024 the grouping
 * repeats the select text. TabelaRO builds all this once and hands out the same constant object.
 */
#include "chart_of_accounts/current_account/ContasCorrentes.h"

namespace contacorrente {

namespace {

// Source of funds as the court read it up to 2020: a missing source code reads as '00', a
// missing court source as 0.
constexpr const char* fonteAntiga =
    "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONGRUPO, COALESCE(CONDIA_TCE.FONCODIGO,'00')AS FONCODIGO,"
    "COALESCE(CONDIA_TCE.FONRO,0)AS FONRO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, "
    "COALESCE(CONDIA_TCE.ISF,CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ";

// Field list that goes with fonteAntiga: type 1 uses the pair up to 2016, and types 3, 9, 10, 11
// and 13 use it from 2017 to 2020. Both name the same columns in the same order, so a change to
// one needs the same change in the other. The aliases in fonteAntiga give the COALESCE expressions
// the names listed here; a row with null FONCODIGO and null FONRO therefore arrives as '00' and 0
// under those two names. Moving a type to another band means moving its list entry and its text
// row together.
constexpr const char* fonteVinculo = "UG, BALCO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO, ISF";

} // namespace

// Bands: up to 2016 | 2017 to 2020 | 2021 to 2023 | from 2024.
const Tabela& TabelaRO() {
    // Exercise 2016 falls in band 0, 2017 and 2020 in band 1, 2021 and 2023 in band 2, and 2024 in
    // band 3. A type missing from a band holds nada there, so the later entries keep their
    // positions; leaving it out would shift the lists into the wrong years. In band 2 FONINDUSO
    // stands before FONGRUPO, while in band 3 it stands between FONCODIGO and FONRO, so lists
    // cannot be copied from one band to the other unchanged. The band 2 select texts of types 1,
    // 2, 3 and 8 also read ISF, which their field lists do not name.
    static const Tabela tabela{
        {2016, 2020, 2023},
        {Agrupamento::Nenhum, Agrupamento::Nenhum, Agrupamento::Nenhum, Agrupamento::IgualSelect},
        {
            {0, {"UG, BALCO, ISF", mesmo, mesmo, mesmo}},
            {1,
             {fonteVinculo, "UG, BALCO, ISF", "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, CODRE",
              "UG, BALCO, FONGRUPO, FONCODIGO, FONINDUSO, FONRO"}},
            {2,
             {"UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, ISF", mesmo,
              "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO",
              "UG, BALCO, BANCO, AGENCIA, CONTA, FONGRUPO, FONCODIGO, FONINDUSO, FONRO"}},
            {3,
             {"UG, BALCO, FORN_TIPO, FORN_IDENT, ISF", fonteVinculo,
              "UG, BALCO, CODLO, CDCATEC, CDPROJATIV, FONINDUSO, FONGRUPO, FONCODIGO, FONRO",
              "UG, BALCO, FORN_TIPO, FORN_IDENT, FONGRUPO, FONCODIGO, FONINDUSO, FONRO"}},
            {4, {"UG, BALCO, CODRE, ISF", mesmo, "UG, BALCO, DESALD", "UG, BALCO, CODRE"}},
            {5,
             {nada, nada, "UG, BALCO, BANCO, AGENCIA, CONTA, FONINDUSO, FONGRUPO, FONCODIGO, FONRO",
              "UG, BALCO, CODRE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, MES"}},
            {6,
             {nada, "UG, BALCO, FORN_TIPO, FORN_IDENT, ISF", "UG, BALCO, FORN_TIPO, FORN_IDENT",
              "UG, BALCO, CODRE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO"}},
            {7,
             {nada, nada, "UG, BALCO, NDOC, ANO_DOC",
              "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO, "
              "FONCODIGO, FONINDUSO, FONRO"}},
            {8,
             {nada, nada, "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, TIPO_MOV",
              "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO, "
              "FONCODIGO, FONINDUSO, FONRO, TIPOATO, TIPO_MOV, DATA_XML, DECRETO, DTREF, TIPO, ATO_DATA, "
              "NDOC, DECRETO_DATA"}},
            {9,
             {nada, fonteVinculo, "UG, BALCO",
              "UG, BALCO, ANO_DOC, NDOC, TPEM_NDOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, "
              "CDCATEC, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, FORN_TIPO, FORN_IDENT, DATA_XML, MES, "
              "EXERC_COMPET, REGIMEDESPESA"}},
            {10, {nada, fonteVinculo, "UG, BALCO, DIVIDA", nada}},
            {11, {nada, fonteVinculo, "UG, BALCO, DIVIDA", "UG, BALCO, NDOC, DATA_XML, ANO_DOC"}},
            {12,
             {nada, nada, "UG, BALCO, ATO_DATA, NUMEROATO, FORN_TIPO, FORN_IDENT",
              "UG, BALCO, ANO_DOC, PROCESSO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, "
              "FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DATA_XML"}},
            {13,
             {nada, fonteVinculo, "UG, BALCO",
              "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO, "
              "FONCODIGO, FONINDUSO, FONRO"}},
            {14,
             {nada, nada, "UG, BALCO, CONTRATO, CONVENIO, FORN_TIPO, FORN_IDENT",
              "UG, BALCO, NDOC, ANO_DOC"}},
            {15, {nada, nada, "UG, BALCO", "UG, BALCO, NDOC, NUMLIQ, ANO_DOC, DATA_XML, VENCIMENTO"}},
            {16, {nada, nada, "UG, BALCO, ANO_DOC, FORN_TIPO, FORN_IDENT", nada}},
            {17,
             {nada, nada, "UG, BALCO, CDPROJATIV",
              "UG, BALCO, NDOC, ANO_DOC, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, NUMLIQ, EXERC_COMPET, "
              "DATA_XML, VENCIMENTO"}},
            {18,
             {nada, nada, nada, "UG, BALCO, NDOC, ANO_DOC, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DATA_XML"}},
            {19,
             {nada, nada, nada,
              "UG, BALCO, NDOC, ANO_DOC, NUMLIQ, EXERC_COMPET, DTREF, VENCIMENTO, DATA_XML"}},
            {20,
             {nada, nada, nada, "UG, BALCO, NDOC, ANO_DOC, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DATA_XML"}},
            {24, {nada, nada, nada, "UG, BALCO, FORN_TIPO, FORN_IDENT, PROCESSO, ANO_CONV, NUMCONV, DTREF"}},
            {25, {nada, nada, nada, "UG, BALCO, FORN_TIPO, FORN_IDENT, PROCESSO, ANO_CONV, NUMCONV, DTREF"}},
            {26, {nada, nada, nada, "UG, BALCO, FORN_TIPO, FORN_IDENT, PROCESSO, ANO_CONV, NUMCONV, DTREF"}},
            {27, {nada, nada, nada, "UG, BALCO, PROCESSO, ANO_CONV, NUMCONV, DTREF"}},
            {28,
             {nada, nada, nada,
              "UG, BALCO, CONTRATO_PNCP, NUMEROATO, ATO_ANO, TIPO_MOV, NUMCONTRATO, ANO_CONTRATO, PROCESSO, "
              "FORN_TIPO, FORN_IDENT"}},
            {29, {nada, nada, nada, "UG, BALCO, CODLO"}},
            {30, {nada, nada, nada, "UG, BALCO, CODLO"}},
            {32,
             {nada, nada, nada,
              "UG, BALCO, FORN_TIPO, FORN_IDENT, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, ANO_DOC, PROCESSO, "
              "ANO_CONTRATO, NUMCONTRATO, DATA_XML"}},
            {34,
             {nada, nada, nada,
              "UG, BALCO, FORN_TIPO, FORN_IDENT, TIPO_RECURSO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, TIPO_MOV, "
              "FONGRUPO, FONCODIGO, FONINDUSO, FONRO, EXERC_COMPET"}},
            {35,
             {nada, nada, nada, "UG, BALCO, FORN_TIPO, FORN_IDENT, FONGRUPO, FONCODIGO, FONINDUSO, FONRO"}},
            {36,
             {nada, nada, nada,
              "UG, BALCO, TIPO_MOV, EXERC_COMPET, MES, ESTORNO, CODCONTRIBUICAO, FONGRUPO, FONCODIGO, "
              "FONINDUSO, FONRO, DIVIDACONSOLIDADA"}},
            {38,
             {nada, nada, nada, "UG, BALCO, EXERC_COMPET, MES, ESTORNO, TIPO_MOV, CODCONTRIBUICAO, CODRE"}},
            {39,
             {nada, nada, nada,
              "UG, BALCO, NDOC, ANO_DOC, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, NUMLIQ, EXERC_COMPET, DTREF, "
              "VENCIMENTO, DATA_XML"}},
            {40, {nada, nada, nada, "UG, BALCO, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DIVIDACONSOLIDADA"}},
            // the creditor's number before its kind, unlike every other creditor list
            {41,
             {nada, nada, nada,
              "UG, BALCO, TIPO_MOV, FORN_IDENT, FORN_TIPO, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, "
              "DIVIDACONSOLIDADA"}},
            {42, {nada, nada, nada, "UG, BALCO, CODRE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO"}},
            {43,
             {nada, nada, nada,
              "UG, BALCO, EXERC_COMPET, MES, ESTORNO, TIPO_MOV, CODRE, FONGRUPO, FONCODIGO, FONINDUSO, "
              "FONRO"}},
        },
        {
            {1, 0, literal(fonteAntiga)},
            {3, 1, literal(fonteAntiga)},
            {9, 1, literal(fonteAntiga)},
            {10, 1, literal(fonteAntiga)},
            {11, 1, literal(fonteAntiga)},
            {13, 1, literal(fonteAntiga)},
            {1, 2,
             literal(" CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, "
                     "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) "
                     "AS ISF,  CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, "
                     "CONDIA_TCE.FONRO,  "
                     "CONDIA_TCE.CODRE")},
            {2, 2,
             literal(" CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, "
                     "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) "
                     "AS ISF,  CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, "
                     "CONDIA_TCE.FONRO ")},
            {3, 2,
             literal(
                 " CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, COALESCE(CONDIA_TCE.ISF, "
                 "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF,  CONDIA_TCE.CDCATEC, CONDIA_TCE.CDPROJATIV,  "
                 "CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO ")},
            {8, 2,
             literal(" CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, "
                     "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) "
                     "AS ISF,  CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, "
                     "CONDIA_TCE.FONRO,  "
                     "CONDIA_TCE.TIPO_MOV ")},
            {14, 2,
             literal(" CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CONTRATO, CONDIA_TCE.ANO_CONTRATO AS "
                     "ANO_CONTRATO_TCE,  CONDIA_TCE.CONVENIO, CONDIA_TCE.ANO_CONV AS ANO_CONVENIO_TCE, "
                     "CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT ")},
            {0, 3, padrao, semValor},
            {25, 3, padrao, padrao, 2025},
            // the act's year before its number in the texts, the other way round in the field list
            {28, 3,
             literal(" CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CONTRATO_PNCP,  CONDIA_TCE.ATO_ANO,  "
                     "CONDIA_TCE.NUMEROATO, CONDIA_TCE.TIPO_MOV, CONDIA_TCE.NUMCONTRATO, "
                     "CONDIA_TCE.ANO_CONTRATO, "
                     "CONDIA_TCE.PROCESSO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT"),
             padrao, 2025},
        },
    };
    // The literals with an "AS" alias belong to bands 0 to 2, which have no grouping. From 2024
    // the select text is reused as the grouping text, where an alias is not valid SQL, so a
    // literal for band 3 has to list bare columns, as the one for type 28 does. Type 0 stands
    // apart in that band: semValor replaces its grouping. Equal lists, such as those of types 7
    // and 13 or of 24, 25 and 26 in band 3, are separate entries and have to be changed one by
    // one.
    return tabela;
}

} // namespace contacorrente
