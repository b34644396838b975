#pragma once
#include "core/data/Currency.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TFDConnection;
class TFDQuery;
class TDataSet;

// The client as the rules' conditions read it, taken once when an analysis starts.
struct TClienteAnalise {
    QString estado;           // "SP", "RO", "MT" ...
    int exercicio = 0;        // exercise year
    bool planoPadrao = false; // the state uses the standard public-sector chart
    QString tipoBalanc;       // ADP_TIPOBALANC of the client row: "G" keeps one balance per court code
    QString pagRetExtra;      // setting CONTAS / PAG_RET_EXTRA
    QString rppsGP;           // setting CONTAS / RPPS_G_P

    // The court system of `uf` applies (SP only from 2006, as the court's system began then).
    bool sistema(const QString& uf) const;

    // The chart-of-accounts service's movement question (month 0: the entity keeps an opening diary
    // and is active on 1 January). The service works on the connection of the thread that starts
    // the analysis, so it is asked there, before the analysis thread starts. Unset: the checks that
    // need it report that they could not run.
    std::function<bool(quint8 mes, const QString& entidade)> ExisteMovimento;
    // Pension-fund investment-loss account (explanations of inverted balances). Unset: none is.
    std::function<bool(const QString& balco)> ContaRPPSPerdas;
    // Condition selecting the pension-fund accounts without a surplus indicator of the given kinds
    // ("F" financial, "P" permanent, "L" losses) on table alias B. Unset: no account ("1=0").
    std::function<QString(const QString& tipos)> ContasRPPSSemISF;
};
// Reads CADCLI and the two CONTAS settings; the hooks stay unset.
TClienteAnalise LeClienteAnalise(TFDConnection& conexao, bool planoPadrao);

struct TArgumentosAnalise {
    QString ENTIDADE;
    bool panelEntidadeVisible = true;
    int periodo = 0; // 0 opening, 1..12 months, 13 closing, 14 finalisation, 15 accumulated
    int tipo = 0;    // selection kind: 0 one entity, 1 every entity, 2 consolidated
    bool origemExtra = false;
    // The service's answer for the opening of the entity (asked in period 1 only); empty when it
    // could not be asked, with the reason in motivoSemAbertura.
    std::optional<bool> aberturaAtiva;
    QString motivoSemAbertura;
};


// One finding of an analysis: the validation number ("47.4.3"; the block title where the court gives
// none), its class ("IMPEDITIVO", "INDICATIVO", "ALERTA"; "ERRO" when the check could not run) and
// its first message line.
struct TAchado {
    QString numero;
    QString classe;
    QString mensagem;
};

class TExecucaoAnalise;

// Conditions under which a rule runs. Exercise and period bounds are inclusive.
struct TCondicao {
    QStringList estados; // empty: every state
    bool padrao = false; // only with the standard chart
    int exMin = 0, exMax = 9999;
    int perMin = 0, perMax = 15;
    int tipos = 7;                                      // bit n: selection kind n
    std::function<bool(const TExecucaoAnalise&)> extra; // rare extra test
};

// The kinds of comparison shared by most rules, and the rules that stand alone.
enum class TComparacao {
    SaldosIguais,     // final balances of the accounts equal in absolute value
    ContasZeradas,    // a column of the accounts is zero
    ContasNaoZeradas, // a column is not zero (when the entities have budget records)
    ComparaSomas,     // sum of a column over list A (less deductions) = over list B
    Propria,          // its own routine
};

// One rule definition. Lists: codes that are zero-filled to the account width and quoted, or (with
// `literal`) SQL list texts used as written.
struct TRegra {
    int grupo = 0;
    QString numero; // validation number
    QString classe; // "IMPEDITIVO", "INDICATIVO" or "ALERTA"
    TCondicao condicao;
    TComparacao comparacao = TComparacao::Propria;
    QStringList contasA, contasB, deducaoA, deducaoB;
    bool literal = false;
    QString colunaA, colunaB; // "SALDO_INICIAL", "CREDITO", "DEBITO", "SALDO_FINAL"
    QString titulo;           // block title as written
    QString descricao;        // description or solution line
    std::function<void(TExecucaoAnalise&, const TRegra&)> rotina; // Propria
};

// The rule table in the order the analysis runs it.
const std::vector<TRegra>& TabelaRegras();

// State of one running analysis: its connection and queries, the selection filters, the client,
// and where findings go. Rules and routines work on it.
class TExecucaoAnalise {
public:
    TExecucaoAnalise(TFDConnection& conexao, const TClienteAnalise& cliente, const TArgumentosAnalise& args);
    ~TExecucaoAnalise();

    TFDConnection& conexao;
    const TClienteAnalise& cliente;
    TArgumentosAnalise args;
    int ex = 0;
    int m = 0; // period
    QString vFiltroUG, vFiltroEmpresa, vFiltroUGDiario, vCampoNDOC;
    bool vInconsistente = false;
    bool vInscricaoRestosMes12 = false;
    bool ERRO_SALDO_RESTOS = false;

    std::function<void(const QString&)> aoConsultar; // each statement, before it runs
    std::function<void(const QString&)> escreve;     // one memo line
    std::function<void(const QString&)> mensagem;    // error box
    std::function<void(const TAchado&)> achado;      // a finding
    std::function<void(const QString&, const QString&, const QString&, const QString&)> insereErro;

    bool sistema(const char* uf) const { return cliente.sistema(QLatin1String(uf)); }
    bool padrao() const { return cliente.planoPadrao; }
    bool aplica(const TCondicao& c) const;

    // Runs a query on the analysis' connection; the result stays until the next call on that slot.
    TFDQuery& abre(const QString& sql, int slot = 0) const;
    // Sum of a column of the first row (NULL: 0).
    Currency soma(const QString& sql, const QString& coluna, int slot = 0) const;

    // Report helpers.
    void linha(const QString& t) { escreve(t); }
    void vazia() { escreve(QString()); }
    void marca(const QString& numero, const QString& classe, const QString& mensagem);

    // Entity filter for column `campo` (every entity of the court code for SP clients that keep one
    // balance per code).
    QString EMPRESA_MESMO_COD_AUDESP(const QString& campo, const QString& empresa) const;
    void montaFiltros();
    void refazFiltrosPainel(const QString& campoEmpresa);

private:
    std::unique_ptr<TFDQuery> m_q[3];
};

// Amount as the rules print it: "#,##0.00" with "." grouping and "," decimals; `espaco` adds the
// trailing blank of the masks that have one.
QString FormataValor(Currency v, bool espaco = false);
// R2 of the rules: two decimals, halves away from zero.
inline Currency R2(Currency v) {
    return v.rounded(2);
}
inline Currency ValorAbsoluto(Currency v) {
    return v < Currency() ? -v : v;
}
QString Estrelas(int n);
QString Tracos(int n);
// "'a','b'" of the zero-filled codes, or the codes as written with `literal`.
QString ListaContas(const QStringList& contas, bool literal);

// The routines.
void VerificaSaldosIguais(TExecucaoAnalise& e, const QString& contas, const QString& titulo,
                          const QString& solucao, const QString& numero, const QString& classe);
void VerificaContasZeradas(TExecucaoAnalise& e, const QString& contas, const QString& titulo,
                           const QString& coluna, const QString& descricao, const QString& numero,
                           const QString& classe);
void VerificaContasNaoZeradas(TExecucaoAnalise& e, const QString& contas, const QString& titulo,
                              const QString& coluna, const QString& descricao, const QString& numero,
                              const QString& classe);
void ComparaSomasContas(TExecucaoAnalise& e, const QString& listaA, const QString& listaB,
                        const QString& deducaoB, const QString& deducaoA, const QString& titulo,
                        const QString& colunaB, const QString& colunaA, const QString& numero,
                        const QString& classe);
// Runs one rule of the table (its condition already checked).
void ExecutaRegra(TExecucaoAnalise& e, const TRegra& r);
