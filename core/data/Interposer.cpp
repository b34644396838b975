/*
 * Keeps the start-up command-line flags and the notice sink in plain globals that the getters read
 * back. Nothing is locked, so Init and setMensagem must run before other threads start.
 */
#include "core/data/Interposer.h"

namespace {
bool g_dev = false;
bool g_ignoraPk = false;
QString g_switch;
QString g_segundo;
std::function<void(const QString&)> g_sink;
} // namespace

namespace Interposer {

void Init(const QStringList& arguments, const QString& developerSwitch) {
    g_switch = developerSwitch;
    g_segundo = arguments.value(1);
    // Testing the switch for emptiness first keeps an unset switch from matching an empty second
    // argument.
    g_dev = !developerSwitch.isEmpty() && arguments.size() > 1 && arguments.at(1) == developerSwitch;
    g_ignoraPk = arguments.size() > 2 && arguments.at(2) == QLatin1String("ignorapk");
}

bool ModoDesenvolvedor() { return g_dev; }
bool IgnoraPK() { return g_ignoraPk; }
bool SegundoArgumentoEhChave() { return g_dev; }
QString ChaveDesenvolvedor() { return g_switch; }
QString SegundoArgumento() { return g_segundo; }
bool RelaxaChaves() { return !g_dev || g_ignoraPk; }
void setMensagem(std::function<void(const QString&)> sink) { g_sink = std::move(sink); }
void Mensagem(const QString& text) {
    if (g_sink)
        g_sink(text);
}

} // namespace Interposer
