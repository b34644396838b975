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
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <utility>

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

    // The notice the box shows now ("" with none).
    QString aviso(QLineEdit* caixa) {
        for (QLabel* l : caixa->window()->findChildren<QLabel*>("avisoCaixa"))
            if (l->property("caixa").value<QObject*>() == caixa && l->isVisible()) {
                // Under the box, in the window.
                EXPECT_GE(l->mapTo(caixa->window(), QPoint(0, 0)).y(),
                          caixa->mapTo(caixa->window(), QPoint(0, caixa->height())).y());
                return l->text();
            }
        return {};
    }

    // The fixture's screen as a child window of `area`, as the main window shows it. The fixture
    // owns the screen: the returned guard takes it out of the window before the window goes.
    struct Solta {
        QWidget* tela;
        explicit Solta(QWidget* t) : tela(t) {}
        Solta(Solta&& outra) noexcept : tela(std::exchange(outra.tela, nullptr)) {}
        ~Solta() {
            if (tela)
                tela->setParent(nullptr);
        }
    };
    [[nodiscard]] std::pair<QMdiSubWindow*, Solta> naArea(QMdiArea* area) {
        this->tela = std::make_unique<TTela>(this->ambiente());
        QMdiSubWindow* filho = area->addSubWindow(this->tela.get());
        filho->setAttribute(Qt::WA_DeleteOnClose, false);
        return {filho, Solta(this->tela.get())};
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
    auto [filho, solta] = this->naArea(area);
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

// The entity and court-code boxes hold an INTEGER column and the account prefix the 21 characters
// of the account column: a key beyond that is refused and the box says why, in a tip beside it.
TYPED_TEST(TelaGerador, NumberBoxesHoldWhatTheirColumnHolds) {
    const QString entidade = "Código da Entidade: apenas números, de 0 a 2147483647.";
    const QString tce = "Código TCE RO: apenas números, de 0 a 2147483647.";
    const QString conta = "Conta Contábil: apenas números, até 21 dígitos.";
    const struct {
        const char* caixa;
        QString digitado, fica, aviso;
    } casos[] = {
        {"edEmpresa", "3000000000", "300000000", entidade},
        {"edEmpresa", "2147483648", "214748364", entidade},
        {"edEmpresa", "2147483647", "2147483647", ""},
        {"edEmpresa", "12ab", "12", entidade},
        {"EdCodAudesp", "12345678901", "1234567890", tce},
        {"EdCodAudesp", "9999999999", "999999999", tce},
        {"EDTContacontab", "1234567890123456789012", "123456789012345678901", conta},
        {"EDTContacontab", "1.", "1", conta},
    };
    this->abreAtiva();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.caixa) + " " + c.digitado.toStdString());
        auto* caixa = this->template w<QLineEdit>(c.caixa);
        this->abas()->setCurrentWidget(caixa->parentWidget()->window() == this->tela.get() &&
                                               this->template w<QWidget>("tsGerar")->isAncestorOf(caixa)
                                           ? this->template w<QWidget>("tsGerar")
                                           : this->template w<QWidget>("tsSelecionarArquivos"));
        caixa->clear();
        QTest::keyClicks(caixa, "0");
        QTest::keyClick(caixa, Qt::Key_Backspace);
        QTest::keyClicks(caixa, c.digitado);
        EXPECT_EQ(caixa->text(), c.fica);
        EXPECT_EQ(this->aviso(caixa), c.aviso);
        EXPECT_FALSE(caixa->toolTip().isEmpty());
        // The notice stays until the box takes a key again.
        QTest::keyClick(caixa, Qt::Key_Backspace);
        EXPECT_EQ(this->aviso(caixa), "");
    }
}

// Codes the settings file brings in beyond their columns name no entity (nothing of the entity on
// screen before stays) and no run starts: the message is the box's, the focus goes to the box,
// nothing is written and no folder is made.
TYPED_TEST(TelaGerador, ARunNeverStartsWithANumberBeyondItsColumn) {
    const struct {
        const char* chave;
        const char* valor;
        const char* caixa;
        QString mensagem;
    } casos[] = {
        {"EMPRESA", "3000000000", "edEmpresa", "Código da Entidade: apenas números, de 0 a 2147483647."},
        {"CODAUDESP", "12345678901", "EdCodAudesp", "Código TCE RO: apenas números, de 0 a 2147483647."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave);
        QFile::remove(this->ini);
        {
            TIniFile ini(this->ini);
            // An entity found would bring its own court code.
            ini.WriteString("RAMOXXML", "EMPRESA", QString(c.chave) == "EMPRESA" ? "1" : "");
            ini.WriteString("RAMOXXML", c.chave, c.valor);
        }
        this->mensagens.clear();
        this->abreAtiva();
        this->template w<QComboBox>("CbMes")->setCurrentIndex(0);
        EXPECT_TRUE(this->mensagens.isEmpty()) << this->mensagens.join('|').toStdString();
        if (QString(c.chave) == "EMPRESA") {
            EXPECT_EQ(this->template w<QLabel>("lblNome")->text(), "");
            EXPECT_EQ(this->template w<QLineEdit>("EdCodAudesp")->text(), "");
        }
        this->gera();
        EXPECT_EQ(this->mensagens, QStringList{c.mensagem});
        EXPECT_TRUE(this->escritos.isEmpty());
        EXPECT_EQ(this->foco(), this->template w<QWidget>(c.caixa));
        EXPECT_FALSE(QDir(this->raiz).exists());
        this->tela.reset();
    }
}

// Typing an entity code or opening the screen makes no folder; a run makes the automatic folder it
// writes into, the one the box showed all along.
TYPED_TEST(TelaGerador, TheAutomaticFolderIsMadeWhenARunStarts) {
    this->entidades["12"] = {"12", "CAMARA MUNICIPAL", "11222333000155", "2020"};
    this->abreAtiva();
    EXPECT_EQ(this->template w<QLineEdit>("edCaminho")->text(), this->raiz + "999/" + this->ano() + "00/");
    auto* entidade = this->template w<QLineEdit>("edEmpresa");
    entidade->clear();
    QTest::keyClicks(entidade, "12");
    this->template w<QComboBox>("CbMes")->setCurrentIndex(0);
    const QString pasta = this->raiz + "012/" + this->ano() + "01/";
    EXPECT_EQ(this->template w<QLineEdit>("edCaminho")->text(), pasta);
    EXPECT_FALSE(QDir(this->raiz).exists());
    this->gera();
    EXPECT_FALSE(this->escritos.isEmpty());
    EXPECT_TRUE(QDir(pasta).exists());
    EXPECT_EQ(QDir(this->raiz).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"012"});
    EXPECT_EQ(QDir(this->raiz + "012").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{this->ano() + "01"});
    EXPECT_EQ(this->filtro.pasta, pasta);
}

// Each block lists its layouts in the order of the exercise's screen, read as the user reads them
// (row by row, left to right).
TYPED_TEST(TelaGerador, BlocksListTheirLayoutsInTheExercisesOrder) {
    const QStringList contabil2024{"BalanceteVerificacao",
                                   "ppa",
                                   "ppaprog",
                                   "ldo",
                                   "ldoprog",
                                   "loa",
                                   "loaatz",
                                   "dadosloa",
                                   "loaprog",
                                   "orgao",
                                   "uor",
                                   "prativoe",
                                   "receitap",
                                   "despesaf",
                                   "ppaatz",
                                   "ppaprogatz",
                                   "ldoatz",
                                   "ldoprogatz",
                                   "progext",
                                   "orgaoext",
                                   "uniextra",
                                   "projextr",
                                   "cddr",
                                   "credfor",
                                   "cig",
                                   "histempenho",
                                   "rolresp",
                                   "balancont",
                                   "idconsorcio"};
    const QStringList contabil2025 =
        contabil2024 + QStringList{"convenio", "aditiconv", "fontesconv", "conciban"};
    std::map<int, QStringList> esperado{
        {12, {"RolObras", "AcompanhamentoObras", "RespTecnico"}},
        {13, {"entescon", "balverf", "balexor", "balexod"}},
        {14, {"balancorr"}},
    };
    if (this->ano() == "2024") {
        esperado[10] = contabil2024;
        esperado[11] = {"RolContratos", "AcompanhamentoContratos"};
    } else if (this->ano() == "2025") {
        esperado[10] = contabil2025;
        esperado[11] = {"SituacaoContrato", "RolContratos", "AcompanhamentoContratos"};
    } else {
        esperado[10] = contabil2025 + QStringList{"fontestransf"};
        esperado[11] = {"RolContratos", "AcompanhamentoContratos", "SituacaoContrato", "FiscalGestor",
                        "ExoneracaoFiscal"};
    }
    this->abre();
    this->tela->resize(1200, 900);
    this->abas()->setCurrentWidget(this->template w<QWidget>("tsSelecionarArquivos"));
    QApplication::processEvents();
    for (auto& [tag, chaves] : esperado) {
        SCOPED_TRACE(tag);
        QList<QCheckBox*> bloco;
        for (QCheckBox* c : this->layouts())
            if (c->property("Tag").toInt() == tag)
                bloco << c;
        std::sort(bloco.begin(), bloco.end(), [this](QCheckBox* a, QCheckBox* b) {
            const QPoint pa = a->mapTo(this->tela.get(), QPoint(0, 0)),
                         pb = b->mapTo(this->tela.get(), QPoint(0, 0));
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        QStringList lidas;
        for (QCheckBox* c : bloco)
            lidas << c->objectName().mid(2);
        EXPECT_EQ(lidas, chaves);
    }
}

// In the main window of a 1024x768 display every layout box shows its whole caption without
// scrolling sideways: the boxes take as many columns as the panel shows whole, three where there
// is room; the panel scrolls down to the last block.
TYPED_TEST(TelaGerador, EveryLayoutBoxCanBeReadAt1024x768) {
    // Three columns where they fit (0: as many as fit), back again after a narrow window.
    const struct {
        QSize tela;
        int colunas;
    } casos[] = {{{1024, 768}, 0}, {{1600, 1000}, 3}, {{800, 600}, 0}, {{1600, 1000}, 3}};
    QMainWindow janela;
    auto* central = new QWidget(&janela);
    auto* navegacao = new QWidget(central);
    navegacao->setFixedWidth(165);
    auto* area = new QMdiArea(central);
    auto* l = new QHBoxLayout(central);
    l->addWidget(navegacao);
    l->addWidget(area, 1);
    janela.setCentralWidget(central);
    auto [filho, solta] = this->naArea(area);
    janela.resize(casos[0].tela);
    janela.show();
    filho->showMaximized();
    this->abas()->setCurrentWidget(this->template w<QWidget>("tsSelecionarArquivos"));
    auto* rolagem = this->template w<QScrollArea>("areaLayouts");
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.tela.width()) + "x" + std::to_string(c.tela.height()));
        janela.resize(c.tela);
        QApplication::processEvents();
        QApplication::processEvents();
        // The screen itself fits the child window: nothing of it lies beyond the window's edge.
        EXPECT_LE(this->tela->mapTo(area->viewport(), QPoint(this->tela->width(), 0)).x(),
                  area->viewport()->width());
        QStringList cortadas;
        QSet<int> colunas;
        for (QCheckBox* caixa : this->layouts()) {
            const int esquerda = caixa->mapTo(rolagem->viewport(), QPoint(0, 0)).x();
            colunas << esquerda;
            // Its caption fits the box, and the box lies inside the panel's visible width.
            if (caixa->width() < caixa->sizeHint().width() || esquerda < 0 ||
                esquerda + caixa->width() > rolagem->viewport()->width())
                cortadas << caixa->objectName();
        }
        EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join(',').toStdString();
        EXPECT_EQ(rolagem->horizontalScrollBar()->maximum(), 0);
        if (c.colunas) {
            EXPECT_EQ(colunas.size(), c.colunas);
        }
        // The vertical scroll bar reaches the last block.
        EXPECT_GE(rolagem->verticalScrollBar()->maximum(),
                  rolagem->widget()->height() - rolagem->viewport()->height());
    }
}

// After a run the ARQUIVO column fills the grid, the current row is the layout written last, so the
// first arrow moves on from there; a run stopped by an error shows its layout as failed.
TYPED_TEST(TelaGerador, TheStatusGridAfterARun) {
    this->abreAtiva();
    this->tela->resize(1000, 800);
    this->geraJaneiro();
    this->abas()->setCurrentWidget(this->template w<QWidget>("tsGerar"));
    QApplication::processEvents();
    auto* grade = this->template w<QTableView>("GridArquivos");
    const int linhas = grade->model()->rowCount();
    ASSERT_GT(linhas, 3);
    auto* cab = grade->horizontalHeader();
    EXPECT_EQ(cab->sectionViewportPosition(TStatusGeracao::colARQUIVO) +
                  cab->sectionSize(TStatusGeracao::colARQUIVO),
              grade->viewport()->width());
    // The newest row stands at the top up to 2024, at the bottom later.
    const bool noTopo = this->ano() == "2024";
    const int ultima = noTopo ? 0 : linhas - 1;
    EXPECT_EQ(grade->currentIndex().row(), ultima);
    grade->setFocus();
    this->tecla(noTopo ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(grade->currentIndex().row(), noTopo ? 1 : linhas - 2);

    this->falhaEm = "ppaprog";
    this->escritos.clear();
    this->gera();
    const QAbstractItemModel& m = this->tela->dmGerador().ModeloStatus();
    QStringList emAndamento;
    for (int i = 0; i < m.rowCount(); ++i)
        if (m.index(i, TStatusGeracao::colSTATUS).data().toInt() == int(TStatusLayout::SendoPreenchido))
            emAndamento << m.index(i, TStatusGeracao::colELEMENTO).data().toString();
    EXPECT_TRUE(emAndamento.isEmpty()) << emAndamento.join(',').toStdString();
    const int linha =
        static_cast<TStatusGeracao&>(this->tela->dmGerador().ModeloStatus()).Localiza("ppaprog");
    ASSERT_GE(linha, 0);
    EXPECT_EQ(m.index(linha, TStatusGeracao::colSTATUS).data().toInt(), int(TStatusLayout::DadosIncorretos));
}

} // namespace
