/*
 * Lets a user browse and manage the attachments of a register kept in a remote file store, and
 * offers the same store operations to code without a window. TFileManager is the facade: it passes
 * plain operations to the shared TServer and fills the window's list from the in-memory tables of
 * TControllerFileManager. TPathControl remembers the way back to the parent folders. Start reads
 * or creates the register first, then finds its main folder, then opens it, because each step uses
 * what the previous one left in the tables. TFileManagerUtils configures addresses and tokens
 * before handing out a facade.
 */
#include "attachments/file_server/FileManager.h"

#include "attachments/file_server/FileManagerRequest.h"
#include "attachments/file_server/FrmFileControl.h"
#include "attachments/http/TrevantConfig.h"
#include "core/Dialogo.h"
#include "core/RotinasGerais.h"
#include "core/ui/Wait.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// The store counts a megabyte as 1048577 bytes.
constexpr qint64 Megabyte = 1048577;

// Finishes a table's definition: the two error columns come last and CreateDataSet runs once all
// columns are known, so a table's own columns must be added before this is called.
void camposErro(TClientDataSet& t) {
    t.AddFieldDef(QStringLiteral("error"), TFieldType::ftString, 1000);
    t.AddFieldDef(QStringLiteral("field"), TFieldType::ftString, 100);
    t.CreateDataSet();
}

// The text is read as UTF-8, so accented letters in a message that was encoded that way survive.
QString msg(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

// An answer of the store shown through the response handler on the GUI thread, from the work of a
// wait object; false when it was an error (or the program is closing).
bool trataNaThreadPrincipal(const IResponse& resposta) {
    // Starts as false so that work which never runs counts as a failure. Capturing ok and resposta
    // by reference relies on Synchronize waiting for the lambda to end.
    bool ok = false;
    TWait::Synchronize([&ok, &resposta] { ok = TrataResposta(resposta); });
    return ok;
}

} // namespace

// ---- controller ----

TControllerFileManager::TControllerFileManager() {
    using F = TFieldType;
    // Each entry gives a column's name, type and width; the width is 0 for the numeric and time
    // columns, which need none. The columns keep the order of the list, and camposErro then
    // creates the table.
    const auto campos = [](TClientDataSet& t, std::initializer_list<std::tuple<const char*, F, int>> lista) {
        for (const auto& [nome, tipo, tam] : lista)
            t.AddFieldDef(QString::fromLatin1(nome), tipo, tam);
        camposErro(t);
    };
    campos(mtCadastro, {{"COD_CAD", F::ftLargeint, 0},
                        {"ORIGEM_CAD", F::ftString, 150},
                        {"TABELA_CAD", F::ftString, 150},
                        {"SISTEMA_CAD", F::ftString, 150},
                        {"LOGIN_INC_CAD", F::ftString, 30},
                        {"DTA_INC_CAD", F::ftTimeStamp, 0},
                        {"LOGIN_ALT_CAD", F::ftString, 30},
                        {"DTA_ALT_CAD", F::ftTimeStamp, 0},
                        {"COD_PAS", F::ftLargeint, 0},
                        {"DESCR_PAS", F::ftString, 150}});
    campos(mtPastas, {{"COD_PAS", F::ftLargeint, 0},
                      {"DESCR_PAS", F::ftString, 150},
                      {"COD_CAD_PAS", F::ftLargeint, 0},
                      {"RAIZ_PAS", F::ftString, 1},
                      {"ALTERAR_PAS", F::ftString, 1},
                      {"EXCLUIR_PAS", F::ftString, 1},
                      {"ABRIR_PAS", F::ftString, 1},
                      {"CRIAR_PAS", F::ftString, 1},
                      {"UPLOAD_PAS", F::ftString, 1},
                      {"FILE_SIZE_PAS", F::ftInteger, 0},
                      {"LOGIN_INC_PAS", F::ftString, 30},
                      {"DTA_INC_PAS", F::ftTimeStamp, 0},
                      {"LOGIN_ALT_PAS", F::ftString, 30},
                      {"DTA_ALT_PAS", F::ftTimeStamp, 0}});
    campos(mtArquivos, {{"COD_ARQ", F::ftLargeint, 0},
                        {"COD_PAS_ARQ", F::ftLargeint, 0},
                        {"CONTENT_TYPE_ARQ", F::ftString, 150},
                        {"NOME_ARQ", F::ftString, 255},
                        {"DESCRICAO_ARQ", F::ftString, 255},
                        {"TAMANHO_ARQ", F::ftInteger, 0},
                        {"DOWNLOAD_ARQ", F::ftString, 1},
                        {"ALTERAR_ARQ", F::ftString, 1},
                        {"EXCLUIR_ARQ", F::ftString, 1},
                        {"LOGIN_INC_ARQ", F::ftString, 30},
                        {"DTA_INC_ARQ", F::ftTimeStamp, 0},
                        {"LOGIN_ALT_ARQ", F::ftString, 30},
                        {"DTA_ALT_ARQ", F::ftTimeStamp, 0}});
}

// The request is given both the answer object and the target table: callers judge the outcome by
// the returned answer and read the data from mtCadastro. GetMainFolder depends on the row left
// there.
IResponse TControllerFileManager::GetRegister(const QString& codigo) {
    IResponse r = NovaResposta();
    TFileManagerRequest(r).Resource(QStringLiteral("cadastros/") + codigo).DataSet(&mtCadastro).Get();
    return r;
}

IResponse TControllerFileManager::GetMainFolder() {
    IResponse r = NovaResposta();
    // The register id is not a parameter: it comes from the current row of mtCadastro, so
    // GetRegister or CreateRegister has to succeed first. With COD_CAD 42 the path is
    // "cadastros/42/pastas"; with an empty table the id part is blank.
    const QString cad = mtCadastro.IsEmpty() ? QString() : mtCadastro.FieldByName(u"COD_CAD").AsString();
    TFileManagerRequest(r)
        .Resource(QStringLiteral("cadastros/%1/pastas").arg(cad))
        .AddQueryParam(QStringLiteral("raiz"), QStringLiteral("S"))
        .DataSet(&mtPastas)
        .Get(true);
    return r;
}

IResponse TControllerFileManager::GetSubFolders(const QString& idPasta) {
    IResponse r = NovaResposta();
    // Emptied before the setting is tested: with subfolders switched off, the caller still loops
    // over mtPastas and would otherwise list the rows of the previous request, such as the main
    // folder itself.
    mtPastas.EmptyDataSet();
    if (!TFileManagerConfig::GetInstance().ShowSubPastas)
        return r;
    TFileManagerRequest(r)
        .Resource(QStringLiteral("pastas/%1/subpastas").arg(idPasta))
        .DataSet(&mtPastas)
        .Get(true);
    return r;
}

IResponse TControllerFileManager::GetFiles(const QString& idPasta) {
    IResponse r = NovaResposta();
    TFileManagerRequest(r)
        .Resource(QStringLiteral("pastas/%1/arquivos").arg(idPasta))
        .DataSet(&mtArquivos)
        .Get(true);
    return r;
}

// The server works on the caller's object by reference, so the new ids are read from registro
// afterwards and copied into a row of mtCadastro. That row lets GetMainFolder run next without
// reading the register again. An exception becomes an error answer, which the callers handle like
// any other failed request.
IResponse TControllerFileManager::CreateRegister(TGrCadastro& registro) {
    IResponse r = NovaResposta();
    try {
        TServer::GetInstance()->Cadastro.CreateRegister(registro);
        mtCadastro.Append();
        mtCadastro.FieldByName(u"COD_CAD").setValue(registro.Id);
        mtCadastro.FieldByName(u"ORIGEM_CAD").setValue(registro.Origem);
        mtCadastro.FieldByName(u"TABELA_CAD").setValue(registro.Tabela);
        mtCadastro.FieldByName(u"SISTEMA_CAD").setValue(registro.Sistema);
        mtCadastro.FieldByName(u"COD_PAS").setValue(registro.MainFolder.Id);
        mtCadastro.FieldByName(u"DESCR_PAS").setValue(registro.MainFolder.Descricao);
        mtCadastro.Post();
    } catch (const std::exception& e) {
        r->Error(msg(e));
    }
    return r;
}

// Fills the current row of mtPastas and neither opens nor posts it, so the caller must have it in
// insert or edit state. The limit is held in bytes and sent in megabytes: 5242885 / 1048577 gives
// 5, and a remainder would be dropped by the integer division.
void TControllerFileManager::LoadFolder(const QString& nome, const TFolderPermissions& p) {
    mtPastas.FieldByName(u"DESCR_PAS").setValue(nome);
    mtPastas.FieldByName(u"FILE_SIZE_PAS").setValue(TServer::GetInstance()->Arquivo.MaxFileSize / Megabyte);
    mtPastas.FieldByName(u"ALTERAR_PAS").setValue(p.AsFlag(TFolderPermission::UPDATE));
    mtPastas.FieldByName(u"EXCLUIR_PAS").setValue(p.AsFlag(TFolderPermission::DELETE));
    mtPastas.FieldByName(u"ABRIR_PAS").setValue(p.AsFlag(TFolderPermission::OPEN));
    mtPastas.FieldByName(u"CRIAR_PAS").setValue(p.AsFlag(TFolderPermission::CREATE));
    mtPastas.FieldByName(u"UPLOAD_PAS").setValue(p.AsFlag(TFolderPermission::UPLOAD));
}

IResponse TControllerFileManager::CreateFolder(const QString& pastaPai, const QString& nome,
                                               const TFolderPermissions& permissoes) {
    IResponse r = NovaResposta();
    // Rebuilding the table leaves it with just the new folder's row, so the rows of the folder on
    // screen don't mix with it.
    mtPastas.Close();
    mtPastas.CreateDataSet();
    mtPastas.Append();
    if (!mtCadastro.IsEmpty())
        mtPastas.FieldByName(u"COD_CAD_PAS").setValue(mtCadastro.FieldByName(u"COD_CAD").AsLargeInt());
    LoadFolder(nome, permissoes);
    mtPastas.Post();
    // The body is taken from the posted row before the request is made, because the same table is
    // also the target of the answer. TFileManager::CreateFolder later draws its rows from that
    // table.
    const json corpo = LinhaJson(mtPastas);
    TFileManagerRequest(r)
        .Resource(QStringLiteral("pastas/") + pastaPai)
        .Body(corpo)
        .DataSet(&mtPastas)
        .Post();
    return r;
}

IResponse TControllerFileManager::DownloadFile(const QString& idArquivo) {
    IResponse r = NovaResposta();
    try {
        // The file's name and description come from the rows loaded by the last GetFiles, not from
        // a new request. An id that isn't among them starts no download and leaves the answer as
        // it was created.
        if (mtArquivos.Locate(QStringLiteral("COD_ARQ"), idArquivo.toLongLong())) {
            TGrArquivo a(mtArquivos.FieldByName(u"COD_ARQ").AsLargeInt(),
                         mtArquivos.FieldByName(u"NOME_ARQ").AsString());
            a.Descricao = mtArquivos.FieldByName(u"DESCRICAO_ARQ").AsString();
            TServer::GetInstance()->Arquivo.DownloadFile(a, QString());
        }
    } catch (const std::exception& e) {
        r->Error(msg(e));
    }
    return r;
}

// ---- path ----

TPathControl::TPathControl(QLabel* caminho, QWidget* anterior) : m_caminho(caminho), m_anterior(anterior) {
    if (m_caminho)
        m_caminho->clear();
}

// The back button shows just while there is a folder to return to, so it has to be refreshed after
// each change of the stack.
void TPathControl::atualiza() {
    if (m_anterior)
        m_anterior->setVisible(!m_ids.isEmpty());
}

// Pushes the folder being left and makes the given one current. On the first call there is nothing
// to push, so the main folder has no way back. Next("1", "Arquivos") and then Next("7", "Notas")
// leave "1" on the stack, "7" as current and "Arquivos > Notas" on the label.
void TPathControl::Next(const QString& id, const QString& nome) {
    if (!m_idAtual.trimmed().isEmpty())
        m_ids << m_idAtual;
    if (!m_nomeAtual.trimmed().isEmpty())
        m_nomes << m_nomeAtual;
    m_idAtual = id;
    m_nomeAtual = nome;
    if (m_caminho) {
        const QString antes = m_caminho->text();
        m_caminho->setText(antes.trimmed().isEmpty() ? nome : QStringLiteral("%1 > %2").arg(antes, nome));
    }
    atualiza();
}

// Undoes one Next and tells whether it moved; at the first folder it returns false and changes
// nothing. From "Arquivos > Notas" it cuts " > Notas" and takes "1" back as the current id.
bool TPathControl::Previous() {
    if (m_ids.isEmpty())
        return false;
    if (m_caminho) {
        QString t = m_caminho->text();
        // The name of the folder being left is needed here, so the label is shortened before
        // m_nomeAtual is overwritten from the stack.
        const QString parte = QStringLiteral(" > ") + m_nomeAtual;
        const qsizetype p = t.indexOf(parte, 0, Qt::CaseInsensitive);
        if (p >= 0)
            t.remove(p, parte.size());
        m_caminho->setText(t);
    }
    m_idAtual = m_ids.takeLast();
    m_nomeAtual = m_nomes.isEmpty() ? QString() : m_nomes.takeLast();
    atualiza();
    return true;
}

// ---- facade ----

std::shared_ptr<TFileManager> TFileManager::New(bool console) {
    // The window is built after make_shared and not in the constructor, because weak_from_this
    // gives an empty pointer until a shared_ptr owns the object and the window's callbacks would
    // then do nothing. In console mode there is no window, controller or path, which is why the
    // window methods test for them.
    auto f = std::make_shared<TFileManager>(console);
    if (!console)
        f->montaJanela();
    return f;
}

TFileManager::TFileManager(bool console) : m_console(console), m_servidor(TServer::GetInstance()) {}

TFileManager::~TFileManager() {
    // Members would otherwise be destroyed after this body, so they are reset by hand: the facade
    // has given up its own reference to the server by the time Libera is called.
    m_caminho.reset();
    m_controller.reset();
    m_servidor.reset();
    TServer::Libera();
}

void TFileManager::montaJanela() {
    // Widgets may be created and touched on the GUI thread only, so the whole construction is one
    // piece of work handed to Synchronize, whichever thread asked for the facade.
    const auto monta = [this] {
        // The window's callbacks hold a weak pointer, so they don't keep the facade alive by
        // themselves. Each one locks it for the length of the call and falls back to doing
        // nothing, an empty text or a new answer once the facade is gone.
        std::weak_ptr<TFileManager> fraco = weak_from_this();
        auto* j = new TFrmFileControl(QApplication::activeWindow());
        m_janela = j;
        m_caminho = std::make_unique<TPathControl>(j->lblCurrentPath, j->imgPreviousFolder);
        m_controller = std::make_unique<TControllerFileManager>();
        // A first state from the configuration alone; carregaPastaAtual sets it again for each
        // folder, when the folder's own permissions are known.
        j->btnNovaPasta->setVisible(TFileManagerConfig::GetInstance().ShowNovaPasta);
        j->FPreviousFolder = [fraco] {
            if (auto eu = fraco.lock())
                eu->PreviousFolder();
        };
        j->FCreateFolder = [fraco] {
            if (auto eu = fraco.lock())
                eu->CreateFolder();
        };
        j->FRefreshFolder = [fraco] {
            if (auto eu = fraco.lock())
                eu->RefreshFolder();
        };
        j->FGetNewFrameName = [fraco] {
            auto eu = fraco.lock();
            return eu ? eu->GetNewFrameName() : QString();
        };
        j->FGetCurrentFolder = [fraco] {
            auto eu = fraco.lock();
            return eu ? eu->GetCurrentFolder() : QString();
        };
        j->FUploadFiles = [fraco](const std::vector<TFrameFileUpload*>& l, bool w) {
            auto eu = fraco.lock();
            return eu ? eu->UploadFileItems(l, w) : NovaResposta();
        };
        j->FCompressFiles = [fraco](const std::vector<TFrameFileUpload*>& l, bool w) {
            auto eu = fraco.lock();
            return eu ? eu->CompressFileItems(l, w) : NovaResposta();
        };
    };
    TWait::Synchronize(monta);
}

// Both permission sets start complete, so adding one changes nothing by itself. To limit a user,
// call ClearPermissions first and then add what is allowed, before Start hands the file
// permissions to the window.
TFileManager& TFileManager::AddFilePermission(TFilePermission p) {
    m_permArquivos.Include(p);
    return *this;
}
TFileManager& TFileManager::AddFolderPermission(TFolderPermission p) {
    m_permPastas.Include(p);
    return *this;
}
// Takes megabytes and stores bytes on the server object: 5 becomes 5 * 1048577 = 5242885. The
// controller reads the value back through TServer::GetInstance and divides by the same constant,
// so both sides must keep using Megabyte.
TFileManager& TFileManager::MaxFileSize(qint64 megabytes) {
    m_servidor->Arquivo.MaxFileSize = megabytes * Megabyte;
    return *this;
}
std::vector<TGrArquivo> TFileManager::GetFiles(const QString& idRegistro) {
    return m_servidor->Arquivo.GetFiles(idRegistro);
}
// Goes straight to the server and bypasses the controller: mtCadastro is not filled, and an
// exception reaches the caller instead of becoming an error answer. The register's id is read from
// the same object afterwards.
TGrCadastro& TFileManager::CreateRegister(TGrCadastro& registro) {
    return m_servidor->Cadastro.CreateRegister(registro);
}
TFileManager& TFileManager::ClearPermissions() {
    m_permArquivos.Clear();
    m_permPastas.Clear();
    return *this;
}
bool TFileManager::RegisterExists(const QString& id) {
    return m_servidor->Cadastro.RegisterExists(id);
}
bool TFileManager::HasFiles(const QString& id) {
    return m_servidor->Cadastro.HasFiles(id);
}

// Answers a yes or no question, so anything thrown, such as by a failed connection, counts as no
// answer from the store.
bool TFileManager::Ping() {
    try {
        return TFileManagerRequest().Resource(QStringLiteral("ping")).Get();
    } catch (...) {
        return false;
    }
}

// A failed request gives a connection with the fields as they were constructed, and a key absent
// from the answer is read as a null value. The request is a named variable because v refers to the
// answer it holds.
TFileServerConnection TFileManager::GetConnection() {
    TFileManagerRequest r;
    r.Resource(QStringLiteral("configuracoes/conexao"));
    TFileServerConnection c;
    if (r.Get()) {
        const json& v = r.JSONValue();
        c.Server = TextoJson(v.value("server", json()));
        c.Port = TextoJson(v.value("port", json()));
        c.Database = TextoJson(v.value("database", json()));
    }
    return c;
}

// The counter is raised before use, giving Frame_1, Frame_2 and so on. The folder rows, the file
// rows and the window's callback all draw from it, so object names don't repeat within one facade.
QString TFileManager::GetNewFrameName() {
    return QStringLiteral("Frame_%1").arg(++m_frames);
}

QString TFileManager::GetCurrentFolder() const {
    return m_caminho ? m_caminho->GetCurrentFolderId() : QString();
}

// A setting of the window, so it has no effect in console mode or once the window is destroyed;
// the same holds for UploadFileViewMode.
TFileManager& TFileManager::UploadWaitAll(bool v) {
    if (m_janela)
        m_janela->FWaitAll = v;
    return *this;
}

TFileManager& TFileManager::UploadFileViewMode(TViewMode modo) {
    if (m_janela)
        m_janela->FUploadFileViewMode = modo;
    return *this;
}

// Works in two ways. With esperaTodos the files are sent one after the other and the returned
// answer carries the failures. Without it the uploads are just started: the answer returns before
// they end, so it says nothing of their outcome, and each row shows its own error.
IResponse TFileManager::UploadFileItems(const std::vector<TFrameFileUpload*>& linhas, bool esperaTodos) {
    IResponse resposta = NovaResposta();
    if (linhas.empty()) {
        resposta->Error(QStringLiteral("Não existe nenhum anexo para enviar"));
        return resposta;
    }
    // A QPointer turns null when its widget is destroyed, so an upload that ends after the window
    // was closed doesn't touch it.
    QPointer<TFrmFileControl> janela = m_janela;
    if (esperaTodos) {
        for (TFrameFileUpload* l : linhas) {
            IResponse r = m_servidor->Arquivo.UploadFile(l->GetFile(), NovaResposta());
            if (r->IsSuccess()) {
                if (janela)
                    janela->FCanRefresh = true;
            } else {
                resposta->Error(QStringLiteral("O arquivo %1 não foi enviado. Motivo: %2")
                                    .arg(l->NomeMostrado(), r->Mensagem()));
            }
        }
        // The rows are removed after the last upload, since the loop above still needs their files
        // and names. It runs over a copy so that a DeleteFile which changes the caller's list
        // can't upset the iteration.
        const std::vector<TFrameFileUpload*> copia = linhas;
        for (TFrameFileUpload* l : copia)
            l->DeleteFile();
        return resposta;
    }
    for (TFrameFileUpload* l : linhas) {
        // Put before the request so that the row is already marked as busy when the answer calls
        // EndUpload.
        l->StartUpload();
        QPointer<TFrameFileUpload> linha(l);
        m_servidor->Arquivo.UploadFile(&l->GetFile(), [linha, janela](IResponse r) {
            // The row may have been removed while its upload was running; the answer then has
            // nowhere to be shown and is dropped.
            if (!linha)
                return;
            linha->EndUpload(r->IsSuccess());
            if (!r->IsSuccess())
                linha->MostraErro(r->Mensagem());
            else if (janela)
                janela->FCanRefresh = true;
        });
    }
    return resposta;
}

// Follows the two ways of UploadFileItems, but first keeps just the rows worth compressing. Rows
// marked as compressed are left out, and the extension is compared in lower case, so "PDF" is
// taken and "docx" is not. If none remains, the answer is an error and no request is made.
IResponse TFileManager::CompressFileItems(const std::vector<TFrameFileUpload*>& linhas, bool esperaTodos) {
    IResponse resposta = NovaResposta();
    std::vector<TFrameFileUpload*> pdfs;
    for (TFrameFileUpload* l : linhas)
        if (!l->FileCompressed && l->GetFile().Extension.toLower().contains(QStringLiteral("pdf")))
            pdfs.push_back(l);
    if (pdfs.empty()) {
        resposta->Error(QStringLiteral("Não existe nenhum anexo para comprimir"));
        return resposta;
    }
    QPointer<TFrmFileControl> janela = m_janela;
    for (TFrameFileUpload* l : pdfs) {
        if (esperaTodos) {
            IResponse r = m_servidor->Arquivo.CompressFile(l->GetFile(), NovaResposta());
            if (r->IsSuccess()) {
                if (janela)
                    janela->FCanRefresh = true;
            } else {
                resposta->Error(QStringLiteral("O arquivo %1 não foi comprimido. Motivo: %2")
                                    .arg(l->NomeMostrado(), r->Mensagem()));
            }
            continue;
        }
        l->StartUpload();
        QPointer<TFrameFileUpload> linha(l);
        m_servidor->Arquivo.CompressFile(&l->GetFile(), [linha, janela](IResponse r) {
            if (!linha)
                return;
            // Where an upload passes its result, this passes false even on success, because
            // compressing a file doesn't send it. The size is shown again since the file's Tamanho
            // may have changed.
            linha->EndUpload(false);
            linha->FileCompressed = true;
            linha->MostraTamanho(linha->GetFile().Tamanho);
            if (!r->IsSuccess())
                linha->MostraErro(r->Mensagem());
            else if (janela)
                janela->FCanRefresh = true;
        });
    }
    return resposta;
}

bool TFileManager::DeleteFileById(qint64 id) {
    return m_servidor->Arquivo.DeleteFileById(id);
}
IResponse TFileManager::UploadFiles(std::vector<TGrArquivo>& arquivos) {
    return m_servidor->Arquivo.UploadFiles(arquivos);
}
IResponse TFileManager::UploadFile(TGrArquivo& arquivo) {
    return m_servidor->Arquivo.UploadFile(arquivo, NovaResposta());
}
QString TFileManager::GetMainFolderId(const QString& registroPai) {
    return m_servidor->Pasta.GetMainFolderId(registroPai);
}
IResponse TFileManager::MakeRelation(qint64 filho, const QStringList& registros) {
    return m_servidor->Cadastro.MakeRelation(filho, registros);
}
std::vector<TGrCadastro> TFileManager::InsertRegisterBatch(const std::vector<TGrCadastro>& cadastros) {
    return m_servidor->Cadastro.InsertRegisterBatch(cadastros);
}

// Describes a local file without reading its content. The description starts equal to the file
// name, and idPasta says which folder it belongs to. A path that doesn't exist is not refused
// here: QFileInfo reports size 0 for it.
TGrArquivo TFileManager::GetNewFile(const QString& caminho, qint64 idPasta) {
    TGrArquivo a;
    const QFileInfo info(caminho);
    a.IdPasta = idPasta;
    a.ContentType = TFunctions::GetFileMIMEType(caminho);
    a.setNome(info.fileName());
    a.Descricao = info.fileName();
    a.Tamanho = int(info.size());
    a.Path = caminho;
    return a;
}

IResponse TFileManager::DeleteRegister(const QString& id) {
    return m_servidor->Cadastro.DeleteRegister(id);
}
QByteArray TFileManager::DownloadFile(qint64 id, bool gerarLinkAssinatura) {
    return m_servidor->Arquivo.DownloadFile(id, gerarLinkAssinatura);
}
TGrArquivo TFileManager::GetFile(qint64 id) {
    return m_servidor->Arquivo.GetFile(QString::number(id));
}
void TFileManager::DownloadFiles(const QString& idRegistro, const QString& pasta) {
    m_servidor->Arquivo.DownloadFiles(idRegistro, pasta);
}

void TFileManager::DownloadFileView(const QString& idArquivo) {
    // Locking the weak pointer gives null where shared_from_this would throw for an object no
    // shared_ptr owns. The strong reference then travels into the work and keeps the controller
    // alive until the download ends.
    std::shared_ptr<TFileManager> eu = weak_from_this().lock();
    if (!eu || !m_controller)
        return;
    // Carries the answer from the main work to the final step. It holds no answer until the
    // download returns, so if the work ends early the final step finds it null and shows nothing.
    auto resposta = std::make_shared<IResponse>();
    TWait::Create(QStringLiteral("Baixando o arquivo!"))
        .SetMainProcess([eu, idArquivo, resposta] { *resposta = eu->m_controller->DownloadFile(idArquivo); })
        .SetFinallyProcess([resposta] {
            if (*resposta)
                TrataResposta(*resposta);
        })
        .Start();
}
// The path moves first, because carregaPastaAtual takes the folder to load from it and has no
// parameter for it. In console mode there is no path and the call does nothing.
void TFileManager::OpenFolder(const QString& id, const QString& nome) {
    if (!m_caminho)
        return;
    m_caminho->Next(id, nome);
    carregaPastaAtual();
}

void TFileManager::RefreshFolder() {
    carregaPastaAtual();
}

// Reloads only if the path really moved, so at the first folder the list stays as it is.
void TFileManager::PreviousFolder() {
    if (m_caminho && m_caminho->Previous())
        carregaPastaAtual();
}

// Builds a folder's row and ties its actions to the facade through weak pointers, as the window's
// callbacks do. The frame is a child of the list widget, so Qt destroys it along with its parent.
void TFileManager::adicionaPasta(const json& pasta, int linha) {
    auto* f = new TFramePasta(m_janela->ListaArquivos());
    f->setObjectName(GetNewFrameName());
    f->LoadFolderData(pasta);
    std::weak_ptr<TFileManager> fraco = weak_from_this();
    f->OnOpenFolder = [fraco](const QString& id, const QString& nome) {
        if (auto eu = fraco.lock())
            eu->OpenFolder(id, nome);
    };
    // The frame hands over pronto to learn whether the change was accepted; TrataResposta shows an
    // error and gives the result to pass on.
    f->OnEditFolder = [fraco](json& dados, std::function<void(bool)> pronto) {
        if (auto eu = fraco.lock())
            pronto(TrataResposta(eu->m_servidor->Pasta.EditFolder(dados)));
    };
    f->OnDeleteFolder = [fraco](const QString& id, QWidget* frame) {
        auto eu = fraco.lock();
        if (!eu)
            return;
        if (Pergunta(
                QStringLiteral("Deseja realmente excluir essa pasta?\r\n\r\nAo excluir todos os arquivos "
                               "contidos nela serão excluídos também!"),
                TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
            return;
        // The row goes away only after the store has deleted the folder. deleteLater puts the
        // destruction off until control is back in the event loop, as the frame may still be
        // running the handler that led here.
        if (TrataResposta(eu->m_servidor->Pasta.DeleteFolder(id)))
            frame->deleteLater();
    };
    (void)linha;
    m_janela->AdicionaLinha(f);
}

void TFileManager::adicionaArquivo(const TGrArquivo& arquivo, int linha) {
    auto* f = new TFrameArquivo(m_janela->ListaArquivos());
    f->setObjectName(GetNewFrameName());
    // The row gets its own copy of the file, since the argument is a local of the loading loop and
    // is gone after each turn.
    f->SetFile(std::make_unique<TGrArquivo>(arquivo));
    std::weak_ptr<TFileManager> fraco = weak_from_this();
    f->OnDownloadFile = [fraco](const QString& id) {
        if (auto eu = fraco.lock())
            eu->DownloadFileView(id);
    };
    f->OnEditFile = [fraco](TGrArquivo& a, std::function<void(bool)> pronto) {
        if (auto eu = fraco.lock())
            eu->m_servidor->Arquivo.EditFile(a, [pronto](IResponse r) { pronto(TrataResposta(r)); });
    };
    f->OnDeleteFile = [fraco](const QString& id, QWidget* frame) {
        auto eu = fraco.lock();
        if (!eu)
            return;
        // This deletion is answered through a callback, unlike that of a folder, and the list may
        // be reloaded in the meantime. The QPointer tells whether the row still exists by then.
        QPointer<QWidget> alvo(frame);
        eu->m_servidor->Arquivo.DeleteFiles(id, [alvo](IResponse r) {
            if (TrataResposta(r) && alvo)
                alvo->deleteLater();
        });
    };
    (void)linha;
    m_janela->AdicionaLinha(f);
}

// Redraws the list for the path's current folder: rows are cleared, the buttons follow the
// folder's permissions, then subfolders and files are added, so folders come first. The two
// requests are judged separately, so a failure to read the subfolders still lets the files be
// listed.
void TFileManager::carregaPastaAtual() {
    if (!m_janela || !m_controller)
        return;
    m_janela->LimpaLista();
    const QString atual = GetCurrentFolder();
    const TFolderPermissions p = m_servidor->Pasta.GetFolderPermisions(atual);
    m_janela->btnUpload->setVisible(p.Has(TFolderPermission::UPLOAD));
    // Creating a folder needs both the folder's permission and the general setting; either one
    // alone hides the button.
    m_janela->btnNovaPasta->setVisible(p.Has(TFolderPermission::CREATE) &&
                                       TFileManagerConfig::GetInstance().ShowNovaPasta);
    if (TrataResposta(m_controller->GetSubFolders(atual))) {
        int linha = 0;
        for (m_controller->mtPastas.First(); !m_controller->mtPastas.Eof(); m_controller->mtPastas.Next())
            adicionaPasta(LinhaJson(m_controller->mtPastas), linha++);
    }
    if (TrataResposta(m_controller->GetFiles(atual))) {
        TClientDataSet& t = m_controller->mtArquivos;
        int linha = 0;
        for (t.First(); !t.Eof(); t.Next()) {
            // The store may answer files of other folders; only this folder's are shown.
            if (t.FieldByName(u"COD_PAS_ARQ").AsString() != atual)
                continue;
            TGrArquivo a;
            a.Id = t.FieldByName(u"COD_ARQ").AsLargeInt();
            a.IdPasta = t.FieldByName(u"COD_PAS_ARQ").AsLargeInt();
            a.ContentType = t.FieldByName(u"CONTENT_TYPE_ARQ").AsString();
            a.setNome(t.FieldByName(u"NOME_ARQ").AsString());
            a.Descricao = t.FieldByName(u"DESCRICAO_ARQ").AsString();
            a.Tamanho = t.FieldByName(u"TAMANHO_ARQ").AsInteger();
            a.Download = t.FieldByName(u"DOWNLOAD_ARQ").AsString();
            a.Alterar = t.FieldByName(u"ALTERAR_ARQ").AsString();
            a.Excluir = t.FieldByName(u"EXCLUIR_ARQ").AsString();
            a.DataInclusao = t.FieldByName(u"DTA_INC_ARQ").AsDateTime();
            adicionaArquivo(a, linha++);
        }
    }
}

// The new folder is created inside the one on screen, with the facade's folder permissions.
// Cancelling the dialog or a refused request leaves the list alone; on success the rows of the
// answer are added to the existing list without reloading it.
void TFileManager::CreateFolder() {
    if (!m_controller)
        return;
    QString nome;
    if (!TDialogsInput::Show(QStringLiteral("Informações da Pasta"), nome, QString()))
        return;
    if (!TrataResposta(m_controller->CreateFolder(GetCurrentFolder(), nome.trimmed(), m_permPastas)))
        return;
    int linha = 0;
    for (m_controller->mtPastas.First(); !m_controller->mtPastas.Eof(); m_controller->mtPastas.Next())
        adicionaPasta(LinhaJson(m_controller->mtPastas), linha++);
}

void TFileManager::Start(const QString& idRegistro, const QString& idPasta) {
    // Kept before the window is tested, so GetRegister answers with this id in console mode too,
    // where nothing is opened.
    m_registro = idRegistro;
    if (!m_janela)
        return;
    std::shared_ptr<TFileManager> eu = shared_from_this();
    m_janela->Dono = eu;
    // The register and its main folder are read in the background under the wait window; the
    // answers and the folder are shown on the GUI thread. A register without a main folder ends
    // the work with its message, which the wait object shows.
    TWait::Create(QStringLiteral("Aguarde...")).Start([eu, idRegistro, idPasta] {
        // The register has to be read even when a folder is given, as the later steps take its id
        // from mtCadastro. On failure the message has been shown and the work just ends.
        if (!trataNaThreadPrincipal(eu->m_controller->GetRegister(idRegistro)))
            return;
        // A given folder is opened directly and becomes the start of the path, so the user can't
        // go back from it to the main folder.
        if (!idPasta.trimmed().isEmpty()) {
            eu->abreNaThreadPrincipal(idPasta);
            return;
        }
        if (!trataNaThreadPrincipal(eu->m_controller->GetMainFolder()))
            return;
        TClientDataSet& p = eu->m_controller->mtPastas;
        if (p.IsEmpty() || p.FieldByName(u"COD_PAS").AsString().isEmpty())
            throw std::runtime_error(
                (QStringLiteral("Não foi possível encontrar a pasta raiz do cadastro ") + idRegistro)
                    .toStdString());
        eu->abreNaThreadPrincipal(p.FieldByName(u"COD_PAS").AsString());
    });
    m_janela->FFilePermissions = m_permArquivos;
    m_janela->open();
}

// Needs a register that isn't null, and a window: in console mode it returns without creating
// anything, and the register is destroyed with the parameter.
void TFileManager::Start(std::unique_ptr<TGrCadastro> registro, const QString& registroPai) {
    if (!m_janela)
        return;
    // The facade's permissions and size limit are copied into the main folder before the register
    // is sent, so that they are created along with it.
    registro->MainFolder.Alterar = m_permPastas.AsFlag(TFolderPermission::UPDATE);
    registro->MainFolder.Excluir = m_permPastas.AsFlag(TFolderPermission::DELETE);
    registro->MainFolder.Abrir = m_permPastas.AsFlag(TFolderPermission::OPEN);
    registro->MainFolder.Criar = m_permPastas.AsFlag(TFolderPermission::CREATE);
    registro->MainFolder.Upload = m_permPastas.AsFlag(TFolderPermission::UPLOAD);
    registro->MainFolder.MaxFileSize = int(m_servidor->Arquivo.MaxFileSize / Megabyte);
    std::shared_ptr<TFileManager> eu = shared_from_this();
    m_janela->Dono = eu;
    // A lambda holding a unique_ptr can't be copied, which std::function requires; a shared_ptr
    // can be, and it keeps the register alive while the work runs.
    std::shared_ptr<TGrCadastro> reg(std::move(registro));
    TWait::Create(QStringLiteral("Aguarde...")).Start([eu, reg, registroPai] {
        if (!trataNaThreadPrincipal(eu->m_controller->CreateRegister(*reg)) ||
            !trataNaThreadPrincipal(eu->m_controller->GetMainFolder()))
            return;
        TClientDataSet& p = eu->m_controller->mtPastas;
        if (p.IsEmpty())
            return;
        const QString cadastro = p.FieldByName(u"COD_CAD_PAS").AsString();
        // m_registro belongs to the GUI thread, so it is written there. An id set by an earlier
        // Start is kept.
        TWait::Synchronize([&eu, &cadastro] {
            if (eu->m_registro.trimmed().isEmpty())
                eu->m_registro = cadastro;
        });
        // Copied out of the table before the folder is opened, because opening it empties mtPastas
        // through GetSubFolders.
        const QString pasta = p.FieldByName(u"COD_PAS").AsString();
        // A blank father means no relation is wanted. If relating fails, the folder is not opened,
        // though the register has been created by then.
        if (!registroPai.trimmed().isEmpty() &&
            !trataNaThreadPrincipal(eu->m_servidor->Pasta.MakeRelation(registroPai, pasta)))
            return;
        eu->abreNaThreadPrincipal(pasta);
    });
    m_janela->FFilePermissions = m_permArquivos;
    m_janela->open();
}

// The folder is entered under the fixed name "Arquivos", which becomes the first part of the path
// on the label. Waiting for the GUI thread is what makes the reference to idPasta valid there.
void TFileManager::abreNaThreadPrincipal(const QString& idPasta) {
    TWait::Synchronize([this, &idPasta] { OpenFolder(idPasta, QStringLiteral("Arquivos")); });
}

// ---- entry ----

std::shared_ptr<TFileManager> TFileManagerUtils::GetNew(int maxFileSizeMb, bool console) {
    // Building the facade sends no request to the store, so addresses and tokens can be set after
    // it; they must be in place before the first operation. They go into the shared configuration
    // and the limit onto the server object, not into this facade alone.
    std::shared_ptr<TFileManager> f = TFileManager::New(console);
    TTrevantConfig& cfg = TTrevantConfig::GetInstance();
    TFileManagerConfig& fm = TFileManagerConfig::GetInstance();
    fm.setFileServerURL(cfg.TrevantApiUrl() + QStringLiteral("/api/files"));
    fm.setAuthServerURL(cfg.TrevantApiUrl() + QStringLiteral("/api/auth"));
    fm.setAccessToken(cfg.AccessToken());
    fm.setRefreshToken(cfg.RefreshToken());
    f->MaxFileSize(maxFileSizeMb);
    return f;
}

// Fills in what the caller knows and creates nothing in the store; the ids come when the register
// is passed to CreateRegister or Start.
std::unique_ptr<TGrCadastro> TFileManagerUtils::GetNewRegister(const QString& origem, const QString& tabela,
                                                               const QString& nomePasta) {
    auto r = std::make_unique<TGrCadastro>();
    r->Origem = origem;
    r->Tabela = tabela;
    r->MainFolder.Descricao = nomePasta;
    r->Sistema = QStringLiteral("VORM");
    return r;
}

QString TFileManagerUtils::GetNewIndex(const QString& tabela, const QString& idOrigem,
                                       const QString& nomePasta) {
    std::unique_ptr<TGrCadastro> r = GetNewRegister(tabela, idOrigem, nomePasta);
    // The facade is a temporary that is destroyed at the end of this statement. The register
    // outlives it because r is owned here, and the id written into it by reference is read on the
    // next line.
    GetNew(5, false)->CreateRegister(*r);
    return QString::number(r->Id);
}

IResponse TFileManagerUtils::Save(const QString& indice, TField& campo) {
    IResponse resposta = NovaResposta();
    if (indice.trimmed().isEmpty())
        return resposta;
    // The field must belong to a dataset, as the pointer is used without a test.
    TDataSet* dados = campo.DataSet();
    // Whoever put the row in edit or insert state is expected to post it, so posting here would
    // end their editing early.
    if (dados->State() == TDataSetState::dsEdit || dados->State() == TDataSetState::dsInsert) {
        campo.setAsString(indice);
        return resposta;
    }
    // Edit, Post and ApplyUpdates are called on a client dataset. The type is tested before
    // anything is changed, so the exception leaves the row untouched.
    auto* cds = dynamic_cast<TClientDataSet*>(dados);
    if (!cds)
        throw std::invalid_argument("TFileManagerUtils::Save: the field's dataset cannot be edited");
    cds->Edit();
    campo.setAsString(indice);
    cds->Post();
    cds->ApplyUpdates(-1);
    return resposta;
}

// Uses New and not GetNew, so the addresses, tokens and size limit stay as they were last set.
QString TFileManagerUtils::GetMainFolder(const QString& idCadastro) {
    return TFileManager::New(false)->GetMainFolderId(idCadastro);
}
