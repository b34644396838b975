#pragma once
// What the budget-law layouts (LOA, LOAATZ, DADOSLOA, LOAPROG) share: the entity scope of each
// exercise, the budget-law parameters and plan years they report, the entity's revenue and expense
// totals and the amount the law authorises for additional credits.
#include "generators/layouts/Contexto.h"

#include <QString>

namespace LeiOrcamentaria {

// From 2026 the court code's entities whatever the chosen entity's type; before that every entity
// of the database when the chosen one is of type 1.
QString Escopo(const TContextoLayout& c);

// The budget law's parameters as alias P: the first row of PARAMORC (the database holds one
// exercise, so normally its only row), joined to every row of the query.
QString JuntaParametros();

// The first year of the plan in force and the year of the guidelines law: from 2026 the planning
// cycle and the client record, before that the plan and guidelines laws of the older register.
QString AnoPpa(const TContextoLayout& c);
QString AnoLdo(const TContextoLayout& c);

// The exercise the law is in force: from 2026 the exercise of the run (bound as :EXERCICIO),
// before that the year the budget was opened.
QString AnoVigencia(const TContextoLayout& c);

// An entity's forecast revenue (forecasts whose code does not begin with 9, plus the deductions
// referring to codes that do) and its fixed expense, each 0 when it has none. The entity is ENT.
QString ReceitaPrevista();
QString DespesaFixada();

// "1" for a programme of type P, "2" otherwise (T is the programme register).
QString CaraterPrograma();

// The amount for additional credits: `despesa` x `percentual` / 100, exactly, as text with a
// decimal comma; "0" when the percentage is empty or not above 0.
QString CreditoAdicional(const QString& despesa, const QString& percentual);

} // namespace LeiOrcamentaria
