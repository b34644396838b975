/*
 * Lets the user pick, create or delete a folder in a tree of the file system, and offers checks on
 * whether a folder can be used for output. The status label is the shared state: moving in the
 * tree writes the path there, and the buttons act on that text and not on the tree's selection.
 * Selecting stores the path in DiretorioSelecionado and closes the dialog; cancelling empties it.
 */
#include "core/ui/OpenDiretorio.h"

#include "core/RotinasGerais.h"
#include "core/data/MotivoErro.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

#include <optional>

namespace {

const QString kInvalido = QStringLiteral("Diretório Selecionado Não Existe ou Caminho Inválido!");
const QString kNomeInvalido = QStringLiteral("Nome de Pasta Inválido!");

} // namespace

// The path is cleaned before the root test, so "/tmp/.." is also refused as the root.
bool PastaSelecionavel(const QString& pasta) {
    // An empty or relative path would mean the process's current folder; the root is never an
    // output folder.
    return QDir::isAbsolutePath(pasta) && QFileInfo(pasta).isDir() && !QDir(QDir::cleanPath(pasta)).isRoot();
}

QString MensagemPastaInvalida() {
    return kInvalido;
}

// An empty answer means the folder can be written to. This is found by creating a temporary file
// there and removing it, which also catches cases that permission bits alone do not show, such as
// a read-only file system.
QString MotivoPastaRecusada(const QString& pasta) {
    if (!PastaSelecionavel(pasta))
        return MensagemPastaInvalida();
    // mkstemp replaces the six X characters in this buffer with the name it chose, so the same
    // buffer must be the one passed to unlink.
    QByteArray modelo = QFile::encodeName(QDir(pasta).filePath(QStringLiteral(".gravacao_XXXXXX")));
    const int fd = ::mkstemp(modelo.data());
    if (fd < 0) {
        // errno is copied at once, because building the message could change it.
        const int erro = errno;
        return QStringLiteral("Não foi possível gravar os arquivos na pasta:\n") + pasta + QLatin1Char('\n') +
               MotivoSistema(erro);
    }
    ::close(fd);
    ::unlink(modelo.constData());
    return {};
}

TfrmOpenDiretorio::TfrmOpenDiretorio(QWidget* parent)
    : TForm(parent), RzShellTree1(new QTreeView(this)), RzStatusBar1(new QLabel(this)),
      BitNovaPasta(new QPushButton(QStringLiteral("Nova Pasta"), this)),
      BitDeletePasta(new QPushButton(QStringLiteral("Deletar Pasta"), this)),
      BitOk(new QPushButton(QStringLiteral("Selecionar"), this)),
      BitCancelar(new QPushButton(QStringLiteral("Sair"), this)), m_modelo(new QFileSystemModel(this)) {
    setObjectName(QStringLiteral("frmOpenDiretorio"));
    setWindowTitle(QStringLiteral("Selecione o Diretório"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(452, 389);
    RzShellTree1->setObjectName(QStringLiteral("RzShellTree1"));
    RzStatusBar1->setObjectName(QStringLiteral("RzStatusBar1"));
    BitNovaPasta->setObjectName(QStringLiteral("BitNovaPasta"));
    BitDeletePasta->setObjectName(QStringLiteral("BitDeletePasta"));
    BitOk->setObjectName(QStringLiteral("BitOk"));
    BitCancelar->setObjectName(QStringLiteral("BitCancelar"));

    m_modelo->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // The tree gets no root index of its own, so it lists from the top of the file system.
    m_modelo->setRootPath(QDir::rootPath());
    RzShellTree1->setModel(m_modelo);
    // Only column 0, the folder name, stays visible.
    for (int c = 1; c < m_modelo->columnCount(); ++c)
        RzShellTree1->hideColumn(c);
    RzShellTree1->header()->hide();
    // Moving by mouse or by keyboard both end here, which keeps the label on the current folder.
    connect(RzShellTree1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual) {
                if (atual.isValid())
                    MostraPasta(m_modelo->filePath(atual));
            });

    connect(BitNovaPasta, &QPushButton::clicked, this, &TfrmOpenDiretorio::BitNovaPastaClick);
    connect(BitDeletePasta, &QPushButton::clicked, this, &TfrmOpenDiretorio::BitDeletePastaClick);
    connect(BitOk, &QPushButton::clicked, this, &TfrmOpenDiretorio::BitOkClick);
    connect(BitCancelar, &QPushButton::clicked, this, &TfrmOpenDiretorio::BitCancelarClick);

    auto* topo = new QHBoxLayout;
    topo->addWidget(BitNovaPasta);
    topo->addWidget(BitDeletePasta);
    topo->addStretch();
    auto* base = new QHBoxLayout;
    base->addStretch();
    base->addWidget(BitOk);
    base->addWidget(BitCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(RzShellTree1);
    layout->addLayout(base);
    layout->addWidget(RzStatusBar1);
    // The picker opens on the tree: the arrows choose a folder and Return takes it ("Selecionar"
    // is the default button). A focused button answers Return itself.
    BitOk->setDefault(true);
    RzShellTree1->setFocus();
    // Tab follows the picker from top to bottom.
    setTabOrder(BitNovaPasta, BitDeletePasta);
    setTabOrder(BitDeletePasta, RzShellTree1);
    setTabOrder(RzShellTree1, BitOk);
    setTabOrder(BitOk, BitCancelar);
}

// Ends every non-empty path with a separator, so that a new folder's name can simply be appended:
// "/dados" becomes "/dados/". An empty path stays empty, which the buttons treat as no folder.
void TfrmOpenDiretorio::MostraPasta(const QString& caminho) {
    QString texto = caminho;
    if (!texto.isEmpty() && !texto.endsWith(u'\\') && !texto.endsWith(u'/'))
        texto += u'/';
    RzStatusBar1->setText(texto);
}

void TfrmOpenDiretorio::SelecionaPasta(const QString& pasta) {
    const QModelIndex i = m_modelo->index(pasta);
    if (i.isValid()) {
        // Opens each ancestor, so that the row is visible when it becomes current.
        for (QModelIndex p = i.parent(); p.isValid(); p = p.parent())
            RzShellTree1->expand(p);
        RzShellTree1->setCurrentIndex(i);
        RzShellTree1->scrollTo(i);
    }
    // The tree answers paths as it lists them; keep the one asked for.
    MostraPasta(pasta);
}

// Opens the picker on the given folder or on its nearest existing ancestor, and on the home folder
// when neither gives a usable start.
void TfrmOpenDiretorio::AbreEm(const QString& pasta) {
    QString alvo = pasta.trimmed().isEmpty() ? QString() : QDir::cleanPath(pasta);
    // With only "/dados" on disk, "/dados/a/b" is cut to "/dados/a" and then to "/dados". A path
    // that is its own parent cannot be cut further and becomes empty, which ends the loop.
    while (!alvo.isEmpty() && !QFileInfo(alvo).isDir()) {
        const QString acima = QFileInfo(alvo).path();
        alvo = acima == alvo ? QString() : acima;
    }
    // The root cannot be selected, so a climb that ends there starts at the home folder instead.
    if (alvo.isEmpty() || QDir(alvo).isRoot())
        alvo = QDir::homePath();
    SelecionaPasta(alvo);
}

QString TfrmOpenDiretorio::StatusTexto() const {
    return RzStatusBar1->text();
}

bool TfrmOpenDiretorio::StatusEhPasta() const {
    return PastaSelecionavel(StatusTexto());
}

void TfrmOpenDiretorio::BitNovaPastaClick() {
    const QString padrao = QStringLiteral("Nova Pasta");
    const std::optional<QString> resposta =
        PedeTexto(QStringLiteral("Nova Pasta"), QStringLiteral("Digite o Nome:"), padrao);
    // Cancelling the box creates nothing.
    if (!resposta)
        return;
    const QString nome = *resposta;
    // With an empty name this is the selected folder itself, so an existing one is reported as
    // already there and nothing is created.
    const QString alvo = StatusTexto() + nome;
    // One folder under the selected one: a separator would put it elsewhere.
    if (nome.contains(u'/') || nome.contains(u'\\'))
        Mensagem(kNomeInvalido);
    else if (!StatusTexto().isEmpty() && QFileInfo(alvo).isDir())
        Mensagem(QStringLiteral("Diretório Já Existe!"));
    else if (!StatusTexto().isEmpty())
        QDir().mkpath(alvo);
    else
        Mensagem(kInvalido);
    RzStatusBar1->update();
}

// The label keeps the deleted path until the current folder changes, so later actions have to test
// it again.
void TfrmOpenDiretorio::BitDeletePastaClick() {
    if (StatusEhPasta())
        QDir().rmdir(StatusTexto()); // only an empty folder goes; a failure says nothing
    else
        Mensagem(kInvalido);
}

// The folder is tested at the moment of the click, since it may have vanished after it was chosen.
// The stored path keeps its trailing separator, and on a refusal the dialog stays open.
void TfrmOpenDiretorio::BitOkClick() {
    if (StatusEhPasta()) {
        DiretorioSelecionado = StatusTexto();
        done(mrOk);
    } else {
        Mensagem(kInvalido);
    }
}

// Clearing the path keeps a choice made in an earlier run of the same dialog from being read as
// the new one.
void TfrmOpenDiretorio::BitCancelarClick() {
    DiretorioSelecionado.clear();
    done(mrCancel);
}
