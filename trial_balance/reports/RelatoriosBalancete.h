#pragma once
#include "core/data/ClientDataSet.h"
#include "core/data/FDQuery.h"
#include "core/report/Relatorio.h"

#include <QString>

#include <functional>

class TBalanceteVisao;
class TCadCli;
class TDMArquivos;
class TFDConnection;
class TdmRelatorios;

// The printed forms of the monthly trial balance loaded by the view: the analytic monthly balance
// (RELATORIO), the annual end-of-exercise balance of the PE court (RELPEANX7) and the annex 35 of the
// MS court (relANX35, over the lines GeraAnexo35BG keeps in the database).
//
// The view hands its datasets over: qryBalancete (one row per account and entity: MES, UG, BALCO,
// SALDO_INICIAL, CREDI, DEBIT, SALDO_FINAL, ISF, GRUPO, TIPO, D_C, TITCO, ESPECIFIC), cds_saldos (one
// row of totals), cdsLegenda (EMPRESA, NOME) and, for the current-account detail, cdsCredor (BALCO,
// UG, ISF, CORRENTE and the four amounts).
class TRelatoriosBalancete {
public:
    TRelatoriosBalancete(TFDConnection& conexao, TDMArquivos& arquivos);

    // Prints what the view loads: its datasets, its loading routines, the entity it last showed and
    // its detail switch; the signatures and detailed-accounts dialogs open over the client record.
    void UsaVisao(TBalanceteVisao& visao, TCadCli& cadCli);

    TDataSet* qryBalancete = nullptr;
    TDataSet* cds_saldos = nullptr;
    TDataSet* cdsLegenda = nullptr;
    TClientDataSet* cdsCredor = nullptr;
    // Header data (CLNT1, ENDERE, CGC, MEXER ...), text set by the print routines.
    TFDQuery cdscliente;
    // Annex 35 lines, stored as "BG_XML_35.XML".
    TClientDataSet cdsBG;
    TdmRelatorios* dmRelatorios = nullptr;

    QString UltimaUGVisualizada;
    bool FILTRAR_DETALHE = false;
    QString _Empresa;

    TRelatorio RELATORIO;
    TRelatorio RELPEANX7;
    TRelatorio relANX35;

    // What the view and its dialogs provide.
    // Loads the view (entity, period, type) for the annex 35.
    std::function<void(const QString& entidade, int mes, int tipo)> VISUALIZAR;
    // Loads cdsCredor for the report (entity, period, type, group panel shown, group, account filter).
    std::function<void(const QString&, int, int, bool, const QString&, const QString&)> CARREGA_SQL_CREDOR;
    // Opens the view again after CARREGA_SQL_CREDOR closed it.
    std::function<void()> ReabreVisao;
    // The signatures dialog and the detailed-accounts dialog, shown modally.
    std::function<void()> DefineAssinaturas;
    std::function<void()> ConfiguraDetalhe;
    // The question about the current-account detail: 0 "&Sim", 1 "&Não", 2 "&Configurar".
    std::function<int()> PerguntaDetalhe;

    void IMPRIMIR_BALANCETE(const QString& EDITEMPRESA, int RzMesITEMINDEX, const QString& RZMESTEXT,
                            int COMBOTIPOITEMINDEX, const QString& COMBOTIPOTEXT, bool PAINELEMPRESAVISIBLE,
                            const QString& EDFILTRACONTATEXT, const QString& LABELEMPRESACaption,
                            bool PAINELGRUPOVISIBLE, const QString& EDGRUPOTEXT);
    void IMPRIMIR_BALANCETE_PE_ANX7(const QString& EDITEMPRESA, int RzMesITEMINDEX, const QString& RZMESTEXT,
                                    int COMBOTIPOITEMINDEX, const QString& COMBOTIPOTEXT,
                                    bool PAINELEMPRESAVISIBLE, const QString& EDFILTRACONTATEXT,
                                    const QString& LABELEMPRESACaption, bool PAINELGRUPOVISIBLE,
                                    const QString& EDGRUPOTEXT);
    void ImpANX35();
    void GeraAnexo35BG(const QString& entidade);
    bool ExisteContaCorrente();

    // Messages of the stops.
    static QString MsgVisualizarAntes();
    static QString MsgTrocaEntidade();
    static QString MsgSemLinhas();
    // "Anexos - Resolução ..." of the PI court for an exercise.
    static QString ResolucaoPI(int exercicio);
    // The account code as the screens show it, under the client's account mask.
    static QString ContaComMascara(const QString& conta);

private:
    void montaRELATORIO();
    void montaRELPEANX7();
    void montarelANX35();
    // Signature step: false leaves the three regions hidden (the user went to define them).
    void CarregaAssinaturas(TRelatorio& r, const QString& esq, const QString& cen, const QString& dir,
                            const QString& EDITEMPRESA, bool PAINELEMPRESAVISIBLE);
    bool vistaPronta(const QString& mensagemFechada);
    void abreCliente(int tipo, const QString& entidade);
    QString legendaPeriodo(const QString& entidade, int mes, const QString& texto);
    void mensagem(const QString& texto, bool aviso = false);
    void somaAnaliticas(TRelatorio& r);

    QString ultimaUG() const;
    void filtraDetalhe(bool filtra);

    TFDConnection& m_conexao;
    TDMArquivos& m_arquivos;
    TBalanceteVisao* m_visao = nullptr;
    // Totals of the analytic rows for the annual balance.
    Currency m_somas[6];
};
