#pragma once
#include "generators/layouts/Definicao.h"

#include <QString>

class TFDQuery;
class TContextoLayout;

// What the contract layouts share: pieces of their queries (entity A = CONTRATOS joined with
// TABEMPRESA), the way their values are written and the checks of their records.
namespace Contratos {

// ---- query pieces ----

// The bidding tables a contract A reaches (all outer): LA, L, MLA, MODLIC and the bidding's entity.
QString JuncoesLicitacao();
// The court's pieces of contract SQL, written once for every layout that reads them.
//
// PROCESSO_ADM and ANO_PROCESSO_ADM of a process text "n/yyyy" (the SQL expression `processo`):
// the part before the first "/" and the four characters after it; a text without "/" is all
// number and its year is `ano`'s; an empty or null text gives "00000" and "0000". The position of
// "/" is tested before it cuts, so a process without one is never cut at 0.
QString ColunasProcesso(const QString& processo, const char* ano);
// The same for the contract A (A.NPROLI, A.ANO).
QString ColunasProcesso();
// What goes before the year in a national-portal control number: "/" from 2026, "-" in 2025.
QString SeparadorPncp(const TContextoLayout& c);
// The national-portal control number of the contract of alias `contrato`: its own ID_PNCP, else
// built from its latest portal row (of the contract itself, or with `aditamento` also of that
// amendment) when that row is published: PEGA_CNPJ of the row's organ, the row's contract or
// `cnpj`, "-2-", the sequence in six digits, the exercise's separator and the contract's year.
QString IdPncpContrato(const TContextoLayout& c, const char* contrato, const char* cnpj,
                       const char* aditamento = nullptr);
// The same for the contract A of the entity TABEMPRESA.
QString NumeroPncpContrato(const TContextoLayout& c);
// The national-portal control number of the bidding L behind the contract of alias `contrato`:
// the contract's ID_PNCP_CONTRATACAO, else built from the bidding's latest published portal row
// with "-1-" and the bidding's year; PEGA_CNPJ of the bidding's entity EMPCADLIC, else of
// TABEMPRESA.
QString IdPncpContratacao(const TContextoLayout& c, const char* contrato);
// The contract's status code in the period. `exigeAno`: "signed in the month" also needs the
// exercise's year. Reads :DTINI, :DTFIM, :MES and, with `exigeAno`, :EXERCICIO.
QString CodigoSituacao(bool exigeAno);
// The month's bidding modality code '1'..'9' or ''.
QString Modalidade();
// A contract not annulled before the period, nor annulled again after a reversal.
QString FiltroAnulacao();
// "AND A.TIPO_CONTRATO = 'P'" when the run asks for payment contracts only.
QString FiltroPagamento(const TContextoLayout& c);
// Binds :MES and :EXERCICIO wherever the text holds them.
void ParametrosPeriodo(const TContextoLayout& c, TFDQuery& q);

// Managers and inspectors of contracts (alias CR, the person D) appointed in the month, or with
// `exonerados` those removed in it; in January those of the contracts signed in the month.
QString ConsultaAgentes(const TContextoLayout& c, bool exonerados);

// ---- values ----

QString Texto(TFDQuery& q, const char* coluna);
// The first two characters of the database number, left-filled with "0".
QString Base2(TFDQuery& q);
// A key as part of a member name: "/" becomes "_".
QString ChaveMembro(const QString& chave);

// Mappings of element tables.
// A text with every "&" written as "&amp;", so that an address keeps its query string.
QString ComAmp(const QString& texto);
// A document without "." and "-" (a "/" stays).
QString SemPontoHifen(const QString& texto);

// The process number of ColunasProcesso, trimmed, as "N" of the width (its year is Aparado
// "anoproc" of ANO_PROCESSO_ADM).
TElemento ElementoProcesso(int largura = 16, TFaixas faixas = Todas);

// Conditions of element tables on the agent's kind of document: "2" is a company.
inline constexpr TCondicao kAgentePessoaJuridica = {
    .coluna = "identificadoragente", .teste = TTeste::Igual, .valores = "2"};
inline constexpr TCondicao kAgenteNaoPessoaJuridica = {
    .coluna = "identificadoragente", .teste = TTeste::Diferente, .valores = "2"};

// ---- record checks; each answers true when it recorded at least one error row ----

bool ValidaRolContratos(const TContextoLayout& c, TFDQuery& q);
// A contract follow-up row without its PDF. Up to 2025 the hint names the term.
bool ValidaArquivoPortalContrato(const TContextoLayout& c, TFDQuery& q);
// The covenant amendment's stored document (by attachment source) and, up to 2025, the kind of
// change of every amendment.
bool ValidaAditivo(const TContextoLayout& c, TFDQuery& q);

} // namespace Contratos
