/*
 * Checks how short codes such as "B" or "DA3" become folder and database paths, driven by the
 * settings file. The fixture points VORM_CONFIG_DIR at a temporary folder; a test writes VORM.INI
 * there, calls the lookup and may rewrite the file midway, because the settings are read again on
 * each call. Further tests cover the connection check, the reasons it gives for failing, and the
 * per-user copy of the settings under terminal services. Environment variables and installed hooks
 * outlive a test, so the fixture restores or clears them.
 */
#include "core/Caminho.h"

#include "core/data/ConvertError.h"
#include "core/data/GravaArquivo.h"
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <stdexcept>
#include <sys/stat.h>

namespace {

// Replaces the whole file and writes the bytes untouched, so "\r\n" stays as given. A failed
// ASSERT leaves only this helper: the test is marked as failed but goes on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// The marker keeps a file that cannot be opened apart from an empty one, which a plain empty
// result would not.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Sets environment variables for one test and puts the old values back.
class Env {
public:
    void set(const char* name, const QString& value) {
        // The old value has to be saved before it is overwritten.
        remember(name);
        qputenv(name, value.toUtf8());
    }
    void unset(const char* name) {
        remember(name);
        qunsetenv(name);
    }
    ~Env() {
        // A variable that was not set before is removed again instead of being left behind as an
        // empty one.
        for (const auto& [name, old] : saved)
            old.second ? qputenv(name.c_str(), old.first) : qunsetenv(name.c_str());
    }

private:
    void remember(const char* name) {
        // Only the first value seen is kept. APPDATA, for instance, is unset in SetUp and set
        // again later; saving on each change would restore a test value.
        if (!saved.count(name))
            saved[name] = {qgetenv(name), qEnvironmentVariableIsSet(name)};
    }
    // The bool records whether the variable existed, since qgetenv returns empty bytes both for an
    // unset variable and for an empty one.
    std::map<std::string, std::pair<QByteArray, bool>> saved;
};

// A settings folder of its own in a temporary folder, no terminal services around.
class CaminhoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        t = tmp.path();
        // The trailing slash is needed, as file names are appended directly.
        cfg = t + "/cfg/";
        ASSERT_TRUE(QDir().mkpath(cfg));
        env.set("VORM_CONFIG_DIR", cfg);
        // These variables influence the lookup, so values from the machine running the tests must
        // not reach it.
        for (const char* name : {"APPDATA", "USERDOMAIN", "VORM_TS_DOMAIN", "VORM_SERVER_EXE"})
            env.unset(name);
    }
    void TearDown() override {
        // The hooks are installed through free functions and would stay in force for the next
        // test. One of them captures a local counter by reference and must not be called after its
        // test has ended.
        DefineInstaladorExcecoes({});
        DefineContaBanco({});
    }

    // Each call replaces the file, so keys from an earlier call in the same test are gone.
    void settings(const QByteArray& text) { writeBytes(cfg + "VORM.INI", text); }

    QTemporaryDir tmp;
    QString t, cfg;
    // Declared last and therefore destroyed first: the variables are restored before the temporary
    // folder is removed.
    Env env;
};

struct Case {
    const char* code;
    QString expected;
};

void expectCodes(const std::vector<Case>& cases) {
    // EXPECT lets the remaining codes run after a mismatch, and the trace names the code that
    // failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Caminho(c.code), c.expected);
    }
}

TEST_F(CaminhoTest, ServerModeWindowsServer) {
    settings("[VORM]\r\n"
             "Ano=2025\r\n"
             "Servidor=srv\r\n"
             "ServidorFOTOS=fotosrv\r\n"
             "Diretorio_Servidor=" +
             (t + "/VORM_8/").toUtf8() +
             "\r\n"
             "Caminho_Base_Dados=D:\\Dados\\VORM_8\\Base\\\r\n"
             "Caminho_Base_Fotos=D:\\Fotos\\\r\n");
    // Folder as this computer sees it, written with "/". The value in db below is the server's own
    // view of its disk, written with "\".
    const QString ds = t + "/VORM_8/";
    const QString db = "D:\\Dados\\VORM_8\\Base\\";
    // The year is 2025. DA goes back one and DA3 three, to 2022. DS and BP go forward one, to
    // 2026, but with a digit they part: BP2 gives 2027 while DS2 goes back to 2023. TABDEF sits
    // right below VORM_8, so the Base part is dropped. A stray letter after B2A changes nothing,
    // yet DAX and other unknown codes give an empty path.
    expectCodes({
        {"D", ds + "ARQ2025/"},
        {"d", ds + "ARQ2025/"},
        {"DF", ds + "FOTOS/"},
        {"B", "srv:" + db + "ARQ2025\\"},
        {"BF", "fotosrv:D:\\Fotos\\FOTOS\\VORMFOTOS.FDB"},
        {"DA", ds + "ARQ2024/"},
        {"DA3", ds + "ARQ2022/"},
        {"da3", ds + "ARQ2022/"},
        {"DS", ds + "ARQ2026/"},
        {"DS2", ds + "ARQ2023/"},
        {"BA", "srv:" + db + "ARQ2024\\"},
        {"BA2", "srv:" + db + "ARQ2023\\"},
        {"BP", "srv:" + db + "ARQ2026\\"},
        {"Bp2", "srv:" + db + "ARQ2027\\"},
        {"BS", "srv:" + db + "ARQ2026\\"},
        {"BS3", "srv:" + db + "ARQ2022\\"},
        {"B2A", "srv:" + db + "ARQ2023\\"},
        {"B3A", "srv:" + db + "ARQ2022\\"},
        {"B4A", "srv:" + db + "ARQ2021\\"},
        {"B5A", "srv:" + db + "ARQ2020\\"},
        {"B2AX", "srv:" + db + "ARQ2023\\"},
        {"TD", ds + "TABDEF/"},
        {"tb", "srv:D:\\Dados\\VORM_8\\TABDEF\\"},
        {"BK", db + "ARQ2025\\"},
        {"BKF", "D:\\Fotos\\FOTOS\\VORMFOTOS.FDB"},
        {"BKA", db + "ARQ2024\\"},
        {"BKT", db + "ARQ2025\\TEMP\\"},
        {"BKAD", ds + "ARQ2025/BCK/"},
        {"BKAB", db + "ARQ2025\\BCK\\"},
        {"AP", ds},
        {"TPD", ds + "ARQ2025/TEMP/"},
        {"TPB", db + "ARQ2025\\TEMP\\"},
        {"DE", ds + "ARQ2025/EXPORTA/"},
        {"DI", ds + "ARQ2025/IMPORTA/"},
        {"RTM", ds + "RTM/"},
        {"EXE", ds},
        {"XYZ", ""},
        {"DAX", ""},
        {"", ""},
    });
    // The local folders these codes stand for exist afterwards.
    for (const char* sub :
         {"TABDEF", "ARQ2025/BCK", "ARQ2025/TEMP", "ARQ2025/EXPORTA", "ARQ2025/IMPORTA", "RTM"})
        EXPECT_TRUE(QFileInfo(ds + sub).isDir()) << sub;
}

TEST_F(CaminhoTest, ServerModeLinuxServer) {
    const QString ds = t + "/VORM_8/";
    // Covers a separate server and folder for TABDEF and an empty photo folder. The path ending in
    // vorm_8/x is cut after vorm_8, whatever its case, before TABDEF is added; /srv/tab has no
    // such part and gets TABDEF appended. The photo path already names an .fdb file and is used
    // whole, while the Windows test gives a folder and gets FOTOS\VORMFOTOS.FDB added.
    settings("[VORM]\r\n"
             "Ano=2025\r\n"
             "Servidor=srv\r\n"
             "ServidorTABDEF=tabsrv\r\n"
             "ServidorFOTOS=fotosrv\r\n"
             "SO_Servidor=LINUX\r\n"
             "Diretorio_Servidor=" +
             ds.toUtf8() +
             "\r\n"
             "Diretorio_Servidor_TABDEF=" +
             (t + "/outro/vorm_8/x").toUtf8() +
             "\r\n"
             "Diretorio_Servidor_FOTOS=\r\n"
             "Caminho_Base_Dados=/srv/dados/VORM_8/base/\r\n"
             "Caminho_Base_Dados_TABDEF=/srv/tab\r\n"
             "Caminho_Base_Fotos=/srv/fotos/VORMFOTOS.fdb\r\n");
    // Includes the server prefix, unlike db in the Windows test, so the codes that give a path
    // without it are spelled out in the table.
    const QString db = "srv:/srv/dados/VORM_8/base/";
    expectCodes({
        {"D", ds + "ARQ2025/"},
        {"DF", ds + "FOTOS/"},
        {"B", db + "ARQ2025/"},
        {"BA", db + "ARQ2024/"},
        {"BF", "fotosrv:/srv/fotos/VORMFOTOS.fdb"},
        {"BKF", "/srv/fotos/VORMFOTOS.fdb"},
        {"TB", "tabsrv:/srv/tab/TABDEF/"},
        {"TD", t + "/outro/vorm_8/TABDEF/"},
        {"BKT", "/srv/dados/VORM_8/base/ARQ2025/TEMP/"},
        {"BKAB", "/srv/dados/VORM_8/base/ARQ2025/BCK/"},
        {"TPB", "/srv/dados/VORM_8/base/ARQ2025/TEMP/"},
    });
}

TEST_F(CaminhoTest, LocalMode) {
    // Lies one level below VORM_8, so the rows can tell paths that keep the full folder from those
    // cut after VORM_8, such as EXE and TABDEF.
    const QString cbd = t + "/VORM_8/dados/";
    // SO_Servidor does not matter: without a server every path is on this computer.
    settings("[VORM]\r\nano=2025\r\nSO_Servidor=WINDOWS\r\nCaminho_Base_Dados=" + cbd.toUtf8() + "\r\n");
    const QString tabdef = t + "/VORM_8/TABDEF/";
    expectCodes({
        {"B", cbd + "ARQ2025/"},
        {"D", cbd + "ARQ2025/"},
        {"BK", cbd + "ARQ2025/"},
        {"BA", cbd + "ARQ2024/"},
        {"da", cbd + "ARQ2024/"},
        {"DA3", cbd + "ARQ2022/"},
        {"BA2", cbd + "ARQ2023/"},
        {"B2A", cbd + "ARQ2023/"},
        {"B4A", cbd + "ARQ2021/"},
        {"AP", cbd},
        {"BKAD", cbd + "ARQ2025/BCK/"},
        {"BKAB", cbd + "ARQ2025/BCK/"},
        {"TPB", cbd + "ARQ2025/TEMP/"},
        {"TPD", cbd + "ARQ2025/TEMP/"},
        {"DE", cbd + "ARQ2025/EXPORTA/"},
        {"DI", cbd + "ARQ2025/IMPORTA/"},
        {"RTM", cbd + "RTM/"},
        {"EXE", t + "/VORM_8/"},
    });
    // Without a server these codes lead to the TABDEF folder. That includes the unknown XYZ, which
    // gives an empty path in server mode, and BP or BS, which name another year there.
    for (const char* code :
         {"TD", "tb", "TB", "DF", "BF", "DS", "BS", "BP", "BP2", "B5A", "BKF", "BKA", "BKT", "XYZ"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Caminho(code), tabdef);
    }
    // Asking for these paths has created the folders.
    for (const char* sub : {"ARQ2025/BCK", "ARQ2025/TEMP", "ARQ2025/EXPORTA", "ARQ2025/IMPORTA", "RTM"})
        EXPECT_TRUE(QFileInfo(cbd + sub).isDir()) << sub;
}

TEST_F(CaminhoTest, LocalModeWithoutVorm8InTheDatabaseFolder) {
    // With no VORM_8 to cut at, TABDEF and EXE stay in the database folder itself. The missing
    // slash after base is supplied.
    settings("[VORM]\r\nano=2025\r\nCaminho_Base_Dados=" + (t + "/base").toUtf8() + "\r\n");
    EXPECT_EQ(Caminho("B"), t + "/base/ARQ2025/");
    EXPECT_EQ(Caminho("TB"), t + "/base/TABDEF/");
    EXPECT_EQ(Caminho("EXE"), t + "/base/");
}

TEST_F(CaminhoTest, YearKeyInEitherCaseAndReadOnEveryCall) {
    for (const char* key : {"ano", "Ano", "ANO"}) {
        SCOPED_TRACE(key);
        // The section name is in lower case as well, so neither it nor the key depends on case.
        settings(QByteArray("[vorm]\r\n") + key + "=2030\r\nCaminho_Base_Dados=/d/\r\n");
        EXPECT_EQ(Caminho("B"), "/d/ARQ2030/");
        EXPECT_EQ(Caminho("DA"), "/d/ARQ2029/");
    }
    settings("[VORM]\r\nano=2031\r\nCaminho_Base_Dados=/d/\r\n");
    EXPECT_EQ(Caminho("B"), "/d/ARQ2031/");
}

TEST_F(CaminhoTest, SettingsFileFoundIgnoringCase) {
    writeBytes(cfg + "vorm.ini", "[VORM]\r\nano=2026\r\nCaminho_Base_Dados=/d/\r\n");
    EXPECT_EQ(Caminho("B"), "/d/ARQ2026/");
    // Returns the name as spelled on disk, not the VORM.INI spelling.
    EXPECT_EQ(ArquivoIni(), cfg + "vorm.ini");
}

TEST_F(CaminhoTest, MissingSettingsFileTakesEveryDefault) {
    // No server, no folders, no year: local mode with empty pieces; nothing is created.
    EXPECT_EQ(Caminho("B"), "ARQ/");
    // No leading slash appears, so the empty folder makes these paths relative.
    EXPECT_EQ(Caminho("TB"), "TABDEF/");
    EXPECT_EQ(Caminho("AP"), "");
    // B merely pastes the year into the name, but DA has to subtract from it, and an empty year is
    // no number.
    EXPECT_THROW(Caminho("DA"), EConvertError);
}

TEST_F(CaminhoTest, Errors) {
    // A plain file where a folder is expected, so that creating RTM below it must fail.
    writeBytes(t + "/arquivo", "x");
    settings("[VORM]\r\nAno=dois mil\r\nServidor=srv\r\nDiretorio_Servidor=" + (t + "/arquivo/").toUtf8() +
             "\r\n");
    EXPECT_THROW(Caminho("DA"), EConvertError);
    EXPECT_THROW(Caminho("BP2"), EConvertError);
    EXPECT_THROW(Caminho("B3A"), EConvertError);
    // Here the year is used as text, so even "dois mil" passes; only the codes that calculate with
    // it throw.
    EXPECT_EQ(Caminho("B"), "srv:ARQdois mil\\");
    try {
        Caminho("RTM");
        // Without this line the test would pass when nothing is thrown.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Não é possível criar o diretório: " + t + "/arquivo/RTM/");
    }
}

TEST_F(CaminhoTest, TestaConexaoNeverRaises) {
    settings("[VORM]\r\nano=2025\r\nCaminho_Base_Dados=" + (t + "/").toUtf8() + "\r\n");
    EXPECT_FALSE(TestaConexao("VORM2025.FDB", "D"));
    // The check must not create the database it was asked about.
    EXPECT_FALSE(QFile::exists(t + "/ARQ2025/VORM2025.FDB"));
    settings("[VORM]\r\nano=x\r\nCaminho_Base_Dados=" + (t + "/").toUtf8() + "\r\n");
    // The year x makes the DA path throw, as in the test above; the caller sees false instead.
    EXPECT_FALSE(TestaConexao("VORM2025.FDB", "DA"));
}

TEST_F(CaminhoTest, TestaConexaoOpensAnExistingDatabase) {
    const TempDatabase db({}, "base.fdb");
    // The connection check takes user and password from this hook, so it has to be set before the
    // first call.
    DefineContaBanco([] { return ContaBanco{TempDatabase::user(), TempDatabase::password()}; });
    // The exercise's folder holds the database under another letter case.
    ASSERT_TRUE(QDir().mkpath(t + "/arq2025"));
    ASSERT_TRUE(QFile::link(db.path(), t + "/arq2025/vorm2025.fdb"));
    settings("[VORM]\r\nano=2025\r\nCaminho_Base_Dados=" + (t + "/").toUtf8() + "\r\n");
    EXPECT_TRUE(TestaConexao("VORM2025.FDB", "D"));
    EXPECT_TRUE(TestaConexao("VORM2025.FDB", "b"));
    // The first name is missing from the 2025 folder; in the next line DA points to the 2024
    // folder, which was not created.
    EXPECT_FALSE(TestaConexao("VORM2024.FDB", "D"));
    EXPECT_FALSE(TestaConexao("VORM2025.FDB", "DA"));
}

// Without the database folder in the settings the path would be relative: a database that happens
// to lie under the current folder must not be taken for the suite's.
TEST_F(CaminhoTest, TestaConexaoNeedsTheDatabaseFolderInTheSettings) {
    const TempDatabase db({}, "base.fdb");
    DefineContaBanco([] { return ContaBanco{TempDatabase::user(), TempDatabase::password()}; });
    ASSERT_TRUE(QDir().mkpath(t + "/ARQ2025"));
    ASSERT_TRUE(QFile::link(db.path(), t + "/ARQ2025/VORM2025.FDB"));
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(t));
    // Restores the current folder when the test ends, also when an ASSERT leaves early. The change
    // affects the whole process, and the folder it points to is about to be deleted.
    struct Volta {
        QString pasta;
        ~Volta() { QDir::setCurrent(pasta); }
    } volta{antes};

    const QString semChave =
        "a pasta das bases de dados não está definida: preencha a chave Caminho_Base_Dados da "
        "seção [VORM] do arquivo de configuração " +
        cfg + "VORM.INI.";
    // A key holding only blanks counts as missing.
    for (const QByteArray& texto : {QByteArray("[VORM]\r\nano=2025\r\n"),
                                    QByteArray("[VORM]\r\nano=2025\r\nCaminho_Base_Dados=  \r\n")}) {
        settings(texto);
        EXPECT_FALSE(TestaConexao("VORM2025.FDB", "D"));
        EXPECT_EQ(MotivoFalhaConexao("VORM2025.FDB", "D"), semChave);
    }
    // The rule database on a server has a folder of its own, which defaults to the databases' one.
    settings("[VORM]\r\nano=2025\r\nServidor=srv\r\n");
    // With a server the message names the TABDEF key, because that is the one to fill in for this
    // code.
    EXPECT_EQ(ConfiguracaoBancoAusente("TB"),
              QString(semChave).replace("Caminho_Base_Dados", "Caminho_Base_Dados_TABDEF"));
    // TB is now satisfied by its own key, while B still lacks the general one: the TABDEF folder
    // does not stand in for it.
    settings("[VORM]\r\nano=2025\r\nServidor=srv\r\nCaminho_Base_Dados_TABDEF=/srv/VORM_8/\r\n");
    EXPECT_EQ(ConfiguracaoBancoAusente("TB"), "");
    EXPECT_EQ(ConfiguracaoBancoAusente("B"), semChave);
    // An exercise that is no year names no accounting database; the rule database has none.
    for (const char* ano : {"abc", " ", "2O26"}) {
        SCOPED_TRACE(ano);
        settings(QByteArray("[VORM]\r\nano=") + ano + "\r\nCaminho_Base_Dados=/d/\r\n");
        EXPECT_EQ(ConfiguracaoBancoAusente("B"), "a chave ano da seção [VORM] do arquivo de configuração " + cfg +
                                                     "VORM.INI não traz um exercício válido: \"" +
                                                     QString(ano).trimmed() + "\".");
        EXPECT_EQ(ConfiguracaoBancoAusente("TB"), "");
    }

    // A missing file is reported as such, before any key is looked at.
    QFile::remove(cfg + "VORM.INI");
    EXPECT_EQ(MotivoFalhaConexao("VORM2025.FDB", "D"),
              "o arquivo de configuração " + cfg + "VORM.INI não foi encontrado.");

    settings("[VORM]\r\nano=2025\r\nCaminho_Base_Dados=" + (t + "/").toUtf8() + "\r\n");
    // An empty text means there is no reason to report.
    EXPECT_EQ(MotivoFalhaConexao("VORM2025.FDB", "D"), "");
}

TEST_F(CaminhoTest, DatabasePathFoundIgnoringCaseInLocalMode) {
    ASSERT_TRUE(QDir().mkpath(t + "/arq2025"));
    // Only the name is looked up, so an empty file will do.
    writeBytes(t + "/arq2025/vorm2025.fdb", "");
    settings("[VORM]\r\nano=2025\r\nCaminho_Base_Dados=" + (t + "/").toUtf8() + "\r\n");
    // The existing file gives the spelling on disk; the 2024 one, which does not exist, keeps the
    // configured spelling.
    EXPECT_EQ(CaminhoBanco("B", "VORM2025.FDB"), t + "/arq2025/vorm2025.fdb");
    EXPECT_EQ(CaminhoBanco("BA", "VORM2024.FDB"), t + "/ARQ2024/VORM2024.FDB");
    settings("[VORM]\r\nano=2025\r\nServidor=srv\r\nCaminho_Base_Dados=" + (t + "/").toUtf8() + "\r\n");
    // With a server the path belongs to another machine, so the local disk is not searched
    // although the file is there. The separators are mixed: the folder comes from the settings as
    // written, and "\" is the default for a server.
    EXPECT_EQ(CaminhoBanco("B", "VORM2025.FDB"), "srv:" + t + "/ARQ2025\\VORM2025.FDB");
}

TEST_F(CaminhoTest, ExceptionHandlerInstalledOnEveryLookup) {
    int calls = 0;
    DefineInstaladorExcecoes([&] { ++calls; });
    CaminhoIni("VORM.INI");
    Caminho("B");
    // One call each: Caminho must not run the hook more than once, even though it needs the
    // settings as well.
    EXPECT_EQ(calls, 2);
    // The suite's server program runs without it.
    env.set("VORM_SERVER_EXE", NomeExecutavel().toUpper());
    CaminhoIni("VORM.INI");
    EXPECT_EQ(calls, 2);
}

// Terminal services: each user works on a copy of the settings file under APPDATA.
class CaminhoIniTerminalServicesTest : public CaminhoTest {
protected:
    // The base SetUp has to come first: it fills t and unsets APPDATA, which would undo the line
    // below.
    void SetUp() override {
        CaminhoTest::SetUp();
        appData = t + "/appdata";
        env.set("APPDATA", appData);
        user = appData + "/Corvella/VORM_8/";
    }
    QString appData, user;
};

TEST_F(CaminhoIniTerminalServicesTest, OffMeansTheInstallFolderWhateverIsUnderAppData) {
    settings("[VORM]\r\nTERMINAL_SERVICES=N\r\n");
    // The user's copy exists here, which shows that the switch decides and not the presence of a
    // copy.
    ASSERT_TRUE(QDir().mkpath(user));
    writeBytes(user + "VORM.INI", "[VORM]\r\n");
    EXPECT_EQ(CaminhoIni("VORM.INI"), cfg);
}

TEST_F(CaminhoIniTerminalServicesTest, FirstStartCopiesLaterStartsKeepTheCopy) {
    // The blanks around S must not keep the switch from being recognised.
    const QByteArray original = "[VORM]\r\nTERMINAL_SERVICES= S \r\nano=2026\r\n";
    settings(original);
    EXPECT_EQ(CaminhoIni("VORM.INI"), user);
    EXPECT_EQ(readBytes(user + "VORM.INI"), original);

    // The edited copy lacks the TERMINAL_SERVICES key, yet the user folder is still chosen: the
    // switch is read from the install folder's file.
    const QByteArray edited = "[VORM]\r\nano=2027\r\n";
    writeBytes(user + "VORM.INI", edited);
    EXPECT_EQ(CaminhoIni("VORM.INI"), user);
    EXPECT_EQ(readBytes(user + "VORM.INI"), edited);

    // The second argument forces a new copy, which discards the user's edits.
    EXPECT_EQ(CaminhoIni("VORM.INI", true), user);
    EXPECT_EQ(readBytes(user + "VORM.INI"), original);

    // A forced copy that cannot be written keeps the user's copy whole and falls back.
    struct SemFalha {
        // Clears the simulated failure even if the test stops early, so later writes work again.
        ~SemFalha() { GravaArquivoTeste::DefineFalha({}); }
    } limpa;
    writeBytes(user + "VORM.INI", edited);
    GravaArquivoTeste::DefineFalha([](const QString&) { return ENOSPC; });
    EXPECT_EQ(CaminhoIni("VORM.INI", true), cfg);
    EXPECT_EQ(readBytes(user + "VORM.INI"), edited);
    // Hidden files are listed too, so a partly written leftover next to the copy would be noticed.
    EXPECT_EQ(QDir(user).entryList(QDir::Files | QDir::Hidden), QStringList{"VORM.INI"});
}

// The settings file holds passwords: a private file stays private in the user's copy, also when
// the copy is made again, and a copy an earlier version left readable by others is narrowed.
TEST_F(CaminhoIniTerminalServicesTest, ThePerUserCopyKeepsTheOwnerOnlyMode) {
    settings("[VORM]\r\nTERMINAL_SERVICES=S\r\n[FLUXO]\r\nSenhaArquivos=segredo\r\n");
    const auto modo = [](const QString& p) {
        struct stat st {};
        // The mask drops the file type and leaves the permission bits; -1 matches no mode, so a
        // missing file fails the comparison.
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    const auto poe = [](const QString& p, int m) { return ::chmod(QFile::encodeName(p).constData(), m) == 0; };
    const int privado = 0600, todos = 0644;
    ASSERT_TRUE(poe(cfg + "VORM.INI", privado));
    EXPECT_EQ(CaminhoIni("VORM.INI"), user);
    EXPECT_EQ(modo(user + "VORM.INI"), privado);

    // Widens the copy by hand before a forced copy; the next block does the same without forcing.
    // Both must end up with the source's 0600.
    ASSERT_TRUE(poe(user + "VORM.INI", todos));
    EXPECT_EQ(CaminhoIni("VORM.INI", true), user);
    EXPECT_EQ(modo(user + "VORM.INI"), privado);

    ASSERT_TRUE(poe(user + "VORM.INI", todos));
    EXPECT_EQ(CaminhoIni("VORM.INI"), user);
    EXPECT_EQ(modo(user + "VORM.INI"), privado);

    // A source readable by everyone gives such a copy; an owner-only copy stays so.
    ASSERT_TRUE(poe(cfg + "VORM.INI", todos));
    // Without forcing, the narrower mode of the existing copy wins over the source's 0644. Only
    // the forced copy below takes the wider mode.
    EXPECT_EQ(CaminhoIni("VORM.INI"), user);
    EXPECT_EQ(modo(user + "VORM.INI"), privado);
    EXPECT_EQ(CaminhoIni("VORM.INI", true), user);
    EXPECT_EQ(modo(user + "VORM.INI"), todos);
}

TEST_F(CaminhoIniTerminalServicesTest, FallsBackToTheInstallFolder) {
    settings("[VORM]\r\nTERMINAL_SERVICES=S\r\n");
    // The per-user folder cannot be created (APPDATA is a file).
    writeBytes(appData, "x");
    EXPECT_EQ(CaminhoIni("VORM.INI"), cfg);
    // No APPDATA at all.
    env.unset("APPDATA");
    EXPECT_EQ(CaminhoIni("VORM.INI"), cfg);
    // Nothing to copy.
    env.set("APPDATA", t + "/outro");
    // No OUTRO.INI exists in the install folder, so the user folder is not returned for it.
    EXPECT_EQ(CaminhoIni("OUTRO.INI"), cfg);
}

TEST_F(CaminhoIniTerminalServicesTest, CityFolderInThePerUserCopy) {
    // Has no trailing slash, which the lookup accepts. The folder above VORM_8 supplies the city,
    // and its blank becomes an underscore in the per-user path.
    const QString install = t + "/Corvella/SAO PAULO/VORM_8";
    env.set("VORM_CONFIG_DIR", install);
    ASSERT_TRUE(QDir().mkpath(install));
    writeBytes(install + "/VORM.INI",
               "[VORM]\r\nTERMINAL_SERVICES=S\r\nTERMINAL_SERVICES_INSTALL_CORVELLA_CIDADE_VORM_EXES=S\r\n");
    EXPECT_EQ(CaminhoIni("VORM.INI"), appData + "/Corvella/SAO_PAULO/VORM_8/");

    // Users of the configured domain get the city folder without the key.
    writeBytes(install + "/VORM.INI", "[VORM]\r\nTERMINAL_SERVICES=S\r\n");
    // A fresh APPDATA keeps the copy made above out of this part. With neither the key nor a
    // domain, the city is left out.
    env.set("APPDATA", t + "/dominio");
    EXPECT_EQ(CaminhoIni("VORM.INI"), t + "/dominio/Corvella/VORM_8/");
    env.set("VORM_TS_DOMAIN", "pmsp");
    // Differs from the configured domain in case and surrounding blanks, and still has to match
    // it.
    env.set("USERDOMAIN", " PMSP ");
    EXPECT_EQ(CaminhoIni("VORM.INI"), t + "/dominio/Corvella/SAO_PAULO/VORM_8/");
}

} // namespace
