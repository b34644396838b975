// The demo's accountant handed over to the window as the suite would: the window then holds the
// attachments right that `gerar` assumes, so both write the same documents on the demo.
#include "core/DMFixture.h"
#include "core/ui/UiTeste.h"

#include "app/Principal.h"
#include "app/ZylModulo.h"
#include "core/DM.h"
#include "core/data/Interposer.h"
#include "generators/anexos/GestorAnexosDireto.h"
#include "tools/banco/UsuarioDemo.h"

namespace {

// Starts and ends each test with no user in the process-wide user variables, so the rights seen
// come from the block that the test hands over.
class UsuarioDemoTest : public DMFixture {
protected:
    void SetUp() override {
        DMFixture::SetUp();
        AppTeste();
        // The third case below builds its block with this same key; with another one the block
        // could not be decoded as intended.
        guarda("VORM_CHAVE_PASSAGEM", "Pz4!");
        guarda("VORM_CHAVE_PADRAO", "Mq7$");
        for (QString* v : {&vNomeUsuario, &vLoginUsuario, &vChaveUsuario, &vSenhaUsuario, &vCodigoUsuario})
            v->clear();
        Interposer::Init({}, {});
    }
    void TearDown() override {
        for (QString* v : {&vNomeUsuario, &vLoginUsuario, &vChaveUsuario, &vSenhaUsuario, &vCodigoUsuario})
            v->clear();
        DMFixture::TearDown();
    }
    // The demo's database of `ano`, as the demo builder fills it.
    void demo(const QString& ano) {
        criaDemo(ano, [](TFDConnection& c) { UsuarioDemo::Registra(c); });
        settingsAno(ano);
    }
};

} // namespace

TEST_F(UsuarioDemoTest, ComOContadorDaDemoAJanelaTemODireitoDosAnexos) {
    demo("2026");
    TDM dm;
    struct Caso {
        const char* nome;
        QByteArray bloco;
        bool direito;
    };
    // The last case is a well-formed block whose user has no row in the demo's database: being
    // logged in does not by itself give the attachments right.
    const Caso casos[] = {
        {"sem usuário entregue", {}, false},
        {"o contador da demonstração", UsuarioDemo::Bloco(), true},
        {"outro usuário sem linha", BlocoPassagem("Pz4!", "bia", "x", "BIA", "USR99"), false},
    };
    for (const Caso& c : casos) {
        vCodigoUsuario.clear();
        TfrmZylModulo usuario;
        // The block is read before the user goes to the window, because the checks look at what
        // the window was given.
        usuario.WMCopyData(c.bloco);
        TFrmPrincipal janela(usuario);
        EXPECT_EQ(vLoginUsuario, c.bloco.isEmpty() ? QString() : usuario.Login()) << c.nome;
        EXPECT_EQ(PermissaoAnexosUsuario(), c.direito) << c.nome;
    }
    // A new object has no login even after the cases above: the login belongs to the object that
    // read the block.
    EXPECT_EQ(TfrmZylModulo().Login(), QString());
}

TEST_F(UsuarioDemoTest, OBlocoDoContadorChegaInteiro) {
    TfrmZylModulo usuario;
    usuario.WMCopyData(UsuarioDemo::Bloco());
    EXPECT_EQ(usuario.Login(), UsuarioDemo::kLogin);
    EXPECT_EQ(usuario.Nome(), UsuarioDemo::kNome);
    EXPECT_EQ(usuario.Codigo(), UsuarioDemo::kCodigo);
    // The block has the full fixed size however short the values in it are.
    EXPECT_EQ(UsuarioDemo::Bloco().size(), TfrmZylModulo::kTamanhoBloco);
}
