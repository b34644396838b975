/*
 * Checks how documents attached to a layout's rows end up in a ZIP archive beside the generated
 * XML. The first tests take the pieces alone: cleaning a member name, packing a folder, deleting a
 * folder. The ArquivamentoTest cases then run a whole generation over a small table, with a
 * factory that hands out fake document stores, and look at the XML, the archive, the status and
 * the folders left behind. Fault hooks and the dialog reply live outside the fixtures, so a test
 * that sets one has to clear it again.
 */
#include "generators/common/GeradorBase.h"
#include "generators/common/PastasAnexos.h"

#include "core/Dialogo.h"
#include "core/data/DiscoCheio.h"
#include "core/data/GravaArquivo.h"
#include "support/Geracao.h"
#include "support/MensagensSimples.h"
#include "support/Zip.h"
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

// Has to stay at global scope: gtest finds it through the namespace of QString, which is the
// global one, and would not look inside the unnamed namespace below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A file that cannot be opened and an empty file both give an empty array, so a check that must
// tell them apart also needs QFile::exists.
QByteArray le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A slash, a backslash, a space or a non-ASCII letter becomes one underscore each, and of two dots
// in a row the first is replaced. So "../" turns into "_._", which no longer climbs a folder,
// while the single dot before an extension stays.
TEST(NomeMembroSeguro, KeepsOnlySafeCharactersAndNeverAParentFolder) {
    const struct {
        const char* entrada;
        const char* esperado;
    } casos[] = {
        {"PPADOC_42.PDF", "PPADOC_42.PDF"},
        {"PPADOC_12/2024.PDF", "PPADOC_12_2024.PDF"},
        {"../../etc/passwd", "_.__._etc_passwd"},
        {"a\\b..c", "a_b_.c"},
        {"LEI Nº 5", "LEI_N__5"},
        {"", "_"},
        {".", "_"},
        {"..", "_."},
    };
    // Decoding as UTF-8 makes the two bytes of "º" one character, which is why "Nº 5" has two
    // underscores after the N, one for the sign and one for the blank.
    for (const auto& c : casos)
        EXPECT_EQ(NomeMembroSeguro(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
}

class CompactaPastaTest : public ::testing::Test {
protected:
    QTemporaryDir pasta, destino;
    // The hook is static and would outlive the test, making later writes to a matching path fail
    // too. TearDown runs even when an ASSERT ends the test early.
    void TearDown() override { GravaArquivoTeste::DefineFalha({}); }
};

TEST_F(CompactaPastaTest, ArchiveNameGetsZipOnlyWhenItHasNone) {
    const struct {
        const char* nome;
        const char* arquivo;
    } casos[] = {{"PPADOC", "PPADOC.zip"}, {"PPADOC.zip", "PPADOC.zip"}, {"x.Zip", "x.Zip"}, {"LOADOC", "LOADOC.zip"}};
    // The four names give three files: "PPADOC" and "PPADOC.zip" both end as PPADOC.zip, the
    // second call replacing the first archive. "x.Zip" shows that the extension is recognised in
    // any case and its spelling kept.
    for (const auto& c : casos) {
        const QString r = CompactaPasta(pasta.path(), destino.path(), QString::fromLatin1(c.nome));
        EXPECT_EQ(r, QDir(destino.path()).filePath(QString::fromLatin1(c.arquivo)));
        EXPECT_TRUE(QFile::exists(r)) << c.nome;
    }
    // Nothing else was left in the output folder (no temporary files).
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(CompactaPastaTest, EmptyFolderGivesValidArchiveWithoutMembers) {
    const QString r = CompactaPasta(pasta.path(), destino.path(), QStringLiteral("VAZIO"));
    EXPECT_TRUE(MembrosZip(r).empty());
    EXPECT_EQ(ZipInvalido(r), QString());
    // 22 bytes is the end-of-central-directory record alone, the smallest file the ZIP format
    // allows.
    EXPECT_EQ(le(r).size(), 22);
}

TEST_F(CompactaPastaTest, BinaryDocumentRoundTripsAndReplacesOldArchive) {
    QByteArray binario(5 * 1024 * 1024, '\0');
    auto* gerador = QRandomGenerator::global();
    // Only every third byte is drawn, so two zeros follow each one. Code that handled the content
    // as a C string would cut it near the start.
    for (qsizetype i = 0; i < binario.size(); i += 3)
        binario[i] = static_cast<char>(gerador->bounded(256)); // NUL bytes between random ones
    QFile f(QDir(pasta.path()).filePath(QStringLiteral("DOC_1.PDF")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(binario);
    f.close();
    GravaArquivoInteiro(QDir(destino.path()).filePath(QStringLiteral("A.zip")), "antigo");

    const QString r = CompactaPasta(pasta.path(), destino.path(), QStringLiteral("A"));
    const auto membros = MembrosZip(r);
    // An ASSERT, because at() below throws when the member is not there.
    ASSERT_EQ(membros.size(), 1u);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two 5 MB arrays.
    EXPECT_TRUE(membros.at(QStringLiteral("DOC_1.PDF")) == binario);
    EXPECT_EQ(ZipInvalido(r), QString());
}

TEST_F(CompactaPastaTest, FullDiskKeepsOldArchiveAndLeavesNoTemporaryFile) {
    QFile f(QDir(pasta.path()).filePath(QStringLiteral("X.PDF")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("conteudo");
    f.close();
    const QString alvo = QDir(destino.path()).filePath(QStringLiteral("B.zip"));
    GravaArquivoInteiro(alvo, "antigo");
    // The hook gets the path and returns an errno value, 0 letting the write through. It is set
    // after the old archive was stored, because that path ends in B.zip as well.
    GravaArquivoTeste::DefineFalha([](const QString& c) { return c.endsWith(QLatin1String("B.zip")) ? ENOSPC : 0; });
    EXPECT_THROW(CompactaPasta(pasta.path(), destino.path(), QStringLiteral("B")), EGravaArquivo);
    EXPECT_EQ(le(alvo), QByteArray("antigo"));
    // Hidden files are listed too, so a leftover whose name starts with a dot would show.
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("B.zip")});
}

// A disk that fills while the archive is written: the message names the archive and the output
// folder, which the user can act on, never the temporary folder (gone by then); the old archive
// stays and nothing half-written is left beside it.
TEST_F(CompactaPastaTest, RealFullDiskNamesTheArchiveAndTheOutputFolder) {
    DiscoCheio disco;
    if (!disco.ok())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    QFile f(QDir(pasta.path()).filePath(QStringLiteral("X.PDF")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The i / 13 term shifts the sequence as it goes; with the product alone the bytes would
    // repeat every 251 positions and compress to almost nothing.
    QByteArray conteudo(256 * 1024, '\0');
    for (qsizetype i = 0; i < conteudo.size(); ++i)
        conteudo[i] = char((i * 7919 + i / 13) % 251); // deflate cannot make it fit
    f.write(conteudo);
    f.close();
    const QString alvo = QDir(disco.pasta()).filePath(QStringLiteral("B.zip"));
    GravaArquivoInteiro(alvo, "antigo");
    // Filled only now, since the old archive needed room on the same disk.
    disco.enche();
    // A try block instead of EXPECT_THROW, because the text of the exception is what matters here.
    try {
        CompactaPasta(pasta.path(), disco.pasta(), QStringLiteral("B"));
        ADD_FAILURE() << "the disk is full";
    } catch (const std::exception& e) {
        const QString m = QString::fromUtf8(e.what());
        EXPECT_TRUE(m.contains(QStringLiteral("\"B.zip\""))) << m.toStdString();
        EXPECT_TRUE(m.contains(disco.pasta())) << m.toStdString();
        EXPECT_FALSE(m.contains(pasta.path())) << m.toStdString();
    }
    EXPECT_EQ(le(alvo), QByteArray("antigo"));
    // The test itself does not create .enchimento; it is on the disk through DiscoCheio and, being
    // hidden, is listed only because of QDir::Hidden.
    EXPECT_EQ(QDir(disco.pasta()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral(".enchimento"), QStringLiteral("B.zip")}));
}

TEST(ApagaPasta, DeletesFilesThenFolderAndLeavesAMissingFolderAlone) {
    QTemporaryDir base;
    // The trailing slash lets the file name be appended directly below.
    const QString p = QDir(base.path()).filePath(QStringLiteral("TCE_RO_PDF_PPA")) + u'/';
    QDir().mkpath(p);
    // The temporary QFile closes at the end of the statement and leaves an empty file, so the
    // folder is not empty when it is deleted.
    QFile(p + QStringLiteral("a.pdf")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(ApagaPasta(p));
    EXPECT_FALSE(QDir(p).exists());
    EXPECT_TRUE(ApagaPasta(p));
}

// A manager whose documents are a table of bytes; counts how many managers were built.
struct GestorFake : IGestorAnexos {
    // Not owned: it points at the fixture's table, which must outlive the manager.
    std::map<qint64, std::optional<QByteArray>>* docs;
    // An unknown key and a key stored without content give the same answer, nullopt.
    std::optional<QByteArray> GetArquivo(qint64 id) override {
        auto it = docs->find(id);
        return it == docs->end() ? std::nullopt : it->second;
    }
};

// One law layout over a small table: key, document key, the document element and an archive.
class ArquivamentoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db = new TempDatabase();
        // The rows cover three cases together with docs: 42 has a document with bytes (key 7), 43
        // has no document (key 0), and 44 has a key (9) whose document has no content.
        db->exec(QStringLiteral(
            "CREATE TABLE T_LEI (PK_AUTORCAM INTEGER, ID_ARQUIVO BIGINT, DB INTEGER, NOME VARCHAR(20));"
            "INSERT INTO T_LEI VALUES (42, 7, 1, 'LEI 42');"
            "INSERT INTO T_LEI VALUES (43, 0, 1, 'LEI 43');"
            "INSERT INTO T_LEI VALUES (44, 9, 1, 'LEI 44');"));
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }

    void SetUp() override {
        conn = db->connect();
        conn->Open();
        def = NovaDefinicao(QStringLiteral("ppa"), QStringLiteral("PPA.xml"), QStringLiteral("PPA"));
        def.consulta = [](const TContextoLayout&) {
            return QStringLiteral("SELECT PK_AUTORCAM, ID_ARQUIVO, DB, NOME FROM T_LEI ORDER BY PK_AUTORCAM");
        };
        // The second element names no column; its text is the member name that def.documento
        // returns for the row.
        def.elementos = {{.nome = "nome", .formato = TFormato::Livre, .coluna = "NOME"},
                         {.nome = "nomearquivo", .formato = TFormato::Livre, .origem = TOrigem::Anexo}};
        def.arquivos = {{QStringLiteral("PPA"), QStringLiteral("PPADOC.zip")}};
        // Row 42 gives id 7 and member PPADOC_42.PDF. The same member name goes into the XML and
        // into the archive, which ties the two together.
        def.documento = [](const TContextoLayout& ctx, TFDQuery& q) {
            TDocumentoAnexo d;
            d.registro = RegistroAnexosLei(ctx, q, QStringLiteral("AUTORCAM"), "PK_AUTORCAM", QStringLiteral("PPA"));
            d.id = q.FieldByName(QStringLiteral("ID_ARQUIVO")).AsLargeInt();
            d.membro = QStringLiteral("PPADOC_") + q.FieldByName(QStringLiteral("PK_AUTORCAM")).AsString() +
                       QStringLiteral(".PDF");
            return d;
        };
        perfil.nome = QStringLiteral("teste");
        // The profile keeps a pointer to def, so a test can still set def.precondicao or
        // def.valida after SetUp. The key and file name are copied here and would not follow a
        // later change.
        perfil.layouts = {{def.chave, def.arquivo, false, {}, &def}};
        geracao = std::make_unique<TesteGeracao>(
            *conn, [this](TFDConnection* c) { return std::make_unique<TGeradorBase>(perfil, c); }, 2026, 1);
        geracao->pedido.entidade.clear();
        geracao->pedido.codAudesp.clear();
        geracao->pedido.layouts = {def.chave};
        // Each manager built leaves one line in registros, so the tests can see for which records
        // the store was opened. A test may replace this factory before it calls gera().
        geracao->pedido.anexos.criaGestor = [this](const TRegistroAnexos& r) {
            registros << r.tabela + u'|' + r.pastaRaiz + u'|' + r.chave.join(u',');
            auto gestor = std::make_unique<GestorFake>();
            gestor->docs = &docs;
            return std::unique_ptr<IGestorAnexos>(std::move(gestor));
        };
    }
    // Must come before gera(). Without it the run takes no documents, whatever keys the rows hold.
    void diretos() {
        geracao->pedido.anexos.usaServidorArquivos = [] { return true; };
        geracao->pedido.anexos.permissao = [] { return true; };
    }
    // Runs the request; what stopped the run is raised.
    const TResultadoGeracao& gera() { return geracao->geraOuFalha(geracao->pedido.layouts); }
    QString xml() const { return QString::fromLatin1(le(QDir(geracao->pasta()).filePath(def.arquivo))); }
    QString zip() const { return QDir(geracao->pasta()).filePath(QStringLiteral("PPADOC.zip")); }
    // Temporary folders the run left in the work folder.
    QStringList restos() const {
        return QDir(geracao->pastaTrabalho())
            .entryList({QStringLiteral("TCE_RO_PDF*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    // Position 0 is enough because the request holds a single layout; valid only after a run.
    int statusFinal() const { return int(geracao->resultado().status.at(0).STATUS); }

    static TempDatabase* db;
    std::unique_ptr<TFDConnection> conn;
    TDefinicaoLayout def;
    TPerfilExercicio perfil;
    // Declared after conn, def and perfil, which it refers to, so it is destroyed before them.
    std::unique_ptr<TesteGeracao> geracao;
    // The length 8 is given because the content has a NUL after six characters; without it the
    // array would end there.
    std::map<qint64, std::optional<QByteArray>> docs{{7, QByteArray("%PDF-7\0x", 8)}, {9, std::nullopt}};
    QStringList registros;
};
TempDatabase* ArquivamentoTest::db = nullptr;

TEST_F(ArquivamentoTest, DirectManagerNamesTheMemberAndArchivesTheStoredBytes) {
    diretos();
    gera();
    const QString x = xml();
    EXPECT_TRUE(x.contains(QStringLiteral("<nome>LEI 42</nome>\r\n\t\t<nomearquivo>PPADOC_42.PDF</nomearquivo>"))) << x.toStdString();
    // A key of 0: the element is there, empty.
    EXPECT_TRUE(x.contains(QStringLiteral("<nome>LEI 43</nome>\r\n\t\t<nomearquivo></nomearquivo>")));
    // A document without content is named but has no member, so the layout is no success.
    EXPECT_TRUE(x.contains(QStringLiteral("<nomearquivo>PPADOC_44.PDF</nomearquivo>")));
    const auto membros = MembrosZip(zip());
    ASSERT_EQ(membros.size(), 1u);
    EXPECT_TRUE(membros.at(QStringLiteral("PPADOC_42.PDF")) == QByteArray("%PDF-7\0x", 8));
    // Two managers for three rows: key 0 in row 43 opens no store, while row 44 does, since only
    // asking the store shows that the content is missing.
    EXPECT_EQ(registros, (QStringList{QStringLiteral("AUTORCAM|Base 1 PPA Código 42 2026|PK_AUTORCAM = 42"),
                                      QStringLiteral("AUTORCAM|Base 1 PPA Código 44 2026|PK_AUTORCAM = 44")}));
    EXPECT_EQ(statusFinal(), 0);
    EXPECT_EQ(restos(), QStringList());
}

TEST_F(ArquivamentoTest, OtherSourcesWriteAnEmptyArchiveAndNoDocumentElement) {
    gera(); // no file server: source "none"
    EXPECT_FALSE(xml().contains(QStringLiteral("nomearquivo")));
    EXPECT_TRUE(QFile::exists(zip()));
    EXPECT_TRUE(MembrosZip(zip()).empty());
    // The factory was not called at all, although rows 42 and 44 carry document keys.
    EXPECT_TRUE(registros.isEmpty());
    EXPECT_EQ(restos(), QStringList());
}

TEST_F(ArquivamentoTest, ArchiveIsWrittenAlsoWhenTheLayoutWritesNothing) {
    def.precondicao = [](const TContextoLayout&) { return false; };
    gera();
    EXPECT_FALSE(QFile::exists(QDir(geracao->pasta()).filePath(def.arquivo)));
    EXPECT_TRUE(MembrosZip(zip()).empty());
    EXPECT_TRUE(QFile::exists(zip()));
    EXPECT_EQ(statusFinal(), 0);
}

TEST_F(ArquivamentoTest, FailingStoreEndsTheRunWithItsMessageAndLeavesNoFolderOrArchive) {
    diretos();
    QStringList mostradas, dialogos;
    // The store's words reach the user through the run; the engine itself shows no dialog.
    geracao->acompanhamento.mensagem = [&](const QString& texto) { mostradas << texto; };
    // Records any dialog and answers it at once, so an unexpected one fails the check below
    // instead of waiting for a user.
    DefineRespondeDialogo([&](const TPedidoDialogo& p) {
        dialogos << p.texto;
        return int(mrOk);
    });
    // The return type is spelled out because a body that only throws would be deduced as void.
    geracao->pedido.anexos.criaGestor = [](const TRegistroAnexos&) -> std::unique_ptr<IGestorAnexos> {
        throw std::runtime_error("Banco de anexos indisponível");
    };
    EXPECT_THROW(gera(), std::runtime_error);
    // Cleared right after the run, because the handler holds a reference to the local dialogos.
    DefineRespondeDialogo({});
    EXPECT_EQ(mostradas, QStringList{QStringLiteral("Banco de anexos indisponível")});
    EXPECT_EQ(dialogos, QStringList());
    EXPECT_FALSE(QFile::exists(zip()));
    EXPECT_EQ(restos(), QStringList());
}

TEST_F(ArquivamentoTest, FailedRecordCheckKeepsTheFileWithStatusZero) {
    def.valida = [](const TContextoLayout& ctx, TFDQuery& q) {
        if (q.FieldByName(QStringLiteral("PK_AUTORCAM")).AsInteger() != 43)
            return true;
        ctx.erro(2, QStringLiteral("PPA.xml"), QStringLiteral("43"), QStringLiteral("SEM LEI"), QString());
        return false;
    };
    gera();
    // The row that failed its check is still written, and so is the one after it; the failure
    // shows only in the status and in comErro.
    EXPECT_TRUE(xml().contains(QStringLiteral("LEI 43")));
    EXPECT_TRUE(xml().contains(QStringLiteral("LEI 44")));
    EXPECT_EQ(statusFinal(), 0);
    EXPECT_TRUE(geracao->resultado().comErro);
}

TEST(PastasAnexos, FreshFoldersUnderTheWorkFolderGoneAfterwards) {
    QTemporaryDir work, out;
    qputenv("VORM_WORK_DIR", work.path().toUtf8());
    QString p0, p1;
    {
        // The inner block ends the life of p, so the checks after it see what remains once the
        // object is gone. The second archive name has no extension, yet the file is
        // PlanVencedora.zip.
        TPastasAnexos p({{QStringLiteral("PLANLIC"), QStringLiteral("PlanLicitacao.zip")},
                         {QStringLiteral("PLANVEN"), QStringLiteral("PlanVencedora")}});
        p0 = p.pasta(0);
        p1 = p.pasta(1);
        EXPECT_TRUE(p0.startsWith(QDir(work.path()).filePath(QStringLiteral("TCE_RO_PDF_PLANLIC-"))));
        EXPECT_NE(p0, p1);
        // guarda returns the name actually used for the member, here with the slash replaced, and
        // that is the name to write elsewhere.
        EXPECT_EQ(p.guarda(1, QStringLiteral("12/2024_VEN.xlsx"), "v"), QStringLiteral("12_2024_VEN.xlsx"));
        p.conclui(out.path());
    }
    EXPECT_FALSE(QDir(p0).exists());
    EXPECT_FALSE(QDir(p1).exists());
    EXPECT_TRUE(MembrosZip(QDir(out.path()).filePath(QStringLiteral("PlanLicitacao.zip"))).empty());
    EXPECT_EQ(MembrosZip(QDir(out.path()).filePath(QStringLiteral("PlanVencedora.zip"))).size(), 1u);

    // A work folder that cannot hold folders: a clear error, nothing half made.
    qputenv("VORM_WORK_DIR", QDir(out.path()).filePath(QStringLiteral("PlanVencedora.zip/x")).toUtf8());
    // The work folder now lies below PlanVencedora.zip, a regular file written by the first half,
    // so no folder can be created there whatever rights the user has.
    const auto cria = [] { TPastasAnexos p({{QStringLiteral("PPA"), QStringLiteral("PPADOC.zip")}}); };
    EXPECT_THROW(cria(), EAnexos);
}

} // namespace
