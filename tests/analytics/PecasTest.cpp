// The pieces of a hit that need no server: the parameter list, the address encoding, the routing
// tables read for the connectivity test and the invoker.
#include "analytics/Conectividade.h"
#include "analytics/GoogleAnalytics.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

TEST(ListaParametros, DefinirSubstituiNoLugarERemoveComValorVazio) {
    TListaParametros l;
    l.Define("a", "1");
    l.Define("b", "2");
    l.Define("c", "3");
    l.Define("a", "9"); // keeps its place
    l.Define("b", "");  // removed
    l.Define("d", "");  // never added
    EXPECT_EQ(l.Junta(), "a=9&c=3");
    // An event's own list keeps empty values; they are dropped only when the hit is built.
    l.Adiciona("e", "");
    EXPECT_EQ(l.Junta(), "a=9&c=3&e=");
    EXPECT_TRUE(l.Contem("e"));
    EXPECT_EQ(TListaParametros().Junta(), "");
}

TEST(CodificaEndereco, SoCaracteresForaDoIntervaloEOsReservados) {
    const struct {
        QString entrada;
        QByteArray esperado;
    } casos[] = {
        {"http://h:1/g/collect?dl=A B", "http://h:1/g/collect?dl=A%20B"},
        {"?x=São", "?x=S%C3%A3o"},
        {"?x=Guaporé€", "?x=Guapor%C3%A9%E2%82%AC"},
        {"?x=\t\r\n", "?x=%09%0D%0A"},
        {"?x=*<>#{}|\\^[]`\"", "?x=%2A%3C%3E%23%7B%7D%7C%5C%5E%5B%5D%60%22"},
        // "%" followed by two hex digits is taken as already encoded.
        {"?x=%41%e9%zz%4", "?x=%41%e9%25zz%254"},
        {"?x=100%", "?x=100%25"},
        {"?a=1&b=2+3;/:@!$'(),~.-_=", "?a=1&b=2+3;/:@!$'(),~.-_="},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CodificaEndereco(c.entrada), c.esperado) << c.entrada.toStdString();
}

TEST(Conectividade, RotaPadraoAtivaForaDoLoopback) {
    const QString cabecalho =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const struct {
        const char* linhas;
        bool esperado;
    } ipv4[] = {
        {"eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", true},
        {"eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", false}, // local network only
        {"lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        {"eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", false}, // not up
        {"", false},
    };
    for (const auto& c : ipv4)
        EXPECT_EQ(TemRotaPadraoIPv4(cabecalho + c.linhas), c.esperado) << c.linhas;
    // Without the header line the first route would be taken for it.
    EXPECT_FALSE(TemRotaPadraoIPv4("eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"));

    const QString zero(32, '0');
    const struct {
        QString linha;
        bool esperado;
    } ipv6[] = {
        {zero + " 00 " + zero +
             " 00 fe800000000000000000000000000001 00000400 00000001 00000000 00000003 eth0",
         true},
        // The kernel's "unreachable" default on the loopback.
        {zero + " 00 " + zero + " 00 " + zero + " ffffffff 00000001 00000000 00200200 lo", false},
        {zero + " 00 " + zero + " 00 " + zero + " ffffffff 00000001 00000000 00000201 eth0", false},
        {"fe800000000000000000000000000000 40 " + zero + " 00 " + zero +
             " 00000100 00000001 00000000 00000001 eth0",
         false},
    };
    for (const auto& c : ipv6)
        EXPECT_EQ(TemRotaPadraoIPv6(c.linha + "\n"), c.esperado) << c.linha.toStdString();
}

namespace {

// Counts its runs and their threads. Each run waits (a little) for `juntos` runs to be under way,
// so that the threads compared are alive together: an ended thread's id may be given to the next.
class TComandoContado : public ICommand {
public:
    explicit TComandoContado(std::shared_ptr<std::atomic<int>> juntos = {}) : juntos(std::move(juntos)) {}
    ICommand& Execute() override {
        {
            std::lock_guard trava(m);
            threads.insert(std::this_thread::get_id());
            ++execucoes;
        }
        if (juntos) {
            ++*juntos;
            for (int i = 0; i < 200 && *juntos < 2; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return *this;
    }
    std::mutex m;
    std::set<std::thread::id> threads;
    int execucoes = 0;
    std::shared_ptr<std::atomic<int>> juntos;
};

} // namespace

TEST(Invoker, CadaComandoUmaVezNumaThreadPropria) {
    auto hits = std::make_shared<THitsEmCurso>();
    auto juntos = std::make_shared<std::atomic<int>>(0);
    auto a = std::make_shared<TComandoContado>(juntos);
    auto b = std::make_shared<TComandoContado>(juntos);
    TGoogleAnalyticsInvoker::New(hits)->Add(a).Add(b).Execute();
    ASSERT_TRUE(hits->Encerra(std::chrono::seconds(5)));
    EXPECT_EQ(a->execucoes, 1);
    EXPECT_EQ(b->execucoes, 1);
    ASSERT_EQ(a->threads.size(), 1u);
    ASSERT_EQ(b->threads.size(), 1u);
    EXPECT_NE(*a->threads.begin(), *b->threads.begin());
    EXPECT_NE(*a->threads.begin(), std::this_thread::get_id());
}
