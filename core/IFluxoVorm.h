#pragma once
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The document-flow integration as the core sees it. The attachments layer implements it and
// registers how it is built; the main window builds it once on a pool thread at start and
// publishes it here. Readers treat "none" as no document-flow integration (not built yet, no
// builder registered, or the build failed).
class IFluxoVorm {
public:
    virtual ~IFluxoVorm() = default;
    virtual bool Integrado() = 0;
    // The flags a generation reads to choose the attachment source and the signing mode.
    virtual bool HabilitaServidorArquivos() { return false; }
    virtual bool IntegradoAPIArquivos() { return false; }
    virtual bool AssinarDocumentos() { return false; }
    // A stored document of the file store; nothing when there is none (never raises).
    virtual std::optional<QByteArray> DownloadArquivo(qint64 id) {
        (void)id;
        return std::nullopt;
    }
};

// Builds the client from the accounting database path and the user's login and password; may
// raise (the start-up task swallows it).
using TFabricaFluxoVorm = std::function<std::shared_ptr<IFluxoVorm>(
    const QString& dataBase, const QString& login, const QString& senha)>;
void DefineFabricaFluxoVorm(TFabricaFluxoVorm fabrica);
TFabricaFluxoVorm FabricaFluxoVorm();

// The published client; safe to read and write from any thread.
std::shared_ptr<IFluxoVorm> FluxoVorm();
void DefineFluxoVorm(std::shared_ptr<IFluxoVorm> fluxo);
