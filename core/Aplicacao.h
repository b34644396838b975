#pragma once
#include <QString>

#include <functional>
#include <stdexcept>

// How the application core asks the application to end, and the check of the Firebird client
// library. The user interface plugs in its own way of quitting at start; tests plug in recorders.
// Until something is plugged in, the end of the application is the end of the process.

// Raised after the end of the application was asked, so that nothing of a start that cannot go on
// runs afterwards. The exception handler shows nothing for it.
class EAplicacaoFinalizada : public std::runtime_error {
public:
    explicit EAplicacaoFinalizada(int codigo)
        : std::runtime_error("application finished"), m_codigo(codigo) {}
    int codigo() const { return m_codigo; }

private:
    int m_codigo;
};

void DefineFinalizaAplicacao(std::function<void(int codigo)> finaliza);
// Asks the application to end with that exit code, then raises EAplicacaoFinalizada.
[[noreturn]] void FinalizaAplicacao(int codigo);

// Whether the Firebird client library can be loaded (checked before every main connection).
// Tests may replace the check.
void DefineVerificaBibliotecaCliente(std::function<bool()> verifica);
bool BibliotecaClienteDisponivel();
