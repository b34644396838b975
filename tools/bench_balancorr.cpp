// BALANCORR of June on a database scaled to 3,000 accounts of every current-account type and
// 200,000 postings with current-account detail: the whole writer (account query, one detail query
// per account row, records, file) against the detail queries alone, each opened and fetched through
// the data layer for the same account rows, prepared once per type as the writer does. The account
// rows are listed once, before the rounds, so the floor holds the detail queries only. Each
// measured run is a fresh process (the tool runs itself with --medir); medians of five runs of
// each. Last line: "ratio: <writer / detail queries>".
#include "GeracaoDemo.h"
#include "MedeEmProcessos.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "generators/common/Execucao.h"
#include "generators/layouts/BALANCORR.h"
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "tools/banco/TempDatabase.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kPostings = 200000;
constexpr int kAccounts = 3000;
constexpr int kRepeats = 5;
constexpr int kMes = 6;

void fill(const TempDatabase& db) {
    db.exec(QStringLiteral("INSERT INTO CADCLI (EST, MEXER, EMPRESA, DB) VALUES ('RO', '2026', 1, -1);"
                           "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, DB) VALUES (1, 'E1', "
                           "1234, '04.092.123/0001-55', -1);"
                           "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, DB) VALUES (2, 'E2', "
                           "1234, '63.762.123/0001-10', -1);"
                           "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, DB) VALUES (3, 'E3', "
                           "1234, '05.123.456/0001-77', -1);"
                           "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, DB) VALUES (4, 'E4', "
                           "9999, '06.123.456/0001-77', -1);"));
    // Accounts of classes 1 to 8, each of one of the 35 types in turn; some without an indicator.
    db.exec(
        QStringLiteral(
            "SET TERM ^ ;\n"
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE C INTEGER;\n"
            "  DECLARE TIPOS VARCHAR(200) = "
            "'01,02,03,04,05,06,07,08,09,11,12,13,14,15,17,18,19,20,24,25,26,27,28,29,30,32,34,35,36,38,39,"
            "40,41,42,43,';\n"
            "BEGIN\n"
            "  WHILE (I < %1) DO BEGIN\n"
            "    C = MOD(I, 8) + 1;\n"
            "    INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, ESPECIFIC, DB) VALUES (\n"
            "      :C || LPAD(:I, 8, '0'), IIF(MOD(:C, 2) = 1, 'D', 'C'), 'A',\n"
            "      CASE WHEN :C > 2 THEN NULL WHEN MOD(:I, 3) = 0 THEN 'P' ELSE 'F' END,\n"
            "      '(' || CAST(SUBSTRING(:TIPOS FROM MOD(:I, 35) * 3 + 1 FOR 2) AS INTEGER) || ') CONTA', "
            "-1);\n"
            "    I = I + 1;\n"
            "  END\n"
            "END^\nSET TERM ; ^")
            .arg(kAccounts));
    // Postings over the year with a few values per detail column, so that an account row of a
    // month has a handful of details.
    db.exec(
        QStringLiteral(
            "SET TERM ^ ;\n"
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE A INTEGER; DECLARE IE INTEGER;\n"
            "  DECLARE K INTEGER; BEGIN\n"
            "  WHILE (I < %1) DO BEGIN\n"
            "    A = MOD(I * 7919, %2);\n"
            "    K = MOD(I, 3);\n"
            "    IE = CASE WHEN MOD(I, 50) = 0 THEN 1 WHEN MOD(I, 97) = 0 THEN 33 "
            "WHEN MOD(I, 89) = 0 THEN 31 ELSE 4 END;\n"
            "    INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB, FONGRUPO, FONCODIGO,\n"
            "      FONINDUSO, FONRO, FORN_TIPO, FORN_IDENT, BANCO, AGENCIA, CONTA, CODRE, CODLO, CDFUNCAO,\n"
            "      CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, NDOC, ANO_DOC, TPEM_NDOC, REGIMEDESPESA,\n"
            "      NUMLIQ, DTREF, VENCIMENTO, DATA_XML, EXERC_COMPET, MES, PROCESSO, ANO_CONV, NUMCONV,\n"
            "      ANO_CONTRATO, NUMCONTRATO, CONTRATO_PNCP, NUMEROATO, ATO_ANO, TIPO_MOV, DECRETO,\n"
            "      DECRETO_DATA, TIPO, ATO_DATA, TIPOATO, TIPO_RECURSO, CODCONTRIBUICAO, DIVIDACONSOLIDADA,\n"
            "      ESTORNO) VALUES (\n"
            "      MOD(:I, 4) + 1, (MOD(:A, 8) + 1) || LPAD(:A, 8, '0'),\n"
            "      DATEADD(MOD(:I, 365) DAY TO DATE '2026-01-01'), :IE,\n"
            "      CASE WHEN MOD(:I, 2) = 0 THEN MOD(:I, 100000) / 100.0 ELSE 0 END,\n"
            "      CASE WHEN MOD(:I, 2) = 1 THEN MOD(:I, 70000) / 100.0 ELSE 0 END,\n"
            "      CASE WHEN MOD(:I, 13) = 0 THEN 'P' ELSE NULL END, -1,\n"
            "      '1', '50' || :K, '100' || :K, '0000', '02', '12.345.678/0001-9' || :K, '001', '123' || "
            ":K,\n"
            "      '1234' || :K || '-6', '1112500' || :K, '020101', '04', '122', '0002', '2001',\n"
            "      '3.3.90.30.0' || :K, 100 + :K, 2026, '1', '1', 10 + :K, DATE '2026-01-12',\n"
            "      DATE '2026-01-31', DATE '2026-01-10', 2026, 1, (20 + :K) || '/2026', 2026, '7' || :K,\n"
            "      2026, '3' || :K, '04092123000155-1-00000' || :K || '/2026', '5', 2026, '1', '1' || :K,\n"
            "      DATE '2026-01-05', '1', DATE '2026-01-06', '02', '1', '2', '1',\n"
            "      IIF(MOD(:I, 7) = 0, 'S', 'N'));\n"
            "    I = I + 1;\n"
            "  END\n"
            "END^\nSET TERM ; ^")
            .arg(kPostings)
            .arg(kAccounts));
}

TContextoLayout contexto(TFDConnection* conexao) {
    TContextoLayout::Dados d;
    d.faixa = Desde2026;
    d.mes = kMes;
    const TPedidoGeracao p = PedidoDoMes(2026, kMes);
    d.dtIni = p.dtIni;
    d.dtFim = p.dtFim;
    d.exercicio = QStringLiteral("2026");
    d.entidade = QStringLiteral("1");
    d.codAudesp = QStringLiteral("1234");
    TContextoLayout::Servicos s;
    s.conexao = conexao;
    return TContextoLayout(std::move(d), std::move(s));
}

// The account rows of the file (type text, account, tax number, indicator), one a line, beside the
// database: listed once so that the floor's runs do only the detail queries.
QString arquivoContas(const QString& banco) {
    return QFileInfo(banco).dir().filePath(QStringLiteral("contas.txt"));
}

void listaContas(const QString& banco) {
    const std::unique_ptr<TFDConnection> c = AbreBancoMedido(banco);
    const TContextoLayout ctx = contexto(c.get());
    TFDQuery q(c.get());
    PreparaConsulta(LayoutBALANCORR(), ctx, q);
    q.Open();
    QFile f(arquivoContas(banco));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        throw std::runtime_error("cannot write the account list");
    QTextStream out(&f);
    for (q.First(); !q.Eof(); q.Next())
        out << q.FieldByName("CC").AsString().trimmed() << '\t' << q.FieldByName("codigocontabil").AsString()
            << '\t' << q.FieldByName("cnpjgestora").AsString() << '\t'
            << q.FieldByName("indicadorsuperavitfinanceiro").AsString() << '\n';
    std::printf("account rows: %d\n", q.RecordCount());
}

// One measure in this process.
void mede(const QString& oQue, TFDConnection& conn, const QString& pasta) {
    if (oQue == QLatin1String("consultas")) {
        const TContextoLayout ctx = contexto(&conn);
        QFile f(arquivoContas(conn.DatabaseName));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            throw std::runtime_error("no account list");
        std::map<int, std::unique_ptr<TFDQuery>> consultas;
        int linhas = 0;
        for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList c = l.split(u'\t');
            const int tipo = Balancorr::NumeroTipo(c.at(0));
            const QString sql = Balancorr::ConsultaDetalhe(tipo, ctx);
            if (sql.isEmpty())
                continue;
            std::unique_ptr<TFDQuery>& q = consultas[tipo];
            if (!q) {
                q = std::make_unique<TFDQuery>(&conn);
                q->setSQL(sql);
                q->Prepare();
            }
            Balancorr::LigaDetalhe(*q, ctx, c.at(1), c.at(2), c.value(3));
            q->Open();
            linhas += q->RecordCount();
            q->Close();
        }
        std::fprintf(stderr, "%d detail rows\n", linhas);
    } else {
        const TResultadoGeracao r = GeraPrefeituraDemo(conn, kMes, pasta, {QStringLiteral("balancorr")});
        std::fprintf(stderr, "%s records\n", qPrintable(r.status.at(0).REGISTRO.trimmed()));
    }
}

} // namespace

int main(int argc, char** argv) {
    return ExecutaBenchmark(
        argc, argv,
        {"bench_balancorr", QStringLiteral("escritor"), QStringLiteral("consultas"), kRepeats,
         [](const TempDatabase& db) {
             fill(db);
             listaContas(db.path());
             return QStringLiteral("database: %1 postings with current-account detail, %2 "
                                   "accounts of 35 types")
                 .arg(kPostings)
                 .arg(kAccounts);
         },
         mede});
}
