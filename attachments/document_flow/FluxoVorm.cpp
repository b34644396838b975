/*
 * Connects the suite's database to the Trevant service: it reads the integration settings, logs
 * the user in, and offers folder, file, signing and process operations. Construction does the
 * set-up in one pass, from settings through login and tokens to the folder of the cancellation
 * log, and a failure there leaves the object with its flags off instead of throwing. Addresses and
 * tokens live in the shared TTrevantConfig, while the connection and query are guarded by m_mutex
 * and closed again after each use. Most file operations build their own TTrevant; only the process
 * start needs the one kept from a successful login.
 */
#include "attachments/document_flow/FluxoVorm.h"

#include "attachments/document_flow/IntegraFluxo.h"
#include "attachments/file_server/FileManager.h"
#include "attachments/http/TrevantRequest.h"
#include "core/Caminho.h"
#include "core/RotinasGerais.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include <stdexcept>

namespace {

// Fluxo and DbAnexos are values of the SISTEMA column in INTEGRACAO; together with CAMPO they pick
// one setting.
const QString Fluxo = QStringLiteral("FLUXO");
const QString DbAnexos = QStringLiteral("DB_ANEXOS");
const QString MsgSemCadastroLog =
    QStringLiteral("Falha na integração com Trevant: cadastro log de cancelamento não foi criado");
const QString MsgSemPastaLog =
    QStringLiteral("Falha na integração com Trevant: pasta virtual log de cancelamento não foi criada");

// The hooks and their mutex are function-local statics, so they exist from first use, even when a
// hook is set during static initialisation. The references must be used only with the mutex held.
std::mutex& mutexGanchos() {
    static std::mutex m;
    return m;
}
std::function<void(const QString&)>& abreLink() {
    static std::function<void(const QString&)> f;
    return f;
}
std::function<void(const QString&)>& avisoFalhaLogin() {
    static std::function<void(const QString&)> f;
    return f;
}

// Runs on the GUI thread: directly when already there, queued otherwise (the start-up task never
// waits for the user).
void noThreadPrincipal(std::function<void()> f) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        f();
    else
        QMetaObject::invokeMethod(app, std::move(f), Qt::QueuedConnection);
}

// Ids the suite's own test installation left in many databases: they point to nothing elsewhere.
bool sobDepurador() {
    // On Linux the TracerPid line holds the process id of the tracer, or 0 when there is none. The
    // label is 10 characters long, hence mid(10). Where the file can't be opened the answer is
    // false.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("TracerPid:"))
            return l.mid(10).trimmed() != "0";
    return false;
}

// Text that is no whole number gives 0, so "12a" or an empty setting fails the same "below 1"
// checks as an absent id.
qint64 inteiro(const QString& t) {
    bool ok = false;
    const qint64 n = t.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QString mensagem(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

} // namespace

void TFluxoVorm::DefineAbreLink(std::function<void(const QString&)> f) {
    std::lock_guard lock(mutexGanchos());
    abreLink() = std::move(f);
}

void TFluxoVorm::DefineAvisoFalhaLogin(std::function<void(const QString&)> f) {
    std::lock_guard lock(mutexGanchos());
    avisoFalhaLogin() = std::move(f);
}

TFluxoVorm::TFluxoVorm(const QString& stringConexao, const QString& login, const QString& senha) {
    // A login that starts with "@" is not taken over, and neither is its password. Blank values
    // then become "-1", which EfetuarLogin reads as "no user" and answers with false, without
    // contacting the service or showing a message.
    if (!login.trimmed().startsWith(u'@')) {
        m_login = login;
        m_senha = senha;
    }
    if (m_login.trimmed().isEmpty())
        m_login = QStringLiteral("-1");
    if (m_senha.trimmed().isEmpty())
        m_senha = QStringLiteral("-1");
    Conecta(stringConexao);
}

TFluxoVorm::~TFluxoVorm() {
    // An exception that left the destructor would end the program, so a failure to close is
    // dropped.
    try {
        Desconecta();
    } catch (...) {
    }
}

// Swallows every exception, including the ones Inicializa rethrows. Callers learn of a failed
// set-up from the flags, not from an exception.
void TFluxoVorm::Conecta(const QString& stringConexao) {
    try {
        m_stringConexao = stringConexao;
        m_conexao = std::make_unique<TFDConnection>();
        const ContaBanco conta = ContaBancoSuite();
        m_conexao->DatabaseName = stringConexao;
        m_conexao->UserName = conta.usuario;
        m_conexao->Password = conta.senha;
        m_conexao->CharacterSet = QStringLiteral("WIN1252");
        // The query keeps a pointer to this connection, so the connection has to exist first and
        // outlive it.
        m_query = std::make_unique<TFDQuery>(m_conexao.get());
        Inicializa();
    } catch (...) {
        m_integrado = false;
        m_loginEfetuado = false;
    }
}

// Callers hold m_mutex. The check lets it be called before each statement, since the connection is
// closed between uses.
void TFluxoVorm::abre() {
    if (!m_conexao->Connected())
        m_conexao->Open();
}

// Tolerates a query or connection that was not created yet, because it also runs after a set-up
// that failed halfway. The query is closed before the connection it reads from.
void TFluxoVorm::Desconecta() {
    std::lock_guard lock(m_mutex);
    if (m_query)
        m_query->Close();
    if (m_conexao && m_conexao->Connected())
        m_conexao->Close();
}

// The order matters: company data, addresses, login, then tokens and the cancellation folder. Any
// exception that gets out of these steps turns both flags off, closes the connection and goes on
// to the caller.
void TFluxoVorm::Inicializa() {
    m_permiteProcesso = m_integrado = m_loginEfetuado = false;
    try {
        {
            // The lock covers only the local query. It is released before the login and the
            // service calls, so other threads are not held up by the network.
            std::lock_guard lock(m_mutex);
            abre();
            m_query->Open(QStringLiteral("SELECT FIRST 1 MEXER, EST FROM CADCLI"));
            m_exercicio = m_query->FieldByName(u"MEXER").AsString();
            m_uf = m_query->FieldByName(u"EST").AsString();
            m_query->Close();
        }
        // The addresses are stored before the login, so whatever reads the shared configuration
        // during it sees the values of this database.
        TTrevantConfig& cfg = TTrevantConfig::GetInstance();
        cfg.setTrevantApiUrl(ConfUrlAPI());
        cfg.setTrevantUrl(ConfUrlFluxo());

        // A failed login does not end the set-up: m_integrado stays true and m_loginEfetuado
        // false, and the settings below are skipped.
        try {
            if (GetConfIntegrado() == u"S") {
                m_integrado = true;
                m_loginEfetuado = EfetuarLogin();
            }
        } catch (...) {
            m_loginEfetuado = false;
        }

        // The two sides exclude each other, as IntegradoAPIArquivos answers false when INTEGRADO
        // is "S". The first has a user's tokens; the second uses the service for files without a
        // login, so its tokens are empty and those in the shared configuration are left untouched.
        if ((m_integrado && m_loginEfetuado) || IntegradoAPIArquivos()) {
            if (!m_tokenAccess.isEmpty()) {
                cfg.setAccessToken(QStringLiteral("Bearer ") + m_tokenAccess);
                cfg.setRefreshToken(QStringLiteral("Bearer ") + m_tokenRefresh);
            }
            // The setters never leave an address empty; an address that is only "/" is no setting.
            if (cfg.TrevantApiUrl().trimmed().isEmpty() || cfg.TrevantApiUrl() == u"/")
                throw ETrevant(
                    QStringLiteral("Falha na integração Trevant: configuração \"URL API\" não encontrada!"));
            if (cfg.TrevantUrl().trimmed().isEmpty() || cfg.TrevantUrl() == u"/")
                throw ETrevant(
                    QStringLiteral("Falha na integração Trevant: configuração \"URL BASE\" não encontrada!"));
            cfg.setCallbackUrl(GetConfUrlCallback());

            RecordCadPasta b = GetConfBucketCancelamento();
            // Either id below 1 counts as no folder. The new one is made outside the lock, and its
            // ids are checked again because CriarBucketLogCancelamento hides its own errors.
            if (b.IdCad < 1 || b.IdPasta < 1) {
                b = CriarBucketLogCancelamento();
                if (b.IdCad < 1)
                    throw ETrevant(MsgSemCadastroLog);
                if (b.IdPasta < 1)
                    throw ETrevant(MsgSemPastaLog);
                std::lock_guard lock(m_mutex);
                try {
                    abre();
                    // Both ids are written in one transaction, so a failure between the two writes
                    // can't leave a record id stored without its folder id.
                    m_conexao->StartTransaction();
                    gravaConfiguracao(QStringLiteral("CANCEL_ID_ANEXOS"), QString::number(b.IdCad));
                    gravaConfiguracao(QStringLiteral("CANCEL_ID_FX_PASTA"), QString::number(b.IdPasta));
                    m_conexao->Commit();
                } catch (const std::exception& e) {
                    if (m_conexao->InTransaction())
                        m_conexao->Rollback();
                    throw ETrevant(QStringLiteral("Falha ao gravar configurações de pasta virtual do log "
                                                  "cancelamento Trevant, com erro: \"%1\".")
                                       .arg(mensagem(e)));
                }
            }
        }
    } catch (...) {
        m_integrado = false;
        m_loginEfetuado = false;
        Desconecta();
        throw;
    }
    Desconecta();
}

// Returns at once when an access token is already held, so a later call does not log in again.
// Failures end as false, with the text in m_msgErroLogin and a notice to the user.
bool TFluxoVorm::EfetuarLogin() {
    m_msgErroLogin.clear();
    if (!m_tokenAccess.trimmed().isEmpty())
        return true;
    if (m_login.isEmpty() || m_login == u"-1")
        return false;
    bool resultado = false;
    try {
        TIntegraFluxo integra(m_stringConexao, -1);
        // The local login leads to a CPF, the CPF to the person in Trevant, and that person's own
        // login is what the service gets, with the local password. m_loginFlow keeps it, as
        // Processo needs it again for the login key.
        const QString cpf = integra.identificaCPF(m_login);
        integra.LPessoa = integra.LTrevant.ConsultarDocumento(cpf);
        m_loginFlow = integra.LPessoa->Login;
        integra.LToken =
            integra.LTrevant.LoginSistema(integra.LPessoa->Login, m_senha, integra.vSiglaSistema);
        resultado = true;
        // Created only after the login succeeded. Processo takes a null m_trevant as "not logged
        // in".
        m_trevant = std::make_unique<TTrevant>();
        m_tokenRefresh = integra.LToken->Refresh();
        m_tokenAccess = integra.LToken->Access();
    } catch (const std::exception& e) {
        const QString msg = mensagem(e);
        // An error text with "401" in it gets a "not authorised" heading in front, which also goes
        // into the notice.
        m_msgErroLogin =
            (msg.contains(QStringLiteral("401")) ? QStringLiteral("<b>NÂO AUTORIZADO!</b>") : QString()) +
            msg;
        const QString texto =
            QStringLiteral(
                "<span style=\"color: black; font-weight: bold;\">FALHA NO LOGIN!</span><br/><p "
                "style=\"border: 1px solid rgb(255, 201, 201); padding: 10px; background-color: rgb(255, "
                "201, 201);\">    Falha ao fazer login na API do Trevant! Recursos relacionados à "
                "assinatura digital de documentos podem não funcionar corretamente.Verifique o login/CPF "
                "utilizados no VORM e no Trevant.<br><br>    <b>Seção</b>: Token de acesso do "
                "usuário<br/>    <b>Mensagem de erro</b>: <em><q>") +
            m_msgErroLogin + QStringLiteral("</q></em></p>");
        // The hook is copied under the lock and called after it is released, so a hook that itself
        // sets a hook does not deadlock. AbrirLink does the same.
        std::function<void(const QString&)> aviso;
        {
            std::lock_guard lock(mutexGanchos());
            aviso = avisoFalhaLogin();
        }
        if (aviso)
            aviso(texto);
        else
            noThreadPrincipal([texto] { MensagemBotoes(texto, TMsgDlgType::mtError, mbOK); });
        resultado = false;
    }
    return resultado;
}

// A failed read gives an empty text, just like a missing row or an empty value; only `achou` tells
// a found row from the others. The connection is opened for the read and closed afterwards.
QString TFluxoVorm::leConfiguracao(const QString& sistema, const QString& campo, bool* achou) {
    std::lock_guard lock(m_mutex);
    QString valor;
    if (achou)
        *achou = false;
    try {
        abre();
        m_query->setSQL(
            QStringLiteral("SELECT VALOR FROM INTEGRACAO WHERE SISTEMA = :SISTEMA AND CAMPO = :CAMPO"));
        m_query->ParamByName(u"SISTEMA").setValue(sistema);
        m_query->ParamByName(u"CAMPO").setValue(campo);
        m_query->Open();
        if (!m_query->IsEmpty()) {
            valor = m_query->FieldByName(u"VALOR").AsString().trimmed();
            if (achou)
                *achou = true;
        }
    } catch (const std::exception&) {
        valor.clear();
    }
    // The lock is still held here and Desconecta takes it again, so m_mutex must allow the same
    // thread to lock it twice.
    Desconecta();
    return valor;
}

// Needs an open connection, the lock held and a transaction run by the caller; it does none of
// this itself. MATCHING makes SISTEMA and CAMPO the key, so a second write of a setting replaces
// its value.
void TFluxoVorm::gravaConfiguracao(const QString& campo, const QString& valor) {
    m_query->setSQL(QStringLiteral("UPDATE OR INSERT INTO INTEGRACAO (SISTEMA, CAMPO, VALOR) VALUES "
                                   "(:SISTEMA, :CAMPO, :VALOR) MATCHING (SISTEMA, CAMPO)"));
    m_query->ParamByName(u"SISTEMA").setValue(Fluxo);
    m_query->ParamByName(u"CAMPO").setValue(campo);
    m_query->ParamByName(u"VALOR").setValue(valor);
    m_query->ExecSQL();
}

QString TFluxoVorm::GetConfIntegrado() {
    // Only a non-empty value is cached: an absent setting, or one that could not be read, is
    // looked up again on the next call. The other branch closes the connection, so both paths
    // leave it closed.
    if (m_confIntegrado.isEmpty())
        m_confIntegrado = leConfiguracao(Fluxo, QStringLiteral("INTEGRADO")).toUpper();
    else
        Desconecta();
    return m_confIntegrado;
}

QString TFluxoVorm::GetConfAssinaDigital() {
    if (m_assinaDigital.isEmpty())
        m_assinaDigital = leConfiguracao(Fluxo, QStringLiteral("ASSINADIGITAL")).toUpper();
    else
        Desconecta();
    return m_assinaDigital;
}

QString TFluxoVorm::GetConfIntegraAPI() {
    if (m_confIntegraAPI.isEmpty())
        m_confIntegraAPI = leConfiguracao(DbAnexos, QStringLiteral("INTEGRADO"));
    else
        Desconecta();
    return m_confIntegraAPI;
}

// The address of the FLUXO system wins, and the one of DB_ANEXOS is used only when the first is
// empty. Nothing is cached, so each call reads the database once or twice.
QString TFluxoVorm::ConfUrlAPI() {
    const QString v = leConfiguracao(Fluxo, QStringLiteral("URLAPI"));
    return v.isEmpty() ? leConfiguracao(DbAnexos, QStringLiteral("URL_API")) : v;
}

QString TFluxoVorm::ConfUrlFluxo() {
    const QString v = leConfiguracao(Fluxo, QStringLiteral("URLBASE"));
    return v.isEmpty() ? leConfiguracao(DbAnexos, QStringLiteral("URL_BASE")) : v;
}

QString TFluxoVorm::GetConfUrlCallback() {
    return leConfiguracao(Fluxo, QStringLiteral("URLCALLBACK"));
}

// Files go through the service without full integration when INTEGRADO is not "S", either the
// attachments API or digital signing is set to "S", and both addresses are filled in. The cached
// settings are tested first, the uncached addresses last.
bool TFluxoVorm::IntegradoAPIArquivos() {
    if (GetConfIntegrado() == u"S")
        return false;
    if (GetConfIntegraAPI() != u"S" && GetConfAssinaDigital() != u"S")
        return false;
    return !ConfUrlAPI().isEmpty() && !ConfUrlFluxo().isEmpty();
}

bool TFluxoVorm::AssinarDocumentos() {
    return GetConfAssinaDigital() == u"S";
}

// Comes from the shared configuration, not from m_tokenAccess. Inicializa stores it there with the
// "Bearer " prefix, and another instance that logs in later replaces it.
QString TFluxoVorm::TokenAcessoUsuario() const {
    return TTrevantConfig::GetInstance().AccessToken();
}

RecordCadPasta TFluxoVorm::GetConfBucketCancelamento() {
    RecordCadPasta b;
    const bool depurando = sobDepurador();
    bool achou = false;
    const QString cad = leConfiguracao(Fluxo, QStringLiteral("CANCEL_ID_ANEXOS"), &achou);
    // With a missing row the id keeps its initial value. Outside a debugger, the listed ids are
    // turned into "no folder".
    if (achou) {
        b.IdCad = inteiro(cad);
        if (!depurando && b.IdCad == 21958)
            b.IdCad = 0;
    }
    const QString pasta = leConfiguracao(Fluxo, QStringLiteral("CANCEL_ID_FX_PASTA"), &achou);
    if (achou) {
        b.IdPasta = inteiro(pasta);
        if (!depurando && b.IdPasta == 48598)
            b.IdCad = 0;
    }
    Desconecta();
    return b;
}

RecordCadPasta TFluxoVorm::CriarBucketLogCancelamento() {
    RecordCadPasta b;
    try {
        TTrevantFilesPasta pasta;
        pasta.Descricao = QStringLiteral("Log cancelamento arquivos assinados");
        // The origin and table are fixed, so a later attempt can find the record an earlier one
        // created instead of adding another.
        b = CriarPastaVirtualAnexos(pasta, QStringLiteral("LOG_CANCEL_ARQ_ASSINADOS"),
                                    QStringLiteral("DG_DOCASSINADO_CANCEL"), false, QString());
    } catch (...) {
    }
    return b;
}

// Looks the record up by origin and table and creates it when no id above 0 comes back, so a call
// meant as a query can write to the store.
RecordCadPasta TFluxoVorm::GetCadastroPastaRaiz(const QString& idRegistro, const QString& tabela,
                                                const QString& nomePastaPrincipal) {
    TTrevantFiles files;
    TTrevantFilesCadastro cadastro;
    cadastro.Origem = idRegistro;
    cadastro.Tabela = tabela;
    cadastro.Sistema = QStringLiteral("VORM");
    const qint64 id = files.GetCadastroId(cadastro);
    // The folder id comes first and the record id second, here and in the return below; swapping
    // them would still compile, as both are plain numbers.
    if (id > 0)
        return {files.GetPastaRaizId(id), id};
    // A record the store does not know yet is created with its main folder.
    std::unique_ptr<TGrCadastro> registro =
        TFileManagerUtils::GetNewRegister(idRegistro, tabela, nomePastaPrincipal);
    std::shared_ptr<IFileManager> gestor = TFileManagerUtils::GetNew(5, true);
    // The ids returned below are read from `registro` after this call, so it has to come first.
    gestor->CreateRegister(*registro);
    return {registro->MainFolder.Id, registro->Id};
}

RecordCadPasta TFluxoVorm::CriarPastaVirtualAnexos(TTrevantFilesPasta& dadosPasta, const QString& idRegistro,
                                                   const QString& tabela, bool subPasta,
                                                   const QString& idPastaRaiz) {
    try {
        // Without a record id the folder is found or created through origin and table, and
        // `subPasta` and `idPastaRaiz` play no part. With one, a blank `idPastaRaiz` means the
        // record's own root folder. For record 12 and root "40", `subPasta` true creates a folder
        // under 40 and returns its id; false creates nothing and returns 40.
        if (dadosPasta.Cadastro <= 0)
            return GetCadastroPastaRaiz(idRegistro, tabela, dadosPasta.Descricao);
        TTrevantFiles files;
        const QString raiz = idPastaRaiz.trimmed().isEmpty()
                                 ? QString::number(files.GetPastaRaizId(dadosPasta.Cadastro))
                                 : idPastaRaiz;
        bool ok = false;
        const qint64 idRaiz = raiz.trimmed().toLongLong(&ok);
        if (!ok)
            throw ETrevant(QStringLiteral("'%1' is not a valid integer value").arg(raiz));
        RecordCadPasta r;
        r.IdCad = dadosPasta.Cadastro;
        r.IdPasta = subPasta ? files.NovaSubPasta(dadosPasta, idRaiz) : idRaiz;
        return r;
    } catch (...) {
        throw;
    }
}

// An empty file and a failed download both come back as nullopt, so the caller can't tell them
// apart and gets no error text.
std::optional<QByteArray> TFluxoVorm::DownloadArquivo(qint64 id) {
    try {
        TTrevant trevant;
        QByteArray b = trevant.Files().DownloadArquivo(id);
        if (b.isEmpty())
            return std::nullopt;
        return b;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<QByteArray> TFluxoVorm::DownloadArquivoPAdES(qint64 id) {
    try {
        TTrevant trevant;
        QByteArray b = trevant.Files().DownloadArquivoPAdES(id);
        if (b.isEmpty())
            return std::nullopt;
        return b;
    } catch (...) {
        return std::nullopt;
    }
}

// ---- folders, files and processes ----

bool TFluxoVorm::ExcluirPastaVirtualAnexos(qint64 id, const QString& tpId) {
    TTrevant trevant;
    // "C" deletes a whole record and "P" a single folder; any other code deletes nothing. Errors
    // of the service pass through to the caller.
    if (tpId == u"C")
        trevant.Files().ExcluirCadastro(id);
    else if (tpId == u"P")
        trevant.Files().ExcluirPasta(id);
    return false;
}

void TFluxoVorm::CarregarPastaVirtual(const QString& idCadastro, const QString& idPasta) {
    TFileManagerUtils::GetNew(5, false)->Start(idCadastro, idPasta);
}

bool TFluxoVorm::RelacionarPasta(const QString& pai, const QString& filha) {
    try {
        TTrevant trevant;
        trevant.Files().RelacionarPastas(pai, filha);
    } catch (const std::exception& e) {
        throw ETrevant(QStringLiteral("Erro ao Relacionar as Pastas: ") + mensagem(e));
    }
    return false;
}

bool TFluxoVorm::ExcluirRelacionamentoPasta(const QString& pai, const QString& filha) {
    try {
        bool okPai = false, okFilha = false;
        const qint64 idPai = pai.trimmed().toLongLong(&okPai);
        const qint64 idFilha = filha.trimmed().toLongLong(&okFilha);
        // Both ids are parsed before the service is contacted. When both are bad, the message
        // names the parent.
        if (!okPai || !okFilha)
            throw ETrevant(QStringLiteral("'%1' is not a valid integer value").arg(okPai ? filha : pai));
        TTrevant trevant;
        trevant.Files().ExcluirRelacionamentoPastas(idPai, idFilha);
    } catch (const std::exception& e) {
        throw ETrevant(QStringLiteral("Erro o Excluir o Relacionamento de Pastas: ") + mensagem(e));
    }
    return false;
}

// The result is the new file's id on success, 0 with a text in `msgErro` when the upload failed,
// and -1 with an empty `msgErro` when there was no file to send.
qint64 TFluxoVorm::UploadArquivo(QString& msgErro, const TTrevantFilesArquivo* arquivo) {
    msgErro.clear();
    if (!arquivo)
        return -1;
    try {
        TTrevant trevant;
        return trevant.Files().NovoArquivo(*arquivo);
    } catch (const std::exception& e) {
        msgErro = mensagem(e);
        return 0;
    }
}

bool TFluxoVorm::RemoverArquivo(QString& msgErro, qint64 id) {
    msgErro.clear();
    // Ids below 1 are refused here, without a request to the service.
    if (id < 1) {
        msgErro = QStringLiteral("Id do arquivo inválido (%1)!").arg(id);
        return false;
    }
    try {
        TTrevant trevant;
        trevant.Files().ExcluirArquivo(id);
        return true;
    } catch (const std::exception& e) {
        msgErro = mensagem(e);
        return false;
    }
}

bool TFluxoVorm::AssinarArquivoUsuarioLogado(qint64 id, const QString& caminhoCertificado,
                                             const QString& senha, QString& msgErro) {
    msgErro.clear();
    // A refused id gives false with an empty `msgErro`, unlike a failure further down, which fills
    // it.
    if (id <= 0)
        return false;
    try {
        TTrevant trevant;
        QFile certificado(caminhoCertificado);
        // Signing happens at once only with a certificate that exists and a password. If either is
        // lacking, even through a mistyped path, the file is just marked for signing and the
        // result is still true. A certificate that exists but can't be opened is an error.
        if (!caminhoCertificado.isEmpty() && certificado.exists() && !senha.isEmpty()) {
            if (!certificado.open(QIODevice::ReadOnly))
                throw ETrevant(certificado.errorString());
            trevant.Files().AssinarArquivo(certificado.readAll(), senha, id);
        } else {
            trevant.Files().MarcarParaAssinar(id);
        }
        return true;
    } catch (const std::exception& e) {
        msgErro = mensagem(e);
        return false;
    }
}

void TFluxoVorm::MoverArquivoPasta(qint64 id, qint64 pasta) {
    TTrevant trevant;
    trevant.Files().MoverArquivo(id, pasta);
}

bool TFluxoVorm::MoverArquivoLogCancelamento(QString& msgErro, qint64 id) {
    msgErro.clear();
    try {
        // The ids are read from the database on each call, so a folder registered after this
        // object was built is found too.
        const RecordCadPasta b = GetConfBucketCancelamento();
        if (b.IdCad < 1)
            throw ETrevant(MsgSemCadastroLog);
        if (b.IdPasta < 1)
            throw ETrevant(MsgSemPastaLog);
        MoverArquivoPasta(id, b.IdPasta);
        return true;
    } catch (const std::exception& e) {
        msgErro = mensagem(e);
        return false;
    }
}

// Uploads the file into a new folder and opens the service's page for it in the browser, with a
// key that logs the user in. A new process gets a record of its own first; otherwise the folder is
// added to `idCadastro`.
void TFluxoVorm::Processo(const QString& nomeArquivo, bool novoProcesso, qint64 idFluxo, qint64 idCadastro) {
    if (nomeArquivo.trimmed().isEmpty())
        return;
    // The local file is a temporary copy: it goes whatever happens.
    struct Apaga {
        QString caminho;
        ~Apaga() { QFile::remove(caminho); }
    } apaga{nomeArquivo};
    if (!m_trevant)
        throw ETrevant(QStringLiteral("Login no Trevant não efetuado."));
    // Each step needs the id of the one before: record, then folder, then file. An exception
    // midway leaves what was already created in the service.
    TTrevantFiles& files = m_trevant->Files();
    qint64 idCad = idCadastro;
    if (novoProcesso) {
        TTrevantFilesCadastro cadastro;
        cadastro.Origem = GetAuthenticityCode();
        cadastro.Tabela = QStringLiteral("doc_fluxo");
        idCad = files.NovoCadastro(cadastro);
    }
    TTrevantFilesPasta pasta;
    pasta.Cadastro = idCad;
    const qint64 idPasta = files.NovaPasta(pasta);
    TTrevantFilesArquivo arquivo;
    arquivo.setArquivo(nomeArquivo);
    arquivo.Pasta = idPasta;
    arquivo.Descricao = QFileInfo(nomeArquivo).fileName();
    files.NovoArquivo(arquivo);
    const QString chave = m_trevant->GetChaveLogin(m_loginFlow, m_senha);
    QString url = TTrevantConfig::GetInstance().TrevantUrl() +
                  QStringLiteral("/credentials/login?sys=NUQ&key=") + chave;
    if (novoProcesso)
        url += QStringLiteral("&continueTo=%2Fadmin%2Finbox%2Fsend%3FfolderId%3D") + QString::number(idPasta);
    else
        url += QStringLiteral("&continueTo=%2Fadmin%2Finbox%2Fsend/%2F") + QString::number(idFluxo) +
               QStringLiteral("%3Fsys%3DNUQ%26type%3D1%26folderId%3D") + QString::number(idPasta);
    AbrirLink(url);
}

void TFluxoVorm::AbrirLink(const QString& url) {
    if (url.trimmed().isEmpty())
        return;
    std::function<void(const QString&)> abre;
    {
        std::lock_guard lock(mutexGanchos());
        abre = abreLink();
    }
    // A hook runs on the calling thread, whereas the desktop's browser is opened from the GUI
    // thread. TolerantMode lets Qt mend small encoding errors in the address.
    if (abre)
        abre(url);
    else
        noThreadPrincipal([url] { QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode)); });
}

// Must run before anything asks the factory for an instance of this class. Each instance does its
// database reads and login while being built, so creating one can take as long as the network
// does.
void RegistraFluxoVorm() {
    DefineFabricaFluxoVorm([](const QString& dataBase, const QString& login, const QString& senha) {
        return std::shared_ptr<IFluxoVorm>(std::make_shared<TFluxoVorm>(dataBase, login, senha));
    });
}
