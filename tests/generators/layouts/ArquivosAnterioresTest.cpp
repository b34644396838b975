#include "GeraExercicio.h"

#include "generators/common/GeradorBase.h"

#include "support/ContabilSql.h"
#include "support/Zip.h"
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Files an earlier run left in the output folder, each holding "antigo".
void deixa(const TesteGeracao& g, const QStringList& nomes) {
    for (const QString& nome : nomes) {
        QFile f(QDir(g.pedido.pasta).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << nome.toStdString();
        f.write("antigo");
    }
}

// A re-run that finds nothing for the registers and whose balance computation stops writes none of
// their files: last run's must not stay to be delivered as this month's. What the run did not
// write for its own reasons (a layout not ticked, any other file) stays.
TEST(ArquivosAnteriores, LayoutThatWritesNoFileRemovesItsOwnOnly) {
    TempDatabase db;
    db.exec(clienteRoComTresEntidadesSql());
    const ResultadoGeracao r = GeraExercicio(
        db, {.ano = 2026, .codAudesp = "1001"}, {"credfor", "cig", "rolresp", "BalanceteVerificacao"},
        [](TesteGeracao& g) {
            deixa(g, {"CREDFOR.xml", "cig.XML", "ROLRESP.xml", "BALANCETEVERIFICACAO.xml", "ORGAO.xml",
                      "LEIAME.txt", "CREDFOR.xml.bak"});
            g.pedido.calculaBalancete = [](int, int, const QString&) {
                TResultadoBalancete b;
                b.interrompido = true;
                b.motivo = QStringLiteral("É necessário atualizar o plano de contas!");
                return b;
            };
        });
    EXPECT_EQ(r.status, (QStringList{"BalanceteVerificacao|0|ERRO", "credfor|3|VAZIO", "cig|3|VAZIO",
                                     "rolresp|3|VAZIO"}));
    EXPECT_EQ(r.arquivos.keys(), (QStringList{"CREDFOR.xml.bak", "LEIAME.txt", "ORGAO.xml"}));
}

// The plan law of 2026 of entity 1, court code 1001.
const char* kPlano = R"SQL(
INSERT INTO CADCLI (EST, MEXER, EMPRESA, CGC, DB) VALUES ('RO', '2026', 1, '11.111.111/0001-11', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'PREFEITURA', 1001, 2, '11.111.111/0001-11', -1);
INSERT INTO AUTORCAM (PK_AUTORCAM, TIPOLEI, LEI, DTLEI, DTPUB, DTAPROV, ID_ARQUIVO) VALUES (10, 'PPA', '123/2025', '2025-06-10', '2025-06-15', '2026-01-20', 7);
INSERT INTO PLA_CICLOPPA (PK_PLA_CICLOPPA, ANO1, ANO2, ANO3, ANO4) VALUES (1, 2026, 2027, 2028, 2029);
)SQL";

// Archives: a layout that gets past its entity test makes them (empty when no document came), so
// they are always this run's; one stopped by the entity test makes neither file nor archive and
// removes last run's of both. Another layout's archive stays.
TEST(ArquivosAnteriores, ArchivesAreThisRunsOrGone) {
    TempDatabase db;
    db.exec(QString::fromLatin1(kPlano));
    const QStringList antigos{"PPA.xml", "PPADOC.zip", "LDODOC.zip"};
    {
        SCOPED_TRACE("no entity");
        const ResultadoGeracao r =
            GeraExercicio(db, {.ano = 2026, .codAudesp = "1001"}, {"ppa"}, [&antigos](TesteGeracao& g) {
                deixa(g, antigos);
                g.pedido.cnpj.clear();
            });
        EXPECT_EQ(r.status, QStringList{"ppa|0|ERRO"});
        EXPECT_EQ(r.arquivos.keys(), QStringList{"LDODOC.zip"});
    }
    {
        SCOPED_TRACE("no rows");
        const ResultadoGeracao r = GeraExercicio(db, {.ano = 2026, .codAudesp = "1001"}, {"ppa"},
                                                 [&antigos](TesteGeracao& g) { deixa(g, antigos); });
        EXPECT_EQ(r.status, QStringList{"ppa|3|VAZIO"});
        EXPECT_EQ(r.arquivos.keys(), (QStringList{"LDODOC.zip", "PPADOC.zip"}));
        // This run's archive, without members.
        EXPECT_EQ(r.arquivos.value("PPADOC.zip"), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    }
}

} // namespace
