/*
 * Seeds a throwaway database with text that is awkward for XML, runs the generator of each of
 * three years over it and checks that the XML files written are well formed. The seeding function
 * first runs a plain SQL script, then overwrites or adds the awkward texts through bound
 * parameters and commits. The templated check builds that database for its year, selects the
 * layouts to run, generates them and inspects both the output folder and the status list.
 */
#include "core/data/FDQuery.h"
#include "generators/2024/dmGerador2024.h"
#include "generators/2025/dmGerador2025.h"
#include "generators/2026/dmGerador2026.h"
#include "generators/common/Execucao.h"
#include "support/ContabilSql.h"
#include "support/Geracao.h"
#include "support/Hostil.h"
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A database whose texts are all hostile: entity names and tax numbers, bodies, units, actions,
// surplus indicators, for every layout built so far.
std::unique_ptr<TempDatabase> banco(const QString& exercicio) {
    auto db = std::make_unique<TempDatabase>();
    // Matches only the complete quoted literal '2026', so a date such as '2026-01-05' passes
    // through untouched and is handled by a separate replace once the entries are appended.
    QString s = clienteRoComTresEntidadesSql().replace(QStringLiteral("'2026'"), QStringLiteral("'%1'").arg(exercicio));
    // These rows share keys with the parameterised inserts further down: PODER 01, ORGAO 02,
    // UNIDADE 01 and PROJATIV 2001 must change in both places together.
    s += QStringLiteral(
        "INSERT INTO TABPODER (PODER, NOME) VALUES ('01', 'EXECUTIVO');\n"
        "INSERT INTO TABPODER (PODER, NOME) VALUES ('09', 'EXTRA-ORÇAMENTARIO');\n"
        "INSERT INTO DESDIS (FICHA, EXTRA, BALCO, PODER, ORGAO, UNIDADE, PROJATIV, EMPRESA, DB) VALUES (1, 'N', "
        "'321100000', '01', '02', '01', '2001', 1, -1);\n"
        "INSERT INTO DESDIS (FICHA, EXTRA, BALCO, PODER, ORGAO, UNIDADE, PROJATIV, EMPRESA, DB) VALUES (4, 'S', "
        "'321190000', '01', '02', '01', '2002', 1, -1);\n"
        "INSERT INTO DESPES (FICHA, VADEM, CODLO_ANT, CFPRO_ANT, DB) VALUES (4, 100, '010201', '1234567890122001', -1);\n"
        "INSERT INTO RECORC (CODRE, TOTOR, FONTE_STN, FONGRUPO, EMPRESA, DB) VALUES ('1112.50.0.1', 1000, '1500000', "
        "'9', 1, -1);\n"
        "INSERT INTO DESORC (PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, "
        "MODALIDADE, ELEMENTO, CATEC, CATEC_STN, FONTE_STN, FONGRUPO, DOTAC, EMPRESA, DB) VALUES ('01', '02', '01', "
        "'10', '301', '0010', '2001', '3', '3', '90', '30', NULL, '3.3.90.30', '1500000', NULL, 5000, 1, -1);\n");
    s += contaSql(QStringLiteral("111000000000000"), 3, "A", "<", "D");
    s += contaSql(QStringLiteral("311000000000000"), 3, "A", nullptr, "D");
    s += lancamentoSql(1, "2026-01-01", 1, "111000000000000", "10.00", "0");
    s += lancamentoSql(1, "2026-01-05", 4, "311000000000000", "5.00", "0");
    // Has to follow the entries, since it rewrites what is already in the script: for 2024,
    // '2026-01-05' becomes '2024-01-05'. Only January dates match.
    s.replace(QStringLiteral("'2026-01"), QStringLiteral("'%1-01").arg(exercicio));
    // The amounts agree with each other: opening 0 plus debit 10 minus credit 0 gives the closing
    // 10.
    s += QStringLiteral("INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, DB, MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, "
                        "CREDI, SALDO_FINAL) VALUES (-1, -1, 0, 1, '111000000000000', '&', 0, 10, 0, 10);\n");
    db->exec(s);

    auto c = db->connect();
    c->Open();
    TFDQuery q(c.get());
    // Binds the texts by position, the first to :T0 and the second to :T1, so quotes or control
    // characters in them are never parsed as SQL.
    const auto executa = [&q](const QString& sql, const QStringList& textos) {
        q.setSQL(sql);
        for (int i = 0; i < textos.size(); ++i)
            q.ParamByName(QStringLiteral("T%1").arg(i).toLatin1()).setAsString(textos[i]);
        q.ExecSQL();
    };
    const QString h = TextoHostil();
    // With no WHERE, every entity gets these values. The tax number carries U+0001 between its
    // digits, a character XML 1.0 forbids even in escaped form.
    executa(QStringLiteral("UPDATE TABEMPRESA SET CGC = :T0, NOME = :T1"),
            {QStringLiteral("11111111") + QChar(1) + QStringLiteral("000111"), h});
    executa(QStringLiteral("INSERT INTO TABORGAO (PODER, ORGAO, NOME, DB) VALUES ('01', '02', :T0, -1)"), {h});
    executa(QStringLiteral("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, DTCRIACAO) VALUES ('01', '02', "
                           "'01', :T0, '2020-03-15')"),
            {h});
    executa(QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2001', :T0, 2)"), {h});
    executa(QStringLiteral("UPDATE CONDIA_TCE SET ISF = :T0 WHERE IE = 4"), {QStringLiteral("\"")});
    // A current-account type followed by hostile text.
    executa(QStringLiteral("UPDATE CONPLA_TCE SET ESPECIFIC = :T0"), {(QStringLiteral("(1) ") + h).left(40)});
    // Until this commit, other connections to the database would not see the parameterised
    // changes.
    c->Commit();
    return db;
}

template <class TDm> void geraTudo(const char* exercicio, int mes) {
    SCOPED_TRACE(std::string(exercicio) + " mês " + std::to_string(mes));
    auto db = banco(QString::fromLatin1(exercicio));
    // The database is declared before this object, so it is destroyed after it.
    TesteGeracao g(
        *db, [](TFDConnection* c) { return std::make_unique<TDm>(c); }, QByteArray(exercicio).toInt(), mes);
    // Reports success without calculating anything itself.
    g.pedido.calculaBalancete = [](int, int, const QString&) { return true; };
    g.pedido.codAudesp = QStringLiteral("1001");
    // The layouts this database holds data for; later families run their own hostile databases.
    static const QStringList deste = {QStringLiteral("BalanceteVerificacao"), QStringLiteral("orgao"),
                                      QStringLiteral("uor"),       QStringLiteral("prativoe"),
                                      QStringLiteral("receitap"),  QStringLiteral("despesaf"),
                                      QStringLiteral("balancont"), QStringLiteral("balancorr")};
    // Keeps the profile's order and skips layouts without a definition, so a year that lacks one
    // of the listed keys simply expects fewer files.
    QStringList construidos;
    for (const TEntradaLayout& e : g.gerador().Perfil().layouts)
        if (e.definicao && deste.contains(e.chave))
            construidos << e.chave;
    g.geraOuFalha(EscolhidosDoMes(g.gerador().Perfil(), construidos, mes));
    const QDir out(g.pasta());

    int arquivos = 0;
    for (const QString& nome : out.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        ++arquivos;
        // An empty string means the file parsed; otherwise it holds the error shown on failure.
        const QString erro = XmlMalFormado(out.filePath(nome));
        EXPECT_TRUE(erro.isEmpty()) << nome.toStdString() << ": " << erro.toStdString();
    }
    // Every layout built for the exercise wrote its file, hostile texts and all.
    for (const auto& l : g.resultado().status)
        EXPECT_EQ(int(l.STATUS), 1) << l.ELEMENTO.toStdString();
    // Without this count, a missing file would go unnoticed by the loop over the folder. Month 13
    // expects a single file, other months one per selected layout.
    EXPECT_EQ(arquivos, mes == 13 ? 1 : construidos.size());
}

TEST(TextoHostil, EveryFileIsWellFormedXml) {
    geraTudo<TdmGerador2024>("2024", 1);
    geraTudo<TdmGerador2025>("2025", 1);
    geraTudo<TdmGerador2026>("2026", 1);
}

} // namespace
