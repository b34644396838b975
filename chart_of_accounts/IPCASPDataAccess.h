#pragma once
#include "chart_of_accounts/PCASPDados.h"

#include <QString>
#include <QVariantMap>

// Runs the chart-of-accounts service's queries, so the service holds no query or connection of
// its own. Values reach the SQL only as the named parameters (":NAME") given in `parametros`.
// Database errors reach the caller.
class IPCASPDataAccess {
public:
    virtual ~IPCASPDataAccess() = default;
    // On the chart-of-accounts rule database.
    virtual TPCASPDados DadosPCASP(const QString& sql, const QVariantMap& parametros = {}) = 0;
    // On the municipality's accounting database.
    virtual TPCASPDados DadosSistema(const QString& sql, const QVariantMap& parametros = {}) = 0;
    // Closes the accounting-database connection, then the rule-database one; the next query connects again.
    virtual void Desconecta() = 0;
};
