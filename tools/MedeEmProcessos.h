#pragma once
// What the benchmarks that measure each run in a fresh process share: the tool runs itself with
// "--medir <what> <database> <folder>", the child prints its milliseconds on standard output and a
// detail (rows, records) on standard error.
#include "Mediana.h"
#include "core/data/FDConnection.h"
#include "tools/banco/TempDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

// The test account's connection to a benchmark database.
inline std::unique_ptr<TFDConnection> AbreBancoMedido(const QString& banco) {
    auto c = std::make_unique<TFDConnection>();
    c->DatabaseName = banco;
    c->UserName = TempDatabase::user();
    c->Password = TempDatabase::password();
    c->CharacterSet = QStringLiteral("WIN1252");
    c->Open();
    return c;
}

// One measured run in a fresh process (its work folder is `pasta`); prints it and answers its ms.
inline double MedeEmProcesso(const QString& oQue, const QString& banco, const QString& pasta) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VORM_WORK_DIR"), pasta);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--medir"), oQue, banco, pasta});
    p.waitForFinished(-1);
    const QString detalhe = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    const double ms = QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble();
    std::printf("  %s: %.1f ms (%s)\n", qPrintable(oQue), ms, qPrintable(detalhe));
    std::fflush(stdout);
    return ms;
}

// Rounds in which the measured work and its floor each run once in a fresh process; prints the
// medians with the spread of the rounds, what `relatorio` has to say of the rounds (it reads what the runs left in `pasta`) and,
// last, "ratio: <work / floor>".
inline void MedeRodadas(const QString& trabalho, const QString& piso, const QString& banco,
                        const QString& pasta, int rodadas,
                        const std::function<void(const QString& pasta)>& relatorio = {}) {
    std::vector<double> a, b;
    for (int i = 0; i < rodadas; ++i) {
        std::printf("round %d\n", i + 1);
        a.push_back(MedeEmProcesso(trabalho, banco, pasta));
        b.push_back(MedeEmProcesso(piso, banco, pasta));
    }
    const double ma = Mediana(a), mb = Mediana(b);
    std::printf("median: %s %s, %s %s\n", qPrintable(trabalho), MedianaEDispersao(a, 1, "ms").c_str(),
                qPrintable(piso), MedianaEDispersao(b, 1, "ms").c_str());
    if (relatorio)
        relatorio(pasta);
    std::printf("ratio: %.3f\n", ma / mb);
}

// A benchmark measured in fresh processes: its name, the measured work and its floor (the names
// handed to `mede`), the rounds, how its database is filled (answers what to print about it) and
// one measure of `oQue` on an open connection, `pasta` being the output folder.
struct TBenchmarkEmProcessos {
    const char* nome;
    QString trabalho, piso;
    int rodadas;
    std::function<QString(const TempDatabase&)> prepara;
    std::function<void(const QString& oQue, TFDConnection& conexao, const QString& pasta)> mede;
    // Optional: more of the rounds, printed before the ratio.
    std::function<void(const QString& pasta)> relatorio = {};
};

// The whole program of such a benchmark: run as "--medir <what> <database> <folder>" it times one
// measure; as "--prepara <file>" it builds the database into that file and stops (so that a measure
// can be repeated by hand or under a profiler); otherwise it builds the database and runs the rounds.
inline int ExecutaBenchmark(int argc, char** argv, const TBenchmarkEmProcessos& b) {
    QCoreApplication app(argc, argv);
    try {
        const QStringList args = app.arguments();
        if (args.size() == 5 && args[1] == QLatin1String("--medir")) {
            const std::unique_ptr<TFDConnection> conexao = AbreBancoMedido(args[3]);
            QElapsedTimer t;
            t.start();
            b.mede(args[2], *conexao, args[4]);
            std::printf("%.1f\n", t.nsecsElapsed() / 1e6);
            return 0;
        }
        if (args.size() == 3 && args[1] == QLatin1String("--prepara")) {
            TempDatabase db;
            std::printf("%s\n", qPrintable(b.prepara(db)));
            if (!QFile::copy(db.path(), args[2]))
                throw std::runtime_error("cannot write " + args[2].toStdString());
            // What the preparation left beside the database (a list the floor reads) goes along.
            const QDir origem(db.folder()), destino = QFileInfo(args[2]).absoluteDir();
            for (const QString& nome : origem.entryList(QDir::Files))
                if (nome != QFileInfo(db.path()).fileName())
                    QFile::copy(origem.filePath(nome), destino.filePath(nome));
            return 0;
        }
        QTemporaryDir out;
        TempDatabase db;
        QElapsedTimer t;
        t.start();
        const QString descricao = b.prepara(db);
        std::printf("%s, built in %.1f s\n", qPrintable(descricao), t.elapsed() / 1000.0);
        MedeRodadas(b.trabalho, b.piso, db.path(), out.path(), b.rodadas, b.relatorio);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", b.nome, e.what());
        return 1;
    }
    return 0;
}
