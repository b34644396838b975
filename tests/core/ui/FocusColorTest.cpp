/*
 * Moves real keyboard focus between widgets in a shown, active window and checks how the
 * highlighter repaints them. No widget is handed to `TEvFocusColor`; it is given a colour, a font
 * and a tag to skip, and then follows the focus by itself. Each check therefore comes after a wait
 * for the focus to arrive. The first test follows highlight and restore across edits and a check
 * box, the second the open list of a combo box.
 */
#include "KitTeste.h"

#include "core/ui/FocusColor.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(TEvFocusColor, SoOCampoComFocoFicaDestacado) {
    AppTeste();
    QWidget tela;
    auto* l = new QVBoxLayout(&tela);
    auto* a = new QLineEdit;
    auto* b = new QLineEdit;
    auto* pulado = new QLineEdit;
    // Matches `SetSkipTag(5)` below, which is what leaves this edit out of the highlighting.
    pulado->setProperty("Tag", 5);
    auto* caixa = new QCheckBox("Ativo");
    for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(pulado),
                       static_cast<QWidget*>(caixa)})
        l->addWidget(w);
    tela.show();
    tela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    // Read before the highlighter exists, so these are the plain values that the restore checks
    // compare with.
    const QColor base = a->palette().color(QPalette::Base);
    const QString familia = a->font().family();

    TEvFocusColor foco;
    QFont tahoma("Tahoma");
    tahoma.setPixelSize(11);
    foco.SetColor(TEvFocusColor::MoneyGreen());
    foco.SetFont(tahoma);
    foco.SetSkipTag(5);

    // Gives up after one second and returns false, so the surrounding ASSERT_TRUE ends the test
    // before any colour is checked.
    auto focaEm = [](QWidget* w) {
        w->setFocus();
        return Espera([w] { return w->hasFocus(); }, 1000);
    };
    ASSERT_TRUE(focaEm(a));
    EXPECT_EQ(a->palette().color(QPalette::Base), QColor(192, 220, 192));
    EXPECT_EQ(a->font().pixelSize(), 11);
    ASSERT_TRUE(focaEm(b));
    EXPECT_EQ(a->palette().color(QPalette::Base), base);
    EXPECT_EQ(a->font().family(), familia);
    EXPECT_EQ(b->palette().color(QPalette::Base), QColor(192, 220, 192));
    // The skipped tag and a check box keep their own colours, and the edit before is restored.
    ASSERT_TRUE(focaEm(pulado));
    EXPECT_EQ(pulado->palette().color(QPalette::Base), base);
    EXPECT_EQ(b->palette().color(QPalette::Base), base);
    // `pulado` is not highlighted, so focus returns to `a` first; otherwise the check box would
    // have no highlight to clear.
    ASSERT_TRUE(focaEm(a));
    ASSERT_TRUE(focaEm(caixa));
    EXPECT_EQ(foco.Destacado(), nullptr);
    EXPECT_EQ(a->palette().color(QPalette::Base), base);

    // A colour the screen gives the field while it is highlighted (edit mode) is kept.
    ASSERT_TRUE(focaEm(a));
    // The copy starts from the highlighted palette and changes Base alone; 232, 232, 232 differs
    // from the highlight's 192, 220, 192, so the two can be told apart afterwards.
    QPalette cinza = a->palette();
    cinza.setColor(QPalette::Base, QColor(232, 232, 232));
    a->setPalette(cinza);
    ASSERT_TRUE(focaEm(b));
    EXPECT_EQ(a->palette().color(QPalette::Base), QColor(232, 232, 232));

    // The event may refuse a control.
    foco.OnChangeControl = [b](QWidget* w) { return w != b; };
    // `b` still has the focus from before the callback was set, so it must lose it and gain it
    // again to be refused.
    ASSERT_TRUE(focaEm(pulado));
    ASSERT_TRUE(focaEm(b));
    EXPECT_EQ(b->palette().color(QPalette::Base), base);
}

// A drop-down list opened on a highlighted combo box belongs to it: the box stays highlighted and
// its list shows every item whole, whatever the highlight font does to the sizes.
TEST(TEvFocusColor, ListaAbertaDaCaixaDeSelecaoMostraTodosOsItensInteiros) {
    AppTeste();
    QWidget tela;
    auto* l = new QVBoxLayout(&tela);
    auto* antes = new QLineEdit;
    auto* combo = new QComboBox;
    combo->addItems({QString(), "1 - Designação", "2 - Destituição"});
    l->addWidget(antes);
    l->addWidget(combo);
    tela.show();
    tela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));

    TEvFocusColor foco;
    QFont pequena("Tahoma");
    pequena.setPixelSize(8);
    foco.SetColor(TEvFocusColor::MoneyGreen());
    foco.SetFont(pequena);
    combo->setFocus();
    ASSERT_TRUE(Espera([combo] { return combo->hasFocus(); }, 1000));

    combo->showPopup();
    QAbstractItemView* lista = combo->view();
    ASSERT_TRUE(Espera([lista] { return lista->isVisible(); }, 1000));
    // Being visible does not mean the list has its final layout; the event loop runs a little
    // longer before the geometry is measured.
    QTest::qWait(50);
    EXPECT_EQ(foco.Destacado(), combo);
    EXPECT_EQ(combo->palette().color(QPalette::Base), QColor(192, 220, 192));
    // `visualRect` uses viewport coordinates, so an item cut off or scrolled out falls outside
    // this rectangle.
    const QRect area = lista->viewport()->rect();
    for (int i = 0; i < combo->count(); ++i) {
        const QRect item = lista->visualRect(lista->model()->index(i, 0));
        EXPECT_GE(item.top(), area.top()) << i;
        EXPECT_LE(item.bottom(), area.bottom()) << i;
    }
    combo->hidePopup();
}
