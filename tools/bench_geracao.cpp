// A whole 2026 month (March) of every layout built so far, as the screen runs it, on the demo
// municipality with its diary scaled up, against the least that work needs: the balance
// computation of each entity and the main query of each layout, each run alone through the data
// layer. Each measured run is a fresh process (the tool runs itself with --medir); medians of five
// runs of each. Last line: "ratio: <run / queries alone>".
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "core/data/SqlScript.h"
#include "core/text/GlobaisDM.h"
#include "generators/2026/dmGerador2026.h"
#include "generators/common/Execucao.h"
#include "support/TempDatabase.h"
#include "ScriptsDemo.h"
#include "MedeEmProcessos.h"
#include "trial_balance/DmBalanceteAUDESP.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

constexpr int kDobras = 10; // the demo diary doubled this many times
constexpr int kRepeticoes = 5;

void preenche(const TempDatabase& db) {
    auto c = db.connect();
    for (const auto& [arquivo, texto] : ScriptsDemo(QStringLiteral("2026")))
        RunSqlScript(*c, texto);
    for (int i = 0; i < kDobras; ++i)
        RunSqlScript(*c, QStringLiteral("INSERT INTO CONDIA_TCE (UG, DB, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DISCRI) "
                                        "SELECT UG, DB, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DISCRI FROM CONDIA_TCE;"));
}

TContextoLayout contexto(TFDConnection* c) {
    TContextoLayout::Dados d;
    d.faixa = Desde2026;
    d.mes = 3;
    d.dtIni = QDate(2026, 3, 1);
    d.dtFim = QDate(2026, 3, 31);
    d.exercicio = QStringLiteral("2026");
    d.entidade = QStringLiteral("1");
    d.cnpj = QStringLiteral("04.092.123/0001-55");
    d.codAudesp = QStringLiteral("1234");
    TContextoLayout::Servicos s;
    s.conexao = c;
    return TContextoLayout(d, s);
}

// One measure in this process.
void mede(const QString& oQue, TFDConnection& conn, const QString& pasta) {
    AplicaMascaraConta(QStringLiteral("!9.9.9.9.9.99.99.99.99.99;0;_"));
    if (oQue == QLatin1String("consultas")) {
        // The computation of each entity of the court code, then each layout's main query.
        TDmBalanceteAUDESP balancete(conn);
        for (const char* e : {"1", "2", "3"})
            balancete.CALCULA_BALANCETE(3, 0, QString::fromLatin1(e));
        const TContextoLayout ctx = contexto(&conn);
        int linhas = 0;
        for (const TEntradaLayout& e : TdmGerador2026::Perfil2026().layouts) {
            if (!e.definicao)
                continue;
            TFDQuery q(&conn);
            PreparaConsulta(*e.definicao, ctx, q);
            q.Open();
            linhas += q.RecordCount();
        }
        std::fprintf(stderr, "%d rows\n", linhas);
    } else {
        TdmGerador2026 dm(&conn);
        TFiltroTela& f = dm.FiltroTela;
        f.EdCaminho = pasta + u'/';
        f.EdEmpresa = QStringLiteral("1");
        f.EdDoc = QStringLiteral("04.092.123/0001-55");
        f.EdCodAudesp = QStringLiteral("1234");
        f.Mexer = QStringLiteral("2026");
        AplicaPeriodo(f, PeriodoDoMes(2026, 3));
        MontaSelecao(dm, SelecaoPadrao(dm.Perfil(), 3), 3);
        dm.CriaCDSErros();
        dm.GeraArquivos();
        if (f.ComErro)
            dm.SalvaErros();
        int registros = 0;
        for (const auto& l : dm.mtbGerando.Linhas())
            registros += l.STATUS == 1 ? l.REGISTRO.trimmed().toInt() : 0;
        std::fprintf(stderr, "%d records\n", registros);
    }
}

} // namespace

int main(int argc, char** argv) {
    return ExecutaBenchmark(argc, argv,
                            {"bench_geracao", QStringLiteral("geracao"), QStringLiteral("consultas"), kRepeticoes,
                             [](const TempDatabase& db) {
                                 preenche(db);
                                 auto c = db.connect();
                                 TFDQuery q(c.get());
                                 q.Open(QStringLiteral("SELECT COUNT(*) AS N FROM CONDIA_TCE"));
                                 return QStringLiteral("demo 2026 with %1 postings").arg(q.FieldByName("N").AsInteger());
                             },
                             mede});
}
