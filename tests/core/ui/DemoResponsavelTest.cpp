// The demo municipality as the demo builder fills it: its responsible-person register lists the
// budget units and saves a new person, in every exercise.
#include "UiTeste.h"

#include "core/DM.h"
#include "core/DMFixture.h"
#include "core/ui/LocalizaDespesa.h"
#include "core/ui/Responsavel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Holds what the timed callback and the test share: `listadas` is filled while the search dialog
// is open and read after it has closed. It is cleared at each visit, so one exercise's units never
// mix with the next one's.
class DemoResponsavel : public DMFixture {
protected:
    void SetUp() override {
        AppTeste();
        DMFixture::SetUp();
    }
    // Notes what the budget-unit search lists, then picks the unit whose code is `codigo`.
    void escolheUnidade(const QString& codigo) {
        // The search is modal, so the click that opens it doesn't come back until it closes. This
        // must therefore be called before that click: the callback then runs from the dialog's own
        // event loop.
        QTimer::singleShot(20, [this, codigo] {
            auto* d = qobject_cast<TFrmLocalizaDespesa*>(QApplication::activeModalWidget());
            // The dialog isn't up yet, so the same wait is armed again for another 20 ms, with no
            // limit on the number of tries.
            if (!d) {
                escolheUnidade(codigo);
                return;
            }
            auto* grade = d->findChild<QTableWidget*>("grid");
            listadas.clear();
            for (int i = 0; i < grade->rowCount(); ++i) {
                // Joined without a separator, the first three columns have the same form as
                // `codigo`, for example "020101".
                const QString unidade =
                    grade->item(i, 0)->text() + grade->item(i, 1)->text() + grade->item(i, 2)->text();
                listadas << unidade;
                if (unidade == codigo)
                    grade->setCurrentCell(i, 0);
            }
            d->btnOk->click();
        });
    }
    // A missing widget ends only this helper, as ASSERT_NE returns from the function it stands in;
    // the test goes on to the next field. Home makes the typing start at the first position, and
    // nothing already there is cleared here.
    static void digita(QWidget* tela, const char* nome, const QString& texto) {
        auto* w = tela->findChild<QWidget*>(nome);
        ASSERT_NE(w, nullptr) << nome;
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Home);
        QTest::keyClicks(w, texto);
    }

    QStringList listadas;
};

} // namespace

TEST_F(DemoResponsavel, TheRegisterListsTheBudgetUnitsAndSavesANewPerson) {
    // Units of each exercise's demo budget (power, organ, unit), as the search lists them.
    const struct {
        QString ano;
        QStringList unidades;
    } casos[] = {
        {"2024", {"010101", "020101", "020201", "020301"}},
        {"2025", {"010101", "020101", "020301"}},
        {"2026", {"010101", "020101", "020201", "020401"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ano.toStdString());
        // The demo database and the settings for the year come before TDM and the screen, which
        // are built afresh in each round.
        const QString base = criaDemo(c.ano);
        settingsAno(c.ano);
        TDM dm;
        RespondeDialogos dialogos;
        TfrmResponsavel tela(nullptr, &dm);
        tela.show();
        // The register is compared with its own earlier count, so the check doesn't depend on how
        // many people the demo has.
        const QString antes = valor(base, "SELECT COUNT(*) FROM RESPONSAVEIS");

        tela.BtnIncluir->click();
        digita(&tela, "DBEdit1", "52998224725");
        digita(&tela, "DBEdit2", "MARIA DEMONSTRACAO");
        digita(&tela, "EdtDDD", "69");
        digita(&tela, "DBEdit12", "34341020");
        digita(&tela, "DBEdit14", "controle@santaluzia.ro.gov.br");
        tela.findChild<QComboBox*>("cbTipoResponsavel")->setCurrentIndex(3);
        // Dates are typed as bare digits: "0101" and "2024" give "01012024".
        digita(&tela, "EdtInicio", "0101" + c.ano);
        digita(&tela, "EdtFim", "3112" + c.ano);
        digita(&tela, "DBEdit5", "020/" + c.ano);
        digita(&tela, "DBEdit3", c.ano);
        digita(&tela, "EvDBDateEdit1", "0201" + c.ano);
        digita(&tela, "DBEdit7", "CONTROLADORA INTERNA");
        tela.findChild<QComboBox*>("RzDBComboBox2")->setCurrentIndex(1);
        tela.findChild<QComboBox*>("RzDBComboBox3")->setCurrentIndex(1);
        digita(&tela, "EdEmpresa", "1");
        escolheUnidade("020101");
        tela.btncodlo->click();
        EXPECT_EQ(listadas, c.unidades);

        tela.BtnOk->click();
        // Each dialog asked for during the round becomes a failure that carries its text, so a
        // refused save shows its reason.
        for (const TPedidoDialogo& p : dialogos.pedidos)
            ADD_FAILURE() << p.texto.toStdString();
        EXPECT_EQ(valor(base, "SELECT COUNT(*) FROM RESPONSAVEIS").toInt(), antes.toInt() + 1);
        // The join follows the saved key back to the unit, which proves that the row picked in the
        // search is the one stored.
        EXPECT_EQ(valor(base, "SELECT R.NOME || '|' || R.EMPRESA || '|' || U.PODER || U.ORGAO || U.UNIDADE "
                              "FROM RESPONSAVEIS R JOIN TABUNIDADE U ON U.PK_TABUNIDADE = R.FK_TABUNIDADE "
                              "WHERE R.CPF = '52998224725'"),
                  "MARIA DEMONSTRACAO|1|020101");
        tela.close();
    }
}
