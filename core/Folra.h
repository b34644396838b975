#pragma once
#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>

// Where the suite's PDF signing tool ("Folra.exe", a separate program of the suite) is found and
// what the module tells it. One instance per process, created on first use.
class TFolraConfigSingleton {
public:
    static TFolraConfigSingleton& GetInstance();
    // Always raises: the instance is reached through GetInstance.
    [[noreturn]] static void Create();

    QString Sistema() const { return QStringLiteral("VORM8"); }
    bool Requerido() const { return true; }
    QString Instalador() const { return QStringLiteral("VORM Auxiliares BPL/DLL (bpl.exe)"); }
    // "cache" in the module's work folder, created when missing.
    const QString& PastaTemporaria() const { return m_pastaTemporaria; }
    // The tool's folder, with a trailing "/": the folder of setting VORM_FOLRA (the tool's full
    // path), or the executable's folder.
    const QString& PastaInstalacao() const { return m_pastaInstalacao; }
    const QString& NomePrograma() const { return m_programa; }

private:
    TFolraConfigSingleton();
    QString m_pastaTemporaria;
    QString m_pastaInstalacao;
    QString m_programa;
};

class TclRep {
public:
    // Runs the tool in `pasta` with the parameters as one scrambled argument and answers what it
    // printed. A tool that cannot be started, passes the time limit (setting VORM_FOLRA_TEMPO,
    // seconds, default 300; then it is killed) or ends with an error code without answering "OK"
    // gives a message that callers, expecting "OK", report as the failure. The wait flag has no
    // effect: it always waits.
    static void getFolra(const QString& pasta, const QJsonObject& parametros, QString& resposta,
                         bool aguarda = true);
    // Each UTF-16 unit of the text xor-ed with the key's unit at the same position (the key
    // repeated), in upper-case hexadecimal of at least two digits.
    static QString Embaralha(const QString& texto, const QString& chave);
    // The key shared with the tool: setting VORM_CHAVE_FOLRA.
    static QString Chave();
    // The four-part file version of a program (its fixed version block, as the suite's build
    // writes it); nothing when the file has none.
    static std::optional<std::array<quint32, 4>> VersaoArquivo(const QString& caminho);
    // "Folra" and the version's four numbers in two digits each (the last two of a larger one):
    // 1.0.3.12 gives "Folra01000312.exe".
    static QString NomeVersionado(const std::array<quint32, 4>& versao);
    // The program that runs: the copy of the tool named after its version, made when missing, so
    // the installer can replace the tool while a copy runs. The tool itself runs when the module
    // started with the developer switch as its first argument, when the tool carries no version
    // or when the copy cannot be made in its folder.
    static QString ProgramaExecutado(const QString& pasta, const QString& programa);
};

// A folder for the files handed to the signing tool (the certificate, the document, the signed
// copy): made fresh in the temporary folder with mode 0700, its files written with mode 0600 from
// their creation, removed with everything in it when the object goes. Raises std::runtime_error
// when the folder cannot be made.
class TPastaPrivadaFolra {
public:
    TPastaPrivadaFolra();
    ~TPastaPrivadaFolra();
    TPastaPrivadaFolra(const TPastaPrivadaFolra&) = delete;
    TPastaPrivadaFolra& operator=(const TPastaPrivadaFolra&) = delete;
    const QString& Caminho() const { return m_caminho; }
    // Writes the bytes whole as `nome` in the folder (EGravaArquivo on failure); answers its path.
    QString Grava(const QString& nome, const QByteArray& bytes) const;

private:
    QString m_caminho;
};

// Starts the signing tool with these parameters and answers its output (trimmed "OK" in any case
// means success). When "debug.enabled" exists in the temporary folder the parameters are also
// written to "folra-params.json" there, with the certificate password as "*****".
QString ExecutarFolra(const QJsonObject& parametros);
