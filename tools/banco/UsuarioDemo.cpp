/*
 * Writes the demo user into a database and builds the block that hands the same user over. Both
 * paths start from the same constants but scramble them with different keys: the table gets the
 * code in binary form, the block gets hexadecimal text. An empty key stops either path with an
 * exception before anything is written or built.
 */
#include "tools/banco/UsuarioDemo.h"

#include "core/data/EvCriptografa.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"

#include <stdexcept>

QByteArray BlocoPassagem(const QString& chave, const QString& login, const QString& senha,
                         const QString& nome, const QString& codigo) {
    const TEvCriptografa crip(chave);
    QByteArray bloco(444, '\0');
    // A slot is one length byte followed by the digits. The login's length sits at 0 and its
    // digits start at 1, with 120 bytes before the next slot at 121; the code's slot at 343 has
    // 100 bytes up to the end.
    const std::pair<int, const QString&> campos[] = {{0, login}, {121, senha}, {222, nome}, {343, codigo}};
    for (const auto& [deslocamento, valor] : campos) {
        const QByteArray hex = crip.TextToCriptoHex(valor).toLatin1();
        bloco[deslocamento] = char(hex.size());
        bloco.replace(deslocamento + 1, hex.size(), hex);
    }
    return bloco;
}

namespace UsuarioDemo {

void Registra(TFDConnection& conexao) {
    const QString chave = chaveCriptografia(ChaveCriptografia::Padrao);
    if (chave.isEmpty())
        throw std::runtime_error("VORM_CHAVE_PADRAO is not set: the demo user cannot be registered");
    const QString codigo = TEvCriptografa(chave).TextToCriptoBin(kCodigo);
    TFDQuery q(&conexao);
    q.ExecSQL(QStringLiteral("INSERT INTO SENHA (CODIGO, LOGIN, NOME, BLOQUEADO) VALUES (:C, :L, :N, 'N')"),
              {codigo, kLogin, kNome});
    q.ExecSQL(QStringLiteral("INSERT INTO PERMISSAO (CODIGO, MODULO, OPCAO, CAD, INC, ALT, EXC) "
                             "VALUES (:C, 'CONTAS', 'ANEXOSKV', 'S', 'S', 'S', 'S')"),
              {codigo});
}

QByteArray Bloco() {
    const QString chave = chaveCriptografia(ChaveCriptografia::Passagem);
    if (chave.isEmpty())
        throw std::runtime_error("VORM_CHAVE_PASSAGEM is not set: the demo user cannot be handed over");
    // The password travels with the user but the module never checks it.
    return BlocoPassagem(chave, kLogin, QStringLiteral("demo"), kNome, kCodigo);
}

} // namespace UsuarioDemo
