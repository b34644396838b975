#include "core/DMFixture.h"
#include "core/ui/UiTeste.h"

#include "app/Principal.h"
#include "app/ZylModulo.h"
#include "core/DM.h"
#include "core/IFluxoVorm.h"
#include "core/data/Interposer.h"
#include "core/ui/TelasRegistradas.h"
#include "tools/banco/UsuarioDemo.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>

namespace {

// The two keys must match what SetUp hands over under VORM_CHAVE_PASSAGEM and VORM_CHAVE_PADRAO:
// the first builds the user block in usuario(), the second encodes the rows of SENHA.
const char* kChavePassagem = "Pz4!";
const char* kChavePadrao = "Mq7$";

// Feeds the user through WMCopyData, as a block, instead of setting fields. The password is fixed
// at "senha-1", the value the user test expects in vSenhaUsuario.
TfrmZylModulo usuario(const QString& login, const QString& nome, const QString& codigo) {
    TfrmZylModulo z;
    z.WMCopyData(BlocoPassagem(kChavePassagem, login, "senha-1", nome, codigo));
    return z;
}

// Notes that a screen received its close event.
class FiltroFechamento : public QObject {
public:
    // The filter is a child of the screen it watches and dies with it; the flag belongs to the
    // test and must outlive both.
    FiltroFechamento(bool* fechou, QObject* pai) : QObject(pai), m_fechou(fechou) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Close)
            *m_fechou = true;
        // False lets the event go on to the screen, which therefore still closes.
        return false;
    }

private:
    bool* m_fechou;
};

// The 2026 generator screen stands in as a plain widget that notes when it is closed.
void RegistraTelaQueAvisaFechamento(bool& fechou) {
    // The factory keeps a reference to the caller's flag, so it must not be called once that flag
    // is gone; TearDown replaces it with an empty one.
    RegistraTelaGerador(2026, [&fechou](QWidget* pai) {
        auto* w = new QWidget(pai);
        w->installEventFilter(new FiltroFechamento(&fechou, w));
        return w;
    });
}

class PrincipalTest : public DMFixture {
protected:
    void SetUp() override {
        DMFixture::SetUp();
        AppTeste();
        guarda("VORM_CHAVE_PASSAGEM", kChavePassagem);
        guarda("VORM_CHAVE_PADRAO", kChavePadrao);
        guarda("VORM_WORK_DIR", (tmp.path() + "/trabalho/").toUtf8());
        QDir().mkpath(tmp.path() + "/trabalho");
        // These variables outlast a test, so a user left by an earlier one would show up in the
        // next.
        for (QString* v : {&vNomeUsuario, &vLoginUsuario, &vChaveUsuario, &vSenhaUsuario, &vCodigoUsuario})
            v->clear();
    }
    void TearDown() override {
        // Empty factories drop the lambdas of the finished test, some of which refer to its local
        // variables.
        for (int ano : {2024, 2025, 2026})
            RegistraTelaGerador(ano, {});
        DefineFabricaFluxoVorm({});
        DefineFluxoVorm(nullptr);
        Interposer::Init({}, {});
        DMFixture::TearDown();
    }
    // The accounting database of 2026 with the client's exercise and extra rows.
    void base(const QString& exercicio, const QString& dados = {}) {
        // Only MEXER follows the argument; the database stays that of 2026. base("2031") thus
        // gives a client in exercise 2031 inside the 2026 database. The extra text follows a
        // semicolon, so it must be complete SQL statements.
        criaContabil("2026", "INSERT INTO CADCLI (EST, MEXER, EMPRESA, PCASP) VALUES ('RO', '" + exercicio +
                                 "', 1, 'S');" + dados);
        settingsAno("2026");
    }
    // Uses a connection of its own, closed before returning, so a test can change rows before its
    // TDM exists. The values are bound as parameters, which keeps encoded text from being read as
    // SQL.
    static void executa(const QString& caminho, const QString& sql, const QVariantList& valores) {
        TFDConnection c;
        c.DatabaseName = caminho;
        c.UserName = TempDatabase::user();
        c.Password = TempDatabase::password();
        c.CharacterSet = "WIN1252";
        TFDQuery q(&c);
        q.ExecSQL(sql, valores);
        c.Close();
    }
    static QString telaAberta(TFrmPrincipal& w) {
        return w.Filho() && w.Filho()->widget() ? w.Filho()->widget()->objectName() : QString();
    }

    RespondeDialogos dialogos;
};

} // namespace

TEST_F(PrincipalTest, GerarArquivosAbreATelaDoExercicio) {
    struct Caso {
        QString exercicio;
        QString tela;
    };
    // The year is captured by value, because the factories run after this loop has ended.
    for (int ano : {2024, 2025, 2026})
        RegistraTelaGerador(ano, [ano](QWidget* pai) {
            auto* w = new QWidget(pai);
            w->setObjectName(QString("Gerador%1").arg(ano));
            return w;
        });
    const QString caminho = bases + "ARQ2026/VORM2026.FDB";
    base("2026");
    // Exercises outside 2024 to 2026 fall to the nearest end: 2019 opens the screen of 2024 and
    // 2031 that of 2026.
    for (const Caso& c :
         {Caso{"2019", "Gerador2024"}, Caso{"2024", "Gerador2024"}, Caso{"2025", "Gerador2025"},
          Caso{"2026", "Gerador2026"}, Caso{"2031", "Gerador2026"}}) {
        // The row changes before this round's TDM and window exist, so both start from the new
        // exercise.
        executa(caminho, "UPDATE CADCLI SET MEXER = :MEXER", {c.exercicio});
        TDM dm;
        TFrmPrincipal w(TfrmZylModulo{});
        w.show();
        QTest::mouseClick(w.PnGerar, Qt::LeftButton);
        EXPECT_EQ(telaAberta(w), c.tela) << c.exercicio.toStdString();
        EXPECT_TRUE(w.Filho()->isMaximized());
        EXPECT_EQ(w.Centro->currentWidget(), w.AreaFilhos); // background hidden

        // A second press closes the open screen and opens a new one.
        QPointer<QWidget> primeira = w.Filho()->widget();
        QTest::mouseClick(w.PnGerar, Qt::LeftButton);
        EXPECT_TRUE(primeira.isNull());
        EXPECT_EQ(w.AreaFilhos->subWindowList().size(), 1);
        EXPECT_EQ(telaAberta(w), c.tela);
    }
}

TEST_F(PrincipalTest, SemTelaRegistradaAbreUmaProvisoriaComOExercicio) {
    base("2031");
    TDM dm;
    TFrmPrincipal w(TfrmZylModulo{});
    w.show();
    w.PnGerarClick();
    ASSERT_EQ(telaAberta(w), "TelaGeradorProvisoria");
    // The two years differ on purpose: the screen is the one for 2026, the last available, while
    // the client's exercise is 2031. The label has to show both.
    EXPECT_EQ(w.Filho()->widget()->property("exercicioTela").toInt(), 2026);
    const QString texto = w.Filho()->widget()->findChild<QLabel*>()->text();
    EXPECT_TRUE(texto.contains("2026") && texto.contains("2031")) << texto.toStdString();
}

TEST_F(PrincipalTest, SairFechaATelaAbertaSemPerguntarDepoisPergunta) {
    base("2026");
    TDM dm;
    TFrmPrincipal w(TfrmZylModulo{});
    QSignalSpy termina(&w, &TFrmPrincipal::Terminar);
    w.show();
    w.PnGerarClick();
    ASSERT_NE(w.Filho(), nullptr);

    // With a screen open, the button closes just that screen and brings the background back; the
    // question belongs to a press with nothing open.
    QTest::mouseClick(w.SbSair, Qt::LeftButton);
    EXPECT_TRUE(dialogos.pedidos.empty());
    EXPECT_EQ(w.Filho(), nullptr);
    EXPECT_TRUE(w.AreaFilhos->subWindowList().isEmpty());
    EXPECT_EQ(w.Centro->currentWidget(), w.PCenter);

    // The answers are taken in order: "No" for the next press, "Yes" for the one after it.
    dialogos.respostas = {mrNo, mrYes};
    QTest::mouseClick(w.SbSair, Qt::LeftButton);
    ASSERT_EQ(dialogos.pedidos.size(), 1u);
    const TPedidoDialogo& p = dialogos.pedidos[0];
    EXPECT_EQ(p.texto, "Deseja sair do Sistema?");
    EXPECT_EQ(p.titulo, QString::fromUtf8("Atenção"));
    EXPECT_EQ(p.botoes, mbYesNo);
    EXPECT_EQ(p.padrao, mrNo);
    EXPECT_FALSE(p.comIcone);
    EXPECT_EQ(termina.count(), 0); // "No" keeps the module running
    EXPECT_TRUE(w.isVisible());

    QTest::mouseClick(w.SbSair, Qt::LeftButton);
    EXPECT_EQ(termina.count(), 1);
}

TEST_F(PrincipalTest, FecharAJanelaFechaATelaAberta) {
    base("2026");
    TDM dm;
    // Declared before the window so that it is still there when the window destroys the screen and
    // its filter.
    bool fechou = false;
    RegistraTelaQueAvisaFechamento(fechou);
    TFrmPrincipal w(TfrmZylModulo{});
    w.show();
    w.PnGerarClick();
    w.close();
    EXPECT_TRUE(fechou); // the screen saw its close, not just its destruction
    EXPECT_EQ(w.Filho(), nullptr);
}

TEST_F(PrincipalTest, TituloComOMarcadorTrazDataEVersao) {
    base("2026");
    TDM dm;
    // Without the marker file in the work folder the title stays empty.
    EXPECT_EQ(TFrmPrincipal(TfrmZylModulo{}).windowTitle(), "");

    // Spelled in another case, as on the Windows side.
    QFile marcador(tmp.path() + "/trabalho/RAMOX8_ZI72_2024.EXE");
    ASSERT_TRUE(marcador.open(QIODevice::WriteOnly));
    marcador.close();
    ASSERT_TRUE(marcador.open(QIODevice::ReadWrite));
    // The time is set on the open file and nothing is written afterwards that could move it. Day 4
    // and month 3 differ, so 04/03/2025 in the title also proves that the day comes first.
    ASSERT_TRUE(marcador.setFileTime(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7)),
                                     QFileDevice::FileModificationTime));
    marcador.close();
    EXPECT_EQ(TFrmPrincipal(TfrmZylModulo{}).windowTitle(),
              QString::fromUtf8("VORM 8.0 - MÓDULO TCE-RO - Atualizado dia 04/03/2025 05:06:07   Versão : ") +
                  VORM_VERSION);
}

TEST_F(PrincipalTest, UsuarioRecebidoECodigoDaTabelaSenha) {
    // SENHA holds the code and the permission encoded with the standard key. The user arrives with
    // the plain "USR01", and the window must publish the encoded form found in the table.
    const TEvCriptografa crip(kChavePadrao);
    const QString codigoBanco = crip.TextToCriptoBin(u"USR01");
    const QString permissaoBanco = crip.TextToCriptoBin(u"ABC");
    base("2026");
    executa(bases + "ARQ2026/VORM2026.FDB",
            "INSERT INTO SENHA (CODIGO, PERMISSAO) VALUES (:CODIGO, :PERMISSAO)",
            {codigoBanco, permissaoBanco});
    TDM dm;

    struct Caso {
        const char* nome;
        QString login, nomeUsuario, codigo;
        bool desenvolvedor;
        QString esperado;
    };
    // The administrator and developer cases carry "USR01", which has a row, so an empty result
    // there means the lookup was skipped, not that it found nothing.
    const std::vector<Caso> casos = {
        {"usuário com linha", "ana", "ANA LIMA", "USR01", false, codigoBanco},
        {"usuário sem linha", "bia", "BIA", "USR99", false, ""},
        {"administrador não consulta", "rezuzi", "REZUZI", "USR01", false, ""},
        {"código vazio não consulta", "ana", "ANA LIMA", "", false, ""},
        {"modo desenvolvedor não consulta", "ana", "ANA LIMA", "USR01", true, ""},
    };
    for (const Caso& c : casos) {
        // Without this the code found in the first case would still be there for the cases that
        // expect none.
        vCodigoUsuario.clear();
        // Developer mode depends on the second argument being equal to the key. Init runs in every
        // round, with or without that argument, so the mode does not carry over.
        Interposer::Init(c.desenvolvedor ? QStringList{"vorm", "chave-dev"} : QStringList{"vorm"},
                         "chave-dev");
        TFrmPrincipal w(usuario(c.login, c.nomeUsuario, c.codigo));
        EXPECT_EQ(vCodigoUsuario, c.esperado) << c.nome;
        EXPECT_EQ(dm.GET_USUARIO(), c.esperado) << c.nome;
        EXPECT_EQ(vLoginUsuario, c.login) << c.nome;
        EXPECT_EQ(vChaveUsuario, c.codigo) << c.nome;
        EXPECT_EQ(vSenhaUsuario, "senha-1") << c.nome;
        EXPECT_EQ(w.RzUser->text(), c.nomeUsuario) << c.nome;
        EXPECT_EQ(dm.Crip.Text(), c.codigo) << c.nome;
        if (c.esperado == codigoBanco) {
            EXPECT_EQ(w.Crip.Text(), "ABC") << c.nome; // the permission text, unscrambled
        }
    }
    EXPECT_TRUE(dialogos.pedidos.empty());
    EXPECT_TRUE(caixas.empty());
}

namespace {

// Keeps the database name the factory received, so the test can compare it with the one the TDM is
// connected to.
class FluxoFalso : public IFluxoVorm {
public:
    explicit FluxoFalso(QString db) : dataBase(std::move(db)) {}
    bool Integrado() override { return true; }
    QString dataBase;
};

} // namespace

TEST_F(PrincipalTest, TarefaDeInicioPublicaOClienteDoFluxoOuNada) {
    base("2026");
    TDM dm;
    QString login;
    DefineFabricaFluxoVorm([&login](const QString& db, const QString& l, const QString&) {
        login = l;
        return std::make_shared<FluxoFalso>(db);
    });
    {
        TFrmPrincipal w(usuario("ana", "ANA", ""));
        // The start task runs in the global pool; waiting here makes it finish before the window
        // goes and before the test reads login and the published flow.
        QThreadPool::globalInstance()->waitForDone();
    }
    auto fluxo = std::dynamic_pointer_cast<FluxoFalso>(FluxoVorm());
    ASSERT_NE(fluxo, nullptr);
    EXPECT_EQ(fluxo->dataBase, dm.Conexao.DatabaseName);
    EXPECT_EQ(login, "ana");

    // Removes the flow of the first half, so that the null at the end shows the failed factory
    // published nothing.
    DefineFluxoVorm(nullptr);
    // The return type is written out because a body that only throws would be deduced as void.
    DefineFabricaFluxoVorm([](const QString&, const QString&, const QString&) -> std::shared_ptr<IFluxoVorm> {
        throw std::runtime_error("serviço fora do ar");
    });
    {
        TFrmPrincipal w(TfrmZylModulo{});
        QThreadPool::globalInstance()->waitForDone();
    }
    EXPECT_EQ(FluxoVorm(), nullptr);
}

namespace {

// A screen in the middle of a run: it refuses to close while `recusa` holds.
class TelaOcupada : public QWidget {
public:
    using QWidget::QWidget;
    bool recusa = true;

protected:
    // An ignored close event makes close() return false and leaves the widget open, which is how
    // the screen tells the window to keep it.
    void closeEvent(QCloseEvent* e) override {
        if (recusa)
            e->ignore();
        else
            e->accept();
    }
};

} // namespace

TEST_F(PrincipalTest, TelaQueRecusaFecharNaoEhDestruida) {
    base("2026");
    TDM dm;
    RegistraTelaGerador(2026, [](QWidget* pai) { return new TelaOcupada(pai); });
    TFrmPrincipal w(TfrmZylModulo{});
    QSignalSpy termina(&w, &TFrmPrincipal::Terminar);
    w.show();
    w.PnGerarClick();
    // TelaOcupada declares no Q_OBJECT, hence dynamic_cast. The QPointer turns null by itself if
    // the screen is destroyed, so the checks below never touch a dead widget.
    QPointer<TelaOcupada> tela = dynamic_cast<TelaOcupada*>(w.Filho()->widget());
    ASSERT_FALSE(tela.isNull());

    // Neither a new screen, nor the exit button, nor closing the window destroys it under its run.
    w.PnGerarClick();
    QTest::mouseClick(w.SbSair, Qt::LeftButton);
    w.close();
    // Runs whatever the three attempts left in the event queue, so that a delayed close would also
    // show.
    QCoreApplication::processEvents();
    ASSERT_FALSE(tela.isNull());
    EXPECT_EQ(w.Filho()->widget(), tela.data());
    EXPECT_EQ(w.AreaFilhos->subWindowList().size(), 1);
    EXPECT_TRUE(dialogos.pedidos.empty());
    EXPECT_EQ(termina.count(), 0);
    EXPECT_TRUE(w.isVisible());

    // Once the run is over it closes as usual.
    tela->recusa = false;
    QTest::mouseClick(w.SbSair, Qt::LeftButton);
    EXPECT_TRUE(tela.isNull());
    EXPECT_EQ(w.Filho(), nullptr);
    EXPECT_EQ(w.Centro->currentWidget(), w.PCenter);
}

namespace {

// Renders the widget itself, so other windows do not matter; x = 0 at half the height falls on the
// left edge, where the focus frame is drawn.
QRgb pixel(QWidget* w, int x, int y) {
    return w->grab().toImage().pixel(x, y);
}

} // namespace

TEST_F(PrincipalTest, GerarArquivosEEntidadesSeAlcancamPeloTeclado) {
    base("2026");
    TDM dm;
    RegistraTelaGerador(2026, [](QWidget* pai) {
        auto* w = new QWidget(pai);
        w->setObjectName("Gerador2026");
        return w;
    });
    int cadastros = 0;
    RegistraTelaCadastro(TCadastro::Entidades, [&cadastros](QWidget* pai) {
        ++cadastros;
        auto* d = new QDialog(pai);
        // The dialog rejects itself as soon as an event loop runs, otherwise its modal loop would
        // wait for a user.
        QTimer::singleShot(0, d, &QDialog::reject);
        return d;
    });
    TFrmPrincipal w(TfrmZylModulo{});
    w.show();
    w.activateWindow();
    // Qt reports a focus widget only while a window of the program is active, and the key presses
    // below depend on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // Tab walks from wherever the focus starts to the first navigation button.
    const auto tabAte = [&](QWidget* alvo) {
        // Twenty presses at most, so an unreachable target gives false instead of an endless loop.
        // The focus is read again for each press because it moves.
        for (int i = 0; i < 20 && QApplication::focusWidget() != alvo; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Tab);
        return QApplication::focusWidget() == alvo;
    };
    ASSERT_TRUE(tabAte(w.PnGerar));
    // The focus shows: a white frame where an unfocused button has its own colour.
    EXPECT_EQ(pixel(w.PnGerar, 0, w.PnGerar->height() / 2), qRgb(255, 255, 255));
    EXPECT_NE(pixel(w.PnEntidades, 0, w.PnEntidades->height() / 2), qRgb(255, 255, 255));

    // "Configurações" opens from the keyboard, then "Entidades" is the next stop.
    QAbstractButton* grupos[2] = {};
    // The group headers are found by caption; an entry stays null when no button matches, which
    // the assertions catch before use.
    for (QAbstractButton* b : w.RzGroupBar2->findChildren<QAbstractButton*>())
        for (int i : {0, 1})
            if (b->text() == w.RzGroupBar2->itemText(i))
                grupos[i] = b;
    ASSERT_NE(grupos[1], nullptr);
    // Taken before Tab reaches the header, as the picture to compare the focused one with.
    const QImage semFoco = grupos[1]->grab().toImage();
    ASSERT_TRUE(tabAte(grupos[1]));
    EXPECT_NE(grupos[1]->grab().toImage(), semFoco); // the header shows it has the focus
    QTest::keyClick(grupos[1], Qt::Key_Space);
    ASSERT_TRUE(tabAte(w.PnEntidades));
    QTest::keyClick(w.PnEntidades, Qt::Key_Space);
    EXPECT_EQ(cadastros, 1);
    // No window manager gives the main window back its activation after the dialog.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Puts the focus at a known stop after the dialog; from there Tab goes forward and round to
    // the first group.
    w.PnEntidades->setFocus();

    // And back to "Gerador XML" and its button.
    ASSERT_NE(grupos[0], nullptr);
    ASSERT_TRUE(tabAte(grupos[0]));
    QTest::keyClick(grupos[0], Qt::Key_Space);
    ASSERT_TRUE(tabAte(w.PnGerar));
    QTest::keyClick(w.PnGerar, Qt::Key_Space);
    EXPECT_EQ(telaAberta(w), "Gerador2026");
    // TearDown resets just the generator screens, and this factory refers to the local counter, so
    // it is removed here.
    RegistraTelaCadastro(TCadastro::Entidades, {});
}

TEST_F(PrincipalTest, SairMantemALegendaVisivelSobOMouse) {
    base("2026");
    TDM dm;
    TFrmPrincipal w(TfrmZylModulo{});
    w.show();
    QApplication::processEvents();
    // The style draws the hover look for a button the mouse is over.
    w.SbSair->setAttribute(Qt::WA_UnderMouse, true);
    const QImage img = w.SbSair->grab().toImage();
    // A point near the corner, away from the caption, stands for the background. Lightness runs
    // from 0 to 255, so below 128 is dark.
    const QColor fundo = img.pixelColor(2, 2);
    EXPECT_LT(fundo.lightness(), 128) << fundo.name().toStdString();
    int claros = 0;
    // Counts the pixels lighter than 200; a caption drawn in a dark colour would leave the count
    // near zero.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            claros += img.pixelColor(x, y).lightness() > 200 ? 1 : 0;
    EXPECT_GT(claros, 5); // the white caption is there, on the dark background
}

TEST_F(PrincipalTest, EncerrarFechaODialogoAbertoEATelaESaiSemPerguntar) {
    base("2026");
    TDM dm;
    bool fechou = false;
    RegistraTelaQueAvisaFechamento(fechou);
    TFrmPrincipal w(TfrmZylModulo{});
    QSignalSpy termina(&w, &TFrmPrincipal::Terminar);
    w.show();
    w.PnGerarClick();
    // Declared after the window, so it is destroyed first and the parent does not delete an object
    // on the stack.
    QDialog aberto(&w);
    // The timer fires inside the loop of exec() below, so Encerra() meets a dialog that is really
    // open; the Rejected result shows that it closed it.
    QTimer::singleShot(0, &w, &TFrmPrincipal::Encerra);
    EXPECT_EQ(aberto.exec(), QDialog::Rejected);
    // Terminar may come before exec() returns, and wait() sees only later signals, so the count is
    // looked at first.
    EXPECT_TRUE(termina.count() == 1 || termina.wait(5000));
    EXPECT_TRUE(fechou);
    EXPECT_EQ(w.Filho(), nullptr);
    EXPECT_TRUE(dialogos.pedidos.empty()); // the system asked: no "Deseja sair do Sistema?"
}

// The window opens on "Gerar Arquivos"; Tab goes round every stop and each one shows that it has
// the focus (no invisible stop).
TEST_F(PrincipalTest, AbreEmGerarArquivosECadaParadaMostraOFoco) {
    base("2026");
    TDM dm;
    TFrmPrincipal w(TfrmZylModulo{});
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), w.PnGerar);

    std::vector<QWidget*> paradas;
    // Stops when Tab returns to the first widget, or after 30 stops if it never does; the
    // assertion after the loop tells the two apart.
    for (QWidget* f = QApplication::focusWidget(); f && paradas.size() < 30;) {
        paradas.push_back(f);
        QTest::keyClick(f, Qt::Key_Tab);
        f = QApplication::focusWidget();
        if (f == paradas.front())
            break;
    }
    ASSERT_EQ(QApplication::focusWidget(), w.PnGerar);
    QStringList nomes;
    // The names serve the checks and their messages; a widget without an object name is listed by
    // its class.
    for (QWidget* p : paradas)
        nomes << (p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                            : p->objectName());
    EXPECT_TRUE(nomes.contains("SbSair")) << nomes.join(' ').toStdString();
    for (size_t i = 0; i < paradas.size(); ++i) {
        QWidget* p = paradas[i];
        // The focus is parked on the following stop while the unfocused picture is taken. The
        // remainder wraps round: with 3 stops, the last one (i = 2) uses stop 0.
        QWidget* outra = paradas[(i + 1) % paradas.size()];
        outra->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage sem = p->grab().toImage();
        // The reason is given as Tab because a style may draw the focus frame only when it came
        // from the keyboard.
        p->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_NE(p->grab().toImage(), sem)
            << nomes[int(i)].toStdString() << " of " << nomes.join(' ').toStdString();
    }
}
