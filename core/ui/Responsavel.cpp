/*
 * Lists responsible persons in a grid and lets the user insert, change and delete them through
 * boxes tied to fields by name. m_caixas maps a field name to its box: mostraRegistro fills the
 * boxes from the current record, and copiaParaRegistro writes them back on Confirm. The form is
 * either browsing or editing, and modoEdicao sets the widgets to suit the state of m_cds. Saving
 * runs copy, check, Post, ApplyUpdates and Commit in that order, then abreDados reads the data
 * again. The year from exercicio decides whether the list and new rows are tied to the default
 * entity.
 */
#include "core/ui/Responsavel.h"

#include "core/DM.h"
#include "core/Dialogo.h"
#include "core/RotinasGerais.h"
#include "core/data/CadCli.h"
#include "core/frmAppException.h"
#include "core/ui/DateEdit.h"
#include "core/ui/EvCheckCPF.h"
#include "core/ui/FrmFundo.h"
#include "core/ui/LocalizaDespesa.h"
#include "core/ui/ModoFormulario.h"
#include "core/ui/PesquisaEmpresa.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One callback is shared by all the forms. The function-local static is built at first use, and
// while nothing is set it tests false, which entidadePadrao relies on.
std::function<QString()>& entidadeTelaGerador() {
    static std::function<QString()> consulta;
    return consulta;
}

// Text made only of blanks counts as empty here, unlike in the plain IsNull tests further down.
bool vazio(TDataSet& ds, const char* campo) {
    TField& f = ds.FieldByName(campo);
    return f.IsNull() || f.AsString().trimmed().isEmpty();
}

} // namespace

// Returns the first failed check, so the order of the tests is the order in which the user meets
// the messages. An empty message means the record may be saved. It reads the data set and not the
// boxes, so copiaParaRegistro has to run before it.
TFalhaResponsavel VerificaResponsavel(TDataSet& ds) {
    // The mask's own characters alone count as an empty number.
    static const QRegularExpression mascara(QStringLiteral("[ .\\-/_]"));
    if (ds.FieldByName("CPF").AsString().remove(mascara).isEmpty())
        return {QStringLiteral("CPF não pode ser vazio!!!"), QStringLiteral("CPF")};
    if (!TEvCheckCPF::IsValid(ds.FieldByName("CPF").AsString()))
        return {QStringLiteral("CsPF Inválido!!!"), QStringLiteral("CPF")};
    if (ds.FieldByName("NOME").AsString().trimmed().isEmpty())
        return {QStringLiteral("Nome não pode ser vazio!!!"), QStringLiteral("NOME")};
    if (vazio(ds, "TIPO_RESP"))
        return {QStringLiteral("Tipo de Responsável não pode ser vazio!!!"), QStringLiteral("TIPO_RESP")};
    // A missing date counts as the earliest one.
    TField& inicio = ds.FieldByName("DATA_INICIO");
    TField& fim = ds.FieldByName("DATA_FIM");
    const QDate dInicio = inicio.IsNull() ? QDate() : inicio.AsDate();
    const QDate dFim = fim.IsNull() ? QDate() : fim.AsDate();
    // With a start of 10 January, an end of 9 January or no end at all fails here, while an end on
    // the same day passes. Without a start this test is skipped and the list below reports the
    // missing date.
    if (dInicio.isValid() && (!dFim.isValid() || dFim < dInicio))
        return {QStringLiteral("Data Inicial não pode ser maior que Data Final!!!"),
                QStringLiteral("DATA_INICIO")};
    const struct {
        const char* campo;
        const char* mensagem;
    } obrigatorios[] = {
        {"DATA_INICIO", "Data Inicial não pode ser vazio!!!"},
        {"DATA_FIM", "Data Final não pode ser vazio!!!"},
        {"FONE", "Telefone não pode ser vazio!!!"},
        {"EMAIL", "Email não pode ser vazio!!!"},
        {"TIPO_ATOMOVIMENTACAO", "Tipo de Nomeação não pode ser vazio!!!"},
        {"TIPO_DOCMOVIMENTACAO", "Tipo do Docum. Ato não pode ser vazio!!!"},
        {"NRO_ATO", "Nº Ato Nomeação não pode ser vazio!!!"},
        {"DATA_ATOMOVIMENTACAO", "Data do Ato não pode ser vazio!!!"},
        {"ANO_ATOMOVIMENTACAO", "Ano do Ato não pode ser vazio!!!"},
    };
    // Only null fails here. A box left blank arrives as null because copiaParaRegistro hands over
    // an invalid QVariant for it, not an empty string.
    for (const auto& o : obrigatorios)
        if (ds.FieldByName(o.campo).IsNull())
            return {QString::fromUtf8(o.mensagem), QString::fromLatin1(o.campo)};
    // This key has no box of its own; btncodloClick sets it. The empty field name makes
    // caixaDoCampo return null, so the focus is not moved after the message.
    if (ds.FieldByName("FK_TABUNIDADE").IsNull())
        return {QStringLiteral("Unidade Orçamentária não pode ser vazio!!!"), QString()};
    return {};
}

// Takes effect for forms already open too, since entidadePadrao asks for the callback at each
// call.
void TfrmResponsavel::DefineEntidadeTelaGerador(std::function<QString()> consulta) {
    entidadeTelaGerador() = std::move(consulta);
}

// Either dm or the global DM must exist, because the pointer is dereferenced at once to initialise
// m_cds. Members are initialised in the order of their declaration, so m_dm has to stay declared
// before m_cds.
TfrmResponsavel::TfrmResponsavel(QWidget* parent, TDM* dm)
    : TForm(parent), m_dm(dm ? dm : DM), m_cds(m_dm->cdsResponsavel) {
    setObjectName(QStringLiteral("frmResponsavel"));
    setWindowTitle(QStringLiteral("CidadES"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(710, 634);

    auto botao = [this](const QString& texto, const char* nome) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        // Push buttons in a dialog otherwise answer to Enter, which in this form moves from box to
        // box.
        b->setAutoDefault(false);
        return b;
    };
    BtnIncluir = botao(QStringLiteral("&Inserir"), "BtnIncluir");
    BtnAlterar = botao(QStringLiteral("&Alterar"), "BtnAlterar");
    BtnExcluir = botao(QStringLiteral("&Excluir"), "BtnExcluir");
    BtnOk = botao(QStringLiteral("&Confirmar"), "BtnOk");
    BtnCancel = botao(QStringLiteral("Cancela&r"), "BtnCancel");
    BtnSair = botao(QStringLiteral("Sair (Esc)"), "BtnSair");

    // Being in m_caixas under its field name is what makes a box take part in loading, saving,
    // length limits, focus after a failed check and movement by Enter and the arrows. A second box
    // for the same field would replace the first in the map.
    auto caixa = [this](const char* nome, const char* campo) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setProperty("DataField", QString::fromLatin1(campo));
        m_caixas.insert(QString::fromLatin1(campo), e);
        return e;
    };
    DBEdit1 = caixa("DBEdit1", "CPF");
    DBEdit2 = caixa("DBEdit2", "NOME");
    EdtDDD = caixa("EdtDDD", "DDDFONE");
    DBEdit12 = caixa("DBEdit12", "FONE");
    DBEdit14 = caixa("DBEdit14", "EMAIL");
    // Date boxes are bound to m_cds through their own data source. They still go into the map, so
    // that the loops over it can refresh them and write them back.
    auto data = [this](const char* nome, const char* campo) {
        auto* d = new TEvDBDateEdit(this);
        d->setObjectName(QString::fromLatin1(nome));
        d->SetShowButton(true);
        d->SetDataSource(&m_cds, QString::fromLatin1(campo));
        m_caixas.insert(QString::fromLatin1(campo), d);
        return d;
    };
    EdtInicio = data("EdtInicio", "DATA_INICIO");
    EdtFim = data("EdtFim", "DATA_FIM");
    DBEdit5 = caixa("DBEdit5", "NRO_ATO");
    DBEdit3 = caixa("DBEdit3", "ANO_ATOMOVIMENTACAO");
    EvDBDateEdit1 = data("EvDBDateEdit1", "DATA_ATOMOVIMENTACAO");
    DBEdit7 = caixa("DBEdit7", "CARGO");
    EdEmpresa = caixa("EdEmpresa", "EMPRESA");
    EdtPoder = caixa("EdtPoder", "PODER");
    EdtOrgao = caixa("EdtOrgao", "ORGAO");
    EdtUnidade = caixa("EdtUnidade", "UNIDADE");
    // The e-mail box shows a usual address whole (the field takes 50 characters).
    DBEdit14->setMinimumWidth(DBEdit14->fontMetrics().horizontalAdvance(QString(40, u'n')) + 12);
    // A starting limit only: once the data set is open, limitaCaixas replaces it with the field's
    // size if CPF is a text field with a size.
    DBEdit1->setMaxLength(14);
    DBEdit1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), DBEdit1));
    // Zero to four digits are accepted, so the box can be emptied while typing; a missing year is
    // caught by VerificaResponsavel on Confirm.
    DBEdit3->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), DBEdit3));
    EdEmpresa->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), EdEmpresa));
    // The user does not type in these three; btncodloClick fills them from the unit chosen in the
    // search.
    for (QLineEdit* r : {EdtPoder, EdtOrgao, EdtUnidade}) {
        r->setReadOnly(true);
        r->setEnabled(false);
        r->setProperty("Tag", 99);
    }

    auto combo = [this](const char* nome, const char* campo, const QList<QPair<QString, QVariant>>& itens) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setProperty("DataField", QString::fromLatin1(campo));
        // Index 0 is a blank entry without data. It stands for "no value": mostraRegistro falls
        // back to it, and copiaParaRegistro gets an invalid QVariant from it.
        c->addItem(QString(), QVariant());
        for (const auto& i : itens)
            c->addItem(i.first, i.second);
        m_caixas.insert(QString::fromLatin1(campo), c);
        return c;
    };
    // The item data is text here but whole numbers in the two combos below. mostraRegistro builds
    // its search value from the field's type, so the type of the data matters when entries are
    // added.
    cbTipoResponsavel = combo("cbTipoResponsavel", "TIPO_RESP",
                              {{QStringLiteral("1 - Ordenador de Despesa"), QStringLiteral("1")},
                               {QStringLiteral("2 - Contabilista Responsável"), QStringLiteral("2")},
                               {QStringLiteral("3 - Controlador Interno"), QStringLiteral("3")},
                               {QStringLiteral("4 - Procurador"), QStringLiteral("4")},
                               {QStringLiteral("5 - Mebro de Diretoria"), QStringLiteral("5")},
                               {QStringLiteral("6 - Ouvidor"), QStringLiteral("6")},
                               {QStringLiteral("7 - DPO"), QStringLiteral("7")}});
    RzDBComboBox2 = combo("RzDBComboBox2", "TIPO_ATOMOVIMENTACAO",
                          {{QStringLiteral("1 - Designação"), 1}, {QStringLiteral("2 - Destituição"), 2}});
    RzDBComboBox3 = combo("RzDBComboBox3", "TIPO_DOCMOVIMENTACAO",
                          {{QStringLiteral("1 - Decreto"), 1}, {QStringLiteral("2 - Outros"), 2}});
    // Up and Down move between the boxes here as in every other box; the list still opens by
    // Alt+Down or F4 and a choice is made by typing its first character.
    for (QComboBox* c : {cbTipoResponsavel, RzDBComboBox2, RzDBComboBox3})
        c->installEventFilter(this);

    btnEntidade = new QToolButton(this);
    btnEntidade->setObjectName(QStringLiteral("btnEntidade"));
    btnEntidade->setText(QStringLiteral("..."));
    btncodlo = new QToolButton(this);
    btncodlo->setObjectName(QStringLiteral("btncodlo"));
    btncodlo->setText(QStringLiteral("-"));
    btncodlo->setToolTip(QStringLiteral("Consultar Tabela de Unidade Executora"));

    vcpf = new TEvCheckCPF(this);
    vcpf->setObjectName(QStringLiteral("vcpf"));

    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setProperty("Tag", 99);
    DBGrid1->setColumnCount(5);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("CPF"), QStringLiteral("Nome"), QStringLiteral("Tipo"),
                                        QStringLiteral("Início"), QStringLiteral("Término")});
    const int larguras[] = {90, 355, 60, 80, 80};
    for (int c = 0; c < 5; ++c)
        DBGrid1->setColumnWidth(c, larguras[c]);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    QPalette p = DBGrid1->palette();
    p.setColor(QPalette::Highlight, QColor(247, 222, 156));
    p.setColor(QPalette::HighlightedText, Qt::black);
    DBGrid1->setPalette(p);
    // The record follows the grid only while browsing; a move during editing would take the data
    // set off the row being typed. Grid row 0 is record 1, hence the + 1, and a row of -1 means
    // that no cell is current.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (linha >= 0 && m_cds.Active() && m_cds.State() == TDataSetState::dsBrowse) {
            m_cds.setRecNo(linha + 1);
            mostraRegistro();
        }
    });

    auto* titulo = new QLabel(QStringLiteral("   Rol de Responsáveis"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    titulo->setFont(f);

    auto* acoes = new QHBoxLayout;
    for (QPushButton* b : {BtnIncluir, BtnAlterar, BtnExcluir})
        acoes->addWidget(b);
    acoes->addStretch();
    auto* campos = new QGridLayout;
    auto rotulo = [this](const QString& t) { return new QLabel(t, this); };
    int l = 0;
    // Puts one or two labelled boxes on line l of the grid and moves l on, so the order of the
    // calls is the order on screen.
    auto linha = [&](const QString& t1, QWidget* w1, const QString& t2 = {}, QWidget* w2 = nullptr) {
        campos->addWidget(rotulo(t1), l, 0);
        campos->addWidget(w1, l, 1);
        if (w2) {
            campos->addWidget(rotulo(t2), l, 2);
            campos->addWidget(w2, l, 3);
        }
        ++l;
    };
    auto* empresa = new QHBoxLayout;
    empresa->addWidget(EdEmpresa);
    empresa->addWidget(btnEntidade);
    auto* unidade = new QHBoxLayout;
    unidade->addWidget(EdtPoder);
    unidade->addWidget(EdtOrgao);
    unidade->addWidget(EdtUnidade);
    unidade->addWidget(btncodlo);
    // linha takes one widget per cell, so boxes that share a cell are wrapped in a plain widget
    // holding their layout.
    auto* wEmpresa = new QWidget(this);
    wEmpresa->setLayout(empresa);
    auto* wUnidade = new QWidget(this);
    wUnidade->setLayout(unidade);
    linha(QStringLiteral("CPF"), DBEdit1, QStringLiteral("Nome"), DBEdit2);
    linha(QStringLiteral("DDD"), EdtDDD, QStringLiteral("Fone"), DBEdit12);
    linha(QStringLiteral("E-mail"), DBEdit14, QStringLiteral("Tipo de Responsável"), cbTipoResponsavel);
    linha(QStringLiteral("Data Inicial"), EdtInicio, QStringLiteral("Data Final"), EdtFim);
    linha(QStringLiteral("Nº Ato Nomeação"), DBEdit5, QStringLiteral("Ano Ato"), DBEdit3);
    linha(QStringLiteral("Data do Ato"), EvDBDateEdit1, QStringLiteral("Descrição da Natureza do Cargo"),
          DBEdit7);
    linha(QStringLiteral("Tipo de Nomeação"), RzDBComboBox2, QStringLiteral("Tipo do Docum. Ato"),
          RzDBComboBox3);
    linha(QStringLiteral("Empresa"), wEmpresa, QStringLiteral("Unidade Orçamentária"), wUnidade);
    auto* fim = new QHBoxLayout;
    fim->addStretch();
    for (QPushButton* b : {BtnOk, BtnCancel, BtnSair})
        fim->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(acoes);
    layout->addLayout(campos);
    layout->addWidget(DBGrid1);
    layout->addLayout(fim);
    // Wider than its usual size when the boxes need it.
    resize(qMax(width(), sizeHint().width()), height());

    // Has to come after all the widgets are created, since it passes their pointers to
    // setTabOrder.
    ordemDeTabulacao();

    connect(BtnIncluir, &QPushButton::clicked, this, &TfrmResponsavel::BtnIncluirClick);
    connect(BtnAlterar, &QPushButton::clicked, this, &TfrmResponsavel::BtnAlterarClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TfrmResponsavel::BtnExcluirClick);
    connect(BtnOk, &QPushButton::clicked, this, &TfrmResponsavel::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TfrmResponsavel::BtnCancelClick);
    connect(BtnSair, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnEntidade, &QToolButton::clicked, this, &TfrmResponsavel::btnEntidadeClick);
    connect(btncodlo, &QToolButton::clicked, this, &TfrmResponsavel::btncodloClick);
    connect(EdEmpresa, &QLineEdit::editingFinished, this, &TfrmResponsavel::EdEmpresaExit);
}

TfrmResponsavel::~TfrmResponsavel() = default;

// Gives 0 when the client query is closed or MEXER is not a number, and the callers' tests then
// treat the year as one before 2025.
int TfrmResponsavel::exercicio() const {
    if (!m_dm->qrCliente.Active())
        return 0;
    return m_dm->qrCliente.FieldByName("MEXER").AsString().trimmed().toInt();
}

// The callback's answer wins unless it is blank; CadCli's entity comes next. With neither, the
// result is empty text, which abreDados turns into -1.
QString TfrmResponsavel::entidadePadrao() const {
    if (const auto& consulta = entidadeTelaGerador()) {
        const QString e = consulta().trimmed();
        if (!e.isEmpty())
            return e;
    }
    return m_dm->CadCli ? m_dm->CadCli->Empresa() : QString();
}

// Reads the records again and rebuilds grid and boxes from them, ending on the first record.
// Showing the form, saving, deleting and cancelling all finish here, so the screen reflects what
// the database holds.
void TfrmResponsavel::abreDados() {
    m_cds.Close();
    QVariant empresa = -1;
    // For 2024 and a default entity of "12" the parameter becomes 12. From 2025 on, or when the
    // entity is not a number, it stays at -1.
    if (exercicio() < 2025) {
        bool ok = false;
        const int e = entidadePadrao().toInt(&ok);
        empresa = ok ? QVariant(e) : QVariant(-1);
    }
    m_dm->sqlResponsavel.ParamByName("EMPRESA").setValue(empresa);
    m_cds.Open();
    limitaCaixas();
    carregaGrade();
}

// Runs after Open, when the fields can be asked for their type and size. Date boxes, combos,
// fields that are not text and fields of size 0 are passed over and keep the limits they had.
void TfrmResponsavel::limitaCaixas() {
    for (auto it = m_caixas.cbegin(); it != m_caixas.cend(); ++it) {
        auto* e = qobject_cast<QLineEdit*>(it.value());
        const TField* f = m_cds.FindField(it.key());
        if (e && !qobject_cast<TEvDBDateEdit*>(e) && f &&
            (f->DataType() == TFieldType::ftString || f->DataType() == TFieldType::ftFixedChar) &&
            f->Size() > 0)
            e->setMaxLength(f->Size());
    }
}

// The extra type must be in the combo before abreDados shows a record, or findData would miss an
// "8" and the blank entry would appear. It is added from 2026 on, not for 2025, and the findData
// test keeps a second show from adding it twice.
void TfrmResponsavel::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    modoEdicao(false);
    if (exercicio() > 2025 && cbTipoResponsavel->findData(QStringLiteral("8")) < 0)
        cbTipoResponsavel->addItem(QStringLiteral("08 - Chefe de Poder / Dirigente Máximo"),
                                   QStringLiteral("8"));
    abreDados();
}

void TfrmResponsavel::carregaGrade() {
    // Filling the grid can change its current cell, and the handler connected in the constructor
    // would then move m_cds while the loop below is walking it.
    const QSignalBlocker bloqueio(DBGrid1);
    DBGrid1->clearContents();
    DBGrid1->setRowCount(m_cds.RecordCount());
    int linha = 0;
    for (m_cds.First(); !m_cds.Eof(); m_cds.Next(), ++linha) {
        const QColor fundo = (linha + 1) % 2 ? QColor(239, 239, 230) : QColor(247, 247, 239);
        int coluna = 0;
        for (const char* campo : {"CPF", "NOME", "TIPO_RESP", "DATA_INICIO", "DATA_FIM"}) {
            auto* it = new QTableWidgetItem(m_cds.FieldByName(campo).AsString());
            it->setBackground(fundo);
            it->setForeground(Qt::black);
            DBGrid1->setItem(linha, coluna++, it);
        }
    }
    // A column narrower than what it holds (a formatted CPF) grows: no value is cut.
    for (int c = 0; c < DBGrid1->columnCount(); ++c) {
        // resizeColumnToContents may also shrink a column, so the old width serves as a floor:
        // from 90, contents needing 110 give 110, and contents needing 70 leave 90.
        const int largura = DBGrid1->columnWidth(c);
        DBGrid1->resizeColumnToContents(c);
        DBGrid1->setColumnWidth(c, qMax(largura, DBGrid1->columnWidth(c)));
    }
    // The walk leaves m_cds at its end. Since signals are blocked, selecting the first cell does
    // not load the boxes, so the record is positioned and shown by hand. mostraRegistro also runs
    // for an empty list, to clear the boxes.
    m_cds.First();
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentCell(0, 0);
    mostraRegistro();
}

void TfrmResponsavel::mostraRegistro() {
    // A row being inserted is shown even if the data set still counts as empty. Without a row, f
    // is null below, so text boxes are cleared and combos go to their blank entry.
    const bool temLinha = m_cds.Active() && (m_cds.State() == TDataSetState::dsInsert || !m_cds.IsEmpty());
    for (auto it = m_caixas.cbegin(); it != m_caixas.cend(); ++it) {
        TField* f = temLinha ? m_cds.FindField(it.key()) : nullptr;
        // The date test comes before the QLineEdit test, so that a date box is refreshed through
        // its data source and not given plain text.
        if (auto* d = qobject_cast<TEvDBDateEdit*>(it.value())) {
            d->DataChange();
        } else if (auto* e = qobject_cast<QLineEdit*>(it.value())) {
            e->setText(f && !f->IsNull() ? f->AsString() : QString());
        } else if (auto* c = qobject_cast<QComboBox*>(it.value())) {
            // For a text field, "3 " is trimmed to "3" and found at index 3, because index 0 is
            // the blank entry. A value not in the list gives -1 from findData, which max raises to
            // 0.
            int i = 0;
            if (f && !f->IsNull())
                i = std::max(0, c->findData(f->DataType() == TFieldType::ftString
                                                ? QVariant(f->AsString().trimmed())
                                                : QVariant(f->AsInteger())));
            c->setCurrentIndex(i);
        }
    }
}

// Writes the boxes into the row being edited, so m_cds must be in insert or edit state; BtnOkClick
// makes sure of that before the call.
void TfrmResponsavel::copiaParaRegistro() {
    for (auto it = m_caixas.cbegin(); it != m_caixas.cend(); ++it) {
        TField* f = m_cds.FindField(it.key());
        // The unit boxes are skipped because btncodloClick has already stored their values in the
        // record with the original types, together with the key that belongs to them.
        if (!f || it.value() == EdtPoder || it.value() == EdtOrgao || it.value() == EdtUnidade)
            continue;
        if (auto* d = qobject_cast<TEvDBDateEdit*>(it.value())) {
            // A date still being typed is completed as on leaving the box, and shown as stored.
            d->UpdateData();
            d->DataChange();
            continue;
        }
        // Stays an invalid QVariant for an empty box or the blank combo entry, since the
        // required-field checks go by IsNull.
        QVariant v;
        if (auto* e = qobject_cast<QLineEdit*>(it.value())) {
            const QString texto = e->text().trimmed();
            if (!texto.isEmpty())
                v = texto;
        } else if (auto* c = qobject_cast<QComboBox*>(it.value())) {
            v = c->currentData();
        }
        f->setValue(v);
    }
}

// The general enabling or disabling comes first and the lines after it have the last word on the
// buttons, the grid and the unit boxes. The state of BtnSair also decides whether reject lets the
// form close.
void TfrmResponsavel::modoEdicao(bool editando) {
    if (editando)
        HabilitaCampos(this);
    else
        DesabilitaCampos(this);
    for (QPushButton* b : {BtnIncluir, BtnAlterar, BtnExcluir, BtnSair})
        b->setEnabled(!editando);
    BtnOk->setEnabled(editando);
    BtnCancel->setEnabled(editando);
    DBGrid1->setEnabled(!editando);
    // Stays usable while browsing too; btnEntidadeClick then fills only the box and leaves the
    // record alone.
    btnEntidade->setEnabled(true);
    for (QLineEdit* r : {EdtPoder, EdtOrgao, EdtUnidade})
        r->setEnabled(false);
}

void TfrmResponsavel::avisa(const QString& texto) {
    MostraDialogo({texto, QStringLiteral("OK"), TMsgDlgType::mtWarning, mbOK});
}

// Gives null for an empty or unknown field name, so callers must test the result.
QWidget* TfrmResponsavel::caixaDoCampo(const QString& campo) const {
    return m_caixas.value(campo, nullptr);
}

// The row is put into editing before the boxes are enabled: the date boxes take edits only then.
void TfrmResponsavel::BtnIncluirClick() {
    // The new row lives only in m_cds until BtnOkClick applies it. CODIGO is left for that moment,
    // so a cancelled insert uses up no number.
    m_cds.Append();
    m_cds.FieldByName("PK_RESPONSAVEIS").setValue(-1);
    m_cds.FieldByName("DB").setValue(TClientDataSet::NumeroDB());
    mostraRegistro();
    modoEdicao(true);
    DBEdit1->setFocus();
}

// Does nothing on an empty list. modoEdicao then disables the grid, so the current record cannot
// change until the edit is confirmed or cancelled.
void TfrmResponsavel::BtnAlterarClick() {
    if (m_cds.IsEmpty())
        return;
    m_cds.Edit();
    mostraRegistro();
    modoEdicao(true);
    DBEdit1->setFocus();
}

void TfrmResponsavel::BtnExcluirClick() {
    if (m_cds.IsEmpty() || Pergunta(QStringLiteral("Deseja realmente excluir o registro?"),
                                    TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    // Delete takes the row out of m_cds only; ApplyUpdates carries the deletion to the database.
    m_cds.Delete();
    TFDConnection& c = m_dm->Conexao;
    try {
        // A transaction already open is used as it is, so the Commit or Rollback that follows also
        // settles whatever was done in it before.
        if (!c.InTransaction())
            c.StartTransaction();
        m_cds.ApplyUpdates(0, &c);
        c.Commit();
    } catch (const std::exception&) {
        if (c.InTransaction())
            c.Rollback();
        MostraDialogo(
            {QStringLiteral("Erro ao Excluir!!!"), QStringLiteral("OK"), TMsgDlgType::mtError, mbOK});
    }
    // Runs after success and failure alike: when the deletion was rolled back, the fresh read
    // brings the row back into the grid.
    abreDados();
}

// Undoes both levels: the open transaction in the database, then the pending insert or edit in
// m_cds. The reload after that puts the first record on screen, not the one that was being
// changed.
void TfrmResponsavel::BtnCancelClick() {
    modoEdicao(false);
    if (m_dm->Conexao.InTransaction())
        m_dm->Conexao.Rollback();
    if (m_cds.State() != TDataSetState::dsBrowse)
        m_cds.Cancel();
    abreDados();
}

// Confirms an insert or an edit. A failed check leaves the row in its editing state with the boxes
// enabled, so the user can correct it and confirm again; only a successful Commit returns the form
// to browsing.
void TfrmResponsavel::BtnOkClick() {
    if (m_cds.State() == TDataSetState::dsBrowse)
        return;
    copiaParaRegistro();
    const TFalhaResponsavel falha = VerificaResponsavel(m_cds);
    if (!falha.mensagem.isEmpty()) {
        avisa(falha.mensagem);
        if (QWidget* w = caixaDoCampo(falha.campo))
            w->setFocus();
        return;
    }
    // Noted before Post, which ends the insert state that tells a new row from a changed one.
    const bool novo = m_cds.State() == TDataSetState::dsInsert;
    TFDConnection& c = m_dm->Conexao;
    try {
        if (novo) {
            TFDQuery q(&c);
            // The next number is the highest in the table plus one: 41 gives 42, and an empty
            // table gives 0 through coalesce and so 1. An edited row skips this block and keeps
            // its CODIGO.
            q.Open(QStringLiteral("select coalesce(max(codigo),0) as cod from responsaveis "));
            m_cds.FieldByName("CODIGO").setValue(q.IsEmpty() ? 1 : q.FieldByName("COD").AsInteger() + 1);
            q.Close();
            // Before 2025 a new row gets the default entity whatever the box holds; from 2025 on
            // the user's own entry is kept and must not be missing.
            if (exercicio() < 2025) {
                m_cds.FieldByName("EMPRESA").setValue(entidadePadrao());
            } else if (m_cds.FieldByName("EMPRESA").IsNull()) {
                avisa(QStringLiteral("Entidade não pode ser vazio!!!"));
                EdEmpresa->setFocus();
                // Leaving here needs no rollback: Post has not run and this method has not yet
                // started a transaction, so the row simply stays in insert state.
                return;
            }
        }
        m_cds.Post();
        if (!c.InTransaction())
            c.StartTransaction();
        m_cds.ApplyUpdates(0, &c);
        c.Commit();
    } catch (const std::exception& e) {
        // Covers a failure in any step of the block, including those before StartTransaction,
        // hence the test for an open transaction.
        if (c.InTransaction())
            c.Rollback();
        MostraDialogo({QStringLiteral("Erro ao Gravar!!!\rErro: ") + MensagemDaExcecao(e), QString(),
                       TMsgDlgType::mtError, mbOK});
        // The row stays being edited, with what the user typed.
        if (m_cds.State() == TDataSetState::dsBrowse && !m_cds.IsEmpty())
            m_cds.Edit();
        return;
    }
    modoEdicao(false);
    abreDados();
}

// Checks a typed entity code against TABEMPRESA. It runs on editingFinished, which a line edit
// sends on Enter and on losing the focus. An empty box is let through, so the user can leave it;
// BtnOkClick tests for a missing entity when it matters.
void TfrmResponsavel::EdEmpresaExit() {
    const QString codigo = EdEmpresa->text().trimmed();
    if (codigo.isEmpty())
        return;
    // This query belongs to the data module and is not private to the form. It is closed before
    // its SQL is replaced and again once the answer is noted, before the message is shown.
    TFDQuery& q = m_dm->qrAtualiza;
    q.Close();
    q.setSQL(QStringLiteral("SELECT NOME, CGC, CODAUDESP FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
    q.ParamByName("EMPRESA").setAsString(codigo);
    q.Open();
    const bool achou = !q.IsEmpty();
    q.Close();
    if (!achou) {
        avisa(QStringLiteral("Entidade não encontrada!!!"));
        EdEmpresa->clear();
        EdEmpresa->setFocus();
    }
}

// Takes the entity from the search dialog, whose query stands on the row selected in its grid. The
// dialog object must outlive the reads below, because its destructor closes that query.
void TfrmResponsavel::btnEntidadeClick() {
    TFrmPesquisaEmpresa pesquisa(this, &m_dm->Conexao);
    if (ShowModalComFundo(pesquisa) != mrOk || pesquisa.cdsLocEmpresa.IsEmpty())
        return;
    EdEmpresa->setText(pesquisa.cdsLocEmpresa.FieldByName("EMPRESA").AsString());
    // The record accepts a value only while it is being inserted or edited; in browse state only
    // the box changes, and the next mostraRegistro overwrites it.
    if (m_cds.State() != TDataSetState::dsBrowse)
        m_cds.FieldByName("EMPRESA").setValue(EdEmpresa->text());
    // A blank CODAUDESP brings up a warning but does not undo the choice, which is already in the
    // box.
    if (pesquisa.cdsLocEmpresa.FieldByName("CODAUDESP").AsString().trimmed().isEmpty())
        MostraDialogo(
            {QStringLiteral("Antes de Gerar os Arquivos Certifique-se que os Relacionamentos da \"Unidade "
                            "Gestora\"\rEstão Corretos e de Acordo Com os Códigos do TCE RO!\r\rPara isso "
                            "Utilize o Menu:\r   >Relacionamentos\r   >    >Entidades"),
             QString(), TMsgDlgType::mtWarning, mbOK});
    EdEmpresa->setFocus();
}

// Lets the user pick the budget unit, the one way in this form to set FK_TABUNIDADE, which
// VerificaResponsavel requires.
void TfrmResponsavel::btncodloClick() {
    TFrmLocalizaDespesa pesquisa(this, &m_dm->Conexao);
    pesquisa.cdsLocaliza.setSQL(QStringLiteral("SELECT * FROM TABUNIDADE WHERE CODLO NOT LIKE '99%' "));
    // The search can be opened while browsing, but its result is then dropped, since no row is
    // being edited to receive it.
    if (pesquisa.exec() != mrOk || pesquisa.cdsLocaliza.IsEmpty() || m_cds.State() == TDataSetState::dsBrowse)
        return;
    // The key and the three codes go in together so that they describe the same unit. The boxes
    // are then set by hand, as nothing here calls mostraRegistro.
    m_cds.FieldByName("FK_TABUNIDADE")
        .setValue(pesquisa.cdsLocaliza.FieldByName("PK_TABUNIDADE").AsVariant());
    for (const char* campo : {"PODER", "ORGAO", "UNIDADE"})
        m_cds.FieldByName(campo).setValue(pesquisa.cdsLocaliza.FieldByName(campo).AsVariant());
    EdtPoder->setText(pesquisa.cdsLocaliza.FieldByName("PODER").AsString());
    EdtOrgao->setText(pesquisa.cdsLocaliza.FieldByName("ORGAO").AsString());
    EdtUnidade->setText(pesquisa.cdsLocaliza.FieldByName("UNIDADE").AsString());
}

// Chains each widget to the one before it. Enter and the arrow keys follow this chain as well as
// Tab, because they move by focusNextChild and focusPreviousChild, so a new box needs a place in
// this list.
void TfrmResponsavel::ordemDeTabulacao() {
    const QList<QWidget*> ordem = {
        BtnIncluir, BtnAlterar,        BtnExcluir,    DBEdit1,   DBEdit2,     EdtDDD,   DBEdit12,
        DBEdit14,   cbTipoResponsavel, EdtInicio,     EdtFim,    DBEdit5,     DBEdit3,  EvDBDateEdit1,
        DBEdit7,    RzDBComboBox2,     RzDBComboBox3, EdEmpresa, btnEntidade, EdtPoder, EdtOrgao,
        EdtUnidade, btncodlo,          DBGrid1,       BtnOk,     BtnCancel,   BtnSair};
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}

// BtnSair is disabled exactly while a row is being edited, so Esc does nothing then and typed data
// is not lost; the user has to confirm or cancel first.
void TfrmResponsavel::reject() {
    if (!BtnSair->isEnabled())
        return;
    TForm::reject();
}

// Sees the keys before the combo does. A combo would use Up and Down to change its own value, so
// they are turned into focus moves here and returning true keeps them from reaching it.
bool TfrmResponsavel::eventFilter(QObject* objeto, QEvent* evento) {
    const bool combo = objeto == cbTipoResponsavel || objeto == RzDBComboBox2 || objeto == RzDBComboBox3;
    if (combo && evento->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evento);
        // Arrows on the numeric keypad carry KeypadModifier, which is masked out so that they work
        // like the others. With Alt held the test fails, and Alt+Down goes on to the combo.
        const bool semModificador = (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (semModificador && (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up)) {
            if (k->key() == Qt::Key_Down)
                focusNextChild();
            else
                focusPreviousChild();
            return true;
        }
    }
    return TForm::eventFilter(objeto, evento);
}

// Gets the keys that the focused box did not use itself. Enter and Down go forward and Up goes
// back, but only from a box in m_caixas; from the grid or a button the key takes its normal
// course.
void TfrmResponsavel::keyPressEvent(QKeyEvent* event) {
    const bool emCaixa = m_caixas.values().contains(focusWidget());
    if (emCaixa &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Down)) {
        focusNextChild();
        return;
    }
    if (emCaixa && event->key() == Qt::Key_Up) {
        focusPreviousChild();
        return;
    }
    TForm::keyPressEvent(event);
}

// Drops a row still being inserted or edited and closes the data set, which comes from the data
// module and would otherwise stay open after the form. The Active test skips this when the data
// set is already closed.
void TfrmResponsavel::done(int r) {
    if (m_cds.Active()) {
        if (m_cds.State() != TDataSetState::dsBrowse)
            m_cds.Cancel();
        m_cds.Close();
    }
    TForm::done(r);
}
