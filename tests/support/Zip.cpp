/*
 * Inspects zip archives in two independent ways: libzip loads the members into memory, while the
 * external unzip program tests the archive's integrity.
 */
#include "support/Zip.h"

#include <QFile>
#include <QProcess>

#include <zip.h>

std::map<QString, QByteArray> MembrosZip(const QString& arquivo) {
    std::map<QString, QByteArray> r;
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    if (!z)
        return r;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // A member that cannot be queried or opened is left out of the map, with no error
        // reported.
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            continue;
        QByteArray dados(static_cast<qsizetype>(st.size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        if (!f)
            continue;
        const zip_int64_t lidos = zip_fread(f, dados.data(), st.size);
        zip_fclose(f);
        // Cuts off the uninitialized tail after a short read; a failed read (-1) keeps the name
        // with empty bytes.
        dados.resize(lidos < 0 ? 0 : static_cast<qsizetype>(lidos));
        r[QString::fromUtf8(st.name)] = dados;
    }
    zip_discard(z);
    return r;
}

QString ZipInvalido(const QString& arquivo) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), arquivo});
    // Also false when unzip could not be started, so that case gives the same message.
    if (!p.waitForFinished(60000))
        return QStringLiteral("unzip não terminou");
    const QString saida = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    // An archive without members is valid; unzip only warns that it is empty.
    if (p.exitCode() == 1 && saida.contains(QLatin1String("zipfile is empty")))
        return QString();
    return p.exitCode() == 0 ? QString() : saida;
}
