/*
 * Entities are edited in a grid that stands apart from the dataset: loading fills one row per
 * record, and nothing typed reaches the dataset until OK. OK closes the open cell editor, checks
 * the codes, copies the changed rows, asks the data module to save, and then reloads the grid or
 * points at a row to mend. Grid row n stands for the record n steps from the first, so each loop
 * walks both together and the record order must not change between loading and saving. Closing the
 * dialog drops whatever is still pending.
 */
#include "core/ui/FrmEntidades.h"

#include "core/DmCadastros.h"
#include "core/RotinasGerais.h"
#include "core/ui/CaixaNumero.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {
// The order must agree with the header labels and the widths listed in the constructor.
enum Coluna { cEmpresa, cNome, cCodigo, cTipo };

// The name column's usual width; it shrinks to its names when they need less.
constexpr int kLarguraNome = 412;

// Empty text is valid and yields 0. Signs, inner blanks and decimals are refused by the digit
// loop, and a number too long for 64 bits by the conversion. When the loop refuses the text,
// `codigo` is not written, so callers start it at 0.
bool codigoValido(const QString& texto, qlonglong* codigo = nullptr) {
    for (const QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    bool ok = texto.isEmpty();
    const qlonglong v = ok ? 0 : texto.toLongLong(&ok);
    if (codigo)
        *codigo = v;
    return ok && v <= kMaiorInteiro;
}

class DelegadoCodigo : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao,
                          const QModelIndex& indice) const override {
        QWidget* w = QStyledItemDelegate::createEditor(pai, opcao, indice);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // The court code column is an integer: a cell takes digits only, up to the largest it holds.
            e->setValidator(NovoValidadorNumero(10, kMaiorInteiro, e));
            QObject::connect(e, &QLineEdit::inputRejected, e, [e] {
                QToolTip::showText(
                    e->mapToGlobal(QPoint(0, e->height())),
                    QStringLiteral("Código TCE RO: somente números inteiros, até %1.").arg(kMaiorInteiro), e);
            });
        }
        return w;
    }
};

// OK is usually pressed by its Alt key with the focus still in a cell: what is typed there counts.
class GradeEntidades : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // Committing copies the editor's text into the cell's item, where the checks read it; closing
    // alone would lose it.
    void postaEdicao() {
        if (state() != EditingState)
            return;
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
};

// The width a drop-down box needs to show `texto` whole.
int larguraCombo(const QComboBox* c, const QString& texto) {
    // The style adds the frame and the arrow to the bare text size, so the result follows the
    // active theme.
    QStyleOptionComboBox opcao;
    opcao.initFrom(c);
    opcao.currentText = texto;
    const QSize conteudo(c->fontMetrics().horizontalAdvance(texto), c->fontMetrics().height());
    return c->style()->sizeFromContents(QStyle::CT_ComboBox, &opcao, conteudo, c).width();
}

} // namespace

QColor TFrmEntidades::CorLinhaImpar() {
    return QColor(218, 218, 197);
}
QColor TFrmEntidades::CorLinhaPar() {
    return QColor(249, 249, 247);
}
QColor TFrmEntidades::CorSelecao() {
    return QColor(255, 182, 108);
}

// Without a data module of its own the form uses the shared one. That may be null too, which is
// why showing, OK and closing each test m_dados.
TFrmEntidades::TFrmEntidades(QWidget* parent, TDmCadastros* dados)
    : TForm(parent), DBGrid1(new GradeEntidades(this)), btnOK(new QPushButton(QStringLiteral("&OK"), this)),
      btncancelar(new QPushButton(QStringLiteral("&Voltar"), this)), spHelp(new QToolButton(this)),
      m_dados(dados ? dados : DmCadastros) {
    setObjectName(QStringLiteral("FrmEntidades"));
    setWindowTitle(QStringLiteral("Entidades"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(1022, 563);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btncancelar->setObjectName(QStringLiteral("btncancelar"));
    spHelp->setObjectName(QStringLiteral("spHelp"));
    spHelp->setVisible(false);

    auto* titulo = new QLabel(QStringLiteral("  Entidades"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    titulo->setFont(f);

    DBGrid1->setColumnCount(4);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Empresa"), QStringLiteral("Descrição da Unidade"),
                                        QStringLiteral("Código TCE RO"), QStringLiteral("Especificação")});
    const int larguras[] = {62, 412, 112, 378};
    for (int c = 0; c < 4; ++c)
        DBGrid1->setColumnWidth(c, larguras[c]);
    for (int c : {cCodigo, cTipo}) {
        QFont hf = DBGrid1->font();
        hf.setBold(true);
        hf.setUnderline(true);
        DBGrid1->horizontalHeaderItem(c)->setFont(hf);
    }
    DBGrid1->setItemDelegateForColumn(cCodigo, new DelegadoCodigo(DBGrid1));
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette p = DBGrid1->palette();
    p.setColor(QPalette::Highlight, CorSelecao());
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    DBGrid1->setPalette(p);

    // With auto-default off, this button does not become the default on gaining the focus, so
    // Enter does not discard the edits through it.
    btncancelar->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &TFrmEntidades::btnOKClick);
    connect(btncancelar, &QPushButton::clicked, this, [this] { reject(); });

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(spHelp);
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btncancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(DBGrid1);
    layout->addLayout(botoes);
}

void TFrmEntidades::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    if (!m_dados)
        return;
    // A dataset left open is closed first so that Open fetches the rows anew. An edit in progress
    // is cancelled before the pending updates are dropped, and both before closing.
    TClientDataSet& cds = m_dados->cdsEntidade;
    if (cds.Active()) {
        if (cds.State() != TDataSetState::dsBrowse)
            cds.Cancel();
        cds.CancelUpdates();
        cds.Close();
    }
    cds.Open();
    cds.First();
    carregaGrade();
}

void TFrmEntidades::carregaGrade() {
    TClientDataSet& cds = m_dados->cdsEntidade;
    DBGrid1->clearContents();
    DBGrid1->setRowCount(cds.RecordCount());
    // The leading blank entry stands for an entity without a type.
    QStringList tipos{QString()};
    for (const auto& t : TiposEntidadeTCE())
        tipos << t.second;
    int linha = 0;
    for (cds.First(); !cds.Eof(); cds.Next(), ++linha) {
        // Rows count from 0 but the stripes count from 1: row 0 gives 1 % 2 = 1 and takes the odd
        // colour.
        const QColor fundo = (linha + 1) % 2 ? CorLinhaImpar() : CorLinhaPar();
        auto item = [&](const QString& texto, bool editavel) {
            auto* it = new QTableWidgetItem(texto);
            if (!editavel)
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            it->setBackground(fundo);
            it->setForeground(Qt::black);
            return it;
        };
        DBGrid1->setItem(linha, cEmpresa, item(cds.FieldByName("EMPRESA").AsString(), false));
        DBGrid1->setItem(linha, cNome, item(cds.FieldByName("NOME").AsString(), false));
        DBGrid1->setItem(linha, cCodigo, item(cds.FieldByName("CODAUDESP").AsString(), true));
        // The item beneath the box carries the row's colours, and being read-only it opens no text
        // editor under the box.
        DBGrid1->setItem(linha, cTipo, item(QString(), false));
        auto* combo = new QComboBox(DBGrid1);
        combo->addItems(tipos);
        // The box is not editable, so a name that is not in the list leaves the blank entry
        // selected.
        combo->setCurrentText(cds.FieldByName("TIPO_TCENOME").AsString());
        // Connected after the text is set, so filling the grid does not refit the columns once per
        // row.
        connect(combo, &QComboBox::currentTextChanged, this, &TFrmEntidades::ajustaColunas);
        DBGrid1->setCellWidget(linha, cTipo, combo);
    }
    cds.First();
    ajustaColunas();
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentCell(0, cEmpresa);
}

// Runs after loading and whenever a type is chosen. The two variable columns are fitted first,
// because the window's growth is worked out from the final widths.
void TFrmEntidades::ajustaColunas() {
    DBGrid1->resizeColumnToContents(cNome);
    DBGrid1->setColumnWidth(cNome, qMin(kLarguraNome, DBGrid1->columnWidth(cNome)));
    int tipo = DBGrid1->horizontalHeader()->sectionSizeHint(cTipo);
    // The cell's grid line takes a pixel or two of the box's room.
    for (int linha = 0; linha < DBGrid1->rowCount(); ++linha)
        if (const auto* combo = qobject_cast<QComboBox*>(DBGrid1->cellWidget(linha, cTipo)))
            tipo = qMax(tipo, larguraCombo(combo, combo->currentText()) + 2);
    DBGrid1->setColumnWidth(cTipo, tipo);

    int colunas = 0;
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        colunas += DBGrid1->columnWidth(c);
    // Room for a vertical scroll bar is counted even when none is showing. Columns of 1000, a
    // frame of 1 per side and a bar of 16 in a grid 1004 wide leave 14 pixels missing.
    const int falta = colunas + 2 * DBGrid1->frameWidth() +
                      DBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, DBGrid1) -
                      DBGrid1->width();
    // The window only ever grows here; a shorter type leaves its width as it is.
    if (falta <= 0 || !isVisible() || !screen())
        return;
    // Wider within the screen and still centred on it; where the screen is too narrow the grid
    // scrolls.
    const QRect tela = screen()->availableGeometry();
    // resize sets the inner width while move places the outer frame, so the frame's share has to
    // be counted separately.
    const int borda = frameGeometry().width() - width();
    const int largura = qMin(width() + falta, tela.width() - borda);
    if (largura <= width())
        return;
    // Half of the growth goes to the left. On a screen 1920 wide with no side frame, growing from
    // 1022 to 1062 moves x from 449 to 429. The + 1 is needed because QRect::right() is the last
    // pixel inside, and the cap on `largura` keeps the upper bound from falling below the lower
    // one.
    const int x =
        qBound(tela.left(), pos().x() - (largura - width()) / 2, tela.right() + 1 - largura - borda);
    resize(largura, height());
    move(x, pos().y());
}

// Returns the first row with a bad code, or -1, and writes `erro` only when it finds one. The
// dataset is walked along just to name the entity in the message.
int TFrmEntidades::linhaInvalida(QString& erro) {
    TClientDataSet& cds = m_dados->cdsEntidade;
    int linha = 0;
    for (cds.First(); !cds.Eof() && linha < DBGrid1->rowCount(); cds.Next(), ++linha) {
        const QString texto = DBGrid1->item(linha, cCodigo)->text().trimmed();
        if (!codigoValido(texto)) {
            erro = QStringLiteral("Código TCE RO inválido na entidade %1: %2. Informe um número inteiro.")
                       .arg(cds.FieldByName("EMPRESA").AsString(), texto);
            return linha;
        }
    }
    return -1;
}

// The dataset must already stand on the record of `linha`. The code is compared first, so a row
// where both columns differ reports the code column.
int TFrmEntidades::colunaMudada(int linha) {
    TClientDataSet& cds = m_dados->cdsEntidade;
    qlonglong codigo = 0;
    const QString texto = DBGrid1->item(linha, cCodigo)->text().trimmed();
    codigoValido(texto, &codigo);
    const TField& cod = cds.FieldByName("CODAUDESP");
    // Empty text matches only a null field, so a blank against a stored 0 is a change. Otherwise
    // numbers are compared, not spellings: "007" against 7 is no change.
    if (cod.IsNull() != texto.isEmpty() || (!cod.IsNull() && cod.AsLargeInt() != codigo))
        return cCodigo;
    const auto* combo = qobject_cast<QComboBox*>(DBGrid1->cellWidget(linha, cTipo));
    if ((combo ? combo->currentText() : QString()) != cds.FieldByName("TIPO_TCENOME").AsString())
        return cTipo;
    return -1;
}

// Expects codes that linhaInvalida has already accepted. Rows equal to their record are skipped,
// so they are never put into edit state.
void TFrmEntidades::copiaGrade() {
    TClientDataSet& cds = m_dados->cdsEntidade;
    int linha = 0;
    for (cds.First(); !cds.Eof() && linha < DBGrid1->rowCount(); cds.Next(), ++linha) {
        if (colunaMudada(linha) < 0)
            continue;
        qlonglong codigo = 0;
        const QString texto = DBGrid1->item(linha, cCodigo)->text().trimmed();
        codigoValido(texto, &codigo);
        const auto* combo = qobject_cast<QComboBox*>(DBGrid1->cellWidget(linha, cTipo));
        cds.Edit();
        // A cleared cell is stored as null; the 0 that codigoValido yields for it would be a real
        // code.
        cds.FieldByName("CODAUDESP").setValue(texto.isEmpty() ? QVariant() : QVariant(codigo));
        m_dados->DefineTipoPorTexto(combo ? combo->currentText() : QString());
        cds.Post();
    }
}

void TFrmEntidades::btnOKClick() {
    if (!m_dados)
        return;
    // This has to precede the check, which reads the items and not the open editor. The cast holds
    // because the constructor creates the grid as a GradeEntidades.
    static_cast<GradeEntidades*>(DBGrid1)->postaEdicao();
    TClientDataSet& cds = m_dados->cdsEntidade;
    QString erro;
    int linhaErrada = linhaInvalida(erro);
    int colunaErrada = cCodigo;
    if (linhaErrada < 0) {
        copiaGrade();
        const int atual = DBGrid1->currentRow();
        // Copying leaves the dataset past the rows it walked, so it is put back on the user's row
        // before saving. Record numbers start at 1 and grid rows at 0.
        if (atual >= 0 && atual < cds.RecordCount())
            cds.setRecNo(atual + 1);
        m_dados->SalvarConfiguracoesEntidades(erro);
        // The dataset holds what the database holds again: the first row still differing from it
        // is where the edit to mend most likely is (the database does not name the row it refused).
        if (!erro.isEmpty()) {
            int linha = 0;
            // The walk stops at the first difference. If no row differs, linhaErrada stays -1 and
            // the current cell is left where it was.
            for (cds.First(); !cds.Eof() && linha < DBGrid1->rowCount() && linhaErrada < 0;
                 cds.Next(), ++linha)
                if (const int coluna = colunaMudada(linha); coluna >= 0) {
                    linhaErrada = linha;
                    colunaErrada = coluna;
                }
            cds.First();
        }
    }
    if (erro.isEmpty()) {
        // After a successful save the grid is rebuilt from the dataset and the dialog stays open.
        carregaGrade();
        return;
    }
    MensagemBotoes(
        QStringLiteral(
            "FALHA NA GRAVAÇÃO!\nNão foi possível gravar os relacionamentos.\nMensagem de erro: ") +
            erro,
        TMsgDlgType::mtError, mbOK);
    // Nothing typed is lost: the grid keeps every edit, and the focus goes to the cell to mend.
    if (linhaErrada >= 0)
        DBGrid1->setCurrentCell(linhaErrada, colunaErrada);
    DBGrid1->setFocus();
}

// Accepting, rejecting and the title bar's close button all end here, so updates not yet saved do
// not stay behind in the data module's dataset, which outlives this form's use of it.
void TFrmEntidades::done(int r) {
    if (m_dados && m_dados->cdsEntidade.Active()) {
        if (m_dados->cdsEntidade.State() != TDataSetState::dsBrowse)
            m_dados->cdsEntidade.Cancel();
        m_dados->cdsEntidade.CancelUpdates();
    }
    TForm::done(r);
}
