#include "attachments/direct/KvFileManager.h"
#include "core/DM.h"
#include "core/DMFixture.h"
#include "generators/anexos/GestorAnexosDireto.h"

// The program's wiring of the runs' attachment sources: the suite parameter, the user's "ANEXOSKV" right and the direct
// manager, configured the module's way (settings file, accounting database).
class LigacaoAnexos : public DMFixture {
protected:
    void TearDown() override {
        DefineClasseConfiguracao({});
        DefineClasseEventos({});
        vCodigoUsuario.clear();
        vLoginUsuario.clear();
        DMFixture::TearDown();
    }
};

TEST_F(LigacaoAnexos, ParametroDireitoDoUsuarioEGestorDoModulo) {
    criaContabil("2026",
                 "INSERT INTO CADCLI (EST, MEXER, EMPRESA) VALUES ('RO', '2026', 1);"
                 "INSERT INTO CONFIG_VORM (MODULO, PARAMETRO, VALOR) VALUES ('ANEXOS', 'USA_FILESERVER', 'S');"
                 "INSERT INTO PERMISSAO (CODIGO, MODULO, OPCAO, CAD, INC, ALT, EXC) "
                 "VALUES ('U1', 'CONTAS', 'ANEXOSKV', 'S', 'N', 'N', 'N');"
                 "INSERT INTO PERMISSAO (CODIGO, MODULO, OPCAO, CAD, INC, ALT, EXC) "
                 "VALUES ('U2', 'CONTAS', 'ANEXOSKV', 'N', 'S', 'S', 'S');"
                 "INSERT INTO AUTORCAM (PK_AUTORCAM) VALUES (1);");
    settings(("[VORM]\r\nano=2026\r\nCaminho_Base_Dados=" + bases + "\r\nDiretorio_Servidor=" + ds +
              "\r\nCaminho_Base_Dados_Anexos=" + tmp.path() + "/anexos\r\n")
                 .toUtf8());
    TDM dm;
    vLoginUsuario = QStringLiteral("joao");
    RegistraClassesAnexos();
    const TFontesAnexos fontes = FontesAnexosDoModulo();
    ASSERT_TRUE(fontes.usaServidorArquivos && fontes.permissao && fontes.criaGestor);
    EXPECT_TRUE(fontes.usaServidorArquivos());
    const std::vector<std::pair<QString, bool>> usuarios = {{"U1", true}, {"U2", false}, {"U9", false}};
    for (const auto& [codigo, direito] : usuarios) {
        vCodigoUsuario = codigo;
        EXPECT_EQ(fontes.permissao(), direito) << codigo.toStdString();
    }

    // The record's folder made by the manager window's side, the document read by the run's side.
    auto gestor = CriarKvFileManager(QStringLiteral("AUTORCAM"), QStringLiteral("ID_ANEXOS"),
                                     QStringLiteral("Base -1 PPA Código 1 2026"), true, {QStringLiteral("PK_AUTORCAM = 1")});
    TKvFileManagerArquivo lei;
    lei.Nome = QStringLiteral("lei.pdf");
    lei.Conteudo = "%PDF-lei";
    lei.Tamanho = 8;
    lei.PastaId = gestor->PastaRaizId();
    const qint64 id = gestor->AddArquivo(lei);
    EXPECT_TRUE(QFile::exists(tmp.path() + "/anexos/FILESERVER/FILESERVER.FDB"));
    EXPECT_EQ(valor(bases + "ARQ2026/VORM2026.FDB", "SELECT ULTIMO_ANEXO FROM CADCLI"), QString::number(id));
    auto daGeracao = fontes.criaGestor(TRegistroAnexos{QStringLiteral("AUTORCAM"), QStringLiteral("ID_ANEXOS"),
                                                              QStringLiteral("Base -1 PPA Código 1 2026"),
                                                              {QStringLiteral("PK_AUTORCAM = 1")}});
    EXPECT_EQ(daGeracao->GetArquivo(id).value_or("<nada>"), "%PDF-lei");

    TFDQuery q(&dm.Conexao);
    q.ExecSQL("UPDATE CONFIG_VORM SET VALOR = 'N' WHERE PARAMETRO = 'USA_FILESERVER'");
    EXPECT_FALSE(fontes.usaServidorArquivos());
}
