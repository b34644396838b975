/*
 * Ties page-view reporting to an object's lifetime, testing the collection address at each view
 * rather than once at the start.
 */
#include "analytics/SessaoGoogleAnalytics.h"

#include "analytics/Conectividade.h"
#include "analytics/GoogleAnalytics.h"
#include "core/ui/Form.h"

namespace {

bool configurado() {
    const auto& endereco = FontesGoogleAnalytics().Endereco;
    return endereco && !endereco().trimmed().isEmpty();
}

} // namespace

TSessaoGoogleAnalytics::TSessaoGoogleAnalytics() {
    IniciaEstadoRede();
    DefinePageView([](const QString& pagina, const QString& titulo) {
        if (configurado())
            GoogleAnalyticsInstance()->PageView(pagina, titulo);
    });
}

TSessaoGoogleAnalytics::~TSessaoGoogleAnalytics() {
    // The hook goes first, so no later page view asks for the instance being released.
    DefinePageView({});
    TGoogleAnalytics::Libera();
}
