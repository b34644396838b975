/*
 * Starts the two data modules, TDM and TdmFD, against real databases and settings files made for
 * each case, and checks what opens, what is refused and what the user is told. Most cases follow
 * one path: create a database, write VORM.INI, build a module, then read the message boxes and
 * exit code that the fixture's hooks recorded. The order matters, because the modules connect
 * while they are constructed. Later cases use a started module for parameters, entity locks,
 * account masks, schema version, transactions and the number of database attachments.
 */
#include "DMFixture.h"

#include "core/DM.h"
#include "core/data/CadCli.h"
#include "core/data/DatabaseError.h"
#include "core/data/IniFile.h"
#include "core/data/MotivoErro.h"
#include "core/dmFD.h"
#include "core/text/GlobaisDM.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// The client row that lets a TDM start on the 2026 database. A case that needs another year has to
// replace the quoted '2026' in this text.
const QString kCliente = "INSERT INTO CADCLI (EST, MEXER, EMPRESA, PCASP) VALUES ('RO', '2026', 1, 'S');";

// Follows the file name with no space between them, so an expected text reads "VORM2025.FDB!!! O
// Sistema será finalizado."
const QString kFim = QStringLiteral("!!! O Sistema será finalizado.");

class DMTest : public DMFixture {};

} // namespace

// Whatever is wrong, the user is told which database file was looked for and why (the settings
// problem, or the engine's message with the system's reason), and the application is asked to end;
// nothing of the module is left half-built.
TEST_F(DMTest, BaseNaoEncontradaTerminaAAplicacaoEDizOMotivo) {
    // The 2026 database is there for the whole table, so a row that sets ano=2026 and still fails
    // does so for its own reason and not because the file is missing.
    criaContabil("2026", kCliente);
    const QString ini = cfg + "VORM.INI";
    const QString semPasta =
        "a pasta das bases de dados não está definida: preencha a chave Caminho_Base_Dados "
        "da seção [VORM] do arquivo de configuração " +
        ini + ".";
    // The expected reason comes from the same function the program offers for system errors, so
    // the comparison doesn't depend on a wording fixed here.
    const QString semArquivo = MotivoSistema(ENOENT);
    // Shared by reference between the prepara and desfaz of the "em uso" row: the lock lasts as
    // long as this descriptor stays open.
    int trava = -1;
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString arquivo;
        QStringList motivo; // the cause is exactly the first text, or holds all of them after "*"
        std::function<void()> desfaz = [] {};
        // The message's opening when the database is not missing but held by another program.
        QString inicio = {};
    };
    // Each row writes or removes the settings file for itself and relies on nothing a previous row
    // left, apart from the 2026 database. A row that puts something else in the file's place must
    // undo it in desfaz, or the next settings() can't open the file.
    const std::vector<Caso> casos = {
        {"exercício sem base",
         [&] { settingsAno("2025"); },
         "VORM2025.FDB",
         {"*", semArquivo, "\r\rCaminho: \"" + bases + "ARQ2025/VORM2025.FDB\""}},
        {"exercício que não é um ano",
         [&] { settingsAno("20x6"); },
         "VORM20x6.FDB",
         {"a chave ano da seção [VORM] do arquivo de configuração " + ini +
          " não traz um exercício válido: \"20x6\"."}},
        {"sem arquivo de configuração",
         [&] { QFile::remove(ini); },
         "VORM2007.FDB",
         {"o arquivo de configuração " + ini + " não foi encontrado."}},
        {"sem a chave ano",
         [&] {
             settings(("[VORM]\r\nCaminho_Base_Dados=" + bases + "\r\nDiretorio_Servidor=" + ds + "\r\n")
                          .toUtf8());
         },
         // The file name takes the module's default year; the path codes have none ("ARQ").
         "VORM2007.FDB",
         {"*", bases + "ARQ/VORM2007.FDB", semArquivo}},
        {"sem a seção [VORM]", [&] { settings("[OUTRA]\r\nano=2026\r\n"); }, "VORM2007.FDB", {semPasta}},
        {"sem Caminho_Base_Dados", [&] { settings("[VORM]\r\nano=2026\r\n"); }, "VORM2026.FDB", {semPasta}},
        {"configuração que é uma pasta",
         [&] {
             // The file has to go first, since a folder can't be created under a name that is
             // already taken.
             QFile::remove(ini);
             QDir().mkdir(ini);
         },
         "VORM2007.FDB",
         {"o arquivo de configuração " + ini + " não pode ser lido: não é um arquivo comum."},
         [&] { QDir().rmdir(ini); }},
        {"arquivo que não é uma base",
         [&] {
             // The file exists and has content, so the failure comes from the engine rejecting
             // what it reads and the reason carries its own text instead of the "no such file"
             // one. The QFile closes at the end of the lambda, which puts the bytes on disk before
             // the module looks at them.
             settingsAno("2024");
             QDir().mkpath(bases + "ARQ2024");
             QFile f(bases + "ARQ2024/VORM2024.FDB");
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray(8192, 'x'));
         },
         "VORM2024.FDB",
         {"*", bases + "ARQ2024/VORM2024.FDB", "not a valid database"}},
        {"base em uso por outro programa",
         [&] {
             // A flock lock belongs to the open file description, not to the process. This
             // separate open() therefore conflicts with the engine's even though both happen in
             // the test's own process.
             settingsAno("2026");
             // What the engine of another process holds on the file.
             trava = ::open(QFile::encodeName(bases + "ARQ2026/VORM2026.FDB").constData(), O_RDWR);
             ::flock(trava, LOCK_EX);
         },
         "VORM2026.FDB",
         {"*", bases + "ARQ2026/VORM2026.FDB", "banco de dados em uso por outro programa"},
         [&] { ::close(trava); },
         "Base de Dados do sistema em uso por outro programa VORM2026.FDB!!! Aguarde o término do outro "
         "programa ou feche-o e tente novamente. O Sistema será finalizado.\r\rMotivo: "},
        {"servidor fora do ar",
         [&] {
             // Nothing listens on port 1.
             settings(
                 ("[VORM]\r\nano=2026\r\nServidor=127.0.0.1/1\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" +
                  bases + "\r\nDiretorio_Servidor=" + ds + "\r\n")
                     .toUtf8());
         },
         "VORM2026.FDB",
         {"*", "127.0.0.1"}},
        {"arquivo ilegível",
         [&] {
             // The settings are written before the permissions are removed, because afterwards the
             // file could not be opened for writing either.
             settingsAno("2026");
             QFile(ini).setPermissions(QFileDevice::Permissions());
         },
         "VORM2007.FDB",
         {"*", "o arquivo de configuração " + ini + " não pode ser lido: "}},
    };
    // The recorders belong to the fixture and live through the whole loop, so they are cleared for
    // each row; otherwise the count of one box below would fail from the second row on.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        caixas.clear();
        saida = 0;
        c.prepara();
        // True when something exists at the path but can't be opened. It is also true for the row
        // where the path is a folder, which is why the check below looks at the row's name as
        // well.
        const bool ilegivel = !QFile(ini).open(QIODevice::ReadOnly) && QFile::exists(ini);
        if (std::string(c.nome) == "arquivo ilegível" && !ilegivel) {
            QFile(ini).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            // This leaves the loop body before c.desfaz(), which for this row is the default that
            // does nothing; the permissions were put back just above.
            continue; // running as a user that reads everything
        }
        EXPECT_THROW(TDM dm, EAplicacaoFinalizada);
        // Undone before the assertions, because a failing ASSERT returns from the test and would
        // leave the lock or the folder behind.
        c.desfaz();
        ASSERT_EQ(caixas.size(), 1u);
        // With no opening of its own, the row for 2025 expects "Base de Dados do sistema não
        // encontrada VORM2025.FDB!!! O Sistema será finalizado.", two carriage returns and
        // "Motivo: ". Whatever follows that is the cause checked next.
        const QString inicio = !c.inicio.isEmpty()
                                   ? c.inicio
                                   : "Base de Dados do sistema não encontrada " + c.arquivo + kFim + "\r\rMotivo: ";
        ASSERT_TRUE(caixas[0].texto.startsWith(inicio)) << caixas[0].texto.toStdString();
        const QString motivo = caixas[0].texto.mid(inicio.size());
        // A row without "*" has a single text, so mid(1) is empty and the loop below checks
        // nothing more; a row with "*" skips this comparison and is checked piece by piece.
        if (c.motivo.front() != "*") {
            EXPECT_EQ(motivo, c.motivo.front());
        }
        for (const QString& parte : c.motivo.mid(1))
            EXPECT_TRUE(motivo.contains(parte)) << motivo.toStdString() << "\nsem: " << parte.toStdString();
        EXPECT_EQ(caixas[0].titulo, "Erro na Base de Dados");
        EXPECT_EQ(caixas[0].icone, TIconeMensagem::Erro);
        EXPECT_NE(saida, 0);
        // The constructor threw, so no destructor ran to clear the global pointer; it must not
        // point at the failed object.
        EXPECT_EQ(DM, nullptr);
        QFile(ini).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// A database on a read-only file system is said to be read-only, not missing, naming the file; the
// engine's refusal follows, in Portuguese.
TEST_F(DMTest, BaseSomenteLeituraDizOMotivo) {
    const QString base = criaContabil("2026", kCliente);
    settingsAno("2026");
    const QByteArray pasta = QFile::encodeName(bases + "ARQ2026");
    // A read-only view of the folder, seen by this thread alone.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(pasta.constData(), pasta.constData(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no mount can be made here";
    // Created before the remount, so that a failing assertion also takes the mount away. It is
    // destroyed at the end of the test body, ahead of TearDown, which needs a writable folder to
    // drop the database. MNT_DETACH works even if the file is still in use.
    struct Desmonta {
        QByteArray pasta;
        ~Desmonta() { ::umount2(pasta.constData(), MNT_DETACH); }
    } desmonta{pasta};
    // Linux ignores the read-only flag when a bind mount is first made, so it takes this second
    // call to make the view read-only.
    ASSERT_EQ(::mount(nullptr, pasta.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
    EXPECT_THROW(TDM dm, EAplicacaoFinalizada);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_TRUE(caixas[0].texto.startsWith(
        "Base de Dados do sistema somente para leitura VORM2026.FDB!!! O arquivo não pode ser gravado: libere a "
        "gravação no arquivo e na pasta dele e tente novamente. O Sistema será finalizado.\r\rMotivo: "))
        << caixas[0].texto.toStdString();
    EXPECT_TRUE(caixas[0].texto.contains(base)) << caixas[0].texto.toStdString();
    EXPECT_TRUE(caixas[0].texto.contains("somente leitura")) << caixas[0].texto.toStdString();
}

// Reopening after a lost connection (tag 33) skips the test connection: the attempt itself reports
// a missing database. The settings are still checked.
TEST_F(DMTest, ReconexaoPulaOTesteMasNaoAConfiguracao) {
    const QString base = criaContabil("2026", kCliente);
    settingsAno("2026");
    TDM dm;
    // The module is already connected to 2026; only the settings change, to a year that has no
    // database.
    settingsAno("2025");
    EXPECT_THROW(dm.ReconectaConexao(33), EDatabaseError);
    EXPECT_TRUE(caixas.empty());
    // Only the end of the path is compared, because the file doesn't exist and canonicalFilePath()
    // would return an empty string for it.
    EXPECT_TRUE(dm.Conexao.DatabaseName.endsWith("ARQ2025/VORM2025.FDB"))
        << dm.Conexao.DatabaseName.toStdString();

    // Now the folder key is missing. With the same tag this ends the application with a box,
    // whereas the missing database above gave a plain EDatabaseError and no box.
    settings("[VORM]\r\nano=2026\r\n");
    EXPECT_THROW(dm.ReconectaConexao(33), EAplicacaoFinalizada);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_TRUE(
        caixas[0].texto.endsWith("Motivo: a pasta das bases de dados não está definida: preencha a chave "
                                 "Caminho_Base_Dados da seção [VORM] do arquivo de configuração " +
                                 cfg + "VORM.INI."))
        << caixas[0].texto.toStdString();
    // Both failed calls passed 33, and the tag still reads 0 afterwards.
    EXPECT_EQ(dm.ConexaoTag, 0);

    settingsAno("2026");
    dm.ReconectaConexao(33);
    EXPECT_TRUE(dm.Conexao.Connected());
    // Canonical paths are compared because the same file can be spelled in more than one way, for
    // example through a symbolic link or a doubled separator.
    EXPECT_EQ(QFileInfo(dm.Conexao.DatabaseName).canonicalFilePath(), QFileInfo(base).canonicalFilePath());
}

// The generators' connection has no test connection, but it does not take a database from the
// current folder either.
TEST_F(DMTest, ConexaoDosGeradoresSemPastaDasBasesEhRecusada) {
    settings("[VORM]\r\nano=2026\r\n");
    try {
        TdmFD fd;
        FAIL() << "no database folder in the settings";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("Caminho_Base_Dados")) << e.what();
    }
    EXPECT_EQ(dmFD, nullptr);
    EXPECT_TRUE(caixas.empty());
}

// No database is created here either, yet the box speaks of the DLL: the client library is checked
// before the database is looked for.
TEST_F(DMTest, SemBibliotecaClienteTerminaAntesDeLerAConfiguracao) {
    settingsAno("2026");
    // This replaces the library check for both modules below; TearDown removes it.
    DefineVerificaBibliotecaCliente([] { return false; });
    EXPECT_THROW(TDM dm, EAplicacaoFinalizada);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_TRUE(caixas[0].texto.startsWith("Um arquivo DLL necessário"));
    EXPECT_TRUE(caixas[0].texto.endsWith("O Sistema será finalizado."));
    EXPECT_NE(saida, 0);

    // The second module is measured from a clean state, so its own box and exit code are seen and
    // not those left by TDM.
    caixas.clear();
    saida = 0;
    EXPECT_THROW(TdmFD fd, EAplicacaoFinalizada);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_TRUE(caixas[0].texto.contains("(dbxfb.dll)"));
    EXPECT_NE(saida, 0);
}

// The reference case of a good start: both modules set their global pointer, open the same file
// and show no box.
TEST_F(DMTest, ComBaseValidaAsDuasConexoesAbremOMesmoArquivo) {
    const QString base = criaContabil("2026", kCliente);
    settingsAno("2026");
    TDM dm;
    TdmFD fd;
    EXPECT_TRUE(caixas.empty());
    EXPECT_EQ(DM, &dm);
    EXPECT_EQ(dmFD, &fd);
    EXPECT_TRUE(dm.Conexao.Connected());
    EXPECT_TRUE(fd.FDCnx.Connected());
    EXPECT_EQ(QFileInfo(dm.Conexao.DatabaseName).canonicalFilePath(), QFileInfo(base).canonicalFilePath());
    EXPECT_EQ(QFileInfo(fd.FDCnx.DatabaseName).canonicalFilePath(), QFileInfo(base).canonicalFilePath());
    EXPECT_EQ(dm.mExercicio, "2026");
    EXPECT_EQ(dm.VarLocalServidor, ds + "TCE_RO/");
    EXPECT_EQ(dm.VarLocalArquivos, dm.VarLocalServidor);
    // SetUp creates only the ds folder, so the TCE_RO folder inside it was made by the module
    // while starting.
    EXPECT_TRUE(QDir(ds + "TCE_RO").exists());
    EXPECT_TRUE(dm.SIGAP);
    ASSERT_TRUE(dm.CadCli);
    EXPECT_EQ(dm.CadCli->Estado(), "RO");
    EXPECT_EQ(dm.GET_MODULO(), "CONTAS");
    // the court-system checks leave the client dataset open
    EXPECT_TRUE(dm.qrCliente.Active());
}

// A settings file saved by an editor as UTF-8 with a byte-order mark: its section is found and its
// texts (a folder with accents) read as UTF-8.
TEST_F(DMTest, ConfiguracaoEmUtf8ComMarcaAbreABase) {
    const QString base = criaContabil("2026", kCliente);
    // This local path hides the fixture's exit code of the same name, so saida can't be used here
    // to check whether the application was ended.
    const QString saida = tmp.path() + QString::fromUtf8("/Saída Município/");
    settings("\xEF\xBB\xBF[VORM]\r\nano=2026\r\nCaminho_Base_Dados=" + bases.toUtf8() +
             "\r\nDiretorio_Servidor=" + saida.toUtf8() + "\r\n");
    // Held by a pointer so that the module outlives the EXPECT_NO_THROW statement and can be
    // examined after it.
    std::unique_ptr<TDM> dm;
    EXPECT_NO_THROW(dm = std::make_unique<TDM>()) << (caixas.empty() ? "" : caixas[0].texto.toStdString());
    ASSERT_TRUE(dm);
    EXPECT_EQ(QFileInfo(dm->Conexao.DatabaseName).canonicalFilePath(), QFileInfo(base).canonicalFilePath());
    EXPECT_EQ(dm->VarLocalServidor, saida + "TCE_RO/");
}

// The settings file is read from disk once for a whole start (the main and generators' data
// modules, the path codes the run asks for), however large it is, until it changes.
TEST_F(DMTest, OArquivoDeConfiguracaoEhLidoUmaVez) {
    criaContabil("2026", kCliente);
    settingsAno("2026");
    QThread::msleep(2100); // older than the time stamps' granularity: its identity tells changes
    // The counter is static and goes on counting across tests, so only the difference from this
    // value means anything.
    const int antes = TIniFile::LeiturasDoDisco();
    {
        TDM dm;
        TdmFD fd;
        for (int i = 0; i < 50; ++i) {
            EXPECT_EQ(Caminho("B"), bases + "ARQ2026/");
            EXPECT_EQ(ConfiguracaoBancoAusente("B"), "");
        }
    }
    // Two modules and 100 lookups, two in each of the 50 turns, add a single read.
    EXPECT_EQ(TIniFile::LeiturasDoDisco() - antes, 1);
    // The rewritten file is noticed on the next call, with no restart: the folder moves from
    // ARQ2026 to ARQ2027.
    settingsAno("2027");
    EXPECT_EQ(Caminho("B"), bases + "ARQ2027/");
}

// Without the ano key each module falls back on a year of its own, 2007 for TDM and 2012 for
// TdmFD, and neither database exists here.
TEST_F(DMTest, SemAnoAsConexoesProcuramExerciciosDiferentes) {
    settings(("[VORM]\r\nCaminho_Base_Dados=" + bases + "\r\n").toUtf8());
    try {
        TdmFD fd;
        FAIL() << "no database of 2012 exists";
    } catch (const EDatabaseError&) {
    }
    // no test connection here: the engine's error, no box, no end
    EXPECT_TRUE(caixas.empty());
    EXPECT_EQ(saida, 0);
    EXPECT_THROW(TDM dm, EAplicacaoFinalizada);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_TRUE(caixas[0].texto.contains("VORM2007.FDB"));
}

TEST_F(DMTest, MaisDeUmClienteNaBaseEhRecusadoComMensagemClara) {
    criaContabil("2026", kCliente + "INSERT INTO CADCLI (EST, MEXER, EMPRESA) VALUES ('SP', '2026', 2);");
    settingsAno("2026");
    try {
        TDM dm;
        FAIL() << "two client rows must not start";
    } catch (const std::runtime_error& e) {
        // The refusal must be an ordinary error and not the one that announces the end of the
        // application. Both can be caught as std::runtime_error, so the cast is what tells them
        // apart.
        EXPECT_EQ(dynamic_cast<const EAplicacaoFinalizada*>(&e), nullptr);
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("TCadCli"));
    }
    EXPECT_EQ(DM, nullptr);
}

// The doubled quotes in the script are SQL escapes, so the stored names are X'Y and O'BRIEN; the
// calls below pass them with a single quote.
TEST_F(DMTest, RetornaParametroComAspasNosValores) {
    criaContabil("2026",
                 kCliente +
                     "INSERT INTO CONFIG_VORM (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', 'X''Y', '  A  ');"
                     "INSERT INTO CONFIG_VORM (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', 'X', 'B');"
                     "INSERT INTO CONFIG_VORM (MODULO, PARAMETRO, VALOR) VALUES ('O''BRIEN', 'X', 'C');");
    settingsAno("2026");
    TDM dm;
    // Stored as "  A  " with blanks on both sides and returned without them.
    EXPECT_EQ(dm.RETORNA_PARAMETRO("CONTAS", "X'Y"), "A");
    EXPECT_EQ(dm.RETORNA_PARAMETRO("CONTAS", "X"), "B");
    EXPECT_EQ(dm.RETORNA_PARAMETRO("O'BRIEN", "X"), "C");
    EXPECT_EQ(dm.RETORNA_PARAMETRO("CONTAS", "NAO_EXISTE"), "");
    // The whole text counts as one parameter name, which no row has. If it were pasted into the
    // statement, the condition would hold for existing rows and a value would come back.
    EXPECT_EQ(dm.RETORNA_PARAMETRO("CONTAS", "X' OR '1'='1"), "");
}

TEST_F(DMTest, TravasSoAvancamESoGravamQuandoMudam) {
    const QString base = criaContabil(
        "2026", kCliente +
                    "INSERT INTO TABEMPRESA (EMPRESA, NOME, TRAVA) VALUES (1, 'PREFEITURA', '2026-03-31');"
                    "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA');");
    settingsAno("2026");
    TDM dm;
    auto trava = [&](int e, const char* campo) {
        return valor(base, QStringLiteral("SELECT %1 FROM TABEMPRESA WHERE EMPRESA = %2").arg(campo).arg(e));
    };
    // Entity 1 starts locked at 31/03/2026. An earlier date and an empty one leave it there, and
    // 30/04/2026 moves it forward.
    dm.PoeTravaEntidade("TRA", "1", "15/02/2026"); // earlier: stays
    EXPECT_EQ(trava(1, "TRAVA"), "31/03/2026");
    dm.PoeTravaEntidade("TRA", "1", ""); // empty: nothing
    EXPECT_EQ(trava(1, "TRAVA"), "31/03/2026");
    dm.PoeTravaEntidade("TRA", "1", "30/04/2026");
    EXPECT_EQ(trava(1, "TRAVA"), "30/04/2026");
    // TRA writes the TRAVA column and TDO writes TRAVADIARIO; setting one must leave the other
    // alone.
    dm.PoeTravaEntidade("TDO", "2", "10/01/2026");
    EXPECT_EQ(trava(2, "TRAVADIARIO"), "10/01/2026");
    EXPECT_EQ(trava(2, "TRAVA"), "");
    // An unknown code and an unknown entity are both ignored: nothing is written, nothing is
    // thrown and, as the last check shows, no box appears.
    dm.PoeTravaEntidade("XXX", "2", "10/05/2026");
    dm.PoeTravaEntidade("TRA", "9", "10/05/2026"); // no such entity
    EXPECT_EQ(trava(2, "TRAVA"), "");

    dm.TiraTravaEntidade("TDO", "1"); // already empty
    dm.TiraTravaEntidade("TRA", "1");
    EXPECT_EQ(trava(1, "TRAVA"), "");
    dm.TiraTravaEntidade("TDO", "2");
    EXPECT_EQ(trava(2, "TRAVADIARIO"), "");
    EXPECT_TRUE(caixas.empty());
}

TEST_F(DMTest, EntidadesDoMesmoCodigoDoTribunal) {
    struct Caso {
        const char* nome;
        QString entidades;
        QString esperado;
    };
    // In the first row entity 1 is listed although its GERA_AUDESP is 'N', because it is the
    // entity itself. Entities 2 and 5 share its code 10 and have 'S'; entity 3 shares the code but
    // has 'N', and entity 4 has code 20. That gives (1,2,5).
    const std::vector<Caso> casos = {
        {"própria, outra que gera, outra que não gera, outro código",
         "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP, GERA_AUDESP) VALUES (1, 'P', 1, 10, 'N');"
         "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP, GERA_AUDESP) VALUES (2, 'C', 2, 10, 'S');"
         "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP, GERA_AUDESP) VALUES (3, 'F', 2, 10, 'N');"
         "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP, GERA_AUDESP) VALUES (4, 'X', 1, 20, 'S');"
         "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP, GERA_AUDESP) VALUES (5, 'Y', 1, 10, 'S');",
         "(1,2,5)"},
        {"ninguém mais",
         "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP, GERA_AUDESP) VALUES (1, 'P', 2, 10, 'N');"
         "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP, GERA_AUDESP) VALUES (2, 'C', 2, 20, 'S');",
         "(1)"},
    };
    // Each case gets a year of its own, 2021 and then 2022, so that the databases don't share a
    // path.
    int n = 2020;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString ano = QString::number(++n);
        // replace() changes the string it is called on, so it works on a copy of the constant.
        criaContabil(ano, QString(kCliente).replace("'2026'", "'" + ano + "'") + c.entidades);
        settingsAno(ano);
        TDM dm;
        EXPECT_EQ(dm.UG_MESMO_COD_AUDESP(), c.esperado);
    }
}

TEST_F(DMTest, MascaraENiveisDaConta) {
    // The mask has seven groups separated by six dots, 9.9.9.9.9.99.99, hence 7 levels. Five
    // groups of one digit and two of two digits give the length of 9 checked below. An empty mask
    // still counts as one level.
    EXPECT_EQ(TDM::ContaNiveis("!9.9.9.9.9.99.99;0;_"), 7);
    EXPECT_EQ(TDM::ContaNiveis(""), 1);
    AplicaMascaraConta("!9.9.9.9.9.99.99;0;_");
    EXPECT_EQ(vTamanhoConta, 9);
    criaContabil("2026", kCliente);
    settingsAno("2026");
    TDM dm;
    // Set again after the start, so that the two checks below rest on a width of 9 whatever the
    // module did with this global.
    vTamanhoConta = 9;
    // Four digits are filled with five zeros on the right to reach 9. The ten-digit account below
    // is already longer than that and comes back whole, not cut.
    EXPECT_EQ(dm.CompletaContaZeros("1123"), "112300000");
    EXPECT_EQ(dm.CompletaContaZeros("1234567890"), "1234567890");
}

TEST_F(DMTest, BaseDeRegrasAusente) {
    criaContabil("2026", kCliente);
    settingsAno("2026");
    TDM dm;
    TdmFD fd;
    // Only the accounting database exists so far. Both handlers end the application, each with its
    // own message: TDM adds the reason and the path, TdmFD only names the folder.
    EXPECT_THROW(dm.ConexaoPCASPBeforeConnect(), EAplicacaoFinalizada);
    EXPECT_THROW(fd.FDCnxPCaspBeforeConnect(), EAplicacaoFinalizada);
    ASSERT_EQ(caixas.size(), 2u);
    const QString inicio = "Base de Dados do sistema não encontrada TCE_PCASP.FDB" + kFim + "\r\rMotivo: ";
    EXPECT_TRUE(caixas[0].texto.startsWith(inicio)) << caixas[0].texto.toStdString();
    EXPECT_TRUE(caixas[0].texto.contains(bases + "TABDEF/TCE_PCASP.FDB")) << caixas[0].texto.toStdString();
    EXPECT_EQ(caixas[1].texto, "Base de Dados do PCASP (TCE_PCASP.FDB) não encontrada na pasta TABDEF!!! O "
                               "Sistema será finalizado.");
    EXPECT_EQ(caixas[1].titulo, "Erro na Base de Dados");

    caixas.clear();
    // Once the rule database is in place, the same two handlers on the same module objects go
    // through with no box.
    criaBanco("TABDEF/TCE_PCASP.FDB", "pcasp");
    dm.ConexaoPCASPBeforeConnect();
    fd.FDCnxPCaspBeforeConnect();
    EXPECT_TRUE(caixas.empty());
    EXPECT_TRUE(dm.ConexaoPCASP.DatabaseName.endsWith("TABDEF/TCE_PCASP.FDB"));
}

TEST_F(DMTest, VersaoDoEsquema) {
    const QString base = criaContabil("2026", kCliente);
    settingsAno("2026");
    TdmFD fd;
    EXPECT_TRUE(fd.TABDEF_OK(true)); // no row reads as script 0
    // A row with -1 is below the 0 that an empty table stands for, which is enough to make the
    // check fail.
    RunSqlScript(fd.FDCnx, "INSERT INTO VERSAO (NROSCRIPT) VALUES (-1);");
    fd.FDCnx.Commit();
    // The argument decides only whether the user is told: with false the answer comes back
    // silently, with true the same answer also brings up a box.
    EXPECT_FALSE(fd.TABDEF_OK(false));
    EXPECT_TRUE(caixas.empty());
    EXPECT_FALSE(fd.TABDEF_OK(true));
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_TRUE(caixas[0].texto.contains("O script atual do seu banco de dados é -1."));
    EXPECT_EQ(saida, 0); // the message says it ends; nothing here ends it
}

TEST_F(DMTest, SetTransacaoGravaTudoOuNada) {
    const QString base = criaContabil("2026", kCliente);
    settingsAno("2026");
    TdmFD fd;
    auto novo = [](TClientDataSet& cds, TFDQuery& q) {
        q.setSQL("SELECT PK_CONFIG_VORM, MODULO, PARAMETRO, VALOR, DB FROM CONFIG_VORM");
        cds.setProvider(&q);
        cds.Open();
    };
    // The queries are declared before the datasets that use them as providers. C++ destroys locals
    // in reverse order, so each provider outlives its dataset.
    TFDQuery q1(&fd.FDCnx), q2(&fd.FDCnx);
    TClientDataSet a, b;
    novo(a, q1);
    novo(b, q2);
    a.Append();
    a.FieldByName(u"MODULO").setAsString("CONTAS");
    a.FieldByName(u"PARAMETRO").setAsString("P1");
    a.Post();
    EXPECT_TRUE(fd.SetTransacao(a));
    EXPECT_EQ(vMensagem, "REGISTRO SALVO COM SUCESSO.");
    EXPECT_EQ(valor(base, "SELECT COUNT(*) FROM CONFIG_VORM"), "1");

    // the second dataset fails: the first one's row must not stay either
    a.Append();
    a.FieldByName(u"PARAMETRO").setAsString("P2");
    a.Post();
    b.Append();
    b.FieldByName(u"PARAMETRO").setAsString(QString(40, u'x')); // wider than the column
    b.Post();
    // P2 in the first dataset is valid by itself and has to be undone because the second one
    // fails. The count below stays at 1, the P1 row saved earlier, and no transaction is left
    // open.
    EXPECT_FALSE(fd.SetTransacao({{0, &a}, {1, &b}}));
    EXPECT_TRUE(vMensagem.startsWith("ERRO AO GRAVAR: \r\r"));
    EXPECT_FALSE(fd.FDCnx.InTransaction());
    EXPECT_EQ(valor(base, "SELECT COUNT(*) FROM CONFIG_VORM"), "1");
}

TEST_F(DMTest, ConexaoDoExercicioAnterior) {
    criaContabil("2026", kCliente);
    const QString anterior = criaContabil("2025", kCliente);
    settingsAno("2026");
    TdmFD fd;
    // Both calls pass the path of the 2025 database; the refused one must leave the previous-year
    // connection untouched, closed and without a file name.
    EXPECT_FALSE(fd.StatusConexaoPPA("VORM2024.FDB", "DA2", anterior));
    EXPECT_FALSE(fd.FDCnxAnt.Connected());
    EXPECT_TRUE(fd.FDCnxAnt.DatabaseName.isEmpty());
    EXPECT_TRUE(fd.StatusConexaoPPA("VORM2025.FDB", "DA", anterior));
    EXPECT_TRUE(fd.FDCnxAnt.Connected());
}

namespace {

// What the chart-of-accounts service does with the main data module's connections while it is
// built: it reads the rule database and the accounting database, then lets both go.
class FabricaQueLeEFecha : public IFabricaPCASP {
public:
    // Each query is a temporary destroyed at the end of its statement, so none is still open when
    // the connections are closed. The null result means that no service object is handed to the
    // module.
    std::shared_ptr<IPCASP> Cria(TDM& dm, const QString&, const QString&) override {
        TFDQuery(&dm.ConexaoPCASP).Open(QStringLiteral("SELECT NROVERSAO FROM VERSAO"));
        TFDQuery(&dm.Conexao).Open(QStringLiteral("SELECT EST FROM CADCLI"));
        dm.Conexao.Close();
        dm.ConexaoPCASP.Close();
        return nullptr;
    }
    bool UtilizaPlanoPadrao(IPCASP&) override { return false; }
    void Libera(TDM&) override {}
};

// Attachments to the database, as the engine counts them (its own workers left out).
QString anexos(TFDConnection& c) {
    TFDQuery q(&c);
    q.Open(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"));
    return q.Fields(0).AsString();
}

} // namespace

// A run attaches each database once: the start's test connections, the main data module, the
// chart-of-accounts service closing and reopening the connections, the generators' connections and
// the rule lookups all work on the same two attachments.
TEST_F(DMTest, UmaAnexacaoPorBaseNaExecucao) {
    criaContabil("2026", kCliente);
    criaBanco("TABDEF/TCE_PCASP.FDB", "pcasp", "INSERT INTO VERSAO (NROVERSAO) VALUES (2700);");
    settingsAno("2026");
    // The factory is static and is used while a TDM is being built, so it has to be set before the
    // block below.
    TDM::DefineFabricaPCASP(std::make_shared<FabricaQueLeEFecha>());
    // Puts the factory back when the test ends in any way, so that modules built by later tests
    // don't get this one.
    struct Restaura {
        ~Restaura() { TDM::DefineFabricaPCASP(nullptr); }
    } restaura;

    // The attachment counter is static too; the test looks only at what is added from here on,
    // after the databases have been created and filled.
    const long antes = TFDConnection::AttachmentsMade();
    {
        // The block destroys both modules before the last check, so that check also covers what
        // happens when they are taken down.
        TDM dm;
        TdmFD fd;
        // What a generation does next: the client row again, the layouts' statements on the
        // generators' connection, the rule lookups that close the rule connection after each one.
        dm.qrCliente.Close();
        dm.qrCliente.Open();
        RunSqlScript(fd.FDCnx,
                     "INSERT INTO CONFIG_VORM (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', 'X', 'S');");
        fd.FDCnx.Commit();
        for (int i = 0; i < 3; ++i) {
            TFDQuery(&dm.ConexaoPCASP).Open(QStringLiteral("SELECT NROVERSAO FROM VERSAO"));
            dm.ConexaoPCASP.Close();
        }
        EXPECT_EQ(dm.RETORNA_PARAMETRO("CONTAS", "X"), "S");

        // One attachment for the accounting database and one for the rule database, in spite of
        // the repeated closing and reopening. The engine's own count of 1 for each confirms that
        // none was left beside them.
        EXPECT_EQ(TFDConnection::AttachmentsMade() - antes, 2);
        EXPECT_EQ(anexos(dm.Conexao), "1");
        EXPECT_EQ(anexos(dm.ConexaoPCASP), "1");
        EXPECT_TRUE(caixas.empty());
    }
    // Taking the modules down made no further attachment.
    EXPECT_EQ(TFDConnection::AttachmentsMade() - antes, 2);
}
