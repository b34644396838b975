#pragma once
#include "trial_balance/analysis/RegrasAnalise.h"

#include <memory>

class IVormPrevidencia;
class TAnaliseBalancete;
class TBalanceteVisao;
class TFDConnection;

// The client the consistency analysis checks, as the trial-balance screen knows it: the client row
// and settings, with the pension-regime account tests answered by `previdencia` (may be null: no
// account is a pension-regime one).
TClienteAnalise ClienteAnaliseDaVisao(TFDConnection& conexao, bool planoPadrao,
                                      std::shared_ptr<IVormPrevidencia> previdencia);

// From now on the view starts `analise` each time it loads a period with rows, writing to the
// view's memo. `analise` must outlive every later load of the view.
void LigaAnalise(TBalanceteVisao& visao, TAnaliseBalancete& analise);
