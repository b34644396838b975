/*
 * Fetches the Firebird master and dispatcher interfaces once, on first use, and keeps them in
 * process-wide pointers that the accessors return. That first use also registers an exit handler,
 * which shuts the engine down unless skipping was requested by then. Status holders take their
 * status from the same master and turn a failed call into an EDatabaseError.
 */
#include "core/data/FbClient.h"

#include "core/data/DatabaseError.h"

#include <ibase.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

using namespace Firebird;

namespace FbClient {

namespace {
IMaster* g_master = nullptr;
IProvider* g_provider = nullptr;
std::once_flag g_once;
std::atomic<bool> g_skipShutdown{false};

void shutdownEngine() {
    // The embedded engine must be told to stop, or the process can hang at exit.
    if (g_provider && !g_skipShutdown) {
        CheckStatusWrapper st(g_master->getStatus());
        g_provider->shutdown(&st, 0, fb_shutrsn_app_stopped);
        st.dispose();
    }
}

void init() {
    g_master = fb_get_master_interface();
    g_provider = g_master->getDispatcher();
    std::atexit(shutdownEngine);
}
} // namespace

IMaster* master() {
    std::call_once(g_once, init);
    return g_master;
}

IUtil* util() { return master()->getUtilInterface(); }

IProvider* provider() {
    // Called for its effect: g_provider stays null until init has run.
    master();
    return g_provider;
}

void skipShutdownAtExit() { g_skipShutdown = true; }

bool available() { return master() != nullptr && provider() != nullptr; }

QString rootDirectory() {
    return QString::fromLocal8Bit(master()->getConfigManager()->getRootDirectory());
}

Status::Status() : m_status(master()->getStatus()), m_wrapper(m_status) {}
Status::~Status() { m_status->dispose(); }

bool Status::failed() const {
    return (const_cast<CheckStatusWrapper&>(m_wrapper).getState() & IStatus::STATE_ERRORS) != 0;
}

void Status::check() {
    if (!failed())
        return;
    char buf[2048];
    util()->formatStatus(buf, sizeof buf, &m_wrapper);
    // Points into the wrapper's status, so the code and SQLSTATE are copied out before
    // clearException resets it.
    const intptr_t* v = m_wrapper.getErrors();
    long code = 0;
    if (v && v[0] == isc_arg_gds)
        code = long(v[1]);
    char state[FB_SQLSTATE_SIZE] = {};
    fb_sqlstate(state, reinterpret_cast<const ISC_STATUS*>(v));
    const QString msg = QString::fromUtf8(buf).trimmed();
    m_wrapper.clearException();
    throw EDatabaseError(msg, code, QString::fromLatin1(state));
}

unsigned charsetId(const QString& name) {
    // Trimming and upper-casing come first, so " utf8 " gives 4; a name that matches no test, such
    // as "LATIN1", ends at 53.
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("UTF8"))
        return 4;
    if (n == QLatin1String("NONE") || n.isEmpty())
        return 0;
    if (n == QLatin1String("ISO8859_1"))
        return 21;
    return 53; // WIN1252
}

} // namespace FbClient
