#pragma once
#include <QString>

class TContextoLayout;
class TFDQuery;

// Action codes (projects and activities) are numbers for the court, but the registers hold text.
// A code that is not a number must not fail a whole query nor reach a numeric element: its record
// is left out with an error row.

// SQL of two columns for the action code `expr`: "codigoacao" (the code as an integer, null when it
// is not a number) and "acaoinvalida" (the offending code, otherwise a marker no code can equal).
QString ColunasAcao(const char* expr);

// Accepts a row of a query with ColunasAcao's columns; otherwise records the error row under
// `arquivo`, naming the row's "descricao".
bool AceitaAcao(const TContextoLayout& c, TFDQuery& q, const QString& arquivo);

// The same test for a code read as text (blank counts as a number: the empty-tag check reports it).
bool AcaoNumerica(const QString& codigo);
void ErroAcaoNaoNumerica(const TContextoLayout& c, const QString& arquivo, const QString& codigo,
                         const QString& onde);

// The two selections of the actions of the budget structure, with the columns "CNPJ" (entity B),
// ColunasAcao's two, "descricao" and "tipoacao"; `condicoes` follow each WHERE. Allocations that
// are not extra-budget (alias A, action register row C when there is one), and commitments (alias
// DES) on allocations of account group 3211, whose action without a register row is named
// :NAODEFINIDO (bound by NomeAcaoNaoDefinida).
QString AcoesDasDotacoes(const QString& condicoes);
QString AcoesDosEmpenhos(const QString& condicoes);
void NomeAcaoNaoDefinida(const TContextoLayout& c, TFDQuery& q);

// "tipoacao" of the action register row joined as C: its type 1 or 2, 3 for any type above 2, 2
// when the action has no type or no register row.
QString TipoAcaoSQL();
