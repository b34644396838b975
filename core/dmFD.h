#pragma once
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"

#include <QString>
#include <map>

class TClientDataSet;

// Second connection to the accounting database of the exercise (FDCnx), on which the generators
// run their statements. Its auto-started transaction is not ended after each statement: work waits
// for a commit-on-close query, an explicit commit or the disconnect. Also holds a connection for
// the previous exercise (FDCnxAnt) and one for the rule database (FDCnxPCasp).
class TdmFD {
public:
    // Connects FDCnx (DataModuleCreate); an unreachable database raises the connection's error,
    // settings that do not say where the databases are raise std::runtime_error naming the key.
    // The first instance becomes the program's `dmFD`.
    TdmFD();
    ~TdmFD();
    TdmFD(const TdmFD&) = delete;
    TdmFD& operator=(const TdmFD&) = delete;

    TFDConnection FDCnx;
    TFDQuery qrAux;
    TFDQuery qryAux;
    TFDConnection FDCnxAnt;
    TFDQuery qrAuxAnt;
    TFDConnection FDCnxPCasp;

    void FDCnxBeforeConnect();
    // A missing rule database shows its message and ends the application.
    void FDCnxPCaspBeforeConnect();

    // False (with a message when MSG) when the schema script of the database is below the minimum.
    bool TABDEF_OK(bool MSG);
    // Applies the dataset's pending changes to FDCnx in one transaction; never raises for database
    // errors: the outcome is in vMensagem and the result.
    bool SetTransacao(TClientDataSet& qry);
    // The same for several datasets, keys 0 .. count - 1 in that order.
    bool SetTransacao(const std::map<int, TClientDataSet*>& vListaQuery);
    // Connects FDCnxAnt to `Caminho` when the test connection of `Base` with code `Tipo` succeeds.
    bool StatusConexaoPPA(const QString& Base, const QString& Tipo, const QString& Caminho);

private:
    void DataModuleCreate();
    void conta(TFDConnection& c) const;
};

// The program's generators' connection module (the first one created).
extern TdmFD* dmFD;
