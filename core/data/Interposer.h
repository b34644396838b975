#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Process-wide flags of the data-access classes, set once at start from the command line.
// Developer mode: the second argument equals the developer switch (a setting; when unset, developer
// mode cannot be entered). IgnoraPK: the third argument is exactly "ignorapk".
namespace Interposer {
void Init(const QStringList& arguments, const QString& developerSwitch);
bool ModoDesenvolvedor();
bool IgnoraPK();
// The second command-line argument equals the developer switch (used by the client dataset's check).
bool SegundoArgumentoEhChave();
QString ChaveDesenvolvedor();
// The second command-line argument as given (empty when there is none).
QString SegundoArgumento();
// Key columns ("PK_..." and "DB") lose their required flag unless in developer mode without "ignorapk".
bool RelaxaChaves();
// Where developer-mode notices go (a message box in the application; tests capture them).
void setMensagem(std::function<void(const QString&)> sink);
void Mensagem(const QString& text);
} // namespace Interposer
