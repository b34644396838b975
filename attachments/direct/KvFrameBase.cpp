/*
 * Builds the rows of the attachments window: subfolders, stored files and files picked from disk.
 * Each row fills its labels in its constructor. Folder and stored-file rows point at objects owned
 * elsewhere and report clicks through callbacks given by their creator, while a picked-file row
 * owns its file object and takes itself off the list. A click on a stored file writes its content
 * to a temporary copy and hands the path to a replaceable opener; the row deletes that copy when
 * it is destroyed.
 */
#include "attachments/direct/KvFrameBase.h"

#include "attachments/direct/DMIconesExtensaoArquivos.h"
#include "attachments/direct/KvFileManagerUtils.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The static is built on first use and returned by reference, so DefineAbreArquivo can swap the
// opener for the whole process.
TAbreArquivo& abreArquivo() {
    static TAbreArquivo f = [](const QString& caminho) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
    };
    return f;
}

// The parent owns the button. Auto-raise keeps it flat until the pointer is over it, so the symbol
// in its text looks like an icon.
QToolButton* botaoImagem(QWidget* pai, const QString& nome, const QString& texto) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLabel* rotulo(QWidget* pai, const QString& nome) {
    auto* l = new QLabel(pai);
    l->setObjectName(nome);
    return l;
}

} // namespace

// Rows already on screen use the new opener too, because FrameClick looks it up at each click. It
// must not be empty: calling an empty std::function throws.
void DefineAbreArquivo(TAbreArquivo abre) {
    abreArquivo() = std::move(abre);
}

// Without the automatic fill the window colour set by pintaFundo would not be painted. The fixed
// vertical policy keeps a row from stretching when the list has spare height.
TKvFrameBase::TKvFrameBase(QWidget* parent) : QFrame(parent) {
    setAutoFillBackground(true);
    pintaFundo(Qt::white);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor TKvFrameBase::CorDestaque() {
    return QColor(0xF3, 0xF2, 0xF1);
}

void TKvFrameBase::pintaFundo(const QColor& cor) {
    // Setting a palette triggers a change event and a repaint, so a row that already has the
    // colour is left alone.
    if (palette().color(QPalette::Window) == cor)
        return;
    QPalette p = palette();
    p.setColor(QPalette::Window, cor);
    setPalette(p);
}

void TKvFrameBase::enterEvent(QEnterEvent* e) {
    pintaFundo(CorDestaque());
    QFrame::enterEvent(e);
}

void TKvFrameBase::leaveEvent(QEvent* e) {
    pintaFundo(Qt::white);
    QFrame::leaveEvent(e);
}

// ---- folder ----

TKvFramePasta::TKvFramePasta(QWidget* parent, TKvFileManagerPasta* pasta, TAcaoPasta onClick,
                             TAcaoPasta onEditar, TAcaoExcluir onExcluir)
    : TKvFrameBase(parent), FPasta(pasta), FOnClick(std::move(onClick)), FOnEditar(std::move(onEditar)),
      FOnExcluir(std::move(onExcluir)) {
    // The key makes the row easy to find by name: folder 12 becomes "FramePasta_12".
    setObjectName(QStringLiteral("FramePasta_%1").arg(pasta->Id));
    setFixedHeight(30);
    setCursor(Qt::PointingHandCursor);
    Image1 = rotulo(this, QStringLiteral("Image1"));
    // The style's own folder picture: a symbol character shows as a box where no font holds it.
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DirIcon).pixmap(20, 20));
    lblNomePasta = rotulo(this, QStringLiteral("lblNomePasta"));
    lblNomePasta->setText(pasta->Descricao);
    lblDataInclusao = rotulo(this, QStringLiteral("lblDataInclusao"));
    lblDataInclusao->setText(pasta->DataInclusao.date().toString(QStringLiteral("dd/MM/yyyy")));
    imgEdit = botaoImagem(this, QStringLiteral("imgEdit"), QStringLiteral("✎"));
    imgExcluir = botaoImagem(this, QStringLiteral("imgExcluir"), QStringLiteral("✕"));
    // Only an exact capital "S" shows a button; "N", a lower-case "s" or an empty flag hides it.
    imgEdit->setVisible(pasta->Altera == u"S");
    imgExcluir->setVisible(pasta->Exclui == u"S");
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(6, 2, 6, 2);
    l->addWidget(Image1);
    l->addWidget(lblNomePasta, 1);
    l->addWidget(lblDataInclusao);
    l->addWidget(imgEdit);
    l->addWidget(imgExcluir);
    // The button accepts its own mouse events, so a click on the pencil does not also reach
    // mouseReleaseEvent and open the folder.
    connect(imgEdit, &QToolButton::clicked, this, [this] {
        if (FOnEditar)
            FOnEditar(FPasta);
    });
    connect(imgExcluir, &QToolButton::clicked, this, [this] {
        if (FOnExcluir)
            FOnExcluir(this, FPasta);
    });
}

// The labels pass mouse events on to the row, so a click on the name or the date counts as a click
// on the folder.
void TKvFramePasta::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && FOnClick)
        FOnClick(FPasta);
}

// ---- stored file ----

TKvFrameArquivo::TKvFrameArquivo(QWidget* parent, TKvFileManagerArquivo* arquivo, bool habilitaExclusao,
                                 TAcaoArquivo onExcluir, TAcaoArquivo onAfterCreate)
    : TKvFrameBase(parent), FArquivo(arquivo), FHabilitaExclusao(habilitaExclusao),
      FOnExcluir(std::move(onExcluir)) {
    setObjectName(QStringLiteral("FrameArquivo_%1").arg(arquivo->Id));
    setFixedHeight(30);
    setCursor(Qt::PointingHandCursor);
    imgArquivo = rotulo(this, QStringLiteral("imgArquivo"));
    imgArquivo->setPixmap(TDMIconesExtensaoArquivos().IconeArquivo(arquivo->Nome, 24));
    lblNomeArquivo = rotulo(this, QStringLiteral("lblNomeArquivo"));
    lblNomeArquivo->setText(arquivo->Nome);
    lblTamanhoArquivo = rotulo(this, QStringLiteral("lblTamanhoArquivo"));
    lblTamanhoArquivo->setText(TKvFileManagerUtils::FormatarTamanhoArquivo(arquivo->Tamanho));
    lblDataInclusao = rotulo(this, QStringLiteral("lblDataInclusao"));
    lblDataInclusao->setText(arquivo->DataInclusao.date().toString(QStringLiteral("dd/MM/yyyy")));
    imgExcluir = botaoImagem(this, QStringLiteral("imgExcluir"), QStringLiteral("✕"));
    imgExcluir->setVisible(habilitaExclusao);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(6, 2, 6, 2);
    l->addWidget(imgArquivo);
    l->addWidget(lblNomeArquivo, 1);
    l->addWidget(lblDataInclusao);
    l->addWidget(lblTamanhoArquivo);
    l->addWidget(imgExcluir);
    connect(imgExcluir, &QToolButton::clicked, this, [this] {
        // Tests the button's own hidden state and not whether the window is on screen, so a click
        // triggered from code on a hidden cross deletes nothing.
        if (imgExcluir->isVisibleTo(this) && FOnExcluir)
            FOnExcluir(this, FArquivo);
    });
    // Runs once every widget and the layout exist, so the callback may still hide the cross. The
    // margin is settled after it for that reason: with a 22-pixel button and a spacing of 6, the
    // right margin becomes 34.
    if (onAfterCreate)
        onAfterCreate(this, arquivo);
    // Without the cross the date column keeps the place of the frames that show one.
    if (imgExcluir->isHidden())
        l->setContentsMargins(6, 2, 6 + imgExcluir->sizeHint().width() + l->spacing(), 2);
}

// The path is empty until the first click, so a row that was never opened has nothing to remove.
TKvFrameArquivo::~TKvFrameArquivo() {
    if (!FArquivoTemp.trimmed().isEmpty() && QFile::exists(FArquivoTemp))
        QFile::remove(FArquivoTemp);
}

void TKvFrameArquivo::FrameClick() {
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // Without a system temporary folder the copy goes to "Temp" under the current directory, which
    // mkpath creates if needed.
    if (pasta.isEmpty())
        pasta = QDir::current().filePath(QStringLiteral("Temp"));
    QDir().mkpath(pasta);
    // The stored name may hold anything; only its last component names the copy.
    FArquivoTemp = QDir(pasta).filePath(QFileInfo(FArquivo->Nome).fileName());
    QFile f(FArquivoTemp);
    // A failed open or a short write ends here without opening anything. The path is already
    // recorded, so the destructor still removes a partial copy.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(FArquivo->Conteudo) != FArquivo->Conteudo.size())
        return;
    // Closing flushes the buffered bytes, so the other program finds the whole file.
    f.close();
    abreArquivo()(FArquivoTemp);
}

void TKvFrameArquivo::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        FrameClick();
}

// ---- picked file ----

TKvFrameNovoArquivo::TKvFrameNovoArquivo(QWidget* parent, const QString& caminhoArquivo, qint64 pastaId,
                                         const QString& loginUsuario)
    : TKvFrameBase(parent), FArquivo(std::make_unique<TKvFileManagerArquivo>()) {
    FArquivo->PastaId = pastaId;
    // Loading comes before the labels and the icon, which read the name and size it fills in.
    FArquivo->LoadFromFile(caminhoArquivo);
    FArquivo->LoginInclusao = loginUsuario;
    // A picked file has no key yet, so the row's address keeps the name unique among live rows.
    setObjectName(QStringLiteral("FrameNovoArquivo_%1").arg(quintptr(this)));
    // A minimum and not a fixed height, so the row can grow when a wrapped error text appears.
    setMinimumHeight(50);
    imgArquivo = rotulo(this, QStringLiteral("imgArquivo"));
    imgArquivo->setPixmap(TDMIconesExtensaoArquivos().IconeArquivo(FArquivo->Nome, 32));
    lblNomeArquivo = rotulo(this, QStringLiteral("lblNomeArquivo"));
    lblNomeArquivo->setText(FArquivo->Nome);
    lblTamanhoArquivo = rotulo(this, QStringLiteral("lblTamanhoArquivo"));
    lblTamanhoArquivo->setText(TKvFileManagerUtils::FormatarTamanhoArquivo(FArquivo->Tamanho));
    lblErro = rotulo(this, QStringLiteral("lblErro"));
    lblErro->setStyleSheet(QStringLiteral("color: #c00000; font-size: 8pt;"));
    lblErro->setWordWrap(true);
    lblErro->hide();
    imgExcluir = botaoImagem(this, QStringLiteral("imgExcluir"), QStringLiteral("✕"));
    auto* textos = new QVBoxLayout;
    textos->addWidget(lblNomeArquivo);
    textos->addWidget(lblTamanhoArquivo);
    textos->addWidget(lblErro);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(6, 2, 6, 2);
    l->addWidget(imgArquivo);
    l->addLayout(textos, 1);
    l->addWidget(imgExcluir);
    connect(imgExcluir, &QToolButton::clicked, this, [this] {
        // Off the list at once; the object goes once the click is over.
        if (parentWidget() && parentWidget()->layout())
            parentWidget()->layout()->removeWidget(this);
        hide();
        deleteLater();
    });
}

// The hidden label takes no room in the layout until the first error. A later call replaces the
// text.
void TKvFrameNovoArquivo::MostraErro(const QString& texto) {
    lblErro->setText(texto);
    lblErro->show();
}
