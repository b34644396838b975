/*
 * Checks TWait, which runs a piece of work on another thread while a window reports progress, then
 * runs a closing procedure on the interface thread. The tests cover the modal window, the run
 * without a screen, the one inside a panel, a failing work and a program that closes meanwhile.
 * Most hold the work with an atomic flag so that the state in between can be inspected without
 * racing it. Locals captured by reference must outlive the work, so a test whose Start returns
 * early waits for the end before leaving.
 */
#include "KitTeste.h"

#include "core/ui/NaThreadPrincipal.h"
#include "core/ui/Wait.h"

#include <QLabel>
#include <QProgressBar>
#include <QThread>

#include <atomic>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

bool naThreadDaInterface() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

TEST(TWait, JanelaModalMostraOTituloAteOFimDoTrabalho) {
    JanelaPrincipal principal;
    TWait& w = TWait::Create("Baixando o arquivo!");
    // The QPointer turns null when the window is destroyed, which is how the end of the window is
    // seen later.
    QPointer<TFrmWait> janela = w.Form();
    QString tituloVisto;
    bool subVisivel = true;
    int alturaTitulo = 0;
    std::atomic<bool> libera{false};
    // Runs while Start is inside its modal loop. The work spins until libera is set here, so it
    // cannot end before the window has been read.
    QuandoModal([&](QWidget* m) {
        EXPECT_EQ(m, janela.data());
        tituloVisto = janela->lblTitle->text();
        subVisivel = janela->lblSubTitle->isVisible();
        alturaTitulo = janela->lblTitle->height();
        libera = true;
    });
    std::atomic<bool> fim{false};
    bool fimAntesDoRetorno = false;
    // Copying fim inside the closing procedure shows that it ran after the work had ended and
    // before Start returned.
    w.SetFinallyProcess([&] { fimAntesDoRetorno = fim; }).Start([&] {
        while (!libera)
            QThread::msleep(5);
        fim = true;
    });
    // Start returns only after the window closed.
    EXPECT_TRUE(fim);
    EXPECT_TRUE(fimAntesDoRetorno);
    EXPECT_TRUE(janela.isNull());
    EXPECT_EQ(tituloVisto, "Baixando o arquivo!");
    EXPECT_FALSE(subVisivel);
    EXPECT_EQ(alturaTitulo, 48);
}

TEST(TWait, OTrabalhoSoMudaAJanelaPelaThreadDaInterface) {
    JanelaPrincipal principal;
    TWait& w = TWait::Create("Enviando");
    TFrmWait* janela = w.Form();
    const QRect antes = janela->geometry();
    std::vector<bool> mudancasNaInterface;
    // A direct connection runs the slot in the thread that emits, so it records where the change
    // was made. A queued one would run in the interface thread whatever the source and hide a
    // wrong caller.
    QObject::connect(
        janela, &TFrmWait::Alterado, janela, [&] { mudancasNaInterface.push_back(naThreadDaInterface()); },
        Qt::DirectConnection);
    QStringList subtitulos;
    int posicaoFinal = -1, maxFinal = -1;
    bool barraVisivel = false, fimNaInterface = false, trabalhoForaDaInterface = false;
    int vezesFim = 0;
    QRect depois;
    // The procedure set here wins over the one passed to Start at the end of the chain, which
    // would fail the test if it ran.
    w.SetMainProcess([&] {
         trabalhoForaDaInterface = !naThreadDaInterface();
         w.SetSubTitle("Arquivo 1 de 2");
         w.ProgressBar().SetMax(2);
         w.ProgressBar().Step(1);
         // The widgets belong to the interface thread, so the work reads them through Synchronize.
         TWait::Synchronize([&] {
             subtitulos << janela->lblSubTitle->text();
             barraVisivel = janela->pbWait->isVisible();
         });
         w.SetSubTitle("Arquivo 2 de 2").SetWidth(600);
         w.ProgressBar().Step(1);
         TWait::Synchronize([&] {
             subtitulos << janela->lblSubTitle->text();
             posicaoFinal = janela->pbWait->value();
             maxFinal = janela->pbWait->maximum();
             depois = janela->geometry();
         });
     })
        .SetFinallyProcess([&] {
            fimNaInterface = naThreadDaInterface();
            ++vezesFim;
        })
        .Start([] { FAIL() << "only the main procedure runs"; });
    EXPECT_TRUE(trabalhoForaDaInterface);
    EXPECT_EQ(subtitulos, (QStringList{"Arquivo 1 de 2", "Arquivo 2 de 2"}));
    EXPECT_TRUE(barraVisivel);
    EXPECT_EQ(posicaoFinal, 2);
    EXPECT_EQ(maxFinal, 2);
    EXPECT_EQ(depois.width(), 600);
    // The window widens around its centre: from 400 to 600 it grows by 200, half of it to the
    // left.
    EXPECT_EQ(depois.left(), antes.left() - 100);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(mudancasNaInterface.empty());
    for (bool b : mudancasNaInterface)
        EXPECT_TRUE(b);
    EXPECT_TRUE(fimNaInterface);
    EXPECT_EQ(vezesFim, 1);
}

TEST(TWait, ErroDoTrabalhoApareceUmaVezEOFimAindaRoda) {
    JanelaPrincipal principal;
    // Answers the error box, which would otherwise wait for a user.
    RespondeDialogos resp;
    std::vector<size_t> caixasNoFim;
    TWait::Create("Compactando")
        .SetFinallyProcess([&] { caixasNoFim.push_back(resp.pedidos.size()); })
        .Start([] { throw std::runtime_error("Disco cheio"); });
    ASSERT_EQ(resp.pedidos.size(), 1u);
    EXPECT_EQ(resp.pedidos[0].texto, "Disco cheio");
    EXPECT_EQ(resp.pedidos[0].tipo, TMsgDlgType::mtError);
    // One entry means the closing procedure ran once; its value 1 means the error box had already
    // been answered for by then.
    EXPECT_EQ(caixasNoFim, std::vector<size_t>{1});
}

TEST(TWait, SemJanelaVoltaLogoEFechaNaInterfaceDepoisDoTrabalho) {
    JanelaPrincipal principal;
    std::atomic<bool> libera{false};
    std::vector<QString> ordem;
    // Guards ordem, which is written from the work's thread and from the interface thread.
    std::mutex m;
    bool fimNaInterface = false;
    TWait::Create("Enviando")
        .SetShowScreen(false)
        .SetMainProcess([&] {
            while (!libera)
                QThread::msleep(5);
            std::lock_guard<std::mutex> l(m);
            ordem.push_back("trabalho");
        })
        .SetFinallyProcess([&] {
            fimNaInterface = naThreadDaInterface();
            std::lock_guard<std::mutex> l(m);
            ordem.push_back("fim");
        })
        .Start();
    // Read without the lock because the work cannot write before libera is set.
    EXPECT_TRUE(ordem.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    libera = true;
    ASSERT_TRUE(Espera([&] {
        std::lock_guard<std::mutex> l(m);
        return ordem.size() == 2;
    }));
    EXPECT_EQ(ordem, (std::vector<QString>{"trabalho", "fim"}));
    EXPECT_TRUE(fimNaInterface);
}

TEST(TWait, DentroDeUmPainelEscureceOPainelEAJanelaSaiNoFim) {
    JanelaPrincipal principal;
    QWidget painel(&principal.janela);
    painel.setGeometry(0, 0, 600, 400);
    painel.show();
    std::atomic<bool> libera{false};
    TWait& w = TWait::Create("Baixando");
    QPointer<TFrmWait> janela = w.Form();
    bool fim = false;
    // With a panel to block, Start comes back while the work is still held, so the checks below
    // see the window open.
    w.SetBlockControl(&painel).SetFinallyProcess([&] { fim = true; }).Start([&] {
        while (!libera)
            QThread::msleep(5);
    });
    ASSERT_FALSE(janela.isNull());
    EXPECT_EQ(janela->parentWidget(), &painel);
    // Centred in the panel: (600 - 400) / 2 is 100 across, and 145 above and below leaves 110 for
    // the window's height.
    EXPECT_EQ(janela->pos(), QPoint(100, 145));
    EXPECT_EQ(painel.findChildren<QWidget*>("BlockUI").size(), 1);
    libera = true;
    ASSERT_TRUE(Espera([&] { return fim; }));
    EXPECT_TRUE(janela.isNull());
    EXPECT_TRUE(painel.findChildren<QWidget*>("BlockUI").isEmpty());
}

TEST(TWait, TrabalhoSemFimNaoPrendeOProgramaQueFecha) {
    JanelaPrincipal principal;
    std::atomic<bool> paraDeVez{false};
    std::atomic<int> voltas{0};
    std::atomic<bool> terminou{false};
    TWait& w = TWait::Create("Esperando");
    QuandoModal([](QWidget* m) {
        // What closing the program does: the interface is going, the modal loops end.
        DefineInterfaceEncerrando(true);
        // The dialog is the timer's context, so the call is dropped if the dialog goes first.
        QTimer::singleShot(50, m, [m] { static_cast<QDialog*>(m)->reject(); });
    });
    w.Start([&] {
        // Each turn asks for a change of the window. If that call waited for an interface that is
        // going away, voltas would stop growing.
        while (!paraDeVez) {
            w.SetSubTitle(QString::number(voltas));
            ++voltas;
            QThread::msleep(2);
        }
        terminou = true;
    });
    // Start came back; the work goes on without waiting for the interface.
    const int agora = voltas;
    EXPECT_TRUE(Espera([&] { return voltas > agora + 20; }, 3000));
    EXPECT_TRUE(TWait::Cancelado());
    // The work holds references to these locals, so it has to finish before the test returns.
    paraDeVez = true;
    ASSERT_TRUE(Espera([&] { return bool(terminou); }, 3000));
    // The flag is global; left on, it would make later tests run as if the program were closing.
    DefineInterfaceEncerrando(false);
}
