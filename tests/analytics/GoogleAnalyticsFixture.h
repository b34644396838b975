/*
 * Runs each analytics test against replaced data sources, a temporary settings folder and, once
 * Servidor() is called, a local collection server. The sources are lambdas over the fixture's
 * fields, so a test changes login, cidade or conectado and the next read sees the new value. The
 * client is process-wide, so SetUp releases the one left before and TearDown releases it again
 * before putting the saved sources back.
 */
#pragma once
#include "ServidorColeta.h"
#include "support/QtApp.h"

#include "analytics/GoogleAnalytics.h"
#include "core/data/IniFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A client that talks to a fake collection server, with its own settings folder, a logged-in user
// and a connection; each test changes what it needs.
class GoogleAnalyticsTeste : public ::testing::Test {
protected:
    void SetUp() override {
        AppTeste();
        TGoogleAnalytics::Libera();
        fFontesAntes = FontesGoogleAnalytics();
        ASSERT_TRUE(pasta.isValid());
        fConfigAntes = qgetenv("VORM_CONFIG_DIR");
        qputenv("VORM_CONFIG_DIR", pasta.path().toUtf8());
        auto& f = FontesGoogleAnalytics();
        f.MeasurementId = [] { return QStringLiteral("G-TESTE12345"); };
        // Empty until Servidor() is called, which leaves the client without an address.
        f.Endereco = [this] { return servidor ? servidor->Endereco() : QString(); };
        f.Login = [this] { return login; };
        f.Cidade = [this] { return cidade; };
        f.Estado = [] { return QStringLiteral("RO"); };
        f.Conectado = [this] { return conectado.load(); };
    }
    void TearDown() override {
        // Released while the fields and the server still exist, because the replaced sources hold
        // a pointer to this fixture.
        TGoogleAnalytics::Libera();
        FontesGoogleAnalytics() = fFontesAntes;
        qputenv("VORM_CONFIG_DIR", fConfigAntes);
    }

    void Servidor(int status = 204, std::chrono::milliseconds atraso = {}) {
        servidor = std::make_unique<TServidorColeta>(status, atraso);
    }
    std::shared_ptr<TGoogleAnalytics> Cliente() {
        return std::dynamic_pointer_cast<TGoogleAnalytics>(GoogleAnalyticsInstance());
    }
    // Waits for every hit thread of the client to end.
    static void EsperaHits(const std::shared_ptr<TGoogleAnalytics>& c) {
        // Waits at most 500 x 10 ms, about five seconds. A failed ASSERT leaves only this helper,
        // not the test that called it.
        for (int i = 0; i < 500 && c->HitsEmCurso() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(c->HitsEmCurso(), 0);
    }
    QString Ini(const QString& chave) const {
        // The default tells a missing key from one stored empty.
        return TIniFile(pasta.filePath("VORM.INI")).ReadString("analytics", chave, "<ausente>");
    }
    void GravaIni(const QString& chave, const QString& valor) {
        TIniFile(pasta.filePath("VORM.INI")).WriteString("analytics", chave, valor);
    }

    QTemporaryDir pasta;
    std::unique_ptr<TServidorColeta> servidor;
    QString login = QStringLiteral("maria");
    QString cidade = QStringLiteral("Porto Velho");
    // Atomic, so that a hit thread may read it while the test changes it.
    std::atomic<bool> conectado{true};

private:
    TFontesGoogleAnalytics fFontesAntes;
    QByteArray fConfigAntes;
};
