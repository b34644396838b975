#pragma once
#include <QString>

class TContextoLayout;

// What the extra-budget structure files share: the budget structure that came into being during the
// exercise, outside the budget law.

// " AND NOT EXISTS (...)": the allocation `alias` is of a programme the budget law does not hold for
// its entity (from 2025 on; up to 2024 the files do not ask).
QString ProgramaForaDoOrcamento(const TContextoLayout& c, const char* alias);

// FROM and WHERE of the positive movements of the period on allocations that are not extra-budget
// and had no appropriation in the budget, of the court code's entities of the kinds the court asks
// for (up to 2024 type 2, from 2025 types 1 to 4; indirect administration in every exercise).
// `juncao` joins the register the file reports (alias T); `mesmoDB` also matches the movement's
// database with the allocation's.
QString MovimentosExtraOrcamentarios(const TContextoLayout& c, bool mesmoDB, const char* juncao);

// The tax number without its mask characters, as these files write it.
