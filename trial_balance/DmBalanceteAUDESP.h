#pragma once
#include <QDate>
#include <QString>
#include <functional>

class TFDConnection;

// Monthly balances of the court chart of accounts: CALCULA_BALANCETE recomputes one period of the
// open exercise from the court diary (CONDIA_TCE) into CONPLA_TCE_MES, one row per entity, account
// of every level of the account mask and financial-surplus indicator.
//
// The period's rows are deleted and inserted in one transaction on the given connection, committed
// before the call returns, so that queries on other connections see them; an error rolls the whole
// period back. The audit log is off while the table is rewritten. Values from outside the routine
// (entity, dates, court code) reach SQL as parameters only.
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
    // (chart needs updating, no closing entry). An unknown period or mode changes nothing. Database
    // errors propagate after the period was rolled back and the audit log switched on again.
    bool CALCULA_BALANCETE(int MES, int TIPO, const QString& ENTIDADE);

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

private:
    struct Periodo;
    void mensagem(const QString& texto);
    bool pergunta(const QString& texto);
    void progresso(const QString& texto, int posicao = 0, int maximo = 0);
    void calcula(int MES, int TIPO, const QString& ENTIDADE, int entidade, bool& resultado);

    TFDConnection& m_conexao;
    int m_db;
};

// The program's trial-balance module, created at start; the balance writers use it.
extern TDmBalanceteAUDESP* DmBalanceteAUDESP;
