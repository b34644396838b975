#include "chart_of_accounts/current_account/ContasCorrentes.h"

#include <QStringList>

namespace contacorrente {

namespace {

// The supplier's name, read through the database's own number normalisation.
#define NOME_FORNECEDOR                                                                                      \
    "(SELECT FIRST 1 X.NOME FROM DESFOR X WHERE X.AUDESP_NUMERO = (SELECT Z.NUMERO FROM "                    \
    "PEGA_NUMERO(CONDIA_TCE.FORN_IDENT) Z) AND X.AUDESP_TIPO = CONDIA_TCE.FORN_TIPO ORDER BY X.CODIF)"

// Up to 2023 the court asked for the account alone, whatever the type.
const Tabela& AteDe2023() {
    static const Tabela tabela{{}, {Agrupamento::IgualSelect}, {{0, {"UG, BALCO"}}}};
    return tabela;
}

// From 2024; the grouping text is the select text.
const Tabela& DesdeDe2024() {
    static const Tabela tabela{
        {},
        {Agrupamento::IgualSelect},
        {
            {0, {"UG, BALCO"}},
            {1, {"UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, TIPO_MOV"}},
            {2, {"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO"}},
            {3, {"UG, BALCO, UE, CDPROJATIV, CDCATEC, FONINDUSO, FONGRUPO, FONCODIGO"}},
            {4, {"UG, BALCO, TIPO_RECURSO, FONGRUPO"}},
            {5,
             {"UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, FONINDUSO, FONGRUPO, "
              "FONCODIGO"}},
            {6, {"UG, BALCO, FORN_TIPO, FORN_IDENT"}},
            {7, {"UG, BALCO, UE, ANO_DOC, NDOC, FONINDUSO, FONGRUPO, FONCODIGO"}},
            {8, {"UG, BALCO, TIPO_MOV, FONINDUSO, FONGRUPO, FONCODIGO"}},
            {9, {"UG, BALCO, ORGAO_TIPO, FONINDUSO, FONGRUPO, FONCODIGO"}},
            {10, {"UG, BALCO, DIVIDA_ANO, DIVIDA, ORIGEM, NATUREZA, FORN_TIPO, FORN_IDENT"}},
            {11, {"UG, BALCO, ATO_ANO, NUMEROATO, ANO_CONTRATO, NUMCONTRATO, CODCONTRIBUICAO"}},
            {12, {"UG, BALCO, ANO_DOC, PROCESSO, FORN_TIPO, FORN_IDENT"}},
            {13,
             {"UG, BALCO, ANO_CONTRATO, NUMCONTRATO, FORN_TIPO, FORN_IDENT, CDFUNCAO, CDSUBFUNCAO, CDCATEC, "
              "FONINDUSO, FONGRUPO, FONCODIGO"}},
            // the creditor's number twice, as the court's layout lists it
            {14, {"UG, BALCO, ANO_CONTRATO, NUMCONTRATO, FORN_IDENT, FORN_TIPO, FORN_IDENT, TIPOATO"}},
            {15, {"UG, BALCO, ATO_ANO, NUMEROATO"}},
            {16, {"UG, BALCO, EXERC_COMPET, FORN_IDENT, FORN_TIPO"}},
            {17, {"UG, BALCO, CDPROJATIV"}},
            {18, {"UG, BALCO, FORN_IDENT, FORN_TIPO, FONINDUSO, FONGRUPO, FONCODIGO"}},
            {19,
             {"UG, BALCO, ANO_DOC, FORN_IDENT, FORN_TIPO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FONINDUSO, "
              "FONGRUPO, "
              "FONCODIGO"}},
        },
        {
            {12, -1, lista("UG, BALCO, ANO_DOC, PROCESSO, FORN_IDENT, FORN_TIPO")},
            {13, -1,
             lista("UG, BALCO, ANO_CONTRATO, NUMCONTRATO, FORN_IDENT, FORN_TIPO, CDFUNCAO, CDSUBFUNCAO, "
                   "CDCATEC, FONINDUSO, FONGRUPO, FONCODIGO")},
            // the contract and the covenant columns of both field lists
            {14, -1,
             lista(
                 "UG, BALCO, ANO_CONTRATO, ANO_CONV, NUMCONTRATO, NUMCONV, FORN_IDENT, FORN_TIPO, TIPOATO")},
            // the name is shown, never grouped by
            {16, -1, lista("UG, BALCO, EXERC_COMPET, FORN_IDENT, FORN_TIPO, " NOME_FORNECEDOR " AS NOME"),
             lista("UG, BALCO, EXERC_COMPET, FORN_IDENT, FORN_TIPO")},
            {19, -1,
             lista("UG, BALCO, ANO_DOC, FORN_IDENT, FORN_TIPO, " NOME_FORNECEDOR
                   " NOME, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FONINDUSO, FONGRUPO, FONCODIGO"),
             lista("UG, BALCO, ANO_DOC, FORN_IDENT, FORN_TIPO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FONINDUSO, "
                   "FONGRUPO, FONCODIGO")},
        },
    };
    return tabela;
}

// The field lists of mode "A2": type 14 with the covenant in place of the contract.
const Tabela& A2DesdeDe2024() {
    static const Tabela tabela{
        {},
        {},
        {{14, {"UG, BALCO, ANO_CONV, NUMCONV, FORN_IDENT, FORN_TIPO, FORN_IDENT, TIPOATO"}}},
    };
    return tabela;
}

#undef NOME_FORNECEDOR

} // namespace

// Bands: up to 2023 | from 2024. From 2024 a type or mode without an entry answers an empty text,
// never nothing.
QVariant CamposContaCorrenteMS(int tipo, const QString& modo, const QString& exercicio) {
    if (Ano(exercicio) <= 2023)
        return Resolve(AteDe2023(), 0, modo, exercicio);
    const QVariant valor = modo == QLatin1String("A2")
                               ? Resolve(A2DesdeDe2024(), tipo, QStringLiteral("A"), exercicio)
                               : Resolve(DesdeDe2024(), tipo, modo, exercicio);
    return valor.isValid() ? valor : QVariant(QString(""));
}

} // namespace contacorrente
