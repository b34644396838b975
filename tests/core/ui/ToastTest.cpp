/*
 * Exercises the short timed messages opened through TDialogs and the modal confirmation that needs
 * a ticked box. The toast tests look at the live windows with ToastsAtivos and at the place
 * counter kept by TFrmTimer, which is shared by the whole process and stands at 1 when nothing is
 * shown. A toast outlives the call that opened it, so a toast test has to end with none left, or
 * the next one starts from a wrong place.
 */
#include "KitTeste.h"

#include "core/ui/CheckDialog.h"
#include "core/ui/Dialogs.h"
#include "core/ui/Toast.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Deletes the windows directly instead of waiting for their fade, so the places are free again as
// soon as this returns.
void fechaTodos() {
    for (TFrmTimer* t : ToastsAtivos())
        delete t;
}

} // namespace

TEST(Toast, EmpilhaAbaixoDaJanelaEFicaUmSegundoAMaisPorToastAnterior) {
    JanelaPrincipal principal;
    const QRect j = principal.janela.frameGeometry();
    ASSERT_EQ(TFrmTimer::ContadorPilha(), 1);
    TDialogs::TimerInfo("Arquivo enviado");
    TDialogs::TimerWarning("Arquivo grande");
    const QList<TFrmTimer*> t = ToastsAtivos();
    ASSERT_EQ(t.size(), 2);
    // The right edge of the toast's 400 pixels stays 12 inside the window: at left 0 and width
    // 1000, x is 588.
    EXPECT_EQ(t[0]->pos(), QPoint(j.left() + j.width() - 400 - 12, j.top() + 35));
    EXPECT_EQ(t[1]->pos(), QPoint(j.left() + j.width() - 400 - 12, j.top() + 35 + 115));
    EXPECT_EQ(t[0]->Estadia(), 2500);
    EXPECT_EQ(t[1]->Estadia(), 3500);
    EXPECT_EQ(t[0]->Mensagem(), "Arquivo enviado");
    EXPECT_EQ(t[0]->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(t[1]->palette().color(QPalette::Window), QColor(248, 148, 6));
    // The counter is the next free place, not the number of toasts: 1 plus two shown gives 3.
    EXPECT_EQ(TFrmTimer::ContadorPilha(), 3);

    // A click frees the place at once, and only once.
    QTest::mouseClick(t[0], Qt::LeftButton);
    EXPECT_EQ(TFrmTimer::ContadorPilha(), 2);
    EXPECT_TRUE(Espera([] { return ToastsAtivos().size() == 1; }));
    EXPECT_EQ(TFrmTimer::ContadorPilha(), 2);
    // The next one takes the place the counter gives; the one that stays does not move.
    TDialogs::TimerInfo("Outro");
    // With the counter at 2 the offset is 35 + 115, the same height as the toast that stayed, so
    // the two overlap.
    EXPECT_EQ(ToastsAtivos().last()->pos().y(), j.top() + 35 + 115);
    fechaTodos();
    EXPECT_EQ(TFrmTimer::ContadorPilha(), 1);
}

TEST(Toast, JanelaMaximizadaDeixaMargemMaior) {
    JanelaPrincipal principal;
    principal.janela.showMaximized();
    ASSERT_TRUE(Espera([&] { return principal.janela.isMaximized(); }));
    const QRect j = principal.janela.frameGeometry();
    TDialogs::TimerInfo("x");
    EXPECT_EQ(ToastsAtivos().first()->x(), j.left() + j.width() - 400 - 17);
    fechaTodos();
}

TEST(Toast, DeOutraThreadNasceNaThreadDaInterfaceEDesapareceSozinho) {
    JanelaPrincipal principal;
    QThread* criadaEm = nullptr;
    // The join comes after the wait, because this thread must be free to create the toast.
    std::thread t([] { TDialogs::TimerInfo("De fundo"); });
    ASSERT_TRUE(Espera([] { return !ToastsAtivos().isEmpty(); }));
    t.join();
    TFrmTimer* toast = ToastsAtivos().first();
    criadaEm = toast->thread();
    EXPECT_EQ(criadaEm, QCoreApplication::instance()->thread());
    EXPECT_EQ(toast->Alpha(), 0);
    EXPECT_TRUE(Espera([&] { return toast->Alpha() == 200; }, 3000));
    // Fade in, 2.5 s shown, fade out: then it closes itself and gives its place back.
    EXPECT_TRUE(Espera([] { return ToastsAtivos().isEmpty(); }, 8000));
    EXPECT_EQ(TFrmTimer::ContadorPilha(), 1);
}

TEST(ConfirmCheck, ConfirmarSoComACaixaMarcada) {
    JanelaPrincipal principal;
    struct Caso {
        bool marca;
        const char* acao; // button, or null for the close box
        bool esperado;
    };
    for (const Caso c :
         {Caso{true, "btnConfirmar", true}, Caso{true, "btnCancelar", false}, Caso{false, nullptr, false}}) {
        // Installed before ConfirmCheck is called, since that call blocks until the dialog is
        // answered.
        QuandoModal([&](QWidget* w) {
            auto* d = qobject_cast<TFrmCheckDialog*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), "Confirmação");
            EXPECT_EQ(d->lblTexto->text(), "Aceita os termos?");
            EXPECT_EQ(d->cbxCiente->text(), "Declaro estar ciente dos termos e condições.");
            EXPECT_FALSE(d->btnConfirmar->isEnabled());
            d->cbxCiente->click();
            EXPECT_TRUE(d->btnConfirmar->isEnabled());
            // The second click leaves the box clear, so each case starts unticked.
            d->cbxCiente->click();
            EXPECT_FALSE(d->btnConfirmar->isEnabled());
            if (c.marca)
                d->cbxCiente->click();
            if (c.acao)
                Clica(d, c.acao);
            else
                d->close();
        });
        EXPECT_EQ(TDialogs::ConfirmCheck("Aceita os termos?"), c.esperado);
    }
}
