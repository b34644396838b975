#pragma once
#include "core/DM.h"

// Builds the chart-of-accounts service for the main data module: a data access that falls back to
// the module's connections, the service with database number -1, and the chart-of-accounts data
// module wired to the same service and connections.
class TFabricaPCASPDM : public IFabricaPCASP {
public:
    std::shared_ptr<IPCASP> Cria(TDM& dm, const QString& estado, const QString& exercicio) override;
    bool UtilizaPlanoPadrao(IPCASP& servico) override;
    void Libera(TDM& dm) override;

    // Registers this factory with the main data module (at program start, before it is created).
    static void Instala();
};
