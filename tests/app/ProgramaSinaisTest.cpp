#include "core/DMFixture.h"

#include "app/Principal.h"
#include "app/Programa.h"

#include "generators/tela/frmGerador.h"
#include "support/Zip.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

const char* kFilho = "VORM_TESTE_FILHO_SINAIS";
// Set in the child that starts a run and is signalled while the run is in progress; holds the
// output folder.
const char* kFilhoGerando = "VORM_TESTE_FILHO_GERANDO";

// In the child: starts a run of every layout and, from inside the run (its progress lets the event
// loop in), sends the signal to itself; says so, or that the run ended without letting it in.
void geraESinaliza(TFrmPrincipal* p) {
    QWidget* tela = p->Filho() ? p->Filho()->widget() : nullptr;
    auto* gerador = qobject_cast<TFrmGerador*>(tela);
    if (!gerador)
        return;
    tela->findChild<QComboBox*>("CbMes")->setCurrentIndex(2);
    tela->findChild<QCheckBox*>("ckPastas")->setChecked(false);
    tela->findChild<QLineEdit*>("edCaminho")->setText(qEnvironmentVariable(kFilhoGerando));
    tela->findChild<QCheckBox*>("CkTodos")->setChecked(true);
    auto* vigia = new QTimer(p);
    QObject::connect(vigia, &QTimer::timeout, p, [gerador, vigia] {
        if (!gerador->EmExecucao())
            return;
        vigia->stop();
        std::printf("\nSINAL\n");
        std::fflush(stdout);
        ::kill(::getpid(), SIGTERM);
    });
    vigia->start(1);
    QTimer::singleShot(0, p, [tela] { tela->findChild<QPushButton*>("BtnGerar")->click(); });
}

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
                if (!qEnvironmentVariableIsEmpty(kFilhoGerando)) {
                    geraESinaliza(p);
                    return;
                }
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

// SIGTERM during a run stops the run as "Cancelar" does and more: its log says it was interrupted,
// no file of the run is left half-written, nor its temporary folders; the program ends with 128 +
// the signal instead of as "Sair".
TEST_F(ProgramaSinaisTest, SinalDuranteAGeracaoInterrompeComoCancelar) {
    const QString exe = QFileInfo("/proc/self/exe").symLinkTarget();
    const QString saida = tmp.path() + "/saida";
    QDir().mkpath(saida);
    settingsAno("2026");
    QProcess filho;
    QProcessEnvironment env = ambienteFilho();
    env.insert(kFilhoGerando, saida);
    filho.setProcessEnvironment(env);
    filho.start(exe, {"--gtest_filter=ProgramaFilho.ExecutaOPrograma"});
    ASSERT_TRUE(filho.waitForStarted(10000));
    const bool terminou = filho.waitForFinished(120000);
    if (!terminou) {
        filho.kill();
        filho.waitForFinished(10000);
    }
    const QByteArray out = filho.readAllStandardOutput();
    const QByteArray err = filho.readAllStandardError();
    ASSERT_TRUE(terminou) << "the program kept running after the signal";
    ASSERT_TRUE(out.contains("\nSINAL\n")) << "the run never let the event loop in:\n" << out.toStdString();
    EXPECT_EQ(filho.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(filho.exitCode(), 128 + SIGTERM) << err.toStdString();

    QFile log(tmp.path() + "/trabalho/LOG_ERROS.XML");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << err.toStdString();
    const QString texto = QString::fromLatin1(log.readAll())
                              .replace("&#199;", "Ç")
                              .replace("&#195;", "Ã")
                              .replace("&#231;", "ç")
                              .replace("&#227;", "ã");
    EXPECT_TRUE(texto.contains("FALHA NA GERAÇÃO: execução interrompida pelo sinal SIGTERM"))
        << texto.toStdString();
    // The writer running when the signal came may finish its file, as under "Cancelar"; whatever is
    // there is whole, and no temporary file of the run is left.
    for (const QString& nome : QDir(saida).entryList(QDir::Files | QDir::Hidden)) {
        const QString arquivo = QDir(saida).filePath(nome);
        EXPECT_FALSE(nome.startsWith('.')) << "temporary file left: " << nome.toStdString();
        if (nome.endsWith(".zip", Qt::CaseInsensitive)) {
            EXPECT_EQ(ZipInvalido(arquivo), "") << nome.toStdString();
        } else {
            QProcess xmllint;
            xmllint.start("xmllint", {"--noout", arquivo});
            ASSERT_TRUE(xmllint.waitForFinished(30000));
            EXPECT_EQ(xmllint.exitCode(), 0)
                << nome.toStdString() << ": " << xmllint.readAllStandardError().toStdString();
        }
    }
    EXPECT_TRUE(
        QDir(tmp.path() + "/trabalho").entryList({"TCE_RO_PDF_*"}, QDir::Dirs | QDir::Hidden).isEmpty());
}
