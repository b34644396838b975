#include "core/DMFixture.h"

#include "app/Principal.h"
#include "app/Programa.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

const char* kFilho = "VORM_TESTE_FILHO_SINAIS";

// In the child: once the main window is up, opens the generator screen, types an entity as the
// user would, and tells the parent it may send the signal.
void preparaFilho() {
    QTimer::singleShot(50, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TFrmPrincipal*>(w); p && p->isVisible()) {
                p->PnGerarClick();
                QWidget* tela = p->Filho() ? p->Filho()->widget() : nullptr;
                if (auto* e = tela ? tela->findChild<QLineEdit*>("edEmpresa") : nullptr)
                    e->setText("7");
                std::printf("\nPRONTO\n");
                std::fflush(stdout);
                return;
            }
        preparaFilho();
    });
}

class ProgramaSinaisTest : public DMFixture {
protected:
    void SetUp() override {
        DMFixture::SetUp();
        criaContabil("2026", "INSERT INTO CADCLI (EST, MEXER, EMPRESA, PCASP) VALUES ('RO', '2026', 1, 'S');"
                             "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC) VALUES (7, "
                             "'FUNDO', 77, 1, '77');");
        criaBanco("TABDEF/TCE_PCASP.FDB", "pcasp",
                  "INSERT INTO ESTADOS_PCASP VALUES ('RO', 'S', 'S', 'S', '2014');");
        QDir().mkpath(tmp.path() + "/trabalho");
    }

    // The test binary itself, running only the program body below.
    QProcessEnvironment ambienteFilho() const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(kFilho, "1");
        e.insert("QT_QPA_PLATFORM", "offscreen");
        e.insert("VORM_CONFIG_DIR", cfg);
        e.insert("VORM_WORK_DIR", tmp.path() + "/trabalho/");
        e.insert("VORM_DB_USER", TempDatabase::user());
        e.insert("VORM_DB_PASSWORD", TempDatabase::password());
        e.insert("VORM_CHAVE_PASSAGEM", "Pz4!");
        e.insert("VORM_CHAVE_PADRAO", "Mq7$");
        return e;
    }
};

} // namespace

// The program body, as main() runs it; only in the child process the test below starts.
TEST(ProgramaFilho, ExecutaOPrograma) {
    if (qEnvironmentVariableIsEmpty(kFilho))
        GTEST_SKIP() << "runs only as the child of ProgramaSinaisTest";
    qAddPreRoutine(preparaFilho);
    static char nome[] = "vorm_tce";
    static char* argv[] = {nome, nullptr};
    int argc = 1;
    std::exit(ExecutaPrograma(argc, argv));
}

TEST_F(ProgramaSinaisTest, TerminoEInterrupcaoEncerramComoSairEGuardamAConfiguracao) {
    const QString exe = QFileInfo("/proc/self/exe").symLinkTarget();
    for (int sinal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sinal);
        settingsAno("2026"); // no [RAMOXXML] yet
        QProcess filho;
        filho.setProcessEnvironment(ambienteFilho());
        filho.setProcessChannelMode(QProcess::SeparateChannels);
        filho.start(exe, {"--gtest_filter=ProgramaFilho.ExecutaOPrograma"});
        ASSERT_TRUE(filho.waitForStarted(10000));
        QByteArray saida;
        for (int i = 0; i < 600 && !saida.contains("\nPRONTO\n"); ++i)
            if (filho.waitForReadyRead(100))
                saida += filho.readAllStandardOutput();
        if (!saida.contains("\nPRONTO\n")) {
            filho.kill();
            filho.waitForFinished(10000);
            FAIL() << "the program did not come up:\n"
                   << saida.toStdString() << filho.readAllStandardError().toStdString();
        }

        ASSERT_EQ(::kill(filho.processId(), sinal), 0);
        const bool terminou = filho.waitForFinished(30000);
        if (!terminou) {
            filho.kill();
            filho.waitForFinished(10000);
        }
        ASSERT_TRUE(terminou) << "the program kept running after the signal";
        EXPECT_EQ(filho.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(filho.exitCode(), 0) << filho.readAllStandardError().toStdString();

        QFile ini(cfg + "VORM.INI");
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        const QByteArray texto = ini.readAll();
        EXPECT_TRUE(texto.contains("[RAMOXXML]\r\nEMPRESA=7\r\n")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("CODAUDESP=")) << texto.toStdString();
    }
}
