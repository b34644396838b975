/*
 * Gives a generator run its attachment sources: file managers on a direct connection, the user's
 * permission and the published document flow. FontesAnexosDoModulo bundles them as callables.
 * Managers made by one factory share a file provider, which a failed read or construction discards
 * so that a later manager does not reuse it.
 */
#include "generators/anexos/GestorAnexosDireto.h"

#include "attachments/direct/KvFileManager.h"
#include "attachments/direct/KvFileManagerEventos.h"
#include "core/DM.h"
#include "core/IFluxoVorm.h"
#include "core/RotinasGerais.h"
#include "core/data/ClientDataSet.h"
#include "generators/common/GeradorBase.h"

TGestorAnexosDireto::TGestorAnexosDireto(std::unique_ptr<TKvFileManager> gestor,
                                         TProvedorCompartilhado compartilhado)
    : m_gestor(std::move(gestor)), m_compartilhado(std::move(compartilhado)),
      m_cds(std::make_unique<TClientDataSet>()) {
    m_cds->Name = QStringLiteral("CdsGetArquivoFileManager");
}

TGestorAnexosDireto::~TGestorAnexosDireto() = default;

std::optional<QByteArray> TGestorAnexosDireto::GetArquivo(qint64 id) {
    // The dataset serves every call, so the previous result is closed first; the early returns
    // below leave it open.
    m_cds->Close();
    try {
        m_gestor->GetArquivo(*m_cds, id);
    } catch (...) {
        // Empties the slot shared with the factory, not just this manager's pointer to it.
        if (m_compartilhado)
            m_compartilhado->reset();
        throw;
    }
    // No row and null content both mean no file; content that is present but empty comes back as
    // an empty array.
    if (m_cds->IsEmpty())
        return std::nullopt;
    TField& conteudo = m_cds->FieldByName(u"CONTEUDO_ARQ");
    if (conteudo.IsNull())
        return std::nullopt;
    // Taken out before the dataset is closed.
    QByteArray bytes = conteudo.AsVariant().toByteArray();
    m_cds->Close();
    return bytes;
}

TCriaGestorAnexos CriaGestorAnexosDireto() {
    // Held by the returned function and by each manager it makes, so the slot lives as long as any
    // of them.
    auto compartilhado = std::make_shared<std::shared_ptr<IKvFileManagerProvedorArquivos>>();
    return [compartilhado](const TRegistroAnexos& r) -> std::unique_ptr<IGestorAnexos> {
        std::unique_ptr<TKvFileManager> gestor;
        try {
            gestor = std::make_unique<TKvFileManager>(r.tabela, r.campo, r.pastaRaiz, r.chave,
                                                      TKvFileManagerConexao::Direta, false, *compartilhado);
        } catch (...) {
            compartilhado->reset();
            throw;
        }
        // The first manager fills the slot, also after a reset; later ones receive that provider
        // through the constructor.
        if (!*compartilhado)
            *compartilhado = gestor->ProvedorArquivos();
        return std::make_unique<TGestorAnexosDireto>(std::move(gestor), compartilhado);
    };
}

bool PermissaoAnexosUsuario() {
    if (!DM)
        return false;
    QString modulo = DM->GET_MODULO().toUpper();
    // These three modules use the permission registered under CONTAS.
    if (modulo == u"BORDERO" || modulo == u"PRINCIPAL" || modulo == u"PPA")
        modulo = QStringLiteral("CONTAS");
    TPermissaoUsuarioVorm p;
    CarregaPermissaoUsuario(DM->GET_USUARIO(), modulo, QStringLiteral("ANEXOSKV"), p);
    // Only an exact "S" grants access.
    return p.AcessaCadastro == u"S";
}

void RegistraClassesAnexos() {
    DefineClasseConfiguracao([] { return std::make_shared<TKvFileManagerConfiguracao>(); });
    DefineClasseEventos([] { return std::make_shared<TKvFileManagerEventos>(); });
}

namespace {

// The document-flow integration the start-up task published, as a run reads it.
class FluxoPublicado : public IFluxoAnexos {
public:
    explicit FluxoPublicado(std::shared_ptr<IFluxoVorm> f) : m_f(std::move(f)) {}
    bool Integrado() override { return m_f->Integrado(); }
    bool HabilitaServidorArquivos() override { return m_f->HabilitaServidorArquivos(); }
    bool IntegradoAPIArquivos() override { return m_f->IntegradoAPIArquivos(); }
    bool AssinarDocumentos() override { return m_f->AssinarDocumentos(); }
    std::optional<QByteArray> DownloadArquivo(qint64 id) override { return m_f->DownloadArquivo(id); }

private:
    // Keeps the integration alive while a run holds the wrapper; never null, as
    // FluxoAnexosPublicado checks before wrapping.
    std::shared_ptr<IFluxoVorm> m_f;
};

} // namespace

std::shared_ptr<IFluxoAnexos> FluxoAnexosPublicado() {
    std::shared_ptr<IFluxoVorm> f = FluxoVorm();
    if (!f)
        return nullptr;
    return std::make_shared<FluxoPublicado>(std::move(f));
}

TFontesAnexos FontesAnexosDoModulo(std::function<bool()> permissao) {
    TFontesAnexos f;
    f.usaServidorArquivos = [] { return UsaServidorArquivos(); };
    f.permissao = std::move(permissao);
    f.criaGestor = CriaGestorAnexosDireto();
    // The function itself is stored, so the flow is looked up when called, not when the sources
    // are assembled.
    f.fluxo = FluxoAnexosPublicado;
    return f;
}
