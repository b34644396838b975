// The headless driver, run as a program on a settings folder of its own.
#include "support/GerarToolFixture.h"
#include "support/RegistrosEsperados.h"

#include <QDir>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// Entity 1 (court code 10) with two accounts; entity 2 has another court code and stays out.
const char* kDados = R"SQL(
INSERT INTO CADCLI (EST, MEXER, EMPRESA, PCASP, CLNT1) VALUES ('RO', '2026', 1, 'S', 'MUNICIPIO TESTE');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'PREFEITURA', 10, 2, '11.111.111/0001-11', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (2, 'CAMARA', 20, 2, '22222222000122', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, DB) VALUES ('111110100', 'D', 'A', 'F', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, DB) VALUES ('211110100', 'C', 'A', 'P', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2026-01-02', 1, 1000, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2026-03-10', 5, 250.50, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '211110100', '2026-03-15', 5, 0, 80, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (2, '111110100', '2026-03-01', 5, 7, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2026-12-31', 33, 0, 1250.50, NULL, -1);
)SQL";

// A BALANCONT record of entity 1.
QByteArray registro(int seq, const char* conta, const char* ind, const char* ini, const char* natIni,
                    const char* deb, const char* cre, const char* fim, const char* natFim) {
    return registroBalancont("11111111000111", seq, conta, ind, ini, natIni, deb, cre, fim, natFim);
}

class GerarToolTest : public GerarToolFixture {
protected:
    void SetUp() override { prepara("2026", kDados); }

    // "STATUS ELEMENTO REGISTRO ARQUIVO" of every status line, blanks collapsed.
    static QStringList status(const QString& out) {
        QStringList r;
        static const QRegularExpression linha(QStringLiteral("^(\\d)\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)"));
        for (const QString& l : out.split(u'\n')) {
            const auto m = linha.match(l);
            if (m.hasMatch())
                r << m.captured(1) + u'|' + m.captured(2) + u'|' + m.captured(3) + u'|' + m.captured(4);
        }
        return r;
    }
};

} // namespace

TEST_F(GerarToolTest, MonthRunWritesTheChosenLayoutAndEndsWithSuccess) {
    const Saida s = gerar(base("03") << "--layouts"
                                     << "balancont");
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // 111110100: opening entry 1000 D, March debit 250.50. 211110100: March credit 80, opening
    // zero with the account's nature. Entity 2 has another court code.
    EXPECT_EQ(arquivo("BALANCONT.xml"),
              documento("2026-03-31",
                        registro(1, "111110100", "F", "1000.00", "D", "250.50", "0.00", "1250.50", "D") +
                            registro(2, "211110100", "P", "0.00", "C", "0.00", "80.00", "80.00", "C")));
    EXPECT_EQ(status(s.out), QStringList{"1|balancont|2|balancont.xml"});
    EXPECT_TRUE(s.out.contains("Arquivos Gerados Com Sucesso!")) << s.out.toStdString();
    EXPECT_TRUE(s.out.contains("Log de erros: ")) << s.out.toStdString();
    EXPECT_FALSE(QFile::exists(saidaPasta + "BALANCETEVERIFICACAO.xml")); // not chosen
}

TEST_F(GerarToolTest, ClosingPeriodRunsOnlyTheClosingLayoutsAndSavesTheLog) {
    const Saida s = gerar(base("13"));
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // Opening: every entry below kind 33; movement: the closing entry of kind 33 only.
    EXPECT_EQ(arquivo("BALANCONT.xml"),
              documento("2026-12-31",
                        registro(1, "111110100", "F", "1250.50", "D", "0.00", "1250.50", "0.00", "D") +
                            registro(2, "211110100", "P", "80.00", "C", "0.00", "0.00", "80.00", "C")));
    // The second closing layout has no writer yet: shown as an error, and the run says so.
    EXPECT_EQ(status(s.out), (QStringList{"1|balancont|2|balancont.xml", "0|balancorr|ERRO|ERRO"}));
    EXPECT_TRUE(s.out.contains("Arquivos Gerados Com Erro")) << s.out.toStdString();
    EXPECT_FALSE(s.out.contains("Com Sucesso"));
    QDir w(trabalho);
    EXPECT_EQ(w.entryList({"LOG_ERROS.XML"}, QDir::Files).size(), 1) << w.entryList().join(",").toStdString();
    EXPECT_TRUE(s.out.contains("LOG_ERROS.XML")) << s.out.toStdString();
}

TEST_F(GerarToolTest, WhatCannotRunEndsWithAMessageAndNonZero) {
    QFile ocupado(tmp.path() + "/um-arquivo");
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.close();
    struct Caso {
        const char* nome;
        QStringList args;
        const char* mensagem;
    };
    const std::vector<Caso> casos = {
        {"sem entidade", {"--config", cfg, "--mes", "03", "--pasta", saidaPasta}, "Entidade"},
        {"entidade inexistente",
         {"--config", cfg, "--entidade", "9", "--mes", "03", "--pasta", saidaPasta},
         "9"},
        {"mes fora de 01..13",
         {"--config", cfg, "--entidade", "1", "--mes", "14", "--pasta", saidaPasta},
         "--mes"},
        {"sem pasta", {"--config", cfg, "--entidade", "1", "--mes", "03"}, "--pasta"},
        {"pasta que nao pode ser criada",
         {"--config", cfg, "--entidade", "1", "--mes", "03", "--pasta", ocupado.fileName() + "/sub"},
         "pasta"},
        {"pasta de configuracao inexistente",
         {"--config", tmp.path() + "/nada", "--entidade", "1", "--mes", "03", "--pasta", saidaPasta},
         "--config"},
        {"layout desconhecido",
         base("03") << "--layouts"
                    << "balancont,naoexiste",
         "naoexiste"},
        {"mes com sinal", {"--config", cfg, "--entidade", "1", "--mes", "+1", "--pasta", saidaPasta}, "--mes"},
        {"mes de um digito", {"--config", cfg, "--entidade", "1", "--mes", "3", "--pasta", saidaPasta}, "--mes"},
        {"selecao vazia", base("03") << "--layouts" << "", "--layouts"},
        {"fechamento sem layout de fechamento", base("13") << "--layouts" << "BalanceteVerificacao", "Nenhum layout"},
        {"layout anual fora de janeiro", base("03") << "--layouts" << "ppa", "Nenhum layout"},
    };
    for (const Caso& c : casos) {
        const Saida s = gerar(c.args);
        EXPECT_GT(s.codigo, 0) << c.nome;
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.mensagem))) << c.nome << ": " << s.err.toStdString();
        EXPECT_FALSE(s.out.contains("Com Sucesso")) << c.nome;
    }
    EXPECT_FALSE(QFile::exists(saidaPasta + "BALANCONT.xml"));
}

// A save that fails (a full disk) or a program killed while saving: the last good files stay as
// they were, and the run never ends as a success.
TEST_F(GerarToolTest, AFailedOrInterruptedSaveKeepsTheLastGoodFiles) {
    const QStringList marco = base("03") << "--layouts" << "balancont";
    ASSERT_EQ(gerar(marco).codigo, 0);
    const QByteArray bom = arquivo("BALANCONT.xml");
    ASSERT_FALSE(bom.isEmpty());
    const QStringList abril = base("04") << "--layouts" << "balancont";

    const Saida cheio = gerar(abril, {"VORM_TESTE_FALHA_GRAVACAO=BALANCONT.xml"});
    EXPECT_GT(cheio.codigo, 0);
    EXPECT_TRUE(cheio.err.contains(QString::fromLocal8Bit(strerror(ENOSPC)))) << cheio.err.toStdString();
    EXPECT_FALSE(cheio.out.contains("Com Sucesso"));
    EXPECT_EQ(arquivo("BALANCONT.xml"), bom);

    const Saida morto = gerar(abril, {"VORM_TESTE_MATA_ANTES_RENOMEAR=BALANCONT.xml"});
    EXPECT_EQ(morto.codigo, -2);
    EXPECT_EQ(arquivo("BALANCONT.xml"), bom);
    // Whatever was left behind is a hidden temporary file, never one named like a layout file.
    EXPECT_EQ(QDir(saidaPasta).entryList({"*.xml", "*.XML"}, QDir::Files), QStringList{"BALANCONT.xml"});

    // The error log: a run that saves one, then a run whose log cannot be written.
    ASSERT_EQ(gerar(base("13")).codigo, 0);
    QFile log(trabalho + "LOG_ERROS.XML");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logBom = log.readAll();
    log.close();
    const Saida semLog = gerar(base("13"), {"VORM_TESTE_FALHA_GRAVACAO=LOG_ERROS.XML"});
    EXPECT_GT(semLog.codigo, 0);
    EXPECT_TRUE(semLog.err.contains(QString::fromLocal8Bit(strerror(ENOSPC)))) << semLog.err.toStdString();
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), logBom);
}
