#include "core/data/FDConnection.h"
#include "trial_balance/analysis/RegrasAnalise.h"

#include <gtest/gtest.h>

namespace {

// Which rules of the table run for a client, period and selection kind.
struct Caso {
    const char* estado;
    int exercicio;
    int periodo;
    int tipo;
    const char* parametroRetencao;
    int grupo;
    const char* numero; // "" any rule of the group
    const char* classe; // "" any class
    bool roda;
};

bool algumaRoda(const Caso& c) {
    TClienteAnalise cliente;
    cliente.estado = QLatin1String(c.estado);
    cliente.exercicio = c.exercicio;
    cliente.planoPadrao = true;
    cliente.pagRetExtra = QLatin1String(c.parametroRetencao);
    TFDConnection semBanco;
    TArgumentosAnalise args;
    // Group 8 asks whether the entity opened the year; answered here without a database.
    args.aberturaAtiva = true;
    args.ENTIDADE = QStringLiteral("1");
    args.periodo = c.periodo;
    args.tipo = c.tipo;
    TExecucaoAnalise e(semBanco, cliente, args);
    for (const TRegra& r : TabelaRegras()) {
        if (r.grupo != c.grupo)
            continue;
        if (*c.numero && r.numero != QLatin1String(c.numero))
            continue;
        if (*c.classe && r.classe != QLatin1String(c.classe))
            continue;
        if (e.aplica(r.condicao))
            return true;
    }
    return false;
}

class CondicoesDasRegras : public ::testing::TestWithParam<Caso> {};

TEST_P(CondicoesDasRegras, RodaSoOndeDeve) {
    EXPECT_EQ(algumaRoda(GetParam()), GetParam().roda);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, CondicoesDasRegras,
    ::testing::Values(
        // An RO client of 2026: no rule of SP, nor of another exercise.
        Caso{"RO", 2026, 12, 0, "S", 11, "", "", false}, Caso{"RO", 2026, 12, 0, "N", 12, "", "", false},
        Caso{"RO", 2026, 14, 0, "N", 16, "", "", false}, Caso{"RO", 2026, 12, 0, "N", 17, "", "", false},
        Caso{"RO", 2026, 12, 0, "N", 29, "", "", false}, Caso{"RO", 2026, 12, 0, "N", 31, "", "", false},
        Caso{"RO", 2026, 1, 0, "N", 6, "", "", false}, Caso{"RO", 2026, 5, 0, "N", 27, "", "", false},
        Caso{"RO", 2026, 12, 0, "N", 1, "47.4.3", "", true}, Caso{"RO", 2026, 12, 0, "N", 23, "", "", false},
        // RO from 2025 closes the unpaid commitments in period 13, not in December.
        Caso{"RO", 2026, 12, 0, "N", 10, "47.4.45", "", false},
        Caso{"RO", 2026, 13, 0, "N", 10, "47.4.45", "", true},
        Caso{"RO", 2024, 12, 0, "N", 10, "47.4.45", "", true},
        Caso{"MT", 2020, 12, 0, "N", 10, "47.4.45", "", false},
        // The selection kind: the module reconciliation only for one entity.
        Caso{"RO", 2026, 12, 0, "N", 13, "", "", true}, Caso{"RO", 2026, 12, 1, "N", 13, "", "", false},
        Caso{"RO", 2026, 12, 2, "N", 13, "", "", false}, Caso{"RO", 2026, 13, 0, "N", 13, "", "", false},
        Caso{"SP", 2026, 5, 0, "N", 29, "", "", true}, Caso{"SP", 2026, 5, 1, "N", 29, "", "", false},
        Caso{"SP", 2026, 12, 0, "N", 31, "", "", true}, Caso{"SP", 2026, 13, 0, "N", 31, "", "", false},
        // Class by state: 47.4.13 blocks for SP only.
        Caso{"SP", 2026, 5, 0, "N", 4, "47.4.13", "IMPEDITIVO", true},
        Caso{"SP", 2026, 5, 0, "N", 4, "47.4.13", "INDICATIVO", false},
        Caso{"RO", 2026, 5, 0, "N", 4, "47.4.13", "INDICATIVO", true},
        Caso{"RO", 2026, 5, 0, "N", 4, "47.4.13", "IMPEDITIVO", false},
        // Withholdings: SP 2019 not in the opening period; MT 2018 never; MT 2020 both checks.
        Caso{"SP", 2019, 0, 0, "S", 11, "", "", false}, Caso{"SP", 2019, 1, 0, "S", 11, "47.4.52", "", true},
        Caso{"SP", 2019, 1, 0, "N", 11, "", "", false}, Caso{"MT", 2018, 3, 0, "S", 11, "", "", false},
        Caso{"MT", 2020, 3, 0, "S", 11, "47.4.52", "", true},
        Caso{"MT", 2020, 3, 0, "S", 11, "APLIC: DES 36-05", "", true},
        Caso{"MT", 2021, 3, 0, "S", 11, "APLIC: DES 36-05", "", false},
        // SP 2021, January: 47.4.60-b instead of 47.4.56-b.
        Caso{"SP", 2021, 1, 0, "N", 12, "47.4.60-b", "", true},
        Caso{"SP", 2021, 1, 0, "N", 12, "47.4.56-b", "", false},
        Caso{"SP", 2021, 2, 0, "N", 12, "47.4.56-b", "", true},
        // Period 15: no movement or zero checks, no SP controls.
        Caso{"SP", 2026, 15, 0, "N", 2, "", "", false}, Caso{"SP", 2026, 15, 0, "N", 3, "", "", false},
        Caso{"SP", 2026, 15, 0, "N", 4, "", "", false}, Caso{"SP", 2026, 15, 0, "N", 12, "", "", false},
        // Opening checks only in January; closing ones in period 14 for SP; 9.5.35 not for PI.
        Caso{"RO", 2026, 1, 0, "N", 15, "", "", true}, Caso{"RO", 2026, 2, 0, "N", 15, "", "", false},
        Caso{"SP", 2026, 14, 0, "N", 16, "", "", true}, Caso{"PI", 2026, 14, 0, "N", 25, "", "", false},
        Caso{"RO", 2026, 14, 0, "N", 25, "", "", true}, Caso{"RO", 2026, 13, 0, "N", 22, "", "", false},
        Caso{"MT", 2026, 3, 0, "N", 23, "", "", true}, Caso{"TO", 2026, 3, 0, "N", 23, "", "", true}));

} // namespace
