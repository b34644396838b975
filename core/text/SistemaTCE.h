#pragma once
#include <QString>

class TFDConnection;

// The client row as the court-system checks read it.
struct TClienteTCE {
    QString EST;   // state
    QString MEXER; // exercise
    QString PCASP; // "S": the public-sector chart of accounts is in use
};

// What the checks need from the main data module and the chart-of-accounts service. The main data
// module installs it at start (DefineContextoTCE) and removes it when destroyed.
class IContextoTCE {
public:
    virtual ~IContextoTCE() = default;
    // Current row of the client dataset, opening it when closed; errors reach the caller.
    virtual TClienteTCE Cliente() = 0;
    // The chart-of-accounts service's answer: the state uses the standard chart.
    virtual bool UtilizaPlanoPadrao() = 0;
    // State and exercise of the client-record object.
    virtual QString EstadoCadCli() = 0;
    virtual QString ExercicioCadCli() = 0;
    // Connection to the accounting database and the client record's database filter.
    virtual TFDConnection* Conexao() = 0;
    virtual QString FiltraDB(const QString& alias, const QString& clausula) = 0;
};

void DefineContextoTCE(IContextoTCE* contexto);
IContextoTCE* ContextoTCE();

// Court-system checks: true when the client falls under that state's system, which is then
// recorded in vSistemaTCE; false leaves vSistemaTCE as it was.
bool SistemaMCASP();
bool SistemaECONTAS_PA();
bool SistemaSIGMA();
bool SistemaSIMAM();
bool SistemaAUDESP();
bool SistemaSICAP();
bool SistemaSIAP_AL();
bool SistemaSAGRES_PE();
bool SistemaSAGRES_PI();
bool SistemaSAGRES_RR();
bool SistemaSAGRES_PB();
bool SistemaSAGRES_SE();
bool SistemaSICOM_MS();
bool SistemaSAEPC();
bool SistemaSAEMA();
bool SistemaSICOM_MG();
bool SistemaAPLIC();
bool SistemaSIGFIS();
bool SistemaSIAPC();
bool SistemaSIGAP();
bool SistemaSIM();
bool SistemaCIDADES();
bool SistemaSIGA();
bool SistemaECONTAS_AM();

// The client row's PCASP flag is "S".
bool UsaPCASP();
// MS clients that report through ESFINGE; false also when the client row cannot be read.
bool UsaESFINGE_MS();

// Replaces `mascara` with the account-code mask of every court system that applies, in a fixed
// order, so the last one decides; unchanged when none applies.
void DefineMascaraConta(QString& mascara);
