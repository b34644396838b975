#pragma once
#include <QString>

#include <functional>

class QDialog;
class QWidget;

// Screens the main window opens but that live in layers above the core. Each layer registers its
// screens at start (app/ does it once), so the main window never names them.

// Builds a generator screen; the main window shows it as a maximised child and owns it.
using TFabricaTelaGerador = std::function<QWidget*(QWidget* parent)>;

// Registers the generator screen of one exercise band: 2024 serves every exercise up to 2024,
// 2025 serves 2025, 2026 serves 2026 and every later year. Registering again replaces it.
void RegistraTelaGerador(int exercicioTela, TFabricaTelaGerador fabrica);
// The band of the client's exercise: 2024, 2025 or 2026.
int ExercicioTelaGerador(int exercicioCliente);
// The registered screen of a band; empty when none is registered.
TFabricaTelaGerador TelaGeradorRegistrada(int exercicioTela);

// The entity and responsible-person registers, shown modally.
enum class TCadastro { Entidades, Responsaveis };
using TFabricaCadastro = std::function<QDialog*(QWidget* parent)>;
void RegistraTelaCadastro(TCadastro cadastro, TFabricaCadastro fabrica);
TFabricaCadastro TelaCadastroRegistrada(TCadastro cadastro);
