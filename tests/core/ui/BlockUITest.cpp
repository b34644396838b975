/*
 * Checks how TBlockUI covers a panel with a layer, disables the edits that were free and gives
 * them back when it goes out of scope. The Tag property carries the bookkeeping: a blocked edit is
 * marked 999, and release puts back 0. Inner braces in the tests end a block's lifetime, so the
 * assertions after them see the released state.
 */
#include "KitTeste.h"

#include "core/ui/BlockUI.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// A panel with what a register screen holds: edits, a label and a panel of its own.
struct Painel {
    // Members are initialised in declaration order, so this must stay first: Qt needs its
    // application object before any widget is built.
    bool app = (AppTeste(), true);
    QFrame painel;
    QLineEdit* livre = new QLineEdit(&painel);
    QLineEdit* desabilitado = new QLineEdit(&painel);
    QLineEdit* marcado = new QLineEdit(&painel);
    QLabel* rotulo = new QLabel(&painel);
    QFrame* interno = new QFrame(&painel);
    QLineEdit* neto = new QLineEdit(interno);
    Painel() {
        painel.resize(300, 200);
        painel.show();
        desabilitado->setEnabled(false);
        // A non-zero Tag keeps an edit out of the block, so this one has to stay enabled and keep
        // its 7.
        marcado->setProperty("Tag", 7);
    }
};

} // namespace

TEST(BlockUI, DesabilitaSoOQueEstavaLivreEDevolveExatamenteIsso) {
    Painel p;
    {
        TBlockUI bloqueio(&p.painel);
        ASSERT_NE(bloqueio.Overlay(), nullptr);
        EXPECT_EQ(bloqueio.Overlay()->geometry(), p.painel.rect());
        EXPECT_FALSE(p.livre->isEnabled());
        EXPECT_FALSE(p.neto->isEnabled());
        EXPECT_EQ(p.livre->property("Tag").toInt(), 999);
        EXPECT_EQ(p.neto->property("Tag").toInt(), 999);
        EXPECT_TRUE(p.marcado->isEnabled());
        EXPECT_TRUE(p.rotulo->isEnabled());
        EXPECT_TRUE(p.interno->isEnabled());
        // An edit that was already disabled gets no mark, which is how release knows not to enable
        // it.
        EXPECT_EQ(p.desabilitado->property("Tag").toInt(), 0);
        // The layer follows the panel.
        p.painel.resize(420, 260);
        EXPECT_EQ(bloqueio.Overlay()->geometry(), QRect(0, 0, 420, 260));
        // A second Lock while blocked changes nothing.
        bloqueio.Lock();
        EXPECT_EQ(p.painel.findChildren<QWidget*>(QStringLiteral("BlockUI")).size(), 1);
    }
    EXPECT_TRUE(p.livre->isEnabled());
    EXPECT_TRUE(p.neto->isEnabled());
    EXPECT_EQ(p.livre->property("Tag").toInt(), 0);
    EXPECT_FALSE(p.desabilitado->isEnabled());
    EXPECT_TRUE(p.marcado->isEnabled());
    EXPECT_EQ(p.marcado->property("Tag").toInt(), 7);
    EXPECT_TRUE(p.painel.findChildren<QWidget*>(QStringLiteral("BlockUI")).isEmpty());
}

TEST(BlockUI, SegundaCamadaSobreOMesmoControleDevolveAoSair) {
    Painel p;
    TBlockUI primeira(&p.painel);
    {
        TBlockUI segunda(&p.painel);
        EXPECT_FALSE(p.livre->isEnabled());
    }
    // The marks belong to the first layer, yet the second one's release enables them again.
    EXPECT_TRUE(p.livre->isEnabled());
    EXPECT_NE(primeira.Overlay(), nullptr);
}

// Over the main window the layer is only visual: the edit stays enabled and unmarked.
TEST(BlockUI, SobreAJanelaPrincipalSoEscureceSemDesabilitar) {
    JanelaPrincipal principal;
    auto* edit = new QLineEdit(&principal.janela);
    {
        auto bloqueio = TBlockUI::New();
        EXPECT_EQ(OverlaysAtivos(), 1);
        EXPECT_TRUE(edit->isEnabled());
        EXPECT_EQ(edit->property("Tag").toInt(), 0);
    }
    EXPECT_EQ(OverlaysAtivos(), 0);
    // Without a main window nothing is blocked.
    DefineFormPrincipal(nullptr);
    // Hidden as well, so the default constructor finds neither a main form nor a visible window to
    // cover.
    principal.janela.hide();
    TBlockUI nada;
    EXPECT_EQ(nada.Overlay(), nullptr);
}
