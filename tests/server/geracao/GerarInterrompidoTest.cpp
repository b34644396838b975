// The headless driver on a database server, stopped by a signal or losing its connection at a random
// moment of the run. Each case runs a few times here; tests/server/soak.sh repeats them a hundred
// times (VORM_REPETICOES).
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "core/data/SqlScript.h"
#include "support/ServidorFirebird.h"
#include "tools/banco/ScriptsDemo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <map>

namespace {

std::map<QString, QByteArray> arquivos(const QString& pasta) {
    std::map<QString, QByteArray> r;
    const QDir d(pasta);
    for (const QString& n : d.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        QFile f(d.filePath(n));
        if (f.open(QIODevice::ReadOnly))
            r[n] = f.readAll();
    }
    return r;
}

int repeticoes() {
    const int n = qEnvironmentVariableIntValue("VORM_REPETICOES");
    return n > 0 ? n : 3;
}

// Peak memory of a running process, in MiB (0 when it is gone).
qint64 picoMemoria(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    return 0;
}

// One private server with the demo municipality of 2026 and the chart-of-accounts rules, a
// settings folder pointing at them, and a first run whose files are the "last good" ones.
class GerarInterrompidoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        servidor = new ServidorFirebird();
        if (!servidor->falha().isEmpty())
            return;
        base = servidor->criaBanco("bases/ARQ2026/VORM2026.FDB", {"accounting"});
        auto c = servidor->conecta(base);
        for (const auto& [arquivo, texto] : ScriptsDemo(QStringLiteral("2026")))
            RunSqlScript(*c, texto);
        servidor->criaBanco("bases/TABDEF/TCE_PCASP.FDB", {"pcasp"},
                            "INSERT INTO ESTADOS_PCASP VALUES ('RO', 'N', 'N', 'N', '2015');"
                            "INSERT INTO VERSAO (NROVERSAO, NROVERSAOEVENTO) VALUES (2623, NULL);");
    }
    static void TearDownTestSuite() {
        delete servidor;
        servidor = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(servidor->falha().isEmpty()) << servidor->falha().toStdString();
        const QString pastaBases = QFileInfo(base).path().section('/', 0, -2) + "/";
        QFile ini(tmp.filePath("VORM.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(("[VORM]\r\nano=2026\r\nServidor=" + servidor->servidor() +
                   "\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" + pastaBases + "\r\nDiretorio_Servidor=" +
                   tmp.path() + "/ds/\r\n")
                      .toUtf8());
        ini.close();
        trabalho = tmp.filePath("trabalho");
        saida = tmp.filePath("saida");
        QDir().mkpath(trabalho);
        const Fim fim = roda({});
        ASSERT_EQ(fim.codigo, 0) << fim.err.toStdString();
        bons = arquivos(saida);
        ASSERT_GE(bons.size(), 10u);
    }

    struct Fim {
        bool terminou = false;
        int codigo = -1; // -2: crashed
        qint64 ms = 0;
        qint64 memoria = 0;
        QString out, err;
    };

    // A run of March; `durante` is called once the run has begun (its error log is there).
    Fim roda(const std::function<void(QProcess&)>& durante) {
        QFile::remove(trabalho + "/LOG_ERROS.XML");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VORM_WORK_DIR", trabalho + "/");
        env.insert("VORM_DB_USER", ServidorFirebird::usuario());
        env.insert("VORM_DB_PASSWORD", servidor->senha());
        env.insert("VORM_FECHA_CONEXAO_TEMPO", "5");
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        p.start(GERAR_EXE, {"--config", tmp.path(), "--entidade", "1", "--mes", "03", "--pasta", saida});
        Fim f;
        if (durante) {
            while (!QFile::exists(trabalho + "/LOG_ERROS.XML") && p.state() != QProcess::NotRunning &&
                   t.elapsed() < 60000)
                QThread::msleep(5);
            QThread::msleep(QRandomGenerator::global()->bounded(1500));
            f.memoria = picoMemoria(p.processId());
            if (p.state() != QProcess::NotRunning)
                durante(p);
        }
        f.terminou = p.waitForFinished(90000);
        f.ms = t.elapsed();
        if (!f.terminou) {
            p.kill();
            p.waitForFinished();
        }
        f.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        f.out = QString::fromUtf8(p.readAllStandardOutput());
        f.err = QString::fromUtf8(p.readAllStandardError());
        return f;
    }

    QString log() const {
        QFile f(trabalho + "/LOG_ERROS.XML");
        // The log's accented letters are character references.
        return f.open(QIODevice::ReadOnly)
                   ? QString::fromLatin1(f.readAll()).replace("&#199;", "Ç").replace("&#195;", "Ã").replace("&#231;", "ç").replace("&#227;", "ã")
                   : QString();
    }

    // Every file is the last good one or absent; nothing temporary is left behind, unless the
    // process was ended at once (`sobras`: its temporary files and folders, which the next run removes).
    void confereArquivos(bool sobras = false) {
        for (const auto& [nome, bytes] : arquivos(saida)) {
            if (sobras && nome.startsWith('.') && nome.contains(".vorm-"))
                continue;
            const auto it = bons.find(nome);
            ASSERT_NE(it, bons.end()) << "unexpected file " << nome.toStdString();
            EXPECT_EQ(bytes, it->second) << nome.toStdString() << " is not the last good one";
        }
        if (!sobras) {
            EXPECT_EQ(QDir(trabalho).entryList({"TCE_RO_PDF_*"}, QDir::Dirs | QDir::Hidden).size(), 0);
        }
    }

    static inline ServidorFirebird* servidor = nullptr;
    static inline QString base;
    QTemporaryDir tmp;
    QString trabalho, saida;
    std::map<QString, QByteArray> bons;
};

} // namespace

// SIGINT or SIGTERM at a random moment: the run stops as "Cancelar" would, says so in its log and
// ends with 128 + the signal, leaving each file whole-old (or, had the signal come after the end,
// the run ended normally), within the close's time limit even when the server leaves the cancelled
// statement unanswered.
TEST_F(GerarInterrompidoTest, SinalParaAGeracaoComoCancelar) {
    for (int i = 0; i < repeticoes(); ++i) {
        const int sinal = i % 2 ? SIGINT : SIGTERM;
        SCOPED_TRACE(i);
        const Fim f = roda([&](QProcess& p) { ::kill(p.processId(), sinal); });
        ASSERT_TRUE(f.terminou) << "still running after the signal";
        EXPECT_LT(f.ms, 60000);
        EXPECT_LT(f.memoria, 2048);
        // The signal came after the run had ended (its end message printed), before the exit.
        if (f.codigo == 0 || f.out.contains("Arquivos Gerados Com")) {
            EXPECT_TRUE(f.out.contains("Arquivos Gerados Com")) << f.out.toStdString();
            continue;
        }
        EXPECT_EQ(f.codigo, 128 + sinal) << f.err.toStdString();
        const QString nome = sinal == SIGINT ? "SIGINT" : "SIGTERM";
        EXPECT_TRUE(f.err.contains("execução interrompida pelo sinal " + nome)) << f.err.toStdString();
        EXPECT_TRUE(log().contains("FALHA NA GERAÇÃO: execução interrompida pelo sinal " + nome))
            << log().toStdString();
        EXPECT_FALSE(f.out.contains("Arquivos Gerados Com"));
        confereArquivos();
    }
}

// A second signal ends the program at once; still nothing is half-written.
TEST_F(GerarInterrompidoTest, SegundoSinalEncerraNaHora) {
    for (int i = 0; i < repeticoes(); ++i) {
        SCOPED_TRACE(i);
        const Fim f = roda([](QProcess& p) {
            ::kill(p.processId(), SIGTERM);
            QThread::msleep(QRandomGenerator::global()->bounded(20));
            ::kill(p.processId(), SIGTERM);
        });
        ASSERT_TRUE(f.terminou);
        if (f.codigo != 0) {
            EXPECT_EQ(f.codigo, 128 + SIGTERM) << f.err.toStdString();
        }
        confereArquivos(true);
    }
    // The next run removes what the ended ones left.
    const Fim f = roda({});
    ASSERT_EQ(f.codigo, 0) << f.err.toStdString();
    confereArquivos();
}

// The server drops the run's connections (their attachments deleted from the monitoring tables):
// the run stops with its failure row and exit 1, within the close's time limit, never hanging or
// going round.
TEST_F(GerarInterrompidoTest, ConexaoDerrubadaEncerraComFalha) {
    auto adm = servidor->conecta(base);
    for (int i = 0; i < repeticoes(); ++i) {
        SCOPED_TRACE(i);
        const Fim f = roda([&](QProcess& p) {
            TFDQuery q(adm.get());
            q.ExecSQL(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$REMOTE_PID = %1").arg(p.processId()));
        });
        ASSERT_TRUE(f.terminou) << "hung after its connection was dropped";
        EXPECT_LT(f.ms, 60000);
        EXPECT_LT(f.memoria, 2048);
        if (f.codigo == 0) {
            EXPECT_TRUE(f.out.contains("Arquivos Gerados Com")) << f.out.toStdString();
            continue;
        }
        EXPECT_EQ(f.codigo, 1) << f.err.toStdString();
        EXPECT_TRUE(log().contains("FALHA NA GERAÇÃO: ")) << log().toStdString();
        EXPECT_FALSE(f.out.contains("Arquivos Gerados Com"));
        confereArquivos();
    }
}
