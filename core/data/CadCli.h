#pragma once
#include <QString>
#include <memory>

class TFDConnection;
class TFDQuery;

// Entity of the logged-in user, as text. Owned by the main data module; while it is empty the
// per-entity parameter overrides never apply.
extern QString vEmpresaUsuario;

// The exercise of the client record (CADCLI.MEXER) as a year. A text that is no number, or none,
// raises EConvertError with a message in Portuguese that names the table, the column and the value
// read: the record must be mended in the suite, and "'2O26' is not a valid integer value" says
// neither where nor what.
int ExercicioCadCli(const QString& mexer);

// The client record: the CADCLI row of the database number this connection works on.
// Adds the columns the module needs to CADCLI and TABEMPRESA when they are missing, loads the row
// once, builds the multi-database filter and answers the suite parameters.
//
// A database whose filter selects more than one CADCLI row (a multi-client database opened without
// a database number) is refused before anything is read or changed: every client would otherwise
// get the first client's values, and writes would reach every client's row.
class TCadCli {
public:
    // Errors of the load propagate; the connection is not owned.
    TCadCli(TFDConnection* conexao, int db);
    ~TCadCli();
    TCadCli(const TCadCli&) = delete;
    TCadCli& operator=(const TCadCli&) = delete;

    // Switches the database number; reloads the row when the number changed.
    void refreshConnection(int db);
    // Sets "_DB" among the context values of that connection; errors are swallowed.
    void setContextoDB(TFDConnection* conexao);

    // " <TPFILTRO> <ALIAS>.DB = n " or "" when the database number is negative.
    QString FiltraDB(const QString& ALIAS, const QString& TPFILTRO);

    // Suite parameter of CONFIG_VORM (trimmed), with the per-entity override of
    // CONFIG_VORM_EMPRESA; "" when absent. Both tables are read once and kept until
    // FECHA_CDS_PARAMETRO.
    QString RETORNA_PARAMETRO(const QString& MODULO, const QString& PARAMETRO);
    void FECHA_CDS_PARAMETRO();

    // A CADCLI column as text. `campo` is chosen by the calling code, never typed by a user.
    QString GetCampo(const QString& campo);
    // Writes a CADCLI column ("" stores NULL). A Brazilian date text (dd/mm/yyyy) written to a DATE
    // or TIMESTAMP column is stored as that date.
    void SetCampo(const QString& campo, const QString& valor);

    // Loaded with the row.
    QString Exercicio() const { return FExercicio; }
    QString Estado() const { return FEstado; }
    QString CNPJ() const { return FCNPJ; }
    bool SEMXML() const { return FSEMXML; }
    bool CARREGAXML() const { return FCARREGAXML; }
    QString CLNT1() const { return FCLNT1; }
    int CICLO_PPA() const { return FCICLO_PPA; }
    bool CONTROLE_RESERVA() const { return FCONTROLE_RESERVA; }
    QString CIDADE() const { return FCIDADE; }
    QString ENDERECO() const { return FENDERECO; }
    bool PCASP() const { return FPCASP; }
    QString Cidade_IBGE() const { return FCidade_IBGE; }
    bool GeraOrdemCreditoAutomatico() const { return FGeraOrdemCredito; }

    // Queried on each read; "" (false) when not connected or no row qualifies.
    QString Empresa();
    QString EmpresaTipo();
    QString CHAVE();
    bool Implantado();
    QString PKLeiPPAInicial();
    QString PKLeiLDOInicial();
    QString LeiPPAInicial();
    QString LeiLDOInicial();
    // The initial law of the budget is read with the LDO type, as the suite always did.
    QString LeiLOAInicial();

    bool EstruturaDB();
    int DB();

    // Posting locks: cached once read; writing stores the column and leaves the cache alone.
    QString TRAVA();
    void setTRAVA(const QString& valor);
    QString TRAVADIARIO();
    void setTRAVADIARIO(const QString& valor);

    int NROSCRIPT() const { return vNROSCRIPT; }
    TFDConnection* GetConnection() const { return FConexao; }

private:
    bool conectado() const;
    void AtualizaCadCli();
    void adicionaColunas();
    void verificaClienteUnico();
    // First row's first column as text of a query on FQuery; "" when none.
    QString primeiroValor(const QString& sql);
    QString leiInicial(const QString& coluna, const QString& tipoLei);

    int vNROSCRIPT = -1;
    std::unique_ptr<TFDQuery> FQuery;
    std::unique_ptr<TFDQuery> FQryAux;
    std::unique_ptr<TFDQuery> FCdsConfig_Vorm;
    std::unique_ptr<TFDQuery> FCdsConfig_Vorm_Empresa;
    TFDConnection* FConexao = nullptr;
    bool FAtualizado = false;
    bool FEstruturaDB = false;
    int FDB = -1;
    QString FTRAVA;
    QString FTRAVADIARIO;

    QString FExercicio;
    QString FEstado;
    QString FCNPJ;
    bool FSEMXML = false;
    bool FCARREGAXML = false;
    QString FCLNT1;
    int FCICLO_PPA = 0;
    bool FCONTROLE_RESERVA = false;
    QString FCIDADE;
    QString FENDERECO;
    bool FPCASP = false;
    QString FCidade_IBGE;
    bool FGeraOrdemCredito = false;
};
