#pragma once
// Two processes whose marks (core/data/Sobras.h) name leftovers: one that ran and ended, one that keeps
// running while the object lives.
#include "core/data/Sobras.h"

#include <QProcess>
#include <QString>

struct ProcessosDeTeste {
    qint64 morto = 0; // its pid names no process now
    QProcess vivo;

    ProcessosDeTeste() {
        QProcess p;
        p.start(QStringLiteral("true"), {});
        if (p.waitForStarted())
            morto = p.processId();
        p.waitForFinished();
        vivo.start(QStringLiteral("sleep"), {QStringLiteral("120")});
        vivo.waitForStarted();
    }
    ~ProcessosDeTeste() {
        vivo.kill();
        vivo.waitForFinished();
    }
    ProcessosDeTeste(const ProcessosDeTeste&) = delete;
    ProcessosDeTeste& operator=(const ProcessosDeTeste&) = delete;

    bool ok() const { return morto > 0 && vivo.processId() > 0; }
    // This machine's name as the marks write it.
    static QString maquina() { return MarcaProcesso().section(u'-', 1, 1); }
    static QString marca(qint64 pid) { return QStringLiteral("vorm-%1-%2").arg(maquina()).arg(pid); }
    QString marcaMorta() const { return marca(morto); }
    QString marcaViva() const { return marca(vivo.processId()); }
};
