/*
 * Builds the client record for the trial balance analysis and connects the analysis to the view.
 * Settings read from the database come first, then callbacks are added for whichever of the two
 * optional services was supplied. Those callbacks hold shared ownership, so the services live as
 * long as the record or its copies.
 */
#include "trial_balance/view/AnaliseVisao.h"

#include "chart_of_accounts/IPCASP.h"
#include "trial_balance/analysis/AnaliseBalancete.h"
#include "trial_balance/view/BalanceteVisao.h"
#include "trial_balance/view/VormPrevidencia.h"

#include <vector>

TClienteAnalise ClienteAnaliseDaVisao(TFDConnection& conexao, bool planoPadrao,
                                      std::shared_ptr<IVormPrevidencia> previdencia,
                                      std::shared_ptr<IPCASP> pcasp) {
    TClienteAnalise cliente = LeClienteAnalise(conexao, planoPadrao);
    if (pcasp)
        cliente.ExisteMovimento = [pcasp](quint8 mes, const QString& entidade) {
            return pcasp->ExisteMovimento(mes, entidade);
        };
    // Without this service both RPPS callbacks stay as LeClienteAnalise left them; the movement
    // check above is already set.
    if (!previdencia)
        return cliente;
    cliente.ContaRPPSPerdas = [previdencia](const QString& balco) {
        return previdencia->ContaRPPSIsValid({TRPPSContas::TRCPerdas}, balco, -1);
    };
    // Kinds as letters: "F" financial, "P" permanent, "L" losses; long-term accounts included.
    cliente.ContasRPPSSemISF = [previdencia](const QString& tipos) {
        // Letter order and repeats don't matter: "LF" and "FFL" both give {TRCFinanceiro,
        // TRCPerdas}, so size 2.
        std::vector<TRPPSContas> k;
        if (tipos.contains(QLatin1Char('F')))
            k.push_back(TRPPSContas::TRCFinanceiro);
        if (tipos.contains(QLatin1Char('P')))
            k.push_back(TRPPSContas::TRCPermanente);
        if (tipos.contains(QLatin1Char('L')))
            k.push_back(TRPPSContas::TRCPerdas);
        const QString tabela = QStringLiteral("B");
        switch (k.size()) {
        case 1:
            return previdencia->GetContasRPPSSemISF({k[0]}, tabela, true);
        case 2:
            return previdencia->GetContasRPPSSemISF({k[0], k[1]}, tabela, true);
        case 3:
            return previdencia->GetContasRPPSSemISF({k[0], k[1], k[2]}, tabela, true);
        default:
            return QStringLiteral("(1=0)"); // no kind: no account
        }
    };
    return cliente;
}

// The callback keeps only a reference, so analise must outlive every call the view makes through
// INCONSISTENCIAS.
void LigaAnalise(TBalanceteVisao& visao, TAnaliseBalancete& analise) {
    visao.INCONSISTENCIAS = [&analise](const TParametrosInconsistencias& p, IEscritorMemo& memo) {
        analise.Inicia(p, memo);
    };
}
