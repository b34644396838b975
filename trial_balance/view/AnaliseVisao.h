#pragma once
#include "trial_balance/analysis/RegrasAnalise.h"

#include <memory>

class IPCASP;
class IVormPrevidencia;
class TAnaliseBalancete;
class TBalanceteVisao;
class TFDConnection;

// The client the consistency analysis checks, as the trial-balance screen knows it: the client row
// and settings, with the pension-regime account tests answered by `previdencia` (may be null: no
// account is a pension-regime one) and the movement questions by the chart-of-accounts service
// `pcasp` (the main data module's; null: the checks that need it report that they could not run).
TClienteAnalise ClienteAnaliseDaVisao(TFDConnection& conexao, bool planoPadrao,
                                      std::shared_ptr<IVormPrevidencia> previdencia,
                                      std::shared_ptr<IPCASP> pcasp);

// From now on the view starts `analise` each time it loads a period with rows, writing to the
// view's memo. `analise` must outlive every later load of the view.
void LigaAnalise(TBalanceteVisao& visao, TAnaliseBalancete& analise);
