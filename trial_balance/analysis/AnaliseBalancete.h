#pragma once
#include "core/data/ClientDataSet.h"
#include "trial_balance/analysis/EscritorMemo.h"
#include "trial_balance/analysis/RegrasAnalise.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TFDConnection;

// What the status controls of the hosting screen show for a run state.
struct TAparenciaInconsistencias {
    QString texto;   // label text
    quint32 cor = 0; // label font colour, 0xRRGGBB
    int icone = -1;  // 0 checking, 1 sound, 2 inconsistencies; -1 nothing to show
};
TAparenciaInconsistencias AparenciaInconsistencias(const QString& estado);

// Consistency analysis of one trial-balance period: runs the rule table on a thread of its own,
// over a connection of its own to the same database, so the screen stays responsive and the
// screen's own queries are never shared with it. Everything that reaches the screen (memo lines in
// their order, the run state, the status controls, message boxes) goes to the GUI thread as queued
// calls: the analysis thread never waits for the GUI, so closing the screen cannot deadlock it.
//
// Create and destroy it on the GUI thread. Destroying it (the view closing) stops a running
// analysis between two rules and waits for it; nothing queued by it runs afterwards.
class TAnaliseBalancete {
public:
    // `modelo`: the screen's connection; the analysis opens its own with the same settings. `memo`
    // receives the report on the GUI thread; may be null.
    TAnaliseBalancete(const TFDConnection& modelo, TClienteAnalise cliente, IEscritorMemo* memo = nullptr);
    ~TAnaliseBalancete();
    TAnaliseBalancete(const TAnaliseBalancete&) = delete;
    TAnaliseBalancete& operator=(const TAnaliseBalancete&) = delete;

    // Starts the analysis and returns at once. Selection kind: 0 one entity, 1 every entity,
    // 2 consolidated. Ignored while an analysis runs (the host keeps its controls disabled then).
    bool INCONSISTENCIAS(const QString& ENTIDADE, bool panelEntidadeVisible, int RzMesITEMINDEX,
                         int COMBOTIPOITEMINDEX, bool AnaliseOrigemExtra);

    // What the view calls once its balance query has rows: the report goes to `memo`.
    bool Inicia(const TParametrosInconsistencias& p, IEscritorMemo& memo);

    bool EmExecucao() const { return m_executando.load(); }
    // Waits for the running analysis to end (tools and tests without an event loop).
    void Aguarda();

    // "C" while checking, "E" when inconsistencies were found (or a check could not run), "OK".
    QString LInconsistencias() const;
    // Findings of the last analysis, in the order written.
    std::vector<TAchado> Achados() const;
    // Error dataset: rows accumulate across analyses, ORDEM continues.
    TClientDataSet& CDSERROS() { return m_cdsErros; }
    int ORDEMERRO() const { return m_ordemErro; }
    bool ERRO_SALDO_RESTOS() const { return m_erroSaldoRestos; }

    // Called on the GUI thread: false when a run starts, true when it ends.
    std::function<void(bool)> _BloquearFunc;
    // Called on the GUI thread with each new run state ("C", "E", "OK").
    std::function<void(const QString& estado)> AtualizaInconsistencias;
    // Information box on the GUI thread.
    std::function<void(const QString& texto)> OnMensagem;
    // Each statement the analysis runs, on its thread (measurements).
    std::function<void(const QString& sql)> AoConsultar;

private:
    void tarefa(TArgumentosAnalise args);
    void noGui(std::function<void()> f);
    void defineEstado(const QString& estado);
    void insereErro(const QString& nerro, const QString& lerro, const QString& erro, const QString& tipo);
    void registra(TAchado achado);

    struct DadosConexao {
        QString banco, usuario, senha, charset, papel;
    } m_dados;
    TClienteAnalise m_cliente;
    IEscritorMemo* m_saida;
    std::unique_ptr<QObject> m_gui; // context of the queued calls; dies with the analysis
    std::thread m_thread;
    std::atomic<bool> m_executando{false};
    std::atomic<bool> m_parar{false};
    mutable std::mutex m_lock;
    QString m_estado;
    std::vector<TAchado> m_achados;
    TClientDataSet m_cdsErros;
    int m_ordemErro = 0;
    bool m_erroSaldoRestos = false;
};
