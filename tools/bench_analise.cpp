// The consistency analysis of one month (December) of an SP town hall with 3,000 accounts and
// 200,000 postings: the whole analysis (its thread, its connection, every rule that applies, the
// report) against the least the database must do for it, the same statements run one after the
// other through the data layer on an open connection. The statements are those the analysis ran
// while the database was built. Each measured run is a fresh process (the tool runs itself with
// --medir); medians of five runs of each. Last line: "ratio: <analysis / statements>".
#include "MedeEmProcessos.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "core/text/GlobaisDM.h"
#include "tools/banco/TempDatabase.h"
#include "trial_balance/analysis/AnaliseBalancete.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

constexpr int kPostings = 200000;
constexpr int kAccounts = 3000;
constexpr int kRepeats = 5;

// Three-digit classes the accounts are spread over (those the rules name among them).
const char* kClasses =
    "111112113121211212218221311411521522531532621622631632711721722791811821822891895896899892";

// The client the analysis runs for. State and exercise agree with the CADCLI row that fill inserts
// and with the 2026 dates of the postings.
TClienteAnalise cliente() {
    TClienteAnalise c;
    c.estado = QStringLiteral("SP");
    c.exercicio = 2026;
    c.planoPadrao = true;
    c.pagRetExtra = QStringLiteral("S");
    return c;
}

// The list lies beside the database, so a child process finds it from the database path alone, and
// --prepara copies it along with the other files of that folder.
QString arquivoConsultas(const QString& banco) {
    return QFileInfo(banco).path() + QStringLiteral("/consultas.sql");
}

// The order matters: the December balances are summed from the postings, so they come after them.
// Accounts and postings build the account number with the same formula from a position below
// kAccounts, which is what makes a posting meet its account; change both together.
void fill(const TempDatabase& db) {
    db.exec(QStringLiteral(
        "INSERT INTO CADCLI (EST, MEXER, EMPRESA, DB) VALUES ('SP', '2026', 1, -1);"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, DB) VALUES (1, 'PREFEITURA', 1234, 1, -1);"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, DB) VALUES (2, 'CAMARA', 1234, 2, -1);"));
    // Accounts: class by position, nature and system by class, a few not allowed to invert.
    db.exec(
        QStringLiteral("SET TERM ^ ;\n"
                       "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE C VARCHAR(3); BEGIN\n"
                       "  WHILE (I < %1) DO BEGIN\n"
                       "    C = SUBSTRING('%2' FROM MOD(I, 30) * 3 + 1 FOR 3);\n"
                       "    INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, TIPO, GRUPO, ENCERRA, INVERTE_SALDO, "
                       "IDENTIFICADOR_SUP_FINAN, DB) VALUES (\n"
                       "      :C || LPAD(:I / 30, 6, '0'), 'CONTA ' || :I,\n"
                       "      CASE WHEN LEFT(:C, 1) IN ('1', '3', '5', '7') THEN 'D' ELSE 'C' END, 'A',\n"
                       "      CASE WHEN LEFT(:C, 1) IN ('1', '2', '3', '4') THEN 'P' WHEN LEFT(:C, 1) IN "
                       "('5', '6') THEN 'O' "
                       "ELSE 'C' END,\n"
                       "      CASE WHEN LEFT(:C, 1) IN ('3', '4') THEN '12' ELSE NULL END,\n"
                       "      CASE WHEN MOD(:I, 11) = 0 THEN 'N' ELSE NULL END,\n"
                       "      CASE WHEN MOD(:I, 3) = 0 THEN 'P' ELSE 'F' END, -1);\n"
                       "    I = I + 1;\n"
                       "  END\n"
                       "END^\nSET TERM ; ^")
            .arg(kAccounts)
            .arg(QLatin1String(kClasses)));
    db.exec(
        QStringLiteral(
            "SET TERM ^ ;\n"
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE A INTEGER; BEGIN\n"
            "  WHILE (I < %1) DO BEGIN\n"
            "    A = MOD(I * 7919, %2);\n"
            "    INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, NDOC, ANO_DOC, DB) VALUES (\n"
            "      MOD(:I, 2) + 1, SUBSTRING('%3' FROM MOD(:A, 30) * 3 + 1 FOR 3) || LPAD(:A / 30, 6, '0'),\n"
            "      DATEADD(MOD(:I, 365) DAY TO DATE '2026-01-01'), CASE WHEN MOD(:I, 50) = 0 THEN 1 ELSE 4 "
            "END,\n"
            "      CASE WHEN MOD(:I, 2) = 0 THEN MOD(:I, 100000) / 100.0 ELSE 0 END,\n"
            "      CASE WHEN MOD(:I, 2) = 1 THEN MOD(:I, 70000) / 100.0 ELSE 0 END, MOD(:I, 5000), 2026, "
            "-1);\n"
            "    I = I + 1;\n"
            "  END\n"
            "END^\nSET TERM ; ^")
            .arg(kPostings)
            .arg(kAccounts)
            .arg(QLatin1String(kClasses)));
    // December's balances, as the monthly computation leaves them.
    db.exec(QStringLiteral(
        "INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, DB, MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, "
        "SALDO_FINAL, ISF) "
        "SELECT -1, -1, 12, M.UG, M.BALCO, SUM(CASE WHEN M.DATAE < DATE '2026-12-01' THEN M.DEBIT - M.CREDI "
        "ELSE 0 END), "
        "SUM(CASE WHEN M.DATAE >= DATE '2026-12-01' THEN M.DEBIT ELSE 0 END), "
        "SUM(CASE WHEN M.DATAE >= DATE '2026-12-01' THEN M.CREDI ELSE 0 END), SUM(M.DEBIT - M.CREDI), 'F' "
        "FROM CONDIA_TCE M GROUP BY M.UG, M.BALCO;"));
    // The accounts module: budget records, commitments, liquidations, payments and revenue.
    db.exec(QStringLiteral(
        "SET TERM ^ ;\n"
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN\n"
        "  WHILE (I < 2000) DO BEGIN\n"
        "    IF (I < 200) THEN INSERT INTO DESDIS (PK_DESDIS, FICHA, EXTRA, BALCO, RPROC, DOTAC, EMPRESA) "
        "VALUES "
        "(:I, :I, CASE WHEN MOD(:I, 2) = 0 THEN 'N' ELSE 'S' END, '321100000', CASE WHEN MOD(:I, 3) = 0 "
        "THEN 'S' ELSE 'N' END, 1000, MOD(:I, 2) + 1);\n"
        "    INSERT INTO DESPES (PKEMP, PK_DESPES, FICHA, FK_DESDIS, NEMPG, ANO_RESTO, VADEM, DATAE) VALUES "
        "(:I, :I, MOD(:I, 200), MOD(:I, 200), :I, 2025, 100 + MOD(:I, 700), DATEADD(MOD(:I, 300) DAY TO "
        "DATE '2025-01-01'));\n"
        "    IF (MOD(I, 2) = 0) THEN INSERT INTO LIQUIDACAO_EMPENHO (PKEMP, FK_DESPES, VADEM, DATAE) VALUES "
        "(:I, :I, 50, DATE '2026-03-01');\n"
        "    IF (MOD(I, 4) = 0) THEN INSERT INTO PAGAMENTO_EMPENHO (FK_DESPES, VAPAG, DTPAG) VALUES (:I, 30, "
        "DATE '2026-04-01');\n"
        "    INSERT INTO RECEIT (PK_RECEIT, FICHA, NLANC, DTLAN, VAREC, CONTA, CONTAD) VALUES (:I, MOD(:I, "
        "50), "
        ":I, DATEADD(MOD(:I, 365) DAY TO DATE '2026-01-01'), 10 + MOD(:I, 90), '001', 1);\n"
        "    IF (I < 50) THEN INSERT INTO RECDIS (PK_RECDIS, FICHA, EXTRA, EMPRESA) VALUES (:I, :I, 'N', "
        "MOD(:I, 2) + 1);\n"
        "    I = I + 1;\n"
        "  END\n"
        "END^\nSET TERM ; ^"));
    // The revenue rows above name account '001' with number 1; this record and its detail carry
    // the same pair.
    db.exec(QStringLiteral(
        "INSERT INTO DESCON (PK_DESCON, CONTA, EMPRESA) VALUES (1, '001', 1);"
        "INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, CONTAD, CONTADNUM, VINGRUPO, "
        "BALCO_TCE) VALUES (1, 1, '001', 1, '1', '190', '111100001');"));
}

// Returns only when the December analysis has ended and its memo lines have arrived, so a caller
// may read the memo at once. The listener is set before the run starts, so that it hears the
// statements from the first one on; the timed run passes an empty one.
void analisa(TFDConnection& conexao, const std::function<void(const QString&)>& aoConsultar, TEscritorMemoLinhas& memo) {
    TAnaliseBalancete a(conexao, cliente(), &memo);
    a.AoConsultar = aoConsultar;
    a.INCONSISTENCIAS(QStringLiteral("1"), true, 12, 0, false);
    a.Aguarda();
    // The memo lines reach the screen as queued calls.
    QCoreApplication::processEvents();
}

// Runs in the child process while the clock of ExecutaBenchmark is going, so all that happens here
// counts, reading the list of statements included. Details go to standard error because the parent
// reads standard output as the milliseconds.
void mede(const QString& oQue, TFDConnection& conexao, const QString&) {
    // The child is a new process and inherits nothing of the mask set while the database was
    // built. It is the same mask, so that the analysis runs here under the same setting as when
    // its statements were recorded.
    AplicaMascaraConta(QStringLiteral("!9.9.9.9.9.99.99;0;_"));
    if (oQue == QLatin1String("analise")) {
        TEscritorMemoLinhas memo;
        analisa(conexao, {}, memo);
        std::fprintf(stderr, "%lld memo lines\n", static_cast<long long>(memo.Linhas().size()));
        return;
    }
    // The path comes from the connection, whose DatabaseName is the one given on the command line.
    QFile f(arquivoConsultas(conexao.DatabaseName));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("consultas.sql");
    // The format is one statement a line, as main joins them; empty lines are skipped.
    const QStringList consultas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    qint64 linhas = 0;
    for (const QString& sql : consultas) {
        TFDQuery q(&conexao);
        // The recorded text is run as it stands, with no parameters to fill.
        q.setParamCheck(false);
        q.setSQL(sql);
        q.Open();
        linhas += q.RecordCount();
    }
    std::fprintf(stderr, "%lld statements, %lld rows\n", static_cast<long long>(consultas.size()), linhas);
}

} // namespace

// Both names come back to mede in the child processes: "analise" selects the analysis and the
// other one the replay of its statements. The preparation runs in the parent, once, before the
// first round.
int main(int argc, char** argv) {
    return ExecutaBenchmark(
        argc, argv,
        {"bench_analise", QStringLiteral("analise"), QStringLiteral("consultas"), kRepeats,
         [](const TempDatabase& db) {
             // Filling comes first, since the analysis recorded below reads this data through a
             // connection of its own.
             fill(db);
             // The statements of one analysis of this database, for the floor.
             AplicaMascaraConta(QStringLiteral("!9.9.9.9.9.99.99;0;_"));
             const std::unique_ptr<TFDConnection> conexao = AbreBancoMedido(db.path());
             QStringList consultas;
             TEscritorMemoLinhas memo;
             // An untimed run of the same analysis that the rounds measure, here with a listener
             // that keeps the statements in the order they are reported. The list is read only
             // after analisa returns, when the run that appends to it is over. Its duration is
             // part of the "built in" time printed by ExecutaBenchmark.
             analisa(
                 *conexao, [&](const QString& sql) { consultas << sql; }, memo);
             // Without this file the floor cannot run, so a failure to open or write it stops the
             // benchmark before any round.
             QFile f(arquivoConsultas(db.path()));
             if (!f.open(QIODevice::WriteOnly | QIODevice::Text) ||
                 f.write(consultas.join(QLatin1Char('\n')).toUtf8()) < 0)
                 throw std::runtime_error("consultas.sql");
             // The counts let a reader check that the floor replays as many statements as the
             // analysis issued: the child prints its own number of statements beside its time.
             return QStringLiteral(
                        "database: %1 postings, %2 accounts; analysis: %3 statements, %4 memo lines")
                 .arg(kPostings)
                 .arg(kAccounts)
                 .arg(consultas.size())
                 .arg(memo.Linhas().size());
         },
         mede});
}
