/*
 * Runs the documents window: one page lists the folders and files of the current folder, the other
 * collects new files and saves them. The navigation history drives the list page: opening a folder
 * or going back changes the history, whose notification reloads the list through the provider.
 * Rows are frames holding raw pointers into the navigation lists, so frames must be deleted before
 * those lists are refilled. Long work runs on the GUI thread behind a wait cover, with the page's
 * controls disabled meanwhile. TKvFileManager::ShowModal builds the window, fills in its data and
 * hooks, and runs it modally.
 */
#include "attachments/direct/FrmFileManager.h"

#include "attachments/direct/ErroAnexos.h"
#include "attachments/direct/KvFileManager.h"
#include "attachments/direct/KvFileManagerUtils.h"
#include "attachments/direct/KvFrameBase.h"
#include "core/Dialogo.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

void mensagem(const QString& texto, const QString& titulo, TMsgDlgType tipo) {
    MostraDialogo(TPedidoDialogo{texto, titulo, tipo, mbOK});
}

// Only an explicit yes counts; any other answer leaves the caller's action undone.
bool confirma(const QString& texto) {
    return MostraDialogo(TPedidoDialogo{texto, QStringLiteral("Confirmação"), TMsgDlgType::mtInformation,
                                        mbYesNo, mrNo}) == mrYes;
}

// Returns the scroll area and hands its inner layout back through `lista`. The stretch added here
// keeps the rows packed at the top, and acrescenta relies on it staying the last item.
QScrollArea* caixaRolagem(QWidget* pai, const QString& nome, QVBoxLayout*& lista) {
    auto* s = new QScrollArea(pai);
    s->setObjectName(nome);
    s->setWidgetResizable(true);
    auto* conteudo = new QWidget(s);
    conteudo->setObjectName(nome + QStringLiteral("_conteudo"));
    lista = new QVBoxLayout(conteudo);
    lista->setContentsMargins(0, 0, 0, 0);
    lista->setSpacing(1);
    lista->addStretch(1);
    s->setWidget(conteudo);
    return s;
}

// The frames of a list, in the order shown.
template <class F> QList<F*> frames(QVBoxLayout* lista) {
    // One layout may hold frames of several types, as the list page does with folders and files.
    // The cast picks out one type and also skips the closing stretch, whose widget() is null.
    QList<F*> r;
    for (int i = 0; i < lista->count(); ++i)
        if (auto* f = qobject_cast<F*>(lista->itemAt(i)->widget()))
            r << f;
    return r;
}

// With two frames and the stretch, count() is 3 and the new frame goes in at position 2. Inserting
// also gives the frame the list's content widget as its parent, which is why callers create frames
// with a null parent.
void acrescenta(QVBoxLayout* lista, QWidget* frame) {
    lista->insertWidget(lista->count() - 1, frame); // before the closing stretch
}

QToolButton* botaoImagem(QWidget* pai, const QString& nome, const QString& texto) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setAutoRaise(true);
    return b;
}

QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

QLabel* rotulo(QWidget* pai, const QString& nome, const QString& texto = {}) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}

} // namespace

// ---- wait cover ----

TFrmAguardeKvFileManager::TFrmAguardeKvFileManager(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmAguardeKvFileManager"));
    // Keeps Qt from filling the background, so the window stays visible through the
    // half-transparent paint.
    setAttribute(Qt::WA_NoSystemBackground);
    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("pnlAguarde"));
    painel->setStyleSheet(QStringLiteral("#pnlAguarde { background: white; border-radius: 6px; }"));
    lblAguarde = rotulo(painel, QStringLiteral("lblAguarde"), QStringLiteral("Aguarde"));
    lblMensagem = rotulo(painel, QStringLiteral("lblMensagem"), QStringLiteral("Carregando..."));
    auto* l = new QVBoxLayout(painel);
    l->addWidget(lblAguarde, 0, Qt::AlignHCenter);
    l->addWidget(lblMensagem, 0, Qt::AlignHCenter);
    auto* centro = new QVBoxLayout(this);
    centro->addStretch(1);
    centro->addWidget(painel, 0, Qt::AlignCenter);
    centro->addStretch(1);
    // Hidden explicitly, because a child widget would otherwise appear together with the window
    // when that is shown.
    hide();
}

void TFrmAguardeKvFileManager::showEvent(QShowEvent* e) {
    // The size is taken anew at each showing, so the cover fits even if the window was resized
    // since the last one.
    if (parentWidget())
        setGeometry(parentWidget()->rect()); // covers the whole window
    raise();
    QWidget::showEvent(e);
}

void TFrmAguardeKvFileManager::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Black at alpha 150 of 255, about 59 percent, dims the window without hiding it.
    p.fillRect(rect(), QColor(0, 0, 0, 150));
}

// ---- the window ----

TFrmFileManager::TFrmFileManager(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmFileManager"));
    setWindowTitle(QStringLiteral("Lista de Documentos"));
    resize(806, 499);
    setAcceptDrops(true);

    pgcFileManager = new QStackedWidget(this);
    pgcFileManager->setObjectName(QStringLiteral("pgcFileManager"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(pgcFileManager);

    // List page.
    tbsListagem = new QWidget(pgcFileManager);
    tbsListagem->setObjectName(QStringLiteral("tbsListagem"));
    lblTituloListagem =
        rotulo(tbsListagem, QStringLiteral("lblTituloListagem"), QStringLiteral("Lista de Documentos"));
    imgVoltarPasta = botaoImagem(tbsListagem, QStringLiteral("imgVoltarPasta"), QStringLiteral("←"));
    imgClose = botaoImagem(tbsListagem, QStringLiteral("imgClose"), QStringLiteral("✕"));
    lblPastaAtualListagem = rotulo(tbsListagem, QStringLiteral("lblPastaAtualListagem"));
    sbxListagemArquivos = caixaRolagem(tbsListagem, QStringLiteral("sbxListagemArquivos"), m_listagem);
    btnCarregarArquivos =
        botao(tbsListagem, QStringLiteral("btnCarregarArquivos"), QStringLiteral("Carregar Arquivo(s)"));
    btnNovaPasta = botao(tbsListagem, QStringLiteral("btnNovaPasta"), QStringLiteral("Nova Pasta"));
    {
        auto* l = new QVBoxLayout(tbsListagem);
        auto* topo = new QHBoxLayout;
        topo->addWidget(imgVoltarPasta);
        topo->addWidget(lblTituloListagem, 1);
        topo->addWidget(imgClose);
        l->addLayout(topo);
        l->addWidget(lblPastaAtualListagem);
        auto* colunas = new QHBoxLayout;
        colunas->addWidget(rotulo(tbsListagem, QStringLiteral("lblColunaTipo"), QStringLiteral("*")));
        colunas->addWidget(
            rotulo(tbsListagem, QStringLiteral("lblColunaDescricao"), QStringLiteral("Descrição")), 1);
        colunas->addWidget(
            rotulo(tbsListagem, QStringLiteral("lblColunaData"), QStringLiteral("Data Inclusão")));
        colunas->addWidget(
            rotulo(tbsListagem, QStringLiteral("lblColunaTamanho"), QStringLiteral("Tamanho")));
        l->addLayout(colunas);
        l->addWidget(sbxListagemArquivos, 1);
        auto* rodape = new QHBoxLayout;
        rodape->addStretch(1);
        rodape->addWidget(btnCarregarArquivos);
        rodape->addWidget(btnNovaPasta);
        l->addLayout(rodape);
    }
    pgcFileManager->addWidget(tbsListagem);

    // Add page.
    tbsAdicionaArquivos = new QWidget(pgcFileManager);
    tbsAdicionaArquivos->setObjectName(QStringLiteral("tbsAdicionaArquivos"));
    lblTituloAdicionaArquivos = rotulo(tbsAdicionaArquivos, QStringLiteral("lblTituloAdicionaArquivos"),
                                       QStringLiteral("Manutenção de Documentos"));
    imgVoltarParaListagem =
        botaoImagem(tbsAdicionaArquivos, QStringLiteral("imgVoltarParaListagem"), QStringLiteral("←"));
    lblPastaAtualAdicionaArquivos =
        rotulo(tbsAdicionaArquivos, QStringLiteral("lblPastaAtualAdicionaArquivos"));
    sbxNovosArquivos = caixaRolagem(tbsAdicionaArquivos, QStringLiteral("sbxNovosArquivos"), m_novos);
    imgDragDrop = rotulo(tbsAdicionaArquivos, QStringLiteral("imgDragDrop"),
                         QStringLiteral("Arraste os arquivos para cá"));
    btnProcurar = botao(tbsAdicionaArquivos, QStringLiteral("btnProcurar"), QStringLiteral("Procurar"));
    btnSalvar = botao(tbsAdicionaArquivos, QStringLiteral("btnSalvar"), QStringLiteral("Salvar"));
    {
        auto* l = new QVBoxLayout(tbsAdicionaArquivos);
        auto* topo = new QHBoxLayout;
        topo->addWidget(imgVoltarParaListagem);
        topo->addWidget(lblTituloAdicionaArquivos, 1);
        l->addLayout(topo);
        l->addWidget(lblPastaAtualAdicionaArquivos);
        l->addWidget(sbxNovosArquivos, 1);
        auto* rodape = new QHBoxLayout;
        rodape->addWidget(btnProcurar);
        rodape->addStretch(1);
        rodape->addWidget(imgDragDrop);
        rodape->addStretch(1);
        rodape->addWidget(btnSalvar);
        l->addLayout(rodape);
    }
    pgcFileManager->addWidget(tbsAdicionaArquivos);
    pgcFileManager->setCurrentWidget(tbsListagem);

    FFrmAguarde = new TFrmAguardeKvFileManager(this);
    // The callers that push or pop a folder do not reload the list themselves; they count on this
    // callback for it.
    FNavegacao.Historico.OnNotify = [this] { HistoricoNotify(); };

    // The first load waits 100 ms after the show event, so that the window can appear before the
    // provider blocks the GUI thread.
    tmrAfterShow.setSingleShot(true);
    tmrAfterShow.setInterval(100);
    connect(&tmrAfterShow, &QTimer::timeout, this, &TFrmFileManager::tmrAfterShowTimer);
    connect(btnCarregarArquivos, &QPushButton::clicked, this, &TFrmFileManager::btnCarregarArquivosClick);
    connect(btnNovaPasta, &QPushButton::clicked, this, &TFrmFileManager::btnNovaPastaClick);
    connect(btnProcurar, &QPushButton::clicked, this, &TFrmFileManager::btnProcurarClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TFrmFileManager::btnSalvarClick);
    connect(imgClose, &QToolButton::clicked, this, &TFrmFileManager::imgCloseClick);
    connect(imgVoltarPasta, &QToolButton::clicked, this, &TFrmFileManager::imgVoltarPastaClick);
    connect(imgVoltarParaListagem, &QToolButton::clicked, this, &TFrmFileManager::imgVoltarParaListagemClick);
}

TFrmFileManager::~TFrmFileManager() {
    // The history is a member and outlives this body; detached first, it cannot call back into a
    // window that is being torn down.
    FNavegacao.Historico.OnNotify = nullptr;
    // Frames point into the navigation lists: they go first.
    LimparListagem();
}

void TFrmFileManager::Inicializa(const QString& nomePastaRaiz, qint64 pastaRaizId, qint64 cadastroId,
                                 const QString& loginUsuario, TProvedorAnexos provedor) {
    // Must run before the window is shown: showEvent uses the root folder's name, and the timer
    // then loads the root through the provider, which is used without a null check.
    FNomePastaRaiz = nomePastaRaiz;
    FPastaRaizId = pastaRaizId;
    FCadastroId = cadastroId;
    FLoginUsuario = loginUsuario;
    FProvedorArquivos = std::move(provedor);
}

QList<TKvFramePasta*> TFrmFileManager::FramesPastas() const {
    return frames<TKvFramePasta>(m_listagem);
}

QList<TKvFrameArquivo*> TFrmFileManager::FramesArquivos() const {
    return frames<TKvFrameArquivo>(m_listagem);
}

QList<TKvFrameNovoArquivo*> TFrmFileManager::FramesNovosArquivos() const {
    return frames<TKvFrameNovoArquivo>(m_novos);
}

void TFrmFileManager::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The label itself holds the displayed path. It starts as the root name plus a backslash;
    // abrePasta appends to it and imgVoltarPastaClick cuts it back.
    lblPastaAtualListagem->setText(FNomePastaRaiz + u'\\');
    tmrAfterShow.start();
}

void TFrmFileManager::tmrAfterShowTimer() {
    tmrAfterShow.stop();
    // Pushing the root triggers the first listing through HistoricoNotify, so the hook below finds
    // the window already filled.
    FNavegacao.Historico.Push(FPastaRaizId);
    if (FOnAfterFormShow)
        FOnAfterFormShow(*this);
}

void TFrmFileManager::HistoricoNotify() {
    AtualizarListagem();
    // The root is itself an entry, so a count of 1 means there is nowhere to go back to, and 2
    // means one level below the root.
    const bool volta = FNavegacao.Historico.Count() > 1;
    imgVoltarPasta->setEnabled(volta);
    imgVoltarPasta->setToolTip(volta ? QString() : QStringLiteral("Você já está na última pasta."));
}

// `bloquear` is the page's own lock method, or null to leave the controls alone. Whoever calls
// this must later unlock the page and call EscondeAguarde, since nothing here undoes it.
void TFrmFileManager::MostrarAguarde(const QString& mensagem, void (TFrmFileManager::*bloquear)(bool)) {
    if (bloquear)
        (this->*bloquear)(true);
    FFrmAguarde->lblMensagem->setText(mensagem.trimmed().isEmpty() ? QStringLiteral("Carregando...")
                                                                   : mensagem);
    FFrmAguarde->show();
    // The work that follows blocks the event loop, so the cover must be painted now. User input is
    // held back, or a click could start another action in the middle of this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmFileManager::EscondeAguarde() {
    FFrmAguarde->hide();
}

void TFrmFileManager::LimparListagem() {
    // Deleting a widget also removes its item from the layout, so going from the end keeps the
    // remaining indices valid. The stretch has no widget and survives, as acrescenta needs.
    for (int i = m_listagem->count() - 1; i >= 0; --i)
        if (QWidget* w = m_listagem->itemAt(i)->widget())
            delete w;
}

void TFrmFileManager::AtualizarListagem() {
    MostrarAguarde(QStringLiteral("Carregando arquivos e pastas..."), &TFrmFileManager::BloquearListagem);
    // Unlocks the page and hides the cover on every way out, including the early return after an
    // error. As a local object it is destroyed after the error dialog closes, so the cover stays
    // behind that dialog.
    struct Fim {
        TFrmFileManager* f;
        ~Fim() {
            f->BloquearListagem(false);
            f->EscondeAguarde();
        }
    } fim{this};
    // The old frames go before the provider refills the navigation lists, or they would be left
    // pointing at freed items. If loading then fails, the list simply stays empty.
    LimparListagem();
    try {
        FProvedorArquivos->GetPastasEArquivos(FNavegacao);
    } catch (const std::exception& e) {
        mensagem(MensagemErro(e), QStringLiteral("Erro"), TMsgDlgType::mtError);
        return;
    }
    // Folders are placed before files. Each frame gets a raw pointer to an item that FNavegacao
    // keeps owning, so an item must not be replaced while its frame is in use.
    for (auto& p : FNavegacao.Pastas)
        acrescenta(m_listagem, new TKvFramePasta(
                                   nullptr, p.get(), [this](TKvFileManagerPasta* x) { abrePasta(x); },
                                   [this](TKvFileManagerPasta* x) { renomeiaPasta(x); },
                                   [this](TKvFramePasta* f, TKvFileManagerPasta* x) { excluiPasta(f, x); }));
    // The flag passed to the frame is false only when Exclui is "N" or "n"; any other value, even
    // an empty one, gives true.
    for (auto& a : FNavegacao.Arquivos)
        acrescenta(m_listagem,
                   new TKvFrameArquivo(
                       nullptr, a.get(), a->Exclui.toUpper() != u"N",
                       [this](TKvFrameArquivo* f, TKvFileManagerArquivo* x) { excluiArquivo(f, x); },
                       [this](TKvFrameArquivo* f, TKvFileManagerArquivo* x) {
                           if (FOnAfterCreateFrameArquivo)
                               FOnAfterCreateFrameArquivo(*this, *f, *x);
                       }));
}

void TFrmFileManager::BloquearListagem(bool bloquear) {
    // Unlocking does not blindly enable the back button: at the root the count is 1 and it stays
    // disabled.
    imgVoltarPasta->setEnabled(!bloquear && FNavegacao.Historico.Count() > 1);
    imgClose->setEnabled(!bloquear);
    sbxListagemArquivos->setEnabled(!bloquear);
    btnCarregarArquivos->setEnabled(!bloquear);
}

void TFrmFileManager::BloquearAdicao(bool bloquear) {
    imgVoltarParaListagem->setEnabled(!bloquear);
    btnProcurar->setEnabled(!bloquear);
    btnSalvar->setEnabled(!bloquear);
    sbxNovosArquivos->setEnabled(!bloquear);
}

void TFrmFileManager::abrePasta(TKvFileManagerPasta* pasta) {
    // "Raiz\" followed by the folder "Notas" becomes "Raiz\Notas\"; the closing backslash lets the
    // next level be appended directly.
    lblPastaAtualListagem->setText(lblPastaAtualListagem->text() + pasta->Descricao + u'\\');
    // Deferred: the click came from a frame that the reload deletes.
    const qint64 id = pasta->Id;
    // Only the id is captured, not the folder pointer, because the reload replaces the folder
    // objects.
    QMetaObject::invokeMethod(
        this, [this, id] { FNavegacao.Historico.Push(id); }, Qt::QueuedConnection);
}

void TFrmFileManager::renomeiaPasta(TKvFileManagerPasta* pasta) {
    const QString nome = TKvFileManagerUtils::KvInputEdit(
        QStringLiteral("Alterar Pasta"), QStringLiteral("Informe o novo nome da pasta:"), pasta->Descricao);
    // The trimmed text serves the check only; the name goes to the provider exactly as typed.
    if (nome.trimmed().isEmpty()) {
        mensagem(QStringLiteral("Nome da pasta não pode ser vazio!"), QStringLiteral("Erro!"),
                 TMsgDlgType::mtError);
        return;
    }
    try {
        FProvedorArquivos->AtualizarPasta(pasta->Id, nome);
    } catch (const std::exception& e) {
        mensagem(QStringLiteral("Erro ao tentar alterar a pasta. O seguinte erro ocorreu:\n\n") +
                     MensagemErro(e),
                 QStringLiteral("Erro"), TMsgDlgType::mtError);
        return;
    }
    // A rename leaves the history alone, so the reload is asked for directly. It is queued because
    // this handler was called from a row that the reload deletes.
    QMetaObject::invokeMethod(
        this, [this] { AtualizarListagem(); }, Qt::QueuedConnection);
}

bool TFrmFileManager::excluiConfirmado(QWidget* frame, const QString& pergunta, const QString& oQue,
                                       const std::function<void()>& exclui) {
    // The result is true only when the user agreed and `exclui` finished without throwing. The
    // callers drop their item on true alone, so a refusal or an error leaves both the row and the
    // item in place.
    if (!confirma(pergunta))
        return false;
    try {
        exclui();
    } catch (const std::exception& e) {
        mensagem(QStringLiteral("Erro ao tentar excluir %1. O seguinte erro ocorreu:\n\n").arg(oQue) +
                     MensagemErro(e),
                 QStringLiteral("Erro"), TMsgDlgType::mtError);
        return false;
    }
    // The click came from the frame itself: it goes once its handler is done.
    frame->hide();
    // Out of the layout at once, so that LimparListagem and the Frames methods no longer find the
    // frame while it waits for the event loop to delete it.
    m_listagem->removeWidget(frame);
    frame->deleteLater();
    return true;
}

void TFrmFileManager::excluiPasta(TKvFramePasta* frame, TKvFileManagerPasta* pasta) {
    // The provider is called only after the confirmation. On success the matching item, found by
    // address, leaves the navigation list too, so the list stays in step with the rows without a
    // reload.
    if (excluiConfirmado(
            frame,
            QStringLiteral("Todos os arquivos e subpastas dentro dessa pasta serão excluídos. Tem certeza "
                           "que deseja excluir a pasta \"%1\" ?")
                .arg(pasta->Descricao),
            QStringLiteral("a pasta"), [&] { FProvedorArquivos->ExcluirPasta(pasta->Id); }))
        std::erase_if(FNavegacao.Pastas, [pasta](const auto& p) { return p.get() == pasta; });
}

void TFrmFileManager::excluiArquivo(TKvFrameArquivo* frame, TKvFileManagerArquivo* arquivo) {
    // Works as excluiPasta does, with the file's own question and provider call.
    if (excluiConfirmado(
            frame, QStringLiteral("Tem certeza que deseja excluir o arquivo \"%1\" ?").arg(arquivo->Nome),
            QStringLiteral("o arquivo"), [&] { FProvedorArquivos->ExcluirArquivo(arquivo->Id); }))
        std::erase_if(FNavegacao.Arquivos, [arquivo](const auto& a) { return a.get() == arquivo; });
}

QString TFrmFileManager::RemoverUltimaPasta(const QString& caminho) {
    // Matches the last run of characters other than backslashes, with an optional backslash after
    // it, at the end of the text: "Raiz\Notas\" becomes "Raiz\".
    static const QRegularExpression ultima(QStringLiteral("[^\\\\]+\\\\?$"));
    QString r = caminho;
    return r.remove(ultima);
}

void TFrmFileManager::imgVoltarPastaClick() {
    if (FNavegacao.Historico.Count() <= 1) {
        mensagem(QStringLiteral("Você já está na última pasta."), QStringLiteral("Atenção"),
                 TMsgDlgType::mtWarning);
        return;
    }
    // The reload runs inside Pop, through the notification. It need not be queued as in abrePasta,
    // because the click came from a button of the window and not from a row being deleted.
    FNavegacao.Historico.Pop();
    lblPastaAtualListagem->setText(RemoverUltimaPasta(lblPastaAtualListagem->text()));
}

void TFrmFileManager::btnNovaPastaClick() {
    const QString nome = TKvFileManagerUtils::KvInputEdit(QStringLiteral("Nova Pasta"),
                                                          QStringLiteral("Informe o nome da pasta:"), {});
    if (nome.trimmed().isEmpty()) {
        mensagem(QStringLiteral("Nome da pasta não pode ser vazio!"), QStringLiteral("Erro!"),
                 TMsgDlgType::mtError);
        return;
    }
    TKvFileManagerPasta pasta;
    pasta.Descricao = nome;
    try {
        // The top of the history is the folder on display, so the new folder is created inside it.
        FProvedorArquivos->GravarPasta(FCadastroId, pasta, FNavegacao.Historico.Peek());
    } catch (const std::exception& e) {
        mensagem(MensagemErro(e), QStringLiteral("Erro"), TMsgDlgType::mtError);
        return;
    }
    // Called directly, since no row of the list is on the call stack here.
    AtualizarListagem();
}

void TFrmFileManager::btnCarregarArquivosClick() {
    lblPastaAtualAdicionaArquivos->setText(lblPastaAtualListagem->text());
    pgcFileManager->setCurrentWidget(tbsAdicionaArquivos);
}

void TFrmFileManager::AdicionarNovoArquivo(const QString& caminhoArquivo) {
    // The destination is read from the history when the row is created, not when it is saved. Each
    // row thus carries its own target folder and the user's login.
    acrescenta(m_novos,
               new TKvFrameNovoArquivo(nullptr, caminhoArquivo, FNavegacao.Historico.Peek(), FLoginUsuario));
}

void TFrmFileManager::AdicionarArquivos(const QStringList& caminhos) {
    // Avoids flashing the cover when there is nothing to add, as when a drop held no local files.
    // Paths are not compared with the rows already there, so a file chosen twice gets two rows.
    if (caminhos.isEmpty())
        return;
    MostrarAguarde(QStringLiteral("Carregando arquivos..."), &TFrmFileManager::BloquearAdicao);
    for (const QString& c : caminhos)
        AdicionarNovoArquivo(c);
    BloquearAdicao(false);
    EscondeAguarde();
}

void TFrmFileManager::btnProcurarClick() {
    // Qt's own chooser, which speaks the program's language; the desktop's would follow the
    // system's.
    QFileDialog dlg(this);
    dlg.setObjectName(QStringLiteral("dlgProcurarArquivos"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::ExistingFiles);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    if (dlg.exec() == QDialog::Accepted)
        AdicionarArquivos(dlg.selectedFiles());
}

bool TFrmFileManager::aceitaSoltar() const {
    // During a save the window still handles events between files, so drops are refused until it
    // ends; a row added then would not be in the list being saved.
    return pgcFileManager->currentWidget() == tbsAdicionaArquivos && !FSalvandoArquivos;
}

void TFrmFileManager::dragEnterEvent(QDragEnterEvent* e) {
    // Qt delivers a drop only to a widget that accepted the drag on entry, so refusing here
    // already shows the user that the page takes no files.
    if (aceitaSoltar() && e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void TFrmFileManager::dropEvent(QDropEvent* e) {
    // Drops on the list page are ignored.
    if (!aceitaSoltar() || !e->mimeData()->hasUrls())
        return;
    QStringList caminhos;
    // URLs that are not local files, such as a web link, are passed over silently.
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile())
            caminhos << u.toLocalFile();
    AdicionarArquivos(caminhos);
    e->acceptProposedAction();
}

void TFrmFileManager::btnSalvarClick() {
    // imgVoltarParaListagemClick reloads the list only when this flag is set; it is set again
    // below, once the save loop has run.
    FAtualizarListagem = false;
    QList<TKvFrameNovoArquivo*> novos = FramesNovosArquivos();
    if (novos.isEmpty()) {
        mensagem(QStringLiteral("Carregue os arquivos primeiros."), QStringLiteral("Atenção"),
                 TMsgDlgType::mtWarning);
        return;
    }
    // The hook can veto the whole save by throwing. It runs before anything is locked or marked as
    // saving, so returning here needs no clean-up.
    try {
        if (FOnBeforeAddArquivos)
            FOnBeforeAddArquivos();
    } catch (const std::exception& e) {
        mensagem(MensagemErro(e), QStringLiteral("Atenção"), TMsgDlgType::mtWarning);
        return;
    }
    // Set before the first processEvents call, because going back and dropping files both test it.
    FSalvandoArquivos = true;
    MostrarAguarde(QStringLiteral("Salvando os arquivos..."), &TFrmFileManager::BloquearAdicao);
    int erros = 0;
    // `novos` is a separate list of pointers, so taking rows out of the layout during the loop
    // does not disturb it. Rows are saved from the last one shown to the first.
    for (auto it = novos.rbegin(); it != novos.rend(); ++it) {
        TKvFrameNovoArquivo* frame = *it;
        TKvFileManagerArquivo& arquivo = frame->Arquivo();
        FFrmAguarde->lblMensagem->setText(QStringLiteral("Salvando arquivo: \n \"%1\"").arg(arquivo.Nome));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The try sits inside the loop so that one failing file does not stop the others: its row
        // stays, shows the error and can be saved again.
        try {
            if (FOnBeforeAddArquivo)
                FOnBeforeAddArquivo(arquivo);
            FProvedorArquivos->GravarArquivo(arquivo, nullptr);
            if (FOnAfterAddArquivo)
                FOnAfterAddArquivo(arquivo);
            // `arquivo` refers to data reached through the frame, so the frame is deleted only
            // after the last use of it. Deleting at once is possible because the click came from
            // btnSalvar, not from the row.
            m_novos->removeWidget(frame);
            delete frame;
        } catch (const std::exception& e) {
            frame->MostraErro(QStringLiteral("Erro ao tentar gravar o arquivo: ") + MensagemErro(e));
            ++erros;
        }
    }
    // Both flags must be settled before imgVoltarParaListagemClick below, which returns at once
    // while saving is on and reloads only when the other is set.
    FSalvandoArquivos = false;
    FAtualizarListagem = true;
    BloquearAdicao(false);
    EscondeAguarde();
    // With three files and one failure, two rows are gone, `erros` is 1, and the page stays open
    // with the failed row. Only a pass without errors returns to the list.
    if (erros == 0)
        imgVoltarParaListagemClick();
    else
        mensagem(QStringLiteral("Alguns arquivos não foram salvos."), QStringLiteral("Atenção"),
                 TMsgDlgType::mtWarning);
}

void TFrmFileManager::imgVoltarParaListagemClick() {
    if (FSalvandoArquivos)
        return;
    pgcFileManager->setCurrentWidget(tbsListagem);
    if (FAtualizarListagem)
        AtualizarListagem();
}

void TFrmFileManager::imgCloseClick() {
    reject();
}

// ---- the facade opens it ----

int TKvFileManager::ShowModal() {
    TFrmFileManager form(QApplication::activeWindow());
    // Must come before exec(), which shows the window and so starts the first load.
    form.Inicializa(FNomePastaRaiz, FPastaRaizId, FCadastroId, FConfiguracao->GetUsuario(),
                    FProvedorArquivos);
    // The hooks capture this facade by pointer; that holds because the window is a local object
    // and exec() returns before it is destroyed.
    form.FOnBeforeAddArquivo = [this](TKvFileManagerArquivo& a) { BeforeAddArquivo(a); };
    form.FOnAfterAddArquivo = [this](TKvFileManagerArquivo& a) { AfterAddArquivo(a); };
    form.FOnBeforeAddArquivos = [this] { BeforeAddArquivos(); };
    // FEventos is optional and tested when the event happens, not when the hook is set, so without
    // a listener these events do nothing.
    form.FOnAfterFormShow = [this](TFrmFileManager& f) {
        if (FEventos)
            FEventos->OnAfterFormShow(*this, f);
    };
    form.FOnAfterCreateFrameArquivo = [this](TFrmFileManager& f, TKvFrameArquivo& frame,
                                             TKvFileManagerArquivo& a) {
        if (FEventos)
            FEventos->OnAfterCreateFrameArquivo(*this, f, frame, a);
    };
    return form.exec();
}
