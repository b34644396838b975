#pragma once
#include <memory>

class TFDConnection;
class TGeradorBase;
struct TPerfilExercicio;

// The generator of an exercise year (the client record's "Mexer"): from 2026 the 2026 data module,
// 2025 its own, any earlier year the one up to 2024; nullptr for a year that is not positive.
// `conexao` is the generators' connection and stays owned by the caller.
std::unique_ptr<TGeradorBase> CriaGerador(int ano, TFDConnection* conexao);

// The profile of that year's exercise; nullptr for a year that is not positive.
const TPerfilExercicio* PerfilDoExercicio(int ano);
