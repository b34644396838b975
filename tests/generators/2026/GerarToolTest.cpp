// The headless driver, run as a program on a settings folder of its own.
#include "core/data/MotivoErro.h"
#include "support/GerarToolFixture.h"
#include "support/LinhasDoLog.h"
#include "support/ProcessosDeTeste.h"
#include "support/RegistrosEsperados.h"

#include "core/data/FDConnection.h"
#include "core/data/SqlScript.h"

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
        {"opção desconhecida", base("03") << "--layout" << "balancont", "gerar: opção desconhecida: --layout"},
        {"opção curta desconhecida", base("03") << "-x", "gerar: opção desconhecida: -x"},
        {"opção sem valor", {"--config", cfg, "--entidade", "1", "--mes"}, "gerar: falta o valor da opção --mes"},
        {"argumento solto", base("03") << "balancont", "gerar: argumento não reconhecido: balancont"},
        // As the screen refuses them: the root, and a folder the system does not let us write into.
        {"pasta raiz", {"--config", cfg, "--entidade", "1", "--mes", "03", "--pasta", "/"},
         "Diretório Selecionado Não Existe ou Caminho Inválido!"},
        {"pasta sem gravação", {"--config", cfg, "--entidade", "1", "--mes", "03", "--pasta", "/proc"},
         "Não foi possível gravar os arquivos na pasta"},
    };
    for (const Caso& c : casos) {
        const Saida s = gerar(c.args);
        EXPECT_GT(s.codigo, 0) << c.nome;
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.mensagem))) << c.nome << ": " << s.err.toStdString();
        EXPECT_FALSE(s.out.contains("Com Sucesso")) << c.nome;
    }
    EXPECT_FALSE(QFile::exists(saidaPasta + "BALANCONT.xml"));
    EXPECT_FALSE(QFile::exists("/BALANCONT.xml"));

    // A folder whose name is not UTF-8 would be read as another folder: refused, nothing created.
    const QString pai = tmp.path() + "/novas";
    const Saida bytes = gerar({"-c", "exec \"$0\" --config \"$1\" --entidade 1 --mes 03 --pasta \"$2/sa$(printf '\\377')da\"",
                               QStringLiteral(GERAR_EXE), cfg, pai},
                              {}, QStringLiteral("/bin/sh"));
    EXPECT_EQ(bytes.codigo, 2);
    EXPECT_TRUE(bytes.err.contains("gerar: argumento com caracteres que não são UTF-8 válidos")) << bytes.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pai));

    // An exercise in the settings that is no year: a reason in Portuguese, not the engine's.
    settings(("[VORM]\r\nano=20x6\r\nCaminho_Base_Dados=" + bases + "\r\nDiretorio_Servidor=" + ds + "\r\n").toUtf8());
    const Saida ano = gerar(base("03"));
    EXPECT_GT(ano.codigo, 0);
    EXPECT_TRUE(ano.err.contains("não traz um exercício válido: \"20x6\"")) << ano.err.toStdString();
    EXPECT_FALSE(ano.err.contains("I/O error")) << ano.err.toStdString();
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
    EXPECT_TRUE(cheio.err.contains(MotivoSistema(ENOSPC))) << cheio.err.toStdString();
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
    EXPECT_TRUE(semLog.err.contains(MotivoSistema(ENOSPC))) << semLog.err.toStdString();
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), logBom);
}


// A run that stops keeps in the log the rows it found and one naming the layout where it stopped;
// its message names that layout, with the writer's own error: a full disk, and an amount beyond what
// the engine can sum.
TEST_F(GerarToolTest, AFailedRunKeepsItsLogAndNamesTheLayout) {
    const Saida cheio = gerar(base("03") << "--layouts" << "BalanceteVerificacao,balancont",
                              {"VORM_TESTE_FALHA_GRAVACAO=BALANCONT.xml"});
    EXPECT_EQ(cheio.codigo, 1);
    const QString gravacao =
        "Não foi possível gravar o arquivo \"" + saidaPasta + "BALANCONT.xml\": " + MotivoSistema(ENOSPC);
    EXPECT_TRUE(cheio.err.contains("gerar: Falha ao gerar o arquivo BALANCONT.xml (balancont): " + gravacao))
        << cheio.err.toStdString();
    EXPECT_FALSE(cheio.out.contains("Arquivos Gerados"));
    EXPECT_TRUE(cheio.out.contains("Log de erros: " + trabalho + "LOG_ERROS.XML (2 linha(s))")) << cheio.out.toStdString();
    QStringList log = LinhasDoLog(trabalho);
    ASSERT_EQ(log.size(), 2) << log.join("\n").toStdString();
    // The computation of BalanceteVerificacao stopped for entity 1 (its chart tables are not loaded
    // here) and said so before BALANCONT failed.
    EXPECT_TRUE(log[0].startsWith("BALANCETEVERIFICACAO.xml|1|BALANCETE NÃO CALCULADO PARA A ENTIDADE 1"))
        << log[0].toStdString();
    EXPECT_EQ(log[1], "BALANCONT.xml||FALHA NA GERAÇÃO: " + gravacao);

    // Two postings of the largest amount a NUMERIC(15,2) column stores: their sum overflows.
    {
        TFDConnection c;
        c.DatabaseName = bases + "ARQ2026/VORM2026.FDB";
        c.UserName = TempDatabase::user();
        c.Password = TempDatabase::password();
        c.Open();
        RunSqlScript(c, "INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES "
                        "(1, '111110100', '2026-03-20', 5, 92233720368547758.07, 0, NULL, -1);"
                        "INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES "
                        "(1, '111110100', '2026-03-21', 5, 92233720368547758.07, 0, NULL, -1);");
        c.Close();
    }
    const Saida estouro = gerar(base("03") << "--layouts" << "balancont");
    EXPECT_EQ(estouro.codigo, 1);
    EXPECT_TRUE(estouro.err.contains("gerar: Falha ao gerar o arquivo BALANCONT.xml (balancont): ")) << estouro.err.toStdString();
    // The engine's overflow, in Portuguese.
    EXPECT_TRUE(estouro.err.contains("valor numérico fora da faixa permitida")) << estouro.err.toStdString();
    log = LinhasDoLog(trabalho);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("BALANCONT.xml||FALHA NA GERAÇÃO: ")) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains("valor numérico fora da faixa permitida")) << log[0].toStdString();
}

// What a killed run left (its temporary attachment folder, the hidden temporary file of an archive
// it was saving) goes with the next run; what a run still going holds stays.
TEST_F(GerarToolTest, ARunRemovesWhatAKilledRunLeftOnly) {
    const Saida morto = gerar(base("01") << "--layouts" << "ppa", {"VORM_TESTE_MATA_ANTES_RENOMEAR=PPADOC.zip"});
    ASSERT_EQ(morto.codigo, -2) << morto.err.toStdString();
    QDir w(trabalho), o(saidaPasta);
    const auto pastas = [&] { return w.entryList({"TCE_RO_PDF_*"}, QDir::Dirs | QDir::NoDotAndDotDot); };
    const auto ocultos = [&] { return o.entryList({".*"}, QDir::Files | QDir::Hidden); };
    ASSERT_EQ(pastas().size(), 1);
    EXPECT_TRUE(pastas()[0].startsWith("TCE_RO_PDF_PPA-vorm-")) << pastas()[0].toStdString();
    ASSERT_EQ(ocultos().size(), 1);
    EXPECT_TRUE(ocultos()[0].startsWith(".PPADOC.zip.vorm-")) << ocultos()[0].toStdString();

    ProcessosDeTeste p;
    ASSERT_TRUE(p.ok());
    const QString emCurso = p.marcaViva();
    ASSERT_TRUE(w.mkdir("TCE_RO_PDF_PPA-" + emCurso + "-aB3dE5"));
    QFile(o.filePath(".PPA.xml." + emCurso + ".aB3dE5")).open(QIODevice::WriteOnly);

    const Saida depois = gerar(base("03") << "--layouts" << "balancont");
    EXPECT_EQ(depois.codigo, 0) << depois.err.toStdString();
    EXPECT_EQ(pastas(), QStringList{"TCE_RO_PDF_PPA-" + emCurso + "-aB3dE5"});
    EXPECT_EQ(ocultos(), QStringList{".PPA.xml." + emCurso + ".aB3dE5"});
}

// A database file another program holds (here this test, through the embedded engine) is in use,
// not missing; once it is free the run goes.
TEST_F(GerarToolTest, ADatabaseHeldByAnotherProgramIsSaidToBeInUse) {
    auto c = std::make_unique<TFDConnection>();
    c->DatabaseName = bases + "ARQ2026/VORM2026.FDB";
    c->UserName = TempDatabase::user();
    c->Password = TempDatabase::password();
    c->Open();
    const Saida s = gerar(base("03") << "--layouts" << "balancont");
    EXPECT_GT(s.codigo, 0);
    EXPECT_TRUE(s.err.contains("Base de Dados do sistema em uso por outro programa VORM2026.FDB!!!"))
        << s.err.toStdString();
    // the engine's reason, in Portuguese
    EXPECT_TRUE(s.err.contains("Motivo: banco de dados em uso por outro programa")) << s.err.toStdString();
    EXPECT_FALSE(s.err.contains("não encontrada"));
    EXPECT_FALSE(QFile::exists(saidaPasta + "BALANCONT.xml"));
    c->Close();
    c.reset();
    EXPECT_EQ(gerar(base("03") << "--layouts" << "balancont").codigo, 0);
}

// ---- The current-account type for BALANCORR, as the screen's list offers it.

namespace {
namespace balancorr {

// Account 111110100 of type 1 and 211110100 of type 3, one March posting each.
const char* kDados = R"SQL(
INSERT INTO CADCLI (EST, MEXER, EMPRESA, PCASP, CLNT1) VALUES ('RO', '2026', 1, 'S', 'MUNICIPIO TESTE');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'PREFEITURA', 10, 2, '11.111.111/0001-11', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, ESPECIFIC, DB) VALUES ('111110100', 'D', 'A', 'F', '(1)', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, ESPECIFIC, DB) VALUES ('211110100', 'C', 'A', 'P', '(3)', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, DB) VALUES (1, '111110100', '2026-03-10', 5, 10, 0, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, DB) VALUES (1, '211110100', '2026-03-10', 5, 0, 10, -1);
)SQL";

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
        EXPECT_EQ(arquivo("BALANCORR.xml").count("<BALANCORR>"), c.registros);
        EXPECT_TRUE(s.out.contains("Arquivos Gerados Com Sucesso!")) << s.out.toStdString();
    }
    EXPECT_TRUE(arquivo("BALANCORR.xml").isEmpty());
    ASSERT_EQ(gerar(base("03") << "--layouts"
                               << "balancorr"
                               << "--conta-corrente"
                               << "(3)")
                  .codigo,
              0);
    EXPECT_TRUE(arquivo("BALANCORR.xml").contains("<codigocontabil>211110100</codigocontabil>"));
    EXPECT_FALSE(arquivo("BALANCORR.xml").contains("<codigocontabil>111110100</codigocontabil>"));
}

} // namespace balancorr
} // namespace

// ---- A database of exercise 2024: the 2024 data module runs.

namespace {
namespace ate2024 {

// One account of current-account type 1 with an opening entry and a closing entry of kind 33.
const char* kDados = R"SQL(
INSERT INTO CADCLI (EST, MEXER, EMPRESA, PCASP, CLNT1) VALUES ('RO', '2024', 1, 'S', 'MUNICIPIO TESTE');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'PREFEITURA', 10, 2, '11.111.111/0001-11', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, TAG, DB) VALUES ('111110100', 'D', 'A', 'F', 1, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2024-01-02', 1, 1000, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2024-12-31', 33, 0, 400, NULL, -1);
)SQL";

class Gerar2024ToolTest : public GerarToolFixture {
protected:
    void SetUp() override { prepara("2024", kDados); }
};

QByteArray elemento(const char* nome, const char* valor) {
    return QByteArray("\r\n\t\t<") + nome + '>' + valor + "</" + nome + '>';
}

TEST_F(Gerar2024ToolTest, ClosingPeriodWritesBothBalanceFilesOfThe2024Module) {
    const Saida s = gerar(base("13"));
    ASSERT_TRUE(s.terminou);
    const QString out = s.out;
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(out.contains("Arquivos Gerados Com Sucesso!")) << out.toStdString();

    // Opening: everything below kind 33 (1000 D); movement: the kind-33 credit of 400.
    const QByteArray inicio =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\r\n<Raiz>\r\n\t<MesAnoMovimento>"
        "2024-12-31</MesAnoMovimento>";
    EXPECT_EQ(arquivo("BALANCONT.xml"),
              inicio + "\r\n\t<BALANCONT>" + elemento("cnpj", "11111111000111") +
                  elemento("idnumregistro", "00001") + elemento("codigocontabil", "111110100") +
                  elemento("indicadorsuperavitfinanceiro", "F") + elemento("saldoinicial", "1000.00") +
                  elemento("naturezasaldoinicial", "D") + elemento("movimentodebito", "0.00") +
                  elemento("movimentocredito", "400.00") + elemento("saldofinal", "600.00") +
                  elemento("naturezasaldofinal", "D") + "\r\n\t</BALANCONT>\r\n</Raiz>");
    EXPECT_EQ(arquivo("BALANCORR.xml"),
              inicio + "\r\n\t<BALANCORR>" + elemento("cnpj", "11111111000111") +
                  elemento("idnumregistro", "00001") + elemento("codigocontabil", "111110100") +
                  elemento("indicadorsuperavitfinanceiro", "F") +
                  elemento("identificacaotabelacontacorrente", "001") +
                  // Type 1's funding source, none on the postings.
                  elemento("codigogrupofontedestinacaorecursos", "0") +
                  elemento("codigoespecificacaofontesdestinacoesrecursos", "000") +
                  elemento("codigodetalhamentofontesdestinacoesrecursos", "0000") +
                  elemento("codigocomplementofontesdestinacoesrecursos", "0000") +
                  elemento("saldoinicial", "1000.00") + elemento("naturezasaldoinicial", "D") +
                  elemento("movimentodebito", "0.00") + elemento("movimentocredito", "400.00") +
                  elemento("saldofinal", "600.00") + elemento("naturezasaldofinal", "D") +
                  "\r\n\t</BALANCORR>\r\n</Raiz>");
    EXPECT_EQ(QDir(saidaPasta).entryList(QDir::Files, QDir::Name),
              (QStringList{"BALANCONT.xml", "BALANCORR.xml"}));
}

} // namespace ate2024
} // namespace

// A client record whose exercise is no number: the reason in Portuguese, naming the table's column
// and the value read.
TEST_F(GerarToolTest, ExercicioDoClienteQueNaoEhNumero) {
    for (const char* mexer : {"2O26", ""}) {
        SCOPED_TRACE(mexer);
        TFDConnection c;
        c.DatabaseName = bases + "ARQ2026/VORM2026.FDB";
        c.UserName = TempDatabase::user();
        c.Password = TempDatabase::password();
        TFDQuery(&c).ExecSQL(QStringLiteral("UPDATE CADCLI SET MEXER = '%1'").arg(mexer));
        c.Close();
        const Saida s = gerar(base("03") << "--layouts" << "balancont");
        EXPECT_GT(s.codigo, 0);
        EXPECT_TRUE(s.err.contains("tabela CADCLI, campo MEXER")) << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(*mexer ? QStringLiteral("\"2O26\"") : QStringLiteral("está vazio")))
            << s.err.toStdString();
        EXPECT_FALSE(s.err.contains("valid integer")) << s.err.toStdString();
    }
}

// Last month's file in another letter case goes when this month's is written; nothing else does.
TEST_F(GerarToolTest, OutrasGrafiasDoArquivoSaemDaPasta) {
    QDir().mkpath(saidaPasta);
    for (const char* n : {"BALANCONT.XML", "balancont.xml", "BALANCONT.xml.bak"}) {
        QFile f(saidaPasta + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antigo");
    }
    ASSERT_EQ(gerar(base("03") << "--layouts" << "balancont").codigo, 0);
    EXPECT_EQ(QDir(saidaPasta).entryList({"balancont*"}, QDir::Files, QDir::Name),
              (QStringList{"BALANCONT.xml", "BALANCONT.xml.bak"}));
}
