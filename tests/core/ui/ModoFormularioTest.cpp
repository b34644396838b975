/*
 * Checks how HabilitaCampos puts a register form into editing and DesabilitaCampos into browsing.
 * Each test builds a fresh FormCadastro, whose controls differ in class, object name, DataField,
 * Tag and read-only state, and switches it with one call. The helper confere then compares the
 * controls with a table of expected enabled states and backgrounds. The last lines of each test
 * check which contents were kept and which were cleared.
 */
#include "UiTeste.h"

#include "core/ui/ModoFormulario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A register form with one control of each kind the two modes know.
class FormCadastro : public QWidget {
public:
    // The lambdas return the widget they receive, so a control can be marked and registered in one
    // expression. A control that skips dados or tag lacks that property altogether, rather than
    // having an empty or zero one.
    FormCadastro() {
        auto dados = [](QWidget* w) {
            w->setProperty("DataField", "CAMPO");
            return w;
        };
        auto tag = [](QWidget* w, int t) {
            w->setProperty("Tag", t);
            return w;
        };
        // The name is the key the expectation tables use, so it must be unique in the form.
        // setParent hands ownership to the form, which deletes the control with itself.
        auto nome = [this](QWidget* w, const char* n) {
            w->setObjectName(n);
            w->setParent(this);
            return w;
        };
        auto* ro = new QLineEdit;
        // Apart from its text, this flag is all that sets dbRO apart from dbEd: dbRO must stay
        // disabled and grey even in editing.
        ro->setReadOnly(true);
        ro->setText("fixo");
        nome(dados(ro), "dbRO");
        auto* db = new QLineEdit("valor");
        nome(dados(db), "dbEd");
        nome(new QLineEdit("texto"), "edt");
        nome(new QPlainTextEdit("memo"), "memo");
        auto* cmb = new QComboBox;
        cmb->addItems({"a", "b"});
        // Index 1 lets the tests tell a kept choice from a cleared one (-1) and from a fall back
        // to the first item (0).
        cmb->setCurrentIndex(1);
        nome(cmb, "cmb");
        auto* dbCmb = new QComboBox;
        dbCmb->addItems({"a", "b"});
        dbCmb->setCurrentIndex(1);
        nome(dados(dbCmb), "dbCmb");
        nome(dados(new QDateEdit), "data");
        nome(new QCheckBox, "chk");
        nome(new QPushButton, "btnOk");
        nome(new QPushButton, "BtnOk1");
        nome(new QPushButton, "btnCancel");
        nome(tag(new QPushButton, 2), "btnCancel1");
        nome(new QPushButton, "btnNovo");
        nome(tag(new QPushButton, 2), "btnGravarInvertido");
        nome(new QToolButton, "sb");
        nome(tag(new QToolButton, 99), "sb99");
        // The untagged grid and the one tagged 2 swap states between the modes, and tag 3 is
        // enabled in both. Tag 55 is enabled when the untagged one is, but with the two
        // backgrounds the other way round.
        nome(new QTableView, "grade");
        nome(tag(new QTableView, 2), "grade2");
        nome(tag(new QTableView, 3), "grade3");
        nome(tag(new QTableView, 55), "grade55");
    }
    // Gives null unless a child has both this name and type T. The tests dereference typed results
    // directly, so T must match the class built in the constructor.
    template <class T = QWidget> T* w(const char* n) { return findChild<T*>(n); }
};

enum class Cor { Qualquer, Janela, Cinza, Creme, Botao };

QColor cor(Cor c) {
    switch (c) {
    case Cor::Janela:
        return QApplication::palette().color(QPalette::Active, QPalette::Base);
    case Cor::Cinza:
        return QColor(232, 232, 232);
    case Cor::Creme:
        return QColor(239, 239, 230);
    case Cor::Botao:
        return QApplication::palette().color(QPalette::Active, QPalette::Button);
    case Cor::Qualquer:
        break;
    }
    return {};
}

struct Esperado {
    const char* nome;
    bool habilitado;
    Cor cor;
};

// A missing control makes ASSERT_NE leave this function only, which must therefore return void;
// the calling test still runs its remaining checks.
void confere(FormCadastro& f, const std::vector<Esperado>& esperados, const char* modo) {
    for (const Esperado& e : esperados) {
        QWidget* w = f.w(e.nome);
        ASSERT_NE(w, nullptr) << e.nome;
        EXPECT_EQ(w->isEnabled(), e.habilitado) << modo << " " << e.nome;
        if (e.cor != Cor::Qualquer) {
            // A disabled widget's palette answers from the Disabled group, while cor reads the
            // Active one. A disabled grid passes only if its Disabled Base equals the expected
            // colour.
            EXPECT_EQ(w->palette().color(QPalette::Base), cor(e.cor)) << modo << " " << e.nome;
        }
    }
}

} // namespace

TEST(ModoFormulario, HabilitaCamposPoeEmEdicao) {
    AppTeste();
    FormCadastro f;
    HabilitaCampos(&f);
    confere(f,
            {
                {"dbRO", false, Cor::Cinza},        {"dbEd", true, Cor::Janela},
                {"edt", true, Cor::Janela},         {"memo", true, Cor::Janela},
                {"cmb", true, Cor::Janela},         {"dbCmb", true, Cor::Janela},
                {"data", true, Cor::Janela},        {"chk", true, Cor::Qualquer},
                {"btnOk", true, Cor::Qualquer},     {"BtnOk1", true, Cor::Qualquer},
                {"btnCancel", true, Cor::Qualquer}, {"btnCancel1", false, Cor::Qualquer},
                {"btnNovo", false, Cor::Qualquer},  {"btnGravarInvertido", true, Cor::Qualquer},
                {"sb", true, Cor::Qualquer},        {"sb99", false, Cor::Qualquer},
                {"grade", false, Cor::Botao},       {"grade2", true, Cor::Creme},
                {"grade3", true, Cor::Creme},       {"grade55", false, Cor::Creme},
            },
            "edição");
    EXPECT_EQ(f.w<QLineEdit>("dbRO")->text(), "fixo");
    EXPECT_EQ(f.w<QLineEdit>("dbEd")->text(), "valor");
    EXPECT_EQ(f.w<QLineEdit>("edt")->text(), ""); // plain edits start empty
    EXPECT_EQ(f.w<QPlainTextEdit>("memo")->toPlainText(), "");
    // Editing empties the plain edits but leaves the plain combo's choice alone.
    EXPECT_EQ(f.w<QComboBox>("cmb")->currentIndex(), 1);
}

TEST(ModoFormulario, DesabilitaCamposPoeEmConsulta) {
    AppTeste();
    FormCadastro f;
    DesabilitaCampos(&f);
    confere(f,
            {
                {"dbRO", false, Cor::Cinza},         {"dbEd", false, Cor::Cinza},
                {"edt", false, Cor::Cinza},          {"memo", false, Cor::Cinza},
                {"cmb", false, Cor::Cinza},          {"dbCmb", false, Cor::Cinza},
                {"data", false, Cor::Cinza},         {"chk", false, Cor::Qualquer},
                {"btnOk", false, Cor::Qualquer},     {"BtnOk1", true, Cor::Qualquer},
                {"btnCancel", false, Cor::Qualquer}, {"btnCancel1", false, Cor::Qualquer},
                {"btnNovo", true, Cor::Qualquer},    {"btnGravarInvertido", false, Cor::Qualquer},
                {"sb", false, Cor::Qualquer},        {"sb99", true, Cor::Qualquer},
                {"grade", true, Cor::Creme},         {"grade2", false, Cor::Botao},
                {"grade3", true, Cor::Creme},        {"grade55", true, Cor::Botao},
            },
            "consulta");
    EXPECT_EQ(f.w<QLineEdit>("dbEd")->text(), "valor"); // data-aware edits keep their value
    EXPECT_EQ(f.w<QLineEdit>("edt")->text(), "");
    EXPECT_EQ(f.w<QPlainTextEdit>("memo")->toPlainText(), "");
    // The combo without a DataField loses its choice, while dbCmb, which has one, stays at index
    // 1.
    EXPECT_EQ(f.w<QComboBox>("cmb")->currentIndex(), -1);
    EXPECT_EQ(f.w<QComboBox>("dbCmb")->currentIndex(), 1);
}
