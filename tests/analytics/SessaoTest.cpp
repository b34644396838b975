// Analytics plugged into the module: forms report (the exception handler does not), the GUI never waits
// for the collection server, and the program leaves promptly whatever the server does.
#include "GoogleAnalyticsFixture.h"

#include "analytics/SessaoGoogleAnalytics.h"
#include "core/Aplicacao.h"
#include "core/Dialogo.h"
#include "core/data/DatabaseError.h"
#include "core/frmAppException.h"
#include "core/ui/Form.h"
#include "support/MensagensSimples.h"

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class TFrmTesteAnalytics : public TForm {
    Q_OBJECT
};

// A server that accepts and closes at once, or that never accepts at all.
class TServidorMudo {
public:
    explicit TServidorMudo(bool fechaLogo) {
        fSocket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fSocket, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fSocket, 16);
        socklen_t n = sizeof a;
        getsockname(fSocket, reinterpret_cast<sockaddr*>(&a), &n);
        fPorta = ntohs(a.sin_port);
        if (fechaLogo)
            fThread = std::thread([this] {
                for (int c; (c = accept(fSocket, nullptr, nullptr)) >= 0;)
                    close(c);
            });
    }
    ~TServidorMudo() {
        shutdown(fSocket, SHUT_RDWR);
        close(fSocket);
        if (fThread.joinable())
            fThread.join();
    }
    QString Endereco() const { return QStringLiteral("http://127.0.0.1:%1").arg(fPorta); }

private:
    int fSocket = -1;
    int fPorta = 0;
    std::thread fThread;
};

struct Mensagens {
    Mensagens() {
        CapturaMensagens([this](const QString& t, const QString&, TIconeMensagem) { textos << t; });
    }
    ~Mensagens() { CapturaMensagens({}); }
    QStringList textos;
};

} // namespace

TEST_F(GoogleAnalyticsTeste, FormularioChegaComoHitEAExcecaoNaoEEnviada) {
    Servidor();
    TSessaoGoogleAnalytics sessao;
    Mensagens mensagens;
    TFrmTesteAnalytics f;
    f.show();
    TfrmAppException::Instancia().AppException(
        EDatabaseError("violation of PRIMARY or UNIQUE KEY constraint \"PK_CLI\" on table \"CLIENTES\"\n"
                       "-Problematic key value is (\"CPF\" = '12345678901')",
                       335544665));
    TfrmAppException::Instancia().AppException(std::runtime_error("falha"));
    // The user still sees both messages.
    ASSERT_EQ(mensagens.textos.size(), 2);
    EXPECT_TRUE(mensagens.textos[0].contains("12345678901"));

    // The page view arrives; the errors send nothing, now or a little later.
    const auto pedidos = servidor->Espera(1);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].valor("en"), "page_view");
    EXPECT_EQ(pedidos[0].valor("dl"), "TFrmTesteAnalytics");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto todos = servidor->Pedidos();
    ASSERT_EQ(todos.size(), 1u);
    EXPECT_EQ(todos[0].alvo.find("12345678901"), std::string::npos);
}

TEST_F(GoogleAnalyticsTeste, SemEnderecoNadaECriadoNemEnviado) {
    Servidor();
    FontesGoogleAnalytics().Endereco = [] { return QString(); };
    TSessaoGoogleAnalytics sessao;
    Mensagens mensagens;
    TFrmTesteAnalytics f;
    f.show();
    TfrmAppException::Instancia().AppException(std::runtime_error("falha"));
    EXPECT_EQ(mensagens.textos.size(), 1);
    EXPECT_EQ(Ini("cidade"), "<ausente>"); // no client was created
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(servidor->Pedidos().size(), 0u);
}

TEST_F(GoogleAnalyticsTeste, HitQueFalhaNaoEscondeAMensagemDoErro) {
    // A blank measurement id makes every hit raise; the form and the handler carry on.
    FontesGoogleAnalytics().MeasurementId = [] { return QString(); };
    Servidor();
    TSessaoGoogleAnalytics sessao;
    Mensagens mensagens;
    TFrmTesteAnalytics f;
    f.show();
    EXPECT_TRUE(f.isVisible());
    TfrmAppException::Instancia().AppException(std::runtime_error("falha"));
    ASSERT_EQ(mensagens.textos.size(), 1);
    EXPECT_EQ(mensagens.textos[0], "O seguinte erro ocorreu...\rErro:falha");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(servidor->Pedidos().size(), 0u);
}

TEST_F(GoogleAnalyticsTeste, RajadaDeFormulariosNaoPrendeAInterfaceEOFimNaoEspera) {
    Servidor(204, std::chrono::milliseconds(6000));
    auto cliente = Cliente();
    QElapsedTimer relogio;
    {
        TSessaoGoogleAnalytics sessao;
        relogio.start();
        for (int i = 0; i < 40; ++i) {
            TFrmTesteAnalytics f;
            f.show();
            f.close();
        }
        EXPECT_LT(relogio.elapsed(), 1000);
        ASSERT_GE(servidor->Espera(1).size(), 1u);
        EXPECT_GT(cliente->HitsEmCurso(), 0); // the server is still answering
        relogio.restart();
    } // end of the program
    EXPECT_LT(relogio.elapsed(), 1500);
    // The hits left over give up instead of waiting for the answers.
    relogio.restart();
    EsperaHits(cliente);
    EXPECT_LT(relogio.elapsed(), 2500);
}

// At the end the hits in flight get up to 500 ms: a collector that answers at once receives the
// hits started just before; one that keeps them waiting holds the end for those 500 ms, never more.
TEST_F(GoogleAnalyticsTeste, NoFimOsHitsEmCursoTemAte500Ms) {
    for (const int atraso : {0, 5000}) {
        SCOPED_TRACE(atraso);
        TGoogleAnalytics::Libera();
        Servidor(204, std::chrono::milliseconds(atraso));
        auto cliente = Cliente();
        const size_t hits = 4;
        for (size_t i = 0; i < hits; ++i)
            cliente->ScreenView(QStringLiteral("tela%1").arg(i));
        if (atraso > 0) {
            ASSERT_EQ(servidor->Espera(hits).size(), hits); // every request waits for its answer
        }
        QElapsedTimer relogio;
        relogio.start();
        TGoogleAnalytics::Libera();
        const qint64 decorrido = relogio.elapsed();
        if (atraso == 0) {
            EXPECT_EQ(servidor->Pedidos().size(), hits);
            EXPECT_EQ(cliente->HitsEmCurso(), 0);
        } else {
            EXPECT_GE(decorrido, 490);
            EsperaHits(cliente); // the rest gave up
        }
        EXPECT_LT(decorrido, 1000);
    }
}

TEST_F(GoogleAnalyticsTeste, ServidorQueFalhaFechaOuSeCalaNaoPrendeNemDerruba) {
    enum class Tipo { Erro500, Fecha, Mudo };
    for (const Tipo tipo : {Tipo::Erro500, Tipo::Fecha, Tipo::Mudo}) {
        std::unique_ptr<TServidorMudo> mudo;
        if (tipo == Tipo::Erro500) {
            Servidor(500);
        } else {
            servidor.reset();
            mudo = std::make_unique<TServidorMudo>(tipo == Tipo::Fecha);
            FontesGoogleAnalytics().Endereco = [e = mudo->Endereco()] { return e; };
        }
        auto cliente = Cliente();
        QElapsedTimer relogio;
        relogio.start();
        cliente->PageView("TFrmX", "TFrmX").Exception("x", false);
        EXPECT_LT(relogio.elapsed(), 200);
        if (tipo != Tipo::Mudo) {
            EsperaHits(cliente);
        } else {
            // Let the requests go out, so that the end finds them waiting for an answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            EXPECT_EQ(cliente->HitsEmCurso(), 2);
        }
        relogio.restart();
        TGoogleAnalytics::Libera();
        EXPECT_LT(relogio.elapsed(), 1000);
        EsperaHits(cliente);
        if (tipo == Tipo::Erro500) {
            EXPECT_EQ(servidor->Pedidos().size(), 2u);
        }
        FontesGoogleAnalytics().Endereco = [this] { return servidor ? servidor->Endereco() : QString(); };
    }
}

#include "SessaoTest.moc"
