/*
 * Checks what `TForm` does when shown, using a small form and a page-view callback that records
 * each call as "page|title". The other tests call the name exclusion and the property setter
 * directly, without showing a form.
 */
#include "UiTeste.h"

#include "core/ui/Form.h"
#include "core/ui/FrmFundo.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Q_OBJECT gives the class its own meta-object name, which the page-view check expects instead of
// the base class's.
class TFrmTesteVinculo : public TForm {
    Q_OBJECT
public:
    TFrmTesteVinculo() {
        outro = new QLineEdit(this);
        // Created before `primeiro`, so creation order cannot be what picks the edit that gets
        // limited.
        outro->setObjectName("edvincod"); // later in the list of names
        primeiro = new QLineEdit(this);
        primeiro->setObjectName("EdtVc");
    }
    QLineEdit* outro;
    QLineEdit* primeiro;
};

struct PaginasVistas {
    PaginasVistas() {
        DefinePageView([this](const QString& p, const QString& t) { vistas.push_back(p + "|" + t); });
    }
    // The callback captures `this`, so it is removed before the recorder goes away; a later
    // showing would otherwise call into a destroyed object.
    ~PaginasVistas() { DefinePageView({}); }
    std::vector<QString> vistas;
};

} // namespace

TEST(Form, MostrarRegistraAPaginaELimitaOPrimeiroEditDeVinculo) {
    AppTeste();
    PaginasVistas pv;
    TFrmTesteVinculo f;
    f.show();
    ASSERT_EQ(pv.vistas.size(), 1u);
    EXPECT_EQ(pv.vistas[0], "TFrmTesteVinculo|TFrmTesteVinculo");
    EXPECT_EQ(f.primeiro->maxLength(), 4);
    // 32767 is the default maximum length of a QLineEdit.
    EXPECT_EQ(f.outro->maxLength(), 32767); // untouched
    f.hide();
    f.show();
    EXPECT_EQ(pv.vistas.size(), 2u); // every showing counts
}

TEST(Form, FundosEPesquisaDeEmpresasNaoSaoRegistrados) {
    for (const char* nome : {"TFrmFundo", "TFrmFundo2", "TFrmFundo3", "TFrmFundo4", "TFrmFundo5",
                             "TFrmPesquisaEmpresa", "TFrmAguarde", "TForm1"})
        EXPECT_TRUE(ExcluidoDoPageView(nome)) << nome;
    // Compared exactly.
    for (const char* nome : {"tfrmfundo", "TFrmFundo6", "TfrmOpenDiretorio", "TForm"})
        EXPECT_FALSE(ExcluidoDoPageView(nome)) << nome;
}

TEST(Form, DefinePropriedadeSoEmPropriedadeGravavel) {
    AppTeste();
    QLineEdit e;
    EXPECT_TRUE(TForm::DefinePropriedade(&e, "maxLength", 7));
    EXPECT_EQ(e.maxLength(), 7);
    EXPECT_FALSE(TForm::DefinePropriedade(&e, "naoExiste", 1));
    EXPECT_FALSE(TForm::DefinePropriedade(&e, "hasAcceptableInput", true)); // read-only
    EXPECT_FALSE(TForm::DefinePropriedade(nullptr, "maxLength", 1));
}

#include "FormTest.moc"
