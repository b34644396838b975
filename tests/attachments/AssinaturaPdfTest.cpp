// Signed attachments: with ANEXOS/ANEXOSASSINADG "S" every PDF added goes through the suite's
// signing tool (a stand-in here) with the user's newest signing certificate.
#include "AnexosFixture.h"

#include "attachments/direct/KvFileManagerEventos.h"
#include "core/DM.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

QByteArray le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class AssinaturaPdf : public AnexosBanco {
protected:
    static constexpr const char* kVariaveis[] = {"VORM_FOLRA", "VORM_CHAVE_FOLRA", "VORM_WORK_DIR",
                                                 "FERRAMENTA_PDF_MODO"};

    void SetUp() override {
        AnexosBanco::SetUp();
        for (const char* v : kVariaveis)
            antigos.push_back(qgetenv(v));
        // The launcher reads where the tool is once per process; every case uses the same folders.
        static QTemporaryDir* fixa = new QTemporaryDir();
        pasta = fixa->path();
        // What the stand-in recorded for an earlier case goes with its folder.
        QDir(pasta + "/ferramenta").removeRecursively();
        QDir().mkpath(pasta + "/ferramenta");
        ASSERT_TRUE(QFile::copy(QStringLiteral(FERRAMENTA_PDF_FALSA), pasta + "/ferramenta/Folra.exe"));
        qputenv("VORM_FOLRA", (pasta + "/ferramenta/Folra.exe").toUtf8());
        qputenv("VORM_CHAVE_FOLRA", "chaveab12345678");
        qputenv("VORM_WORK_DIR", (pasta + "/trabalho").toUtf8());
        qunsetenv("FERRAMENTA_PDF_MODO");
        antigoUsuario = vCodigoUsuario;
        vCodigoUsuario = QStringLiteral("U1");

        TFDQuery q(conexaoContabil.get());
        for (const char* t : {"CONFIG_VORM", "DG_SENHA_ASSINATURA"})
            q.ExecSQL(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        q.ExecSQL(QStringLiteral("INSERT INTO CADCLI (MEXER, ULTIMO_ANEXO) VALUES ('2026', 0)"));
        q.ExecSQL(QStringLiteral("INSERT INTO AUTORCAM (PK_AUTORCAM) VALUES (1)"));
        q.ExecSQL(QStringLiteral("INSERT INTO CONFIG_VORM (PK_CONFIG_VORM, MODULO, PARAMETRO, VALOR) "
                                 "VALUES (0, 'ANEXOS', 'ANEXOSASSINADG', 'S')"));
        // Two signing certificates of the user (the one that expires last signs), one of another
        // user and one of the user's that does not sign.
        q.ExecSQL(QStringLiteral("INSERT INTO DG_SENHA_ASSINATURA VALUES (:P1, :P2, :P3, :P4)"),
                  {"U1", QByteArray("PFX-2026"), "s", QDate(2026, 12, 31)});
        q.ExecSQL(QStringLiteral("INSERT INTO DG_SENHA_ASSINATURA VALUES (:P1, :P2, :P3, :P4)"),
                  {"U1", QByteArray("PFX-2027\x00\xff", 10), "S", QDate(2027, 6, 30)});
        q.ExecSQL(QStringLiteral("INSERT INTO DG_SENHA_ASSINATURA VALUES (:P1, :P2, :P3, :P4)"),
                  {"U2", QByteArray("PFX-OUTRO"), "S", QDate(2030, 1, 1)});
        q.ExecSQL(QStringLiteral("INSERT INTO DG_SENHA_ASSINATURA VALUES (:P1, :P2, :P3, :P4)"),
                  {"U1", QByteArray("PFX-NAO-ASSINA"), "N", QDate(2031, 1, 1)});
        DefineClasseEventos(
            [c = conexaoContabil.get()] { return std::make_shared<TKvFileManagerEventos>(c); });
        DefinePedeSenhaCertificado([this] {
            ++senhasPedidas;
            return senha;
        });
    }
    void TearDown() override {
        DefinePedeSenhaCertificado({});
        vCodigoUsuario = antigoUsuario;
        for (size_t i = 0; i < std::size(kVariaveis); ++i)
            if (antigos[i].isNull())
                qunsetenv(kVariaveis[i]);
            else
                qputenv(kVariaveis[i], antigos[i]);
        AnexosBanco::TearDown();
    }

    std::unique_ptr<TKvFileManager> gestor() {
        return CriarKvFileManager(QStringLiteral("AUTORCAM"), QStringLiteral("ID_ANEXOS"),
                                  QStringLiteral("Lei"), true, {QStringLiteral("PK_AUTORCAM = 1")});
    }
    static TKvFileManagerArquivo arquivo(TKvFileManager& g, const QString& nome, const QByteArray& conteudo) {
        TKvFileManagerArquivo a;
        a.PastaId = g.PastaRaizId();
        a.Nome = nome;
        a.Descricao = nome;
        a.Conteudo = conteudo;
        a.Tamanho = qint32(conteudo.size());
        return a;
    }
    QByteArray guardado(TKvFileManager& g, qint64 id) {
        TKvFileManagerArquivo lido;
        g.GetArquivo(&lido, id);
        return lido.Conteudo;
    }
    QString recebido() const { return pasta + "/ferramenta/recebido.json"; }

    QString pasta;
    QString senha = QStringLiteral("s3nh@ \"1\"");
    int senhasPedidas = 0;
    QString antigoUsuario;
    std::vector<QByteArray> antigos;
};

TEST_F(AssinaturaPdf, PdfAssinadoPelaFerramentaComOCertificadoMaisNovo) {
    auto g = gestor();
    const QByteArray pdf("%PDF-1.4 contrato\r\n\x00\x01", 20);
    TKvFileManagerArquivo a = arquivo(*g, QStringLiteral("contrato.PdF"), pdf);
    const qint64 id = g->AddArquivo(a);
    ASSERT_GT(id, 0);
    EXPECT_EQ(guardado(*g, id), pdf + "%ASSINADO");
    EXPECT_EQ(a.Tamanho, pdf.size() + 9);

    const QJsonArray lista = QJsonDocument::fromJson(le(recebido())).array();
    ASSERT_EQ(lista.size(), 1);
    const QJsonObject p = lista.at(0).toObject();
    EXPECT_EQ(p.value("Tipo").toString(), "PDF");
    EXPECT_EQ(p.value("Sistema").toString(), "VORM8");
    EXPECT_EQ(p.value("SenhaPFX").toString(), senha);
    for (const char* vazio : {"Usuario", "Protocolo", "Nomes", "QRCODE", "ArqBrasao"})
        EXPECT_EQ(p.value(QLatin1String(vazio)), QJsonValue(QString())) << vazio;
    const QString origem = p.value("ArqOrigem").toString();
    const QString cache = pasta + "/trabalho/cache";
    // A folder of its own inside the temporary folder, for this signing alone.
    EXPECT_EQ(QFileInfo(QFileInfo(origem).absolutePath()).absolutePath(), cache);
    EXPECT_EQ(QFileInfo(p.value("ArqPFX").toString()).absolutePath(), QFileInfo(origem).absolutePath());
    EXPECT_TRUE(origem.endsWith(".pdf"));
    EXPECT_EQ(p.value("ArqDestino").toString(), origem.chopped(4) + "_assinado.pdf");
    EXPECT_TRUE(p.value("ArqPFX").toString().endsWith(".pfx"));
    EXPECT_EQ(le(pasta + "/ferramenta/pfx-recebido"), QByteArray("PFX-2027\x00\xff", 10));
    // The certificate and the document were readable by this user alone, in a folder only this
    // user may enter; nothing stays behind.
    EXPECT_EQ(le(pasta + "/ferramenta/modos"), "600 600 700");
    EXPECT_EQ(QDir(cache).entryList({"*.pdf", "*.pfx"}, QDir::Files), QStringList());
    EXPECT_EQ(QDir(cache).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());

    // The password is asked once per manager; another document signs with it again.
    TKvFileManagerArquivo b = arquivo(*g, QStringLiteral("ata.pdf"), "%PDF ata");
    EXPECT_EQ(guardado(*g, g->AddArquivo(b)), "%PDF ata%ASSINADO");
    EXPECT_EQ(senhasPedidas, 1);
}

// What is not a PDF, or a suite that does not ask for signed attachments, is stored as it came.
TEST_F(AssinaturaPdf, SemAssinaturaOArquivoFicaComoVeio) {
    auto g = gestor();
    TKvFileManagerArquivo planilha = arquivo(*g, QStringLiteral("planilha.xlsx"), "PK\x03\x04");
    EXPECT_EQ(guardado(*g, g->AddArquivo(planilha)), "PK\x03\x04");
    EXPECT_FALSE(QFile::exists(recebido()));

    TFDQuery q(conexaoContabil.get());
    q.ExecSQL(QStringLiteral("UPDATE CONFIG_VORM SET VALOR = 'N'"));
    auto outro = gestor();
    TKvFileManagerArquivo pdf = arquivo(*outro, QStringLiteral("lei.pdf"), "%PDF lei");
    EXPECT_EQ(guardado(*outro, outro->AddArquivo(pdf)), "%PDF lei");
    EXPECT_FALSE(QFile::exists(recebido()));
    // The password and the certificate come before the look at the extension: asked once, for the
    // spreadsheet.
    EXPECT_EQ(senhasPedidas, 1);
}

// A signing that fails refuses the addition with the reason; nothing is stored.
TEST_F(AssinaturaPdf, FalhaDaAssinaturaRecusaOAnexo) {
    const QString pastaCache = pasta + "/trabalho/cache";
    const struct {
        const char* modo;
        const char* senha;
        QString motivo;
    } casos[] = {
        {"recusa", "s", QStringLiteral("Senha do certificado incorreta.\n")},
        {"mudo", "s",
         QStringLiteral("Arquivo do PDF assinado não foi criado em \"%1/assinatura.??????\"! Verifique se "
                        "está executando o sistema como administrador e se usuário tem permissão na pasta.")
             .arg(pastaCache)},
        {"assina", "  ", QStringLiteral("Senha do certificado não informada.")},
    };
    for (const auto& c : casos) {
        qputenv("FERRAMENTA_PDF_MODO", c.modo);
        senha = QString::fromLatin1(c.senha);
        auto g = gestor();
        TKvFileManagerArquivo a = arquivo(*g, QStringLiteral("contrato.pdf"), "%PDF");
        // The signing's own folder has a name of its own ("?" stands for any character of it).
        const QString mensagem = mensagemDe([&] { g->AddArquivo(a); });
        EXPECT_TRUE(QRegularExpression::fromWildcard("Falha ao assinar arquivo PDF: \n\n" + c.motivo)
                        .match(mensagem)
                        .hasMatch())
            << c.modo << ": " << mensagem.toStdString();
        EXPECT_EQ(a.Id, 0) << c.modo;
        EXPECT_EQ(QDir(pastaCache).entryList({"*.pdf", "*.pfx"}, QDir::Files), QStringList()) << c.modo;
        EXPECT_EQ(QDir(pastaCache).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList()) << c.modo;
    }
    // A user without a signing certificate.
    qunsetenv("FERRAMENTA_PDF_MODO");
    senha = QStringLiteral("s");
    vCodigoUsuario = QStringLiteral("U9");
    auto g = gestor();
    TKvFileManagerArquivo a = arquivo(*g, QStringLiteral("contrato.pdf"), "%PDF");
    EXPECT_EQ(mensagemDe([&] { g->AddArquivo(a); }),
              "Falha ao assinar arquivo PDF: \n\nNenhum certificado digital foi encontrado para seu usuário. "
              "Verifique se o seu usuário possui um certificado configurado.");
}

} // namespace
