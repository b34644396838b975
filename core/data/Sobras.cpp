#include "core/data/Sobras.h"

#include <QDir>
#include <QRegularExpression>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

QString maquina() {
    QString nome = QSysInfo::machineHostName().left(24);
    for (QChar& c : nome)
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            c = u'_';
    return nome.isEmpty() ? QStringLiteral("_") : nome;
}

} // namespace

QString MarcaProcesso() {
    return QStringLiteral("vorm-%1-%2").arg(maquina()).arg(static_cast<qint64>(::getpid()));
}

bool MarcaAbandonada(const QString& nomeMaquina, qint64 pid) {
    if (nomeMaquina != maquina() || pid <= 0 || pid == ::getpid())
        return false;
    // No signal is sent: 0 only asks whether the process exists. EPERM: it exists, under
    // another user.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

int RemoveTemporariosAbandonados(const QString& pasta) {
    // ".<name>.vorm-<machine>-<pid>.XXXXXX", and libzip's ".XXXXXX" after it while it writes an
    // archive into such a file.
    static const QRegularExpression padrao(
        QStringLiteral("^\\..+\\.vorm-([A-Za-z0-9_]+)-([0-9]{1,10})\\.[A-Za-z0-9]{6}(\\.[A-Za-z0-9]{6})?$"));
    QDir d(pasta);
    int removidos = 0;
    for (const QString& nome : d.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = padrao.match(nome);
        if (m.hasMatch() && MarcaAbandonada(m.captured(1), m.captured(2).toLongLong()) && d.remove(nome))
            ++removidos;
    }
    return removidos;
}
