// BALANCONT on a database scaled to 3,100 accounts and 1,000,000 postings: the writer (query,
// balances, document, file) against the least the database must do for it, one set-based
// aggregation of the same postings per entity, account and indicator, read through the data layer.
// Each measured run is a fresh process (the tool runs itself with --medir); medians of five runs of
// each. Last line: "ratio: <writer / aggregation>".
//
//   bench_balancont [postings]     (1,000,000 unless given, e.g. 5000000 for a large municipality)
#include "GeracaoDemo.h"
#include "MedeEmProcessos.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "generators/common/Execucao.h"
#include "tools/banco/TempDatabase.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <cstdio>
#include <cstdlib>

namespace {

int postings = 1000000;
constexpr int kAccounts = 3100;
constexpr int kRepeats = 5;

void fill(const TempDatabase& db) {
    db.exec(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, DB) VALUES (1, 'E1', "
                           "1234, '04.092.123/0001-55', -1);"
                           "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, DB) VALUES (2, 'E2', "
                           "1234, '63.762.123/0001-10', -1);"
                           "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, DB) VALUES (3, 'E3', "
                           "1234, '05.123.456/0001-77', -1);"
                           "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, DB) VALUES (4, 'E4', "
                           "9999, '06.123.456/0001-77', -1);"));
    // Accounts of classes 1 to 8; natures by class, some "X"; a few without an indicator.
    db.exec(
        QStringLiteral("SET TERM ^ ;\n"
                       "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE C INTEGER; BEGIN\n"
                       "  WHILE (I < %1) DO BEGIN\n"
                       "    C = MOD(I, 8) + 1;\n"
                       "    INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, DB) VALUES (\n"
                       "      :C || LPAD(:I, 8, '0'),\n"
                       "      CASE WHEN :C IN (5, 6) THEN 'X' WHEN MOD(:C, 2) = 1 THEN 'D' ELSE 'C' END,\n"
                       "      'A', CASE WHEN :C > 2 THEN NULL WHEN MOD(:I, 3) = 0 THEN 'P' ELSE 'F' END, -1);\n"
                       "    I = I + 1;\n"
                       "  END\n"
                       "END^\nSET TERM ; ^")
            .arg(kAccounts));
    db.exec(QStringLiteral(
                "SET TERM ^ ;\n"
                "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE A INTEGER; DECLARE IE INTEGER; BEGIN\n"
                "  WHILE (I < %1) DO BEGIN\n"
                "    A = MOD(I * 7919, %2);\n"
                "    IE = CASE WHEN MOD(I, 50) = 0 THEN 1 WHEN MOD(I, 97) = 0 THEN 33 "
                "WHEN MOD(I, 89) = 0 THEN 31 ELSE 4 END;\n"
                "    INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (\n"
                "      MOD(:I, 4) + 1, (MOD(:A, 8) + 1) || LPAD(:A, 8, '0'),\n"
                "      DATEADD(MOD(:I, 365) DAY TO DATE '2026-01-01'), :IE,\n"
                "      CASE WHEN MOD(:I, 2) = 0 THEN MOD(:I, 100000) / 100.0 ELSE 0 END,\n"
                "      CASE WHEN MOD(:I, 2) = 1 THEN MOD(:I, 70000) / 100.0 ELSE 0 END,\n"
                "      CASE WHEN MOD(:I, 13) = 0 THEN 'P' ELSE NULL END, -1);\n"
                "    I = I + 1;\n"
                "  END\n"
                "END^\nSET TERM ; ^")
                .arg(postings)
                .arg(kAccounts));
}


// The aggregation every BALANCONT needs: the postings of the court code's entities up to the
// period's end summed per entity, account and indicator, opening and movement apart.
const char* kAgregado =
    "SELECT M.UG, M.BALCO, M.ISF,\n"
    "  SUM(CASE WHEN (M.IE <= 1 OR M.DATAE < :DTINI) AND M.DEBIT > M.CREDI THEN M.DEBIT - M.CREDI ELSE 0 END),\n"
    "  SUM(CASE WHEN (M.IE <= 1 OR M.DATAE < :DTINI) AND M.CREDI > M.DEBIT THEN M.CREDI - M.DEBIT ELSE 0 END),\n"
    "  SUM(CASE WHEN M.IE > 1 AND M.DATAE >= :DTINI THEN M.DEBIT ELSE 0 END),\n"
    "  SUM(CASE WHEN M.IE > 1 AND M.DATAE >= :DTINI THEN M.CREDI ELSE 0 END)\n"
    "FROM CONDIA_TCE M\n"
    "WHERE M.DATAE <= :DTFIM AND M.IE < 30\n"
    "  AND M.UG IN (SELECT E.EMPRESA FROM TABEMPRESA E WHERE E.CODAUDESP = :CODAUDESP)\n"
    "GROUP BY M.UG, M.BALCO, M.ISF";

// One measure in this process.
void mede(const QString& oQue, TFDConnection& conn, const QString& pasta) {
    if (oQue == QLatin1String("agregado")) {
        TFDQuery q(&conn);
        q.setSQL(QString::fromLatin1(kAgregado));
        q.ParamByName("CODAUDESP").setAsString(QStringLiteral("1234"));
        q.ParamByName("DTINI").setAsDate(QDate(2026, 12, 1));
        q.ParamByName("DTFIM").setAsDate(QDate(2026, 12, 31));
        q.Open();
        std::fprintf(stderr, "%d rows\n", q.RecordCount());
    } else {
        const TResultadoGeracao r = GeraPrefeituraDemo(conn, 12, pasta, {QStringLiteral("balancont")});
        std::fprintf(stderr, "%s records\n", qPrintable(r.status.at(0).REGISTRO.trimmed()));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::atoi(argv[1]) > 0)
        postings = std::atoi(argv[1]);
    return ExecutaBenchmark(argc, argv,
                            {"bench_balancont", QStringLiteral("escritor"), QStringLiteral("agregado"), kRepeats,
                             [](const TempDatabase& db) {
                                 fill(db);
                                 return QStringLiteral("database: %1 postings, %2 accounts").arg(postings).arg(kAccounts);
                             },
                             mede});
}
