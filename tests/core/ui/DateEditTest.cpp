#include "KitTeste.h"

#include "core/data/ClientDataSet.h"
#include "core/ui/DateEdit.h"

#include <QClipboard>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace DataEdit;

TEST(DataEdit, NormalizaCompletaEValida) {
    const QDate hoje(2026, 3, 31);
    struct Caso {
        const char* texto;
        int overCentury;
        const char* normalizado;
        bool vazia;
        bool valida;
        QDate completa; // null: not asked (empty text)
    };
    const Caso casos[] = {
        {"05/03/2024", 0, "05/03/2024", false, true, {2024, 3, 5}},
        {"5/3/24", 0, "05/03/2024", false, true, {2024, 3, 5}},
        {"5/3/45", 30, "05/03/1945", false, true, {1945, 3, 5}},
        {"5/3/24", 30, "05/03/2024", false, true, {2024, 3, 5}},
        {"01/01/99", 0, "01/01/2099", false, true, {2099, 1, 1}},
        {"01/01/99", 30, "01/01/1999", false, true, {1999, 1, 1}},
        {"05/13/2024", 0, "05/13/2024", false, false, {2024, 12, 5}},
        {"31/02/2023", 0, "31/02/2023", false, false, {2023, 2, 28}},
        {"29/02/2024", 0, "29/02/2024", false, true, {2024, 2, 29}},
        {"29/02/2100", 0, "29/02/2100", false, false, {2100, 2, 28}},
        {"29/02/2000", 0, "29/02/2000", false, true, {2000, 2, 29}},
        {"31/04/2024", 0, "31/04/2024", false, false, {2024, 4, 30}},
        // Only month and year typed on the 31st: the last day of February.
        {"__/02/2024", 0, "00/02/2024", false, false, {2024, 2, 29}},
        {"15/__/____", 0, "15/00/0000", false, false, {2026, 3, 15}},
        {"__/__/____", 0, "00/00/0000", true, false, {}},
        {"00/00/0000", 0, "00/00/0000", true, false, {}},
    };
    for (const Caso& c : casos) {
        const QString n = Normaliza(c.texto, c.overCentury, hoje);
        EXPECT_EQ(n, c.normalizado) << c.texto;
        EXPECT_EQ(Vazia(n), c.vazia) << c.texto;
        EXPECT_EQ(Valida(LePartes(n)), c.valida) << c.texto;
        if (!c.completa.isNull()) {
            EXPECT_EQ(Completa(LePartes(n), hoje), c.completa) << c.texto;
        }
    }
}

namespace {

// A register screen with the date field and the field after it.
struct Tela {
    bool app = (AppTeste(), true);
    QWidget janela;
    TClientDataSet ds;
    TEvDBDateEdit* data = new TEvDBDateEdit;
    QLineEdit* depois = new QLineEdit;
    int erros = 0;
    Tela() {
        AppTeste();
        ds.AddFieldDef("DT_INICIO", TFieldType::ftDate);
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName("DT_INICIO").setAsDate(QDate(2020, 1, 10));
        ds.Post();
        auto* l = new QVBoxLayout(&janela);
        l->addWidget(data);
        l->addWidget(depois);
        data->Hoje = [] { return QDate(2026, 3, 31); };
        data->OnDateError = [this](TEvDBDateEdit&) { ++erros; };
        data->SetDataSource(&ds, "DT_INICIO");
        janela.show();
        janela.activateWindow();
        (void)QTest::qWaitForWindowActive(&janela);
        data->setFocus();
        Espera([this] { return data->hasFocus(); });
    }
    // The window goes after the dataset: the edit, possibly focused, lets the dataset go first.
    ~Tela() { data->SetDataSource(nullptr, {}); }
    void digita(const QString& texto) {
        data->selectAll();
        QTest::keyClick(data, Qt::Key_Delete);
        data->setCursorPosition(0);
        QTest::keyClicks(data, texto);
    }
    void sai() {
        depois->setFocus();
        Espera([this] { return depois->hasFocus() || erros > 0; }, 1000);
    }
    QVariant campo() { return ds.FieldByName("DT_INICIO").AsVariant(); }
};

} // namespace

TEST(TEvDBDateEdit, DigitadoESaindoCompletaEGravaNoCampo) {
    Tela t;
    EXPECT_EQ(t.data->text(), "10/01/2020");
    EXPECT_TRUE(t.data->isReadOnly());
    struct Caso {
        const char* digitado;
        const char* texto;
        QDate gravada;
    };
    const Caso casos[] = {
        {"31022023", "28/02/2023", {2023, 2, 28}},
        {"05132024", "05/12/2024", {2024, 12, 5}},
        {"29022024", "29/02/2024", {2024, 2, 29}},
        // "." types the separator: 5.3.24 lands as day 5, month 3, year 24.
        {"5.3.24", "05/03/2024", {2024, 3, 5}},
    };
    for (const Caso& c : casos) {
        t.data->setFocus();
        t.digita(c.digitado);
        t.sai();
        EXPECT_EQ(t.data->text(), c.texto) << c.digitado;
        EXPECT_EQ(t.campo().toDate(), c.gravada) << c.digitado;
        EXPECT_EQ(t.ds.State(), TDataSetState::dsEdit);
    }
    // Cleared: the field becomes null.
    t.data->setFocus();
    t.digita("");
    t.sai();
    EXPECT_TRUE(t.ds.FieldByName("DT_INICIO").IsNull());
    EXPECT_TRUE(t.data->IsDateEmpty());
    EXPECT_EQ(t.erros, 0);
}

TEST(TEvDBDateEdit, SemAssumirPadraoDataInvalidaFicaNoCampo) {
    Tela t;
    t.data->AssumeDefault = false;
    t.digita("31042024");
    t.sai();
    EXPECT_EQ(t.erros, 1);
    EXPECT_TRUE(Espera([&] { return t.data->hasFocus(); }, 1000));
    EXPECT_EQ(t.campo().toDate(), QDate(2020, 1, 10));
    EXPECT_FALSE(t.data->UpdateData());
}

TEST(TEvDBDateEdit, ColadoEmFormaCurtaEDoisDigitosDeAno) {
    Tela t;
    QApplication::clipboard()->setText(" 5/3/45 ");
    t.data->SetOverCentury(30);
    t.data->selectAll();
    QTest::keySequence(t.data, QKeySequence::Paste);
    EXPECT_EQ(t.data->text(), "05/03/1945");
    t.sai();
    EXPECT_EQ(t.campo().toDate(), QDate(1945, 3, 5));

    // Two-digit years: the century of today unless above the pivot.
    t.data->SetCentury(false);
    t.data->SetOverCentury(0);
    EXPECT_EQ(t.data->text(), "05/03/45");
    t.data->setFocus();
    t.digita("010199");
    t.sai();
    EXPECT_EQ(t.campo().toDate(), QDate(2099, 1, 1));
    t.data->SetOverCentury(30);
    t.data->setFocus();
    t.digita("010199");
    t.sai();
    EXPECT_EQ(t.campo().toDate(), QDate(1999, 1, 1));
}

namespace {

// The edit of the screen above holding `d`, its calendar open and active.
TFrmDBDateEdCal* abreCalendario(Tela& t, const QDate& d) {
    if (t.ds.State() == TDataSetState::dsBrowse)
        t.ds.Edit();
    t.ds.FieldByName("DT_INICIO").setAsDate(d);
    t.ds.Post();
    t.data->DataChange();
    t.janela.activateWindow();
    if (!QTest::qWaitForWindowActive(&t.janela))
        return nullptr;
    t.data->setFocus();
    // "C" opens it when the button is shown.
    QTest::keyClick(t.data, Qt::Key_C, Qt::NoModifier);
    TFrmDBDateEdCal* c = t.data->Calendario();
    if (!c || !QTest::qWaitForWindowActive(c))
        return nullptr;
    return c;
}

int menorLuminosidade(const QImage& img, const QRect& r) {
    int menor = 255;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            menor = std::min(menor, img.pixelColor(x, y).lightness());
    return menor;
}

} // namespace

// The calendar window: its size, the month as its title, six weeks from the Sunday on or before the
// first under the weekday names, the chosen day on the caption colour, the other months' days in
// grey, and the dark title bar while it is active.
TEST(TFrmDBDateEdCal, MostraOMesEmSemanasDesdeDomingo) {
    Tela t;
    t.data->SetShowButton(true);
    TFrmDBDateEdCal* c = abreCalendario(t, QDate(2024, 3, 31));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->size(), QSize(179, 131));
    EXPECT_EQ(c->Titulo(), QString::fromUtf8("Março/2024"));
    EXPECT_EQ(c->ActiveDate(), QDate(2024, 3, 31));
    QStringList cabecalho;
    for (int col = 0; col < 7; ++col)
        cabecalho << c->TextoCelula(col, 0);
    EXPECT_EQ(cabecalho.join(' '), QString::fromUtf8("dom seg ter qua qui sex sáb"));
    EXPECT_EQ(c->DataCelula(0, 1), QDate(2024, 2, 25));
    EXPECT_EQ(c->TextoCelula(0, 1), "25");
    EXPECT_EQ(c->DataCelula(5, 1), QDate(2024, 3, 1));
    EXPECT_EQ(c->DataCelula(0, 6), QDate(2024, 3, 31));
    EXPECT_EQ(c->DataCelula(6, 6), QDate(2024, 4, 6));
    // A month that starts on a Sunday starts on the first row.
    c->SetActiveDate(QDate(2026, 3, 10));
    EXPECT_EQ(c->DataCelula(0, 1), QDate(2026, 3, 1));
    EXPECT_EQ(c->Titulo(), "Março/2026");
    c->SetActiveDate(QDate(2024, 3, 31));

    const QImage img = c->grab().toImage();
    EXPECT_EQ(img.pixelColor(c->BarraTitulo()->geometry().topLeft() + QPoint(100, 1)),
              TFrmDBDateEdCal::CorTituloAtivo());
    const QPoint grade = c->Grade()->geometry().topLeft();
    EXPECT_EQ(img.pixelColor(grade + c->RetanguloCelula(0, 6).topLeft() + QPoint(1, 1)),
              TFrmDBDateEdCal::CorLegendaAtiva());
    EXPECT_EQ(img.pixelColor(grade + c->RetanguloCelula(1, 0).topLeft() + QPoint(1, 1)),
              TFrmDBDateEdCal::CorFaceBotao());
    EXPECT_EQ(img.pixelColor(grade + c->RetanguloCelula(3, 3).topLeft() + QPoint(1, 1)),
              TFrmDBDateEdCal::CorJanela());
    // 25 February in grey, 13 March in black.
    EXPECT_GT(menorLuminosidade(img, c->RetanguloCelula(0, 1).translated(grade)), 60);
    EXPECT_LT(menorLuminosidade(img, c->RetanguloCelula(3, 3).translated(grade)), 40);
    QTest::keyClick(c, Qt::Key_Escape);
}

// By keyboard: the arrows move the day, Page Up / Page Down the month, Shift with the arrows a year
// and Ctrl ten years, the day kept within the month; Esc closes and leaves the edit as it was.
TEST(TFrmDBDateEdCal, TeclasMudamDiaMesAnoEDecada) {
    Tela t;
    t.data->SetShowButton(true);
    const struct {
        QDate de;
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        QDate para;
        const char* titulo;
    } casos[] = {
        {{2024, 3, 31}, Qt::Key_Right, Qt::ControlModifier, {2034, 3, 31}, "Março/2034"},
        {{2024, 1, 15}, Qt::Key_Left, Qt::ControlModifier, {2014, 1, 15}, "Janeiro/2014"},
        {{2024, 3, 31}, Qt::Key_Right, Qt::ShiftModifier, {2025, 3, 31}, "Março/2025"},
        {{2024, 3, 31}, Qt::Key_Left, Qt::ShiftModifier, {2023, 3, 31}, "Março/2023"},
        {{2024, 2, 29}, Qt::Key_Right, Qt::ShiftModifier, {2025, 2, 28}, "Fevereiro/2025"},
        {{2024, 1, 31}, Qt::Key_PageDown, Qt::NoModifier, {2024, 2, 29}, "Fevereiro/2024"},
        {{2024, 3, 31}, Qt::Key_PageUp, Qt::NoModifier, {2024, 2, 29}, "Fevereiro/2024"},
        {{2024, 12, 31}, Qt::Key_PageDown, Qt::NoModifier, {2025, 1, 31}, "Janeiro/2025"},
        {{2024, 3, 31}, Qt::Key_Right, Qt::NoModifier, {2024, 4, 1}, "Abril/2024"},
        {{2024, 3, 31}, Qt::Key_Left, Qt::NoModifier, {2024, 3, 30}, "Março/2024"},
        {{2024, 3, 31}, Qt::Key_Down, Qt::NoModifier, {2024, 4, 7}, "Abril/2024"},
        {{2024, 3, 31}, Qt::Key_Up, Qt::NoModifier, {2024, 3, 24}, "Março/2024"},
    };
    for (const auto& c : casos) {
        TFrmDBDateEdCal* cal = abreCalendario(t, c.de);
        ASSERT_NE(cal, nullptr) << c.de.toString().toStdString();
        QTest::keyClick(QApplication::focusWidget(), c.tecla, c.mods);
        EXPECT_EQ(cal->ActiveDate(), c.para) << c.de.toString().toStdString() << " " << c.tecla;
        EXPECT_EQ(cal->Titulo(), QString::fromUtf8(c.titulo)) << c.de.toString().toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(cal->isVisible());
        EXPECT_EQ(t.data->text(), c.de.toString("dd/MM/yyyy"));
        EXPECT_EQ(t.ds.State(), TDataSetState::dsBrowse);
    }
    // The month arrows with Ctrl held: ten years.
    TFrmDBDateEdCal* cal = abreCalendario(t, QDate(2024, 3, 31));
    ASSERT_NE(cal, nullptr);
    QTest::mouseClick(cal->findChild<QToolButton*>("btnMesSeguinte"), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(cal->ActiveDate(), QDate(2034, 3, 31));
    QTest::mouseClick(cal->findChild<QToolButton*>("btnMesAnterior"), Qt::LeftButton);
    EXPECT_EQ(cal->ActiveDate(), QDate(2034, 2, 28));
    QTest::mouseClick(cal->findChild<QToolButton*>("BtnClose"), Qt::LeftButton);
    EXPECT_FALSE(cal->isVisible());
}

// Return or a double click takes the day: the row goes into edit mode, the edit has the focus and
// the date, and leaving it writes the field. Activating another window closes the calendar.
TEST(TFrmDBDateEdCal, ReturnOuCliqueDuploTomaODia) {
    Tela t;
    t.data->SetShowButton(true);
    TFrmDBDateEdCal* cal = abreCalendario(t, QDate(2020, 1, 10));
    ASSERT_NE(cal, nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(cal->isVisible());
    EXPECT_EQ(t.data->text(), "11/01/2020");
    EXPECT_EQ(t.ds.State(), TDataSetState::dsEdit);
    EXPECT_TRUE(Espera([&] { return t.data->hasFocus(); }));
    EXPECT_EQ(t.data->selectedText(), "11/01/2020");
    t.sai();
    EXPECT_EQ(t.campo().toDate(), QDate(2020, 1, 11));

    cal = abreCalendario(t, QDate(2020, 1, 10));
    ASSERT_NE(cal, nullptr);
    // 10 January 2020 is a Friday on the second row; the Wednesday of the third is the 15th.
    QTest::mouseDClick(cal->Grade(), Qt::LeftButton, Qt::NoModifier, cal->RetanguloCelula(3, 3).center());
    EXPECT_FALSE(cal->isVisible());
    EXPECT_EQ(t.data->text(), "15/01/2020");

    cal = abreCalendario(t, QDate(2020, 1, 10));
    ASSERT_NE(cal, nullptr);
    t.janela.activateWindow();
    EXPECT_TRUE(Espera([&] { return !cal->isVisible(); }));
}

// Near the bottom right corner of the screen the calendar opens above the edit, its right edge on
// the edit's right edge.
TEST(TFrmDBDateEdCal, PertoDaBordaAbreAcimaEAlinhadoADireita) {
    Tela t;
    t.data->SetShowButton(true);
    const QRect tela = t.janela.screen()->geometry();
    // The edit starts less than a calendar's width from the right edge.
    t.janela.move(tela.right() - 150, tela.bottom() - t.janela.frameGeometry().height() - 10);
    ASSERT_TRUE(Espera([&] { return t.janela.frameGeometry().bottom() > tela.bottom() - 40; }));
    ASSERT_GT(t.data->mapToGlobal(QPoint(0, 0)).x() + 179, tela.right() + 1);
    TFrmDBDateEdCal* cal = abreCalendario(t, QDate(2020, 1, 10));
    ASSERT_NE(cal, nullptr);
    const QPoint canto = t.data->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(cal->pos(), QPoint(canto.x() + t.data->width() - 179 - 2, canto.y() - 131 - 2));
    QTest::keyClick(cal, Qt::Key_Escape);

    t.janela.move(tela.topLeft() + QPoint(20, 20));
    ASSERT_TRUE(Espera([&] { return t.janela.frameGeometry().top() < tela.top() + 40; }));
    cal = abreCalendario(t, QDate(2020, 1, 10));
    ASSERT_NE(cal, nullptr);
    const QPoint canto2 = t.data->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(cal->pos(), QPoint(canto2.x() - 2, canto2.y() + t.data->height() - 3));
    QTest::keyClick(cal, Qt::Key_Escape);
}
