// The process-wide client: its settings keys, its identity within a run.
#include "GoogleAnalyticsFixture.h"

TEST_F(GoogleAnalyticsTeste, UmClientePorProcessoComOUsuarioDoMomento) {
    auto a = GoogleAnalyticsInstance();
    login = "joao";
    // The login changes between the two calls and b is the same object as a, so getting the
    // instance again must refresh the user id of the client that already exists.
    auto b = GoogleAnalyticsInstance();
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(b->UserID(), "joao");
    EXPECT_EQ(b->AppInfo()->AppName(), "Ramox");
    EXPECT_EQ(b->AppInfo()->AppVersion(), "8.26.1.0");
    // New on the existing client only changes its ids.
    const QString cid = a->ClienteID();
    auto c = TGoogleAnalytics::New("G-OUTRO00000", "ana");
    EXPECT_EQ(c.get(), a.get());
    EXPECT_EQ(a->GooglePropertyID(), "G-OUTRO00000");
    EXPECT_EQ(a->UserID(), "ana");
    EXPECT_EQ(a->ClienteID(), cid);
}

TEST_F(GoogleAnalyticsTeste, ChavesDaSecaoAnalyticsGravadasUmaVez) {
    Servidor();
    auto c = Cliente();
    EXPECT_EQ(Ini("cidade"), "Porto Velho");
    EXPECT_EQ(Ini("estado"), "RO");
    EXPECT_EQ(Ini("pais"), "Brasil");
    EXPECT_EQ(Ini("first_open"), "N");
    // The stored key already says N for the next start, while the client that wrote it keeps its
    // own first visit flag until a session starts.
    EXPECT_TRUE(c->PrimeiraVisita());

    // A later change of the client record does not reach the keys already written.
    TGoogleAnalytics::Libera();
    cidade = "Ariquemes";
    c = Cliente();
    EXPECT_EQ(Ini("cidade"), "Porto Velho");
    // The rebuilt client reads the N left by the first one.
    EXPECT_FALSE(c->PrimeiraVisita());
    c->ScreenView("x");
    const auto pedidos = servidor->Espera(1);
    ASSERT_EQ(pedidos.size(), 1u);
    // The place comes from the stored keys, so the hit still carries Porto Velho although the
    // source now answers Ariquemes.
    EXPECT_EQ(pedidos[0].valor("geoid"), "Porto%20Velho,RO,Brasil");
}

TEST_F(GoogleAnalyticsTeste, FirstOpenSLigaAPrimeiraVisitaEmCadaInicio) {
    // Only an upper-case S turns the flag on: the comparison is case-sensitive and an unknown
    // value such as X counts as no.
    const std::pair<const char*, bool> casos[] = {{"S", true}, {"N", false}, {"s", false}, {"X", false}};
    for (const auto& [valor, esperado] : casos) {
        // Releasing comes before writing the key, so that Cliente() builds a client that reads it.
        TGoogleAnalytics::Libera();
        GravaIni("first_open", valor);
        EXPECT_EQ(Cliente()->PrimeiraVisita(), esperado) << valor;
        EXPECT_EQ(Ini("first_open"), valor); // read, never rewritten
    }
}

TEST_F(GoogleAnalyticsTeste, SemEnderecoDeColetaNenhumaURL) {
    // Two blanks stand for a source that answers without a usable address; the path must not be
    // joined to them.
    FontesGoogleAnalytics().Endereco = [] { return QStringLiteral("  "); };
    EXPECT_EQ(Cliente()->URL(), "");
    TGoogleAnalytics::Libera();
    FontesGoogleAnalytics().Endereco = [] { return QStringLiteral("https://coleta.exemplo"); };
    EXPECT_EQ(Cliente()->URL(), "https://coleta.exemplo/g/collect");
}
