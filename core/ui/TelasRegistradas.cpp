/*
 * Keeps two process-wide tables of screen factories, filled by the Registra functions and read by
 * the lookups, which return a copy or an empty function the caller must test for.
 */
#include "core/ui/TelasRegistradas.h"

#include <map>

namespace {

// Created on first call, so registering works even during static initialisation.
std::map<int, TFabricaTelaGerador>& geradores() {
    static std::map<int, TFabricaTelaGerador> m;
    return m;
}

std::map<TCadastro, TFabricaCadastro>& cadastros() {
    static std::map<TCadastro, TFabricaCadastro> m;
    return m;
}

} // namespace

int ExercicioTelaGerador(int exercicioCliente) {
    if (exercicioCliente < 2025)
        return 2024;
    if (exercicioCliente < 2026)
        return 2025;
    return 2026;
}

void RegistraTelaGerador(int exercicioTela, TFabricaTelaGerador fabrica) {
    // Both storing and lookup reduce the year to its band: 2030 and 2026 share one entry.
    geradores()[ExercicioTelaGerador(exercicioTela)] = std::move(fabrica);
}

TFabricaTelaGerador TelaGeradorRegistrada(int exercicioTela) {
    const auto it = geradores().find(ExercicioTelaGerador(exercicioTela));
    return it == geradores().end() ? TFabricaTelaGerador{} : it->second;
}

void RegistraTelaCadastro(TCadastro cadastro, TFabricaCadastro fabrica) {
    cadastros()[cadastro] = std::move(fabrica);
}

TFabricaCadastro TelaCadastroRegistrada(TCadastro cadastro) {
    const auto it = cadastros().find(cadastro);
    return it == cadastros().end() ? TFabricaCadastro{} : it->second;
}
