// Monthly balance computation against the least the database must do: one set-based aggregation
// of the same postings by account. Builds a throw-away database with the demo entities, a chart
// of about 3,000 accounts of RO depth and 200,000 postings of entity 1, then times
//   - June of entity 1 alone, on a new module each time (nothing kept from an earlier call);
//   - a January recomputation as the trial-balance writer makes it: periods 0 and 1 of each of the
//     three entities, six calls on one new module;
// and the aggregations of the same postings for the same calls. Every figure is the median of
// several runs. The last line is "ratio: <January recomputation / its aggregations>".
// BENCH_FASES=1 also prints when each phase of the June computation started.
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "core/text/GlobaisDM.h"
#include "tools/banco/TempDatabase.h"
#include "trial_balance/DmBalanceteAUDESP.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

const int kTamanhos[] = {1, 2, 3, 4, 5, 7, 9, 11, 13, 15};

// Branching per level (8 classes at level 1); the analytic accounts are the level-10 codes.
const int kFilhos[] = {8, 2, 2, 2, 1, 2, 2, 1, 1, 8};

struct Conta {
    QString codigo; // 15 digits
    int nivel;
};

void geraArvore(const QString& prefixo, int nivel, std::vector<Conta>& out) {
    const int largura = kTamanhos[nivel] - (nivel > 0 ? kTamanhos[nivel - 1] : 0);
    for (int k = 1; k <= kFilhos[nivel]; ++k) {
        const QString p = prefixo + QStringLiteral("%1").arg(k, largura, 10, QLatin1Char('0'));
        out.push_back({p.leftJustified(15, QLatin1Char('0')), nivel + 1});
        if (nivel + 1 < 10)
            geraArvore(p, nivel + 1, out);
    }
}

QString script(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + file).toStdString());
    return QString::fromUtf8(f.readAll());
}

constexpr int kRodadas = 7;

qint64 cpuDoProcesso() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

qint64 mediana(std::vector<qint64> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Times of one measure over the rounds. The measures take turns within each round, so a machine
// that gets busier or quieter weighs on all of them alike; the median leaves out the outliers
// (a checkpoint, a cold cache). The processor time of the process (the embedded engine runs in
// it) is kept too: other programs on the machine barely change it.
struct Medida {
    std::vector<qint64> tempos, cpu;
    template <typename F> void mede(F&& f) {
        QElapsedTimer t;
        const qint64 cpu0 = cpuDoProcesso();
        t.start();
        f();
        tempos.push_back(t.nsecsElapsed());
        cpu.push_back(cpuDoProcesso() - cpu0);
    }
    qint64 mediana() const { return ::mediana(tempos); }
    qint64 medianaCpu() const { return ::mediana(cpu); }
};

// One January recomputation: periods 0 and 1 of every demo entity, in the writer's order.
const int kEntidades[] = {1, 2, 3};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        AplicaMascaraConta(QStringLiteral("!9.9.9.9.9.99.99.99.99.99;0;_"));
        TempDatabase db;
        db.exec(
            script(QDir(TempDatabase::dbSourceDir()).filePath(QStringLiteral("demo/2026_accounting.sql"))));

        std::vector<Conta> contas;
        geraArvore(QString(), 0, contas);
        QString chart = QStringLiteral(
            "CREATE TABLE BENCH_CONTAS (I INTEGER NOT NULL PRIMARY KEY, BALCO VARCHAR(21));\n");
        int analiticas = 0;
        for (const Conta& c : contas) {
            QString n;
            for (int i = 0; i < 10; ++i)
                n += QStringLiteral(", '%1'").arg(
                    i < c.nivel ? c.codigo.left(kTamanhos[i]).leftJustified(15, QLatin1Char('0')) : c.codigo);
            const bool analitica = c.nivel == 10;
            chart += QStringLiteral(
                         "INSERT INTO CONPLA_TCE (BALCO, TIPO, IDENTIFICADOR_SUP_FINAN, N1, N2, N3, N4, N5, "
                         "N6, N7, N8, N9, N10, DB) VALUES ('%1', '%2', %3%4, -1);\n")
                         .arg(c.codigo, analitica ? QStringLiteral("A") : QStringLiteral("S"),
                              analitica ? QStringLiteral("'F'") : QStringLiteral("NULL"), n);
            if (analitica)
                chart += QStringLiteral("INSERT INTO BENCH_CONTAS VALUES (%1, '%2');\n")
                             .arg(analiticas++)
                             .arg(c.codigo);
        }
        db.exec(chart);
        const int lancamentos = 200000;
        db.exec(QStringLiteral(
                    "SET TERM ^ ;\n"
                    "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE V NUMERIC(15,2); DECLARE D DATE; BEGIN\n"
                    "  WHILE (I < %1) DO BEGIN\n"
                    "    V = (MOD(I * 37, 100000) + 1) / 100.00;\n"
                    "    D = DATEADD(MOD(I * 7, 365) DAY TO DATE '2026-01-01');\n"
                    "    INSERT INTO CONDIA_TCE (UG, DB, BALCO, DATAE, IE, DEBIT, CREDI, ISF)\n"
                    "    SELECT 1, -1, BALCO, :D, IIF(:D = DATE '2026-01-01', 1, 4),\n"
                    "           IIF(MOD(:I, 2) = 0, :V, 0), IIF(MOD(:I, 2) = 1, :V, 0),\n"
                    "           DECODE(MOD(:I, 3), 0, 'F', 1, 'P', NULL)\n"
                    "    FROM BENCH_CONTAS WHERE I = MOD(:I * 13, %2);\n"
                    "    I = I + 1;\n"
                    "  END\n"
                    "END^\n"
                    "SET TERM ; ^\n")
                    .arg(lancamentos)
                    .arg(analiticas));

        auto conexao = db.connect();
        conexao->Open();
        {
            TFDQuery q(conexao.get());
            q.Open(
                QStringLiteral("SELECT (SELECT COUNT(*) FROM CONPLA_TCE), (SELECT COUNT(*) FROM CONDIA_TCE) "
                               "FROM RDB$DATABASE"));
            std::printf("chart: %d accounts (%d analytic), diary: %d postings\n", q.Fields(0).AsInteger(),
                        analiticas, q.Fields(1).AsInteger());
        }

        QElapsedTimer fases;
        fases.start();
        auto calculaJunho = [&] {
            TDmBalanceteAUDESP balancete(*conexao);
            if (qEnvironmentVariableIsSet("BENCH_FASES"))
                balancete.OnProgresso = [&](const QString& t, int, int) {
                    if (!t.startsWith(QStringLiteral("Calculando saldo:")))
                        std::printf("  %8.1f ms %s\n", fases.nsecsElapsed() / 1e6, qPrintable(t));
                };
            fases.restart();
            balancete.CALCULA_BALANCETE(6, 0, QStringLiteral("1"));
        };
        auto calculaJaneiro = [&] {
            TDmBalanceteAUDESP balancete(*conexao);
            for (int e : kEntidades)
                for (int mes : {0, 1})
                    balancete.CALCULA_BALANCETE(mes, 0, QString::number(e));
        };
        auto conta = [&](int mes, int ug) {
            TFDQuery q(conexao.get());
            q.setSQL(QStringLiteral("SELECT COUNT(*) FROM CONPLA_TCE_MES WHERE MES = :MES AND UG = :UG"));
            q.ParamByName("MES").setAsInteger(mes);
            q.ParamByName("UG").setAsInteger(ug);
            q.Open();
            return q.Fields(0).AsInteger();
        };

        // The same postings summed by account: up to the end of the period (June), and for each
        // call of the January recomputation its two ranges (before and from its first day).
        int grupos = 0;
        auto agrega = [&](int ug, const QDate& abertura, const QDate& inicio, const QDate& fim) {
            TFDQuery q(conexao.get());
            q.setSQL(QStringLiteral(
                "SELECT CT.BALCO, CT.ISF, SUM(CT.DEBIT) AS DEBIT, SUM(CT.CREDI) AS CREDI "
                "FROM CONDIA_TCE CT WHERE CT.UG = :UG AND CT.IE < 32 AND (CT.DATAE < :ABERTURA OR "
                "CT.DATAE BETWEEN :INICIO AND :FIM) GROUP BY CT.BALCO, CT.ISF"));
            q.ParamByName("UG").setAsInteger(ug);
            q.ParamByName("ABERTURA").setAsDate(abertura);
            q.ParamByName("INICIO").setAsDate(inicio);
            q.ParamByName("FIM").setAsDate(fim);
            q.Open();
            const int n = q.RecordCount();
            q.Close();
            conexao->Commit();
            return n;
        };
        auto agregaJunho = [&] {
            grupos = agrega(1, QDate(2026, 6, 1), QDate(2026, 6, 1), QDate(2026, 6, 30));
        };
        auto agregaJaneiro = [&] {
            for (int e : kEntidades) {
                agrega(e, QDate(2026, 1, 1), QDate(2026, 1, 1), QDate(2026, 1, 1));
                agrega(e, QDate(2026, 1, 2), QDate(2026, 1, 2), QDate(2026, 1, 31));
            }
        };
        Medida mJunho, mAgregacaoJunho, mJaneiro, mAgregacaoJaneiro;
        for (int r = 0; r < kRodadas; ++r) {
            mJunho.mede(calculaJunho);
            mAgregacaoJunho.mede(agregaJunho);
            mJaneiro.mede(calculaJaneiro);
            mAgregacaoJaneiro.mede(agregaJaneiro);
        }
        const qint64 junho = mJunho.mediana(), agregacaoJunho = mAgregacaoJunho.mediana();
        const qint64 janeiro = mJaneiro.mediana(), agregacaoJaneiro = mAgregacaoJaneiro.mediana();

        std::printf("medians of %d runs\n", kRodadas);
        std::printf("computation (June, entity 1): %.1f ms, %d rows written\n", junho / 1e6, conta(6, 1));
        std::printf("set-based aggregation (June, entity 1): %.1f ms, %d groups\n", agregacaoJunho / 1e6,
                    grupos);
        std::printf("June ratio: %.2f\n", double(junho) / double(agregacaoJunho));
        std::printf("January recomputation (periods 0 and 1, 3 entities, 6 calls): %.1f ms, %d + %d rows "
                    "written for entity 1\n",
                    janeiro / 1e6, conta(0, 1), conta(1, 1));
        std::printf("set-based aggregations of the same 6 calls: %.1f ms\n", agregacaoJaneiro / 1e6);
        std::printf("processor time, June: %.1f ms / %.1f ms, January: %.1f ms / %.1f ms (cpu ratio %.2f)\n",
                    mJunho.medianaCpu() / 1e6, mAgregacaoJunho.medianaCpu() / 1e6,
                    mJaneiro.medianaCpu() / 1e6, mAgregacaoJaneiro.medianaCpu() / 1e6,
                    double(mJaneiro.medianaCpu()) / double(mAgregacaoJaneiro.medianaCpu()));
        std::printf("ratio: %.2f\n", double(janeiro) / double(agregacaoJaneiro));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_balancete: %s\n", e.what());
        return 1;
    }
}
