/*
 * Exercises Firebird scripts, backup, restore and maintenance on two levels. The first three tests
 * call text functions on plain strings: splitting a connection string, naming versions, hiding
 * account names in progress lines. The others work on a temporary database that the fixture fills
 * with two rows and hands over through setParamsConfig before anything runs. They read the outcome
 * back over a separate connection, so they see what was really committed. A failing script returns
 * false, while a failing backup or restore raises EDatabaseError; each leaves its text in an error
 * field of its own.
 */
#include "core/data/FDScripts.h"

#include "core/data/DatabaseError.h"
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives the first column of the first row as text, so counts are compared with strings such as
// "2". The connection is declared before the query that borrows its pointer, and is therefore
// destroyed after it.
QString contagem(const TempDatabase& db, const QString& sql) {
    auto c = db.connect();
    TFDQuery q(c.get());
    q.Open(sql);
    return q.Fields(0).AsString();
}

// The fields must be filled before setParamsConfig, which splits Server_Port_Database into server,
// port and database.
void configura(TFDScripts& s, const QString& banco) {
    s._paramsConfig.Server_Port_Database = banco;
    s._paramsConfig.User_Name = TempDatabase::user();
    s._paramsConfig.Password = TempDatabase::password();
    s.setParamsConfig();
}

} // namespace

TEST(FDScripts, DivideServidorPortaBanco) {
    // A missing port becomes "3050" and a missing server stays empty. The colon of a drive letter
    // does not separate a server: "C:\Dados\VORM2026.FDB" is a database as a whole, whereas in
    // "servidor:/srv/vorm/VORM2026.FDB" the text before the colon is the server.
    const struct {
        const char *texto, *servidor, *porta, *banco;
    } casos[] = {
        {"servidor/3051:C:\\Dados\\VORM2026.FDB", "servidor", "3051", "C:\\Dados\\VORM2026.FDB"},
        {"C:\\Dados\\VORM2026.FDB", "", "3050", "C:\\Dados\\VORM2026.FDB"},
        {"127.0.0.1/37051:/srv/vorm/VORM2026.FDB", "127.0.0.1", "37051", "/srv/vorm/VORM2026.FDB"},
        {"servidor:/srv/vorm/VORM2026.FDB", "servidor", "3050", "/srv/vorm/VORM2026.FDB"},
        {"/srv/vorm/VORM2026.FDB", "", "3050", "/srv/vorm/VORM2026.FDB"},
        {"a:b:c", "", "3050", "a:b:c"}, // two ":" without a backslash: a database name
        {"VORM", "", "3050", "VORM"},
    };
    for (const auto& c : casos) {
        // A new object for each row, so a server or port from the row before cannot hide a value
        // that was not set.
        TFDScripts s;
        s._paramsConfig.Server_Port_Database = QString::fromLatin1(c.texto);
        s.setParamsConfig();
        EXPECT_EQ(s.vServer, QString::fromLatin1(c.servidor)) << c.texto;
        EXPECT_EQ(s.vPort, QString::fromLatin1(c.porta)) << c.texto;
        EXPECT_EQ(s.pDatabase(), QString::fromLatin1(c.banco)) << c.texto;
    }
}

TEST(FDScripts, FamiliasDeVersao) {
    // The client version, where one is required, is the text between "-V" and the first space:
    // "WI-V2.5.9.27139 Firebird 2.5" gives "2.5.9.27139". It stays empty for the 3.0 server and
    // for an unknown family.
    const struct {
        const char *versao, *desc, *sigla, *cliente;
    } servidores[] = {
        {"LI-V3.0.11.33637 Firebird 3.0", "FireBird 3.0", "FB30", ""},
        {"WI-V2.5.9.27139 Firebird 2.5", "FireBird 2.5", "FB25", "2.5.9.27139"},
        {"WI-V5.0.1.1469 Firebird 5.0", "FireBird 5.0", "FB50", "5.0.1.1469"},
        {"LI-V6.0.0.1 Firebird 6.0", "12.0", "12.0", ""}, // unknown: the database's structure
    };
    for (const auto& c : servidores) {
        TGetParams p;
        // Has to be set before the call, because an unknown server takes its description and short
        // name from here: version 6.0 ends with "12.0" in both.
        p.GetODS = "12.0";
        TFDScripts::FamiliaServidor(QString::fromLatin1(c.versao), p);
        EXPECT_EQ(p.GetDescFD, QString::fromLatin1(c.desc)) << c.versao;
        EXPECT_EQ(p.GetSiglaFD, QString::fromLatin1(c.sigla)) << c.versao;
        EXPECT_EQ(p.GetVrsFBClientRequired, QString::fromLatin1(c.cliente)) << c.versao;
    }
    // The number after the point counts: "12.2" is named as 3.0, but "12.0" is not, and keeps its
    // raw number as the short name.
    const struct {
        const char *ods, *desc, *sigla;
    } estruturas[] = {
        {"12.2", "FireBird 3.0", "FB30"},
        {"11.2", "FireBird 2.5", "FB25"},
        {"13.1", "FireBird 5.0", "FB50"},
        {"12.0", "FireBird OSD 12.0", "12.0"},
    };
    for (const auto& c : estruturas) {
        TGetParams p;
        TFDScripts::FamiliaODS(QString::fromLatin1(c.ods), p);
        EXPECT_EQ(p.GetDescODS, QString::fromLatin1(c.desc)) << c.ods;
        EXPECT_EQ(p.GetSiglaODS, QString::fromLatin1(c.sigla)) << c.ods;
    }
}

// SYSDBA and the configured user name each become five asterisks, whatever their length. The match
// is case-sensitive, so "sysdba" passes unchanged, and true as the second argument turns the
// hiding off.
TEST(FDScripts, LinhaDeProgressoEscondeContas) {
    TFDScripts s;
    s._paramsConfig.User_Name = "VDBTQYU2";
    EXPECT_EQ(s.LinhaProgresso("gbak: SYSDBA e VDBTQYU2 ligados", false), "gbak: ***** e ***** ligados");
    EXPECT_EQ(s.LinhaProgresso("gbak: sysdba minúsculo", false), "gbak: sysdba minúsculo");
    EXPECT_EQ(s.LinhaProgresso("gbak: SYSDBA", true), "gbak: SYSDBA");
}

// Gives each test a database of its own with rows 1 and 2, so a test may change or restore it
// without affecting the next.
class FDScriptsBanco : public ::testing::Test {
protected:
    void SetUp() override {
        db.exec("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, TEXTO VARCHAR(40));"
                "INSERT INTO T VALUES (1, 'um'); INSERT INTO T VALUES (2, 'dois');");
        configura(s, db.path());
    }
    // Declared before s, so the database is still there when s is destroyed.
    TempDatabase db{QStringList{}};
    TFDScripts s;
};

// A transactional script whose second statement fails: the first is undone, the error names the
// line where the failing statement starts, then "Erro script " and the number.
TEST_F(FDScriptsBanco, ErroDeScriptDesfazATransacao) {
    const QString script = "INSERT INTO T VALUES (3, 'tres');\n"
                           "\n"
                           "INSERT INTO T VALUES (1, 'repetido');\n"
                           "INSERT INTO T VALUES (4, 'quatro');\n";
    EXPECT_FALSE(s.execScripts(script, 7, true, true, QString()));
    // Only the two rows of the fixture: row 3 was inserted and then undone, and row 4 left no
    // trace either.
    EXPECT_EQ(contagem(db, "SELECT COUNT(*) FROM T"), "2");
    EXPECT_TRUE(s.pErrorScriptExec.startsWith("Linha 3: ")) << s.pErrorScriptExec.toStdString();
    EXPECT_TRUE(s.pErrorScriptExec.contains("PRIMARY")) << s.pErrorScriptExec.toStdString();
    EXPECT_TRUE(s.pErrorScriptExec.endsWith("\rErro script 7")) << s.pErrorScriptExec.toStdString();
    EXPECT_EQ(s.FNroScriptExec, 7);

    // Without a transaction the good statements stay and the result is true; the error is kept.
    EXPECT_TRUE(s.execScripts(script, 8, false, true, QString()));
    // Rows 1 and 2 plus 3 and 4. The run goes on after the failing statement, and row 3 can be
    // inserted again because the first run was rolled back.
    EXPECT_EQ(contagem(db, "SELECT COUNT(*) FROM T"), "4");
    EXPECT_TRUE(s.pErrorScriptExec.startsWith("Linha 3: "));
    // The text of the earlier run is replaced, not extended, and the script number is added in the
    // transactional case alone.
    EXPECT_FALSE(s.pErrorScriptExec.contains("Erro script"));

    // A blank script succeeds without counting as a run: the number stays at 8, not 9.
    EXPECT_TRUE(s.execScripts("   ", 9, true, true, QString()));
    EXPECT_EQ(s.FNroScriptExec, 8);
}

// "!" and "&" reach the database as written; a script's own COMMIT ends its transaction there, so
// only what follows it is undone when a later statement fails.
TEST_F(FDScriptsBanco, TextoLiteralECommitProprio) {
    // Row 6 is inserted once after the COMMIT and then repeated, so the failure undoes its first
    // insertion too. ":NOME" inside the quotes must not be taken for a parameter.
    EXPECT_FALSE(s.execScripts("INSERT INTO T VALUES (5, 'A & B !x! :NOME');\nCOMMIT;\n"
                               "INSERT INTO T VALUES (6, 'seis');\nINSERT INTO T VALUES (6, 'repetido');",
                               1, true, true, QString()));
    EXPECT_EQ(contagem(db, "SELECT TEXTO FROM T WHERE ID = 5"), "A & B !x! :NOME");
    // Rows 1, 2 and 5: the part before COMMIT stays, the part after it is rolled back.
    EXPECT_EQ(contagem(db, "SELECT COUNT(*) FROM T"), "3");
}

// Backup then restore gives back the rows of the moment of the backup.
TEST_F(FDScriptsBanco, CopiaERestauracaoIdaEVolta) {
    QTemporaryDir pasta;
    const QString copia = pasta.filePath("BACKUP.FBK");
    QStringList linhas;
    ASSERT_TRUE(s.execBackup(copia, false, &linhas));
    EXPECT_TRUE(QFile::exists(copia));
    // The name with ".parcial" must be gone once the backup is complete, leaving just the finished
    // copy.
    EXPECT_FALSE(QFile::exists(copia + ".parcial"));
    EXPECT_FALSE(linhas.isEmpty());
    for (const QString& l : linhas)
        EXPECT_FALSE(l.contains("SYSDBA")) << l.toStdString();

    // One deletion, one update and one insertion, so a restore that merged with the current rows
    // instead of replacing them would show in the list below.
    db.exec("DELETE FROM T WHERE ID = 1; UPDATE T SET TEXTO = 'mudou'; INSERT INTO T VALUES (9, 'nove');");
    ASSERT_TRUE(s.execRestore(copia, false, nullptr));
    EXPECT_EQ(contagem(db, "SELECT LIST(ID || '=' || TEXTO, ',') FROM (SELECT * FROM T ORDER BY ID)"),
              "1=um,2=dois");
    EXPECT_FALSE(QFile::exists(db.path() + ".restaurando"));

    // The structure and the server are named separately: this database has structure 12.0, which
    // has no family name, while the server further down is recognised as FB30.
    EXPECT_EQ(s.getVrsDB(), "FireBird OSD 12.0");
    EXPECT_EQ(s._getParams.GetODS, "12.0");
    EXPECT_EQ(s._getParams.GetDescPageSize, "Pag. " + s._getParams.GetPageSize);
    EXPECT_TRUE(s.execSweep(false, nullptr));
    EXPECT_TRUE(s.execAnalyze(false, nullptr));
    EXPECT_TRUE(s.getVrsFD().contains("3.0"));
    EXPECT_EQ(s._getParams.GetSiglaFD, "FB30");
}

// A target that cannot be written and a file that is not a backup: an error with the server's
// message, no file left behind, the database as it was.
TEST_F(FDScriptsBanco, AlvoInvalidoEArquivoQueNaoECopia) {
    const QString semPasta = db.folder() + "/nao/existe/BACKUP.FBK";
    // A target that cannot be written raises, but a blank name, tried below, just returns false.
    EXPECT_THROW(s.execBackup(semPasta, false, nullptr), EDatabaseError);
    EXPECT_FALSE(s.pErrorBackupExec.isEmpty());
    EXPECT_FALSE(QFile::exists(semPasta));
    EXPECT_FALSE(s.execBackup("  ", false, nullptr));

    QTemporaryDir pasta;
    const QString falsa = pasta.filePath("FALSA.FBK");
    {
        // The inner block closes the file, so its bytes are on disk before the restore reads it.
        QFile f(falsa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto não é uma cópia de segurança\n");
    }
    EXPECT_THROW(s.execRestore(falsa, false, nullptr), EDatabaseError);
    EXPECT_FALSE(s.pErrorRestoreExec.isEmpty());
    EXPECT_FALSE(QFile::exists(db.path() + ".restaurando"));
    // The restore fails before the current database is replaced, so both rows are still readable.
    EXPECT_EQ(contagem(db, "SELECT COUNT(*) FROM T"), "2");
}
