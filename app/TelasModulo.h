#pragma once
#include "generators/2026/frmGerador2026.h"

#include <QString>

#include <optional>

class QWidget;

// Plugs the screens of the layers above the core into the main window's registry
// (core/ui/TelasRegistradas.h): the generator screens of 2025 and of 2026 and later, with the
// module's entity search and folder picker. Exercise bands without a screen yet keep the placeholder.
void RegistraTelasModulo();

// The entity search over a backdrop; nothing when the user goes back.
std::optional<TEntidadeGerador> PesquisaEntidade(QWidget* pai);
// The folder picker over a backdrop, opening at `atual` (or its nearest existing parent); the
// chosen folder when it exists, else empty.
QString EscolhePasta(QWidget* pai, const QString& atual = {});
