#include "app/ProgramaSinais.h"

#include "core/data/Interrupcao.h"

#include <QMetaObject>

#include <stdexcept>

namespace {

bool g_existe = false;

} // namespace

TSinaisTermino::TSinaisTermino(QObject* parent) : QObject(parent) {
    if (g_existe)
        throw std::logic_error("TSinaisTermino: only one instance");
    g_existe = true;
}

TSinaisTermino::~TSinaisTermino() {
    // Back to the system's default: a signal after this ends the process as usual.
    Interrupcao::RestauraSinais();
    g_existe = false;
}

void TSinaisTermino::Instala() {
    // The notice comes on the signal thread; the event loop takes it from there.
    Interrupcao::InstalaSinais(
        [this](int sinal) {
            QMetaObject::invokeMethod(this, [this, sinal] { emit Recebido(sinal); }, Qt::QueuedConnection);
        },
        Interrupcao::Alcance::Execucao);
}

int TSinaisTermino::CodigoSaida(int codigo) {
    return Interrupcao::Pedida() ? Interrupcao::CodigoSaida() : codigo;
}
