/*
 * Picks the generator and the profile for an exercise year. Both functions test the same year
 * bands and must change together, or a year's generator and profile would no longer match.
 */
#include "generators/exercicio/FabricaGerador.h"

#include "generators/2024/dmGerador2024.h"
#include "generators/2025/dmGerador2025.h"
#include "generators/2026/dmGerador2026.h"

std::unique_ptr<TGeradorBase> CriaGerador(int ano, TFDConnection* conexao) {
    if (ano >= 2026)
        return std::make_unique<TdmGerador2026>(conexao);
    // Later years have already returned, so a positive year below this is 2024 or earlier.
    if (ano == 2025)
        return std::make_unique<TdmGerador2025>(conexao);
    if (ano > 0)
        return std::make_unique<TdmGerador2024>(conexao);
    return nullptr;
}

const TPerfilExercicio* PerfilDoExercicio(int ano) {
    if (ano >= 2026)
        return &TdmGerador2026::Perfil2026();
    if (ano == 2025)
        return &TdmGerador2025::Perfil2025();
    if (ano > 0)
        return &TdmGerador2024::Perfil2024();
    return nullptr;
}
