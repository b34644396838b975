#include "core/Aplicacao.h"

#include <QLibrary>

#include <cstdlib>

namespace {

std::function<void(int)>& finaliza() {
    static std::function<void(int)> f;
    return f;
}

std::function<bool()>& verifica() {
    static std::function<bool()> f;
    return f;
}

bool carregaCliente() {
    // The versioned name is what the runtime package installs; the plain one comes with the
    // development files or a hand-made install.
    for (const auto& [nome, versao] : {std::pair{"fbclient", 2}, std::pair{"fbclient", -1}}) {
        QLibrary lib(QString::fromLatin1(nome));
        if (versao >= 0)
            lib.setFileNameAndVersion(QString::fromLatin1(nome), versao);
        if (lib.load())
            return true; // the program links the library anyway, so it stays loaded
    }
    return false;
}

} // namespace

void DefineFinalizaAplicacao(std::function<void(int)> f) {
    finaliza() = std::move(f);
}

void FinalizaAplicacao(int codigo) {
    if (!finaliza())
        std::exit(codigo);
    finaliza()(codigo);
    throw EAplicacaoFinalizada(codigo);
}

void DefineVerificaBibliotecaCliente(std::function<bool()> f) {
    verifica() = std::move(f);
}

bool BibliotecaClienteDisponivel() {
    return verifica() ? verifica()() : carregaCliente();
}
