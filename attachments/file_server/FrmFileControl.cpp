/*
 * Shows the folders and files of a file store as rows in a window, with a second page that
 * collects local files for upload. Rows and window do no server work themselves: they check the
 * permissions they were given and call the callbacks set from outside. A chosen or dropped path
 * goes through AddFileItem, which makes an upload line, and the upload callback receives all lines
 * at once. Lines report their removal back to the window, which keeps the list of them. Edits of
 * existing entries are shown only after the callback confirms them.
 */
#include "attachments/file_server/FrmFileControl.h"

#include "attachments/direct/DMIconesExtensaoArquivos.h"
#include "core/ui/BlockUI.h"

#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

const char* const CorRealce = "#f1f3f3"; // 15856371 as the suite paints it (BGR)
const char* const CorLinha = "#e7e7e7";  // 15198183

// The selector names the row classes, so the background and the bottom border do not spread to the
// labels and buttons inside the row.
QString estiloLinha(bool sobre) {
    return QStringLiteral("TFrameFileManagerBase, TFrameArquivo, TFramePasta { background: %1; border: none; "
                          "border-bottom: 1px solid %2; }")
        .arg(QLatin1String(sobre ? CorRealce : "white"), QLatin1String(CorLinha));
}

QToolButton* botaoImagem(QWidget* pai, QStyle::StandardPixmap icone, const QString& nome,
                         const QString& dica) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setIcon(pai->style()->standardIcon(icone));
    b->setToolTip(dica);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QPixmap figura(const QString& extensao) {
    return ImagemDoTipo(ExtensionToImage(extensao));
}

// Returns the extension with its dot, as ExtensionToImage expects it: "contrato.v2.pdf" gives
// ".pdf", and a name without a dot gives an empty string.
QString extensaoDe(const QString& nome) {
    const qsizetype p = nome.lastIndexOf(u'.');
    return p < 0 ? QString() : nome.mid(p);
}

void sublinha(QLabel* l, bool on) {
    QFont f = l->font();
    f.setUnderline(on);
    l->setFont(f);
}

} // namespace

// Looks the extension up in upper case and with its dot: ".docx" becomes ".DOCX" and gives DOC.
// Without the dot, "docx" finds nothing and gives OUTRO, as does an empty extension.
TTipoImagem ExtensionToImage(const QString& extensao) {
    static const QHash<QString, TTipoImagem> tabela = {
        {".AI", TTipoImagem::AI},     {".AVI", TTipoImagem::AVI},   {".CSS", TTipoImagem::CSS},
        {".CSV", TTipoImagem::CSV},   {".DOC", TTipoImagem::DOC},   {".DOCX", TTipoImagem::DOC},
        {".EXE", TTipoImagem::EXE},   {".HTML", TTipoImagem::HTML}, {".ISO", TTipoImagem::ISO},
        {".JPG", TTipoImagem::JPG},   {".JPEF", TTipoImagem::JPG},  {".JS", TTipoImagem::JS},
        {".JSON", TTipoImagem::JSON}, {".MP3", TTipoImagem::MP3},   {".MP4", TTipoImagem::MP4},
        {".PDF", TTipoImagem::PDF},   {".PNG", TTipoImagem::PNG},   {".PPT", TTipoImagem::PPT},
        {".PPTX", TTipoImagem::PPT},  {".PSD", TTipoImagem::PSD},   {".RTF", TTipoImagem::RTF},
        {".SVG", TTipoImagem::SVG},   {".TXT", TTipoImagem::TXT},   {".XLS", TTipoImagem::XLS},
        {".XLSX", TTipoImagem::XLS},  {".XML", TTipoImagem::XML},   {".ZIP", TTipoImagem::ZIP},
        {".RAR", TTipoImagem::ZIP}};
    return tabela.value(extensao.toUpper(), TTipoImagem::OUTRO);
}

// The enumerator's number is the position of the picture, so the order of TTipoImagem and that of
// the collection must change together.
int ImageIndex(TTipoImagem tipo) {
    return int(tipo);
}

QPixmap ImagemDoTipo(TTipoImagem tipo) {
    // One collection for every window: the pictures of the attachments manager, in the same order.
    static const TDMIconesExtensaoArquivos colecao;
    // The collection is created on the first call rather than at program start, because pixmaps
    // need a running QGuiApplication.
    return colecao.Icone(ImageIndex(tipo), 20);
}

// A small modal form with one edit and two buttons. It only collects the text; TDialogsInput::Show
// sets the title and the start value and judges the answer. m_bloqueio is a member, so it is held
// as long as the dialog exists.
TFrmInput::TFrmInput() : m_bloqueio(TBlockUI::New()) {
    setObjectName(QStringLiteral("TFrmInput"));
    resize(383, 86);
    auto* layout = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Descrição"), this));
    edtDescricao = new QLineEdit(this);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    linha->addWidget(edtDescricao, 1);
    layout->addLayout(linha);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton* b : {btnSalvar, btnCancelar}) {
        // An autoDefault button handles Enter itself when it has the focus, so that key press does
        // not get as far as keyPressEvent of the dialog.
        b->setAutoDefault(true);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(btnSalvar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    edtDescricao->setFocus();
}

TFrmInput::~TFrmInput() = default;

void TFrmInput::keyPressEvent(QKeyEvent* e) {
    // Enter in the edit goes on to "Salvar"; Enter on a button presses it.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Returns without calling QDialog, whose own handling would click the default button while
        // the user is still in the edit.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Returns true only if the user saved and the text is not blank: saving three spaces gives false.
// descricao is overwritten in every case, also after a cancel, so callers must look at the result
// before they use it. The text is handed over as typed, without trimming.
bool TDialogsInput::Show(const QString& titulo, QString& descricao, const QString& padrao) {
    TFrmInput dialogo;
    dialogo.setWindowTitle(titulo);
    dialogo.edtDescricao->setText(padrao);
    const bool salvo = dialogo.exec() == QDialog::Accepted;
    descricao = dialogo.edtDescricao->text();
    return salvo && !descricao.trimmed().isEmpty();
}

// ---- row frames ----

TFrameFileManagerBase::TFrameFileManagerBase(QWidget* pai) : QFrame(pai) {
    setFixedHeight(30);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(estiloLinha(false));
}

void TFrameFileManagerBase::enterEvent(QEnterEvent* e) {
    realce(true);
    QFrame::enterEvent(e);
}

void TFrameFileManagerBase::leaveEvent(QEvent* e) {
    realce(false);
    QFrame::leaveEvent(e);
}

void TFrameFileManagerBase::realce(bool sobre) {
    setStyleSheet(estiloLinha(sobre));
}

// Builds an empty row; its data arrive with SetFile. The edit and delete buttons start hidden and
// are shown by realce, when the pointer is over the row and the permission is there.
TFrameArquivo::TFrameArquivo(QWidget* pai) : TFrameFileManagerBase(pai) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(4, 0, 4, 0);
    imgFileKind = new QLabel(this);
    lblFileName = new QLabel(this);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    lblFileName->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so eventFilter watches the label's mouse events instead.
    lblFileName->installEventFilter(this);
    lblFileSize = new QLabel(this);
    lblFileSize->setFixedWidth(100);
    lblDataInclusao = new QLabel(this);
    lblDataInclusao->setFixedWidth(80);
    imgEdit = botaoImagem(this, QStyle::SP_FileDialogDetailedView, QStringLiteral("imgEdit"),
                          QStringLiteral("Editar"));
    imgDelete =
        botaoImagem(this, QStyle::SP_TrashIcon, QStringLiteral("imgDelete"), QStringLiteral("Excluir"));
    imgEdit->hide();
    imgDelete->hide();
    l->addWidget(imgFileKind);
    l->addWidget(lblFileName, 1);
    l->addWidget(lblFileSize);
    l->addWidget(lblDataInclusao);
    l->addWidget(imgEdit);
    l->addWidget(imgDelete);
    connect(imgDelete, &QToolButton::clicked, this, [this] {
        if (OnDeleteFile)
            OnDeleteFile(QString::number(m_arquivo->Id), this);
    });
    connect(imgEdit, &QToolButton::clicked, this, [this] { edita(); });
}

// Takes ownership of the file and fills the row from it. It must run before the row is used, since
// the handlers read m_arquivo without a check.
void TFrameArquivo::SetFile(std::unique_ptr<TGrArquivo> arquivo) {
    m_arquivo = std::move(arquivo);
    lblFileName->setText(m_arquivo->Descricao);
    lblFileSize->setText(TFunctions::FormatFileSize(m_arquivo->Tamanho));
    lblDataInclusao->setText(
        m_arquivo->DataInclusao.isValid()
            ? m_arquivo->DataInclusao.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"))
            : QString());
    imgFileKind->setPixmap(figura(extensaoDe(m_arquivo->Nome())));
    // The flags below only add rights, so without this a second SetFile would keep those of the
    // previous file. Only "S" grants a right; any other value counts as a refusal.
    m_permissoes.Clear();
    if (m_arquivo->Alterar == u"S")
        m_permissoes.Include(TFilePermission::UPDATE);
    if (m_arquivo->Excluir == u"S")
        m_permissoes.Include(TFilePermission::DELETE);
    if (m_arquivo->Download == u"S")
        m_permissoes.Include(TFilePermission::DOWNLOAD);
    if (!m_permissoes.Has(TFilePermission::DOWNLOAD))
        lblFileName->setCursor(Qt::ArrowCursor);
}

void TFrameArquivo::realce(bool sobre) {
    // The base paints the background; the buttons follow with the same state, so leaving the row
    // hides both whatever the permissions are.
    TFrameFileManagerBase::realce(sobre);
    imgEdit->setVisible(sobre && m_permissoes.Has(TFilePermission::UPDATE));
    imgDelete->setVisible(sobre && m_permissoes.Has(TFilePermission::DELETE));
}

// Turns the name label into a link: releasing the mouse button starts the download, and the
// underline appears only if the download is allowed. The event is passed on to the base class, so
// the label still handles it as usual.
bool TFrameArquivo::eventFilter(QObject* o, QEvent* e) {
    if (o == lblFileName) {
        if (e->type() == QEvent::MouseButtonRelease)
            baixa();
        else if (e->type() == QEvent::Enter)
            sublinha(lblFileName, m_permissoes.Has(TFilePermission::DOWNLOAD));
        else if (e->type() == QEvent::Leave)
            sublinha(lblFileName, false);
    }
    return TFrameFileManagerBase::eventFilter(o, e);
}

void TFrameArquivo::mouseDoubleClickEvent(QMouseEvent* e) {
    baixa();
    TFrameFileManagerBase::mouseDoubleClickEvent(e);
}

// Shared by the click on the name and the double click on the row, so the permission is checked in
// one place. Without a callback nothing happens.
void TFrameArquivo::baixa() {
    if (m_permissoes.Has(TFilePermission::DOWNLOAD) && OnDownloadFile)
        OnDownloadFile(QString::number(m_arquivo->Id));
}

void TFrameArquivo::edita() {
    QString resposta;
    if (!TDialogsInput::Show(QStringLiteral("Informações do Arquivo"), resposta, lblFileName->text()))
        return;
    // An answer that matches the label once trimmed is no change: "Nota " for "Nota" does not
    // reach the callback.
    if (resposta.trimmed() == lblFileName->text() || !OnEditFile)
        return;
    // Set before the call because OnEditFile receives the whole object. The label keeps the old
    // text meanwhile and serves as the backup: if "Nota" becomes "Nota 2" and the callback reports
    // false, the description is read back from the label as "Nota".
    m_arquivo->Descricao = resposta;
    // The answer may come after the row is gone, for instance once LimpaLista has deleted it; the
    // guarded pointer is then null and the answer is dropped.
    QPointer<TFrameArquivo> eu(this);
    OnEditFile(*m_arquivo, [eu, resposta](bool ok) {
        if (!eu)
            return;
        if (ok)
            eu->lblFileName->setText(resposta);
        else
            eu->m_arquivo->Descricao = eu->lblFileName->text();
    });
}

// The folder counterpart of TFrameArquivo, with the same hidden buttons and link-like label. Its
// data stay in JSON form and arrive with LoadFolderData.
TFramePasta::TFramePasta(QWidget* pai) : TFrameFileManagerBase(pai) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(4, 0, 4, 0);
    auto* imgFolder = new QLabel(this);
    imgFolder->setPixmap(style()->standardIcon(QStyle::SP_DirIcon).pixmap(20, 20));
    lblFolderName = new QLabel(this);
    lblFolderName->setObjectName(QStringLiteral("lblFolderName"));
    lblFolderName->setCursor(Qt::PointingHandCursor);
    lblFolderName->installEventFilter(this);
    lblFolderSize = new QLabel(this);
    lblFolderSize->setFixedWidth(100);
    lblDataInclusao = new QLabel(this);
    lblDataInclusao->setFixedWidth(80);
    imgEdit = botaoImagem(this, QStyle::SP_FileDialogDetailedView, QStringLiteral("imgEdit"),
                          QStringLiteral("Editar"));
    imgDelete =
        botaoImagem(this, QStyle::SP_TrashIcon, QStringLiteral("imgDelete"), QStringLiteral("Excluir"));
    imgEdit->hide();
    imgDelete->hide();
    l->addWidget(imgFolder);
    l->addWidget(lblFolderName, 1);
    l->addWidget(lblFolderSize);
    l->addWidget(lblDataInclusao);
    l->addWidget(imgEdit);
    l->addWidget(imgDelete);
    connect(imgDelete, &QToolButton::clicked, this, [this] {
        if (OnDeleteFolder)
            OnDeleteFolder(GetIdFolder(), this);
    });
    connect(imgEdit, &QToolButton::clicked, this, [this] { edita(); });
}

// Needs a JSON object, because value() raises on any other type. A missing key is read as JSON
// null instead of raising.
void TFramePasta::LoadFolderData(const json& pasta) {
    // The whole object is kept, not just the fields shown, since edita hands it back complete with
    // only the description changed.
    m_pasta = pasta;
    lblFolderName->setText(TextoJson(pasta.value("descr_pas", json())));
    const QDateTime d = LeDataHoraIso(TextoJson(pasta.value("dta_inc_pas", json())));
    lblDataInclusao->setText(d.isValid() ? d.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"))
                                         : QString());
    // Cleared first because the flags below only add rights; a reload must not keep those of the
    // folder shown before.
    m_permissoes.Clear();
    const auto flag = [&pasta](const char* n) { return TextoJson(pasta.value(n, json())) == u"S"; };
    if (flag("alterar_pas"))
        m_permissoes.Include(TFolderPermission::UPDATE);
    if (flag("excluir_pas"))
        m_permissoes.Include(TFolderPermission::DELETE);
    if (flag("abrir_pas"))
        m_permissoes.Include(TFolderPermission::OPEN);
    if (!m_permissoes.Has(TFolderPermission::OPEN))
        lblFolderName->setCursor(Qt::ArrowCursor);
}

QString TFramePasta::GetIdFolder() const {
    return TextoJson(m_pasta.value("cod_pas", json()));
}

void TFramePasta::realce(bool sobre) {
    TFrameFileManagerBase::realce(sobre);
    imgEdit->setVisible(sobre && m_permissoes.Has(TFolderPermission::UPDATE));
    imgDelete->setVisible(sobre && m_permissoes.Has(TFolderPermission::DELETE));
}

// Works like the filter of the file row, but releasing the button on the name opens the folder,
// and the underline depends on the OPEN permission.
bool TFramePasta::eventFilter(QObject* o, QEvent* e) {
    if (o == lblFolderName) {
        if (e->type() == QEvent::MouseButtonRelease)
            abre();
        else if (e->type() == QEvent::Enter)
            sublinha(lblFolderName, m_permissoes.Has(TFolderPermission::OPEN));
        else if (e->type() == QEvent::Leave)
            sublinha(lblFolderName, false);
    }
    return TFrameFileManagerBase::eventFilter(o, e);
}

void TFramePasta::mouseDoubleClickEvent(QMouseEvent* e) {
    abre();
    TFrameFileManagerBase::mouseDoubleClickEvent(e);
}

void TFramePasta::abre() {
    if (!OnOpenFolder || !m_permissoes.Has(TFolderPermission::OPEN))
        return;
    // Half a second, so that a double click does not open the folder twice.
    const auto abre = OnOpenFolder;
    // Callback, id and name are copied now, so a change of the row during the wait does not alter
    // which folder opens. The timer is bound to this row: if the row is destroyed first, the
    // folder is not opened.
    const QString id = GetIdFolder(), nome = lblFolderName->text();
    QTimer::singleShot(500, this, [abre, id, nome] { abre(id, nome); });
}

void TFramePasta::edita() {
    QString resposta;
    if (!TDialogsInput::Show(QStringLiteral("Informações da Pasta"), resposta, lblFolderName->text()))
        return;
    if (resposta.trimmed() == lblFolderName->text() || !OnEditFolder)
        return;
    // The same order as in the file row: the new description goes into the object that is sent,
    // and the label keeps the old one until the callback answers. JSON strings hold UTF-8, hence
    // the conversion here and on the way back.
    m_pasta["descr_pas"] = Utf8(resposta);
    QPointer<TFramePasta> eu(this);
    OnEditFolder(m_pasta, [eu, resposta](bool ok) {
        if (!eu)
            return;
        if (ok)
            eu->lblFolderName->setText(resposta);
        else
            eu->m_pasta["descr_pas"] = Utf8(eu->lblFolderName->text());
    });
}

// ---- upload lines ----

TFrameFileUpload::TFrameFileUpload(QWidget* pai) : QFrame(pai), m_arquivo(std::make_unique<TGrArquivo>()) {
    setFixedHeight(50);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    imgFile = new QLabel(this);
    auto* textos = new QVBoxLayout;
    lblName = new QLabel(this);
    lblName->setObjectName(QStringLiteral("lblName"));
    QFont negrito = lblName->font();
    negrito.setBold(true);
    lblName->setFont(negrito);
    lblName->setCursor(Qt::PointingHandCursor);
    lblSize = new QLabel(QStringLiteral("0,0 KB"), this);
    lblError = new QLabel(this);
    lblError->setObjectName(QStringLiteral("lblError"));
    lblError->setStyleSheet(QStringLiteral("color: red; font-size: 7pt;"));
    lblError->setWordWrap(true);
    textos->addWidget(lblName);
    textos->addWidget(lblSize);
    textos->addWidget(lblError);
    imgEdit = botaoImagem(this, QStyle::SP_FileDialogDetailedView, QStringLiteral("imgEdit"),
                          QStringLiteral("Editar"));
    imgRemove = botaoImagem(this, QStyle::SP_DialogCloseButton, QStringLiteral("imgRemove"),
                            QStringLiteral("Remover"));
    imgOk = new QLabel(this);
    imgOk->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));
    imgOk->hide();
    busy = new QProgressBar(this);
    // An equal minimum and maximum make the bar show endless activity instead of a percentage.
    busy->setRange(0, 0);
    busy->setFixedWidth(40);
    busy->hide();
    l->addWidget(imgFile);
    l->addLayout(textos, 1);
    l->addWidget(busy);
    l->addWidget(imgEdit);
    l->addWidget(imgOk);
    l->addWidget(imgRemove);
    connect(imgRemove, &QToolButton::clicked, this, [this] { DeleteFile(); });
    connect(imgEdit, &QToolButton::clicked, this, [this] {
        QString resposta;
        if (!TDialogsInput::Show(QStringLiteral("Informações do Arquivo"), resposta, m_arquivo->Descricao))
            return;
        // The file has not been sent yet, so the answer goes straight into the object and the
        // label, without the confirmation by callback that the rows of the list need.
        m_arquivo->setNome(resposta);
        m_arquivo->Descricao = resposta;
        lblName->setText(resposta);
    });
}

QString TFrameFileUpload::NomeMostrado() const {
    return lblName->text();
}

// Reads name, size and type from the local file and prepares the object for sending. The
// permissions are those the stored file will carry, written as flags. Only SMALL changes the
// layout; any other mode leaves the height of 50 set by the constructor.
void TFrameFileUpload::LoadFileData(const QString& caminho, const QString& idPasta,
                                    const TFilePermissions& permissoes, TViewMode modo) {
    if (modo == TViewMode::SMALL) {
        setFixedHeight(30);
        m_modo = TViewMode::SMALL;
    }
    const QFileInfo info(caminho);
    // QFileInfo gives the suffix without its dot, but the picture table expects one:
    // "contrato.pdf" has the suffix "pdf", which becomes ".pdf". A file without a suffix keeps an
    // empty extension rather than a lone dot.
    const QString ext = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString nome = info.fileName();
    if (!ext.isEmpty())
        nome.remove(ext, Qt::CaseInsensitive);
    lblName->setText(nome);
    const qint64 tamanho = info.size();
    lblSize->setText(TFunctions::FormatFileSize(tamanho));
    imgFile->setPixmap(figura(ext));
    // The file object is filled here rather than on a pool thread: nothing in it is slow.
    TGrArquivo& a = *m_arquivo;
    bool ok = false;
    // An id that is not a number, such as the empty string AddFileItem passes when no folder
    // callback is set, ends as folder 0.
    a.IdPasta = idPasta.trimmed().toLongLong(&ok);
    if (!ok)
        a.IdPasta = 0;
    a.Extension = ext;
    a.ContentType = TFunctions::GetFileMIMEType(caminho);
    // The name keeps the full file name, while the description takes the text shown on the line.
    a.setNome(info.fileName());
    a.Descricao = nome;
    a.Tamanho = int(tamanho);
    a.Download = permissoes.AsFlag(TFilePermission::DOWNLOAD);
    a.Alterar = permissoes.AsFlag(TFilePermission::UPDATE);
    a.Excluir = permissoes.AsFlag(TFilePermission::DELETE);
    a.Path = caminho;
}

// Redirects a line that was already added to another folder. As in LoadFileData, text that is not
// a number gives 0.
void TFrameFileUpload::SetFolderId(const QString& id) {
    bool ok = false;
    m_arquivo->IdPasta = id.trimmed().toLongLong(&ok);
    if (!ok)
        m_arquivo->IdPasta = 0;
}

// Removal is blocked while the file is being sent. The error of an earlier attempt is cleared
// here, so MostraErro has to come after this call to stay visible.
void TFrameFileUpload::StartUpload() {
    imgRemove->hide();
    imgEdit->setVisible(m_modo == TViewMode::LARGE);
    lblError->clear();
    busy->show();
}

// On failure the remove and edit buttons come back, so the user can correct the line or drop it.
// On success they stay hidden and the check mark is shown until the line goes.
void TFrameFileUpload::EndUpload(bool enviado) {
    busy->hide();
    imgOk->setVisible(enviado);
    imgRemove->setVisible(!enviado);
    imgEdit->setVisible(!enviado);
    if (enviado) {
        // A sent line goes half a second after its success.
        QPointer<TFrameFileUpload> eu(this);
        QTimer::singleShot(500, this, [eu] {
            if (eu)
                eu->DeleteFile();
        });
    }
}

void TFrameFileUpload::MostraErro(const QString& erro) {
    lblError->setText(erro);
}

void TFrameFileUpload::MostraTamanho(qint64 tamanho) {
    lblSize->setText(TFunctions::FormatFileSize(tamanho));
}

// The line does not destroy itself. It hands itself to the callback set by the window, which also
// has to take it out of its list; without a callback the line stays.
void TFrameFileUpload::DeleteFile() {
    if (m_apaga)
        m_apaga(this);
}

// ---- drop area ----

TFrmDragDropArea::TFrmDragDropArea(QWidget* pai, std::function<void(const QString&)> adiciona)
    : QFrame(pai), m_adiciona(std::move(adiciona)) {
    setAcceptDrops(true);
    setStyleSheet(QStringLiteral("background: white;"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(66, 48, 66, 48);
    auto* imgDragToUpload = new QLabel(QStringLiteral("Arraste os arquivos para cá"), this);
    imgDragToUpload->setAlignment(Qt::AlignCenter);
    l->addWidget(imgDragToUpload);
}

// Qt sends the move and drop events only to a widget that accepted the drag here, so content
// without URLs is turned away at the edge.
void TFrmDragDropArea::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void TFrmDragDropArea::dragMoveEvent(QDragMoveEvent* e) {
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void TFrmDragDropArea::dropEvent(QDropEvent* e) {
    Solta(e->mimeData()->urls());
    e->acceptProposedAction();
}

// Separate from dropEvent, so it works on a plain list of URLs. Links that do not point to a local
// file, such as one dragged from a web page, are skipped without a message.
void TFrmDragDropArea::Solta(const QList<QUrl>& urls) {
    for (const QUrl& u : urls)
        if (u.isLocalFile() && m_adiciona)
            m_adiciona(u.toLocalFile());
}

// ---- window ----

TFrmFileControl::TFrmFileControl(QWidget* pai) : QDialog(pai) {
    setWindowTitle(QStringLiteral("File Control"));
    resize(784, 431);
    // The window deletes itself when closed, so it must be created with new and not be used
    // through a plain pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* raiz = new QVBoxLayout(this);
    paginas = new QStackedWidget(this);
    raiz->addWidget(paginas);

    tabFilesList = new QWidget(paginas);
    auto* lista = new QVBoxLayout(tabFilesList);
    lista->addWidget(new QLabel(QStringLiteral("Lista de Documentos"), tabFilesList));
    auto* linhaCaminho = new QHBoxLayout;
    imgPreviousFolder = botaoImagem(tabFilesList, QStyle::SP_ArrowBack, QStringLiteral("imgPreviousFolder"),
                                    QStringLiteral("Pasta anterior"));
    imgPreviousFolder->hide();
    lblCurrentPath = new QLabel(QStringLiteral("Arquivos"), tabFilesList);
    lblCurrentPath->setObjectName(QStringLiteral("lblCurrentPath"));
    linhaCaminho->addWidget(imgPreviousFolder);
    linhaCaminho->addWidget(lblCurrentPath, 1);
    lista->addLayout(linhaCaminho);
    auto* cabecalho = new QHBoxLayout;
    for (const char* t : {"*", "Descrição", "Tamanho", "Data Inclusão"})
        cabecalho->addWidget(new QLabel(QString::fromUtf8(t), tabFilesList),
                             qstrcmp(t, "Descrição") == 0 ? 1 : 0);
    lista->addLayout(cabecalho);
    pnlFileList = new QScrollArea(tabFilesList);
    pnlFileList->setWidgetResizable(true);
    auto* conteudo = new QWidget(pnlFileList);
    conteudo->setObjectName(QStringLiteral("pnlFileList"));
    conteudo->setStyleSheet(QStringLiteral("background: white;"));
    m_listaLayout = new QVBoxLayout(conteudo);
    m_listaLayout->setContentsMargins(0, 0, 0, 0);
    m_listaLayout->setSpacing(0);
    // This stretch has to stay the last item: it pushes the rows to the top, and AdicionaLinha
    // inserts in front of it.
    m_listaLayout->addStretch(1);
    pnlFileList->setWidget(conteudo);
    lista->addWidget(pnlFileList, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    btnNovaPasta = new QPushButton(QStringLiteral("Nova Pasta"), tabFilesList);
    btnUpload = new QPushButton(QStringLiteral("Novo Arquivo"), tabFilesList);
    rodape->addWidget(btnNovaPasta);
    rodape->addWidget(btnUpload);
    lista->addLayout(rodape);
    paginas->addWidget(tabFilesList);

    tabUploadFiles = new QWidget(paginas);
    auto* envio = new QVBoxLayout(tabUploadFiles);
    envio->addWidget(new QLabel(QStringLiteral("Manutenção de Documentos"), tabUploadFiles));
    auto* linhaVolta = new QHBoxLayout;
    imgBack = botaoImagem(tabUploadFiles, QStyle::SP_ArrowBack, QStringLiteral("imgBack"),
                          QStringLiteral("Voltar"));
    lblCurrentPath2 = new QLabel(tabUploadFiles);
    QFont negrito = lblCurrentPath2->font();
    negrito.setBold(true);
    lblCurrentPath2->setFont(negrito);
    linhaVolta->addWidget(imgBack);
    linhaVolta->addWidget(lblCurrentPath2, 1);
    envio->addLayout(linhaVolta);
    auto* meio = new QHBoxLayout;
    pnlDragToUpload = new QWidget(tabUploadFiles);
    auto* area = new QVBoxLayout(pnlDragToUpload);
    area->setContentsMargins(0, 0, 0, 0);
    // Dropped files take the same way as those picked in the file dialog, through AddFileItem.
    FDragDropArea = new TFrmDragDropArea(pnlDragToUpload, [this](const QString& c) { AddFileItem(c); });
    area->addWidget(FDragDropArea);
    pnlContentFiles = new QScrollArea(tabUploadFiles);
    pnlContentFiles->setFixedWidth(400);
    pnlContentFiles->setWidgetResizable(true);
    auto* linhas = new QWidget(pnlContentFiles);
    m_envioLayout = new QVBoxLayout(linhas);
    m_envioLayout->setContentsMargins(0, 0, 0, 0);
    lblZeroFiles = new QLabel(QStringLiteral("Nenhum Arquivo Anexado"), linhas);
    lblZeroFiles->setAlignment(Qt::AlignCenter);
    m_envioLayout->addWidget(lblZeroFiles, 1);
    // Also a fixed last item, in front of which AddFileItem inserts the upload lines.
    m_envioLayout->addStretch(0);
    pnlContentFiles->setWidget(linhas);
    meio->addWidget(pnlDragToUpload, 1);
    meio->addWidget(pnlContentFiles);
    envio->addLayout(meio, 1);
    auto* rodape2 = new QHBoxLayout;
    rodape2->addStretch(1);
    btnAnexar = new QPushButton(QStringLiteral("Procurar"), tabUploadFiles);
    btnComprimir = new QPushButton(QStringLiteral("Comprimir"), tabUploadFiles);
    btnEnviar = new QPushButton(QStringLiteral("Enviar"), tabUploadFiles);
    rodape2->addWidget(btnAnexar);
    rodape2->addWidget(btnComprimir);
    rodape2->addWidget(btnEnviar);
    envio->addLayout(rodape2);
    paginas->addWidget(tabUploadFiles);

    paginas->setCurrentWidget(tabFilesList);
    m_pastaDialogo = QDir::homePath();

    connect(btnUpload, &QPushButton::clicked, this, [this] { MostraEnvio(); });
    connect(imgBack, &QToolButton::clicked, this, [this] {
        MostraLista();
        if (FCanRefresh && FRefreshFolder) {
            // Reset before the call, so going back a second time reloads the folder only if the
            // flag has been set again in between.
            FCanRefresh = false;
            FRefreshFolder();
        }
    });
    connect(btnNovaPasta, &QPushButton::clicked, this, [this] {
        if (FCreateFolder)
            FCreateFolder();
    });
    connect(imgPreviousFolder, &QToolButton::clicked, this, [this] {
        if (FPreviousFolder)
            FPreviousFolder();
    });
    connect(btnAnexar, &QPushButton::clicked, this, [this] {
        // Cancelling gives an empty list, so nothing is added. The dialog opens in the folder of
        // the last file added, or in the home folder at first.
        const QStringList arquivos = QFileDialog::getOpenFileNames(this, QString(), m_pastaDialogo);
        for (const QString& a : arquivos)
            AddFileItem(a);
    });
    connect(btnEnviar, &QPushButton::clicked, this, [this] {
        if (FUploadFiles)
            TrataResposta(FUploadFiles(m_linhas, FWaitAll));
    });
    connect(btnComprimir, &QPushButton::clicked, this, [this] {
        if (FCompressFiles)
            TrataResposta(FCompressFiles(m_linhas, FWaitAll));
    });
}

TFrmFileControl::~TFrmFileControl() = default;

// The rows are children of the widget inside the scroll area, not of the scroll area itself, so
// this is the parent to use when looking for them.
QWidget* TFrmFileControl::ListaArquivos() const {
    return pnlFileList->widget();
}

void TFrmFileControl::AdicionaLinha(QWidget* linha) {
    // Inserts before the closing stretch: with two rows the layout counts three items, and the new
    // row takes index 2.
    m_listaLayout->insertWidget(m_listaLayout->count() - 1, linha);
}

void TFrmFileControl::LimpaLista() {
    // Only direct children are the rows; their labels and buttons are deleted with them. Each
    // deleted widget leaves the layout by itself, while the stretch is no widget and stays. The
    // deletion is immediate, so this must not be called from inside an event handler of a row.
    for (QWidget* w : ListaArquivos()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete w;
}

void TFrmFileControl::MostraLista() {
    paginas->setCurrentWidget(tabFilesList);
}

void TFrmFileControl::MostraEnvio() {
    // The path is copied at the moment of the switch, so the upload page shows the folder that was
    // open in the list.
    lblCurrentPath2->setText(lblCurrentPath->text());
    paginas->setCurrentWidget(tabUploadFiles);
}

// Adds one upload line for a local file, from the dialog or from a drop. The same path given twice
// makes two lines. The line is owned by its parent widget; m_linhas only points to it, so the two
// must be kept in step by RemoveFileItem.
void TFrmFileControl::AddFileItem(const QString& caminho) {
    lblZeroFiles->hide();
    auto* linha = new TFrameFileUpload(pnlContentFiles->widget());
    if (FGetNewFrameName)
        linha->setObjectName(FGetNewFrameName());
    // The folder is asked for now, so the line keeps the one that was current when it was added,
    // unless SetFolderId changes it later.
    linha->LoadFileData(caminho, FGetCurrentFolder ? FGetCurrentFolder() : QString(), FFilePermissions,
                        FUploadFileViewMode);
    linha->SetDeleteFile([this](TFrameFileUpload* l) { RemoveFileItem(l); });
    m_envioLayout->insertWidget(m_envioLayout->count() - 1, linha);
    m_linhas.push_back(linha);
    // Remembered for the next file dialog; a dropped file moves its starting folder too.
    m_pastaDialogo = QFileInfo(caminho).absolutePath();
}

void TFrmFileControl::RemoveFileItem(TFrameFileUpload* linha) {
    const auto it = std::find(m_linhas.begin(), m_linhas.end(), linha);
    // A line that is not in the list, for example one already removed while its deletion is
    // pending, is ignored, so a second request does no harm.
    if (it == m_linhas.end())
        return;
    m_linhas.erase(it);
    linha->hide();
    // The request usually comes from the line itself, out of its remove button or its timer.
    // Deleting it at once would destroy the object while its own handler is still running, so it
    // is only hidden now and deleted when control is back in the event loop.
    linha->deleteLater();
    // Brings the "no file" text back once the last line is gone.
    lblZeroFiles->setVisible(m_linhas.empty());
}
