#pragma once
#include "chart_of_accounts/IPCASP.h"
#include "core/data/ClientDataSet.h"
#include "core/data/FDQuery.h"

#include <QString>
#include <functional>
#include <memory>

class TFDConnection;

// Data-module face of the chart-of-accounts rules: version gates, the account filter of the
// balance queries and two flags of the MT and funding-source rules. Client values come from the
// court-system context (core/text/SistemaTCE.h).
class TdmPCASP {
public:
    enum class TipoMensagem { Aviso, Informacao };

    TdmPCASP();

    // The service built by the main data module (the same object it holds).
    std::shared_ptr<IPCASP> PCASP_OBJ;

    // Borrowed from the main data module once it exists.
    TFDConnection* Conexao = nullptr;
    TFDConnection* ConexaoPCASP = nullptr;
    std::function<QString(const QString& modulo, const QString& parametro)> RetornaParametro;
    std::function<void(const QString& texto, TipoMensagem tipo)> Mensagem;

    // Datasets of the accounting database; their SQL is set before they open.
    TFDQuery QrValidaCatec;
    TFDQuery SQLCDSCONPLA_TCE;
    void QrValidaCatecBeforeOpen();
    void SQLCDSCONPLA_TCEBeforeOpen();
    // Client datasets over those queries; their query's SQL is set on open, and a failed save is
    // reported through the reconcile-error routine.
    TClientDataSet CdsValidaCatec;
    TClientDataSet CDSCONPLA_TCE;

    // False, with a message, when the accounting schema or the posting events are too old.
    bool TABDEF_OK_PCASP(bool MSG);
    // SQL condition or account of the rule tables for a revenue ("R") or expense ("D") code.
    QString RETORNA_FILTRO_PCASP(const QString& Tipo, const QString& tpfiltro, const QString& Codigo,
                                 const QString& _FichaReceitaDedutora);
    // The client works with the court's own funding-source field.
    bool Usa_Fonro();
    // The allocation is detailed at the MT court's finer level.
    bool AtivaNivelDetalha(const QString& varFicha);

private:
    void avisa(const QString& texto, TipoMensagem tipo);
};

// The program's one instance, created before the main data module.
extern TdmPCASP* dmPCASP;
