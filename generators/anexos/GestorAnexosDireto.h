#pragma once
#include "generators/common/PedidoGeracao.h"
#include "generators/layouts/familias/Anexos.h"

#include <functional>

class IKvFileManagerProvedorArquivos;
class TKvFileManager;
class TClientDataSet;

// A run's view of the direct attachments manager of one record.
class TGestorAnexosDireto : public IGestorAnexos {
public:
    // `compartilhado`: where the managers of one run keep their common storage; a failure empties
    // it, so that the next manager opens the store afresh.
    using TProvedorCompartilhado = std::shared_ptr<std::shared_ptr<IKvFileManagerProvedorArquivos>>;
    TGestorAnexosDireto(std::unique_ptr<TKvFileManager> gestor,
                        TProvedorCompartilhado compartilhado = nullptr);
    ~TGestorAnexosDireto() override;
    std::optional<QByteArray> GetArquivo(qint64 id) override;

private:
    std::unique_ptr<TKvFileManager> m_gestor;
    TProvedorCompartilhado m_compartilhado;
    std::unique_ptr<TClientDataSet> m_cds; // one stored document at a time
};

// Builds the managers of a run over the direct provider (the record is never registered here). The
// managers it builds share one connection to the store, kept while the builder lives: a manager per
// record would otherwise open the database again for every document.
TCriaGestorAnexos CriaGestorAnexosDireto();

// The user's attachments right: "ANEXOSKV" of the module with access to the register.
bool PermissaoAnexosUsuario();

// Registers the module's configuration and events classes of the attachments manager.
void RegistraClassesAnexos();

// The document-flow integration published at start, or nullptr when there is none (yet).
std::shared_ptr<IFluxoAnexos> FluxoAnexosPublicado();

// Where the runs of the running module take documents from: the suite's file-server parameter, the
// given right (by default the logged user's "ANEXOSKV"), the direct manager and the document-flow
// integration.
TFontesAnexos FontesAnexosDoModulo(std::function<bool()> permissao = PermissaoAnexosUsuario);
