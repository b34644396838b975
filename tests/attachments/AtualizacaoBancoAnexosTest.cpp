/*
 * Builds attachments databases in the old layout and checks what the provider's connection test
 * turns them into. A test first calls cria, which points the shared configuration at a temporary
 * folder and runs the schema script there; TestarConexaoBancoAnexos then performs the update, so
 * what is read before that call is still the old layout. Results are read through the provider, or
 * through a second connection where the tables themselves matter. Two tests edit the script text
 * beforehand, to see the update carry on after a harmless failure and report a failure that stops
 * the folder tree.
 */
#include "AnexosFixture.h"

#include "core/data/SqlScript.h"

namespace {

// An attachments database of the old layout: folders grouped by GR_AGRUPAMENTO, a file's right to
// be deleted in PERMITE_EXCLUSAO and its bytes in CONTEUDO_INT. Registration 1 has the root
// grouping 10 (folder 100) with the child grouping 11 (folder 101) and its child 12 (folder 102).
const char* const kBancoAntigo = R"SQL(
CREATE DOMAIN BINT AS BIGINT;
CREATE DOMAIN VC1 AS VARCHAR(1);
CREATE DOMAIN INTER AS INTEGER;
CREATE EXCEPTION EXCLUSAO_NAO_PERMITIDA 'Exclusão não permitida para este arquivo.';
CREATE TABLE GR_CADASTRO (COD_CAD BINT NOT NULL PRIMARY KEY, SISTEMA_CAD VARCHAR(150), TABELA_CAD VARCHAR(150),
    ORIGEM_CAD VARCHAR(150), LOGIN_INC_CAD VARCHAR(30), DTA_INC_CAD TIMESTAMP, LOGIN_ALT_CAD VARCHAR(30),
    DTA_ALT_CAD TIMESTAMP);
CREATE SEQUENCE GEN_GR_CADASTRO;
CREATE TABLE GR_AGRUPAMENTO (COD_AGR BINT NOT NULL, COD_AGR_AGR BINT, COD_CAD_AGR BINT, RAIZ_AGR VC1,
    CONSTRAINT PK_GR_AGRUPAMENTO PRIMARY KEY (COD_AGR),
    CONSTRAINT FK_GR_AGRUPAMENTO_AGRUPAMENTO FOREIGN KEY (COD_AGR_AGR) REFERENCES GR_AGRUPAMENTO (COD_AGR),
    CONSTRAINT FK_GR_AGRUPAMENTO_CADASTRO FOREIGN KEY (COD_CAD_AGR) REFERENCES GR_CADASTRO (COD_CAD));
CREATE SEQUENCE GEN_GR_AGRUPAMENTO;
CREATE TABLE GR_PASTAS (COD_PAS BINT NOT NULL PRIMARY KEY, DESCR_PAS VARCHAR(150), LOGIN_INC_PAS VARCHAR(30),
    DTA_INC_PAS TIMESTAMP, LOGIN_ALT_PAS VARCHAR(30), DTA_ALT_PAS TIMESTAMP, COD_AGR_PAS BINT,
    CONSTRAINT PK_GR_PASTAS_AGRUPAMENTO FOREIGN KEY (COD_AGR_PAS) REFERENCES GR_AGRUPAMENTO (COD_AGR));
CREATE SEQUENCE GEN_GR_PASTAS;
CREATE TABLE GR_ARQUIVOS (COD_ARQ BINT NOT NULL PRIMARY KEY, COD_PAS_ARQ BINT, CONTENT_TYPE_ARQ VARCHAR(150),
    CONTEUDO_INT BLOB SUB_TYPE BINARY, CAMINHO_ARQ VARCHAR(255), NOME_ARQ VARCHAR(255), DESCRICAO_ARQ VARCHAR(255),
    LOGIN_INC_ARQ VARCHAR(30), DTA_INC_ARQ TIMESTAMP, LOGIN_ALT_ARQ VARCHAR(30), DTA_ALT_ARQ TIMESTAMP,
    TAMANHO_ARQ INTEGER, PERMITE_EXCLUSAO VC1);
CREATE SEQUENCE GEN_GR_ARQUIVOS;
CREATE TABLE GR_SINCRONIZACAO (COD_SIN BINT NOT NULL PRIMARY KEY, SISTEMA_SIN VARCHAR(150), EXERCICIO_SIN INTEGER,
    ULTIMO_COD_ARQ_SIN BINT);
SET TERM ^ ;
CREATE TRIGGER GR_CADASTRO_BI0 FOR GR_CADASTRO BEFORE INSERT AS
BEGIN IF (NEW.COD_CAD IS NULL OR NEW.COD_CAD = 0) THEN NEW.COD_CAD = NEXT VALUE FOR GEN_GR_CADASTRO; END^
CREATE TRIGGER GR_PASTAS_BI0 FOR GR_PASTAS BEFORE INSERT AS
BEGIN IF (NEW.COD_PAS IS NULL OR NEW.COD_PAS = 0) THEN NEW.COD_PAS = NEXT VALUE FOR GEN_GR_PASTAS; END^
CREATE TRIGGER GR_ARQUIVOS_BI0 FOR GR_ARQUIVOS BEFORE INSERT AS
BEGIN IF (NEW.COD_ARQ IS NULL OR NEW.COD_ARQ = 0) THEN NEW.COD_ARQ = NEXT VALUE FOR GEN_GR_ARQUIVOS; END^
CREATE TRIGGER GR_AGRUPAMENTO_BI0 FOR GR_AGRUPAMENTO BEFORE INSERT AS
BEGIN IF (NEW.COD_AGR IS NULL OR NEW.COD_AGR = 0) THEN NEW.COD_AGR = NEXT VALUE FOR GEN_GR_AGRUPAMENTO; END^
CREATE TRIGGER GR_AGRUPAMENTO_BU0 FOR GR_AGRUPAMENTO BEFORE UPDATE AS BEGIN END^
CREATE TRIGGER GR_AGRUPAMENTO_AI0 FOR GR_AGRUPAMENTO AFTER INSERT AS BEGIN END^
SET TERM ; ^
INSERT INTO GR_CADASTRO (COD_CAD, SISTEMA_CAD, TABELA_CAD, ORIGEM_CAD) VALUES (1, 'VORM', 'CADOBRA', '3');
ALTER SEQUENCE GEN_GR_CADASTRO RESTART WITH 1;
INSERT INTO GR_AGRUPAMENTO VALUES (10, NULL, 1, 'S');
INSERT INTO GR_AGRUPAMENTO VALUES (11, 10, 1, 'N');
INSERT INTO GR_AGRUPAMENTO VALUES (12, 11, 1, 'N');
INSERT INTO GR_PASTAS (COD_PAS, DESCR_PAS, COD_AGR_PAS) VALUES (100, 'Obra 3', 10);
INSERT INTO GR_PASTAS (COD_PAS, DESCR_PAS, COD_AGR_PAS) VALUES (101, 'Fotos', 11);
INSERT INTO GR_PASTAS (COD_PAS, DESCR_PAS, COD_AGR_PAS) VALUES (102, 'Antigas', 12);
INSERT INTO GR_ARQUIVOS (COD_ARQ, COD_PAS_ARQ, CONTEUDO_INT, NOME_ARQ, LOGIN_INC_ARQ, TAMANHO_ARQ, PERMITE_EXCLUSAO)
    VALUES (500, 101, 'bytes', 'foto.jpg', 'ANA', 5, 'N');
INSERT INTO GR_ARQUIVOS (COD_ARQ, COD_PAS_ARQ, CONTEUDO_INT, NOME_ARQ, TAMANHO_ARQ, PERMITE_EXCLUSAO)
    VALUES (501, 102, 'mais', 'velha.jpg', 4, NULL);
)SQL";

// An attachments database of the old layout below a base folder of its own.
class BancoAntigo : public AnexosBanco {
protected:
    // Has to run before a provider is used or conecta is called: it changes config->base, and the
    // path of the database follows from that. A test that needs a damaged or incomplete old
    // database passes its own edited copy of the script.
    void cria(const QString& script = QString::fromUtf8(kBancoAntigo)) {
        config->base = antigo.path();
        const QString arquivo = config->GetArquivoBanco();
        // Firebird creates the database file but not the folders above it, so the path is made
        // first.
        QDir().mkpath(QFileInfo(arquivo).path());
        TFDConnection::CreateDatabase(arquivo, UsuarioBancoAnexos(), QString(), QStringLiteral("UTF8"));
        TFDConnection c;
        c.DatabaseName = arquivo;
        c.UserName = UsuarioBancoAnexos();
        // Matches the character set the database was created with, so the accented exception text
        // in the script is stored as written.
        c.CharacterSet = QStringLiteral("UTF8");
        c.Open();
        RunSqlScript(c, script);
    }
    // A connection of the test's own to the attachments database.
    std::unique_ptr<TFDConnection> conecta() {
        // The caller owns the connection. The file must already exist, so this comes after cria.
        auto c = std::make_unique<TFDConnection>();
        c->DatabaseName = config->GetArquivoBanco();
        c->UserName = UsuarioBancoAnexos();
        c->Open();
        return c;
    }
    // Removed together with the fixture object, so the database file is still there during the
    // test body and TearDown.
    QTemporaryDir antigo;
};

} // namespace

TEST_F(BancoAntigo, GanhaArvoreDePastasEDireitos) {
    cria();
    auto p = std::make_shared<TProvedorArquivosDireto>(config);
    p->TestarConexaoBancoAnexos();

    // Grouping 10 has no parent and is marked 'S', so its folder 100 becomes the root of
    // registration 1. Grouping 11 points to 10 and 12 points to 11, which puts folder 101 below
    // 100 and folder 102 below 101. The folders keep their ids.
    EXPECT_EQ(p->GetPastaRaizId(1), 100);
    // The folder is stored as "Fotos"; the lookup by name ignores case.
    EXPECT_EQ(p->GetSubPastaId(QStringLiteral("fotos"), 100), 101);
    EXPECT_EQ(p->GetSubPastaId(QStringLiteral("Antigas"), 101), 102);
    TKvFileManagerArquivo foto;
    p->GetArquivo(&foto, 500);
    EXPECT_EQ(foto.Conteudo, "bytes");
    // The old 'N' in PERMITE_EXCLUSAO is carried over as the right to delete. The old layout had
    // no right to change or download, so those two come out as granted.
    EXPECT_EQ(foto.Exclui, "N");
    EXPECT_EQ(foto.Altera, "S");
    EXPECT_EQ(foto.Download, "S");
    TKvFileManagerArquivo velha;
    p->GetArquivo(&velha, 501);
    // File 501 had NULL in PERMITE_EXCLUSAO, which counts as permission, not as refusal.
    EXPECT_EQ(velha.Exclui, "S");
    EXPECT_EQ(mensagemDe([&] { p->ExcluirArquivo(500); }), "Registro não pode ser excluído.");
    // The tree is the one the groupings described, and it is kept from now on.
    const qint64 nova =
        p->GravarCadastro(QStringLiteral("CADOBRA"), QStringLiteral("4"), QStringLiteral("Obra 4"));
    // GravarCadastro has to give a new registration its root folder with the grouping table
    // already gone.
    EXPECT_GT(p->GetPastaRaizId(nova), 0);
    TListaPastas filhas;
    p->GetPastas(&filhas, 100);
    ASSERT_EQ(filhas.size(), 1u);
    EXPECT_EQ(filhas[0]->Descricao, "Fotos");
    // The old folders carried no rights at all, so an updated folder may be deleted.
    EXPECT_EQ(filhas[0]->Exclui, "S");

    auto c = conecta();
    TFDQuery q(c.get());
    // Firebird counts field positions from 0 and pads names in its system tables with blanks,
    // hence the TRIM. In the old script LOGIN_INC_ARQ stands at position 7 and TAMANHO_ARQ and
    // PERMITE_EXCLUSAO follow the four audit columns; after the update those four must be the last
    // ones, from position 10 on.
    q.Open(QStringLiteral(
        "SELECT TRIM(RDB$FIELD_NAME) AS CAMPO, RDB$FIELD_POSITION AS POS FROM RDB$RELATION_FIELDS "
        "WHERE RDB$RELATION_NAME = 'GR_ARQUIVOS' AND RDB$FIELD_POSITION >= 10 ORDER BY 2"));
    QStringList fim;
    for (; !q.Eof(); q.Next())
        fim << q.FieldByName("CAMPO").AsString();
    EXPECT_EQ(fim, (QStringList{"LOGIN_INC_ARQ", "DTA_INC_ARQ", "LOGIN_ALT_ARQ", "DTA_ALT_ARQ"}));
    q.Open(
        QStringLiteral("SELECT COUNT(*) AS N FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'GR_AGRUPAMENTO'"));
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 0);
}

// A statement of the update that fails does not stop it: a database without one of the triggers
// the update drops still gets its folder tree.
TEST_F(BancoAntigo, GatilhoQueFaltaNaoImpedeAAtualizacao) {
    QString script = QString::fromUtf8(kBancoAntigo);
    // The text must match the script exactly. If the trigger's line there is edited, nothing is
    // removed and this test silently repeats the ordinary update.
    script.remove(
        QStringLiteral("CREATE TRIGGER GR_AGRUPAMENTO_BU0 FOR GR_AGRUPAMENTO BEFORE UPDATE AS BEGIN END^"));
    cria(script);
    auto p = std::make_shared<TProvedorArquivosDireto>(config);
    p->TestarConexaoBancoAnexos();
    EXPECT_EQ(p->GetPastaRaizId(1), 100);
    EXPECT_EQ(p->GetSubPastaId(QStringLiteral("Antigas"), 101), 102);
}

// An update that cannot build the folder tree is reported with what failed; the groupings stay
// for another attempt, and the manager is not offered over a database it cannot use.
TEST_F(BancoAntigo, ArvoreQueNaoPodeSerFeitaEhInformada) {
    QString script = QString::fromUtf8(kBancoAntigo);
    // The domain goes first and the columns second. In the other order " BINT" would also match
    // inside the CREATE DOMAIN statement, and this replacement would no longer find it. With both
    // done, the old tables are still valid but the domain BINT does not exist.
    script.replace(QStringLiteral("CREATE DOMAIN BINT AS BIGINT;"), QString());
    script.replace(QStringLiteral(" BINT"), QStringLiteral(" BIGINT"));
    cria(script);
    auto p = std::make_shared<TProvedorArquivosDireto>(config);
    const QString msg = mensagemDe([&] { p->TestarConexaoBancoAnexos(); });
    EXPECT_TRUE(msg.startsWith("A atualização do banco de anexos não foi concluída:\n")) << msg.toStdString();
    // The report must carry the database's own reason, which names the missing domain.
    EXPECT_TRUE(msg.contains("BINT")) << msg.toStdString();
    auto c = conecta();
    TFDQuery q(c.get());
    q.Open(QStringLiteral(
        "SELECT COUNT(*) AS N FROM GR_PASTAS P JOIN GR_AGRUPAMENTO A ON A.COD_AGR = P.COD_AGR_PAS"));
    // All three folders still join to their groupings, so a failed update has lost nothing that a
    // second attempt needs.
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 3);
    // The query refers to the connection, so it is closed before the connection is destroyed.
    q.Close();
    c.reset();
    EXPECT_TRUE(mensagemDe([&] {
                    CriarKvFileManager(QStringLiteral("AUTORCAM"), QStringLiteral("ID_ANEXOS"),
                                       QStringLiteral("Lei"), false, {QStringLiteral("PK_AUTORCAM = 1")});
                }).startsWith("Banco de dados de anexos não foi configurado."));
}
