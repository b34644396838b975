/*
 * Ties a suite user in SENHA to the document-flow service through one connection and one reused
 * query. The constructor opens the database, sets the client context and loads the INTEGRACAO
 * settings into the shared TTrevantConfig, where the LTrevant client finds its addresses. After
 * that, identificaCPF or AtivarUsuarioIdentificadoAPI sets the current tax number and status,
 * which montaLinkCadastro can put into a link. The SENHA and INTEGRACAO statements end with
 * FiltroDB, so that one database can hold several clients.
 */
#include "attachments/document_flow/IntegraFluxo.h"

#include "attachments/http/HttpCliente.h"
#include "core/Caminho.h"
#include "core/data/EvCriptografa.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"

#include <stdexcept>

TIntegraFluxo::TIntegraFluxo(const QString& stringCon, int db) : m_db(db) {
    m_conexao = std::make_unique<TFDConnection>();
    const ContaBanco conta = ContaBancoSuite();
    m_conexao->DatabaseName = stringCon;
    m_conexao->UserName = conta.usuario;
    m_conexao->Password = conta.senha;
    m_conexao->CharacterSet = QStringLiteral("WIN1252");
    m_conexao->Open();
    m_query = std::make_unique<TFDQuery>(m_conexao.get());

    // The context is set before any other statement runs on this connection, also for a negative
    // db, which is passed on as text such as "-1".
    m_query->setSQL(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', :DB)"));
    m_query->ParamByName(u"DB").setValue(QString::number(m_db));
    m_query->ExecSQL();
    // A negative db switches FiltroDB off, so statements would reach the rows of several clients.
    // That is accepted only while CADCLI has at most one row with a CGC; COUNT(CGC) leaves out
    // rows where it is null.
    if (m_db < 0) {
        m_query->Open(QStringLiteral("SELECT COUNT(CGC) AS QTD FROM CADCLI"));
        const qint64 qtd = m_query->FieldByName(u"QTD").AsLargeInt();
        m_query->Close();
        if (qtd > 1)
            throw std::runtime_error(
                "Necessário informar o DB no construtor da classe “TIntegraFluxo” do Projeto!");
    }
    Inicializa();
}

TIntegraFluxo::~TIntegraFluxo() {
    try {
        // The query closes before the connection it works on. An exception leaving a destructor
        // would end the program, so it is swallowed.
        m_query->Close();
        m_conexao->Close();
    } catch (...) {
    }
}

QString TIntegraFluxo::FiltroDB(const QString& alias, const QString& operador) const {
    if (m_db < 0)
        return QString();
    // The result is glued to finished SQL, hence the spaces: m_db 3, alias S and operator AND give
    // "  AND S.DB = 3 ".
    QString t = QStringLiteral(" ");
    if (!operador.trimmed().isEmpty())
        t += u' ' + operador.trimmed() + u' ';
    if (!alias.trimmed().isEmpty())
        t += alias.trimmed() + u'.';
    return t + QStringLiteral("DB = %1 ").arg(m_db);
}

void TIntegraFluxo::Inicializa() {
    QtdFluxoNaoLido = 0;
    vSiglaSistema = QStringLiteral("VORM");
    try {
        m_query->Open(QStringLiteral("SELECT CAMPO, VALOR FROM INTEGRACAO WHERE SISTEMA = 'FLUXO'") +
                      FiltroDB(QString(), QStringLiteral("AND")));
        // The rows come in no fixed order, so the addresses wait here until INTEGRADO is known;
        // the shared configuration changes only for an integrated client.
        QString urlBase, urlApi;
        for (m_query->First(); !m_query->Eof(); m_query->Next()) {
            const QString campo = m_query->FieldByName(u"CAMPO").AsString();
            const QString valor = m_query->FieldByName(u"VALOR").AsString();
            if (campo == u"INTEGRADO")
                m_integraFluxo = valor == u"S";
            else if (campo == u"URLBASE")
                urlBase = valor;
            else if (campo == u"URLAPI")
                urlApi = valor;
        }
        if (m_integraFluxo) {
            TTrevantConfig::GetInstance().setTrevantUrl(urlBase);
            TTrevantConfig::GetInstance().setTrevantApiUrl(urlApi);
        }
    } catch (const std::exception&) {
        // A failed read counts as not integrated instead of making the constructor raise.
        m_integraFluxo = false;
    }
    m_query->Close();
}

// Tries the one text in login as tax number, as either staff e-mail and as login name; the first
// row found decides. Without a row the number is cleared and the status is BLOQUEADO. The number
// returned is S.CPF alone, even if F.INSMF made the match, so it can be empty for a user who was
// found.
QString TIntegraFluxo::identificaCPF(const QString& login) {
    const bool variosBancos = !FiltroDB(QString(), QString()).isEmpty();
    // Tax numbers are compared as numbers: digits only, leading zeros dropped.
    const QString digitos = QStringLiteral("TRIM(LEADING '0' FROM (SELECT NUMERO FROM PEGA_NUMERO(%1)))");
    // In the WHERE text, %1 is the stored number and %2 the typed one. A user without any number
    // falls back to '0', which trims to an empty string; the <> '' test then keeps that user from
    // matching a login without digits, such as "admin".
    const QString sql =
        QStringLiteral("SELECT DISTINCT (SELECT NUMERO FROM PEGA_NUMERO(S.CPF)) AS CPF, "
                       "CASE WHEN S.BLOQUEADO = 'F' THEN 'ATIVO' ELSE 'BLOQUEADO' END AS STATUS "
                       "FROM SENHA S LEFT JOIN DESFOR F ON ") +
        (variosBancos ? QStringLiteral("F.PK_DESFOR = S.FK_DESFOR") : QStringLiteral("F.CODIF = S.CODIF")) +
        QStringLiteral(" WHERE COALESCE(TRIM(S.LOGIN), '') <> '' AND (("
                       "COALESCE(%1, '') <> '' AND COALESCE(%1, '') = COALESCE(%2, '')) "
                       "OR (COALESCE(TRIM(LOWER(F.EMAIL)), '') <> '' AND "
                       "TRIM(LOWER(F.EMAIL)) = TRIM(LOWER(CAST(:EMAIL AS VARCHAR(200))))) "
                       "OR (COALESCE(TRIM(LOWER(F.EMAIL_PESSOAL)), '') <> '' AND "
                       "TRIM(LOWER(F.EMAIL_PESSOAL)) = TRIM(LOWER(CAST(:EMAIL_PESSOAL AS VARCHAR(200))))) "
                       "OR UPPER(TRIM(S.LOGIN)) = UPPER(TRIM(CAST(:LOGIN AS VARCHAR(200)))))")
            .arg(digitos.arg(QStringLiteral("COALESCE(S.CPF, F.INSMF, '0')")),
                 digitos.arg(QStringLiteral("CAST(:CPF AS VARCHAR(200))"))) +
        FiltroDB(QStringLiteral("S"), QStringLiteral("AND"));
    m_query->setSQL(sql);
    m_query->ParamByName(u"CPF").setValue(QString(login).remove(u'_'));
    m_query->ParamByName(u"EMAIL").setValue(login);
    m_query->ParamByName(u"EMAIL_PESSOAL").setValue(login);
    m_query->ParamByName(u"LOGIN").setValue(login);
    m_query->Open();
    if (m_query->IsEmpty()) {
        m_cpfUsuario.clear();
        vStatusUsuario = QStringLiteral("BLOQUEADO");
    } else {
        m_cpfUsuario = m_query->FieldByName(u"CPF").AsString();
        vStatusUsuario = m_query->FieldByName(u"STATUS").AsString();
    }
    m_query->Close();
    return m_cpfUsuario;
}

// The password is encrypted first and compared in that form. A database failure gives the same
// false as a wrong password.
bool TIntegraFluxo::ValidaUsuarioVorm(const QString& login, const QString& senha) {
    try {
        TEvCriptografa crip;
        crip.SetText(senha);
        m_query->setSQL(
            QStringLiteral("SELECT LOGIN FROM SENHA WHERE UPPER(LOGIN) = :LOGIN AND SENHA = :SENHA") +
            FiltroDB(QString(), QStringLiteral("AND")));
        m_query->ParamByName(u"LOGIN").setValue(login.toUpper());
        m_query->ParamByName(u"SENHA").setValue(crip.CriptoBin());
        m_query->Open();
        const bool achou = !m_query->IsEmpty();
        m_query->Close();
        return achou;
    } catch (const std::exception&) {
        return false;
    }
}

void TIntegraFluxo::AtivarUsuarioIdentificadoAPI(const QString& cpf) {
    // Nothing is looked up here: the caller vouches for the number. "123.456.789-01" becomes
    // "12345678901".
    m_cpfUsuario = cpf.trimmed().remove(u'.').remove(u'-');
    vStatusUsuario = QStringLiteral("ATIVO");
}

// Pass cpf as digits only: PEGA_NUMERO reduces the stored side, while the parameter is compared as
// it comes, leading zeros included.
bool TIntegraFluxo::CPFExiste(const QString& cpf, QString& msg) {
    bool existe = false;
    try {
        m_query->setSQL(QStringLiteral("SELECT FIRST 1 CPF, NOME FROM SENHA WHERE "
                                       "(SELECT NUMERO FROM PEGA_NUMERO(SENHA.CPF)) = :CPF") +
                        FiltroDB(QString(), QStringLiteral("AND")));
        m_query->ParamByName(u"CPF").setValue(cpf);
        m_query->Open();
        if (m_query->IsEmpty()) {
            msg.clear();
        } else {
            msg = QStringLiteral("CPF ") + cpf + QStringLiteral(" já existe para o usuário ") +
                  m_query->FieldByName(u"NOME").AsString();
            existe = true;
        }
    } catch (const std::exception& e) {
        msg = QStringLiteral("Erro: ") + QString::fromUtf8(e.what());
        // A check that failed counts as "taken", so the number is not accepted unverified; msg
        // tells the two cases apart.
        existe = true;
    }
    m_query->Close();
    return existe;
}

bool TIntegraFluxo::conexaoServidor() {
    try {
        THttpPedido p;
        p.url = CodificaUrl(TTrevantConfig::GetInstance().TrevantApiUrl() + QStringLiteral("/api/auth/ping"));
        // Connecting and reading may each take 120000 ms, two minutes, and the calling thread
        // waits that long.
        p.conectaMs = 120000;
        p.leituraMs = 120000;
        return ExecutaHttp(p).status == 200;
    } catch (...) {
        return false;
    }
}

QString TIntegraFluxo::montaLinkCadastro(const QString& login, const QString& senha, bool envCPF) {
    return LTrevant.LinkSolicitarAcessoFormulario(login, senha, envCPF ? getCPF() : QString());
}

QString TIntegraFluxo::montaLinkCadastro(const QString& login, const QString& senha, const QString& cpf) {
    return LTrevant.LinkSolicitarAcessoFormulario(login, senha, cpf);
}

QString TIntegraFluxo::montaLinkLoginFluxo(const QString& loginFlow, const QString& senhaFlow) {
    // If either credential is blank, the key comes from GerarChaveLogin. Should that give an empty
    // key, the link is the plain inbox address; GetChaveLogin raises instead when its request
    // fails.
    const QString chave = loginFlow.trimmed().isEmpty() || senhaFlow.trimmed().isEmpty()
                              ? LTrevant.GerarChaveLogin()
                              : LTrevant.GetChaveLogin(loginFlow, senhaFlow);
    return LTrevant.LinkCaixaEntrada(false, chave);
}

// Makes no duplicate check of its own; CPFExiste answers that beforehand. A login that matches no
// row changes nothing and is not reported.
void TIntegraFluxo::salvaCPF(const QString& login, const QString& cpf) {
    m_query->setSQL(QStringLiteral("UPDATE SENHA SET CPF = :CPF WHERE UPPER(LOGIN) = :LOGIN") +
                    FiltroDB(QString(), QStringLiteral("AND")));
    m_query->ParamByName(u"CPF").setValue(cpf);
    m_query->ParamByName(u"LOGIN").setValue(login.toUpper());
    m_query->ExecSQL();
}

void TIntegraFluxo::atualizaSenha(const QString& login, const QString& novaSenha) {
    m_query->setSQL(QStringLiteral("UPDATE SENHA SET SENHA = :SENHA WHERE UPPER(LOGIN) = :LOGIN") +
                    FiltroDB(QString(), QStringLiteral("AND")));
    // The value is stored exactly as passed, whereas ValidaUsuarioVorm compares this column with
    // CriptoBin() output, so it must arrive in that form.
    m_query->ParamByName(u"SENHA").setValue(novaSenha);
    m_query->ParamByName(u"LOGIN").setValue(login.toUpper());
    m_query->ExecSQL();
}
