#pragma once
#include <QString>

#include <functional>

// A stop asked from outside the program (SIGINT, SIGTERM: Ctrl+C, a logout, a kill). Once asked,
// the statement each connection is running is cancelled, every new statement is refused with an
// error of kind DbErrorKind::Cancelled, and closing a connection rolls its work back instead of
// committing it: nothing of a stopped run reaches the database, and the run ends through its usual
// error path (its files whole-old or absent, its error log saved).
namespace Interrupcao {

// Sets our handlers for SIGINT and SIGTERM (again: the Firebird client library sets its own when
// it first attaches, and those shut every connection down under the running program). The first
// signal is handed to a thread of ours, which calls Pede and then `aviso` (on that thread); a
// second one ends the process at once with 128 + the signal: every file is written to a temporary
// file and renamed whole, so nothing is left half-written, and the next run removes what was left.
void InstalaSinais(std::function<void(int sinal)> aviso = {});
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

} // namespace Interrupcao
