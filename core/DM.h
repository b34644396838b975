#pragma once
#include "core/data/ClientDataSet.h"
#include "core/data/EvCriptografa.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "core/text/SistemaTCE.h"

#include <QString>
#include <memory>

class IPCASP;
class TCadCli;
class TDM;

// Values of the logged-in user, set once by the main window from the hand-over record.
extern QString vNomeUsuario;
extern QString vLoginUsuario;
extern QString vChaveUsuario;
extern QString vSenhaUsuario;
extern QString vCodigoUsuario;
// Outcome of routines that must not raise; the message routines show it and empty it.
extern QString vMensagem;

// The chart-of-accounts service lives in a layer above this one; that layer registers how the
// service is built on the main data module's connections, and what it answers to the court-system
// checks. Without a registered factory the module starts without a service.
class IFabricaPCASP {
public:
    virtual ~IFabricaPCASP() = default;
    // The service of that state and exercise, reading through `dm`'s connections.
    virtual std::shared_ptr<IPCASP> Cria(TDM& dm, const QString& estado, const QString& exercicio) = 0;
    virtual bool UtilizaPlanoPadrao(IPCASP& servico) = 0;
    // The module is going away: forget its connections and its service.
    virtual void Libera(TDM& dm) = 0;
};

// Main data module: the connections to the accounting database of the exercise (Conexao) and to
// the chart-of-accounts rule database (ConexaoPCASP), the client record, general-purpose datasets
// and the objects built at start. The settings file is read again before each main connection.
//
// A database that cannot be reached shows "Base de Dados do sistema não encontrada ..." followed by
// the cause (settings problem, the engine's message) and ends the application (FinalizaAplicacao, which raises EAplicacaoFinalizada). Other errors of the
// start reach the caller.
class TDM {
public:
    static void DefineFabricaPCASP(std::shared_ptr<IFabricaPCASP> fabrica);

    // Runs DataModuleCreate. The first instance becomes the program's `DM`.
    TDM();
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    TFDConnection Conexao;
    TFDConnection ConexaoPCASP;
    // 33: the connection is being reopened after it was lost; its parameters are set even when the
    // test connection fails.
    int ConexaoTag = 0;

    // Client record, opened at start and kept open by the court-system checks.
    TFDQuery sqlCliente;
    TClientDataSet qrCliente;
    TFDQuery sqlCliente2;
    TClientDataSet cdsCliente;
    // General-purpose queries; the caller sets their text.
    TFDQuery qrAtualiza;
    TFDQuery qrAux;
    TFDQuery CdsAux;
    TFDQuery CdsPCasp;
    TFDQuery SqlAuxiliar;
    TClientDataSet CdsAuxiliar;
    // Posting locks of the entities, indexed by EMPRESA.
    TFDQuery SqlTravaEntidade;
    TClientDataSet CdsTravaEntidade;
    TFDQuery SQLConfig_Vorm;
    // Entity rows read by UG_MESMO_COD_AUDESP.
    TFDQuery SqlUG;
    TClientDataSet CDSUG;
    // Responsible persons; parameter EMPRESA (-1 lists every entity).
    TFDQuery sqlResponsavel;
    TClientDataSet cdsResponsavel;
    TEvCriptografa Crip;

    QString mExercicio;
    bool SIGAP = false;
    QString VarLocalServidor;
    QString VarLocalArquivos;
    std::shared_ptr<IPCASP> PCASP_OBJ;
    std::unique_ptr<TCadCli> CadCli;

    void ConexaoBeforeConnect();
    void ConexaoPCASPBeforeConnect();
    // Sets Conexao up and connects it when it is not connected.
    void ConectaConexao();
    // Closes and reopens Conexao after a lost connection (`tagAoAbrir` 33 skips the test
    // connection). A failure raises the connection's error.
    void ReconectaConexao(int tagAoAbrir);

    QString GET_USUARIO() const { return vCodigoUsuario; }
    QString GET_MODULO() const { return QStringLiteral("CONTAS"); }
    // Trimmed VALOR of the suite parameter; "" when there is no row.
    QString RETORNA_PARAMETRO(const QString& MODULO, const QString& PARAMETRO);
    // Clears the posting lock ("TRA") or the daily-book lock ("TDO") of entity E.
    void TiraTravaEntidade(const QString& Tipo, const QString& E);
    // Moves that lock forward to DT (dd/mm/yyyy); an earlier date or an empty DT changes nothing.
    void PoeTravaEntidade(const QString& Tipo, const QString& E, const QString& DT);
    // "(" + the entities that share the client's court code, joined with "," + ")".
    QString UG_MESMO_COD_AUDESP();
    static int ContaNiveis(const QString& mascara);
    QString CompletaContaZeros(const QString& texto) const;
    bool SistemaSAGRES_RR_DM();

private:
    void DataModuleCreate();
    void DataModuleDestroy();
    void contaDoModulo(TFDConnection& c);
    static QString leTexto(TClientDataSet& ds, const char* campo);

    // What the court-system checks read from this module.
    class Contexto : public IContextoTCE {
    public:
        explicit Contexto(TDM& dm) : m_dm(dm) {}
        TClienteTCE Cliente() override;
        bool UtilizaPlanoPadrao() override;
        QString EstadoCadCli() override;
        QString ExercicioCadCli() override;
        TFDConnection* Conexao() override { return &m_dm.Conexao; }
        QString FiltraDB(const QString& alias, const QString& clausula) override;

    private:
        TDM& m_dm;
    };

    std::shared_ptr<IFabricaPCASP> m_fabrica;
    Contexto m_contexto{*this};
};

// The program's main data module (the first one created).
extern TDM* DM;
