#pragma once
#include "core/data/ClientDataSet.h"
#include "core/data/FDQuery.h"
#include "trial_balance/view/EscritorMemoTela.h"

#include <QString>
#include <QStringList>

class TCadCli;
class TDMArquivos;
class TFDConnection;

// The data behind a trial-balance screen and its printed reports: the computed balances of one
// period (CONPLA_TCE_MES) with their chart columns, the totals of the analytic accounts, the legend
// of the entities shown, and the current-account detail of the accounts marked for it.
//
// qryBalancete columns, in order: MES, UG, BALCO, SALDO_INICIAL, CREDI, DEBIT, SALDO_FINAL, ISF
// ("-" when null), PK_CONPLA_TCE_MES, DB, GRUPO, TIPO, D_C, TITCO, ESPECIFIC, and the computed CC,
// SALDO_INICIAL_D, SALDO_INICIAL_C, SALDO_FINAL_D, SALDO_FINAL_C, SALDO_INICIAL_D_SOMA,
// SALDO_INICIAL_C_SOMA, DEBITO_SOMA, CREDITO_SOMA, SALDO_FINAL_C_SOMA, SALDO_FINAL_D_SOMA. Amounts
// are exact (currency). The consolidated row of an account (UG 0) comes before its entities' rows.
//
// Entities, periods and court codes reach SQL as parameters; the group filter is made of the
// entity numbers read from the group's rows.
class TBalanceteVisao {
public:
    TBalanceteVisao(TFDConnection& conexao, TCadCli& cadCli, TDMArquivos& arquivos);

    TClientDataSet qryBalancete;
    TClientDataSet cds_saldos; // one row: SALDO_INICIAL, CREDI, DEBIT, SALDO_FINAL
    TClientDataSet cdsLegenda; // EMPRESA (two digits), NOME
    // Current-account detail (CARREGA_SQL_CREDOR): BALCO, UG, ISF, CORRENTE, then in cdsCredor the
    // looked-up SALDO_INICIAL, SALDO_FINAL, CREDI and DEBIT.
    TClientDataSet cdsCredor;
    TClientDataSet cdsCredorSaldoInicial;
    TClientDataSet CDSCREDORMOV;
    TClientDataSet CdsCredorSaldo;
    // Texts of the four detail queries as last prepared.
    TFDQuery SqlCredor;
    TFDQuery SQLCredorSaldoInicial;
    TFDQuery SQLCREDORMOV;
    TFDQuery sqlCredorSaldo;

    // Same-court-code mode of the balance computation: every entity of CODAUDESP is one.
    bool CALCULA_MESMO_CODAUDESP = false;
    int CODAUDESP = 0;
    // The report asked for the current-account detail.
    bool FILTRAR_DETALHE = false;
    // The entity last shown with the entity panel visible.
    QString UltimaUGVisualizada;

    // The analysis screen's memo; may stay unset.
    void set_InconsMemo(QPlainTextEdit* memo) { m_memo.setMemo(memo); }
    // Safe from any thread: the memo changes on the main thread.
    void WriteMemo(const QString& pText) { m_memo.WriteMemo(pText); }
    void ClearMemo() { m_memo.ClearMemo(); }
    IEscritorMemo& EscritorMemo() { return m_memo; }
    // Starts the consistency analysis once the view has rows; unset: no analysis.
    TIniciaInconsistencias INCONSISTENCIAS;

    // Loads one period. COMBOTIPOITEMINDEX 0: the entity (or its court code); 1 and 2: every entity
    // with the consolidated row of each account first, optionally only the entities of a group.
    // TabSheet1TabVisible and memo1 are accepted and not used.
    void VISUALIZAR(const QString& ENTIDADE, int RzMesITEMINDEX, int COMBOTIPOITEMINDEX,
                    bool TabSheet1TabVisible, bool PAINELGRUPOVISIBLE, const QString& EDGRUPOTEXT,
                    bool panelEntidadeVisible, const QStringList& memo1, bool AnaliseOrigemExtra);

    // Opens the view again, closed by the detail loading (CARREGA_SQL_CREDOR), with the text and
    // values of the last VISUALIZAR: no question, message or analysis. Nothing when never loaded.
    void Reabre();

    // Lists in memo1 the diary rows whose account is missing from the chart; true when any.
    bool CONTAS_INEXISTENTES_COM_LANCAMENTO(const QString& ENTIDADE, QStringList& memo1,
                                            int COMBOTIPOITEMINDEX);

    // A filter for balance rows joined to the chart: " cond1 AND cond2 ..." or "".
    QString retorna_filtro(int TIPO, bool MOSTRAENTIDADES, const QString& GRUPOUG, const QString& UG,
                           const QString& conta, const QString& natureza, const QString& isf,
                           const QString& SinteticaAnalitica);

    // Prepares and opens the four detail datasets for the balance report.
    void CARREGA_SQL_CREDOR(const QString& ENTIDADE, int RzMesITEMINDEX, int COMBOTIPOITEMINDEX,
                            bool PAINELGRUPOVISIBLE, const QString& EDGRUPOTEXT,
                            const QString& EDFILTRACONTATEXT);

    // How a grid shows and edits a field of qryBalancete: the amounts in "#,##0.00", the account
    // code under the account mask of the client's court system (taken again on every load). Empty
    // texts: as the field's value reads.
    struct TFormatoCampo {
        QString DisplayFormat;
        QString EditFormat;
        QString EditMask;
    };
    TFormatoCampo FormatoCampo(const QString& campo) const;

    // Posts the row being edited in `ds`. A refusal shows MsgErroGravacao and cancels the edit, so
    // the row keeps what it had; false then.
    bool Posta(TClientDataSet& ds);
    // Writes the edited, inserted and deleted rows of qryBalancete to CONPLA_TCE_MES, each found by
    // BALCO, UG, MES and ISF as the view read them (an ISF stored empty is found by its "-"); the
    // chart's columns, the row key and the database number are never written. A row the database
    // refuses goes to TrataErroReconcile and stays to be written again; the others are written.
    // Answers the number of refused rows.
    int GravaAlteracoes();

    // Messages shown by the view.
    static QString MsgGrupoSemEntidades();
    static QString MsgRecalcular();
    static QString MsgErroGravacao(const QString& erro);

private:
    // Entity numbers are typed on the screen: anything but an integer matches no entity (-1).
    static int numeroEntidade(const QString& entidade);
    // " AND (CTM.UG=1 OR ...)" for the group, "" without a group (its message shown when empty).
    QString filtroGrupo(bool PAINELGRUPOVISIBLE, const QString& EDGRUPOTEXT, const QString& coluna);
    void carregaVisao(TFDQuery& consulta);
    // The text of the last VISUALIZAR was given (Reabre has something to open).
    bool m_carregada = false;
    // Opens cdsCredor with the amounts of the other three detail datasets looked up by
    // BALCO;UG;ISF;CORRENTE (SALDO_INICIAL, SALDO_FINAL, CREDI, DEBIT; null when not found).
    void abreCredor();

    TFDConnection& m_conexao;
    TCadCli& m_cadCli;
    TDMArquivos& m_arquivos;
    TFDQuery m_qry;
    TFDQuery m_saldos;
    TFDQuery m_legenda;
    TEscritorMemoTela m_memo;
    QString m_mascaraBALCO;
};
