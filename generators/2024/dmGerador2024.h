#pragma once
#include "generators/common/GeradorBase.h"

class TFDConnection;

// Generator data module of the exercises up to 2024: the engine with the 2024 profile (39 layouts
// in run order; "13 - FECHAMENTO" runs balancont and balancorr; BALANCONT writes rows without
// amounts too). The screen of this exercise never sets ckCtrPag or ckGerarSaldoZerado.
class TdmGerador2024 : public TGeradorBase {
public:
    explicit TdmGerador2024(TFDConnection* conexao);

    // The 2024 profile. Layouts not built yet are reported as not generated.
    static const TPerfilExercicio& Perfil2024();
};
