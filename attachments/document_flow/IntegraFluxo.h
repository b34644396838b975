#pragma once
#include "attachments/document_flow/Trevant.h"

#include <memory>
#include <optional>

class TFDConnection;
class TFDQuery;

// Links a suite user (SENHA, with the staff register DESFOR) to a person and user of the
// document-flow service: finds the user's tax number, keeps the service client and the person and
// token found, checks and changes suite passwords and tax numbers, builds the service's links.
class TIntegraFluxo {
public:
    // `db` below 0: a database of one client. Raises on a connection failure.
    TIntegraFluxo(const QString& stringCon, int db);
    ~TIntegraFluxo();

    bool integraFluxo() const { return m_integraFluxo; }
    QString getCPF() const { return m_cpfUsuario; }
    QString identificaCPF(const QString& login);
    bool ValidaUsuarioVorm(const QString& login, const QString& senha);
    void AtivarUsuarioIdentificadoAPI(const QString& cpf);
    bool CPFExiste(const QString& cpf, QString& msg);
    bool conexaoServidor();
    QString montaLinkCadastro(const QString& login, const QString& senha, bool envCPF);
    QString montaLinkCadastro(const QString& login, const QString& senha, const QString& cpf);
    QString montaLinkLoginFluxo(const QString& loginFlow, const QString& senhaFlow);
    void salvaCPF(const QString& login, const QString& cpf);
    void atualizaSenha(const QString& login, const QString& novaSenha);

    QString vSiglaSistema = QStringLiteral("VORM");
    QString vStatusUsuario;
    int QtdFluxoNaoLido = 0;
    std::optional<TTrevantToken> LToken;
    TTrevant LTrevant;
    std::optional<TTrevantPessoa> LPessoa;

    // " AND DB = n " (with the alias) in a database of several clients, empty otherwise.
    QString FiltroDB(const QString& alias, const QString& operador) const;

private:
    void Inicializa();

    std::unique_ptr<TFDConnection> m_conexao;
    std::unique_ptr<TFDQuery> m_query;
    QString m_cpfUsuario;
    int m_db = -1;
    bool m_integraFluxo = false;
};
