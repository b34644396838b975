#pragma once
#include "generators/common/StatusGeracao.h"
#include "generators/layouts/Contexto.h"
#include "generators/layouts/familias/Anexos.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Text of the month box for the year-closing period.
inline const QString& MesFechamento() {
    static const QString s = QStringLiteral("13 - FECHAMENTO");
    return s;
}

// The month of a month text: exactly two digits, 01 to 12, or 13 for the closing period.
std::optional<int> NumeroMes(const QString& mes);

// Raised when the stop flag ends a run: no message.
struct EGeracaoAbortada {};

// What a generation takes and gives. The screen, the headless driver, the benchmarks and the
// tests fill a request, hand it to ExecutaGeracao (Execucao.h) and read the result; nothing else
// of the engine is theirs to set.

// Document-flow integration as the run sees it; absent = no integration.
class IFluxoAnexos {
public:
    virtual ~IFluxoAnexos() = default;
    virtual bool Integrado() = 0;
    virtual bool HabilitaServidorArquivos() = 0;
    virtual bool IntegradoAPIArquivos() = 0;
    virtual bool AssinarDocumentos() = 0;
    // A stored document; nullopt when the download failed or the file is empty.
    virtual std::optional<QByteArray> DownloadArquivo(qint64 id) {
        (void)id;
        return std::nullopt;
    }
};

// Where a run may take attached documents from. Asked once at the start of each run (the suite's
// parameter and the user's right may change between runs); unset means "no": no documents.
struct TFontesAnexos {
    std::function<bool()> usaServidorArquivos;                // the suite's file-server parameter
    std::function<bool()> permissao;                          // the user's "ANEXOSKV" right
    std::function<std::shared_ptr<IFluxoAnexos>()> fluxo;     // may answer nullptr
    TCriaGestorAnexos criaGestor; // the direct attachments manager of a record
};

// The options of the screen.
struct TOpcoesGeracao {
    bool mesesAnterioresProjetos = false;   // "Analisar Meses Anteriores (PROJEXTR)"
    bool somenteContratosPagamento = false; // "Somente Contratos = \"Pagamentos\""
    bool saldosZerados = false;             // "Gerar Saldos Zerado"
    int tipoContaCorrente = 0;              // BALANCORR's current-account type; 0: every type
    QString prefixoConta;                   // BALANCORR's account-code prefix; empty: every account
};

// One generation.
struct TPedidoGeracao {
    int exercicio = 0; // year of the client record
    int mes = 0;       // 1..12, kMesFechamento (13) for the closing period
    QDate dtIni, dtFim;
    QString entidade;  // code of the chosen entity, as typed
    QString cnpj;      // its tax number
    QString codAudesp; // its court code, as typed (blanks only: no court-code filter)
    QString pasta;     // output folder
    TOpcoesGeracao opcoes;
    QStringList layouts; // keys chosen; the others do not run
    TFontesAnexos anexos;
    // The balance computation the trial-balance layouts ask for; unset: one of the engine's own on
    // its connection.
    TCalculaBalancete calculaBalancete;
};

// A request for month 1..13 of `exercicio` with its period: the whole month, or the whole year for
// the closing period.
TPedidoGeracao PedidoDoMes(int exercicio, int mes);

// A step of the bars while a run goes on. The part bar counts the records of the layout being
// written (its total set first); the overall bar steps once per layout that ran.
struct TProgressoGeracao {
    enum class Barra { Parte, Todos } barra = Barra::Parte;
    bool passo = false; // one step; otherwise the total becomes `total` and the bar restarts
    int total = 0;
    QString legenda;    // caption of the layout being written
};

// What a caller may follow while the run goes on. Every callback runs on the caller's thread,
// inside the run; a callback may cancel the run (TGeradorBase::setParar).
struct TAcompanhamentoGeracao {
    std::function<void(const TProgressoGeracao&)> progresso;
    std::function<void(const QString& linha)> sql; // the SQL trace, one line per call
    // Messages of the run for the user (a failing attachments store, a stopped balance
    // computation); the engine and the writers show no dialog themselves.
    std::function<void(const QString& texto)> mensagem;
    // The wait window of a long step of a layout (CONCIBAN's work table rebuilt row by row): its
    // text and its bar at `posicao` of `maximo`; an empty text closes it. The screen shows it; a
    // run without screen shows nothing.
    std::function<void(const QString& texto, int posicao, int maximo)> espera;
};

// One row of the error log.
struct TLinhaErroGeracao {
    int seq = 0;
    QString tipo, id, erro, solucao;
};

// What a run gave.
struct TResultadoGeracao {
    enum class Fim { Concluida, Cancelada, Falhou };
    Fim fim = Fim::Concluida;
    // Status rows in the order the status table shows them (up to 2024 the newest first).
    std::vector<TStatusGeracao::Linha> status;
    std::vector<TLinhaErroGeracao> erros; // the error log's rows, by SEQ and ID as it keeps them
    bool comErro = false;                 // the log got rows
    QString arquivoLog;                   // the error log file
    std::exception_ptr falha;    // what stopped the run (its message names the layout)
    std::exception_ptr falhaLog; // the error log had rows but could not be saved

    // Ended normally and its log, if any, was saved: the end message may be shown.
    bool concluida() const { return fim == Fim::Concluida && !falhaLog; }
    // The status row of a layout, or nullptr.
    const TStatusGeracao::Linha* linha(const QString& chave) const;
};
