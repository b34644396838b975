/*
 * Drives the module's main window and its modal windows as a user would, by setting widgets and
 * clicking buttons. A call that opens a modal window returns only when the window closes, so each
 * test first arms quandoAparecer with what to do there, closing included, and then makes the call.
 * Except for the folder picker, the tests start from a freshly built accounting database, and a
 * TDM must exist before the windows that work on it. Screen registrations and the DmCadastros
 * pointer are shared by the whole process, so they are undone at the end.
 */
#include "core/DMFixture.h"
#include "core/ui/UiTeste.h"

#include "app/Principal.h"
#include "app/TelasModulo.h"
#include "app/ZylModulo.h"
#include "core/DM.h"
#include "core/DmCadastros.h"
#include "core/ui/DateEdit.h"
#include "core/ui/FrmEntidades.h"
#include "core/ui/OpenDiretorio.h"
#include "core/ui/PesquisaEmpresa.h"
#include "core/ui/Responsavel.h"
#include "core/ui/TelasRegistradas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// Acts on the first visible top-level window of type T once it shows up (it runs modally).
template <class T> void quandoAparecer(std::function<void(T*)> acao) {
    // The timer can fire only while an event loop runs, and here that is the loop of the modal
    // window itself. That is why the arming comes before the blocking call.
    QTimer::singleShot(10, [acao] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) {
                // One arming acts on one window: the return that follows ends the search and no
                // new timer is started.
                acao(t);
                return;
            }
        // No visible T yet, so the same action is armed for another 10 ms, with no limit on the
        // number of tries.
        quandoAparecer<T>(acao);
    });
}

class TelasModuloTest : public DMFixture {
protected:
    void SetUp() override {
        DMFixture::SetUp();
        AppTeste();
    }
    void TearDown() override {
        // An empty registration replaces the screen of each year, so what RegistraTelasModulo set
        // up in one test does not reach the next.
        for (int ano : {2024, 2025, 2026})
            RegistraTelaGerador(ano, {});
        DMFixture::TearDown();
    }
    // Only the year in the client's row (CADCLI.MEXER) follows exercicio; the database and the
    // settings stay on 2026. The client is entity 1, and entity 2 gives the tests a second one to
    // choose.
    void base(const QString& exercicio) {
        criaContabil("2026", "INSERT INTO CADCLI (EST, MEXER, EMPRESA, PCASP) VALUES ('RO', '" + exercicio +
                                 "', 1, 'S');"
                                 "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC) VALUES (1, "
                                 "'PREFEITURA', 1234, 1, '11');"
                                 "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC) VALUES (2, "
                                 "'CAMARA', 4321, 2, '22');");
        settingsAno("2026");
    }
};

} // namespace

TEST_F(TelasModuloTest, PesquisaDeEntidadeDevolveCodigoECodigoDoTribunal) {
    base("2026");
    TDM dm;
    quandoAparecer<TFrmPesquisaEmpresa>([](TFrmPesquisaEmpresa* f) {
        // Row 1 is the second entity, CAMARA, so a search that merely returned the first row would
        // fail the checks below.
        f->gridpesquisa->setCurrentCell(1, 0);
        QTest::mouseClick(f->btnOk, Qt::LeftButton);
    });
    const std::optional<TEntidadeGerador> e = PesquisaEntidade(nullptr);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->EMPRESA, "2");
    EXPECT_EQ(e->NOME, "CAMARA");
    EXPECT_EQ(e->CGC, "22");
    EXPECT_EQ(e->CODAUDESP, "4321");

    quandoAparecer<TFrmPesquisaEmpresa>(
        [](TFrmPesquisaEmpresa* f) { QTest::mouseClick(f->BitBtn1, Qt::LeftButton); });
    // Leaving through BitBtn1 must give an empty optional, which callers can tell apart from an
    // entity with blank fields.
    EXPECT_FALSE(PesquisaEntidade(nullptr).has_value());
}

TEST_F(TelasModuloTest, SeletorDePastaDevolveAPastaEscolhida) {
    // The canonical path resolves links in the temporary folder's own path, so the text
    // comparisons below don't depend on where that folder lives.
    const QString pasta = QDir(tmp.path()).canonicalPath() + "/saida";
    QDir().mkpath(pasta);
    quandoAparecer<TfrmOpenDiretorio>([pasta](TfrmOpenDiretorio* f) {
        f->SelecionaPasta(pasta);
        QTest::mouseClick(f->BitOk, Qt::LeftButton);
    });
    // The folder goes in without a final slash and comes back with one.
    EXPECT_EQ(EscolhePasta(nullptr), pasta + "/");

    quandoAparecer<TfrmOpenDiretorio>([pasta](TfrmOpenDiretorio* f) {
        f->SelecionaPasta(pasta);
        QTest::mouseClick(f->BitCancelar, Qt::LeftButton);
    });
    // The folder was selected before cancelling, so this shows that the selection is dropped and
    // not just that nothing was chosen.
    EXPECT_EQ(EscolhePasta(nullptr), "");

    // It opens at the folder of the screen's box: "Selecionar" alone gives it back.
    QString aberta;
    quandoAparecer<TfrmOpenDiretorio>([&aberta](TfrmOpenDiretorio* f) {
        aberta = f->StatusTexto();
        QTest::mouseClick(f->BitOk, Qt::LeftButton);
    });
    EXPECT_EQ(EscolhePasta(nullptr, pasta + "/"), pasta + "/");
    EXPECT_EQ(aberta, pasta + "/");
}

TEST_F(TelasModuloTest, GeradoresRegistradosEProvisorioSemTela) {
    RegistraTelasModulo();
    struct Caso {
        const char* exercicio;
        const char* tela;
    };
    // Years outside the registered range take the nearest screen: 2031 opens the one of 2026, and
    // 2019 the one of 2024.
    for (const Caso c : {Caso{"2031", "FrmGerador2026"}, Caso{"2025", "FrmGerador2025"},
                         Caso{"2024", "FrmGerador2024"}, Caso{"2019", "FrmGerador2024"}}) {
        // Each pass builds the 2026 database again, so the traces of the previous one are removed
        // first.
        criadas.clear();
        QDir(bases).removeRecursively();
        base(c.exercicio);
        // Declared after the database is filled and before the window, so it is destroyed after
        // the window that uses it.
        TDM dm;
        TFrmPrincipal w(TfrmZylModulo{});
        w.show();
        w.PnGerarClick();
        ASSERT_NE(w.Filho(), nullptr) << c.exercicio;
        EXPECT_EQ(w.Filho()->widget()->objectName(), c.tela) << c.exercicio;
    }
}

// "Entidades" and "Responsáveis" open the two registers. A court code given to an entity in the
// register makes it one of the entities generated with that code.
TEST_F(TelasModuloTest, CadastrosAbertosPelaJanelaPrincipal) {
    RegistraTelasModulo();
    base("2026");
    TDM dm;
    RespondeDialogos dialogos;
    dm.ConectaConexao();
    // Entity 3 starts without a court code, which is why the first list below holds entity 1
    // alone.
    TFDQuery(&dm.Conexao)
        .ExecSQL("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, GERA_AUDESP) VALUES (3, 'FUNDO', 3, 'S')");
    TDmCadastros cadastros(dm.Conexao);
    // The global points at a local object, so it has to be set back to null before this test
    // returns.
    DmCadastros = &cadastros;
    EXPECT_EQ(dm.UG_MESMO_COD_AUDESP(), "(1)");
    TFrmPrincipal w(TfrmZylModulo{});
    w.show();

    quandoAparecer<TFrmEntidades>([](TFrmEntidades* f) {
        ASSERT_EQ(f->DBGrid1->rowCount(), 3);
        EXPECT_EQ(f->DBGrid1->item(2, 1)->text(), "FUNDO");
        // 1234 is already the code of entity 1. Once it is saved for entity 3 too, the list grows
        // from "(1)" to "(1,3)".
        f->DBGrid1->item(2, 2)->setText("1234");
        f->DBGrid1->setCurrentCell(2, 2);
        QTest::mouseClick(f->btnOK, Qt::LeftButton);
        QTest::mouseClick(f->btncancelar, Qt::LeftButton);
    });
    w.PnEntidadesClick();
    EXPECT_EQ(dm.UG_MESMO_COD_AUDESP(), "(1,3)");

    // Set only inside the window's action, so it proves that the register really opened.
    bool abriu = false;
    quandoAparecer<TfrmResponsavel>([&abriu](TfrmResponsavel* f) {
        abriu = true;
        QTest::mouseClick(f->BtnSair, Qt::LeftButton);
    });
    w.SBResponsavelClick();
    EXPECT_TRUE(abriu);
    EXPECT_TRUE(dialogos.pedidos.empty());
    DmCadastros = nullptr;
}

// Up to 2024 the responsible-person register works on the entity typed on the open generator
// screen: with entity 2 typed it lists entity 2's people and saves a new one under entity 2; with
// the screen closed it is back on the client's entity.
TEST_F(TelasModuloTest, ResponsaveisDaEntidadeDigitadaNaTelaDe2024) {
    RegistraTelasModulo();
    const QString banco = criaContabil(
        "2026",
        "INSERT INTO CADCLI (EST, MEXER, EMPRESA, PCASP) VALUES ('RO', '2024', 1, 'S');"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC) VALUES (1, 'PREFEITURA', 1234, 1, "
        "'11');"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC) VALUES (2, 'CAMARA', 4321, 2, '22');"
        "INSERT INTO TABUNIDADE (PK_TABUNIDADE, PODER, ORGAO, UNIDADE, NOME, CODLO) "
        "VALUES (10, '02', '01', '01', 'GABINETE', '0201001');"
        "INSERT INTO RESPONSAVEIS (PK_RESPONSAVEIS, CODIGO, EMPRESA, CPF, NOME) "
        "VALUES (-1, 1, 1, '52998224725', 'PAULO');"
        "INSERT INTO RESPONSAVEIS (PK_RESPONSAVEIS, CODIGO, EMPRESA, CPF, NOME) "
        "VALUES (-1, 2, 2, '11144477735', 'JOANA');");
    settingsAno("2026");
    TDM dm;
    RespondeDialogos dialogos;
    TFrmPrincipal w(TfrmZylModulo{});
    w.show();
    w.PnGerarClick();
    ASSERT_NE(w.Filho(), nullptr);
    // The field is looked up by object name because the test knows the generator screen only as a
    // plain widget.
    auto* edEmpresa = w.Filho()->widget()->findChild<QLineEdit*>("edEmpresa");
    ASSERT_NE(edEmpresa, nullptr);
    edEmpresa->setText("2");

    // Joins the names in column 1 in grid order, so one string shows both who is listed and who is
    // missing.
    auto listados = [](TfrmResponsavel* f) {
        QStringList nomes;
        for (int i = 0; i < f->DBGrid1->rowCount(); ++i)
            nomes << f->DBGrid1->item(i, 1)->text();
        return nomes.join(',');
    };
    QString vistos;
    quandoAparecer<TfrmResponsavel>([&](TfrmResponsavel* f) {
        vistos = listados(f);
        f->BtnIncluir->click();
        f->DBEdit1->setText("93541134780");
        f->DBEdit2->setText("ANA");
        f->DBEdit12->setText("32221100");
        f->DBEdit14->setText("a@x.br");
        f->cbTipoResponsavel->setCurrentIndex(1);
        f->EdtInicio->setText("01/01/2024");
        f->EdtFim->setText("31/12/2024");
        f->DBEdit5->setText("1/2024");
        f->DBEdit3->setText("2024");
        f->EvDBDateEdit1->setText("02/01/2024");
        f->RzDBComboBox2->setCurrentIndex(1);
        f->RzDBComboBox3->setCurrentIndex(1);
        // The unit is written straight into the dataset behind the form; 10 is the key of the
        // TABUNIDADE row inserted above.
        dm.cdsResponsavel.FieldByName("FK_TABUNIDADE").setAsInteger(10);
        f->BtnOk->click();
        // The list is read again after saving, so vistos becomes "JOANA / JOANA,ANA". PAULO
        // belongs to entity 1 and must not appear.
        vistos += " / " + listados(f);
        f->reject();
    });
    w.SBResponsavelClick();
    EXPECT_TRUE(dialogos.pedidos.empty()) << dialogos.pedidos[0].texto.toStdString();
    EXPECT_EQ(vistos, "JOANA / JOANA,ANA");
    // Asks the database itself, since the grid alone would not show under which entity ANA was
    // stored.
    EXPECT_EQ(valor(banco, "SELECT EMPRESA FROM RESPONSAVEIS WHERE NOME = 'ANA'"), "2");

    w.Filho()->close();
    // No event loop is running here, so a deletion queued by the close is delivered by hand.
    // Otherwise the screen could still exist when the register opens again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    quandoAparecer<TfrmResponsavel>([&](TfrmResponsavel* f) {
        vistos = listados(f);
        QTest::mouseClick(f->BtnSair, Qt::LeftButton);
    });
    w.SBResponsavelClick();
    EXPECT_EQ(vistos, "PAULO");
}
