#include "DMFixture.h"

#include "core/DMArquivos.h"
#include "core/Dialogo.h"
#include "support/MensagensSimples.h"

#include <QFile>

namespace {

// One accounting database for the whole suite (building it is the slow part); each case starts
// with no stored file and no group.
class DMArquivosTest : public DMFixture {
protected:
    static void SetUpTestSuite() { banco = new TempDatabase(); }
    static void TearDownTestSuite() {
        delete banco;
        banco = nullptr;
    }
    void SetUp() override {
        DMFixture::SetUp();
        banco->exec("DELETE FROM XMLFORFILES; DELETE FROM TABEMPREL; DELETE FROM TABEMPGRUPO;");
        base = banco->path();
        settingsAno("2026");
        conexao.DatabaseName = base;
        conexao.UserName = TempDatabase::user();
        conexao.Password = TempDatabase::password();
        conexao.Open();
        DefineRespondeDialogo(SeparaMensagens([this](const TPedidoDialogo& p) {
            pedidos.push_back(p);
            return resposta;
        }));
    }
    void TearDown() override {
        DefineRespondeDialogo({});
        conexao.Close();
        DMFixture::TearDown();
    }
    void escreve(const QString& caminho, const QByteArray& conteudo) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    static void assinatura(TClientDataSet& cds, const QString& empresa, const QString& nome, bool faz) {
        cds.Append();
        cds.FieldByName("COD_EMPRESA").setAsString(empresa);
        cds.FieldByName("FAZ_CENTRO").setValue(faz);
        cds.FieldByName("NOME_CENTRO").setAsString(nome);
        cds.FieldByName("CPF_CENTRO").setAsString("529.982.247-25");
        cds.FieldByName("TIPO_CENTRO").setAsInteger(2);
        cds.Post();
    }

    static inline TempDatabase* banco = nullptr;
    QString base;
    TFDConnection conexao;
    std::vector<TPedidoDialogo> pedidos;
    int resposta = mrNo;
};

} // namespace

// The signatures travel through the database as a data packet and come back exactly as saved; the
// stored name is the file name alone, upper-cased.
TEST_F(DMArquivosTest, PacoteGuardadoVoltaIgual) {
    TDMArquivos arq(conexao);
    TClientDataSet origem;
    TDMArquivos::CriaAssinaturas(origem);
    assinatura(origem, "7", "MARIA DA SILVA ÇÃO", true);
    assinatura(origem, "12", "JOSÉ <PREFEITO> & \"CIA\"", false);
    arq.SAVE_XML_DB(origem, tmp.path() + "/pasta/assinatura_relatorio.xml");
    EXPECT_EQ(valor(base, "SELECT NOMEARQUIVO FROM XMLFORFILES"), "ASSINATURA_RELATORIO.XML");

    EXPECT_TRUE(arq.XML_DB_EXISTE("/outra/pasta/ASSINATURA_RELATORIO.XML"));
    TClientDataSet lido;
    arq.LOAD_XML_DB(lido, "/qualquer/ASSINATURA_RELATORIO.XML");
    ASSERT_EQ(lido.RecordCount(), 2);
    EXPECT_EQ(lido.SaveToXml(), origem.SaveToXml());
    lido.Last();
    EXPECT_EQ(lido.FieldByName("NOME_CENTRO").AsString(), "JOSÉ <PREFEITO> & \"CIA\"");
    EXPECT_FALSE(lido.FieldByName("FAZ_CENTRO").AsBoolean());

    // Saving again replaces the stored copy: still one row in the table.
    lido.Delete();
    arq.SAVE_XML_DB(lido, "/x/ASSINATURA_RELATORIO.XML");
    EXPECT_EQ(valor(base, "SELECT COUNT(*) FROM XMLFORFILES"), "1");
    TClientDataSet denovo;
    arq.LOAD_XML_DB(denovo, "ASSINATURA_RELATORIO.XML");
    EXPECT_EQ(denovo.RecordCount(), 1);
}

// A file that is not stored: it does not exist, loading leaves the dataset as it was, deleting it
// is no failure.
TEST_F(DMArquivosTest, ArquivoAusente) {
    TDMArquivos arq(conexao);
    EXPECT_FALSE(arq.XML_DB_EXISTE(tmp.path() + "/NADA.XML"));
    TClientDataSet cds;
    TDMArquivos::CriaAssinaturas(cds);
    assinatura(cds, "1", "A", true);
    arq.LOAD_XML_DB(cds, tmp.path() + "/NADA.XML");
    EXPECT_EQ(cds.RecordCount(), 1);
    EXPECT_EQ(cds.FieldByName("NOME_CENTRO").AsString(), "A");
    EXPECT_TRUE(arq.XML_DB_DELETE(tmp.path() + "/NADA.XML"));

    arq.SAVE_XML_DB(cds, "NADA.XML");
    EXPECT_TRUE(arq.XML_DB_EXISTE("NADA.XML"));
    EXPECT_TRUE(arq.XML_DB_DELETE("nada.xml"));
    EXPECT_FALSE(arq.XML_DB_EXISTE("NADA.XML"));
}

// A local file is taken into the database and renamed "_IMPORTADO_"; when loading finds an older
// imported copy in the way, the file is stored but stays under its own name.
TEST_F(DMArquivosTest, CopiaLocalImportada) {
    TDMArquivos arq(conexao);
    TClientDataSet cds;
    TDMArquivos::CriaAssinaturas(cds);
    assinatura(cds, "3", "LOCAL", true);
    const QString local = tmp.path() + "/SIG.XML";
    const QString importado = tmp.path() + "/_IMPORTADO_SIG.XML";

    escreve(local, cds.SaveToXml());
    EXPECT_TRUE(arq.XML_DB_EXISTE(local));
    EXPECT_FALSE(QFile::exists(local));
    EXPECT_TRUE(QFile::exists(importado));

    assinatura(cds, "4", "OUTRA", true);
    escreve(local, cds.SaveToXml());
    TClientDataSet lido;
    arq.LOAD_XML_DB(lido, local);
    EXPECT_EQ(lido.RecordCount(), 2);
    EXPECT_TRUE(QFile::exists(local));
}

// The first check on a database stores an empty signatures file and asks; "0007" and "7" find the
// same row; answering Yes tells the caller to open the signatures dialog.
TEST_F(DMArquivosTest, VerificaAssinatura) {
    TDMArquivos arq(conexao);
    EXPECT_TRUE(arq.VerificaAssinatura("0007"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].texto.toStdString(),
              "Relatório sem Assinatura definida para a Entidade: \"7\" \rDeseja definir as "
              "assinaturas agora?\r\rObs.: Caso escolha \"NÃO\" o relatório será apresentado "
              "sem as assinaturas.");
    EXPECT_EQ(pedidos[0].titulo, "Definir Assinaturas?");
    EXPECT_EQ(pedidos[0].padrao, mrNo);
    EXPECT_EQ(valor(base, "SELECT NOMEARQUIVO FROM XMLFORFILES"), "ASSINATURA_RELATORIO.XML");

    resposta = mrYes;
    EXPECT_FALSE(arq.VerificaAssinatura("7"));

    TClientDataSet cds;
    TDMArquivos::CriaAssinaturas(cds);
    assinatura(cds, "7", "PREFEITO", true);
    arq.SAVE_XML_DB(cds, "ASSINATURA_RELATORIO.XML");
    pedidos.clear();
    for (const char* codigo : {"7", "0007", "07"}) {
        EXPECT_TRUE(arq.VerificaAssinatura(codigo)) << codigo;
        EXPECT_EQ(arq.CdsAssinatura.RecordCount(), 1) << codigo;
        EXPECT_EQ(arq.CdsAssinatura.FieldByName("NOME_CENTRO").AsString(), "PREFEITO");
    }
    EXPECT_TRUE(pedidos.empty());
}

TEST_F(DMArquivosTest, FiltroGrupoEmpresas) {
    RunSqlScript(conexao, "INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (5, 'CONSOLIDADO');"
                          "INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (5, 3);"
                          "INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (5, 1);"
                          "INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (6, 9);");
    TDMArquivos arq(conexao);
    QString descricao = "antes", filtro = "antes";
    arq.FiltroGrupoEmpresas("EMPRESA", "5", descricao, filtro);
    EXPECT_EQ(filtro, "(EMPRESA=1 OR EMPRESA=3)");
    EXPECT_EQ(descricao, "CONSOLIDADO");
    descricao = "antes";
    arq.FiltroGrupoEmpresas("EMPRESA", "8", descricao, filtro);
    EXPECT_EQ(filtro, "");
    EXPECT_EQ(descricao, "antes");
}
