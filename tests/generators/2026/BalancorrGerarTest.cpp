// The headless driver's current-account type for BALANCORR, as the screen's list offers it.
#include "support/GerarToolFixture.h"

#include <gtest/gtest.h>

namespace {

// Account 111110100 of type 1 and 211110100 of type 3, one March posting each.
const char* kDados = R"SQL(
INSERT INTO CADCLI (EST, MEXER, EMPRESA, PCASP, CLNT1) VALUES ('RO', '2026', 1, 'S', 'MUNICIPIO TESTE');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'PREFEITURA', 10, 2, '11.111.111/0001-11', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, ESPECIFIC, DB) VALUES ('111110100', 'D', 'A', 'F', '(1)', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, ESPECIFIC, DB) VALUES ('211110100', 'C', 'A', 'P', '(3)', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, DB) VALUES (1, '111110100', '2026-03-10', 5, 10, 0, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, DB) VALUES (1, '211110100', '2026-03-10', 5, 0, 10, -1);
)SQL";

// GoogleTest calls SetUp once per TEST_F, so the cases looped over inside one test share the same
// database and output folder.
class BalancorrGerarTest : public GerarToolFixture {
protected:
    void SetUp() override { prepara("2026", kDados); }
};

TEST_F(BalancorrGerarTest, TypeOfTheList) {
    struct Caso {
        QStringList extra;
        int registros; // -1: refused
    };
    const Caso casos[] = {
        {{}, 2},
        {{"--conta-corrente", "---TODOS---"}, 2},
        {{"--conta-corrente", "(3)"}, 1},
        {{"--conta-corrente", "1"}, 1},
        {{"--conta-corrente", "(25)"}, -1}, // not offered by the list
        {{"--conta-corrente", "(1"}, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.extra.join(u' ').toStdString());
        // Without this, the file written by the "1" case would still be there for "(25)" and break
        // its check that a refusal writes nothing.
        QFile::remove(saidaPasta + "BALANCORR.xml");
        const Saida s = gerar(base("03") << "--layouts"
                                         << "balancorr" << c.extra);
        if (c.registros < 0) {
            EXPECT_EQ(s.codigo, 2);
            EXPECT_TRUE(s.err.contains("--conta-corrente")) << s.err.toStdString();
            EXPECT_FALSE(QFile::exists(saidaPasta + "BALANCORR.xml"));
            continue;
        }
        ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
        // The closing tag has a slash and does not match, so each record counts once.
        EXPECT_EQ(arquivo("BALANCORR.xml").count("<BALANCORR>"), c.registros);
        EXPECT_TRUE(s.out.contains("Arquivos Gerados Com Sucesso!")) << s.out.toStdString();
    }
    // Holds because the table ends with refused cases, each starting with the file removed; an
    // accepted case added last would break it.
    EXPECT_TRUE(arquivo("BALANCORR.xml").isEmpty());
    // The loop only counts records; this run checks that "(3)" picks the type 3 account, not the
    // other.
    ASSERT_EQ(gerar(base("03") << "--layouts"
                               << "balancorr"
                               << "--conta-corrente"
                               << "(3)")
                  .codigo,
              0);
    EXPECT_TRUE(arquivo("BALANCORR.xml").contains("<codigocontabil>211110100</codigocontabil>"));
    EXPECT_FALSE(arquivo("BALANCORR.xml").contains("<codigocontabil>111110100</codigocontabil>"));
}

} // namespace
