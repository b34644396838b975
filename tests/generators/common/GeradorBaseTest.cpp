/*
 * Runs the generator against a small temporary database and compares what a run leaves behind: XML
 * files, status rows, error rows, SQL trace, progress steps and the saved log. One database serves
 * the suite, while SetUp gives each test its own connection, a profile of fake layouts and a
 * TesteGeracao around them. A test typically selects layout keys, changes the request or a
 * definition, starts a run and then reads the results. Changes to defs or perfil come before the
 * run that should see them, and the tests share the database rows, so variations go into
 * definitions and not into the tables.
 */
#include "generators/common/GeradorBase.h"
#include "core/data/MotivoErro.h"
#include "core/frmAppException.h"
#include "generators/common/Execucao.h"
#include "generators/common/FalhaGeracao.h"
#include "generators/tela/RelatorioErros.h"

#include "core/data/GravaArquivo.h"

#include "core/data/ClientDataSet.h"
#include "core/text/QelXmlSaxBuilder.h"
#include "support/Geracao.h"
#include "support/LinhasDoLog.h"
#include "support/ProcessosDeTeste.h"
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

// Stands in the global namespace, outside the anonymous one below, because GoogleTest finds
// PrintTo by argument-dependent lookup in the namespace of QString. Without it a failed comparison
// would not show the text in quotes, where trailing blanks can be seen.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A table per layout group; each fake writer reads one group and writes one record per row.
class GeradorBaseTest : public ::testing::Test {
protected:
    // Runs once for the suite. The rows are chosen for the outcomes they cause: group 1 has two
    // plain rows, group 2 none, group 3 one, and group 4 a null NOME in its first row.
    static void SetUpTestSuite() {
        db = new TempDatabase();
        // The last two statements leave CADCLI with the test town whatever it held before: UPDATE
        // changes rows already there, and the INSERT adds one when the table is empty.
        // RDB$DATABASE is Firebird's one-row system table, so that SELECT yields one row at most.
        // The printed report is later searched for this town.
        db->exec(QStringLiteral(
            "CREATE TABLE T_LINHAS (GRUPO INTEGER, ID INTEGER, NOME VARCHAR(10));"
            "INSERT INTO T_LINHAS VALUES (1, 1, 'um');"
            "INSERT INTO T_LINHAS VALUES (1, 2, 'dois');"
            "INSERT INTO T_LINHAS VALUES (3, 1, 'tres');"
            "INSERT INTO T_LINHAS VALUES (4, 1, NULL);"
            "INSERT INTO T_LINHAS VALUES (4, 2, 'x');"
            "UPDATE CADCLI SET CLNT1 = 'MUNICIPIO TESTE', ENDERE = 'RUA A, 1', CGC = '12.345.678/0001-90';"
            "INSERT INTO CADCLI (CLNT1, ENDERE, CGC, DB) SELECT 'MUNICIPIO TESTE', 'RUA A, 1', "
            "'12.345.678/0001-90', -1 FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM CADCLI);"));
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }

    void SetUp() override {
        conn = db->connect();
        conn->Open();
        perfil.nome = QStringLiteral("teste");
        perfil.layouts.clear();
        // Sized before the loop because the profile keeps the address of each element. Growing the
        // vector after that could move the definitions and leave those pointers dangling. Five
        // places let index 1 to 4 be the group number.
        defs.resize(5);
        for (int grupo = 1; grupo <= 4; ++grupo) {
            const QString chave = QStringLiteral("lay%1").arg(grupo);
            TDefinicaoLayout& l = defs[grupo];
            l.chave = chave;
            l.arquivo = QStringLiteral("LAY%1.xml").arg(grupo);
            l.registro = QStringLiteral("REG");
            l.nomeSQL = chave + QStringLiteral(".xml");
            l.legenda = chave.toUpper();
            // Only lay3 asks for the entity, so a test can blank the CNPJ and make that layout
            // fail while the others still run.
            l.testaEntidade = grupo == 3;
            l.consulta = [](const TContextoLayout&) {
                return QStringLiteral("SELECT ID, NOME FROM T_LINHAS WHERE GRUPO = :G ORDER BY ID");
            };
            // The group number is captured by value, since the loop variable is gone by the time a
            // run sets the parameter.
            l.parametros = [grupo](const TContextoLayout&, TFDQuery& q) { q.ParamByName("G").setAsInteger(grupo); };
            // NOME is selected by the query but is not an element. The null in group 4 therefore
            // shows up in the check of the query's columns and not in the XML.
            l.elementos = {{.nome = "n", .formato = TFormato::Livre, .origem = TOrigem::SEQ},
                           {.nome = "id", .formato = TFormato::Livre, .coluna = "ID"}};
            perfil.layouts.push_back({chave, l.arquivo, false, {}, &l});
        }
        // An entry with neither a definition nor a writer, for the case where a selected layout
        // has nothing to produce it.
        perfil.layouts.push_back({QStringLiteral("semescritor"), QStringLiteral("SEM.xml"), false, {}});
        // The reverse of the order in perfil.layouts, so a test can tell which of the two lists
        // set the order of a closing run.
        perfil.chavesFechamento = {QStringLiteral("lay3"), QStringLiteral("lay1")};
        geracao = std::make_unique<TesteGeracao>(
            *conn, [this](TFDConnection* c) { return std::make_unique<TGeradorBase>(perfil, c); }, 2026, 3);
        g = &geracao->gerador();
        pedido().entidade.clear();
        pedido().codAudesp.clear();
        geracao->acompanhamento.sql = [this](const QString& s) { trace << s; };
        // Counts steps of the bar for the whole run and leaves out those of the bar for a single
        // layout. The && binds tighter than ?:, so the full condition picks between 1 and 0. A
        // test that installs its own progress callback replaces this counter.
        geracao->acompanhamento.progresso = [this](const TProgressoGeracao& p) {
            passos2 += p.barra == TProgressoGeracao::Barra::Todos && p.passo ? 1 : 0;
        };
    }

    // Replaces the earlier selection instead of adding to it; an empty list selects nothing.
    void seleciona(std::initializer_list<const char*> chaves) {
        pedido().layouts.clear();
        for (const char* c : chaves)
            pedido().layouts << QString::fromLatin1(c);
    }
    TPedidoGeracao& pedido() { return geracao->pedido; }
    // Runs the request; what stopped the run is raised.
    const TResultadoGeracao& gera() { return geracao->geraOuFalha(pedido().layouts); }
    const TResultadoGeracao& resultado() const { return geracao->resultado(); }
    QString pastaSaida() const { return geracao->pasta(); }
    // The error log LOG_ERROS.XML is written here, apart from the layouts' XML files, which go to
    // pastaSaida().
    QString pastaTrabalho() const { return geracao->pastaTrabalho(); }

    // One string per row, as "status|key|records|file". The tests meet status 1 for a written
    // layout, 3 for a query without rows, 0 for an error and 2 for a layout that was still being
    // filled when the run stopped.
    QStringList status() const { return geracao->linhasStatus(); }
    // One string per problem, as "number|file|ID|text".
    QStringList errosERRO() const { return geracao->errosComSeq(); }
    bool existe(const char* nome) const { return geracao->existe(QString::fromLatin1(nome)); }

    static TempDatabase* db;
    std::unique_ptr<TFDConnection> conn;
    TPerfilExercicio perfil;
    std::vector<TDefinicaoLayout> defs; // by group number; 0 unused
    // Declared after conn, perfil and defs, so it is destroyed before them. It was built on that
    // connection, and its factory reads perfil through the fixture.
    std::unique_ptr<TesteGeracao> geracao;
    // Not owned: it points into geracao and is valid as long as that object lives.
    TGeradorBase* g = nullptr;
    // Grows over all the runs of a test; one that must prove a later run sent no SQL clears it
    // first.
    QStringList trace;
    int passos2 = 0;
};
TempDatabase* GeradorBaseTest::db = nullptr;

TEST_F(GeradorBaseTest, SelectedLayoutsGetStatusRowsAndFilesOthersNothing) {
    seleciona({"lay1", "lay2", "lay3"});
    gera();
    // lay2 has no rows: no file; lay4 is not selected: no row, no file, no trace.
    EXPECT_EQ(status(), (QStringList{"1|lay1|2|lay1.xml", "3|lay2| VAZIO | - ", "1|lay3|1|lay3.xml"}));
    EXPECT_TRUE(existe("LAY1.xml"));
    EXPECT_FALSE(existe("LAY2.xml"));
    EXPECT_FALSE(existe("LAY4.xml"));
    // One step for each selected layout, with the empty lay2 counted too.
    EXPECT_EQ(passos2, 3);
    EXPECT_EQ(trace.size(), 18);
    // The heading carries nomeSQL, in lower case here, and not the name of the output file,
    // LAY1.xml.
    EXPECT_EQ(trace[1], "--############ (lay1.xml) ############");
    EXPECT_TRUE(trace[3].startsWith("SELECT ID, NOME FROM T_LINHAS"));
    EXPECT_FALSE(resultado().comErro);

    QFile f(QDir(pastaSaida()).filePath("LAY1.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole file is compared byte for byte: CRLF line ends, one tab per level and no line end
    // after the closing tag. Month 3 of 2026 becomes its last day, 2026-03-31. The n element is
    // the running number and id the column, which happen to agree for group 1.
    EXPECT_EQ(f.readAll(), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\r\n<Raiz>\r\n"
                                      "\t<MesAnoMovimento>2026-03-31</MesAnoMovimento>\r\n"
                                      "\t<REG>\r\n\t\t<n>1</n>\r\n\t\t<id>1</id>\r\n\t</REG>\r\n"
                                      "\t<REG>\r\n\t\t<n>2</n>\r\n\t\t<id>2</id>\r\n\t</REG>\r\n</Raiz>"));
}

TEST_F(GeradorBaseTest, NoLayoutSelectedOrUnknownKeyDoesNothing) {
    seleciona({"desconhecido"}); // every key missing counts as not selected
    gera();
    EXPECT_TRUE(status().isEmpty());
    EXPECT_TRUE(trace.isEmpty());
    EXPECT_EQ(passos2, 0);
}

TEST_F(GeradorBaseTest, ClosingMonthRunsOnlyTheClosingLayoutsInTheirOrder) {
    seleciona({"lay1", "lay2", "lay3", "lay4"});
    // Month 13 is the closing. Of the four selected layouts, lay2 and lay4 drop out, and the other
    // two run in the order of chavesFechamento, lay3 before lay1.
    pedido().mes = 13;
    gera();
    EXPECT_EQ(status(), (QStringList{"1|lay3|1|lay3.xml", "1|lay1|2|lay1.xml"}));
}

TEST_F(GeradorBaseTest, MissingEntityGivesOneErrorRowAndStatusZero) {
    seleciona({"lay3"});
    // Blanks alone count as an empty CNPJ.
    pedido().cnpj = QStringLiteral("   ");
    gera();
    gera(); // a second run starts its own log: the problem is one row again
    EXPECT_EQ(status(), (QStringList{"0|lay3| ERRO | ERRO "}));
    EXPECT_FALSE(existe("LAY3.xml"));
    EXPECT_TRUE(trace.isEmpty()); // no query ran
    // The row is filed under LDO.xml with one text that covers several layouts, not under the file
    // of the layout that ran into it.
    EXPECT_EQ(errosERRO(), (QStringList{"3|LDO.xml||Entidade Contábil VAZIA para gerar "
                                        "PPA/LDO/LOA/CDDR/Fornecedor/Balancete/Responsável"}));
    EXPECT_TRUE(resultado().comErro);
}

TEST_F(GeradorBaseTest, EmptyColumnGivesOneEmptyTagRowPerQuery) {
    seleciona({"lay4"});
    gera();
    // An empty column is a warning about the data: both records are still written and the layout
    // keeps status 1. The single error row has "0" as its ID, not the ID of the record with the
    // null.
    EXPECT_EQ(status(), (QStringList{"1|lay4|2|lay4.xml"}));
    EXPECT_EQ(errosERRO(), (QStringList{"1|LAY4.xml|0|EXISTEM TAGS VAZIAS :LAY4  "}));
    ASSERT_FALSE(resultado().erros.empty());
    EXPECT_EQ(resultado().erros[0].solucao, QStringLiteral("VERIFICAR / PREENCHER A INFORMAÇÃO DO LANÇAMENTO "));
}

TEST_F(GeradorBaseTest, LayoutWithoutWriterIsReportedAsNotGenerated) {
    seleciona({"semescritor"});
    gera();
    // The missing writer does not stop the run: gera() would have raised that. It becomes a status
    // 0 row and one error row under the file name given in the profile entry.
    EXPECT_EQ(status(), (QStringList{"0|semescritor| ERRO | ERRO "}));
    ASSERT_EQ(errosERRO().size(), 1);
    EXPECT_TRUE(errosERRO()[0].startsWith("3|SEM.xml||"));
    EXPECT_TRUE(resultado().comErro);
}

TEST_F(GeradorBaseTest, CancelFinishesCurrentLayoutThenNextRunWorks) {
    seleciona({"lay1", "lay3", "lay4"});
    // "Cancelar" pressed while lay3 writes its record.
    geracao->acompanhamento.progresso = [this](const TProgressoGeracao& p) {
        // Matches the step of lay3's own bar by its legend, so the request to stop arrives in the
        // middle of that layout. The layout is still finished and its file kept, while lay4 gets
        // no status row at all.
        if (p.barra == TProgressoGeracao::Barra::Parte && p.passo && p.legenda == "LAY3")
            g->setParar(true);
    };
    // A cancelled run is a normal result, told apart by fim, and raises nothing.
    EXPECT_EQ(gera().fim, TResultadoGeracao::Fim::Cancelada);
    EXPECT_EQ(status(), (QStringList{"1|lay1|2|lay1.xml", "1|lay3|1|lay3.xml"}));
    EXPECT_TRUE(existe("LAY3.xml"));
    EXPECT_FALSE(existe("LAY4.xml"));

    // Removed before the second run, or the callback would cancel that one at lay3 as well.
    geracao->acompanhamento.progresso = nullptr;
    gera(); // the flag left set by the cancel does not carry over
    EXPECT_EQ(status(), (QStringList{"1|lay1|2|lay1.xml", "1|lay3|1|lay3.xml", "1|lay4|2|lay4.xml"}));
}

TEST_F(GeradorBaseTest, DatabaseErrorEndsRunWithStatusStillBeingFilled) {
    defs[1].consulta = [](const TContextoLayout&) { return QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE"); };
    // The replaced query has no :G, so the setter from SetUp has to go with it.
    defs[1].parametros = {};
    seleciona({"lay1", "lay3"});
    EXPECT_ANY_THROW(gera());
    // The row written when lay1 began stays as it was, with status 2 and no count or file. The run
    // stops there, so lay3 gets no row.
    EXPECT_EQ(status(), (QStringList{"2|lay1||"}));
}

TEST_F(GeradorBaseTest, UnwritableFolderEndsRunWithError) {
    seleciona({"lay1"});
    // The parent folders do not exist, so the file cannot be created whatever rights the user
    // running the test has.
    pedido().pasta = pastaSaida() + QStringLiteral("/nao/existe/");
    // The writer's own error, naming the layout in which the run stopped.
    try {
        gera();
        ADD_FAILURE() << "no error";
    } catch (const EFalhaLayout& e) {
        EXPECT_EQ(e.chave, "lay1");
        EXPECT_EQ(e.arquivo, "LAY1.xml");
        // Compared only up to the colon, because what follows is the reason for the failure. The
        // full message is then checked as a fixed prefix plus this cause.
        const QString causa = "Não foi possível gravar o arquivo \"" + pastaSaida() + "/nao/existe/LAY1.xml\": ";
        EXPECT_TRUE(e.causa.startsWith(causa)) << e.causa.toStdString();
        EXPECT_EQ(e.message(), "Falha ao gerar o arquivo LAY1.xml (lay1): " + e.causa);
    }
    EXPECT_EQ(status(), (QStringList{"2|lay1||"}));
    pedido().pasta.clear();
    EXPECT_ANY_THROW(gera());
}

// A database error keeps its kind and engine code (the exception handler reads them) and names the
// layout; it is named once, however deep it came from.
TEST_F(GeradorBaseTest, ADatabaseFailureNamesTheLayoutAndKeepsItsKind) {
    // The second selected layout fails and the first succeeds, which shows that the error names
    // the layout being run and not simply the first of the selection.
    defs[3].consulta = [](const TContextoLayout&) { return QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE"); };
    defs[3].parametros = {};
    seleciona({"lay1", "lay3"});
    try {
        gera();
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        // The exception is caught by its database type, and the layout is looked up from it
        // separately. A null pointer here would mean that the error carries no layout.
        const TLayoutDaFalha* l = LayoutDaFalha(e);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->chave, "lay3");
        EXPECT_EQ(l->arquivo, "LAY3.xml");
        EXPECT_TRUE(l->causa.contains("TABELA_QUE_NAO_EXISTE")) << l->causa.toStdString();
        EXPECT_EQ(e.message(), "Falha ao gerar o arquivo LAY3.xml (lay3): " + l->causa);
        EXPECT_EQ(e.errorCode(), 335544569L); // isc_dsql_error, as the engine gave it
        EXPECT_EQ(e.message().count("Falha ao gerar"), 1);
    }
    EXPECT_EQ(status(), (QStringList{"1|lay1|2|lay1.xml", "2|lay3||"}));
}

// However a run ends, the rows found so far reach the log file; a failure adds one row under the
// file of the layout where the run stopped.
TEST_F(GeradorBaseTest, TheErrorLogIsSavedHoweverTheRunEnds) {
    // Each row of the file: TIPO, ID and the start of ERRO, ordered by TIPO.
    const auto linhasDoArquivo = [this] { return LinhasDoLog(pastaTrabalho(), 18); };
    // This prefix has 18 characters, the length at which linhasDoArquivo cuts ERRO. A failure row
    // therefore compares equal to the bare prefix, whatever cause follows it.
    const QString falhaNa = QStringLiteral("FALHA NA GERAÇÃO: ");

    // Cancelled when lay4, which adds the empty-tag row, is done.
    seleciona({"lay4"});
    TAcompanhamentoGeracao cancela;
    cancela.progresso = [this](const TProgressoGeracao& p) {
        if (p.barra == TProgressoGeracao::Barra::Todos)
            g->setParar(true);
    };
    // Unlike gera(), ExecutaGeracao hands back a failure inside its result: falha holds what
    // stopped the run and falhaLog what kept the log from being saved. That lets each ending below
    // be examined together with the file it left.
    TResultadoGeracao fim = ExecutaGeracao(*g, pedido(), cancela);
    EXPECT_EQ(fim.fim, TResultadoGeracao::Fim::Cancelada);
    EXPECT_FALSE(fim.falha || fim.falhaLog);
    EXPECT_EQ(linhasDoArquivo(), QStringList{QStringLiteral("LAY4.xml|0|EXISTEM TAGS VAZIA")});

    // lay3 adds its row, then lay4 fails.
    pedido().cnpj = QStringLiteral("  ");
    defs[4].consulta = [](const TContextoLayout&) { return QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE"); };
    defs[4].parametros = {};
    seleciona({"lay1", "lay3", "lay4"});
    fim = ExecutaGeracao(*g, pedido());
    EXPECT_EQ(fim.fim, TResultadoGeracao::Fim::Falhou);
    ASSERT_TRUE(fim.falha);
    EXPECT_FALSE(fim.falhaLog);
    // Rethrown to check the type: a database error inside a layout arrives as EFalhaLayoutBanco.
    EXPECT_THROW(std::rethrow_exception(fim.falha), EFalhaLayoutBanco);
    const QString semEntidade = QStringLiteral("LDO.xml||Entidade Contábil ");
    // lay3 added its row first, but the file is read in the order of TIPO, and "LAY4.xml" sorts
    // before "LDO.xml".
    EXPECT_EQ(linhasDoArquivo(), (QStringList{"LAY4.xml||" + falhaNa, semEntidade}));
    const auto d = std::find_if(fim.erros.begin(), fim.erros.end(),
                                [](const TLinhaErroGeracao& e) { return e.tipo.trimmed() == "LAY4.xml"; });
    ASSERT_NE(d, fim.erros.end());
    EXPECT_TRUE(d->erro.startsWith(falhaNa + "Dynamic SQL Error"));
    EXPECT_TRUE(d->erro.contains("TABELA_QUE_NAO_EXISTE"));
    EXPECT_EQ(d->solucao,
              QStringLiteral("A GERAÇÃO PAROU NESTE PONTO E OS ARQUIVOS SEGUINTES NÃO FORAM GERADOS. CORRIJA A "
                             "CAUSA E GERE OS ARQUIVOS NOVAMENTE."));

    // A failure outside any layout (no output folder) is named under the run itself.
    const QString pasta = pedido().pasta;
    // Kept in pasta and put back afterwards, because the sections that follow use the same
    // request. lay3 is still selected with a blank CNPJ, yet its row is missing from the log: the
    // run stops before reaching any layout.
    pedido().pasta.clear();
    fim = ExecutaGeracao(*g, pedido());
    EXPECT_EQ(fim.fim, TResultadoGeracao::Fim::Falhou);
    EXPECT_EQ(linhasDoArquivo(), QStringList{QStringLiteral("GERAÇÃO DOS ARQUIVOS||") + falhaNa});
    pedido().pasta = pasta;

    // A log that cannot be written when the run ends is reported, and the file on disk stays as it
    // was: the empty log the run began with, not the rows it could not save.
    int escritas = 0;
    // The hook returns an errno value to make a write fail, or 0 to let it through. The counter
    // moves only for LOG_ERROS.XML, since && skips it for other names. The first write, which
    // creates the log, sees 0 and passes; the save at the end sees 1 and fails with ENOSPC.
    GravaArquivoTeste::DefineFalha([&escritas](const QString& c) {
        return c.endsWith(QLatin1String("LOG_ERROS.XML")) && escritas++ > 0 ? ENOSPC : 0;
    });
    seleciona({"lay3"});
    fim = ExecutaGeracao(*g, pedido());
    // The hook is set through a static function and stays in force until it is cleared, so it is
    // removed as soon as the run returns.
    GravaArquivoTeste::DefineFalha({});
    // Failing to save the log does not change how the run ended: fim stays Concluida and the
    // problem is told through falhaLog alone.
    EXPECT_EQ(fim.fim, TResultadoGeracao::Fim::Concluida);
    ASSERT_TRUE(fim.falhaLog);
    try {
        std::rethrow_exception(fim.falhaLog);
    } catch (const std::exception& e) {
        EXPECT_TRUE(MensagemDaExcecao(e).contains(MotivoSistema(ENOSPC)))
            << MensagemDaExcecao(e).toStdString();
    }
    EXPECT_TRUE(fim.comErro);
    EXPECT_EQ(linhasDoArquivo(), QStringList{});

    // A log that cannot even be created stops the run before anything is written.
    GravaArquivoTeste::DefineFalha(
        [](const QString& c) { return c.endsWith(QLatin1String("LOG_ERROS.XML")) ? ENOSPC : 0; });
    seleciona({"lay1"});
    trace.clear();
    // Goes through geracao because its callbacks fill trace, while ExecutaGeracao with just the
    // request has none. The empty trace then proves that no query ran.
    EXPECT_ANY_THROW(geracao->gera());
    GravaArquivoTeste::DefineFalha({});
    EXPECT_TRUE(trace.isEmpty());

    // A complete run without problems leaves the log as created, empty.
    pedido().cnpj = QStringLiteral("11.111.111/0001-11");
    // With the CNPJ filled again and only lay1 selected, nothing is left that could add a row.
    seleciona({"lay1"});
    fim = ExecutaGeracao(*g, pedido());
    EXPECT_EQ(fim.fim, TResultadoGeracao::Fim::Concluida);
    EXPECT_FALSE(fim.falha || fim.falhaLog);
    EXPECT_EQ(linhasDoArquivo(), QStringList{});
}

// What killed runs left (temporary attachment folders in the work folder, hidden temporary files in
// the output folder) goes before a run; what a running process holds stays.
TEST_F(GeradorBaseTest, ARunRemovesTheLeftoversOfKilledRunsOnly) {
    ProcessosDeTeste p;
    ASSERT_TRUE(p.ok());
    // Two markers that go into the leftover names: one of a process that has ended and one of a
    // process still running.
    const QString morto = p.marcaMorta(), emCurso = p.marcaViva();
    QDir w(pastaTrabalho()), o(pastaSaida());
    // The third folder has no process marker in its name, so nothing tells whose it was, and it is
    // expected to stay. The subfolder and the file inside make removal recursive, since a plain
    // rmdir refuses a folder with content. Inside the loop, p is the folder name and hides the
    // process helper.
    for (const QString& p : {"TCE_RO_PDF_PPA-" + morto + "-aB3dE5", "TCE_RO_PDF_PPA-" + emCurso + "-aB3dE5",
                             QStringLiteral("TCE_RO_PDF_OBRA-antiga")}) {
        ASSERT_TRUE(w.mkpath(p + "/sub"));
        QFile(w.filePath(p + "/PPADOC_1.PDF")).open(QIODevice::WriteOnly);
    }
    for (const QString& f : {".LAY1.xml." + morto + ".aB3dE5", ".LAY1.xml." + emCurso + ".aB3dE5"})
        QFile(o.filePath(f)).open(QIODevice::WriteOnly);
    QFile(w.filePath(".LOG_ERROS.XML." + morto + ".aB3dE5")).open(QIODevice::WriteOnly);

    seleciona({"lay1"});
    EXPECT_EQ(gera().fim, TResultadoGeracao::Fim::Concluida);
    EXPECT_EQ(w.entryList({"TCE_RO_PDF*"}, QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{"TCE_RO_PDF_OBRA-antiga", "TCE_RO_PDF_PPA-" + emCurso + "-aB3dE5"}));
    // QDir::Hidden is needed to list names that begin with a dot; without it the temporary file of
    // the live process would not appear.
    EXPECT_EQ(o.entryList(QDir::Files | QDir::Hidden), (QStringList{".LAY1.xml." + emCurso + ".aB3dE5", "LAY1.xml"}));
    EXPECT_EQ(w.entryList({".LOG*"}, QDir::Files | QDir::Hidden), QStringList{});
}

// An attachment flow with fixed answers. The constructor takes them in the order integrated, file
// server enabled, files API, sign documents, and the table of cases below passes them by position.
struct FluxoFake : IFluxoAnexos {
    bool integrado, habilita, apiArquivos, assinar;
    FluxoFake(bool i, bool h, bool a, bool s) : integrado(i), habilita(h), apiArquivos(a), assinar(s) {}
    bool Integrado() override { return integrado; }
    bool HabilitaServidorArquivos() override { return habilita; }
    bool IntegradoAPIArquivos() override { return apiArquivos; }
    bool AssinarDocumentos() override { return assinar; }
};

TEST_F(GeradorBaseTest, AttachmentSourceIsDecidedAfreshEveryRun) {
    using U = TUsaAnexosCadObra;
    using M = TModoTrabalhoAssinaturaDigital;
    struct Caso {
        bool servidor, direito;
        std::shared_ptr<IFluxoAnexos> fluxo;
        U fonte;
        M modo;
    };
    // The file server, when in use and permitted, wins even over a flow that is enabled and signs.
    // Otherwise the flow decides: enabling its server is enough for uaTrevant, the files API gives
    // it with its own signing mode, and being integrated counts only together with signing. The
    // last case repeats the first to show that nothing remains from the runs between them.
    const std::vector<Caso> casos = {
        {false, false, nullptr, U::uaNaoUsa, M::AssinarVorm},
        {true, false, nullptr, U::uaNaoUsa, M::AssinarVorm}, // file server without the right
        {true, true, std::make_shared<FluxoFake>(true, true, false, true), U::uaFileManager, M::AssinarVorm},
        {false, false, std::make_shared<FluxoFake>(false, true, false, false), U::uaTrevant, M::AssinarVorm},
        {false, false, std::make_shared<FluxoFake>(true, false, false, false), U::uaNaoUsa, M::AssinarVorm},
        {false, false, std::make_shared<FluxoFake>(true, false, false, true), U::uaTrevant,
         M::AssinarAPITrevant},
        {false, false, std::make_shared<FluxoFake>(false, false, true, false), U::uaTrevant,
         M::AssinarAPIArquivosUsuarioVorm},
        {false, false, nullptr, U::uaNaoUsa, M::AssinarVorm}, // after a run that used a source
    };
    // No layout is needed: the source is decided even in a run that writes nothing. The same
    // generator serves all the cases, so a value kept from an earlier run would show.
    seleciona({});
    for (size_t i = 0; i < casos.size(); ++i) {
        const Caso& c = casos[i];
        // Each callback copies the case, because the request keeps the callbacks after this
        // iteration is over.
        pedido().anexos.usaServidorArquivos = [c] { return c.servidor; };
        pedido().anexos.permissao = [c] { return c.direito; };
        pedido().anexos.fluxo = [c] { return c.fluxo; };
        gera();
        EXPECT_EQ(g->UsaAnexos(), c.fonte) << "case " << i;
        EXPECT_EQ(g->ModoAssinaturaFluxo(), c.modo) << "case " << i;
    }
}

TEST_F(GeradorBaseTest, StatusRuleOfAtualizaStatusArquivo) {
    using S = TStatusLayout;
    // The rule as a writer meets it: lay1's writer walks it; its rows as the grid shows them.
    const auto linhas = [this] {
        QAbstractItemModel& m = g->ModeloStatus();
        QStringList r;
        for (int i = 0; i < m.rowCount(); ++i) {
            QStringList l;
            for (int c = 0; c < m.columnCount(); ++c)
                l << m.data(m.index(i, c)).toString();
            r << l.join(u'|');
        }
        return r;
    };
    // The checks sit inside the writer, so if it were never called they would all be skipped and
    // the test would pass. This flag, tested at the end, rules that out.
    bool percorreu = false;
    perfil.layouts[0].escritor = [&](TGeradorBase& w) {
        percorreu = true;
        // The return value is the writer's permission to go on; false means the layout must not be
        // started.
        EXPECT_FALSE(w.AtualizaStatusArquivo("lay2", "lay2", S::SendoPreenchido, 0)); // not selected
        EXPECT_TRUE(w.AtualizaStatusArquivo("lay1", "lay1", S::SendoPreenchido, 0));
        struct Caso {
            S status;
            int registros;
            const char* linha;
        } casos[] = {{S::Gerado, 120, "1|lay1|120|lay1.xml"},
                     {S::SemInformacao, 0, "3|lay1| VAZIO | - "},
                     {S::Gerado, 0, "0|lay1| ERRO | ERRO "},
                     {S::DadosIncorretos, 5, "0|lay1| ERRO | ERRO "}};
        // Each call rewrites the same row, so the list stays at one line. A count is shown only
        // for success: Gerado with 120 keeps it, Gerado with 0 turns into an error, and
        // DadosIncorretos shows ERRO although 5 was passed.
        for (const Caso& c : casos) {
            EXPECT_TRUE(w.AtualizaStatusArquivo("lay1", "lay1", c.status, c.registros));
            EXPECT_EQ(linhas(), QStringList{c.linha}) << int(c.status) << " " << c.registros;
        }
        // After "Cancelar": nothing starts, the running layout still records its outcome.
        w.setParar(true);
        EXPECT_FALSE(w.AtualizaStatusArquivo("lay2", "lay2", S::SendoPreenchido, 0));
        EXPECT_TRUE(w.AtualizaStatusArquivo("lay1", "lay1", S::SemInformacao, 0));
        EXPECT_EQ(linhas(), QStringList{"3|lay1| VAZIO | - "});
    };
    seleciona({"lay1"});
    gera();
    EXPECT_TRUE(percorreu);
}

TEST_F(GeradorBaseTest, ErrorLogCutsWidthsSavesAndLoadsBack) {
    TErrosGeracao log;
    log.CriaCDSErros();
    const QString longo = QString(70, u'T');
    log.AdicionaErro(3, longo, QStringLiteral("ID1"), QString(300, u'E'), QStringLiteral("linha 1\rlinha 2"));
    // Duplicates are judged after the cuts. This file name has 81 characters, but its first 60
    // equal those of the row above, and so do the other fields, so it is dropped. The next call
    // differs in the error text and is kept, which makes two rows.
    log.AdicionaErro(3, longo + "outra coisa", QStringLiteral("ID1"), QString(300, u'E'),
                     QStringLiteral("linha 1\rlinha 2")); // same after the cuts
    log.AdicionaErro(3, longo, QStringLiteral("ID1"), QStringLiteral("outro"), QStringLiteral("s"));
    ASSERT_EQ(log.RecordCount(), 2);
    log.Salva();
    const QString arquivo = QDir(pastaTrabalho()).filePath("LOG_ERROS.XML");
    ASSERT_TRUE(QFile::exists(arquivo));

    TClientDataSet lido;
    lido.LoadFromFile(arquivo);
    ASSERT_EQ(lido.RecordCount(), 2);
    // Ordered by ERRO, the row of capital E's comes before "outro", so First() lands on the one
    // that was cut: 70 characters to 60 in TIPO and 300 to 256 in ERRO.
    lido.setIndexFieldNames("ERRO");
    lido.First();
    EXPECT_EQ(lido.FieldByName("TIPO").AsString(), QString(60, u'T'));
    EXPECT_EQ(lido.FieldByName("ERRO").AsString(), QString(256, u'E'));
    // An XML parser turns a bare carriage return into a line feed, so this also checks that the
    // saved file keeps it in a form that survives reading.
    EXPECT_EQ(lido.FieldByName("SOLUCAO").AsString(), "linha 1\rlinha 2");
    EXPECT_EQ(lido.FieldByName("STATUS").AsString(), "E");
}

TEST_F(GeradorBaseTest, CreatingTheLogReplacesAnyEarlierFileEmpty) {
    const QString lower = QDir(pastaTrabalho()).filePath("log_erros.xml");
    QFile f(lower);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    // Even a run with nothing selected creates a new log. The earlier file has its name in lower
    // case, so on a case-sensitive file system it is a separate file that must be removed by
    // itself.
    seleciona({});
    gera();
    EXPECT_FALSE(QFile::exists(lower));
    TClientDataSet lido;
    lido.LoadFromFile(QDir(pastaTrabalho()).filePath("LOG_ERROS.XML"));
    EXPECT_EQ(lido.RecordCount(), 0);
}

TEST_F(GeradorBaseTest, PrintedReportGroupsByFile) {
    int argc = 1;
    static char nome[] = "test";
    static char* argv[] = {nome, nullptr};
    // Set before the application object exists, since Qt picks its platform plugin when that
    // object is built. With "offscreen" the report can be laid out on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;

    // A run of exercise 2026 whose writer finds three problems.
    perfil.layouts[0].escritor = [](TGeradorBase& w) {
        // The problems are added out of file order, with BALANCONT.xml between two rows of
        // ROLCONTRATOS.xml, so the report has to sort and group them itself.
        w.AdicionaErro(3, QStringLiteral("ROLCONTRATOS.xml"), QStringLiteral("C-7"), QStringLiteral("DATA VAZIA"),
                       QStringLiteral("Informar a data"));
        w.AdicionaErro(1, QStringLiteral("BALANCONT.xml"), QStringLiteral("0"),
                       QStringLiteral("EXISTEM TAGS VAZIAS :balancont  "), QStringLiteral("VERIFICAR"));
        w.AdicionaErro(3, QStringLiteral("ROLCONTRATOS.xml"), QStringLiteral("C-8"), QStringLiteral("VALOR ZERO"),
                       QStringLiteral("Informar o valor"));
    };
    pedido().exercicio = 2026;
    seleciona({"lay1"});
    ASSERT_TRUE(gera().comErro);
    const QString pdf = QDir(pastaSaida()).filePath("erros.pdf");
    ImprimirErros(*g, pdf);

    QProcess p;
    // Needs the external program pdftotext on the path. "-layout" keeps the text in its place on
    // the page and "-" sends it to standard output. If the program cannot start, waitForFinished
    // returns false and the test stops here.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains("RELATORIO DE ERROS TCE-RO"));
    EXPECT_TRUE(texto.contains("MUNICIPIO TESTE"));
    EXPECT_TRUE(texto.contains("Exercício: 2026"));
    EXPECT_TRUE(texto.contains("Página 1 de 1"));
    // One header per file, ordered by file; each error under its own file.
    EXPECT_EQ(texto.count("ARQUIVO:"), 2);
    // Gives the position of a text in the extracted page, so a smaller number means that it is
    // printed earlier.
    const auto at = [&](const char* s) { return texto.indexOf(QString::fromUtf8(s)); };
    EXPECT_LT(at("ARQUIVO: BALANCONT.xml"), at("EXISTEM TAGS VAZIAS"));
    EXPECT_LT(at("EXISTEM TAGS VAZIAS"), at("ARQUIVO: ROLCONTRATOS.xml"));
    EXPECT_LT(at("ARQUIVO: ROLCONTRATOS.xml"), at("DATA VAZIA"));
    EXPECT_LT(at("DATA VAZIA"), at("VALOR ZERO"));
    EXPECT_TRUE(texto.contains("SOLUÇÃO:"));
}

TEST_F(GeradorBaseTest, PrintingWithoutLogFileRaises) {
    // The report is built from the saved log, so without the file there is nothing to print. If
    // there is none yet, remove() just returns false.
    QFile::remove(QDir(pastaTrabalho()).filePath("LOG_ERROS.XML"));
    EXPECT_ANY_THROW(ImprimirErros(*g, QDir(pastaSaida()).filePath("x.pdf")));
}

} // namespace

namespace {

TEST_F(GeradorBaseTest, RowsButNoRecordWrittenGiveHeaderOnlyFileAndError) {
    // Takes over the writing of the records and reports that it wrote none, although the query
    // returns two rows. That differs from a query without rows, as with lay2: the file is already
    // begun, so it stays with its header alone, and the layout ends as an error and not as VAZIO.
    defs[1].detalhe = [](const TContextoLayout&, TFDQuery&, TSaidaRegistros&) { return 0; };
    seleciona({"lay1"});
    gera();
    EXPECT_EQ(status(), (QStringList{"0|lay1| ERRO | ERRO "}));
    QFile f(QDir(pastaSaida()).filePath("LAY1.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\r\n<Raiz>\r\n"
                                      "\t<MesAnoMovimento>2026-03-31</MesAnoMovimento>\r\n</Raiz>"));
}

} // namespace
