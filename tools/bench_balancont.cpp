// BALANCONT on a database scaled to 200,000 postings: the writer (query, balances, document, file)
// against its own SQL alone through the data layer (open and fetch every row). Last line:
// "ratio: <writer / SQL>".
#include "core/data/FDQuery.h"
#include "generators/2026/dmGerador2026.h"
#include "support/TempDatabase.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPostings = 200000;
constexpr int kAccounts = 600;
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
                .arg(kPostings)
                .arg(kAccounts));
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        QTemporaryDir work, out;
        qputenv("VORM_WORK_DIR", work.path().toUtf8());
        TempDatabase db;
        QElapsedTimer t;
        t.start();
        fill(db);
        std::printf("database: %d postings, %d accounts, built in %.1f s\n", kPostings, kAccounts,
                    t.elapsed() / 1000.0);

        auto conn = db.connect();
        conn->Open();
        TdmGerador2026 dm(conn.get());
        TFiltroTela& f = dm.FiltroTela;
        f.EdCaminho = out.path() + u'/';
        f.EdDoc = QStringLiteral("04.092.123/0001-55");
        f.EdCodAudesp = QStringLiteral("1234");
        f.CbMes = QStringLiteral("06 - JUNHO");
        f.Mes = QStringLiteral("06");
        f.DtIni = QStringLiteral("01.06.2026");
        f.DtFim = QStringLiteral("30.06.2026");
        dm.mtbGerarArquivos.Adiciona(QStringLiteral("balancont"), true);
        QString sql;
        int linha = 0;
        dm.EventMemo = [&](const QString& s) {
            if (++linha == 4)
                sql = s;
        };
        dm.CriaCDSErros();

        std::vector<double> escritor, consulta;
        QString registros;
        for (int i = 0; i <= kRepeats; ++i) { // the first round warms the caches and is not counted
            linha = 0;
            t.restart();
            dm.GeraArquivos();
            const double a = t.nsecsElapsed() / 1e6;
            registros = dm.mtbGerando.Linhas().at(0).REGISTRO;

            TFDQuery q(conn.get());
            t.restart();
            q.setSQL(sql);
            q.ParamByName("CODAUDESP").setAsString(f.EdCodAudesp);
            q.ParamByName("DTINI").setAsDate(QDate(2026, 6, 1));
            q.ParamByName("DTFIM").setAsDate(QDate(2026, 6, 30));
            q.Open();
            const int n = q.RecordCount();
            q.Close();
            const double b = t.nsecsElapsed() / 1e6;
            if (i > 0) {
                escritor.push_back(a);
                consulta.push_back(b);
            }
            std::printf("round %d: writer %.1f ms (%s records), SQL alone %.1f ms (%d rows)\n", i, a,
                        qPrintable(registros.trimmed()), b, n);
        }
        const double a = median(escritor), b = median(consulta);
        std::printf("median: writer %.1f ms, SQL alone %.1f ms\n", a, b);
        std::printf("ratio: %.3f\n", a / b);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_balancont: %s\n", e.what());
        return 1;
    }
    return 0;
}
