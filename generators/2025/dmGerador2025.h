#pragma once
#include "generators/common/GeradorBase.h"
#include "generators/layouts/CONCIBAN.h"

#include <QStringList>

class TFDConnection;

namespace gerador2025 {
// What the module keeps of its bank reconciliation, and its own run order, whose CONCIBAN appends
// the month-end snapshot to the module's tables. A base of the module, so that the run order exists
// before the engine that runs it.
struct TModuloConciban {
    TModuloConciban();
    TInstantaneoConciban instantaneo;
    TDefinicaoLayout conciban;
    TPerfilExercicio perfilDoModulo;
};
} // namespace gerador2025

// Generator data module of exercise 2025: the engine with the 2025 profile (44 layouts in run
// order; "13 - FECHAMENTO" runs balancont and balancorr). Layouts not built yet are reported as
// not generated.
class TdmGerador2025 : private gerador2025::TModuloConciban, public TGeradorBase {
public:
    explicit TdmGerador2025(TFDConnection* conexao);

    // Month-end snapshot of the chosen entity's bank accounts, appended by every run of CONCIBAN
    // (fields: MontaInstantaneoConciban). Kept while the module lives.
    TClientDataSet& CdsConciban = instantaneo.conciban;
    TClientDataSet& CdsConcibanFR = instantaneo.fontes;

    static const TPerfilExercicio& Perfil2025();
};
