/*
 * Drives the record selection dialog over a small in-memory dataset and checks what the caller
 * gets back. Execute blocks while the dialog is open, so each test first hands QuandoModal a
 * callback that searches, marks rows or presses keys, and only then opens it. F2 confirms and F4
 * leaves without confirming. What the callback sees is kept in locals of the test and compared
 * after Execute returns, along with the state in which the dataset was left.
 */
#include "KitTeste.h"

#include "core/data/ClientDataSet.h"
#include "core/ui/DialogSelect.h"
#include "core/ui/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

struct Entidades {
    TClientDataSet ds;
    explicit Entidades(const QList<QPair<int, QString>>& linhas) {
        ds.AddFieldDef("ID", TFieldType::ftInteger);
        ds.AddFieldDef("NOME", TFieldType::ftString, 60);
        ds.AddFieldDef("MARCADO", TFieldType::ftBoolean);
        ds.CreateDataSet();
        for (const auto& [id, nome] : linhas) {
            ds.Append();
            ds.FieldByName("ID").setAsInteger(id);
            ds.FieldByName("NOME").setAsString(nome);
            ds.Post();
        }
        // Appending leaves the cursor on the last row; the dialog is to start from the first.
        ds.First();
    }
};

TFrmDialogSelect* janela(QWidget* w) {
    auto* d = qobject_cast<TFrmDialogSelect*>(w);
    EXPECT_NE(d, nullptr);
    return d;
}

} // namespace

// The term is upper-cased and its quotes doubled to stay inside the literal, so "d'água" becomes
// 'D''ÁGUA'. A term of blanks gives no filter at all, rather than one that looks for spaces.
TEST(DialogSelect, FiltroDeBuscaEmTodosOsCampos) {
    const QStringList campos{"ID", "NOME"};
    EXPECT_EQ(FiltroPesquisa(campos, "ab"), " (upper(ID) like '%AB%') or (upper(NOME) like '%AB%')");
    EXPECT_EQ(FiltroPesquisa(campos, "d'água"),
              " (upper(ID) like '%D''ÁGUA%') or (upper(NOME) like '%D''ÁGUA%')");
    EXPECT_EQ(FiltroPesquisa(campos, "   "), "");
    EXPECT_EQ(FiltroPesquisa({"NOME"}, "x"), " (upper(NOME) like '%X%')");
}

TEST(DialogSelect, ConfirmaALinhaEscolhidaEDesfazOFiltro) {
    AppTeste();
    Entidades e({{1, "Prefeitura"}, {2, "Câmara"}, {3, "Instituto de Previdência"}});
    QStringList vistos;
    QString contador;
    QuandoModal([&](QWidget* w) {
        TFrmDialogSelect* d = janela(w);
        EXPECT_EQ(d->windowTitle(), "Entidades");
        EXPECT_TRUE(d->btnConfirmarPesquisa->isVisible());
        // "câm" is found in "Câmara" only, whatever the case, so one of the three rows is left.
        d->edtPesquisa->setText("câm");
        QTest::keyClick(d->edtPesquisa, Qt::Key_Return);
        auto* m = d->grade->model();
        for (int r = 0; r < m->rowCount(); ++r)
            vistos << m->index(r, 1).data().toString();
        contador = d->lblRegistro->text();
        QTest::keyClick(d, Qt::Key_F2);
    });
    auto sel = TDialogs::Select();
    sel->DataSet(&e.ds).AddColumn("ID", "Código", 60, {}).AddColumn("NOME", "Nome");
    EXPECT_TRUE(sel->Execute("Entidades", true));
    EXPECT_EQ(vistos, QStringList{"Câmara"});
    EXPECT_EQ(contador, "Registro 1 de 1");
    // Two things must hold together: the search filter is gone, as all three rows count again, yet
    // the cursor is still on the row that was chosen under it.
    EXPECT_EQ(e.ds.RecordCount(), 3);
    EXPECT_EQ(e.ds.FieldByName("NOME").AsString(), "Câmara");
}

TEST(DialogSelect, SemLinhasNaoConfirmaESemDadosFalha) {
    AppTeste();
    Entidades e({});
    // Both start at the opposite of what is expected, so the test fails if the callback never
    // runs.
    bool confirmarVisivel = true, vazioVisivel = false;
    QuandoModal([&](QWidget* w) {
        TFrmDialogSelect* d = janela(w);
        confirmarVisivel = d->btnConfirmarPesquisa->isVisible();
        vazioVisivel = d->lblVazio->isVisible();
        EXPECT_EQ(d->lblVazio->text(), "<Nenhum registro selecionado>");
        // With no row to take, F2 must leave the dialog open; F4 then closes it and Execute
        // returns false.
        QTest::keyClick(d, Qt::Key_F2);
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d, Qt::Key_F4);
    });
    EXPECT_FALSE(TDialogSelect::New()->DataSet(&e.ds).AddColumn("NOME", "Nome").Execute("Vazio", false));
    EXPECT_FALSE(confirmarVisivel);
    EXPECT_TRUE(vazioVisivel);

    try {
        TDialogSelect::New()->Execute("Sem dados", false);
        FAIL() << "no dataset must raise";
    } catch (const std::exception& ex) {
        EXPECT_STREQ(ex.what(), "DataSet not assigned!");
    }
}

TEST(DialogSelect, MarcasDeVariasLinhasFicamGravadas) {
    AppTeste();
    Entidades e({{1, "A"}, {2, "B"}, {3, "C"}});
    QuandoModal([&](QWidget* w) {
        TFrmDialogSelect* d = janela(w);
        auto* m = d->grade->model();
        // Multiple selection puts a column of check boxes before the caller's own, so marks go to
        // column 0 and "Nome" moves to column 1.
        EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "...");
        EXPECT_TRUE(m->setData(m->index(0, 0), Qt::Checked, Qt::CheckStateRole));
        EXPECT_TRUE(m->setData(m->index(2, 0), Qt::Checked, Qt::CheckStateRole));
        // The marks go to the dataset as they are made: leaving by F4 keeps them, and Execute's
        // result isn't needed.
        QTest::keyClick(d, Qt::Key_F4);
    });
    TDialogSelect::New()
        ->DataSet(&e.ds)
        .AddColumn("NOME", "Nome")
        .MultiSelect(true)
        .MultiSelectField("MARCADO")
        .Execute("Marque", false);
    QList<bool> marcas;
    for (e.ds.First(); !e.ds.Eof(); e.ds.Next())
        marcas << e.ds.FieldByName("MARCADO").AsBoolean();
    EXPECT_EQ(marcas, (QList<bool>{true, false, true}));
}
