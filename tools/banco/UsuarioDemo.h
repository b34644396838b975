#pragma once
#include <QByteArray>
#include <QString>

class TFDConnection;

// The demo's accountant, as the suite would hand it over: login "contador", user code "DEMO",
// registered in SENHA with the attachments right ("ANEXOSKV") of the accounting module, so that the
// window finds the documents of laws and works as `gerar` does.
namespace UsuarioDemo {

inline const QString kLogin = QStringLiteral("contador");
inline const QString kNome = QStringLiteral("CONTADOR DA DEMONSTRAÇÃO");
inline const QString kCodigo = QStringLiteral("DEMO");

// The user's SENHA row and its right, with the code scrambled by the default key
// (VORM_CHAVE_PADRAO), as the window looks it up.
void Registra(TFDConnection& conexao);

// The 444-byte hand-over block of the user, scrambled with the hand-over key (VORM_CHAVE_PASSAGEM).
QByteArray Bloco();

} // namespace UsuarioDemo

// A hand-over block with the four values at their slots, each the hexadecimal form of the value
// scrambled with `chave`.
QByteArray BlocoPassagem(const QString& chave, const QString& login, const QString& senha,
                         const QString& nome, const QString& codigo);
