#include "AnexosFixture.h"

#include "attachments/direct/KvFileManagerUtils.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DatabaseError.h"
#include "generators/anexos/GestorAnexosDireto.h"

#include <QFileInfo>
#include <QRandomGenerator>

TEST_F(AnexosBanco, NovoBancoCriadoComARaizDoCadastroPeloGatilho) {
    // The module makes a missing database, folder included, from its own schema.
    QTemporaryDir nova;
    config->base = QDir(nova.path()).filePath(QStringLiteral("dados"));
    provedor = std::make_shared<TProvedorArquivosDireto>(config);
    provedor->TestarConexaoBancoAnexos();
    EXPECT_TRUE(
        QFileInfo::exists(QDir(nova.path()).filePath(QStringLiteral("dados/FILESERVER/FILESERVER.FDB"))));
    qint64 cadastro = 0;
    const qint64 pasta = raiz(QStringLiteral("7"), &cadastro);
    ASSERT_GT(cadastro, 0);
    ASSERT_GT(pasta, 0);
    TListaPastas nada;
    provedor->GetPastas(&nada, pasta);
    EXPECT_TRUE(nada.empty());
    TFDConnection c;
    c.DatabaseName = config->GetArquivoBanco();
    c.UserName = UsuarioBancoAnexos();
    c.Open();
    TFDQuery q(&c);
    q.Open(QStringLiteral("SELECT DESCR_PAS, RAIZ_PAS, LOGIN_INC_PAS FROM GR_PASTAS WHERE COD_CAD_PAS = ") +
           QString::number(cadastro));
    ASSERT_EQ(q.RecordCount(), 1); // one root, renamed by the registration
    EXPECT_EQ(q.FieldByName("DESCR_PAS").AsString(), "Raiz");
    EXPECT_EQ(q.FieldByName("RAIZ_PAS").AsString(), "S");
    EXPECT_EQ(q.FieldByName("LOGIN_INC_PAS").AsString(), "ANA");
    EXPECT_EQ(provedor->GetPastaRaizId(QStringLiteral("autorcam"), QStringLiteral("7")), pasta);
    // A second connection test finds the database and leaves it as it is.
    EXPECT_TRUE(provedor->TestarConexaoBancoAnexos());
    EXPECT_EQ(provedor->GetPastaRaizId(cadastro), pasta);
}

TEST_F(AnexosBanco, PastasFormamArvoreEExclusaoLevaTodosOsNiveis) {
    qint64 cad = 0;
    const qint64 r = raiz(QStringLiteral("1"), &cad);
    const qint64 a = subpasta(cad, r, QStringLiteral("Atas"));
    const qint64 b = subpasta(cad, a, QStringLiteral("B"));
    const qint64 c = subpasta(cad, b, QStringLiteral("C"));
    const qint64 outra = subpasta(cad, r, QStringLiteral("Outra"));
    grava(c, QStringLiteral("fundo.txt"), "x");
    grava(outra, QStringLiteral("fica.txt"), "y");
    EXPECT_EQ(subpasta(cad, r, QStringLiteral("ATAS")), a); // same name ignoring case: the same folder
    TListaPastas filhas;
    provedor->GetPastas(&filhas, r);
    ASSERT_EQ(filhas.size(), 2u);
    EXPECT_EQ(filhas[0]->Descricao, "Atas");
    EXPECT_EQ(filhas[1]->Descricao, "Outra");
    EXPECT_EQ(provedor->GetSubPastaId(QStringLiteral("atas"), r), a);
    EXPECT_EQ(provedor->GetSubPastaId(QStringLiteral("C"), r), 0); // only direct children
    QList<qint64> lista;
    provedor->CarregarListaSubPastas({a}, lista);
    EXPECT_EQ(lista, (QList<qint64>{a, b, c}));

    provedor->ExcluirPasta(a);
    for (qint64 id : {a, b, c}) {
        TListaPastas sub;
        provedor->GetPastas(&sub, id);
        EXPECT_TRUE(sub.empty());
    }
    provedor->GetPastas(&filhas, r);
    ASSERT_EQ(filhas.size(), 1u);
    EXPECT_EQ(filhas[0]->Id, outra);
    EXPECT_EQ(provedor->GetTotalArquivos(r), 1); // the file below C went with its folder
    // Unknown or zero folders give empty answers, not errors.
    provedor->GetPastas(&filhas, 0);
    EXPECT_TRUE(filhas.empty());
    TListaArquivos arquivos;
    provedor->GetArquivos(&arquivos, 999999);
    EXPECT_TRUE(arquivos.empty());
}

TEST_F(AnexosBanco, RegrasDeArquivosEPastasComAsMensagens) {
    qint64 cad = 0;
    const qint64 r = raiz(QStringLiteral("1"), &cad);
    const qint64 travada = subpasta(cad, r, QStringLiteral("Travada"));
    sqlAnexos(QStringLiteral("UPDATE GR_PASTAS SET ALTERAR_PAS = 'n', EXCLUIR_PAS = 'N' WHERE COD_PAS = ") +
              QString::number(travada));
    const qint64 lei = grava(r, QStringLiteral("Lei.pdf"), "%PDF");
    const qint64 fixo = grava(travada, QStringLiteral("fixo.pdf"), "%PDF", QStringLiteral("N"));

    struct Caso {
        const char* nome;
        std::function<void()> acao;
        QString mensagem;
    };
    const std::vector<Caso> casos = {
        {"nome repetido em outra caixa", [&] { grava(r, QStringLiteral("LEI.PDF"), "z"); },
         QStringLiteral("Já existe um arquivo com o nome \"LEI.PDF\" salvo na mesma pasta.")},
        {"arquivo que não pode ser excluído", [&] { provedor->ExcluirArquivo(fixo); },
         QStringLiteral("Registro não pode ser excluído.")},
        {"arquivo inexistente", [&] { provedor->ExcluirArquivo(424242); },
         QStringLiteral("Registro do arquivo não encontrado para exclusão.")},
        {"pasta que não pode ser alterada", [&] { provedor->AtualizarPasta(travada, QStringLiteral("X")); },
         QStringLiteral("Essa pasta não pode ser alterada!")},
        {"pasta que não pode ser excluída", [&] { provedor->ExcluirPasta(travada); },
         QStringLiteral("Essa pasta não pode ser excluída!")},
        {"pasta inexistente", [&] { provedor->ExcluirPasta(424242); },
         QStringLiteral("Pasta não encontrada!")},
        {"nome vazio na busca", [&] { provedor->GetArquivoId(r, QStringLiteral("  ")); },
         QStringLiteral("Nome do arquivo não pode ser vazio.")},
        {"subpasta sem nome", [&] { provedor->GetSubPastaId(QString(), r); },
         QStringLiteral("Nome da SubPasta não pode ser vazio.")},
        {"cadastro inexistente", [&] { provedor->ExcluirCadastro(424242); },
         QStringLiteral("Cadastro não encontrado para exclusão.")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(mensagemDe(c.acao), c.mensagem) << c.nome;

    // The database refuses too: its trigger's message reaches whoever deletes the file, also
    // through the folder that holds it (which then stays, with the file).
    sqlAnexos(QStringLiteral("UPDATE GR_PASTAS SET EXCLUIR_PAS = 'S' WHERE COD_PAS = ") +
              QString::number(travada));
    EXPECT_TRUE(mensagemDe([&] { provedor->ExcluirPasta(travada); }).contains("EXCLUSAO_NAO_PERMITIDA"));
    EXPECT_TRUE(mensagemDe([&] {
                    sqlAnexos(QStringLiteral("DELETE FROM GR_ARQUIVOS WHERE COD_ARQ = ") +
                              QString::number(fixo));
                }).contains("Exclusão não permitida para este arquivo."));
    EXPECT_EQ(provedor->GetArquivoNome(fixo), "fixo.pdf");
    EXPECT_EQ(provedor->GetArquivoNome(lei), "Lei.pdf");
    provedor->ExcluirArquivo(lei);
    EXPECT_EQ(provedor->GetArquivoNome(lei), "");
}

TEST_F(AnexosBanco, LimiteDeTamanhoEBuscaPorPrefixo) {
    const qint64 r = raiz();
    config->maximo = TKvFileManagerUtils::IntToMB(1);
    EXPECT_GT(grava(r, QStringLiteral("limite.bin"), QByteArray(1048577, 'a')), 0);
    EXPECT_EQ(
        mensagemDe([&] { grava(r, QStringLiteral("grande.bin"), QByteArray(1048578, 'a')); }),
        QStringLiteral("Tamanho do arquivo maior do que o permitido. O tamanho máximo permitido é de 1 MB"));
    EXPECT_EQ(provedor->GetArquivoId(r, QStringLiteral("grande")), 0); // nothing was stored
    const qint64 abc = grava(r, QStringLiteral("abc.pdf"), "1");
    grava(r, QStringLiteral("a_b.pdf"), "2");
    EXPECT_EQ(provedor->GetArquivoId(r, QStringLiteral("AB")), abc);
    // "%" and "_" typed by the user are letters, not patterns.
    EXPECT_EQ(provedor->GetArquivoId(r, QStringLiteral("%")), 0);
    EXPECT_EQ(provedor->GetArquivoNome(provedor->GetArquivoId(r, QStringLiteral("a_"))), "a_b.pdf");
}

TEST_F(AnexosBanco, ConteudoBinarioVoltaIgualPeloGestorDaGeracao) {
    // 5 MB with NUL bytes and every other byte value, read from a file on disk.
    QByteArray dados(5 * 1024 * 1024, '\0');
    QRandomGenerator gerador(7);
    for (qsizetype i = 0; i < dados.size(); i += 3)
        dados[i] = char(gerador.bounded(256));
    const QString caminho = QDir(base.path()).filePath(QStringLiteral("lei.pdf"));
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    }
    TKvFileManagerArquivo a;
    a.LoadFromFile(caminho);
    EXPECT_EQ(a.Nome, "lei.pdf");
    EXPECT_EQ(a.Tamanho, dados.size());
    EXPECT_EQ(a.ContentType, "application/pdf");
    a.PastaId = raiz();
    provedor->GravarArquivo(a, nullptr);

    TFDQuery(conexaoContabil.get()).ExecSQL(QStringLiteral("INSERT INTO AUTORCAM (PK_AUTORCAM) VALUES (1)"));
    const TCriaGestorAnexos cria = CriaGestorAnexosDireto();
    auto gestor = cria(TRegistroAnexos{QStringLiteral("AUTORCAM"),
                                       QStringLiteral("ID_ANEXOS"),
                                       QStringLiteral("Raiz"),
                                       {QStringLiteral("PK_AUTORCAM = 1")}});
    const std::optional<QByteArray> lido = gestor->GetArquivo(a.Id);
    ASSERT_TRUE(lido.has_value());
    EXPECT_TRUE(*lido == dados);
    EXPECT_FALSE(gestor->GetArquivo(a.Id + 1000).has_value());

    // A missing document leaves the dataset with every column and no row.
    TClientDataSet cds;
    provedor->GetArquivo(cds, 999999);
    EXPECT_EQ(cds.RecordCount(), 0);
    EXPECT_NE(cds.FindField(u"CONTEUDO_ARQ"), nullptr);
    EXPECT_EQ(cds.FieldCount(), 14);
    // Only the two in-memory kinds receive rows.
    TFDQuery consulta(conexaoContabil.get());
    EXPECT_EQ(mensagemDe([&] { provedor->GetArquivo(consulta, a.Id); }),
              QStringLiteral("Tipo de DataSet não foi implementado."));
}

TEST_F(AnexosBanco, SincronizacaoGuardaOUltimoArquivoPorExercicio) {
    const qint64 r = raiz();
    EXPECT_EQ(provedor->GetUltimoArquivoSincronizacao(2026), 0);
    const qint64 primeiro = grava(r, QStringLiteral("a.txt"), "a");
    config->exercicio = 2025;
    const qint64 segundo = grava(r, QStringLiteral("b.txt"), "b");
    EXPECT_EQ(provedor->GetUltimoArquivoSincronizacao(2026), primeiro);
    EXPECT_EQ(provedor->GetUltimoArquivoSincronizacao(2025), segundo);
    // An exercise without a row: the highest number of the system.
    EXPECT_EQ(provedor->GetUltimoArquivoSincronizacao(2030), std::max(primeiro, segundo));
}
