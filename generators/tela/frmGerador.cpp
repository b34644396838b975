#include "generators/tela/frmGerador.h"

#include "generators/common/Execucao.h"

#include "core/Aplicacao.h"
#include "core/Caminho.h"
#include "core/DM.h"
#include "core/Dialogo.h"
#include "core/data/FileCase.h"
#include "core/data/IniFile.h"
#include "core/data/Interrupcao.h"
#include "core/data/WorkFolder.h"
#include "core/dmFD.h"
#include "core/frmAppException.h"
#include "core/text/FormataCampo.h"
#include "core/text/TextHelpers.h"
#include "core/ui/CaixaNumero.h"
#include "core/ui/FrmAguarde.h"
#include "core/ui/OpenDiretorio.h"
#include "core/ui/Response.h"
#include "generators/common/GeradorBase.h"
#include "generators/tela/RelatorioErros.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

const QString kSecao = QStringLiteral("RAMOXXML");
const QColor kCorForm(0xEC, 0xE9, 0xD8);
const QColor kCorAchado(0xD1, 0xCA, 0xA3);
// Options: the marking loops, the selection table and the search leave them alone.
constexpr int kTagOpcao = 2;

struct Grupo {
    int tag;
    const char* caixa;
    const char* titulo;
};
// Blocks of the selection tab in the form's order.
const Grupo kGrupos[] = {
    {10, "ckTodosContabil", "  Módulo Contábil"},   {11, "ckTodosContratos", "  Módulo Contratos"},
    {12, "ckTodosObras", "  Módulo Obras"},         {13, "ckTodosConsorcio", "  Módulo Consórcios"},
    {14, "ckTodosContaCorrente", "Conta Corrente"},
};

int tagDe(const QObject* o) {
    return o->property("Tag").toInt();
}

// A check box paints no background of its own, whatever its palette says; a style sheet does.
// The palette keeps the colour too, for whoever reads it.
void pintaCaixa(QCheckBox* c, const QColor& cor) {
    QPalette p = c->palette();
    p.setColor(QPalette::Window, cor);
    c->setPalette(p);
    c->setStyleSheet(QStringLiteral("QCheckBox { background-color: %1; }").arg(cor.name()));
}

QString comBarra(QString pasta) {
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}

QPixmap imagemStatus(TStatusLayout status) {
    static const QColor cores[] = {QColor(0xC0, 0x39, 0x2B), QColor(0x27, 0xAE, 0x60),
                                   QColor(0xF3, 0x9C, 0x12), QColor(0x95, 0xA5, 0xA6)};
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(cores[int(status)]);
    g.drawEllipse(1, 1, 12, 12);
    return p;
}

// The grid shows the status as its picture and titles the count column "REGISTROS".
class ModeloGrade : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.column() == TStatusGeracao::colSTATUS) {
            if (role == Qt::UserRole)
                return QIdentityProxyModel::data(index, Qt::DisplayRole);
            if (role == Qt::DisplayRole)
                return {};
        }
        return QIdentityProxyModel::data(index, role);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole) {
            static const char* titulos[] = {"STATUS", "ELEMENTO", "REGISTROS", "ARQUIVO"};
            if (section >= 0 && section < TStatusGeracao::colCount)
                return QString::fromLatin1(titulos[section]);
        }
        return QIdentityProxyModel::headerData(section, o, role);
    }
};

class DelegadoStatus : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(p, opt, index);
        bool ok = false;
        const int status = index.data(Qt::UserRole).toInt(&ok);
        if (ok && status >= 0 && status <= 3) {
            const QPixmap img = imagemStatus(TStatusLayout(status));
            p->drawPixmap(opt.rect.x() + 10, opt.rect.y() + (opt.rect.height() - img.height()) / 2, img);
        }
    }
};

QLabel* titulo(const QString& texto, QWidget* pai) {
    auto* l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TFrmGerador::TFrmGerador(Ambiente ambiente, QWidget* parent) : QWidget(parent), m_amb(std::move(ambiente)) {
    setObjectName(QStringLiteral("FrmGerador"));
    setWindowTitle(QStringLiteral("Gerador de Arquivos XML"));
    // FormCreate: the screen owns its data module.
    m_dmGerador = m_amb.criaGerador();
    montaTela();
}

TFrmGerador::~TFrmGerador() {
    // The grid's model lives in the data module: let the view go first.
    delete m_abas;
    m_abas = nullptr;
}

// ---------------------------------------------------------------- building the form

QCheckBox* TFrmGerador::novaCaixa(const QString& nome, const QString& legenda, int tag, bool anual,
                                  QWidget* pai) {
    auto* c = new QCheckBox(legenda, pai);
    c->setObjectName(nome);
    c->setProperty("Tag", tag);
    c->setProperty("Anual", anual);
    pintaCaixa(c, kCorForm);
    m_caixas.push_back(c);
    if (anual)
        m_anuais.push_back(c);
    return c;
}

void TFrmGerador::montaTela() {
    auto* raiz = new QVBoxLayout(this);
    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("pgcGerador"));
    raiz->addWidget(m_abas);
    // The keys that have no caption to show them, under every page.
    auto* atalhos = new QLabel(QStringLiteral("Ctrl+Tab: outra página    Ctrl+W: fechar a tela"), this);
    atalhos->setObjectName(QStringLiteral("lblAtalhos"));
    atalhos->setEnabled(false);
    raiz->addWidget(atalhos, 0, Qt::AlignRight);

    tsGerar = montaAbaGerar();
    m_abas->addTab(tsGerar, QStringLiteral("Gerador de Arquivos"));
    tsSelecionarArquivos = montaAbaSelecionar();
    m_abas->addTab(tsSelecionarArquivos, QStringLiteral("Selecionar Arquivos"));

    tsSQL = new QWidget;
    tsSQL->setObjectName(QStringLiteral("tsSQL"));
    auto* lsql = new QVBoxLayout(tsSQL);
    MemoSql = new QPlainTextEdit(tsSQL);
    MemoSql->setObjectName(QStringLiteral("MemoSql"));
    MemoSql->setReadOnly(true);
    lsql->addWidget(MemoSql);
    m_abas->addTab(tsSQL, QStringLiteral("SQL"));
    if (m_dmGerador->Perfil().abreNaSelecao)
        m_abas->setCurrentWidget(tsSelecionarArquivos);

    m_entradas = {CbMes,     edCaminho,   btnAbrir,    ckPastas,
                  edEmpresa, btnEntidade, EdCodAudesp, tsSelecionarArquivos};

    // Pages by keyboard wherever the focus is inside the screen. Ctrl+W is the child window's own
    // key to close it.
    const auto atalho = [this](const QKeySequence& tecla, auto acao) {
        auto* a = new QShortcut(tecla, this);
        a->setContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QShortcut::activated, this, acao);
    };
    atalho(QKeySequence(Qt::CTRL | Qt::Key_Tab), [this] { trocaPagina(1); });
    atalho(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [this] { trocaPagina(-1); });
    atalho(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { trocaPagina(1); });
    atalho(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { trocaPagina(-1); });
}

void TFrmGerador::trocaPagina(int passo) {
    const int n = m_abas->count();
    m_abas->setCurrentIndex((m_abas->currentIndex() + passo + n) % n);
    // The focus goes with the page, never stays on a control the user no longer sees.
    if (QWidget* w = primeiroControle(m_abas->currentWidget()))
        w->setFocus(Qt::TabFocusReason);
}

QWidget* TFrmGerador::primeiroControle(QWidget* pagina) const {
    if (pagina == tsGerar)
        return CbMes;
    for (QWidget* w = pagina->nextInFocusChain(); w && pagina->isAncestorOf(w); w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(pagina))
            return w;
    return nullptr;
}

bool TFrmGerador::focusNextPrevChild(bool next) {
    // As a child window the screen would keep Tab to itself; past its last control (or before its
    // first) the focus goes on to the main window's controls ("Sair", the navigation).
    QWidget* sub = parentWidget();
    QWidget* foco = QApplication::focusWidget();
    if (!sub || sub->windowType() != Qt::SubWindow || !foco || !isAncestorOf(foco))
        return QWidget::focusNextPrevChild(next);
    const auto aceita = [](QWidget* w) {
        // A widget whose focus goes to another (the page tabs' bar) is no stop of its own.
        return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled() && w->isVisible() &&
               !w->isWindow();
    };
    QWidget* w = foco;
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (isAncestorOf(w) && aceita(w))
            return QWidget::focusNextPrevChild(next);
    } while (w != foco && isAncestorOf(w));
    // The chain left the screen: the next control of the main window outside this child window.
    for (; w && w != foco; w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (!sub->isAncestorOf(w) && w->window() == window() && aceita(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

QWidget* TFrmGerador::montaAbaGerar() {
    auto* aba = new QWidget;
    aba->setObjectName(QStringLiteral("tsGerar"));
    auto* l = new QVBoxLayout(aba);
    l->addWidget(titulo(QStringLiteral("  Gerador de Arquivos XML"), aba));

    auto* linhaMes = new QHBoxLayout;
    linhaMes->addWidget(new QLabel(QStringLiteral("Mês de Referência"), aba));
    CbMes = new QComboBox(aba);
    CbMes->setObjectName(QStringLiteral("CbMes"));
    CbMes->addItems(TextosMeses());
    CbMes->setCurrentIndex(-1);
    linhaMes->addWidget(CbMes);
    linhaMes->addStretch();
    l->addLayout(linhaMes);

    auto* gPasta = new QGroupBox(QStringLiteral(" Salvar Arquivos em: "), aba);
    auto* lp = new QHBoxLayout(gPasta);
    edCaminho = new QLineEdit(gPasta);
    edCaminho->setObjectName(QStringLiteral("edCaminho"));
    btnAbrir = new QPushButton(QStringLiteral("..."), gPasta);
    btnAbrir->setObjectName(QStringLiteral("btnAbrir"));
    ckPastas = new QCheckBox(QStringLiteral("Pastas Automáticas?"), gPasta);
    ckPastas->setObjectName(QStringLiteral("ckPastas"));
    ckPastas->setProperty("Tag", kTagOpcao);
    ckPastas->setChecked(true);
    lp->addWidget(edCaminho, 1);
    lp->addWidget(btnAbrir);
    lp->addWidget(ckPastas);
    l->addWidget(gPasta);

    // Fixed widths around a name that takes what is left: the row does not move with the name.
    auto* gEnt = new QGroupBox(QStringLiteral(" Entidade Contábil: "), aba);
    auto* le = new QHBoxLayout(gEnt);
    edEmpresa = new QLineEdit(gEnt);
    edEmpresa->setObjectName(QStringLiteral("edEmpresa"));
    edEmpresa->setFixedWidth(80);
    edEmpresa->installEventFilter(this);
    btnEntidade = new QPushButton(QStringLiteral("..."), gEnt);
    btnEntidade->setObjectName(QStringLiteral("btnEntidade"));
    btnEntidade->setFixedWidth(32);
    lblNome = new QLabel(gEnt);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    lblNome->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* lblDoc = new QLabel(QStringLiteral("CNPJ:"), gEnt);
    lblDoc->hide();
    edDoc = new QLineEdit(gEnt);
    edDoc->setObjectName(QStringLiteral("edDoc"));
    edDoc->hide();
    auto* lblCodAudesp = new QLabel(QStringLiteral("Código TCE RO:"), gEnt);
    lblCodAudesp->setObjectName(QStringLiteral("lblCodAudesp"));
    EdCodAudesp = new QLineEdit(gEnt);
    EdCodAudesp->setObjectName(QStringLiteral("EdCodAudesp"));
    EdCodAudesp->setFixedWidth(100);
    // EMPRESA and CODAUDESP are INTEGER columns: a letter or a longer number would name a folder
    // and an entity that do not exist, and the database refuses the value.
    LimitaNumero(edEmpresa, QStringLiteral("Código da Entidade"), 10, kMaiorInteiro);
    LimitaNumero(EdCodAudesp, QStringLiteral("Código TCE RO"), 10, kMaiorInteiro);
    le->addWidget(edEmpresa);
    le->addWidget(btnEntidade);
    le->addWidget(lblNome, 1);
    le->addWidget(lblDoc);
    le->addWidget(edDoc);
    le->addWidget(lblCodAudesp);
    le->addWidget(EdCodAudesp);
    l->addWidget(gEnt);

    lblStatus = new QLabel(QStringLiteral("..."), aba);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    l->addWidget(lblStatus);
    GParte = new QProgressBar(aba);
    GParte->setObjectName(QStringLiteral("GParte"));
    GTodos = new QProgressBar(aba);
    GTodos->setObjectName(QStringLiteral("GTodos"));
    for (QProgressBar* b : {GParte, GTodos}) {
        b->setRange(0, 1);
        b->setValue(0);
        l->addWidget(b);
    }

    auto* legenda = new QHBoxLayout;
    for (TStatusLayout status : {TStatusLayout::DadosIncorretos, TStatusLayout::Gerado,
                                 TStatusLayout::SemInformacao, TStatusLayout::SendoPreenchido}) {
        auto* img = new QLabel(aba);
        img->setPixmap(imagemStatus(status));
        legenda->addWidget(img);
        legenda->addWidget(new QLabel(TStatusGeracao::LegendaStatus(status), aba));
    }
    legenda->addStretch();
    l->addLayout(legenda);

    GridArquivos = new QTableView(aba);
    GridArquivos->setObjectName(QStringLiteral("GridArquivos"));
    GridArquivos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridArquivos->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One stop in the tab order; the arrows move inside.
    GridArquivos->setTabKeyNavigation(false);
    auto* modelo = new ModeloGrade(GridArquivos);
    modelo->setSourceModel(&m_dmGerador->ModeloStatus());
    GridArquivos->setModel(modelo);
    GridArquivos->setItemDelegateForColumn(TStatusGeracao::colSTATUS, new DelegadoStatus(GridArquivos));
    GridArquivos->horizontalHeader()->setStretchLastSection(true);
    // Each column as wide as its longest value, so that layouts with a common start stay apart. The
    // header's own resize-to-contents mode is not used: through the proxy it makes the row header
    // count the first row of a run twice, which shows as an empty row under the last layout.
    // The last column is left to the stretch: sized to its contents it would stop filling the grid.
    const auto ajusta = [this] {
        for (int c = 0; c < TStatusGeracao::colARQUIVO; ++c)
            GridArquivos->resizeColumnToContents(c);
    };
    connect(modelo, &QAbstractItemModel::modelReset, this, ajusta);
    // The row changed or started last is the grid's current row, so the arrows move on from the
    // layout the user was following.
    const auto atual = [this](int linha) {
        GridArquivos->selectionModel()->setCurrentIndex(GridArquivos->model()->index(linha, TStatusGeracao::colELEMENTO),
                                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    connect(modelo, &QAbstractItemModel::dataChanged, this, [ajusta, atual](const QModelIndex& linha) {
        ajusta();
        atual(linha.row());
    });
    // The layout that starts is the one the user follows: its row stays in view.
    connect(modelo, &QAbstractItemModel::rowsInserted, this, [this, ajusta, atual](const QModelIndex&, int primeira) {
        ajusta();
        // The scroll range takes the new row only at the view's next layout, which may come after
        // the writer is done: lay it out now.
        GridArquivos->doItemsLayout();
        atual(primeira);
        GridArquivos->scrollTo(GridArquivos->model()->index(primeira, 0));
    });
    l->addWidget(GridArquivos, 1);

    lblSequencia_Condia_TCE = new QLabel(aba);
    lblSequencia_Condia_TCE->setObjectName(QStringLiteral("lblSequencia_Condia_TCE"));
    lblSequencia_Condia_TCE->hide();
    l->addWidget(lblSequencia_Condia_TCE);

    auto* botoes = new QHBoxLayout;
    BtnGerar = new QPushButton(QStringLiteral("&Gerar Arquivos"), aba);
    BtnGerar->setObjectName(QStringLiteral("BtnGerar"));
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), aba);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    btnLog = new QPushButton(QStringLiteral("Imprimir Erros"), aba);
    btnLog->setObjectName(QStringLiteral("btnLog"));
    btnLog->setEnabled(false);
    botoes->addStretch();
    botoes->addWidget(BtnGerar);
    botoes->addWidget(BtnCancelar);
    botoes->addWidget(btnLog);
    l->addLayout(botoes);

    connect(CbMes, &QComboBox::currentIndexChanged, this, [this] { protegido([this] { CbMesChange(); }); });
    connect(ckPastas, &QCheckBox::toggled, this, [this] { protegido([this] { ckPastasClick(); }); });
    connect(edEmpresa, &QLineEdit::textChanged, this, [this] { protegido([this] { edEmpresaChange(); }); });
    connect(btnEntidade, &QPushButton::clicked, this, [this] { protegido([this] { btnEntidadeClick(); }); });
    connect(btnAbrir, &QPushButton::clicked, this, [this] { protegido([this] { btnAbrirClick(); }); });
    connect(BtnGerar, &QPushButton::clicked, this, [this] { BtnGerarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
    connect(btnLog, &QPushButton::clicked, this, [this] { protegido([this] { btnLogClick(); }); });
    return aba;
}

QWidget* TFrmGerador::montaAbaSelecionar() {
    auto* aba = new QWidget;
    aba->setObjectName(QStringLiteral("tsSelecionarArquivos"));
    auto* l = new QVBoxLayout(aba);
    l->addWidget(titulo(QStringLiteral("  Selecione os Arquivos a serem Gerados"), aba));

    auto* area = new QScrollArea(aba);
    m_areaLayouts = area;
    area->setObjectName(QStringLiteral("areaLayouts"));
    area->setWidgetResizable(true);
    // No Tab stop of its own: the boxes inside are the stops, and it scrolls to each one.
    area->setFocusPolicy(Qt::NoFocus);
    auto* painel = new QWidget;
    auto* lp = new QVBoxLayout(painel);
    // One grid for every block, so that the columns of the blocks line up.
    m_gradeLayouts = new QGridLayout;
    for (const Grupo& g : kGrupos) {
        BlocoLayouts bloco;
        auto* cab = new QHBoxLayout;
        QCheckBox* todos = novaCaixa(QString::fromLatin1(g.caixa), QString(), g.tag, false, painel);
        todos->setProperty("Todos", true);
        cab->addWidget(todos);
        cab->addWidget(titulo(QString::fromUtf8(g.titulo), painel), 1);
        bloco.cabecalho = cab;
        // The boxes come from the catalogue, in its order, after those the exercise puts first.
        std::vector<const TItemCatalogo*> itens;
        for (const TItemCatalogo& c : Catalogo())
            if (int(c.grupo) == g.tag)
                itens.push_back(&c);
        const QStringList& primeiros = m_dmGerador->Perfil().primeirosNoBloco;
        std::stable_partition(itens.begin(), itens.end(),
                              [&primeiros](const TItemCatalogo* c) { return primeiros.contains(c->chave); });
        for (const TItemCatalogo* item : itens) {
            const TItemCatalogo& c = *item;
            const TEntradaLayout* entrada = m_dmGerador->Perfil().Localiza(c.chave);
            // Only the layouts of the exercise get a box.
            if (m_dmGerador->Perfil().telaPeloPerfil && !entrada)
                continue;
            // The exercise says which layouts are annual.
            const bool anual = entrada ? entrada->anual : c.anual;
            bloco.caixas.push_back(novaCaixa(c.caixa, c.legenda, g.tag, anual, painel));
        }
        if (g.tag == 11) {
            // The contracts option belongs to the contracts block.
            ckctrPag = new QCheckBox(QStringLiteral("Somente Contratos = \"Pagamentos\""), painel);
            ckctrPag->setObjectName(QStringLiteral("ckctrPag"));
            ckctrPag->setProperty("Tag", kTagOpcao);
            ckctrPag->setVisible(m_dmGerador->Perfil().opcoesContratoSaldoZerado);
            bloco.linhas.emplace_back(ckctrPag, nullptr);
        }
        if (g.tag == 14) {
            // The current-account block holds the type and account filters of BALANCORR.
            cbBalanCorr = new QComboBox(painel);
            cbBalanCorr->setObjectName(QStringLiteral("cbBalanCorr"));
            cbBalanCorr->addItems(ItensContaCorrente(m_dmGerador->Perfil()));
            cbBalanCorr->setCurrentIndex(-1);
            cbBalanCorr->setProperty("Tag", kTagOpcao);
            bloco.linhas.emplace_back(new QLabel(QStringLiteral("Conta Corrente: "), painel), cbBalanCorr);
            EDTContacontab = new QLineEdit(painel);
            EDTContacontab->setObjectName(QStringLiteral("EDTContacontab"));
            EDTContacontab->setProperty("Tag", kTagOpcao);
            // An account code prefix: digits, no longer than the account column (BALCO).
            LimitaNumero(EDTContacontab, QStringLiteral("Conta Contábil"), 21);
            bloco.linhas.emplace_back(new QLabel(QStringLiteral("Conta Contabil (Apenas Números)"), painel),
                                      EDTContacontab);
        }
        m_blocos.push_back(std::move(bloco));
        const int tag = g.tag;
        // A group box marks its block also when the "all" box sets it, as the original's boxes did.
        connect(todos, &QCheckBox::toggled, this,
                [this, tag](bool marcado) { protegido([this, tag, marcado] { grupoClick(tag, marcado); }); });
    }
    dispoeLayouts(3);
    lp->addLayout(m_gradeLayouts);
    lp->addStretch();
    area->setWidget(painel);
    // The columns follow the width the panel is given.
    area->viewport()->installEventFilter(this);
    l->addWidget(area, 1);

    ckconciban = findChild<QCheckBox*>(QStringLiteral("ckconciban"));
    if (!ckconciban) {
        for (QCheckBox* c : m_caixas)
            if (c->objectName() == QLatin1String("ckconciban"))
                ckconciban = c;
    }
    // Exercises without the bank reconciliation have no such box.
    if (ckconciban)
        ckconciban->setEnabled(false);

    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Pesquisar Arquivo: "), aba));
    EdPesquisa = new QLineEdit(aba);
    EdPesquisa->setObjectName(QStringLiteral("EdPesquisa"));
    busca->addWidget(EdPesquisa, 1);
    lblContador = new QLabel(QStringLiteral("0 Ocorrências"), aba);
    lblContador->setObjectName(QStringLiteral("lblContador"));
    lblContador->setAutoFillBackground(true);
    QPalette pc = lblContador->palette();
    pc.setColor(QPalette::Window, kCorAchado);
    lblContador->setPalette(pc);
    lblContador->hide();
    busca->addWidget(lblContador);
    l->addLayout(busca);

    CkTodos = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), aba);
    CkTodos->setObjectName(QStringLiteral("CkTodos"));
    l->addWidget(CkTodos);

    auto* opcoes = new QGridLayout;
    ckMesAntProj = new QCheckBox(QStringLiteral("Analisar Meses Anteriores (PROJEXTR)"), aba);
    ckMesAntProj->setObjectName(QStringLiteral("ckMesAntProj"));
    ckGerarSaldoZerado = new QCheckBox(QStringLiteral("Gerar Saldos Zerado"), aba);
    ckGerarSaldoZerado->setObjectName(QStringLiteral("ckGerarSaldoZerado"));
    for (QCheckBox* c : {ckMesAntProj, ckGerarSaldoZerado})
        c->setProperty("Tag", kTagOpcao);
    opcoes->addWidget(ckMesAntProj, 0, 0);
    opcoes->addWidget(ckGerarSaldoZerado, 0, 1);
    // Hidden and never checked where the exercise has no such options (with "Somente Contratos").
    ckGerarSaldoZerado->setVisible(m_dmGerador->Perfil().opcoesContratoSaldoZerado);

    opcoes->setColumnStretch(2, 1);
    l->addLayout(opcoes);

    connect(CkTodos, &QCheckBox::toggled, this,
            [this](bool marcado) { protegido([this, marcado] { CkTodosClick(marcado); }); });
    connect(EdPesquisa, &QLineEdit::textChanged, this, [this] { protegido([this] { EdPesquisaChange(); }); });
    connect(cbBalanCorr, &QComboBox::currentIndexChanged, this,
            [this] { protegido([this] { CbMesChange(); }); });
    for (QCheckBox* c : {ckMesAntProj, ckGerarSaldoZerado})
        connect(c, &QCheckBox::toggled, this, [this] { protegido([this] { ckPastasClick(); }); });
    return aba;
}

// ---------------------------------------------------------------- lifecycle

void TFrmGerador::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The child window shows its widget again on every maximise, restore or un-minimise; the
    // user's choices must survive that, so the opening runs once until the screen is closed.
    if (e->spontaneous() || m_aberta)
        return;
    m_aberta = true;
    protegido([this] { FormShow(); });
}

void TFrmGerador::FormShow() {
    const QString marcador = FileCase::find(m_amb.pastaTrabalho(), QStringLiteral("tce_debug.config"));
    lblSequencia_Condia_TCE->setVisible(QFileInfo(marcador).isFile());
    m_mexer = m_amb.exercicio();
    CkTodos->setChecked(true);
    CalculaPeriodo();
    LeConfiguracao();
    DefinePastaAutomatica();
    if (!edEmpresa->text().trimmed().isEmpty()) {
        edEmpresaChange();
        edEmpresaExit();
    }
    // The user starts with the month, or with the first box where the screen opens on the layouts;
    // never on the page tabs, where the arrows would turn the page.
    if (QWidget* w = primeiroControle(m_abas->currentWidget()))
        w->setFocus(Qt::OtherFocusReason);
}

void TFrmGerador::closeEvent(QCloseEvent* e) {
    if (m_emExecucao) {
        // The data module is running writers below this call; the screen must outlive the run.
        e->ignore();
        MostraMensagem(QStringLiteral("Aguarde o término da geração dos arquivos ou clique em Cancelar."),
                       QStringLiteral("Atenção"), TIconeMensagem::Aviso);
        return;
    }
    protegido([this] { GravaConfiguracao(); });
    m_aberta = false;
    e->accept();
}

bool TFrmGerador::eventFilter(QObject* o, QEvent* e) {
    if (m_areaLayouts && o == m_areaLayouts->viewport() && e->type() == QEvent::Resize)
        ajustaColunas();
    if (o == edEmpresa && e->type() == QEvent::FocusOut)
        protegido([this] { edEmpresaExit(); });
    return QWidget::eventFilter(o, e);
}

void TFrmGerador::dispoeLayouts(int colunas) {
    if (colunas == m_colunas)
        return;
    m_colunas = colunas;
    // The items leave the grid and come back in their new places; the widgets stay where they are
    // (their parent is the panel), only the grid's wrappers around them go.
    while (QLayoutItem* item = m_gradeLayouts->takeAt(0)) {
        if (!item->layout())
            delete item;
    }
    for (int c = 0; c < 3; ++c)
        m_gradeLayouts->setColumnStretch(c, c < colunas ? 1 : 0);
    int linha = 0;
    for (const BlocoLayouts& b : m_blocos) {
        m_gradeLayouts->addLayout(b.cabecalho, linha++, 0, 1, colunas);
        const int n = int(b.caixas.size());
        for (int i = 0; i < n; ++i)
            m_gradeLayouts->addWidget(b.caixas[i], linha + i / colunas, i % colunas);
        linha += (n + colunas - 1) / colunas;
        for (const auto& [a, caixa] : b.linhas) {
            if (!caixa) {
                m_gradeLayouts->addWidget(a, linha++, 0, 1, colunas);
                continue;
            }
            // A caption beside its box, or above it in one column.
            m_gradeLayouts->addWidget(a, linha, 0);
            if (colunas == 1)
                ++linha;
            m_gradeLayouts->addWidget(caixa, linha++, colunas == 1 ? 0 : 1);
        }
    }
}

void TFrmGerador::ajustaColunas() {
    QLayout* painel = m_areaLayouts->widget()->layout();
    const int largura = m_areaLayouts->viewport()->width();
    // The most columns whose boxes all show whole; one column at the least.
    for (int colunas = 3; colunas >= 1; --colunas) {
        dispoeLayouts(colunas);
        painel->invalidate();
        if (colunas == 1 || painel->totalMinimumSize().width() <= largura)
            return;
    }
}

void TFrmGerador::protegido(const std::function<void()>& f) {
    try {
        f();
    } catch (const EGeracaoAbortada&) {
    } catch (...) {
        TfrmAppException::Instancia().AppException(std::current_exception());
    }
}

// ---------------------------------------------------------------- period and folder

void TFrmGerador::CbMesChange() {
    CalculaPeriodo();
    HabilitaArquivosAnuais();
}

void TFrmGerador::CalculaPeriodo() {
    const int i = CbMes->currentIndex();
    if (i < 0)
        return;
    // The same period the headless driver computes.
    const TPedidoGeracao p = PedidoDoMes(m_mexer.trimmed().toInt(), i + 1);
    const QString formato = QStringLiteral("dd.MM.yyyy");
    m_dtIni = p.dtIni.toString(formato);
    m_dtFim = p.dtFim.toString(formato);
    m_ultimoDia = p.dtFim.day();
    m_mes = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    DefinePastaAutomatica();
}

void TFrmGerador::ckPastasClick() {
    DefinePastaAutomatica();
}

void TFrmGerador::edEmpresaChange() {
    // A cleared code names no entity: its name must not stay beside the empty box.
    if (edEmpresa->text().isEmpty())
        lblNome->clear();
    DefinePastaAutomatica();
}

void TFrmGerador::DefinePastaAutomatica() {
    const QString local = PastaAutomatica();
    m_amb.defineLocalArquivos(local);
    // Only the path is shown: the folder is made when a run starts (CriaPastaAutomatica), so typing
    // an entity code or opening the screen leaves no folder behind.
    if (ckPastas->isChecked())
        edCaminho->setText(local);
}

QString TFrmGerador::PastaAutomatica() const {
    const QString entidade =
        edEmpresa->text().trimmed().isEmpty() ? QStringLiteral("999") : edEmpresa->text();
    const QString parteEntidade = FormataCampo("N", entidade, 3);
    const QString parteAno = FormataCampo("N", m_mexer, 4);
    const QString parteMes = FormataCampo("N", CbMes->currentText().left(2), 2);
    return comBarra(m_amb.raizSaida()) + parteEntidade + QLatin1Char('/') + parteAno + parteMes + QLatin1Char('/');
}

void TFrmGerador::CriaPastaAutomatica() {
    if (!ckPastas->isChecked() || edCaminho->text() != PastaAutomatica())
        return;
    // One level each, as the suite does: the root, the entity, the month.
    const QString raiz = comBarra(m_amb.raizSaida());
    const QString entidade = raiz + PastaAutomatica().mid(raiz.size()).section(QLatin1Char('/'), 0, 0);
    QDir d;
    for (const QString& pasta : {raiz, entidade, edCaminho->text()})
        if (!d.exists(pasta))
            d.mkdir(pasta);
}

void TFrmGerador::HabilitaArquivosAnuais() {
    const bool janeiro = CbMes->currentIndex() <= 0;
    for (QCheckBox* c : m_anuais) {
        c->setEnabled(janeiro);
        if (!janeiro)
            c->setChecked(false);
    }
    if (ckconciban)
        ckconciban->setChecked(false);
    ckctrPag->setChecked(false);
}

// ---------------------------------------------------------------- settings

void TFrmGerador::LeConfiguracao() {
    const TIniFile ini(m_amb.arquivoIni());
    edEmpresa->setText(ini.ReadString(kSecao, QStringLiteral("EMPRESA"), QString()));
    edDoc->setText(ini.ReadString(kSecao, QStringLiteral("CGC"), QString()));
    EdCodAudesp->setText(ini.ReadString(kSecao, QStringLiteral("CodAudesp"), QString()));
    if (ini.ReadString(kSecao, QStringLiteral("PASTAAUTOMATICA"), QStringLiteral("S")) ==
        QLatin1String("S")) {
        ckPastas->setChecked(true);
    } else {
        ckPastas->setChecked(false);
        edCaminho->setText(ini.ReadString(kSecao, QStringLiteral("LOCAL"), QString()));
    }
}

void TFrmGerador::GravaConfiguracao() {
    TIniFile ini(m_amb.arquivoIni());
    ini.WriteString(kSecao, QStringLiteral("EMPRESA"), edEmpresa->text());
    ini.WriteString(kSecao, QStringLiteral("CGC"), edDoc->text());
    ini.WriteString(kSecao, QStringLiteral("CODAUDESP"), EdCodAudesp->text());
    if (ckPastas->isChecked()) {
        ini.WriteString(kSecao, QStringLiteral("PASTAAUTOMATICA"), QStringLiteral("S"));
    } else {
        ini.WriteString(kSecao, QStringLiteral("PASTAAUTOMATICA"), QStringLiteral("N"));
        ini.WriteString(kSecao, QStringLiteral("LOCAL"), edCaminho->text());
    }
}

// ---------------------------------------------------------------- entity and folder

void TFrmGerador::edEmpresaExit() {
    const QString codigo = edEmpresa->text();
    if (codigo.isEmpty()) {
        lblNome->clear();
        EdCodAudesp->clear();
        edDoc->clear();
        return;
    }
    // A code beyond the column (from the settings file) names no entity: nothing of another one stays.
    const std::optional<TEntidadeGerador> e =
        edEmpresa->hasAcceptableInput() ? m_amb.buscaEntidade(codigo) : std::nullopt;
    lblNome->setText(e ? e->NOME : QString());
    edDoc->setText(e ? e->CGC : QString());
    EdCodAudesp->setText(e ? e->CODAUDESP : QString());
}

void TFrmGerador::btnEntidadeClick() {
    const std::optional<TEntidadeGerador> e = m_amb.pesquisaEntidade(this);
    if (e) {
        edEmpresa->setText(e->EMPRESA);
        lblNome->setText(e->NOME);
        if (!e->CODAUDESP.isEmpty()) {
            edDoc->setText(e->CGC);
            EdCodAudesp->setText(e->CODAUDESP);
        } else {
            const QStringList linhas{
                QStringLiteral(
                    "Antes de Gerar os Arquivos Certifique-se que os Relacionamentos da \"Unidade Gestora\""),
                QStringLiteral("Estão Corretos e de Acordo Com os Códigos do TCE RO!"),
                QString(),
                QStringLiteral("Para isso Utilize o Menu:"),
                QStringLiteral("   >Relacionamentos"),
                QStringLiteral("   >    >Entidades")};
            MostraMensagem(linhas.join(QLatin1Char('\n')), QStringLiteral("Atenção"), TIconeMensagem::Aviso);
        }
    }
    edEmpresa->setFocus();
}

void TFrmGerador::btnAbrirClick() {
    const QString pasta = m_amb.escolhePasta(this, edCaminho->text());
    if (!pasta.isEmpty() && QFileInfo(pasta).isDir())
        edCaminho->setText(comBarra(pasta));
}

// ---------------------------------------------------------------- layout boxes

void TFrmGerador::CkTodosClick(bool marcado) {
    MarcaTodos(marcado);
    HabilitaArquivosAnuais();
}

void TFrmGerador::grupoClick(int tag, bool marcado) {
    MarcaGrupo(tag, marcado);
    if (tag == 10)
        HabilitaArquivosAnuais();
}

void TFrmGerador::MarcaGrupo(int tag, bool marcado) {
    for (QCheckBox* c : m_caixas)
        if (tagDe(c) == tag)
            c->setChecked(marcado);
}

void TFrmGerador::MarcaTodos(bool marcado) {
    for (QCheckBox* c : m_caixas)
        if (tagDe(c) != kTagOpcao)
            c->setChecked(marcado);
}

void TFrmGerador::EdPesquisaChange() {
    const QString texto = EdPesquisa->text();
    if (texto.trimmed().isEmpty()) {
        for (QCheckBox* c : m_caixas)
            pintaCaixa(c, kCorForm);
        lblContador->setText(QStringLiteral("0"));
        lblContador->hide();
        return;
    }
    lblContador->show();
    const QString procura = RemoveAcentos(texto).toUpper();
    int achados = 0;
    for (QCheckBox* c : m_caixas) {
        if (tagDe(c) == kTagOpcao)
            continue;
        const bool achou = RemoveAcentos(c->text()).toUpper().contains(procura);
        pintaCaixa(c, achou ? kCorAchado : kCorForm);
        achados += achou ? 1 : 0;
    }
    lblContador->setText(QString::number(achados) + QStringLiteral(" Ocorrências"));
}

void TFrmGerador::MontaListaArquivos() {
    static const QStringList excecoes{QStringLiteral("CKTODOSCONTABIL"), QStringLiteral("CKTODOSCONTRATOS"),
                                      QStringLiteral("CKTODOSOBRAS"), QStringLiteral("CKTODOSORC")};
    const TPerfilExercicio& perfil = m_dmGerador->Perfil();
    TSelecaoArquivos& selecao = m_selecao;
    selecao.Limpa();
    int selecionados = 0;
    for (QCheckBox* c : m_caixas) {
        const QString chave = c->objectName().mid(2).trimmed();
        const bool todos = c->property("Todos").toBool();
        if (tagDe(c) == kTagOpcao)
            continue;
        if (perfil.telaPeloPerfil ? todos && !perfil.linhasExtrasSelecao.contains(chave)
                                  : excecoes.contains(c->objectName().toUpper()))
            continue;
        selecao.Adiciona(chave, c->isChecked());
        if (c->isChecked() && !chave.isEmpty() && !todos)
            ++selecionados;
    }
    m_escolhidos.clear();
    for (const TSelecaoArquivos::Linha& l : selecao.Linhas())
        if (l.Gerar == QLatin1String("S"))
            m_escolhidos << l.Arquivo;
    GParte->setRange(0, 1);
    GParte->setValue(0);
    GTodos->setRange(0, qMax(1, perfil.barraGeralPorSelecionados ? selecionados : selecao.RecordCount()));
    GTodos->setValue(0);
    lblStatus->clear();
    repaint();
}

// ---------------------------------------------------------------- run

TPedidoGeracao TFrmGerador::MontaPedido() const {
    TPedidoGeracao p;
    const QString formato = QStringLiteral("dd.MM.yyyy");
    p.exercicio = m_mexer.trimmed().toInt();
    p.mes = NumeroMes(CbMes->currentText().left(2)).value_or(0);
    p.dtIni = QDate::fromString(m_dtIni, formato);
    p.dtFim = QDate::fromString(m_dtFim, formato);
    // The writers paste the file name after the folder.
    p.pasta = comBarra(edCaminho->text());
    p.cnpj = edDoc->text();
    p.codAudesp = EdCodAudesp->text();
    p.entidade = edEmpresa->text();
    p.opcoes.tipoContaCorrente = cbBalanCorr->currentIndex() > 0 ? TipoContaCorrente(cbBalanCorr->currentText()) : 0;
    p.opcoes.prefixoConta = EDTContacontab->text();
    p.opcoes.mesesAnterioresProjetos = ckMesAntProj->isChecked();
    p.opcoes.somenteContratosPagamento = ckctrPag->isChecked();
    p.opcoes.saldosZerados = ckGerarSaldoZerado->isChecked();
    p.layouts = m_escolhidos;
    p.anexos = m_amb.anexos;
    p.calculaBalancete = m_amb.calculaBalancete;
    return p;
}

bool TFrmGerador::PodeGerar() {
    // Each refusal says why and puts the focus where the user puts it right.
    const std::shared_ptr<IResponse> r = NovaResposta();
    if (CbMes->currentIndex() < 0) {
        // Without a month the period is empty and every writer would fail on it.
        r->Warning(QStringLiteral("Selecione o Mês de Referência!"), CbMes->objectName());
    } else if (QLineEdit* fora = NumeroForaDoLimite()) {
        // A value the settings file brought in, beyond what the column holds.
        r->Warning(fora->toolTip(), fora->objectName());
    } else {
        MontaListaArquivos();
        if (!AlgumLayoutSelecionado(m_dmGerador->Perfil(), m_escolhidos, CbMes->currentIndex() + 1)) {
            r->Warning(MensagemNenhumLayout(CbMes->currentText()), CkTodos->objectName());
        } else {
            CriaPastaAutomatica();
            if (const QString motivo = MotivoPastaRecusada(edCaminho->text()); !motivo.isEmpty())
                r->Warning(motivo, edCaminho->objectName());
        }
    }
    if (r->IsSuccess())
        return true;
    TResponseHandler(this).Handle(*r);
    return false;
}

QLineEdit* TFrmGerador::NumeroForaDoLimite() const {
    // The account prefix is not kept in the settings: its box alone fills it.
    for (QLineEdit* e : {edEmpresa, EdCodAudesp})
        if (!e->hasAcceptableInput())
            return e;
    return nullptr;
}

void TFrmGerador::emExecucao(bool sim) {
    m_emExecucao = sim;
    for (QWidget* w : m_entradas)
        w->setEnabled(!sim);
    BtnGerar->setEnabled(!sim);
}

void TFrmGerador::BtnGerarClick() {
    // The button is disabled during a run; a queued click must not start a run inside the run.
    if (m_emExecucao)
        return;
    // PodeGerar builds the list of layouts the run takes (and resets the bars) on its way.
    if (!PodeGerar())
        return;
    TGeradorBase& dm = *m_dmGerador;
    emExecucao(true);
    btnLog->setEnabled(false);
    std::exception_ptr erro;
    std::optional<TResultadoGeracao> fim;
    try {
        MemoSql->clear();
        TAcompanhamentoGeracao acompanha;
        acompanha.progresso = [this](const TProgressoGeracao& p) {
            progresso(p.barra == TProgressoGeracao::Barra::Parte ? GParte : GTodos, p.passo, p.total, p.legenda);
        };
        acompanha.sql = [this](const QString& v) { EventoMemo(v); };
        // The run's messages are shown here, never by the engine.
        acompanha.mensagem = [](const QString& texto) { MostraMensagem(texto); };
        acompanha.espera = [this](const QString& texto, int posicao, int maximo) { Espera(texto, posicao, maximo); };
        // The log keeps what was found, also when the run fails or is cancelled ("Cancelar": the
        // run stops quietly).
        fim = ExecutaGeracao(dm, MontaPedido(), acompanha);
    } catch (...) {
        erro = std::current_exception();
    }
    // A wait window never outlives the run, however it ended.
    Espera(QString(), 0, 0);
    GParte->setValue(0);
    GTodos->setValue(0);
    lblStatus->clear();
    emExecucao(false);
    // Printing offers this run's rows, whenever they reached the log file.
    btnLog->setEnabled(fim && fim->comErro && !fim->falhaLog);
    repaint();
    if (fim && fim->falha)
        erro = fim->falha;
    // A run stopped by a signal ends the program: its log says so, no dialog waits for the user.
    if (Interrupcao::Pedida())
        return;
    if (erro)
        MarcaInterrompidos();
    if (erro)
        TfrmAppException::Instancia().AppException(erro);
    if (fim && fim->falhaLog)
        TfrmAppException::Instancia().AppException(fim->falhaLog);
    if (erro || !fim || !fim->concluida())
        return;
    if (fim->comErro)
        MostraMensagem(QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"),
                       QStringLiteral("Atenção"), TIconeMensagem::Aviso);
    else
        MostraMensagem(QStringLiteral("Arquivos Gerados Com Sucesso!"), QStringLiteral("Concluído."),
                       TIconeMensagem::Informacao);
}

void TFrmGerador::MarcaInterrompidos() {
    const QAbstractItemModel& m = m_dmGerador->ModeloStatus();
    QStringList interrompidos;
    for (int i = 0; i < m.rowCount(); ++i)
        if (m.index(i, TStatusGeracao::colSTATUS).data().toInt() == int(TStatusLayout::SendoPreenchido))
            interrompidos << m.index(i, TStatusGeracao::colELEMENTO).data().toString();
    for (const QString& chave : interrompidos)
        m_dmGerador->AtualizaStatusArquivo(chave, chave, TStatusLayout::DadosIncorretos, 0);
}

void TFrmGerador::BtnCancelarClick() {
    m_dmGerador->setParar(true);
    QCoreApplication::processEvents();
}

void TFrmGerador::btnLogClick() {
    if (m_amb.imprimeErros)
        m_amb.imprimeErros(*m_dmGerador);
    else
        ImprimirErros(*m_dmGerador, {}, this);
}

void TFrmGerador::progresso(QProgressBar* barra, bool passo, int total, const QString& legenda) {
    if (passo) {
        const int v = qMax(0, barra->value()) + 1;
        if (v > barra->maximum())
            barra->setMaximum(v);
        barra->setValue(v);
    } else {
        barra->setRange(0, qMax(1, total));
        barra->setValue(0);
    }
    barra->repaint();
    lblStatus->setText(legenda);
    QCoreApplication::processEvents();
}

void TFrmGerador::Espera(const QString& texto, int posicao, int maximo) {
    if (texto.isEmpty()) {
        delete m_aguarde.data();
        return;
    }
    if (!m_aguarde)
        m_aguarde = new TFrmAguarde(this);
    m_aguarde->Mostra(texto, posicao, maximo);
}

void TFrmGerador::EventoMemo(const QString& valor) {
    MemoSql->appendPlainText(valor);
}

// ---------------------------------------------------------------- the module's own wiring

TFDConnection* TFrmGerador::ConexaoGeradores() {
    return dmFD ? &dmFD->FDCnx : nullptr;
}

TFrmGerador::Ambiente TFrmGerador::AmbienteComum() {
    Ambiente a;
    a.exercicio = [] {
        if (!DM)
            return QString();
        // Read again: the exercise may have changed since the module started.
        DM->qrCliente.Close();
        DM->qrCliente.Open();
        return DM->qrCliente.FieldByName("MEXER").AsString();
    };
    a.raizSaida = [] {
        return DM ? DM->VarLocalServidor : DiretorioServidorPadrao() + QStringLiteral("TCE_RO/");
    };
    a.defineLocalArquivos = [](const QString& pasta) {
        if (DM)
            DM->VarLocalArquivos = pasta;
    };
    a.arquivoIni = [] { return ArquivoIni(); };
    a.pastaTrabalho = [] { return PastaTrabalho(); };
    a.buscaEntidade = [](const QString& codigo) -> std::optional<TEntidadeGerador> {
        bool ok = false;
        const qint64 empresa = codigo.trimmed().toLongLong(&ok);
        // EMPRESA is an INTEGER: any other text, or a larger number, names no entity.
        if (!DM || !ok || empresa < 0 || empresa > kMaiorInteiro)
            return std::nullopt;
        TFDQuery& q = DM->qrAtualiza;
        q.Close();
        q.setSQL(QStringLiteral("SELECT NOME, CGC, CODAUDESP FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
        q.ParamByName("EMPRESA").setAsInteger(empresa);
        q.Open();
        std::optional<TEntidadeGerador> r;
        if (q.RecordCount() > 0)
            r = TEntidadeGerador{codigo, q.FieldByName("NOME").AsString(), q.FieldByName("CGC").AsString(),
                                 q.FieldByName("CODAUDESP").AsString()};
        q.Close();
        return r;
    };
    a.escolhePasta = [](QWidget* pai, const QString& atual) {
        return QFileDialog::getExistingDirectory(pai, QStringLiteral("Selecione o Diretório"), atual);
    };
    a.pesquisaEntidade = [busca = a.buscaEntidade](QWidget* pai) -> std::optional<TEntidadeGerador> {
        bool ok = false;
        const QString codigo =
            QInputDialog::getText(pai, QStringLiteral("Pesquisa de Empresas"),
                                  QStringLiteral("Código da entidade:"), QLineEdit::Normal, QString(), &ok);
        if (!ok || codigo.trimmed().isEmpty())
            return std::nullopt;
        return busca(codigo.trimmed());
    };
    return a;
}
