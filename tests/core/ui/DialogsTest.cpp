/*
 * Checks the application's dialogs: message boxes, text entry, file and folder pickers, the dark
 * layer behind them and their Portuguese texts. Two ways of testing are used. Some tests show the
 * real window, with a QuandoModal callback armed beforehand, because the call that opens the
 * dialog blocks until it is answered. Another puts RespondeDialogos in place, which records each
 * request and returns prepared answers, so no window is needed. Values seen inside a callback are
 * copied out, since the window is closed by the time the test compares them.
 */
#include "KitTeste.h"

#include "core/ui/BlockUI.h"
#include "core/ui/Dialogs.h"
#include "core/ui/Traducoes.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// A copy of what the box showed, still usable once the box is gone. The -1 in `overlays` means
// that nothing was observed, which differs from seeing no layer.
struct VistoNaCaixa {
    QString titulo, texto, padrao;
    QStringList botoes;
    bool icone = false;
    int overlays = -1;
    QRect overlay;
};

VistoNaCaixa observa(QWidget* w) {
    VistoNaCaixa v;
    v.titulo = w->windowTitle();
    // Zero-width spaces are invisible places where a line may break. They are taken out so that
    // the text compares equal to the caller's.
    if (auto* l = w->findChild<QLabel*>(QStringLiteral("lblTexto")))
        v.texto = l->text().remove(QChar(0x200B));
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        v.botoes << b->text();
        if (b->isDefault())
            v.padrao = b->text();
    }
    v.icone = w->findChild<QLabel*>(QStringLiteral("imgIcone")) != nullptr;
    v.overlays = OverlaysAtivos();
    // The dark layer is a window of its own, not a child of the box, so it is looked up by name
    // among the top-level ones.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == QLatin1String("BlockUI") && t->isVisible())
            v.overlay = t->geometry();
    return v;
}

} // namespace

TEST(FiltroArquivos, JuntaOsTiposNaOrdemDaListaCadaUmSeguidoDeBarra) {
    struct Caso {
        TFilesTypes tipos;
        QString esperado;
    };
    // Each entry is a label and its patterns, both closed by a bar. TXT_ZIP alone yields three
    // entries, the first joining both patterns, and a type given twice is listed twice.
    const Caso casos[] = {
        {{}, ""},
        {{TFileTypes::TXT_ZIP}, "All (*.txt;*.zip)|*.txt;*.zip|Text file|*.txt|ZIP (*.zip)|*.zip|"},
        {{TFileTypes::EXCEL, TFileTypes::CSV}, "Excel|*.xls;*.xlsx|CSV|*.csv|"},
        {{TFileTypes::XML, TFileTypes::XML}, "XML|*.xml|XML|*.xml|"},
        {{TFileTypes::ALL, TFileTypes::DATA_BASE}, "Any file|*.*|Firebird|*.fdb|"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FiltroArquivos(c.tipos), c.esperado);

    // A value with no filter of its own must leave the string as it was, neither cleared nor
    // extended.
    QString intocado = QStringLiteral("antes");
    FileTypeFilter(static_cast<TFileTypes>(10), intocado);
    EXPECT_EQ(intocado, "antes");

    // The dialog's own form of the filter: the last parentheses give the patterns.
    EXPECT_EQ(FiltrosQt("Excel|*.xls;*.xlsx|CSV|*.csv|"),
              (QStringList{"Excel (*.xls *.xlsx)", "CSV (*.csv)"}));
    // The label has parentheses already, so the patterns are added in a second pair: "All
    // (*.txt;*.zip)" becomes "All (*.txt;*.zip) (*.txt *.zip)".
    EXPECT_EQ(FiltrosQt("All (*.txt;*.zip)|*.txt;*.zip|"), QStringList{"All (*.txt;*.zip) (*.txt *.zip)"});
    EXPECT_TRUE(FiltrosQt("").isEmpty());
}

TEST(CaixaMensagem, MostraTituloTextoBotoesEPadraoSobreACamadaEscura) {
    KitReal kit;
    JanelaPrincipal principal;
    struct Caso {
        TMsgDlgType tipo;
        TMsgDlgButtons botoes;
        int padrao;
        const char* clica; // null: Escape
        QStringList textos;
        QString textoPadrao;
        int esperado;
    };
    // With mrNone the first button is the default; otherwise it is the one named. The default
    // doesn't limit the answer, as other buttons are clicked here too. Escape answers Cancel where
    // that button exists and No in a Yes/No box.
    const Caso casos[] = {
        {TMsgDlgType::mtError, mbOK, mrNone, "btnOK", {"OK"}, "OK", mrOk},
        {TMsgDlgType::mtConfirmation, mbYesNo, mrNone, "btnNao", {"&Sim", "&Não"}, "&Sim", mrNo},
        {TMsgDlgType::mtConfirmation, mbYesNo, mrNo, "btnSim", {"&Sim", "&Não"}, "&Não", mrYes},
        {TMsgDlgType::mtWarning,
         mbYes | mbNo | mbCancel,
         mrNone,
         nullptr,
         {"&Sim", "&Não", "Cancelar"},
         "&Sim",
         mrCancel},
        {TMsgDlgType::mtInformation, mbYesNo, mrNone, nullptr, {"&Sim", "&Não"}, "&Sim", mrNo},
        {TMsgDlgType::mtInformation, mbOKCancel, mrCancel, "btnOK", {"OK", "Cancelar"}, "Cancelar", mrOk},
    };
    for (const Caso& c : casos) {
        VistoNaCaixa visto;
        // Armed before MostraDialogo, which returns only after this callback has answered the box.
        QuandoModal([&](QWidget* w) {
            visto = observa(w);
            if (c.clica)
                Clica(w, c.clica);
            else
                QTest::keyClick(w, Qt::Key_Escape);
        });
        TPedidoDialogo p{QStringLiteral("Confirma a geração?"), QStringLiteral("Título"), c.tipo, c.botoes,
                         c.padrao};
        const int r = MostraDialogo(p);
        EXPECT_EQ(r, c.esperado) << c.textos.join(',').toStdString();
        EXPECT_EQ(visto.titulo, "Título");
        EXPECT_EQ(visto.texto, "Confirma a geração?");
        EXPECT_EQ(visto.botoes, c.textos);
        EXPECT_EQ(visto.padrao, c.textoPadrao);
        EXPECT_TRUE(visto.icone);
        EXPECT_EQ(visto.overlays, 1);
        // The layer covers the main window together with its frame, not just the client area.
        EXPECT_EQ(visto.overlay, principal.janela.frameGeometry());
        EXPECT_EQ(OverlaysAtivos(), 0);
    }
}

// Three extremes are tried on each dialog: no text, 6000 characters with no space to break at, and
// 400 lines. The size is taken with the window frame and held against the screen area left free by
// panels, so the buttons stay within reach.
TEST(CaixaMensagem, TextosVaziosOuEnormesCabemNaTela) {
    KitReal kit;
    JanelaPrincipal principal;
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    const QString semEspaco(6000, QLatin1Char('X'));
    QString muitasLinhas;
    for (int i = 0; i < 400; ++i)
        muitasLinhas += QStringLiteral("Linha %1 do relatório\r").arg(i);
    // Each dialog that shows a text of the caller's, and how to close it.
    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> dialogos = {
        {"btnOK",
         [](const QString& t) {
             MostraDialogo(TPedidoDialogo{t, "Aviso", TMsgDlgType::mtWarning, mbOK});
         }},
        {"btnCancelar", [](const QString& t) { PedeTexto("Entrada", t, QString()); }},
        {"btnCancelar", [](const QString& t) { TDialogs::ConfirmCheck(t); }},
    };
    for (const auto& [fecha, abre] : dialogos)
        for (const QString& texto : {QString(), semEspaco, muitasLinhas}) {
            QSize tamanho;
            QString mostrado;
            // Before C++20 a lambda can't capture a name from a structured binding, so the
            // callback uses this plain copy.
            const char* botao = fecha;
            QuandoModal([&](QWidget* w) {
                tamanho = w->frameGeometry().size();
                mostrado = observa(w).texto;
                Clica(w, botao);
            });
            abre(texto);
            EXPECT_LE(tamanho.width(), tela.width()) << botao;
            EXPECT_LE(tamanho.height(), tela.height()) << botao;
            // Carriage returns in the caller's text are shown as line feeds, so "Linha 0 do
            // relatório\r" ends in "\n".
            EXPECT_EQ(mostrado, QString(texto).replace(QLatin1Char('\r'), QLatin1Char('\n'))) << botao;
        }
}

// The exit question by keyboard: the focus starts on the default button "Não", the first Tab
// reaches the first button, and Space or Return answer with the button that has the focus.
TEST(CaixaMensagem, TecladoPercorreSoOsBotoesAPartirDoPadrao) {
    KitReal kit;
    JanelaPrincipal principal;
    QString muitasLinhas;
    for (int i = 0; i < 400; ++i)
        muitasLinhas += QStringLiteral("Linha %1\r").arg(i);
    const struct {
        QString texto;
        std::vector<Qt::Key> teclas;
        int esperado;
        const char* focoFinal;
    } casos[] = {
        {"Deseja sair do Sistema?", {Qt::Key_Return}, mrNo, "btnNao"},
        {"Deseja sair do Sistema?", {Qt::Key_Tab, Qt::Key_Space}, mrYes, "btnSim"},
        {"Deseja sair do Sistema?", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}, mrNo, "btnNao"},
        {"Deseja sair do Sistema?", {Qt::Key_Backtab, Qt::Key_Space}, mrYes, "btnSim"},
        // A text long enough to scroll takes no stop of its own either.
        {muitasLinhas, {Qt::Key_Tab, Qt::Key_Space}, mrYes, "btnSim"},
    };
    for (const auto& c : casos) {
        QString focoInicial, focoFinal;
        QuandoModal([&](QWidget* w) {
            focoInicial = w->focusWidget() ? w->focusWidget()->objectName() : QString();
            for (Qt::Key k : c.teclas) {
                // Looked up again for every key, because Tab has just moved the focus.
                QWidget* alvo = w->focusWidget() ? w->focusWidget() : w;
                // Noted before the key is sent: Space and Return close the box, and the focus
                // can't be read reliably afterwards.
                if (k == Qt::Key_Space || k == Qt::Key_Return)
                    focoFinal = alvo->objectName();
                QTest::keyClick(alvo, k);
            }
        });
        TPedidoDialogo p{c.texto, QStringLiteral("Atenção"), TMsgDlgType::mtCustom, mbYesNo, mrNo, false};
        EXPECT_EQ(MostraDialogo(p), c.esperado) << c.teclas.size();
        EXPECT_EQ(focoInicial.toStdString(), "btnNao");
        EXPECT_EQ(focoFinal.toStdString(), c.focoFinal) << c.teclas.size();
    }
}

// The layer lives as long as the TBlockUI object. The exception unwinds the block and runs its
// destructor, so the application isn't left covered when the guarded work throws. Both the counter
// and the actual windows are checked, as either could be wrong alone.
TEST(CaixaMensagem, ACamadaEscuraSaiTambemQuandoAChamadaFalha) {
    JanelaPrincipal principal;
    try {
        TBlockUI bloqueio;
        ASSERT_EQ(OverlaysAtivos(), 1);
        throw std::runtime_error("falhou");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(OverlaysAtivos(), 0);
    for (QWidget* t : QApplication::topLevelWidgets())
        EXPECT_FALSE(t->objectName() == QLatin1String("BlockUI") && t->isVisible());
}

TEST(TDialogs, MensagensEConfirmacaoPassamPelaMesmaCostura) {
    AppTeste();
    // The display name belongs to the whole process and serves here as the default title. It is
    // kept and put back at the end, so that later tests see the name they expect.
    const QString nomeAntes = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Módulo"));
    RespondeDialogos resp;
    TDialogs::Error("E");
    TDialogs::Warning("W");
    TDialogs::Info("I");
    ASSERT_EQ(resp.pedidos.size(), 3u);
    const TMsgDlgType tipos[] = {TMsgDlgType::mtError, TMsgDlgType::mtWarning, TMsgDlgType::mtInformation};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(resp.pedidos[i].tipo, tipos[i]);
        EXPECT_EQ(resp.pedidos[i].botoes, mbOK);
        EXPECT_EQ(resp.pedidos[i].titulo, "Módulo");
    }
    // Only Yes confirms; closing the box some other way answers No.
    struct Caso {
        int resposta;
        bool esperado;
    };
    for (const Caso c : {Caso{mrYes, true}, Caso{mrNo, false}, Caso{mrCancel, false}}) {
        resp.respostas = {c.resposta};
        EXPECT_EQ(TDialogs::Confirm("Excluir a pasta?"), c.esperado);
        EXPECT_EQ(resp.pedidos.back().tipo, TMsgDlgType::mtConfirmation);
        EXPECT_EQ(resp.pedidos.back().botoes, mbYesNo);
    }
    // A null string stands for a cancelled entry and an empty one for an accepted blank. On
    // cancel, InputBox gives back the default, while InputQuery returns false and leaves the
    // variable alone. An accepted blank returns true and replaces "antigo" with "".
    resp.entradas = {QString()};
    EXPECT_EQ(TDialogs::InputBox("Nome:", "padrão"), "padrão");
    resp.entradas = {QStringLiteral("novo")};
    EXPECT_EQ(TDialogs::InputBox("Nome:", "padrão"), "novo");
    QString texto = QStringLiteral("antigo");
    resp.entradas = {QString()};
    EXPECT_FALSE(TDialogs::InputQuery("Nome:", texto));
    EXPECT_EQ(texto, "antigo");
    resp.entradas = {QStringLiteral("")};
    EXPECT_TRUE(TDialogs::InputQuery("Nome:", texto));
    EXPECT_EQ(texto, "");
    QGuiApplication::setApplicationDisplayName(nomeAntes);
}

// Cancel gives nullopt rather than the initial "Pasta", so the caller can tell it from a confirmed
// but unchanged text. The layer is there during the entry and gone after both ways out.
TEST(CaixaEntrada, DevolveOTextoDigitadoOuNadaAoCancelar) {
    KitReal kit;
    JanelaPrincipal principal;
    QString titulo;
    int overlays = -1;
    QuandoModal([&](QWidget* w) {
        titulo = w->windowTitle();
        overlays = OverlaysAtivos();
        auto* e = w->findChild<QLineEdit*>(QStringLiteral("edtTexto"));
        EXPECT_EQ(e->text(), "Pasta");
        e->setText(QStringLiteral("Pasta nova"));
        Clica(w, "btnOK");
    });
    EXPECT_EQ(PedeTexto("Nova Pasta", "Digite o Nome:", "Pasta"), std::optional<QString>("Pasta nova"));
    EXPECT_EQ(titulo, "Nova Pasta");
    EXPECT_EQ(overlays, 1);
    QuandoModal([](QWidget* w) { Clica(w, "btnCancelar"); });
    EXPECT_EQ(PedeTexto("Nova Pasta", "Digite o Nome:", "Pasta"), std::nullopt);
    EXPECT_EQ(OverlaysAtivos(), 0);
}

TEST(DialogosArquivo, OferecemOsFiltrosNaOrdemESemCamadaEscura) {
    AppTeste();
    QStringList filtros;
    QString titulo;
    int overlays = -1;
    QuandoModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        // ASSERT_NE leaves only the callback, not the test.
        ASSERT_NE(d, nullptr);
        filtros = d->nameFilters();
        titulo = d->windowTitle();
        overlays = OverlaysAtivos();
        d->reject();
    });
    // A rejected picker returns an empty string, and so does the folder picker below.
    EXPECT_EQ(TDialogs::OpenFile({TFileTypes::EXCEL, TFileTypes::CSV}, "Importar"), "");
    EXPECT_EQ(filtros, (QStringList{"Excel (*.xls *.xlsx)", "CSV (*.csv)"}));
    EXPECT_EQ(titulo, "Importar");
    EXPECT_EQ(overlays, 0);

    // A blank start folder is the executable's own.
    QString inicio;
    QuandoModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        inicio = d->directory().absolutePath();
        d->reject();
    });
    EXPECT_EQ(TDialogs::SelectDirectory("Selecione", "   "), "");
    EXPECT_EQ(inicio, QDir(QCoreApplication::applicationDirPath()).absolutePath());

    // The user goes into a folder and chooses it. (Selecting it by name in its parent depends on
    // whether the file name box has the focus and on the parent's listing having loaded.)
    const QString pasta = QDir::tempPath();
    QuandoModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        d->setDirectory(pasta);
        // QFileDialog declares accept() protected, while it is public in QDialog. The call goes
        // through the base class and, being virtual, still runs the file dialog's own version.
        static_cast<QDialog*>(d)->accept();
    });
    // Both sides go through QDir, so a difference such as a trailing slash doesn't matter.
    EXPECT_EQ(
        QDir(TDialogs::SelectDirectory("Selecione", QCoreApplication::applicationDirPath())).absolutePath(),
        QDir(pasta).absolutePath());
}

TEST(Traducoes, BotoesEVisualizacaoDeImpressaoEmPortugues) {
    AppTeste();
    // The texts come from Qt's own translation file, which may not be installed; the test is then
    // skipped instead of failing.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_pt_BR.qm"))
        GTEST_SKIP() << "Qt's Portuguese translations are not installed";
    ASSERT_TRUE(CarregaTraducoes(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPrintPreviewDialog", "Print Preview"), "Visualizar impressão");
    // Created after the translations are loaded, because the standard buttons take their texts
    // when they are made.
    QDialogButtonBox caixa(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    EXPECT_EQ(caixa.button(QDialogButtonBox::Yes)->text(), "&Sim");
    EXPECT_EQ(caixa.button(QDialogButtonBox::No)->text(), "&Não");
    EXPECT_EQ(caixa.button(QDialogButtonBox::Cancel)->text(), "Cancelar");
}
