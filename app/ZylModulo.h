#pragma once
#include <QByteArray>
#include <QString>

// The logged-in user handed over by the suite's main program: a 444-byte block of four short
// strings (a length byte, then that many characters, Windows-1252), each the hexadecimal form of
// a value scrambled with the hand-over key. The block arrives in a file named on the command line
// ("-" for standard input); the file must be a regular file of the running user that nobody else
// can read or write, with no other name (hard link), and it is deleted after reading. Values are
// never logged.
class TfrmZylModulo {
public:
    static constexpr int kTamanhoBloco = 444;

    struct Slot {
        int deslocamento;
        int limite;
    };
    static constexpr Slot kLogin{0, 120};
    static constexpr Slot kSenha{121, 100};
    static constexpr Slot kNome{222, 120};
    static constexpr Slot kCodigo{343, 100};

    // Deciphers the block: a short block gives empty slots past its end, a length byte larger than
    // its slot is read only up to the slot's end, and each value is cut to the slot's limit.
    void WMCopyData(const QByteArray& bloco);

    // Reads the block from `arquivo` (or standard input for "-") and deciphers it. False, with the
    // reason in `erro` and the values left as they were, when the file is refused or unreadable.
    // A file of this user is deleted whether it was accepted or not.
    bool LeArquivo(const QString& arquivo, QString* erro = nullptr);

    const QString& Login() const { return m_login; }
    const QString& Senha() const { return m_senha; }
    const QString& Nome() const { return m_nome; }
    const QString& Codigo() const { return m_codigo; }

private:
    QString m_login, m_senha, m_nome, m_codigo;
};
