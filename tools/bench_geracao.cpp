// A whole 2026 month (March) of every layout built so far, as the screen runs it, on the demo
// municipality with its diary scaled up, against the least that work needs: the balance
// computation of each entity and the queries of each layout the run writes, each run alone through
// the data layer: the main query, then for each row the layout takes the second queries its records
// run (records, groups, documents), bound as the run binds them, with nothing formatted or written.
// Each measured run is a fresh process (the tool runs itself with --medir); medians of five runs of
// each. Before the ratio, each layout's median time in the run beside its queries' alone, so that
// what writing a layout costs shows. Last line: "ratio: <run / queries alone>".
#include "GeracaoDemo.h"
#include "MedeEmProcessos.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "core/data/SqlScript.h"
#include "core/text/GlobaisDM.h"
#include "generators/2026/dmGerador2026.h"
#include "generators/common/EscritorRegistros.h"
#include "generators/common/Execucao.h"
#include "generators/common/GeradorBase.h"
#include "tools/banco/ScriptsDemo.h"
#include "tools/banco/TempDatabase.h"
#include "trial_balance/DmBalanceteAUDESP.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTextStream>
#include <cstdio>
#include <vector>

namespace {

constexpr int kDobras = 10; // the demo diary doubled this many times
constexpr int kRepeticoes = 5;

void preenche(const TempDatabase& db) {
    auto c = db.connect();
    for (const auto& [arquivo, texto] : ScriptsDemo(QStringLiteral("2026")))
        RunSqlScript(*c, texto);
    for (int i = 0; i < kDobras; ++i)
        RunSqlScript(*c, QStringLiteral(
                             "INSERT INTO CONDIA_TCE (UG, DB, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DISCRI) "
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
    d.tipoEntidade = TipoDaEntidade(*c, d.entidade);
    TContextoLayout::Servicos s;
    s.conexao = c;
    return TContextoLayout(d, s);
}

// Times of the parts of one measured run, "key milliseconds" a line, appended to a file of the
// output folder that the rounds share.
class Tempos {
public:
    Tempos(const QString& pasta, const QString& oQue) : m_arquivo(pasta + QStringLiteral("/tempos-") + oQue) {
        m_relogio.start();
    }
    void marca(const QString& chave) {
        const qint64 agora = m_relogio.nsecsElapsed();
        m_linhas << QStringLiteral("%1 %2").arg(chave).arg((agora - m_anterior) / 1e6, 0, 'f', 1);
        m_anterior = agora;
    }
    void recomeca() { m_anterior = m_relogio.nsecsElapsed(); }
    void marcaDuracao(const QString& chave, qint64 ns) {
        m_linhas << QStringLiteral("%1 %2").arg(chave).arg(ns / 1e6, 0, 'f', 1);
    }
    ~Tempos() {
        QFile f(m_arquivo);
        if (f.open(QIODevice::Append | QIODevice::Text))
            QTextStream(&f) << m_linhas.join(u'\n') << u'\n';
    }

private:
    QString m_arquivo;
    QStringList m_linhas;
    QElapsedTimer m_relogio;
    qint64 m_anterior = 0;
};

// One measure in this process.
void mede(const QString& oQue, TFDConnection& conn, const QString& pasta) {
    AplicaMascaraConta(QStringLiteral("!9.9.9.9.9.99.99.99.99.99;0;_"));
    Tempos tempos(pasta, oQue);
    if (oQue == QLatin1String("consultas")) {
        // The computation of each entity of the court code, then the queries of each layout the run
        // writes.
        TDmBalanceteAUDESP balancete(conn);
        for (const char* e : {"1", "2", "3"})
            balancete.CALCULA_BALANCETE(3, 0, QString::fromLatin1(e));
        tempos.marca(QStringLiteral("(balancete)"));
        const TContextoLayout ctx = contexto(&conn);
        const TPerfilExercicio& perfil = TdmGerador2026::Perfil2026();
        const QStringList selecao = SelecaoPadrao(perfil, ctx.mes());
        int linhas = 0;
        for (const TEntradaLayout& e : perfil.layouts) {
            if (!e.definicao || !selecao.contains(e.chave))
                continue;
            const TDefinicaoLayout& def = *e.definicao;
            TFDQuery q(&conn);
            PreparaConsulta(def, ctx, q);
            q.Open();
            linhas += q.RecordCount();
            // The rows the run takes, as it decides on them, and their second queries.
            TEscritorRegistros segundas(def, ctx, q);
            int seq = 1;
            for (q.First(); !q.Eof(); q.Next()) {
                if (def.encerraEm && def.encerraEm(ctx, q))
                    break;
                if (!def.aceitaLinha || def.aceitaLinha(ctx, q))
                    seq += segundas.consultas(seq);
            }
            tempos.marca(e.chave);
        }
        std::fprintf(stderr, "%d rows\n", linhas);
    } else {
        // Every layout that ran steps the overall bar once, at its end, in the order of its status row.
        std::vector<qint64> fins;
        QElapsedTimer relogio;
        TAcompanhamentoGeracao acompanha;
        acompanha.progresso = [&](const TProgressoGeracao& passo) {
            if (passo.barra == TProgressoGeracao::Barra::Todos && passo.passo)
                fins.push_back(relogio.nsecsElapsed());
        };
        relogio.start();
        tempos.recomeca();
        const TResultadoGeracao r =
            GeraPrefeituraDemo(conn, 3, pasta, SelecaoPadrao(TdmGerador2026::Perfil2026(), 3), acompanha);
        const auto& linhasStatus = r.status;
        qint64 inicio = 0;
        for (size_t i = 0; i < fins.size() && i < size_t(linhasStatus.size()); ++i) {
            tempos.marcaDuracao(linhasStatus[i].ELEMENTO, fins[i] - inicio);
            inicio = fins[i];
        }
        int registros = 0;
        for (const auto& l : r.status)
            registros += l.STATUS == TStatusLayout::Gerado ? l.REGISTRO.trimmed().toInt() : 0;
        std::fprintf(stderr, "%d records\n", registros);
    }
}

// Each layout's median time in the run beside the median of its queries alone (milliseconds); "+"
// marks a layout that costs more than its queries by at least a millisecond.
void relatorio(const QString& pasta) {
    const auto le = [&pasta](const char* oQue) {
        QMap<QString, std::vector<double>> r;
        QFile f(pasta + QStringLiteral("/tempos-") + QLatin1String(oQue));
        if (f.open(QIODevice::ReadOnly | QIODevice::Text))
            for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
                r[l.section(u' ', 0, 0)].push_back(l.section(u' ', 1).toDouble());
        return r;
    };
    const auto geracao = le("geracao"), consultas = le("consultas");
    std::printf("per layout (median ms): layout in the run | its queries alone\n");
    if (consultas.contains(QStringLiteral("(balancete)")))
        std::printf("  %-26s %9s | %9.1f\n", "(balance computation)", "",
                    Mediana(consultas[QStringLiteral("(balancete)")]));
    for (const TEntradaLayout& e : TdmGerador2026::Perfil2026().layouts) {
        if (!geracao.contains(e.chave))
            continue;
        const double g = Mediana(geracao[e.chave]);
        const double c = consultas.contains(e.chave) ? Mediana(consultas[e.chave]) : 0.0;
        std::printf("  %-26s %9.1f | %9.1f %s\n", qPrintable(e.chave), g, c, g - c >= 1.0 ? "+" : "");
    }
}

} // namespace

int main(int argc, char** argv) {
    return ExecutaBenchmark(
        argc, argv,
        {"bench_geracao", QStringLiteral("geracao"), QStringLiteral("consultas"), kRepeticoes,
         [](const TempDatabase& db) {
             preenche(db);
             auto c = db.connect();
             TFDQuery q(c.get());
             q.Open(QStringLiteral("SELECT COUNT(*) AS N FROM CONDIA_TCE"));
             return QStringLiteral("demo 2026 with %1 postings").arg(q.FieldByName("N").AsInteger());
         },
         mede, relatorio});
}
