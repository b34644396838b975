// A whole headless generation (tools/gerar, January of 2026, every layout the screen ticks) on the
// demo municipality with a settings file of 10 MB (other modules' sections before [VORM]), against
// the same run with the demo's own small settings file. Each run is a fresh process; medians of
// five runs of each. Last line: "ratio: <large settings / small settings>".
//
//   bench_configuracao [megabytes]
#include "Mediana.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kRodadas = 5;

QString irmao(const char* nome) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(nome));
}

// Runs a program to its end; raises when it fails.
QString executa(const QString& programa, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(programa, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("%1 falhou: %2")
                                     .arg(programa, QString::fromLocal8Bit(p.readAllStandardError()))
                                     .toStdString());
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The demo's settings file after `megabytes` of another module's keys.
void configuracaoGrande(const QString& pequena, const QString& grande, int megabytes) {
    QFile origem(pequena);
    if (!origem.open(QIODevice::ReadOnly))
        throw std::runtime_error("sem o arquivo de configuração da demonstração");
    QByteArray texto = "[OUTROMODULO]\r\n";
    for (int i = 0; texto.size() < qsizetype(megabytes) * 1024 * 1024; ++i)
        texto += "CHAVE" + QByteArray::number(i) + "=valor de outro modulo da suite " + QByteArray::number(i) + "\r\n";
    texto += origem.readAll();
    QDir().mkpath(QFileInfo(grande).path());
    QFile destino(grande);
    if (!destino.open(QIODevice::WriteOnly) || destino.write(texto) != texto.size())
        throw std::runtime_error("não foi possível gravar o arquivo de configuração grande");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        const int megabytes = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;
        QTemporaryDir raiz;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VORM_WORK_DIR"), raiz.filePath(QStringLiteral("work")));
        if (!env.contains(QStringLiteral("VORM_DB_USER")))
            env.insert(QStringLiteral("VORM_DB_USER"), QStringLiteral("SYSDBA"));
        QDir().mkpath(raiz.filePath(QStringLiteral("work")));
        executa(irmao("demo"), {raiz.path()}, env);
        const QString pequena = raiz.filePath(QStringLiteral("cfg"));
        const QString grande = raiz.filePath(QStringLiteral("cfg-grande"));
        configuracaoGrande(pequena + QStringLiteral("/VORM.INI"), grande + QStringLiteral("/VORM.INI"), megabytes);
        std::printf("demo in %s, settings of %lld and %lld bytes\n", qPrintable(raiz.path()),
                    QFileInfo(pequena + QStringLiteral("/VORM.INI")).size(),
                    QFileInfo(grande + QStringLiteral("/VORM.INI")).size());
        // Files younger than their time stamps' granularity are read on every look-up: a run of an
        // installation meets settings written long before.
        QThread::msleep(2100);

        const auto mede = [&](const QString& config) {
            QElapsedTimer t;
            t.start();
            executa(irmao("gerar"),
                    {QStringLiteral("--config"), config, QStringLiteral("--entidade"), QStringLiteral("1"),
                     QStringLiteral("--mes"), QStringLiteral("01"), QStringLiteral("--pasta"),
                     raiz.filePath(QStringLiteral("saida"))},
                    env);
            return t.nsecsElapsed() / 1e6;
        };
        std::vector<double> a, b;
        for (int i = 0; i < kRodadas; ++i) {
            a.push_back(mede(grande));
            b.push_back(mede(pequena));
            std::printf("round %d: %d MB settings %.1f ms, demo settings %.1f ms\n", i + 1, megabytes, a.back(),
                        b.back());
            std::fflush(stdout);
        }
        const double ma = Mediana(a), mb = Mediana(b);
        std::printf("median: %d MB settings %s, demo settings %s\n", megabytes, MedianaEDispersao(a, 1, "ms").c_str(),
                    MedianaEDispersao(b, 1, "ms").c_str());
        std::printf("ratio: %.3f\n", ma / mb);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_configuracao: %s\n", e.what());
        return 1;
    }
    return 0;
}
