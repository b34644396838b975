// What holds alike on the generator screens of every exercise: the keyboard, the number boxes,
// the output folder, the layout blocks and the status grid.
#include "core/data/IniFile.h"
#include "core/ui/CaixaNumero.h"
#include "generators/2024/dmGerador2024.h"
#include "generators/2024/frmGerador2024.h"
#include "generators/2025/dmGerador2025.h"
#include "generators/2025/frmGerador2025.h"
#include "generators/2026/dmGerador2026.h"
#include "generators/2026/frmGerador2026.h"
#include "support/TelaGeradorFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace {

template <class TTela> struct Exercicio;
template <> struct Exercicio<TFrmGerador2024> {
    static constexpr const char* ano = "2024";
    static const TPerfilExercicio& perfil() { return TdmGerador2024::Perfil2024(); }
};
template <> struct Exercicio<TFrmGerador2025> {
    static constexpr const char* ano = "2025";
    static const TPerfilExercicio& perfil() { return TdmGerador2025::Perfil2025(); }
};
template <> struct Exercicio<TFrmGerador2026> {
    static constexpr const char* ano = "2026";
    static const TPerfilExercicio& perfil() { return TdmGerador2026::Perfil2026(); }
};

// The screen of an exercise over its profile, with writers that only note what they were handed;
// the writer of `falhaEm` fails as a database error would.
template <class TTela> class TelaGerador : public TelaGeradorFixture<TTela> {
protected:
    using Base = TelaGeradorFixture<TTela>;
    TelaGerador() : Base(Exercicio<TTela>::ano) {}

    void SetUp() override {
        Base::SetUp();
        this->anotaEscritos(Exercicio<TTela>::perfil());
    }
    void mostrou(const QString& texto, const QString&) override { mensagens << texto; }
    void anotando(TGeradorBase&, const QString& chave) override {
        if (chave == falhaEm)
            throw std::runtime_error("falha de teste");
    }
    TFrmGerador::Ambiente ambiente() override {
        TFrmGerador::Ambiente a = Base::ambiente();
        // As the database does with a code beyond its INTEGER column.
        a.buscaEntidade = [this, busca = a.buscaEntidade](const QString& c) {
            if (c.toLongLong() > kMaiorInteiro)
                throw std::runtime_error("arithmetic exception, numeric value is out of range");
            return busca(c);
        };
        return a;
    }

    QString ano() const { return Exercicio<TTela>::ano; }
    TTela& abreAtiva() {
        TTela& t = this->abre();
        t.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&t));
        return t;
    }
    QTabWidget* abas() { return this->template w<QTabWidget>("pgcGerador"); }
    QWidget* foco() { return QApplication::focusWidget(); }
    void tecla(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(foco(), Qt::Key(k), m); }
    // A run of January for entity 1, everything ticked.
    void geraJaneiro() {
        this->escolhida = this->entidades["1"];
        QTest::mouseClick(this->template w<QPushButton>("btnEntidade"), Qt::LeftButton);
        this->template w<QComboBox>("CbMes")->setCurrentIndex(0);
        this->gera();
    }

    QStringList mensagens;
    QString falhaEm;
};

using Telas = ::testing::Types<TFrmGerador2024, TFrmGerador2025, TFrmGerador2026>;
TYPED_TEST_SUITE(TelaGerador, Telas);

// The screen opens with the focus where the user starts: the month, or the first box where the
// screen opens on the layouts; never on the page tabs, where Right would turn the page.
TYPED_TEST(TelaGerador, OpensWithTheFocusOnWhatTheUserFillsFirst) {
    this->abreAtiva();
    const char* primeiro = this->ano() == "2025" ? "ckTodosContabil" : "CbMes";
    EXPECT_EQ(this->foco(), this->template w<QWidget>(primeiro));
    QWidget* pagina = this->abas()->currentWidget();
    this->tecla(Qt::Key_Right);
    EXPECT_EQ(this->abas()->currentWidget(), pagina);
}

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp turn the pages wherever the focus is; every
// page says which keys turn it and close the screen.
TYPED_TEST(TelaGerador, KeysTurnThePagesAndCloseTheScreen) {
    this->abreAtiva();
    const struct {
        int tecla;
        Qt::KeyboardModifiers mod;
        int passo;
    } casos[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
        {Qt::Key_PageDown, Qt::ControlModifier, 1},
        {Qt::Key_PageUp, Qt::ControlModifier, -1},
    };
    for (const char* onde : {"CbMes", "edEmpresa", "GridArquivos", "BtnGerar"}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(onde) + " " + std::to_string(c.tecla));
            this->abas()->setCurrentIndex(0);
            this->template w<QWidget>(onde)->setFocus();
            ASSERT_EQ(this->foco(), this->template w<QWidget>(onde));
            this->tecla(c.tecla, c.mod);
            const int n = this->abas()->count();
            EXPECT_EQ(this->abas()->currentIndex(), (c.passo + n) % n);
            // The focus went with the page.
            EXPECT_TRUE(this->abas()->currentWidget()->isAncestorOf(this->foco()));
            EXPECT_TRUE(this->template w<QLabel>("lblAtalhos")->isVisible());
        }
    }
    EXPECT_TRUE(this->template w<QLabel>("lblAtalhos")->text().contains("Ctrl+W"));
    EXPECT_TRUE(this->template w<QLabel>("lblAtalhos")->text().contains("Ctrl+Tab"));
}

// Inside a main window the screen is a child window: Tab goes on past its last control to the
// main window's buttons and comes back, Shift+Tab leaves it before its first; Ctrl+W closes the
// child window.
TYPED_TEST(TelaGerador, TabLeavesTheScreenInsideTheMainWindow) {
    QMainWindow janela;
    auto* central = new QWidget(&janela);
    auto* sair = new QPushButton("Sair", central);
    auto* area = new QMdiArea(central);
    auto* l = new QVBoxLayout(central);
    l->addWidget(sair);
    l->addWidget(area, 1);
    janela.setCentralWidget(central);
    janela.resize(1024, 768);
    this->tela = std::make_unique<TypeParam>(this->ambiente());
    QMdiSubWindow* filho = area->addSubWindow(this->tela.get());
    filho->setAttribute(Qt::WA_DeleteOnClose, false);
    // The fixture owns the screen: it leaves the window before the window goes.
    struct Solta {
        QWidget* tela;
        ~Solta() { tela->setParent(nullptr); }
    } solta{this->tela.get()};
    janela.show();
    filho->showMaximized();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    this->abas()->setCurrentIndex(0);
    this->template w<QWidget>("btnLog")->setEnabled(true);
    const auto naTela = [this] { return this->foco() && this->tela->isAncestorOf(this->foco()); };

    this->template w<QWidget>("btnLog")->setFocus();
    this->tecla(Qt::Key_Tab);
    EXPECT_FALSE(naTela());
    for (int i = 0; i < 3 && this->foco() != sair; ++i)
        this->tecla(Qt::Key_Tab);
    EXPECT_EQ(this->foco(), sair);
    for (int i = 0; i < 3 && !naTela(); ++i)
        this->tecla(Qt::Key_Tab);
    EXPECT_TRUE(naTela());

    this->abas()->tabBar()->setFocus();
    this->tecla(Qt::Key_Backtab);

    EXPECT_FALSE(naTela());

    this->template w<QWidget>("CbMes")->setFocus();
    this->tecla(Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(filho->isVisible());
}
