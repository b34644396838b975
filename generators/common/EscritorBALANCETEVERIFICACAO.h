#pragma once
#include <QString>
#include <functional>

class TGeradorBase;

// Balance computation run for each entity before the file is read (period, mode, entity).
using TCalculaBalancete = std::function<bool(int MES, int TIPO, const QString& ENTIDADE)>;

// BALANCETEVERIFICACAO.xml (layout key "BalanceteVerificacao"): recomputes the monthly balances of
// every entity of the chosen court code (January: period 0, then 1), then writes the analytic
// accounts of period 0 that moved or closed with a balance. Without `calcula`, the program's
// trial-balance module computes (DmBalanceteAUDESP), or one on the generators' connection.
void GeraBALANCETEVERIFICACAO(TGeradorBase& g, TCalculaBalancete calcula = {});

