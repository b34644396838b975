#pragma once
#include "generators/layouts/Definicao.h"

#include <QString>

class IQelXmlSaxBuilder;
class TFDQuery;
class TContextoLayout;

// What the contract layouts share: pieces of their queries (entity A = CONTRATOS joined with
// TABEMPRESA), the way their values are written and the checks of their records.
namespace Contratos {

// ---- query pieces ----

// The bidding tables a contract A reaches (all outer): LA, L, MLA, MODLIC and the bidding's entity.
QString JuncoesLicitacao();
// PROCESSO_ADM and ANO_PROCESSO_ADM from A.NPROLI ("n/yyyy"; no "/": the contract's year; empty:
// "00000" and "0000").
QString ColunasProcesso();
// The contract's national-portal control number: A.ID_PNCP, else built from its latest own portal
// row when that row is published; `separador` goes before the year ("-" in 2025, "/" from 2026).
QString NumeroPncpContrato(const char* separador);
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
// Trimmed, formatted "S" to the width, trimmed again.
QString TextoCortado(const QString& valor, int largura);
// One element with its text.
void Elemento(IQelXmlSaxBuilder& x, const char* nome, const QString& texto);
// The first two characters of the database number, left-filled with "0".
QString Base2(TFDQuery& q);
// A key as part of a member name: "/" becomes "_".
QString ChaveMembro(const QString& chave);

// A text with every "&" written as "&amp;", so that an address keeps its query string.
QString ComAmp(const QString& texto);
// "cnpjagente" ("N" 14) for a company or any other document kind, else "cpfagente" ("N" 11).
void DocumentoAgente(TFDQuery& q, IQelXmlSaxBuilder& x);

// ---- the transparency-portal document of a row ----

// The first portal row of the query prepared by the caller (ordered by ID_CONTRATO): when there is
// one, the element names the member and its PDF, when not null, is stored under that name.
// Answers false when the query found no row (the element is then written empty).
bool DocumentoPortal(TFDQuery& portal, TSaidaRegistros& saida, IQelXmlSaxBuilder& x, const QString& membro);

// ---- record checks; each answers true when it recorded at least one error row ----

bool ValidaRolContratos(const TContextoLayout& c, TFDQuery& q);
// A contract follow-up row without its PDF. Up to 2025 the hint names the term.
bool ValidaArquivoPortalContrato(const TContextoLayout& c, TFDQuery& q);
// The covenant amendment's stored document (by attachment source) and, up to 2025, the kind of
// change of every amendment.
bool ValidaAditivo(const TContextoLayout& c, TFDQuery& q);

} // namespace Contratos
