#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

class TFDConnection;
class TFDQuery;

// Another computation of the same entity and period held it for longer than the wait allows; the
// period was left as that computation writes it.
class EBalanceteOcupado : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Monthly balances of the court chart of accounts: CALCULA_BALANCETE recomputes one period of the
// open exercise from the court diary (CONDIA_TCE) into CONPLA_TCE_MES, one row per entity, account
// of every level of the account mask and financial-surplus indicator.
//
// The period's rows are deleted and inserted in one transaction on the given connection, committed
// before the call returns, so that queries on other connections see them; an error rolls the whole
// period back. That transaction first locks the entity and period (a row of CONPLA_TCE_MES_TRAVA,
// created on first use), so a second computation of them, from this or another process, waits and
// then replaces the rows instead of adding its own. The audit log is off while the table is
// rewritten. Values from outside the routine (entity, dates, court code) reach SQL as parameters only.
//
// The chart of accounts is read once and kept while the database's chart stays the same, so the
// calls of one generation (every entity, periods 0 and 1 in January) read it only once.
class TDmBalanceteAUDESP {
public:
    // Periods: 0 = 1 January alone; 1 = 2 to 31 January; 2..12 the month; 13 closing entries,
    // 14 finalisation entries, 15 accumulated from 2 January.
    static constexpr int kMesMinimo = 0;
    static constexpr int kMesMaximo = 15;
    // Modes: the entity (or every entity of its court code, see CALCULA_MESMO_CODAUDESP); every
    // entity under its own number; every entity consolidated under entity 0.
    enum TTipo { TipoEntidade = 0, TipoTodas = 1, TipoConsolidado = 2 };

    // `conexao` is the main connection of the accounting database; `db` the client's database number
    // (negative: no database-number filter).
    explicit TDmBalanceteAUDESP(TFDConnection& conexao, int db = -1);

    // False only when a consolidated run is declined. True also after the stops that show a message
    // (chart needs updating, no closing entry): Interrompido() tells them apart. An unknown period or
    // mode changes nothing. Database errors propagate after the period was rolled back and the audit
    // log switched on again; EBalanceteOcupado when another computation of the same entity and period
    // did not end within EsperaTravaSegundos.
    bool CALCULA_BALANCETE(int MES, int TIPO, const QString& ENTIDADE);

    // Outcome of the last CALCULA_BALANCETE call.
    // True when it ended without recomputing its period: a stop with its message (chart that needs
    // updating, no closing or finalisation entry), a declined consolidated run, an unknown period
    // or mode.
    bool Interrompido() const { return m_interrompido; }
    // The message of that stop (a short text for the other cases); empty when not interrupted.
    const QString& MotivoInterrupcao() const { return m_motivo; }
    // Diary rows of the period's entities and entry kinds that have no date (DATAE NULL) and so are
    // in no balance; 0 when the period was not recomputed.
    int LancamentosSemData() const { return m_semData; }

    // Seconds a computation waits, in all, for another one of the same entity and period (each new
    // try after that one ended still gets a second); then EBalanceteOcupado with MsgOcupado.
    int EsperaTravaSegundos = 60;

    // One setting of CONPLA_TCE_MES_CONFIG (the table is created on first use).
    void GravaConfigMes(const QString& UG, const QString& MES, const QString& PARAMETRO,
                        const QString& VALOR);
    // Sets CALCULA_MESMO_CODAUDESP and CODAUDESP: SP clients that keep one balance per court code.
    void VERIFICA_MESMO_CODIGO_AUDESP(const QString& ENTIDADE, int COMBOTIPOITEMINDEX);
    // False when the user declines a consolidated run over entities whose period was not computed.
    bool entidades_balancete_sem_calcular(int MES, const QDate& fim);

    bool CALCULA_MESMO_CODAUDESP = false;
    int CODAUDESP = 0;
    // 88 turns the same-court-code check on.
    int Tag = 0;
    // Called with false before the computation and true after it, when set.
    std::function<void(bool)> _BloquearFunc;

    // What the user sees. Without a handler a message is only kept in UltimaMensagem and a question
    // is answered "No".
    std::function<void(const QString& texto)> OnMensagem;
    std::function<bool(const QString& texto)> OnPergunta;
    // Wait window: label text, position and maximum of its bar (maximum 0: no bar).
    std::function<void(const QString& texto, int posicao, int maximo)> OnProgresso;
    QString UltimaMensagem;

    // Texts shown by the routine.
    static QString MsgAtualizarPlano();
    static QString MsgSemEncerramento(int mes);
    static QString PerguntaEncerramento();
    // `entidade` empty: every entity.
    static QString MsgOcupado(int mes, const QString& entidade, int segundos);

private:
    struct Periodo;
    struct Plano;
    struct LinhaSaldo;
    struct LinhaInsert;
    void mensagem(const QString& texto);
    bool pergunta(const QString& texto);
    void progresso(const QString& texto, int posicao = 0, int maximo = 0);
    void interrompe(const QString& motivo);
    void calcula(int MES, int TIPO, const QString& ENTIDADE, int entidade, bool& resultado);
    std::vector<LinhaInsert> linhasDoPeriodo(int TIPO, const Periodo& p, const QString& condicaoDiario,
                                             const std::function<void(TFDQuery&)>& ligaParametros,
                                             qint64 contasPlano, qint64 versaoPlano);
    int lancamentosSemData(int TIPO, const Periodo& p, const QString& condicaoDiario,
                           const std::function<void(TFDQuery&)>& ligaParametros);
    static std::vector<LinhaSaldo> leSaldos(TFDQuery& saldos, int TIPO, const Plano& plano, int niveis);
    static void agrupa(std::vector<LinhaSaldo>& linhas);
    std::vector<LinhaInsert> somaPorNivel(int TIPO, const std::vector<LinhaSaldo>& linhas, int niveis);
    void gravaPeriodo(int MES, int TIPO, bool mesmoCodigo, int entidade, const QString& exclusao,
                      const std::function<void(TFDQuery&)>& ligaParametros,
                      const std::vector<LinhaInsert>& inserir);
    std::set<int> entidadesDaExclusao(int MES, int TIPO, bool mesmoCodigo, int entidade,
                                      const std::function<void(TFDQuery&)>& ligaParametros,
                                      const std::vector<LinhaInsert>& inserir);
    void substituiLinhas(int MES, const QString& exclusao,
                         const std::function<void(TFDQuery&)>& ligaParametros,
                         const std::vector<LinhaInsert>& inserir);
    static void gravaLinhas(TFDConnection& conexao, int mes, int db, const std::vector<LinhaInsert>& linhas);
    std::shared_ptr<const Plano> planoAtual(int niveis, qint64 contas, qint64 versao);

    TFDConnection& m_conexao;
    int m_db;
    bool m_interrompido = false;
    QString m_motivo;
    int m_semData = 0;
    bool m_travaPronta = false; // the lock table exists
    std::shared_ptr<const Plano> m_plano;
    QString m_planoChave;
};

// The program's trial-balance module, created at start; the balance writers use it.
extern TDmBalanceteAUDESP* DmBalanceteAUDESP;
