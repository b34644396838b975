// The reasons a user meets, in Portuguese: the common ones alone, with the file, field or value the
// original named; the rest as it came.
#include "core/data/MotivoErro.h"
#include "core/data/DatabaseError.h"
#include "core/data/FDQuery.h"
#include "tools/banco/TempDatabase.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

// Each original goes through MotivoEmPortugues and must give the expected text. Where an original
// names a file, field or value, the translation keeps it: the "lock" error on VORM2026.FDB becomes
// the "em uso" reason followed by that path in quotes.
TEST(MotivoErro, TabelaDeMotivos) {
    struct Caso {
        QString original, esperado;
    };
    // Marks an original that must come back unchanged, which saves repeating the long text as its
    // own expected value.
    const QString igual = QStringLiteral("<igual>");
    // Near misses stand beside the translated cases. "arithmetic exception, numeric overflow, or
    // string truncation" opens both numeric and text errors, so the lines after it decide:
    // "numeric value is out of range" or "Integer overflow" gives the range reason, while "string
    // right truncation" leaves the whole message as it came. In the same way an "open" error is
    // translated for a missing file but not for a directory.
    const Caso casos[] = {
        // system reasons, alone or inside a longer text
        {"No space left on device", "não há espaço livre no disco"},
        {"Disk quota exceeded", "não há espaço livre no disco"},
        {"Read-only file system", "o disco é somente leitura"},
        {"Permission denied", "permissão negada"},
        {"Operation not permitted", "permissão negada"},
        {"No such file or directory", "arquivo ou pasta não encontrado"},
        {"Device or resource busy", "arquivo em uso por outro programa"},
        {"Numerical result out of range", "valor fora da faixa permitida"},
        {"Não foi possível abrir o arquivo \"/x/a.txt\": Permission denied",
         "Não foi possível abrir o arquivo \"/x/a.txt\": permissão negada"},
        // the engine: a file held elsewhere, missing, read-only; permissions
        {"I/O error during \"lock\" operation for file \"/b/ARQ2026/VORM2026.FDB\"\n-Database already opened "
         "with engine instance, incompatible with current",
         "banco de dados em uso por outro programa: \"/b/ARQ2026/VORM2026.FDB\""},
        {"I/O error during \"open\" operation for file \"/b/nao.fdb\"\n-Error while trying to open file\n-No "
         "such file or directory",
         "arquivo ou pasta não encontrado: \"/b/nao.fdb\""},
        {"I/O error during \"open\" operation for file \"/b/x.fdb\"\n-Error while trying to open file\n-Is a "
         "directory",
         igual},
        {"no permission for read-write access to database /b/VORM2026.FDB",
         "o banco de dados \"/b/VORM2026.FDB\" é somente leitura (sem permissão de gravação)"},
        {"attempted update on read-only database", "o banco de dados é somente leitura"},
        {"no permission for SELECT access to TABLE CADCLI",
         "permissão negada no banco de dados (SELECT em CADCLI)"},
        // out of range
        {"arithmetic exception, numeric overflow, or string truncation\n-numeric value is out of range",
         "valor numérico fora da faixa permitida"},
        {"Integer overflow.  The result of an integer operation caused the most significant bit of the "
         "result to carry.",
         "valor numérico fora da faixa permitida"},
        {"arithmetic exception, numeric overflow, or string truncation\n-Integer overflow.  The result of an "
         "integer operation caused the most significant bit of the result to carry.",
         "valor numérico fora da faixa permitida"},
        {"arithmetic exception, numeric overflow, or string truncation\n-string right truncation\n-expected "
         "length 2, actual 3",
         igual},
        // an engine message a longer text leads to after ": "
        {"Falha ao gerar o arquivo BALANCONT.xml (balancont): Integer overflow.  The result of an integer "
         "operation caused the most significant bit of the result to carry.",
         "Falha ao gerar o arquivo BALANCONT.xml (balancont): valor numérico fora da faixa permitida"},
        {"VALOR INVÁLIDO NO REGISTRO 2, ELEMENTO lat: 'abc' is not a valid floating point value",
         "VALOR INVÁLIDO NO REGISTRO 2, ELEMENTO lat: 'abc' não é um número válido"},
        // required field
        {"validation error for column \"TABEMPRESA\".\"NOME\", value \"*** null ***\"",
         "campo obrigatório não preenchido: NOME"},
        {"Field value required. Field: PK_CONPLA_TCE_MES",
         "campo obrigatório não preenchido: PK_CONPLA_TCE_MES"},
        {"Field 'NOME' must have a value", "campo obrigatório não preenchido: NOME"},
        // not a number, not a date
        {"'1,2,3' is not a valid floating point value", "'1,2,3' não é um número válido"},
        {"'12ab' is not a valid integer value", "'12ab' não é um número válido"},
        {"'31/02/2026' is not a valid date", "'31/02/2026' não é uma data válida"},
        {"conversion error from string \"abc\"", "\"abc\" não é um número nem uma data válida"},
        // the rest, and texts already in Portuguese
        {"Table unknown\nFOO\nAt line 1", igual},
        {"Unable to complete network request to host \"srv\"", igual},
        {"Base de Dados do sistema não encontrada", igual},
        {"", igual},
    };
    for (const Caso& c : casos) {
        // Adds the original to the report of both checks below, which otherwise wouldn't tell
        // which case failed.
        SCOPED_TRACE(c.original.toStdString());
        // Replaces the marker with the original itself, so the second check also has a real text
        // to pass in.
        const QString esperado = c.esperado == igual ? c.original : c.esperado;
        EXPECT_EQ(MotivoEmPortugues(c.original), esperado);
        // A message may already be translated when it gets here, so "permissão negada", for one,
        // must match no rule that would change it again.
        EXPECT_EQ(MotivoEmPortugues(esperado), esperado); // twice does no harm
    }
}

// Several errno values share one reason, such as EACCES with EPERM and EBUSY with ETXTBSY. EISDIR
// has no Portuguese text and falls back to strerror, whose result is in the locale's encoding and
// is therefore read with fromLocal8Bit, unlike the UTF-8 literals of the table.
TEST(MotivoErro, NumerosDoSistema) {
    const std::pair<int, const char*> casos[] = {
        {ENOSPC, "não há espaço livre no disco"},
        {EDQUOT, "não há espaço livre no disco"},
        {EROFS, "o disco é somente leitura"},
        {EACCES, "permissão negada"},
        {EPERM, "permissão negada"},
        {ENOENT, "arquivo ou pasta não encontrado"},
        {EBUSY, "arquivo em uso por outro programa"},
        {ETXTBSY, "arquivo em uso por outro programa"},
        {ERANGE, "valor fora da faixa permitida"},
    };
    // The errno is added to the failure message because two numbers can expect the same text.
    for (const auto& [erro, texto] : casos)
        EXPECT_EQ(MotivoSistema(erro), QString::fromUtf8(texto)) << erro;
    // the rest: the system's own text
    EXPECT_EQ(MotivoSistema(EISDIR), QString::fromLocal8Bit(std::strerror(EISDIR)));
}

// The engine's own messages, as the data layer reports them, come out in Portuguese.
TEST(MotivoErro, MensagensDoMotor) {
    const TempDatabase db(QStringList{});
    // ID refuses NULL and N has a limited range and takes only numbers, so each statement below
    // breaks one rule of one column.
    db.exec(QStringLiteral("CREATE TABLE MOTIVO (ID INTEGER NOT NULL, N NUMERIC(9,2), D DATE);"));
    auto c = db.connect();
    // Runs one statement and returns the translated engine message, or "<sem erro>" if the engine
    // accepts it, which then fails the comparison. Only EDatabaseError is caught; another
    // exception type would fail the test by itself.
    const auto motivo = [&](const char* sql) {
        try {
            TFDQuery(c.get()).ExecSQL(QString::fromLatin1(sql));
        } catch (const EDatabaseError& e) {
            // Takes the message as the data layer carries it, so a change in how that layer words
            // or joins engine errors shows up here, while the fixed texts of the table above would
            // still pass.
            return MotivoEmPortugues(e.message());
        }
        return QStringLiteral("<sem erro>");
    };
    // Firebird keeps NUMERIC(9,2) as a 32-bit integer scaled by 100. 3000000000 would need
    // 300000000000, far above the limit of 2147483647.
    EXPECT_EQ(motivo("INSERT INTO MOTIVO (ID, N) VALUES (1, 3000000000)"),
              "valor numérico fora da faixa permitida");
    // The engine names table and column in its validation error; only the column, ID, is left in
    // the translation.
    EXPECT_EQ(motivo("INSERT INTO MOTIVO (ID) VALUES (NULL)"), "campo obrigatório não preenchido: ID");
    // ID is valid here, so the only error is the conversion of 'abc' to a number. The engine's
    // text doesn't say which type was wanted, hence a reason that covers both number and date.
    EXPECT_EQ(motivo("INSERT INTO MOTIVO (ID, N) VALUES (1, 'abc')"),
              "\"abc\" não é um número nem uma data válida");
}
