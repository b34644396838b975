/*
 * Holds the process-wide document-flow builder, guarded by a mutex, and the published client, an
 * atomic shared pointer whose readers keep their copy alive when another is published.
 */
#include "core/IFluxoVorm.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex& mutexFabrica() {
    static std::mutex m;
    return m;
}

TFabricaFluxoVorm& fabrica() {
    static TFabricaFluxoVorm f;
    return f;
}

std::atomic<std::shared_ptr<IFluxoVorm>>& publicado() {
    static std::atomic<std::shared_ptr<IFluxoVorm>> p;
    return p;
}

} // namespace

void DefineFabricaFluxoVorm(TFabricaFluxoVorm f) {
    std::lock_guard lock(mutexFabrica());
    fabrica() = std::move(f);
}

TFabricaFluxoVorm FabricaFluxoVorm() {
    std::lock_guard lock(mutexFabrica());
    // Returned as a copy, so the builder runs without holding the lock.
    return fabrica();
}

std::shared_ptr<IFluxoVorm> FluxoVorm() {
    return publicado().load();
}

void DefineFluxoVorm(std::shared_ptr<IFluxoVorm> fluxo) {
    publicado().store(std::move(fluxo));
}
