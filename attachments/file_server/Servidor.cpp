/*
 * Carries out the store's operations on files, registers and folders as HTTP requests, and hands
 * out the shared TServer. Plain methods block the calling thread; the overloads with a callback
 * run their request through emSegundoPlano and deliver the answer afterwards. Failures surface in
 * three ways: operations that return an IResponse gather error lines in it, lookups fall back to
 * an empty or false result, and downloads let exceptions reach the caller. A download without a
 * folder goes to the temporary directory, is opened, and is deleted when its TArquivo is
 * destroyed.
 */
#include "attachments/file_server/Servidor.h"

#include "attachments/file_server/FileManagerRequest.h"
#include "attachments/http/TrevantRequest.h"
#include "core/ui/Wait.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <QUrl>
#include <QUuid>

namespace {

// Guards both the shared instance and the hook that opens files. It is not recursive, so no code
// that may come back to GetInstance can be called while it is held.
std::mutex& mutexServidor() {
    static std::mutex m;
    return m;
}
std::shared_ptr<TServer>& instancia() {
    static std::shared_ptr<TServer> s;
    return s;
}
std::function<void(const QString&)>& abreArquivo() {
    static std::function<void(const QString&)> f;
    return f;
}

QString msg(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

// Base, "/" when it lacks one, and the rest: the content addresses are built without the encoder.
QString enderecoDireto(const QString& resto) {
    QString base = TFileManagerConfig::GetInstance().FileServerURL();
    if (!base.endsWith(u'/'))
        base += u'/';
    return base + resto;
}

// A call of the store run in the background by a wait object without its window; its answer goes
// to the callback on the GUI thread. An error of the call is the answer's error.
void emSegundoPlano(std::function<void(const IResponse&)> chamada, std::function<void(IResponse)> callback) {
    // Both lambdas share this one pointer, so the answer outlives this function and the callback
    // sees the lines the background call added.
    auto resposta = std::make_shared<IResponse>(NovaResposta());
    TWait::Create(QString())
        .SetShowScreen(false)
        .SetMainProcess([chamada, resposta] {
            // Turning the exception into an error line here lets the callback learn of it through
            // the answer, as with any other failure.
            try {
                chamada(*resposta);
            } catch (const std::exception& e) {
                (*resposta)->Error(msg(e));
            }
        })
        .SetFinallyProcess([callback, resposta] { callback(*resposta); })
        .Start();
}

// Runs `f` on the GUI thread without waiting for it (directly when already there).
void NoThreadPrincipal(std::function<void()> f) {
    // Without an application object there is no event loop to post to, so the function runs at
    // once. A queued one runs after the caller has moved on and must own what it uses.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        f();
    else
        QMetaObject::invokeMethod(app, std::move(f), Qt::QueuedConnection);
}

} // namespace

std::shared_ptr<TServer> TServer::GetInstance() {
    std::lock_guard lock(mutexServidor());
    if (!instancia())
        instancia() = std::make_shared<TServer>();
    return instancia();
}

void TServer::Libera() {
    // Drops only this reference: whoever still holds the pointer keeps the old server, while the
    // next GetInstance makes a new one.
    std::lock_guard lock(mutexServidor());
    instancia().reset();
}

// ---- files ----

void TArquivo::DefineAbreArquivo(std::function<void(const QString&)> abre) {
    std::lock_guard lock(mutexServidor());
    abreArquivo() = std::move(abre);
}

// Removes the downloads that were made without a folder. The result of the removal is ignored, so
// a file that cannot be deleted stays behind.
TArquivo::~TArquivo() {
    for (const QString& f : m_temporarios)
        QFile::remove(f);
}

// Failure is not reported apart: a failed request or an answer that is no object gives a default
// file, recognisable by Id 0.
TGrArquivo TArquivo::GetFile(const QString& id) {
    TFileManagerRequest r;
    r.Resource(QStringLiteral("arquivos/") + id);
    if (!r.Get())
        return TGrArquivo();
    const json& v = r.JSONValue();
    return v.is_object() ? TGrArquivo::FromJson(v) : TGrArquivo();
}

// An empty list means either a register without files or a failed request.
std::vector<TGrArquivo> TArquivo::GetFiles(const QString& idRegister) {
    std::vector<TGrArquivo> r;
    TFileManagerRequest req;
    req.Resource(QStringLiteral("cadastros/%1/arquivos").arg(idRegister));
    if (!req.Get())
        return r;
    for (const json& e : req.JSONValue())
        if (e.is_object())
            r.push_back(TGrArquivo::FromJson(e));
    return r;
}

bool TArquivo::DeleteFileById(qint64 id) {
    IResponse resposta = NovaResposta();
    TFileManagerRequest r(resposta);
    r.Resource(QStringLiteral("arquivos/%1").arg(id));
    return r.Delete() && resposta->IsSuccess();
}

IResponse TArquivo::UploadFile(TGrArquivo& arquivo, IResponse resposta) {
    const qint64 limite = MaxFileSize;
    // Zero or less means no limit, and a size equal to the limit passes. With 5242880 a larger
    // file is refused before any request is made, and the message ends in "5 MB".
    if (limite > 0 && arquivo.Tamanho > limite) {
        resposta->Error(QStringLiteral("O tamanho máximo permitido é de ") +
                        TFunctions::FormatFileSize(limite));
        return resposta;
    }
    TFileManagerRequest r(resposta);
    r.Clear().Resource(QStringLiteral("arquivos")).AddFile(arquivo.Path).Body(arquivo.ToJson());
    // An answer that cannot be read is this file's error line, so a batch goes on with the next.
    try {
        // A missing key yields a null json, but value() throws when the answer is not an object;
        // the catch below covers that case.
        if (r.Post())
            arquivo.Id = InteiroJson(r.JSONValue().value("cod_arq", json()));
    } catch (const std::exception& e) {
        resposta->Error(msg(e));
    }
    return resposta;
}

IResponse TArquivo::UploadFiles(std::vector<TGrArquivo>& arquivos) {
    // One answer serves the whole batch, so it is a success only when no file added an error.
    IResponse resposta = NovaResposta();
    for (TGrArquivo& a : arquivos)
        UploadFile(a, resposta);
    return resposta;
}

IResponse TArquivo::CompressFile(TGrArquivo& arquivo, IResponse resposta) {
    try {
        THttpPedido p = NovoPedidoArquivos();
        // The prepared Content-Type must go because a multipart body needs one that names its own
        // boundary. Header names are compared without regard to case.
        p.cabecalhos.removeIf(
            [](const auto& c) { return c.first.compare("Content-Type", Qt::CaseInsensitive) == 0; });
        p.metodo = "POST";
        QString base = TFileManagerConfig::GetInstance().FileServerURL();
        p.url =
            CodificaUrl((base.endsWith(u'/') ? base : base + u'/') + QStringLiteral("arquivos/pdf/compress"));
        THttpParte parte;
        parte.nome = "file";
        parte.caminho = arquivo.Path;
        parte.nomeArquivo = QFileInfo(arquivo.Path).fileName().toUtf8();
        p.partes.push_back(parte);
        // Each compressed copy gets a name of its own in the temporary folder.
        p.arquivoDestino = TFunctions::GetTempDirectory() + QUuid::createUuid().toString(QUuid::Id128) +
                           QStringLiteral("compressed.pdf");
        ExecutaHttp(p);
        // The file is changed only once the request has returned; if it throws, Path and Tamanho
        // still describe the original. Path comes first because the size is read from the new
        // copy.
        arquivo.Path = p.arquivoDestino;
        arquivo.Tamanho = int(TFunctions::GetFileSize(arquivo.Path));
    } catch (const std::exception& e) {
        resposta->Error(msg(e));
    }
    return resposta;
}

// Nothing is caught here, so an exception from the request reaches the caller.
QByteArray TArquivo::DownloadFile(qint64 id, bool gerarLinkAssinatura) {
    THttpPedido p = NovoPedidoArquivos();
    p.url = enderecoDireto(QStringLiteral("arquivos/%1/download").arg(id));
    if (gerarLinkAssinatura)
        p.url += QStringLiteral("?gerar_link_assinatura=S");
    return ExecutaHttp(p).corpo;
}

// The saved name is the description plus the extension of the stored name: "Nota 1/2" with
// "nota.pdf" is saved as "Nota 1_2.pdf". A given folder only receives the file; a blank one means
// the temporary directory, and the file is then also opened and remembered for deletion.
QString TArquivo::DownloadFile(const TGrArquivo& arquivo, const QString& pasta) {
    QString destino = pasta.trimmed().isEmpty() ? TFunctions::GetTempDirectory() : pasta;
    if (!destino.endsWith(u'/'))
        destino += u'/';
    QString nome = arquivo.Descricao;
    // These characters are not allowed in Windows file names, and a slash would also lead into
    // another folder.
    for (QChar& c : nome)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32)
            c = u'_';
    const QString nomeArquivo = arquivo.Nome();
    const qsizetype ponto = nomeArquivo.lastIndexOf(u'.');
    if (ponto >= 0)
        nome += nomeArquivo.mid(ponto);
    const QString caminho = destino + nome;

    THttpPedido p = NovoPedidoArquivos();
    p.url = enderecoDireto(QStringLiteral("arquivos/%1/download").arg(arquivo.Id));
    p.arquivoDestino = caminho;
    ExecutaHttp(p);
    if (pasta.trimmed().isEmpty()) {
        {
            std::lock_guard lock(m_mutex);
            m_temporarios << caminho;
        }
        std::function<void(const QString&)> abre;
        {
            // The hook is copied under the lock and called after its release, since a hook that
            // asks for the server would otherwise deadlock. It runs on the calling thread, while
            // the default opening is moved to the GUI thread.
            std::lock_guard lock(mutexServidor());
            abre = abreArquivo();
        }
        if (abre)
            abre(caminho);
        else
            NoThreadPrincipal([caminho] { QDesktopServices::openUrl(QUrl::fromLocalFile(caminho)); });
    }
    return caminho;
}

// Files are fetched one after another, and an exception from one ends the loop, leaving the rest
// undownloaded. With a blank folder each file is opened as it arrives.
void TArquivo::DownloadFiles(const QString& idRegister, const QString& pasta) {
    for (const TGrArquivo& a : GetFiles(idRegister))
        DownloadFile(a, pasta);
}

// Only the raw pointers are captured: this object and the file must both live until the callback,
// and the file's Id is written from the background.
void TArquivo::UploadFile(TGrArquivo* arquivo, TRespostaCallBack callback) {
    emSegundoPlano([this, arquivo](const IResponse& r) { UploadFile(*arquivo, r); }, std::move(callback));
}

// The same lifetime rule holds here; Path and Tamanho change in the background, so they should not
// be read before the callback.
void TArquivo::CompressFile(TGrArquivo* arquivo, TRespostaCallBack callback) {
    emSegundoPlano([this, arquivo](const IResponse& r) { CompressFile(*arquivo, r); }, std::move(callback));
}

void TArquivo::EditFile(const TGrArquivo& arquivo, TRespostaCallBack callback) {
    // The body and id are copied before the background call starts, so the caller may change or
    // destroy the file at once.
    const json corpo = arquivo.ToJson();
    const qint64 id = arquivo.Id;
    emSegundoPlano(
        [corpo, id](const IResponse& r) {
            TFileManagerRequest(r).Resource(QStringLiteral("arquivos/%1").arg(id)).Body(corpo).Put();
        },
        std::move(callback));
}

void TArquivo::DeleteFiles(const QString& idArquivo, TRespostaCallBack callback) {
    emSegundoPlano(
        [idArquivo](const IResponse& r) {
            // The request's own result is dropped because the callback judges by the answer it was
            // given.
            TFileManagerRequest(r).Resource(QStringLiteral("arquivos/") + idArquivo).Delete();
        },
        std::move(callback));
}

// ---- registers ----

TGrCadastro& TCadastro::CreateRegister(TGrCadastro& registro) {
    TFileManagerRequest r;
    r.Resource(QStringLiteral("cadastros")).Body(registro.ToJson());
    if (r.Post()) {
        const json& v = r.JSONValue();
        // Only the fields the store decides are copied back; the caller's fathers and folder
        // settings stay. After a failed request the register is returned untouched.
        const TGrCadastro lido = TGrCadastro::FromJson(v);
        registro.Id = lido.Id;
        registro.Origem = lido.Origem;
        registro.Tabela = lido.Tabela;
        registro.Sistema = lido.Sistema;
        registro.MainFolder.Id = lido.MainFolder.Id;
        registro.MainFolder.Descricao = lido.MainFolder.Descricao;
    }
    return registro;
}

// On failure the input comes back unchanged, so only `sucesso`, which may be null, tells the two
// outcomes apart. On success the list is built from the answer, and entries that are no object are
// skipped, so do not match it to the input by position.
std::vector<TGrCadastro> TCadastro::InsertRegisterBatch(const std::vector<TGrCadastro>& cadastros,
                                                        bool* sucesso) {
    json corpo = json::array();
    for (const TGrCadastro& c : cadastros)
        corpo.push_back(c.ToJson());
    TFileManagerRequest r;
    r.Resource(QStringLiteral("cadastros/lote")).Body(corpo);
    const bool ok = r.Post();
    if (sucesso)
        *sucesso = ok;
    if (!ok)
        return cadastros;
    std::vector<TGrCadastro> novos;
    for (const json& e : r.JSONValue())
        if (e.is_object())
            novos.push_back(TGrCadastro::FromJson(e));
    return novos;
}

IResponse TCadastro::DeleteRegister(const QString& id) {
    IResponse resposta = NovaResposta();
    TFileManagerRequest r(resposta);
    r.Resource(QStringLiteral("cadastros/") + id).Delete();
    return resposta;
}

// False also covers a failed request, so it does not prove that the register is empty.
bool TCadastro::HasFiles(const QString& id) {
    TFileManagerRequest r;
    r.Resource(QStringLiteral("cadastros/%1/possuiarquivos").arg(id));
    if (!r.Get())
        return false;
    const json& v = r.JSONValue();
    return v.is_object() && v.value("possui_arquivos", false) == true;
}

IResponse TCadastro::MakeRelation(qint64 filho, const QStringList& registros) {
    IResponse resposta = NovaResposta();
    // The related ids travel as an array of texts, such as ["12","15"], while the child's id goes
    // in the address.
    json corpo = json::array();
    for (const QString& c : registros)
        corpo.push_back(Utf8(c));
    TFileManagerRequest r(resposta);
    r.Resource(QStringLiteral("cadastros/%1/relacionar").arg(filho)).Body(corpo).Post();
    return resposta;
}

bool TCadastro::RegisterExists(const QString& id) {
    // A blank id would leave the address "cadastros/", which names no single register.
    if (id.trimmed().isEmpty())
        return false;
    TFileManagerRequest r;
    return r.Resource(QStringLiteral("cadastros/") + id).Get();
}

// ---- folders ----

IResponse TPasta::DeleteFolder(const QString& id) {
    IResponse resposta = NovaResposta();
    TFileManagerRequest r(resposta);
    r.Resource(QStringLiteral("pastas/") + id).Delete();
    return resposta;
}

IResponse TPasta::EditFolder(const json& dados) {
    IResponse resposta = NovaResposta();
    TFileManagerRequest r(resposta);
    // The address takes its id from the same object that is sent as the body, so `dados` must be
    // an object holding cod_pas; value() throws on any other kind.
    r.Resource(QStringLiteral("pastas/") + TextoJson(dados.value("cod_pas", json()))).Body(dados).Put();
    return resposta;
}

// Links a folder under the root folder of another register: it looks that folder up, checks for an
// existing link, and only then posts. Note that the father is given as a register and the child as
// a folder.
IResponse TPasta::MakeRelation(const QString& registroPai, const QString& pastaFilha) {
    IResponse resposta = NovaResposta();
    const QString pai = GetMainFolderId(registroPai);
    if (pai.isEmpty()) {
        resposta->Error(QStringLiteral("Não foi possível encontrar a pasta pai!"));
        return resposta;
    }
    // An existing link counts as success, so repeating the call adds no second one.
    if (HasRelation(pai, pastaFilha))
        return resposta;
    TFileManagerRequest r(resposta);
    r.Resource(QStringLiteral("relacionamentopastas"))
        .Body({{"pai_pas_rep", Utf8(pai)}, {"filho_pas_rep", Utf8(pastaFilha)}})
        .Post();
    return resposta;
}

// Starts with no permission and adds those the store marks "S", so a failed request leaves
// everything denied.
TFolderPermissions TPasta::GetFolderPermisions(const QString& id) {
    TFolderPermissions p;
    TFileManagerRequest r;
    r.Resource(QStringLiteral("pastas/") + id);
    if (!r.Get())
        return p;
    const json& v = r.JSONValue();
    // The answer may be the folder itself or a list, of which the first entry is used.
    const json o = v.is_array() && !v.empty() ? v[0] : v;
    const auto flag = [&o](const char* nome) {
        return o.is_object() && TextoJson(o.value(nome, json())) == u"S";
    };
    if (flag("alterar_pas"))
        p.Include(TFolderPermission::UPDATE);
    if (flag("excluir_pas"))
        p.Include(TFolderPermission::DELETE);
    if (flag("criar_pas"))
        p.Include(TFolderPermission::CREATE);
    if (flag("abrir_pas"))
        p.Include(TFolderPermission::OPEN);
    if (flag("upload_pas"))
        p.Include(TFolderPermission::UPLOAD);
    return p;
}

// Asks for the register's root folders and takes the first. Empty text stands for both a failed
// request and a register without one.
QString TPasta::GetMainFolderId(const QString& registroPai) {
    TFileManagerRequest r;
    r.Resource(QStringLiteral("cadastros/%1/pastas").arg(registroPai))
        .AddQueryParam(QStringLiteral("raiz"), QStringLiteral("S"));
    if (!r.Get())
        return QString();
    const json& v = r.JSONValue();
    if (!v.is_array() || v.empty() || !v[0].is_object())
        return QString();
    return TextoJson(v[0].value("cod_pas", json()));
}

// Only the success of the request counts and its content is not read, so a failed check looks like
// a missing link and MakeRelation goes on to post.
bool TPasta::HasRelation(const QString& pai, const QString& filha) {
    TFileManagerRequest r;
    return r
        .Resource(QStringLiteral("pastas/%1/relacionamentopastas/%2/possuirelacionamento").arg(pai, filha))
        .Get();
}
