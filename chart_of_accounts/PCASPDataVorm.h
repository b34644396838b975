#pragma once
#include "chart_of_accounts/IPCASPDataAccess.h"

class TFDConnection;

// Runs the service's queries on the rule database and on the accounting database. A connection
// not given to the constructor is the main data module's, looked up on every use.
class TPCASPDataVorm : public IPCASPDataAccess {
public:
    TPCASPDataVorm() = default;
    TPCASPDataVorm(TFDConnection* fdconexao, TFDConnection* fdconexaoPCASP);

    TPCASPDados DadosPCASP(const QString& sql, const QVariantMap& parametros = {}) override;
    TPCASPDados DadosSistema(const QString& sql, const QVariantMap& parametros = {}) override;
    void Desconecta() override;

    // The main data module's accounting and rule-database connections; it sets them when created
    // and clears them (nullptr) when destroyed.
    static void DefineConexoesDM(TFDConnection* conexao, TFDConnection* conexaoPCASP);

private:
    TFDConnection* GetConexao() const;
    TFDConnection* GetConexaoPCASP() const;

    TFDConnection* _conexao = nullptr;
    TFDConnection* _conexaoPCASP = nullptr;
};
