/*
 * Declares the entry points for checks that need their own code, grouped by the source file that
 * defines them. They take the run's state by non-const reference and return nothing, so a routine
 * such as VerificaSaldosInvertidos reports its findings through calls on e. The rule is read-only,
 * and a routine is free to leave it unnamed and unused.
 */
#pragma once

#include <QString>

// Forward declarations are enough because both types appear here only as references; a source file
// that uses their members needs the full definitions.
class TExecucaoAnalise;
struct TRegra;

// Rules with a routine of their own (their checks differ in more than the accounts compared), by
// family.

// SomasDeControle.cpp
void VerificaSomasAbertura(TExecucaoAnalise& e, const TRegra& r);
void VerificaSomasSistemas(TExecucaoAnalise& e, const TRegra& r);
void VerificaSaldosIniciais(TExecucaoAnalise& e, const TRegra& r);
void VerificaSaldosEncerramento(TExecucaoAnalise& e, const TRegra& r);
void VerificaAdiantamentos(TExecucaoAnalise& e, const TRegra& r);
void VerificaMovimentoFinalizacao(TExecucaoAnalise& e, const TRegra& r);

// Empenhos.cpp
void VerificaEmpenhosOutroExercicio(TExecucaoAnalise& e, const TRegra& r);
void VerificaRestosAPagar(TExecucaoAnalise& e, const TRegra& r);
void VerificaRestosPorEmpenho(TExecucaoAnalise& e, const TRegra& r);

// SaldosInvertidos.cpp
void VerificaRestosInvertidos(TExecucaoAnalise& e, const TRegra& r);
void VerificaSaldosInvertidos(TExecucaoAnalise& e, const TRegra& r);

// ConciliacoesFinanceiras.cpp
void VerificaEquacaoPatrimonial(TExecucaoAnalise& e, const TRegra& r);
// Takes two strings where the others take a rule, so it cannot be called through the signature
// they share.
void VerificaParDeClasses(TExecucaoAnalise& e, const QString& x, const QString& y);
void VerificaObrigacaoFinanceira(TExecucaoAnalise& e, const TRegra& r);
void VerificaAtivoFinanceiro(TExecucaoAnalise& e, const TRegra& r);
void VerificaDisponibilidade(TExecucaoAnalise& e, const TRegra& r);

// AlertasOrcamentoEExtras.cpp
void VerificaDotacaoCronograma(TExecucaoAnalise& e, const TRegra& r);
void VerificaExtrasAbertura(TExecucaoAnalise& e, const TRegra& r);
void VerificaRepasseDecendial(TExecucaoAnalise& e, const TRegra& r);
void VerificaFichasExtras(TExecucaoAnalise& e, const TRegra& r);
void VerificaDetalhamentosBancarios(TExecucaoAnalise& e, const TRegra& r);
