#include "KitTeste.h"

#include "core/ui/CheckDialog.h"
#include "core/ui/Dialogs.h"
#include "core/ui/OpenDiretorio.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Tab from wherever the box put the focus until the named widget has it.
bool tabAte(QWidget* janela, const QString& nome) {
    for (int i = 0; i < 12; ++i) {
        QWidget* foco = QApplication::focusWidget();
        if (foco && foco->objectName() == nome)
            return true;
        QTest::keyClick(foco ? foco : janela, Qt::Key_Tab);
    }
    return false;
}

int pergunta(const QString& texto, TMsgDlgType tipo, TMsgDlgButtons botoes, int padrao) {
    TPedidoDialogo p;
    p.texto = texto;
    p.titulo = QStringLiteral("Atenção");
    p.tipo = tipo;
    p.botoes = botoes;
    p.padrao = padrao;
    return MostraDialogo(p);
}

// A form as the suite's screens build them: the first button is the default one and buttons do not
// take the default role when they get the focus.
int dialogoSimples() {
    QDialog d(FormPrincipal());
    auto* l = new QHBoxLayout(&d);
    auto* nome = new QLineEdit(&d);
    nome->setObjectName("edtNome");
    l->addWidget(nome);
    for (auto [texto, resultado] : {std::pair{"Gravar", 10}, {"Descartar", 11}, {"Voltar", 12}}) {
        auto* b = new QPushButton(texto, &d);
        b->setObjectName(texto);
        b->setAutoDefault(false);
        b->setDefault(resultado == 10);
        QObject::connect(b, &QPushButton::clicked, &d, [&d, r = resultado] { d.done(r); });
        l->addWidget(b);
    }
    return d.exec();
}

int checkDialog() {
    TFrmCheckDialog d(QStringLiteral("Termos"), FormPrincipal());
    d.cbxCiente->setChecked(true);
    return d.exec();
}

int entrada() {
    const std::optional<QString> r = PedeTexto(QStringLiteral("Nova Pasta"), QStringLiteral("Digite o Nome:"),
                                               QStringLiteral("Pasta"));
    return r ? 1 : 0;
}

int seletorPasta() {
    TfrmOpenDiretorio d(FormPrincipal());
    d.AbreEm(QDir::tempPath());
    return d.exec();
}

} // namespace

// Return presses the button that has the focus, whatever the default one is; Esc answers the
// cancelling one. The same in every kind of box: the kit's messages and questions, its input box,
// the confirmation with a check box, the module's own forms and a plain dialog.
TEST(TecladoKit, ReturnPressionaOBotaoComFocoEEscCancela) {
    KitReal kit;
    JanelaPrincipal principal;
    const QString excluir = QStringLiteral("Deseja realmente excluir o registro?");
    const QString sair = QStringLiteral("Deseja sair do Sistema?");
    const struct {
        const char* caixa;
        std::function<int()> abre;
        QString botao; // empty: the key goes where the box puts the focus
        Qt::Key tecla;
        int esperado;
    } casos[] = {
        {"excluir", [&] { return pergunta(excluir, TMsgDlgType::mtConfirmation, mbYesNo, mrNone); }, "btnNao",
         Qt::Key_Return, mrNo},
        {"excluir", [&] { return pergunta(excluir, TMsgDlgType::mtConfirmation, mbYesNo, mrNone); }, "btnNao",
         Qt::Key_Enter, mrNo},
        {"excluir", [&] { return pergunta(excluir, TMsgDlgType::mtConfirmation, mbYesNo, mrNone); }, "",
         Qt::Key_Return, mrYes},
        {"excluir", [&] { return pergunta(excluir, TMsgDlgType::mtConfirmation, mbYesNo, mrNone); }, "",
         Qt::Key_Escape, mrNo},
        {"sair", [&] { return pergunta(sair, TMsgDlgType::mtCustom, mbYesNo, mrNo); }, "btnSim", Qt::Key_Return,
         mrYes},
        {"sair", [&] { return pergunta(sair, TMsgDlgType::mtCustom, mbYesNo, mrNo); }, "", Qt::Key_Return, mrNo},
        {"aviso", [] { return pergunta("Gravar?", TMsgDlgType::mtWarning, mbYes | mbNo | mbCancel, mrYes); },
         "btnCancelar", Qt::Key_Return, mrCancel},
        {"aviso", [] { return pergunta("Gravar?", TMsgDlgType::mtWarning, mbYes | mbNo | mbCancel, mrYes); },
         "btnNao", Qt::Key_Return, mrNo},
        {"aviso", [] { return pergunta("Gravar?", TMsgDlgType::mtWarning, mbYes | mbNo | mbCancel, mrYes); }, "",
         Qt::Key_Escape, mrCancel},
        {"entrada", entrada, "btnCancelar", Qt::Key_Return, 0},
        {"entrada", entrada, "", Qt::Key_Return, 1},
        {"entrada", entrada, "", Qt::Key_Escape, 0},
        {"confirmação", checkDialog, "btnCancelar", Qt::Key_Return, QDialog::Rejected},
        {"confirmação", checkDialog, "btnConfirmar", Qt::Key_Return, QDialog::Accepted},
        {"confirmação", checkDialog, "", Qt::Key_Escape, QDialog::Rejected},
        {"seletor de pasta", seletorPasta, "BitCancelar", Qt::Key_Return, mrCancel},
        {"diálogo", dialogoSimples, "Descartar", Qt::Key_Return, 11},
        {"diálogo", dialogoSimples, "Voltar", Qt::Key_Enter, 12},
        {"diálogo", dialogoSimples, "edtNome", Qt::Key_Return, 10},
        {"diálogo", dialogoSimples, "", Qt::Key_Escape, QDialog::Rejected},
    };
    for (const auto& c : casos) {
        bool chegou = true;
        QuandoModal([&](QWidget* w) {
            // The keys go where the box put the focus once it is the active window.
            // (No window manager: the main window shown just before may still take the activation.)
            w->activateWindow();
            chegou = QTest::qWaitForWindowActive(w);
            // The focus lands on the box just after its activation.
            if (chegou)
                chegou = QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 2000);
            if (chegou && !c.botao.isEmpty())
                chegou = tabAte(w, c.botao);
            QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : w;
            // The keypad's Enter comes with its modifier.
            QTest::keyClick(foco, c.tecla, c.tecla == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            // A key the box did not take would leave it open: end it with a value no case expects.
            QTimer::singleShot(200, w, [w] {
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                    d->done(-99);
            });
        });
        EXPECT_EQ(c.abre(), c.esperado) << c.caixa << " " << c.botao.toStdString() << " " << c.tecla;
        EXPECT_TRUE(chegou) << c.caixa << " " << c.botao.toStdString();
    }
}

// Outside a dialog too: a push button or a tool button of a main window with the focus is pressed by
// Return; a check box keeps Return for the window (it is ticked by Space).
// No call installs the rule here: the application object got it when it was built.
TEST(TecladoKit, ReturnPressionaBotoesDaJanelaPrincipal) {
    AppTeste();
    QMainWindow janela;
    auto* centro = new QWidget(&janela);
    auto* l = new QHBoxLayout(centro);
    auto* gerar = new QPushButton("Gerar Arquivos", centro);
    gerar->setAutoDefault(false);
    auto* sair = new QToolButton(centro);
    sair->setText("Sair");
    sair->setFocusPolicy(Qt::StrongFocus);
    auto* caixa = new QCheckBox("Pastas Automáticas?", centro);
    for (QWidget* w : std::initializer_list<QWidget*>{gerar, sair, caixa})
        l->addWidget(w);
    janela.setCentralWidget(centro);
    int gerou = 0, saiu = 0;
    QObject::connect(gerar, &QPushButton::clicked, [&] { ++gerou; });
    QObject::connect(sair, &QToolButton::clicked, [&] { ++saiu; });
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));

    gerar->setFocus();
    QTest::keyClick(gerar, Qt::Key_Return);
    QTest::keyClick(gerar, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(gerou, 2);
    // Return with a modifier is someone else's shortcut.
    QTest::keyClick(gerar, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(gerou, 2);
    sair->setFocus();
    QTest::keyClick(sair, Qt::Key_Return);
    EXPECT_EQ(saiu, 1);
    caixa->setFocus();
    QTest::keyClick(caixa, Qt::Key_Return);
    EXPECT_FALSE(caixa->isChecked());
    EXPECT_EQ(gerou + saiu, 3);
}

// A scroll area around check boxes (a list of layouts to choose) is no Tab stop of its own, which
// would show nothing: Tab goes from the box before it straight to its boxes. One with only text
// keeps its stop (the keys scroll it).
TEST(TecladoKit, AreaDeRolagemComControlesNaoEhParada) {
    AppTeste();
    QWidget janela;
    auto* l = new QVBoxLayout(&janela);
    auto* antes = new QLineEdit(&janela);
    l->addWidget(antes);
    auto* lista = new QScrollArea(&janela);
    auto* painel = new QWidget;
    auto* lp = new QVBoxLayout(painel);
    for (const char* nome : {"ckppa", "ckldo"}) {
        auto* c = new QCheckBox(nome, painel);
        c->setObjectName(nome);
        lp->addWidget(c);
    }
    lista->setWidget(painel);
    l->addWidget(lista);
    auto* texto = new QScrollArea(&janela);
    texto->setWidget(new QLabel("Texto longo"));
    l->addWidget(texto);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    antes->setFocus();
    QTest::keyClick(antes, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "ckppa");
    EXPECT_EQ(lista->focusPolicy(), Qt::NoFocus);
    EXPECT_NE(texto->focusPolicy(), Qt::NoFocus);
}
