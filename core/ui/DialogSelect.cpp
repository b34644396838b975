/*
 * Lets the user search the rows of a client dataset in a modal window and leaves the dataset's
 * cursor on the chosen row. TDialogSelect collects columns, dataset and options in the form;
 * Execute then has prepara read them, so they must be set before it. Grid row r stands for record
 * r + 1, and the selection handler, the tick column and the reload all rely on that. After a
 * filter change Modelo must therefore be reloaded before a row is selected. On closing, done
 * restores the filter handler found at the start and looks the chosen row up again by its values.
 */
#include "core/ui/DialogSelect.h"

#include "core/data/ClientDataSet.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// One grid column. A largura of 0 or less leaves the grid's own width, as prepara skips it.
struct Coluna {
    QString campo;
    QString titulo;
    int largura;
    TGetDisplayText texto;
};

// Quotes a text for use in a filter: d'agua becomes 'd''agua'. The replacement works on a copy
// because QString::replace changes the string in place.
QString literal(const QString& texto) {
    return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

} // namespace

// For the fields NOME and CIDADE and the text sp the result is " (upper(NOME) like '%SP%') or
// (upper(CIDADE) like '%SP%')", leading blank included.
QString FiltroPesquisa(const QStringList& campos, const QString& texto) {
    // Blanks are trimmed for this test alone; a blank typed before or after a word stays part of
    // the pattern.
    if (texto.trimmed().isEmpty())
        return {};
    const QString valor = literal(
        QLatin1Char('%') + QLocale(QLocale::Portuguese, QLocale::Brazil).toUpper(texto) + QLatin1Char('%'));
    QString filtro;
    for (const QString& campo : campos) {
        if (!filtro.trimmed().isEmpty())
            filtro += QStringLiteral(" or");
        // Both values go in through one arg call, so a percent sign in the search, such as '%1%'
        // for a search of 1, is not taken for a placeholder.
        filtro += QStringLiteral(" (upper(%1) like %2)").arg(campo, valor);
    }
    return filtro;
}

// The rows as they stand after the last search, read once: the grid paints from this copy and never
// moves the dataset's cursor to do so.
class TFrmDialogSelect::Modelo : public QAbstractTableModel {
public:
    std::vector<Coluna> colunas;
    TClientDataSet* dataset = nullptr;
    int colunaTique = -1; // field index of the tick field, -1 without ticks

    int rowCount(const QModelIndex& = {}) const override { return int(m_linhas.size()); }
    int columnCount(const QModelIndex& = {}) const override {
        // The tick column stands before the data columns and shifts them by one: with three
        // columns and ticks there are four, and grid column 2 shows textos[1]. data, headerData
        // and prepara apply the same shift.
        return int(colunas.size()) + (colunaTique >= 0 ? 1 : 0);
    }

    // The tick column answers the check state alone; giving nothing for the other roles keeps text
    // from appearing beside the box.
    QVariant data(const QModelIndex& i, int role) const override {
        const auto& linha = m_linhas.at(size_t(i.row()));
        if (colunaTique >= 0 && i.column() == 0) {
            if (role == Qt::CheckStateRole)
                return linha.tique ? Qt::Checked : Qt::Unchecked;
            return {};
        }
        if (role != Qt::DisplayRole)
            return {};
        return linha.textos.value(i.column() - (colunaTique >= 0 ? 1 : 0));
    }

    QVariant headerData(int secao, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        // Row numbers start at 1, which makes them equal to the dataset's record numbers.
        if (o == Qt::Vertical)
            return secao + 1;
        if (colunaTique >= 0) {
            if (secao == 0)
                return QStringLiteral("...");
            --secao;
        }
        return colunas.at(size_t(secao)).titulo;
    }

    // The checkable flag is enough for ticking: the view's delegate handles the click itself, so
    // it works although the grid has its edit triggers switched off.
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (colunaTique >= 0 && i.column() == 0)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    // Each click on a tick is posted at once.
    bool setData(const QModelIndex& i, const QVariant& v, int role) override {
        if (colunaTique < 0 || i.column() != 0 || role != Qt::CheckStateRole)
            return false;
        const bool marcado = v.toInt() == Qt::Checked;
        // Edit acts on the current record, so the cursor has to be on the clicked row first; grid
        // row 0 is record 1.
        dataset->setRecNo(i.row() + 1);
        dataset->Edit();
        dataset->Fields(colunaTique).setValue(marcado);
        dataset->Post();
        // The grid paints from m_linhas, not from the dataset, so the copy must follow the posted
        // value before dataChanged asks for a repaint.
        m_linhas[size_t(i.row())].tique = marcado;
        emit dataChanged(i, i);
        return true;
    }

    // Rebuilds the copy from the rows the dataset shows now. Without a dataset, or with a closed
    // one, the grid ends up empty.
    void recarrega() {
        // A model reset makes the view forget its current row, which is why prepara and
        // AplicarFiltro both call vaiPara afterwards.
        beginResetModel();
        m_linhas.clear();
        if (dataset && dataset->Active()) {
            const int atual = dataset->RecNo();
            for (int r = 1; r <= dataset->RecordCount(); ++r) {
                // The fields, and the column's own texto function, read the current record, so the
                // cursor is moved before any text is taken.
                dataset->setRecNo(r);
                Linha l;
                // Texts are appended in the order of colunas; data finds them by that position.
                for (const Coluna& c : colunas) {
                    TField& campo = dataset->FieldByName(c.campo);
                    l.textos << (c.texto ? c.texto(campo) : campo.AsString());
                }
                // A null tick field counts as not ticked.
                if (colunaTique >= 0)
                    l.tique =
                        !dataset->Fields(colunaTique).IsNull() && dataset->Fields(colunaTique).AsBoolean();
                m_linhas.push_back(l);
            }
            // Reading moved the cursor to the last row, so it goes back to where it was; a record
            // number of 0 or less gives no place to return to.
            if (atual > 0)
                dataset->setRecNo(atual);
        }
        endResetModel();
    }

private:
    struct Linha {
        QStringList textos;
        bool tique = false;
    };
    std::vector<Linha> m_linhas;
};

namespace {

// dono only lends its style for the icon; the button gets its parent later, when the dialog's
// layout takes it in.
QPushButton* botaoIcone(QStyle::StandardPixmap icone, const QString& dica, const char* nome, QWidget* dono) {
    auto* b = new QPushButton(dono->style()->standardIcon(icone), QString());
    b->setToolTip(dica);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFrmDialogSelect::TFrmDialogSelect(QWidget* parent) : QDialog(parent), m_modelo(new Modelo) {
    // A view does not own its model, so the dialog becomes the parent and deletes it.
    m_modelo->setParent(this);
    setObjectName(QStringLiteral("TFrmDialogSelect"));
    setWindowTitle(QStringLiteral("Pesquisa"));
    resize(784, 561);

    auto* rotulo = new QLabel(QStringLiteral("Informe o conteúdo a ser pesquisado:"));
    edtPesquisa = new QLineEdit;
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setToolTip(QStringLiteral("Informe o conteúdo a ser pesquisado"));
    edtPesquisa->setPlaceholderText(
        QStringLiteral("Será feita uma busca em todos os registros exibidos na grade abaixo..."));
    // What is typed is turned into upper case, as the search compares in upper case.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText puts the cursor at the end, so the position is kept and set again: typing x
        // after AB in ABCD gives ABXCD with the cursor at 3, not 5. setText does not emit
        // textEdited, so this handler does not call itself.
        const int pos = edtPesquisa->cursorPosition();
        edtPesquisa->setText(QLocale(QLocale::Portuguese, QLocale::Brazil).toUpper(t));
        edtPesquisa->setCursorPosition(pos);
    });
    btnAplicarFiltro = new QPushButton(QStringLiteral("Filtrar"));
    btnAplicarFiltro->setObjectName(QStringLiteral("btnAplicarFiltro"));
    btnAplicarFiltro->setToolTip(QStringLiteral("Aplicar filtro de busca"));
    btnAplicarFiltro->setAutoDefault(false);
    auto* topo = new QHBoxLayout;
    topo->addWidget(rotulo);
    topo->addWidget(edtPesquisa, 1);
    topo->addWidget(btnAplicarFiltro);

    grade = new QTableView;
    grade->setObjectName(QStringLiteral("DBGridVisualizar"));
    grade->setModel(m_modelo);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setAlternatingRowColors(true);
    // This label lies over the grid's viewport and belongs to no layout, hence the position and
    // size set by hand. atualizaContador shows it when there are no rows.
    lblVazio = new QLabel(QStringLiteral("<Nenhum registro selecionado>"), grade->viewport());
    lblVazio->setObjectName(QStringLiteral("lblVazio"));
    lblVazio->setAlignment(Qt::AlignCenter);
    lblVazio->move(10, 10);
    lblVazio->adjustSize();

    btnPrimeiroPesquisa = botaoIcone(QStyle::SP_MediaSkipBackward, QStringLiteral("Primeiro registro"),
                                     "btnPrimeiroPesquisa", this);
    btnPesquisaAnterior = botaoIcone(QStyle::SP_MediaSeekBackward, QStringLiteral("Registro anterior"),
                                     "btnPesquisaAnterior", this);
    btnProximoPesquisa = botaoIcone(QStyle::SP_MediaSeekForward, QStringLiteral("Próximo registro"),
                                    "btnProximoPesquisa", this);
    btnUltimoPesquisa =
        botaoIcone(QStyle::SP_MediaSkipForward, QStringLiteral("Último registro"), "btnUltimoPesquisa", this);
    lblRegistro = new QLabel;
    lblRegistro->setObjectName(QStringLiteral("lblRegistro"));
    btnConfirmarPesquisa = new QPushButton(QStringLiteral("Confirmar (F2)"));
    btnConfirmarPesquisa->setObjectName(QStringLiteral("btnConfirmarPesquisa"));
    btnConfirmarPesquisa->setToolTip(QStringLiteral("Confirmar operação"));
    btnConfirmarPesquisa->setAutoDefault(false);
    btnCancelarPesquisa = new QPushButton(QStringLiteral("Cancelar (F4)"));
    btnCancelarPesquisa->setObjectName(QStringLiteral("btnCancelarPesquisa"));
    btnCancelarPesquisa->setToolTip(QStringLiteral("Cancelar operação"));
    btnCancelarPesquisa->setAutoDefault(false);
    auto* rodape = new QHBoxLayout;
    for (QPushButton* b : {btnPrimeiroPesquisa, btnPesquisaAnterior, btnProximoPesquisa, btnUltimoPesquisa})
        rodape->addWidget(b);
    rodape->addWidget(lblRegistro);
    rodape->addStretch();
    rodape->addWidget(btnConfirmarPesquisa);
    rodape->addWidget(btnCancelarPesquisa);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(grade, 1);
    layout->addLayout(rodape);

    connect(btnAplicarFiltro, &QPushButton::clicked, this, &TFrmDialogSelect::AplicarFiltro);
    connect(edtPesquisa, &QLineEdit::returnPressed, this, &TFrmDialogSelect::AplicarFiltro);
    connect(btnConfirmarPesquisa, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelarPesquisa, &QPushButton::clicked, this, &QDialog::reject);
    // A double click presses the confirm button and so takes the same path as a click on it.
    connect(grade, &QTableView::doubleClicked, btnConfirmarPesquisa, &QPushButton::click);
    // The four movers rely on vaiPara ignoring rows out of range. On an empty grid "next" works
    // out as min(-1, 0) = -1 and nothing happens; on row 4 of five rows it is min(4, 5) = 4 and
    // the selection stays.
    connect(btnPrimeiroPesquisa, &QPushButton::clicked, this, [this] { vaiPara(0); });
    connect(btnPesquisaAnterior, &QPushButton::clicked, this,
            [this] { vaiPara(qMax(0, grade->currentIndex().row() - 1)); });
    connect(btnProximoPesquisa, &QPushButton::clicked, this,
            [this] { vaiPara(qMin(m_modelo->rowCount() - 1, grade->currentIndex().row() + 1)); });
    connect(btnUltimoPesquisa, &QPushButton::clicked, this, [this] { vaiPara(m_modelo->rowCount() - 1); });
}

TFrmDialogSelect::~TFrmDialogSelect() = default;

// Columns are added without telling the view; the reset in recarrega makes them known, so they
// have to be added before Executa.
void TFrmDialogSelect::AddColumn(const QString& campo, const QString& titulo, int largura,
                                 TGetDisplayText texto) {
    m_modelo->colunas.push_back({campo, titulo, largura, std::move(texto)});
}

// Once prepara has connected the selection handler, changing the current row here also moves the
// dataset's cursor.
void TFrmDialogSelect::vaiPara(int linha) {
    if (linha < 0 || linha >= m_modelo->rowCount())
        return;
    grade->setCurrentIndex(m_modelo->index(linha, 0));
    grade->selectRow(linha);
}

// With the third of five rows current the text reads "Registro 3 de 5". No current row has index
// -1 and so counts as 0.
void TFrmDialogSelect::atualizaContador() {
    const int n = m_modelo->rowCount();
    lblRegistro->setText(
        QStringLiteral("Registro %1 de %2").arg(n == 0 ? 0 : grade->currentIndex().row() + 1).arg(n));
    lblVazio->setVisible(n == 0);
}

void TFrmDialogSelect::prepara() {
    if (!m_dataset)
        throw std::runtime_error("DataSet not assigned!");
    // Kept so that AplicarFiltro and done can put the caller's handler back.
    m_filtroAnterior = m_dataset->OnFilterRecord;
    m_modelo->dataset = m_dataset;
    // Set before recarrega, which reads the ticks by this index, and cleared first because the
    // model may hold a value from an earlier run.
    m_modelo->colunaTique = -1;
    if (m_multi && !m_campoMulti.isEmpty())
        m_modelo->colunaTique = m_dataset->FieldByName(m_campoMulti).Index();
    // Comes before the widths below, since a column width can be set only once the view knows the
    // column.
    m_modelo->recarrega();
    // With no rows there is nothing to confirm; keyPressEvent tests the same visibility for F2.
    btnConfirmarPesquisa->setVisible(m_dataset->RecordCount() > 0);
    const int extra = m_modelo->colunaTique >= 0 ? 1 : 0;
    if (extra)
        grade->setColumnWidth(0, 25);
    for (size_t i = 0; i < m_modelo->colunas.size(); ++i)
        if (m_modelo->colunas[i].largura > 0)
            grade->setColumnWidth(int(i) + extra, m_modelo->colunas[i].largura);
    // In stretch mode the header shares out the space itself and the widths set above have no
    // effect.
    grade->horizontalHeader()->setSectionResizeMode(m_autoLargura ? QHeaderView::Stretch
                                                                  : QHeaderView::Interactive);
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                // This is the link from grid to dataset: selecting row 4 makes record 5 current.
                // An invalid index or a row beyond the records moves nothing, but the counter is
                // still refreshed.
                if (i.isValid() && m_dataset && m_dataset->RecordCount() > i.row())
                    m_dataset->setRecNo(i.row() + 1);
                atualizaContador();
            });
    // The window opens on the dataset's current record; a RecNo of 0 or less falls back to the
    // first row. The handler is connected by now, so this selection passes through it too.
    vaiPara(qMax(0, m_dataset->RecNo() - 1));
    atualizaContador();
}

int TFrmDialogSelect::Executa() {
    prepara();
    return exec();
}

void TFrmDialogSelect::AplicarFiltro() {
    if (!m_dataset)
        return;
    // Each search starts again from the unsearched state, so a new text replaces the previous
    // search and does not narrow it.
    m_dataset->setFiltered(false);
    m_dataset->OnFilterRecord = m_filtroAnterior;
    // Takes the dataset's fields, not the grid's columns, so a row can match on a value that the
    // grid does not show.
    QStringList campos;
    for (int i = 0; i < m_dataset->FieldCount(); ++i)
        campos << m_dataset->Fields(i).FieldName();
    const QString texto = edtPesquisa->text();
    // The filter text is kept for FiltroAtual and tells done whether a search is active; the rows
    // themselves are chosen by the handler below.
    m_filtro = FiltroPesquisa(campos, texto);
    if (!m_filtro.isEmpty()) {
        // The same condition as the filter text: any field whose upper-cased text holds the search.
        const QString procura = QLocale(QLocale::Portuguese, QLocale::Brazil).toUpper(texto);
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        // The search text and locale are captured by value because the handler goes on being used
        // after this method returns.
        m_dataset->OnFilterRecord = [procura, br](TClientDataSet& ds) {
            for (int i = 0; i < ds.FieldCount(); ++i)
                if (br.toUpper(ds.Fields(i).AsString()).contains(procura))
                    return true;
            return false;
        };
        m_dataset->setFiltered(true);
    }
    // Reload, select, count: the rows must be read under the new filter before one is selected.
    // The counter is called directly as well, because without rows vaiPara returns early and the
    // selection handler does not run.
    m_modelo->recarrega();
    vaiPara(0);
    atualizaContador();
}

void TFrmDialogSelect::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F2) {
        if (btnConfirmarPesquisa->isVisible())
            btnConfirmarPesquisa->click();
        return;
    }
    if (event->key() == Qt::Key_F4) {
        btnCancelarPesquisa->click();
        return;
    }
    // Enter belongs to the search box, not to a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    // Other keys keep QDialog's behaviour; Escape thus rejects the dialog and also ends in done.
    QDialog::keyPressEvent(event);
}

// accept, reject and the close box all come through here, so the dataset is restored after a
// cancel as well.
void TFrmDialogSelect::done(int r) {
    if (m_dataset) {
        // Record numbers count the filtered rows: record 2 of a search may be record 7 once the
        // filter is off. The field values are therefore remembered to find the row again.
        const int linha = m_dataset->RecNo();
        // The chosen row stays current once every row is visible again.
        QVariantList chave;
        for (int i = 0; i < m_dataset->FieldCount() && linha > 0; ++i)
            chave << m_dataset->Fields(i).AsVariant();
        // An edit still open is posted before the filter changes under it.
        if (m_dataset->State() == TDataSetState::dsEdit || m_dataset->State() == TDataSetState::dsInsert)
            m_dataset->Post();
        const bool filtrado = !m_filtro.isEmpty();
        m_dataset->setFiltered(false);
        m_dataset->OnFilterRecord = m_filtroAnterior;
        // Without a search the row numbers have not changed and the cursor is already right.
        if (filtrado && linha > 0) {
            for (int rr = 1; rr <= m_dataset->RecordCount(); ++rr) {
                m_dataset->setRecNo(rr);
                bool igual = true;
                for (int i = 0; i < m_dataset->FieldCount() && igual; ++i)
                    igual = m_dataset->Fields(i).AsVariant() == chave.value(i);
                // Stopping here leaves the cursor on the match. Where several rows hold equal
                // values in all fields, the first one is taken.
                if (igual)
                    break;
            }
        }
    }
    // The base call comes last: it ends exec, and the caller should then find the dataset in its
    // final state.
    QDialog::done(r);
}

// The form is built at once, so the chained setters write straight into it and nothing is stored
// twice.
TDialogSelect::TDialogSelect() : m_form(std::make_unique<TFrmDialogSelect>()) {}

IDialogSelect& TDialogSelect::AddColumn(const QString& AFieldName, const QString& ATitle) {
    // Width 0 and an empty function mean the grid's own width and the field's own text.
    return AddColumn(AFieldName, ATitle, 0, {});
}

IDialogSelect& TDialogSelect::AddColumn(const QString& AFieldName, const QString& ATitle, int AWidth,
                                        TGetDisplayText AOnGetDisplayText) {
    m_form->AddColumn(AFieldName, ATitle, AWidth, std::move(AOnGetDisplayText));
    return *this;
}

IDialogSelect& TDialogSelect::Width(int AValue) {
    m_form->resize(AValue, m_form->height());
    return *this;
}

IDialogSelect& TDialogSelect::MultiSelect(bool AValue) {
    m_form->SetMultiSelect(AValue);
    return *this;
}

IDialogSelect& TDialogSelect::MultiSelectField(const QString& AFieldName) {
    m_form->SetMultiSelectField(AFieldName);
    return *this;
}

IDialogSelect& TDialogSelect::DataSet(TClientDataSet* ADataSet) {
    m_form->SetDataSet(ADataSet);
    return *this;
}

// The automatic width has to be stored before Executa, because prepara reads it when it sets up
// the header.
bool TDialogSelect::Execute(const QString& ACaption, bool AColumnAutoWidth) {
    m_form->setWindowTitle(ACaption);
    m_form->SetColumnAutoWidth(AColumnAutoWidth);
    return m_form->Executa() == QDialog::Accepted;
}
