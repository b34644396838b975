/*
 * Drives the company search dialog against a temporary database and checks the list, the chosen
 * record, the stored "show all" preference and the layout. The suite shares one database with four
 * companies, while each test gets its own connection and its own configuration folder, so no
 * preference passes from one test to another. As exec blocks, actions are queued with
 * quandoVisivel before the dialog opens; they click inside it and must end by closing it. Results
 * are checked once exec has returned.
 */
#include "UiTeste.h"

#include "core/data/IniFile.h"
#include "core/ui/FrmFundo.h"
#include "core/ui/PesquisaEmpresa.h"
#include "tools/banco/TempDatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs `acao` once `w` is on screen (the dialog is modal, so the test acts from the event loop).
void quandoVisivel(QWidget* w, std::function<void()> acao) {
    // With w as context the timer is dropped if the dialog is destroyed first. Each retry arms a
    // new timer and returns, so waiting does not deepen the stack.
    QTimer::singleShot(10, w, [w, acao] {
        if (w->isVisible())
            acao();
        else
            quandoVisivel(w, acao);
    });
}

QStringList empresas(const QTableWidget* g) {
    QStringList r;
    for (int i = 0; i < g->rowCount(); ++i)
        r << g->item(i, 0)->text();
    return r;
}

// Looks a row up by company number, since the same company can sit on different rows as the filter
// changes. Gives -1 when it is not listed.
int linhaDe(const QTableWidget* g, const QString& empresa) {
    for (int i = 0; i < g->rowCount(); ++i)
        if (g->item(i, 0)->text() == empresa)
            return i;
    return -1;
}

void clica(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
}

class PesquisaEmpresaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db = new TempDatabase();
        // Companies 1, 2 and 8 share CODAUDESP 1234, so that field alone cannot identify them; 777
        // belongs to company 5 only.
        db->exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC) VALUES (1, 'PREFEITURA', "
                 "1234, 1, '11');"
                 "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC) VALUES (2, 'CAMARA', 1234, 2, "
                 "'22');"
                 "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC) VALUES (5, 'CONSORCIO', 777, "
                 "5, '55');"
                 "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC) VALUES (8, 'INSTITUTO', 1234, "
                 "8, '88');");
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    void SetUp() override {
        AppTeste();
        ASSERT_TRUE(tmp.isValid());
        // Saved before it is overwritten, because the environment outlives the test and TearDown
        // has to put the value back.
        antigoCfg = qgetenv("VORM_CONFIG_DIR");
        qputenv("VORM_CONFIG_DIR", tmp.path().toUtf8());
        QFile ini(tmp.path() + "/VORM.INI");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // These two values decide the preference file's path: base folder "bases/" and year 2026
        // lead to bases/ARQ2026/ZuvarPARAM.ini under the temporary folder.
        ini.write(("[VORM]\r\nano=2026\r\nCaminho_Base_Dados=" + tmp.path() + "/bases/\r\n").toUtf8());
        ini.close();
        conn = db->connect();
    }
    void TearDown() override { qputenv("VORM_CONFIG_DIR", antigoCfg); }

    QString mostraEmp() {
        // Opens the file anew on each call, so it sees what the dialog stored. The default
        // "<nada>" tells a key never written from a stored "0".
        return TIniFile(TFrmPesquisaEmpresa::ArquivoParametros()).ReadString("Osmil", "MOSTRA_EMP", "<nada>");
    }

    static inline TempDatabase* db = nullptr;
    QTemporaryDir tmp;
    QByteArray antigoCfg;
    // Declared last, so it is destroyed first; the connection is gone before the suite deletes the
    // database.
    std::unique_ptr<TFDConnection> conn;
};

} // namespace

TEST_F(PesquisaEmpresaTest, EscolhaDaEntidadeEPreferenciaDeMostrarTodas) {
    ASSERT_EQ(TFrmPesquisaEmpresa::ArquivoParametros(), tmp.path() + "/bases/ARQ2026/ZuvarPARAM.ini");
    EXPECT_EQ(mostraEmp(), "<nada>");
    {
        TFrmPesquisaEmpresa f(nullptr, conn.get());
        QStringList semMarcar, marcado;
        quandoVisivel(&f, [&] {
            semMarcar = empresas(f.gridpesquisa);
            clica(f.RzCheckBox1);
            marcado = empresas(f.gridpesquisa);
            // Company 5 is listed only after ticking, on row 2. Before ticking, row 2 holds
            // company 8, so the row must be looked up now.
            f.gridpesquisa->setCurrentCell(linhaDe(f.gridpesquisa, "5"), 1);
            clica(f.btnOk);
        });
        EXPECT_EQ(ShowModalComFundo(f), mrOk);
        EXPECT_EQ(semMarcar, (QStringList{"1", "2", "8"})); // suite types 1, 2 and 8
        EXPECT_EQ(marcado, (QStringList{"1", "2", "5", "8"}));
        // The dataset must still stand on the chosen record after the dialog has closed, as this
        // is where the choice is read.
        EXPECT_EQ(f.cdsLocEmpresa.FieldByName(u"EMPRESA").AsInteger(), 5);
        EXPECT_EQ(f.cdsLocEmpresa.FieldByName(u"CODAUDESP").AsString(), "777");
        EXPECT_EQ(f.cdsLocEmpresa.FieldByName(u"NOME").AsString(), "CONSORCIO");
    }
    EXPECT_EQ(mostraEmp(), "-1");

    // The next opening starts ticked; switching twice and a double click still give every field.
    {
        TFrmPesquisaEmpresa f(nullptr, conn.get());
        bool comecouMarcado = false;
        quandoVisivel(&f, [&] {
            comecouMarcado = f.RzCheckBox1->isChecked();
            clica(f.RzCheckBox1);
            // Two clicks bring the box back to ticked, so all four companies are listed again and
            // company 8 is on row 3.
            clica(f.RzCheckBox1);
            const int linha = linhaDe(f.gridpesquisa, "8");
            f.gridpesquisa->setCurrentCell(linha, 0);
            // Emitting the signal reaches the double-click handler without depending on where the
            // cell is drawn.
            emit f.gridpesquisa->cellDoubleClicked(linha, 0);
        });
        EXPECT_EQ(f.exec(), mrOk);
        EXPECT_TRUE(comecouMarcado);
        EXPECT_EQ(f.cdsLocEmpresa.FieldByName(u"EMPRESA").AsInteger(), 8);
        EXPECT_EQ(f.cdsLocEmpresa.FieldByName(u"CGC").AsString(), "88");
        EXPECT_EQ(f.cdsLocEmpresa.FieldByName(u"CODAUDESP").AsString(), "1234");
    }

    {
        TFrmPesquisaEmpresa f(nullptr, conn.get());
        quandoVisivel(&f, [&] {
            clica(f.RzCheckBox1);
            clica(f.BitBtn1);
        });
        EXPECT_EQ(f.exec(), mrCancel);
    }
    // The box began ticked and was clicked once, so "0" shows that the preference is stored even
    // when the dialog is cancelled.
    EXPECT_EQ(mostraEmp(), "0");
}

TEST_F(PesquisaEmpresaTest, LeituraDaPreferenciaEOCoresDasLinhas) {
    // Besides "-1" and "0", which the dialog writes itself, "1" and "TRUE" count as ticked; an
    // unknown word or an empty value counts as unticked.
    const std::vector<std::pair<QString, bool>> casos = {{"-1", true},   {"0", false},     {"1", true},
                                                         {"TRUE", true}, {"false", false}, {"sim", false},
                                                         {"", false}};
    // Nothing earlier in this test has made the year's folder, and the preference has to be in
    // place before the dialog is constructed.
    QDir().mkpath(QFileInfo(TFrmPesquisaEmpresa::ArquivoParametros()).path());
    for (const auto& [valor, marcado] : casos) {
        TIniFile(TFrmPesquisaEmpresa::ArquivoParametros()).WriteString("Osmil", "MOSTRA_EMP", valor);
        TFrmPesquisaEmpresa f(nullptr, conn.get());
        f.show();
        EXPECT_EQ(f.RzCheckBox1->isChecked(), marcado) << valor.toStdString();
        EXPECT_EQ(f.gridpesquisa->rowCount(), marcado ? 4 : 3) << valor.toStdString();
        // Companies 1 and 2 hold the first two rows with or without the filter, so the same
        // colours are expected in every case.
        EXPECT_EQ(f.gridpesquisa->item(0, 1)->background().color(), QColor(218, 218, 197)); // record 1
        EXPECT_EQ(f.gridpesquisa->item(1, 1)->background().color(), QColor(249, 249, 247)); // record 2
        f.hide();
    }
}

// The court code's column title is whole and inside the dialog.
TEST_F(PesquisaEmpresaTest, TituloDoCodigoTceInteiroDentroDaJanela) {
    TFrmPesquisaEmpresa f(nullptr, conn.get());
    int largura = 0, precisa = 0, fim = 0, visivel = 0;
    quandoVisivel(&f, [&] {
        // Lets pending layout work finish, so that the widths measured below are the final ones.
        QApplication::processEvents();
        QHeaderView* titulos = f.gridpesquisa->horizontalHeader();
        largura = titulos->sectionSize(2);
        precisa = titulos->sectionSizeHint(2);
        // Right edge of the third column within the visible area; it exceeds the viewport width if
        // the column is cut off or needs scrolling.
        fim = titulos->sectionViewportPosition(2) + largura;
        visivel = f.gridpesquisa->viewport()->width();
        clica(f.BitBtn1);
    });
    f.exec();
    EXPECT_EQ(f.gridpesquisa->horizontalHeaderItem(2)->text(), "Código TCE RO");
    EXPECT_GE(largura, precisa);
    EXPECT_LE(fim, visivel);
}
