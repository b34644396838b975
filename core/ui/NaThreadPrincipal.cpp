/*
 * Hands a function to the GUI thread through a queued call and blocks the calling thread until it
 * has run. Caller and GUI thread share one small record, whose mutex settles whether the function
 * starts or the caller gives up first. A global closing flag makes waiting callers give up.
 */
#include "core/ui/NaThreadPrincipal.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace {

std::atomic<bool>& encerrando() {
    static std::atomic<bool> e{false};
    return e;
}

// Held by shared_ptr on both sides, so a queued call that runs after its caller gave up still
// finds abandonada set.
struct Chamada {
    std::mutex m;
    std::condition_variable cv;
    bool iniciada = false;
    bool abandonada = false;
    bool feita = false;
    std::exception_ptr erro;
};

void ligaEncerramento() {
    static std::once_flag uma;
    std::call_once(uma, [] {
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         [] { DefineInterfaceEncerrando(true); });
    });
}

} // namespace

void DefineInterfaceEncerrando(bool e) {
    encerrando() = e;
}

bool InterfaceEncerrando() {
    return encerrando();
}

bool NaThreadPrincipal(const std::function<void()>& f) {
    QCoreApplication* app = QCoreApplication::instance();
    // After the application object is gone a worker must not touch anything of the interface.
    if (!app && encerrando())
        return false;
    // Without an application object the function runs on whichever thread called.
    if (!app || QThread::currentThread() == app->thread()) {
        f();
        return true;
    }
    if (encerrando())
        return false;
    ligaEncerramento();
    auto c = std::make_shared<Chamada>();
    // f is captured by reference, which holds because the caller leaves early only after setting
    // abandonada, and the queued call then returns without touching f.
    QMetaObject::invokeMethod(
        app,
        [c, &f] {
            {
                std::lock_guard<std::mutex> l(c->m);
                if (c->abandonada)
                    return;
                c->iniciada = true;
            }
            try {
                f();
            } catch (...) {
                c->erro = std::current_exception();
            }
            std::lock_guard<std::mutex> l(c->m);
            c->feita = true;
            c->cv.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> l(c->m);
    while (!c->feita) {
        if (encerrando() && !c->iniciada) {
            c->abandonada = true;
            return false;
        }
        // Setting the closing flag does not signal this condition, so the wait wakes every 50 ms
        // to look at it.
        c->cv.wait_for(l, std::chrono::milliseconds(50));
    }
    if (c->erro)
        std::rethrow_exception(c->erro);
    return true;
}
