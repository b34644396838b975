#pragma once
// The demo's data scripts of one exercise, shared by the demo builder and the benchmarks.
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

// The scripts of exercise `ano` in the order they run: its own files (db/demo/<ano>_*.sql), the
// files every exercise shares (db/demo/todos_*.sql) and those of every exercise from a year on
// (db/demo/desde<year>_*.sql), ordered by what follows the prefix. In the shared files @ANO@ and
// @ANO_ANTERIOR@ stand for the exercise and the year before. Answers (file, text) pairs.
inline std::vector<std::pair<QString, QString>> ScriptsDemo(const QString& ano) {
    const QDir dir(QDir(TempDatabase::dbSourceDir()).filePath(QStringLiteral("demo")));
    const auto sufixo = [](const QString& f) { return f.mid(f.indexOf(u'_') + 1); };
    QStringList arquivos =
        dir.entryList({ano + QStringLiteral("_*.sql"), QStringLiteral("todos_*.sql")}, QDir::Files);
    static const QRegularExpression desde(QStringLiteral("^desde(\\d{4})_"));
    for (const QString& f : dir.entryList({QStringLiteral("desde*_*.sql")}, QDir::Files)) {
        const QRegularExpressionMatch m = desde.match(f);
        if (m.hasMatch() && m.captured(1).toInt() <= ano.toInt())
            arquivos << f;
    }
    std::stable_sort(arquivos.begin(), arquivos.end(),
                     [&](const QString& a, const QString& b) { return sufixo(a) < sufixo(b); });
    std::vector<std::pair<QString, QString>> r;
    for (const QString& f : arquivos) {
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(("cannot read " + dir.filePath(f)).toStdString());
        QString texto = QString::fromUtf8(file.readAll());
        if (f.startsWith(QLatin1String("todos_")) || f.startsWith(QLatin1String("desde")))
            texto.replace(QStringLiteral("@ANO_ANTERIOR@"), QString::number(ano.toInt() - 1))
                .replace(QStringLiteral("@ANO@"), ano);
        r.emplace_back(f, texto);
    }
    return r;
}
