#pragma once
#include "generators/common/GeradorBase.h"

class TFDConnection;

// Generator data module of the exercises from 2026: the engine with the 2026 profile (47 layouts
// in run order; "13 - FECHAMENTO" runs balancont and balancorr).
class TdmGerador2026 : public TGeradorBase {
public:
    explicit TdmGerador2026(TFDConnection* conexao);

    // The 2026 profile. Layouts whose writer is not built yet have an empty writer.
    static const TPerfilExercicio& Perfil2026();
    // Plugs a writer into the 2026 profile (before the first run), by layout key. Answers false
    // for an unknown key.
    static bool RegistraEscritor(const QString& chave, TFuncaoEscritor escritor);

    // Keys of the selection table the screen builds: the 47 layouts and the two extra rows.
    static QStringList ChavesSelecao();
};
