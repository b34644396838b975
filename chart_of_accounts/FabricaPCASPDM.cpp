/*
 * Wires the chart-of-accounts service to one main data module and takes that wiring apart again.
 * Cria hands the module's two connections to the data access, builds the service over it, and
 * shares the service, connections and callbacks with the global dmPCASP when that exists. Libera
 * clears the same links, and Instala registers the factory through which TDM reaches these
 * methods.
 */
#include "chart_of_accounts/FabricaPCASPDM.h"

#include "chart_of_accounts/PCASP.h"
#include "chart_of_accounts/PCASPDataVorm.h"
#include "chart_of_accounts/dmPCASP.h"
#include "core/Aplicacao.h"
#include "core/Dialogo.h"

std::shared_ptr<IPCASP> TFabricaPCASPDM::Cria(TDM& dm, const QString& estado, const QString& exercicio) {
    TPCASPDataVorm::DefineConexoesDM(&dm.Conexao, &dm.ConexaoPCASP);
    std::shared_ptr<IPCASP> servico =
        std::make_shared<TPCASP>(estado, exercicio, std::make_shared<TPCASPDataVorm>(), -1);
    if (dmPCASP) {
        dmPCASP->PCASP_OBJ = servico;
        dmPCASP->Conexao = &dm.Conexao;
        dmPCASP->ConexaoPCASP = &dm.ConexaoPCASP;
        // The lambda keeps a reference to dm, so it must not outlive it; Libera drops it.
        dmPCASP->RetornaParametro = [&dm](const QString& modulo, const QString& parametro) {
            return dm.RETORNA_PARAMETRO(modulo, parametro);
        };
        dmPCASP->Mensagem = [](const QString& texto, TdmPCASP::TipoMensagem tipo) {
            MostraMensagem(texto, QStringLiteral("Atenção"),
                           tipo == TdmPCASP::TipoMensagem::Aviso ? TIconeMensagem::Aviso
                                                                 : TIconeMensagem::Informacao);
        };
    }
    return servico;
}

bool TFabricaPCASPDM::UtilizaPlanoPadrao(IPCASP& servico) {
    return servico.GetUtilizaPlanoPadrao();
}

void TFabricaPCASPDM::Libera(TDM& dm) {
    // A later Cria for another TDM repoints dmPCASP, so its links are cleared only while they
    // still belong to this dm.
    if (dmPCASP && dmPCASP->Conexao == &dm.Conexao) {
        dmPCASP->PCASP_OBJ.reset();
        dmPCASP->Conexao = nullptr;
        dmPCASP->ConexaoPCASP = nullptr;
        dmPCASP->RetornaParametro = nullptr;
        dmPCASP->Mensagem = nullptr;
    }
    TPCASPDataVorm::DefineConexoesDM(nullptr, nullptr);
}

void TFabricaPCASPDM::Instala() {
    TDM::DefineFabricaPCASP(std::make_shared<TFabricaPCASPDM>());
}
