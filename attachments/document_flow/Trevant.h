#pragma once
#include "attachments/document_flow/Filtro.h"
#include "attachments/document_flow/TrevantFiles.h"
#include "attachments/http/JsonDataSet.h"
#include "attachments/http/TrevantConfig.h"

#include <QIODevice>

#include <memory>
#include <optional>
#include <vector>

// A person of the service and, once found, its internal user.
struct TTrevantPessoa {
    qint64 Id = 0;
    qint16 Tipo = 0;
    QString Documento;
    QString Nome;
    qint16 Status = 0;
    qint64 IdUsuario = 0;
    QString Login;
};

// Client of the document-flow service outside the file store: login, people and users, flows,
// and the links into the service's web application. Failures raise ETrevant with the service's
// "error" text or the operation's own message.
class TTrevant {
public:
    QString GetCNPJPrefeitura();
    int GetQtdFluxosNaoLidos();
    bool GetFotoUsuario(QIODevice& destino);
    std::optional<json> GetFluxo(qint64 id);
    std::optional<json> GetMeusFluxos(const std::vector<TFilter>* filtros, int limite, int inicio);
    qint64 NovoFluxo(const json& fluxo);
    // The first member of `tramite` is the flow's id ("id_fxo_tra" or any name).
    bool NovoTramite(const json* tramite);
    TTrevantFiles& Files() { return m_files; }
    bool AlterarSenhaUsuario(const QString& senha, qint64 usuario);
    bool RemoverAutorizacaoUsuario(const QString& sistema, qint64 usuario);
    TTrevantPessoa ConsultarDocumento(const QString& documento);
    TTrevantToken LoginSistema(const QString& login, const QString& senha, const QString& sistema);
    QString GerarChaveLogin();
    QString GetChaveLogin(const QString& login, const QString& senha);
    bool IsUsuarioAutorizado(const QString& sistema, qint64 usuario);
    bool AutorizarUsuario(const QString& sistema, qint64 usuario);
    bool PermiteEncaminhar(const QString& fluxo);

    // Links into the web application (below its base address).
    QString LinkCaixaEntrada(bool embed, const QString& chave);
    QString LinkNovoFluxo(bool embed, const QString& chave, bool callback, const QString& pasta);
    QString LinkAbrirFluxo(const QString& fluxo, bool embed, const QString& chave);
    QString LinkEnvioFluxoTipo1(const QString& fluxo, const QString& pasta, const QString& chave, bool embed);
    QString LinkEnvioFluxoTipo0(const QString& fluxo, const QString& pasta, const QString& chave, bool embed);
    QString LinkPainel(int item, const QString& sistema, bool embed, const QString& chave);
    QString LinkPainelGestor(const QString& sistema, const QString& chave, bool embed);
    QString LinkSolicitarAcessoFormulario(const QString& login, const QString& senha,
                                          const QString& documento);
    QString LinkGruposUsuario(const QString& sistema, const QString& chave, bool embed);
    QString LinkUsuarios(const QString& sistema, const QString& chave, bool embed);
    QString LinkGraficos(const QString& sistema, const QString& chave, bool embed);
    QString LinkEmail(const QString& sistema, const QString& chave, bool embed);
    QString LinkRecuperarSenha();
    QString LinkSolicitarAcesso();

private:
    TTrevantFiles m_files;
};
