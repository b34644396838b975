#pragma once
#include <QObject>

// Turns SIGTERM and SIGINT (a logout, a kill, Ctrl+C) into an ordinary event of the event loop.
// With no run in progress the module ends as "Sair" would: the open screen saves its settings and
// the connections are closed by their owners. During a run the signal first stops the run as
// "Cancelar" does, and more (core/data/Interrupcao.h): the running statement is cancelled, the
// run's work rolled back, its files left whole-old or absent, its error log saying it was
// interrupted; the program then ends with 128 + the signal (CodigoSaida). A second signal ends the
// process at once. Only one instance may exist.
//
// The Firebird client library installs its own handlers for these signals and, on one, shuts
// every connection down under the running window. Install() must therefore run again once the
// connections are attached: the last handler set is ours, and the library only chains to it.
class TSinaisTermino : public QObject {
    Q_OBJECT
public:
    explicit TSinaisTermino(QObject* parent = nullptr);
    ~TSinaisTermino() override;
    TSinaisTermino(const TSinaisTermino&) = delete;
    TSinaisTermino& operator=(const TSinaisTermino&) = delete;

    // Sets our handlers for SIGTERM and SIGINT (again).
    void Instala();

    // The exit code of the program: 128 + the signal when one stopped a run, else `codigo`.
    static int CodigoSaida(int codigo);

signals:
    // Emitted on the GUI thread, once for the first signal received.
    void Recebido(int sinal);
};
