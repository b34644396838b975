#include "KitTeste.h"

#include "core/data/ClientDataSet.h"
#include "core/ui/DateEdit.h"

#include <QClipboard>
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
