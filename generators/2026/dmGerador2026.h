#pragma once
#include "generators/common/GeradorBase.h"

class TFDConnection;

// Generator data module of exercise 2026 and later: the engine with the 2026 profile (47 layouts
// in run order; "13 - FECHAMENTO" runs balancont and balancorr). Layouts not built yet are
// reported as not generated.
class TdmGerador2026 : public TGeradorBase {
public:
    explicit TdmGerador2026(TFDConnection* conexao);

    static const TPerfilExercicio& Perfil2026();
};
