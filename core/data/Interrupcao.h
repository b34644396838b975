#pragma once
#include <QString>

#include <functional>

// A stop asked from outside the program (SIGINT, SIGTERM: Ctrl+C, a logout, a kill). Once asked,
// the statement each connection is running is cancelled, every new statement is refused with an
// error of kind DbErrorKind::Cancelled, and closing a connection rolls its work back instead of
// committing it: nothing of a stopped run reaches the database, and the run ends through its usual
// error path (its files whole-old or absent, its error log saved).
namespace Interrupcao {

// What the first signal stops: the program whatever it is doing (a headless run), or only a run in
// progress (Execucao below): a window program with none ends as through its "Sair".
enum class Alcance { Programa, Execucao };

// Sets our handlers for SIGINT and SIGTERM (again: the Firebird client library sets its own when
// it first attaches, and those shut every connection down under the running program). The first
// signal is handed to a thread of ours, which calls Pede (within the Alcance) and then `aviso` (on
// that thread); a second one ends the process at once with 128 + the signal: every file is written
// to a temporary file and renamed whole, so nothing is left half-written, and the next run removes
// what was left. `aviso` and `alcance` are taken from the first call.
void InstalaSinais(std::function<void(int sinal)> aviso = {}, Alcance alcance = Alcance::Programa);
// Back to the system's default handlers (the watcher thread ends).
void RestauraSinais();

// Asks the stop: cancels what the connections are running and refuses what comes next.
void Pede(int sinal);
// The signal of the stop asked, 0 when none.
int Sinal();
inline bool Pedida() { return Sinal() != 0; }
// "execução interrompida pelo sinal SIGTERM"
QString Motivo();
// The exit status of a program ended by the stop: 128 + the signal.
inline int CodigoSaida() { return 128 + Sinal(); }

// For tests in one process: forgets a stop asked.
void Esquece();

// Marks a run in progress for as long as it lives (Alcance::Execucao).
class Execucao {
public:
    Execucao();
    ~Execucao();
    Execucao(const Execucao&) = delete;
    Execucao& operator=(const Execucao&) = delete;
};

} // namespace Interrupcao
