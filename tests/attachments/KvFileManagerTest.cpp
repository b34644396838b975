/*
 * Checks the parts around the window: size texts, icons, the database path, the settings, the
 * manager that ties a record to its registration, the synchronisation hooks and the validation of
 * a record in the old layout. The manager tests go through CriarKvFileManager, which takes its
 * configuration from what the fixture or the test has installed, so changing config between calls
 * changes which database the next manager meets. Refusals are compared as full message texts
 * wherever the text is fixed, since the user sees them. The validation test needs no database and
 * feeds the validator in-memory datasets.
 */
#include "AnexosFixture.h"

#include "attachments/direct/DMIconesExtensaoArquivos.h"
#include "attachments/direct/KvFileManagerConfiguracao.h"
#include "attachments/direct/KvFileManagerEventos.h"
#include "attachments/direct/KvFileManagerUtils.h"
#include "core/data/ClientDataSet.h"
#include "core/data/IniFile.h"
#include "support/QtApp.h"

TEST(AnexosUtils, TamanhosMegabytesEIcones) {
    AppTeste(); // the icons are pictures
    // A unit is left only when its limit is passed: 1024 is still in bytes, while 1025 gives
    // 1.00098 and is shown as "1 KB". 1536 / 1024 = 1.5 is written with a decimal comma. The last
    // value is beyond 32 bits, so the size must stay a 64-bit number.
    const std::vector<std::pair<qint64, QString>> tamanhos = {
        {0, "0 Bytes"},   {1024, "1024 Bytes"}, {1025, "1 KB"},
        {1536, "1,5 KB"}, {10485770, "10 MB"},  {3 * 1024LL * 1024 * 1024 + 1, "3 GB"}};
    for (const auto& [n, texto] : tamanhos)
        EXPECT_EQ(TKvFileManagerUtils::FormatarTamanhoArquivo(n), texto) << n;
    // The factor is 1,048,577 and not 1,048,576: 10 x 1,048,577 = 10,485,770. The configured
    // maximum below follows the same arithmetic.
    EXPECT_EQ(TKvFileManagerUtils::IntToMB(10), 10485770);
    // 2048 x 1,048,577 = 2,147,485,696 is just past the largest 32-bit value, 2,147,483,647, and
    // comes out negative; 2047 is the largest argument that still fits.
    EXPECT_LT(TKvFileManagerUtils::IntToMB(2048), 0); // the 32-bit product wraps, as it always did
    const TDMIconesExtensaoArquivos icones;
    // Case does not matter but the leading dot does: "pdf" without it gets index 20, the same as
    // an empty extension.
    const std::vector<std::pair<QString, int>> extensoes = {
        {".PDF", 13}, {".pdf", 13}, {".docx", 20}, {".ai", 0}, {".zip", 23}, {"pdf", 20}, {"", 20}};
    for (const auto& [ext, indice] : extensoes)
        EXPECT_EQ(icones.GetIndexExntesaoArquivo(ext), indice) << ext.toStdString();
    EXPECT_EQ(icones.Icone(13, 24).size(), QSize(24, 24));
}

TEST(AnexosUtils, ArquivoDoBancoAbaixoDaPastaBase) {
    // The separator follows the style of the base folder and not the platform the test runs on,
    // and a separator already at the end is not doubled.
    const std::vector<std::pair<QString, QString>> casos = {
        {"C:\\Dados", "C:\\Dados\\FILESERVER\\FILESERVER.FDB"},
        {"C:\\Dados\\", "C:\\Dados\\FILESERVER\\FILESERVER.FDB"},
        {"/srv/dados", "/srv/dados/FILESERVER/FILESERVER.FDB"},
        {"/srv/dados/", "/srv/dados/FILESERVER/FILESERVER.FDB"},
    };
    for (const auto& [base, arquivo] : casos)
        EXPECT_EQ(ArquivoBancoAnexos(base), arquivo) << base.toStdString();
}

TEST(AnexosConfiguracao, LinhasDeIntegracaoOuArquivoDeConfiguracao) {
    TempDatabase contabil;
    auto conexao = contabil.connect();
    QTemporaryDir pasta;
    const QString ini = QDir(pasta.path()).filePath(QStringLiteral("VORM.INI"));
    {
        TIniFile f(ini);
        // One setting holds both values: the part before the slash becomes the server and the part
        // after it the port.
        f.WriteString(QStringLiteral("VORM"), QStringLiteral("ServidorAnexos"), QStringLiteral("srv/3051"));
        f.WriteString(QStringLiteral("VORM"), QStringLiteral("Caminho_Base_Dados_Anexos"),
                      QStringLiteral("/ini/base"));
    }
    TFDQuery q(conexao.get());
    // MEXER supplies the year that GetExercicio returns. The size is deliberately not a number, to
    // reach the default.
    q.ExecSQL(QStringLiteral("INSERT INTO CADCLI (MEXER, TAMANHO_ANEXO) VALUES ('2026', 'abc')"));
    {
        TKvFileManagerConfiguracao c(conexao.get(), ini); // no rows: the settings file
        EXPECT_EQ(c.GetServidor(), "srv");
        EXPECT_EQ(c.GetPorta(), 3051);
        EXPECT_EQ(c.GetArquivoBanco(), "/ini/base/FILESERVER/FILESERVER.FDB");
        EXPECT_EQ(c.GetExercicio(), 2026);
        EXPECT_EQ(c.GetTamanhoMaximoArquivo(), 10485770); // not a number: 10 MB
        EXPECT_EQ(c.GetSistema(), "VORM");
    }
    q.ExecSQL(QStringLiteral("UPDATE CADCLI SET TAMANHO_ANEXO = '2'"));
    // A single DB_ANEXOS row is enough to set the whole settings file aside. The row gives only
    // the path, so server and port are empty and 0 below even though the file names both.
    q.ExecSQL(QStringLiteral("INSERT INTO INTEGRACAO (SISTEMA, CAMPO, VALOR) VALUES "
                             "('DB_ANEXOS', 'Caminho_Base_Dados_Anexos', '/banco/base/')"));
    {
        TKvFileManagerConfiguracao c(conexao.get(), ini); // rows: the settings file is not read
        EXPECT_EQ(c.GetServidor(), "");
        EXPECT_EQ(c.GetPorta(), 0);
        EXPECT_EQ(c.GetArquivoBanco(), "/banco/base/FILESERVER/FILESERVER.FDB");
        // 2 x 1,048,577, read from the text '2' in CADCLI.
        EXPECT_EQ(c.GetTamanhoMaximoArquivo(), 2097154);
    }
    q.ExecSQL(QStringLiteral(
        "INSERT INTO INTEGRACAO (SISTEMA, CAMPO, VALOR) VALUES ('DB_ANEXOS', 'ServidorAnexos', '3050')"));
    // Without a slash the value is taken as the port alone, and the server stays empty.
    TKvFileManagerConfiguracao semBarra(conexao.get(), ini);
    EXPECT_EQ(semBarra.GetServidor(), "");
    EXPECT_EQ(semBarra.GetPorta(), 3050);
}

TEST_F(AnexosBanco, GestorDoRegistroLigaOCadastroAoRegistroDono) {
    TFDQuery q(conexaoContabil.get());
    q.ExecSQL(QStringLiteral("INSERT INTO AUTORCAM (PK_AUTORCAM) VALUES (5)"));
    // The owner's key is given as "column = value"; the value 5 is what the registration is found
    // by afterwards.
    const QStringList chave{QStringLiteral("PK_AUTORCAM = 5")};
    {
        // Not registered and not to be: both ids stay 0, documents are still read by id.
        auto g = CriarKvFileManager(QStringLiteral("autorcam"), QStringLiteral("ID_ANEXOS"),
                                    QStringLiteral("Lei 5"), false, chave);
        EXPECT_EQ(g->CadastroId(), 0);
        EXPECT_EQ(g->PastaRaizId(), 0);
        // Belongs to another registration, which shows that the manager reads a document by its id
        // even when its own record has none.
        const qint64 r = raiz(QStringLiteral("99"));
        const qint64 id = grava(r, QStringLiteral("x.pdf"), "conteudo");
        TKvFileManagerArquivo a;
        g->GetArquivo(&a, id);
        EXPECT_EQ(a.Conteudo, "conteudo");
    }
    auto g = CriarKvFileManager(QStringLiteral("autorcam"), QStringLiteral("ID_ANEXOS"),
                                QStringLiteral("Lei 5"), true, chave);
    ASSERT_GT(g->CadastroId(), 0);
    // Creating the registration also writes its id into the owner's ID_ANEXOS column, which links
    // the two databases.
    q.Open(QStringLiteral("SELECT ID_ANEXOS FROM AUTORCAM WHERE PK_AUTORCAM = 5"));
    EXPECT_EQ(q.FieldByName("ID_ANEXOS").AsLargeInt(), g->CadastroId());
    // The manager was created with the table name in lower case, yet the registration is found
    // under the upper case name.
    EXPECT_EQ(provedor->GetPastaRaizId(QStringLiteral("AUTORCAM"), QStringLiteral("5")), g->PastaRaizId());
    // Relative to the root: 0 means the root folder.
    const qint64 sub = g->AddPasta(QStringLiteral("Pareceres"), 0);
    // The quotes in the name are there for the message about a missing file further down, where
    // they appear doubled.
    const QString caminho = QDir(base.path()).filePath(QStringLiteral("parecer 'final'.txt"));
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ok");
    }
    // The second argument withholds the right to delete, which is why ExcluirArquivo is refused
    // below.
    const qint64 id = g->AddArquivo(caminho, false, sub);
    EXPECT_EQ(g->GetArquivoNome(id), "parecer 'final'.txt");
    // The file lies in "Pareceres" and the root holds none itself, so the total for folder 0
    // includes the subfolders.
    EXPECT_EQ(g->GetTotalArquivos(0), 1);
    EXPECT_EQ(mensagemDe([&] { g->ExcluirArquivo(id); }), "Registro não pode ser excluído.");
    // The path is reported as a quoted string, with the quotes inside it doubled. The replacement
    // runs after the path has been inserted, so it changes 'final' to ''final'' and leaves the
    // outer pair single.
    EXPECT_EQ(mensagemDe([&] { g->AddArquivo(caminho + "x", true, 0); }),
              QStringLiteral("O arquivo \"'%1x'\" não pode ser encontrado.")
                  .arg(caminho)
                  .replace("'final'", "''final''"));
    // The same record again finds its registration instead of making another one.
    auto outra = CriarKvFileManager(QStringLiteral("AUTORCAM"), QStringLiteral("ID_ANEXOS"),
                                    QStringLiteral("Lei 5"), true, chave);
    EXPECT_EQ(outra->CadastroId(), g->CadastroId());
}

TEST_F(AnexosBanco, GestorRecusaConfiguracaoChaveEBancoInvalidos) {
    const QString prefixo =
        QStringLiteral("Banco de dados de anexos não foi configurado. Por favor entre em contato com "
                       "sua representação ou suporte.\n\nO seguinte erro ocorreu: \n");
    // Gives back a function for mensagemDe to run later. The key is captured by value because the
    // parameter is gone by then.
    const auto cria = [](const QStringList& chave) {
        return [chave] {
            CriarKvFileManager(QStringLiteral("AUTORCAM"), QStringLiteral("ID_ANEXOS"), QStringLiteral("R"),
                               false, chave);
        };
    };
    const QStringList boa{QStringLiteral("PK_AUTORCAM = 1")};
    EXPECT_EQ(
        mensagemDe(cria({QStringLiteral("PK_AUTORCAM 1")})),
        "Formato da chave de identificação dos anexos inválida. Por favor entre em contato com o suporte.");
    // Only a plain "column = value" is accepted; an expression around it is refused as a wrong
    // format. Both format messages come without the configuration prefix.
    EXPECT_EQ(
        mensagemDe(cria({QStringLiteral("1=1 OR PK_AUTORCAM = 1")})),
        "Formato da chave de identificação dos anexos inválida. Por favor entre em contato com o suporte.");

    // A database that cannot be reached: nothing listens on that port.
    config->servidor = QStringLiteral("127.0.0.1");
    config->porta = 1;
    QString m = mensagemDe(cria(boa));
    EXPECT_TRUE(m.startsWith(prefixo)) << m.toStdString();
    // The rest of the message is the database client's own text, so only its presence is checked.
    EXPECT_GT(m.size(), prefixo.size());

    // A database without the attachments tables.
    config->servidor.clear();
    // Back to opening the file directly, with no server.
    config->porta = 0;
    QTemporaryDir vazia;
    config->base = vazia.path();
    QDir().mkpath(QDir(vazia.path()).filePath(QStringLiteral("FILESERVER")));
    TFDConnection::CreateDatabase(config->GetArquivoBanco(), UsuarioBancoAnexos(), QString());
    m = mensagemDe(cria(boa));
    // The connection succeeds here, so the missing tables must be noticed and reported with the
    // path of the file.
    EXPECT_EQ(m, prefixo + QStringLiteral("O banco de anexos \"%1\" não possui as tabelas de anexos.")
                               .arg(config->GetArquivoBanco()));

    // A file that is not a database is left alone.
    QTemporaryDir lixo;
    config->base = lixo.path();
    QDir().mkpath(QDir(lixo.path()).filePath(QStringLiteral("FILESERVER")));
    {
        QFile f(config->GetArquivoBanco());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto não é um banco");
    }
    // This file exists but cannot be opened as a database. The reads that follow make sure that
    // the failed attempt did not replace or alter it.
    EXPECT_TRUE(mensagemDe(cria(boa)).startsWith(prefixo));
    QFile f(config->GetArquivoBanco());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "isto não é um banco");

    // Comes last because it leaves no configuration from which another manager could be made.
    DefineClasseConfiguracao({});
    EXPECT_EQ(mensagemDe(cria(boa)), "Classe de configuração não foi definida.");
}

// The module's hooks refuse additions while the accounting database counts more imported
// attachments than the attachments database holds, and record the last one added.
TEST_F(AnexosBanco, EventosValidamSincronizacaoERegistramUltimoAnexo) {
    TFDQuery q(conexaoContabil.get());
    // 120 imported here against 118 in the synchronisation row below: the accounting side is
    // ahead, which is the state the hooks must refuse.
    q.ExecSQL(QStringLiteral("INSERT INTO CADCLI (MEXER, ULTIMO_ANEXO) VALUES ('2026', 120)"));
    q.ExecSQL(QStringLiteral("INSERT INTO AUTORCAM (PK_AUTORCAM) VALUES (1)"));
    sqlAnexos(QStringLiteral(
        "INSERT INTO GR_SINCRONIZACAO (COD_SIN, SISTEMA_SIN, EXERCICIO_SIN, ULTIMO_COD_ARQ_SIN) "
        "VALUES (0, 'vorm', 2026, 118)"));
    // The factory holds a plain pointer, so the fixture's connection has to outlive the hooks made
    // from it.
    DefineClasseEventos([c = conexaoContabil.get()] { return std::make_shared<TKvFileManagerEventos>(c); });
    auto g = CriarKvFileManager(QStringLiteral("AUTORCAM"), QStringLiteral("ID_ANEXOS"),
                                QStringLiteral("Lei"), true, {QStringLiteral("PK_AUTORCAM = 1")});
    TKvFileManagerArquivo a;
    // Filled in by hand because no file is read from disk; the size therefore has to be set along
    // with the content.
    a.Nome = QStringLiteral("lei.pdf");
    a.Conteudo = "x";
    a.Tamanho = 1;
    a.PastaId = g->PastaRaizId();
    EXPECT_EQ(mensagemDe([&] { g->AddArquivo(a); }),
              "O número de anexos importados não está de acordo com o banco de anexos.\n\n"
              "Anexos importados: 120\nBanco de anexos: 118\n\nImportação do anexo cancelada.");
    // The refusal comes before anything is stored, so no id has been assigned.
    EXPECT_EQ(a.Id, 0);
    // With 118 on both sides the numbers agree and the same record is accepted.
    q.ExecSQL(QStringLiteral("UPDATE CADCLI SET ULTIMO_ANEXO = 118"));
    const qint64 id = g->AddArquivo(a);
    q.Open(QStringLiteral("SELECT ULTIMO_ANEXO FROM CADCLI"));
    EXPECT_EQ(q.FieldByName("ULTIMO_ANEXO").AsLargeInt(), id);
    // Both databases now name the new file as the last one, so they agree again and a further
    // addition would not be refused for this reason.
    EXPECT_EQ(g->GetUltimoArquivoSincronizacao(0), id);
}

// The check of a record in the attachments table's layout before the folder tree: a record must be
// there, then column by column in the table's order: present, filled where it must be, a folder
// above 0 and a size within the maximum (1000 bytes here).
TEST(AnexosValidacao, RegistroDoLeiauteAntigo) {
    auto config = std::make_shared<TConfigTeste>();
    config->maximo = 1000;
    TKvFileManagerValidaArquivo valida(config);
    using F = TFieldType;
    // Listed in the table's order, with 0 as the size of types that have no length. The validator
    // reports the first column at fault, so the order decides which message the cases with two
    // faults expect.
    const std::tuple<const char*, F, int> colunas[] = {
        {"COD_ARQ", F::ftLargeint, 0},          {"COD_PAS_ARQ", F::ftLargeint, 0},
        {"CONTENT_TYPE_ARQ", F::ftString, 150}, {"CONTEUDO_INT", F::ftBlob, 0},
        {"CAMINHO_ARQ", F::ftString, 255},      {"NOME_ARQ", F::ftString, 255},
        {"DESCRICAO_ARQ", F::ftString, 255},    {"TAMANHO_ARQ", F::ftInteger, 0},
        {"LOGIN_INC_ARQ", F::ftString, 30},     {"DTA_INC_ARQ", F::ftTimeStamp, 0},
        {"LOGIN_ALT_ARQ", F::ftString, 30},     {"DTA_ALT_ARQ", F::ftTimeStamp, 0}};
    // Turns the outcome into text: the size error gets a prefix so that a case also checks which
    // exception type was thrown, and a record that passes gives "<aceito>".
    const auto mensagem = [&valida](TDataSet& d) {
        try {
            valida.Validar(d);
        } catch (const EArgumentOutOfRangeException& e) {
            return QStringLiteral("tamanho: ") + e.message();
        } catch (const EKvFileManager& e) {
            return e.message();
        }
        return QStringLiteral("<aceito>");
    };
    // A dataset without `falta`, whose one record is a good one changed by `muda`; `estado` leaves
    // it posted, in edit or still being inserted.
    const auto verifica = [&](const char* falta, const std::function<void(TClientDataSet&)>& muda,
                              TDataSetState estado = TDataSetState::dsBrowse) {
        TClientDataSet d;
        for (const auto& [nome, tipo, tamanho] : colunas)
            if (qstrcmp(nome, falta) != 0)
                d.AddFieldDef(QLatin1String(nome), tipo, tamanho);
        d.CreateDataSet();
        d.Append();
        // Only these six columns are filled. The others stay null in the good record, so its
        // acceptance also shows that they may be empty.
        const std::pair<const char*, QVariant> valores[] = {
            {"COD_ARQ", 7},          {"COD_PAS_ARQ", 3},    {"CONTEUDO_INT", QByteArray("%PDF")},
            {"NOME_ARQ", "lei.pdf"}, {"TAMANHO_ARQ", 1000}, {"LOGIN_INC_ARQ", "ANA"}};
        // FindField returns null for the column left out through `falta`, and its value is then
        // skipped.
        for (const auto& [nome, valor] : valores)
            if (TField* f = d.FindField(QLatin1String(nome)))
                f->setValue(valor);
        // Runs while the new record is still being inserted, so the change needs no Edit of its
        // own.
        muda(d);
        // With dsInsert the record is checked unposted. For dsEdit it is posted first and then
        // reopened, so the validator sees a change to an existing record.
        if (estado != TDataSetState::dsInsert)
            d.Post();
        if (estado == TDataSetState::dsEdit)
            d.Edit();
        return mensagem(d);
    };
    const auto valor = [](const char* coluna, QVariant v) {
        return [coluna, v](TClientDataSet& d) { d.FieldByName(QLatin1String(coluna)).setValue(v); };
    };
    const auto nada = [](TClientDataSet&) {};
    // The limit itself is allowed: the good record has exactly 1000 bytes and passes, while 1001
    // is refused.
    const QString tamanho = QStringLiteral(
        "tamanho: Tamanho do arquivo maior do que o permitido. O tamanho máximo permitido é de 1000 Bytes");

    EXPECT_EQ(verifica("", nada), "<aceito>");
    EXPECT_EQ(verifica("", nada, TDataSetState::dsInsert), "<aceito>");
    EXPECT_EQ(verifica("", valor("DESCRICAO_ARQ", "  ")), "<aceito>");
    EXPECT_EQ(verifica("", valor("LOGIN_ALT_ARQ", QVariant())), "<aceito>");
    // The login of the last change is required only while an existing record is being edited; the
    // same empty value passes above on a posted one.
    EXPECT_EQ(verifica("", valor("LOGIN_ALT_ARQ", QVariant()), TDataSetState::dsEdit),
              "Campo \"LOGIN_ALT_ARQ\" não pode ser vazio.");
    // CAMINHO_ARQ may be empty, but the column must still be there.
    EXPECT_EQ(verifica("CAMINHO_ARQ", nada), "Campo \"CAMINHO_ARQ\" não foi encontrado no DataSet.");
    EXPECT_EQ(verifica("DTA_ALT_ARQ", nada), "Campo \"DTA_ALT_ARQ\" não foi encontrado no DataSet.");
    EXPECT_EQ(verifica("", valor("COD_ARQ", QVariant())), "Campo \"COD_ARQ\" não pode ser vazio.");
    // A folder id has to be above 0, so 0 counts as an invalid value and not as an empty field.
    EXPECT_EQ(verifica("", valor("COD_PAS_ARQ", 0)), "Valor do campo \"COD_PAS_ARQ\" é inválido.");
    EXPECT_EQ(verifica("", valor("CONTEUDO_INT", QByteArray())),
              "Campo \"CONTEUDO_INT\" não pode ser vazio.");
    EXPECT_EQ(verifica("", valor("NOME_ARQ", "   ")), "Campo \"NOME_ARQ\" não pode ser vazio.");
    EXPECT_EQ(verifica("", valor("TAMANHO_ARQ", 1001)), tamanho);
    EXPECT_EQ(verifica("", valor("LOGIN_INC_ARQ", "")), "Campo \"LOGIN_INC_ARQ\" não pode ser vazio.");
    // The first column in the table's order is the one reported.
    EXPECT_EQ(verifica("",
                       [](TClientDataSet& d) {
                           // Two faults at once: COD_PAS_ARQ is the second column and NOME_ARQ the
                           // sixth, so the folder is reported whichever was set first.
                           d.FieldByName("NOME_ARQ").setValue(QString());
                           d.FieldByName("COD_PAS_ARQ").setValue(-1);
                       }),
              "Valor do campo \"COD_PAS_ARQ\" é inválido.");
    // The missing sixth column is reported before the size in the eighth, though 5000 is over the
    // limit as well.
    EXPECT_EQ(verifica("NOME_ARQ", valor("TAMANHO_ARQ", 5000)),
              "Campo \"NOME_ARQ\" não foi encontrado no DataSet.");

    // Has all the columns but no record, and must get a message of its own instead of a complaint
    // about the first empty column.
    TClientDataSet vazio;
    for (const auto& [nome, tipo, tamanho] : colunas)
        vazio.AddFieldDef(QLatin1String(nome), tipo, tamanho);
    vazio.CreateDataSet();
    EXPECT_EQ(mensagem(vazio), "Nenhum arquivo foi inserido para gravação.");
}
