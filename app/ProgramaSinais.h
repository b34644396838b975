#pragma once
#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT (a logout, a kill, Ctrl+C) into an ordinary event of the event loop,
// so the module ends as "Sair" would: the open screen saves its settings and the connections are
// closed by their owners. Only one instance may exist.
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

signals:
    // Emitted on the GUI thread, once per signal received.
    void Recebido(int sinal);

private:
    void le();

    QSocketNotifier* m_aviso = nullptr;
};
