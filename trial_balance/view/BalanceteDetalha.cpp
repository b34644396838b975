/*
 * Shows two account lists side by side, each a dataset with its own grid: accounts absent from
 * BALANCETE_DETALHA on the left, those present in it on the right. The constructor builds both
 * halves with one lambda and ties the four middle buttons to the move handlers. FormShow, run at
 * the first display, composes the left query and has atualiza open both datasets. A move writes
 * the table and calls atualiza again. Filtering, sorting and reloading end in preenche, which
 * redraws the grid so that grid row n is dataset record n + 1; move and the row-change handler
 * depend on that match.
 */
#include "trial_balance/view/BalanceteDetalha.h"
#include "trial_balance/view/SlotProtegido.h"
#include "trial_balance/view/VormPrevidencia.h"

#include "core/Dialogo.h"
#include "core/data/CadCli.h"
#include "core/text/SistemaTCE.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Both lists start from this text. Whatever is appended must refer to the chart by the alias A and
// relies on the trailing space.
const QString kColunas = QStringLiteral("select A.balco,UPPER(A.TITCO) TITCO,A.ESPECIFIC FROM CONPLA_TCE A ");
// Indexed by grid column: preenche fills column c from kCampos[c] and ordena sorts by it, so the
// order must match the header labels.
const char* const kCampos[] = {"BALCO", "TITCO", "ESPECIFIC"};

// True for an explicit Yes and false for any other result. No is preset as the default answer,
// since both callers go on to move many accounts.
bool confirma(const QString& texto) {
    TPedidoDialogo p;
    p.texto = texto;
    p.titulo = QStringLiteral("Atenção");
    p.tipo = TMsgDlgType::mtConfirmation;
    p.botoes = mbYesNo;
    p.padrao = mrNo;
    return MostraDialogo(p) == mrYes;
}

} // namespace

TFrmBalanceteDetalha::TFrmBalanceteDetalha(TFDConnection& conexao, TCadCli& cadCli, QWidget* parent)
    : TForm(parent), m_conexao(conexao), m_cadCli(cadCli), SQLDETALHA(&conexao), SQLNAODETALHA(&conexao) {
    setObjectName(QStringLiteral("FrmBalanceteDetalha"));
    setWindowTitle(QStringLiteral("Detalhar Conta no balancete"));
    cdsdetalha.Name = QStringLiteral("cdsdetalha");
    CDSNAODETALHA.Name = QStringLiteral("CDSNAODETALHA");
    cdsdetalha.setProvider(&SQLDETALHA);
    CDSNAODETALHA.setProvider(&SQLNAODETALHA);
    // This query is fixed, while the left one waits for FormShow because it depends on the court
    // system. It has no tag condition, so a detailed account is listed here whatever its tag.
    SQLDETALHA.setSQL(kColunas +
                      QStringLiteral("INNER JOIN BALANCETE_DETALHA B ON B.BALCO=A.BALCO ORDER BY 1"));

    auto* raiz = new QGridLayout(this);
    // Builds one half of the window. The suffix keeps the object names of the two halves apart, as
    // in EdConta1 and EdConta2.
    auto montaLista = [this, raiz](Lista& l, TClientDataSet* dados, int coluna, const QString& titulo,
                                   const QString& sufixo) {
        l.dados = dados;
        auto* caixa = new QVBoxLayout;
        caixa->addWidget(new QLabel(titulo, this));
        caixa->addWidget(new QLabel(QStringLiteral("Filtrar TAGs (Disponíveis)"), this));
        l.grupo = new QComboBox(this);
        l.grupo->setObjectName(QStringLiteral("ComboBox") + sufixo);
        caixa->addWidget(l.grupo);
        l.conta = new QLineEdit(this);
        l.conta->setObjectName(QStringLiteral("EdConta") + sufixo);
        l.conta->setPlaceholderText(QStringLiteral("Conta"));
        caixa->addWidget(l.conta);
        l.nome = new QLineEdit(this);
        l.nome->setObjectName(QStringLiteral("EdNome") + sufixo);
        l.nome->setPlaceholderText(QStringLiteral("Nome"));
        caixa->addWidget(l.nome);
        l.grade = new QTableWidget(0, 3, this);
        l.grade->setObjectName(QStringLiteral("DBGrid") + sufixo);
        l.grade->setHorizontalHeaderLabels(
            {QStringLiteral("Conta"), QStringLiteral("Título"), QStringLiteral("Especificação")});
        l.grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        // One row at a time, because move starts from the grid's single current row.
        l.grade->setSelectionMode(QAbstractItemView::SingleSelection);
        l.grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        l.grade->setStyleSheet(QStringLiteral(
            "QTableWidget { selection-background-color: rgb(247, 222, 156); selection-color: black; }"));
        caixa->addWidget(l.grade);
        raiz->addLayout(caixa, 0, coluna);

        // The handlers run long after this lambda has returned, so they hold a pointer to the
        // member Lista, which lives as long as the form.
        Lista* lista = &l;
        // The activated signal comes from a choice by the user, not from FormShow filling the box.
        // An empty text passes an empty function, which filtra takes as no filter.
        connect(l.grupo, &QComboBox::activated, this, [this, lista] {
            const QString texto = lista->grupo->currentText();
            filtra(
                *lista,
                texto.isEmpty() ? std::function<bool(TClientDataSet&)>() : [texto](TClientDataSet& d) {
                    return d.FieldByName(u"ESPECIFIC").AsString() == texto;
                });
        });
        // Matches from the start of the code: "31" keeps 3110 but not 1310. An empty text matches
        // every account. The new filter replaces the one set by the group or the name; they do not
        // add up.
        connect(l.conta, &QLineEdit::textEdited, this, [this, lista](const QString& texto) {
            filtra(*lista, [texto](TClientDataSet& d) {
                return d.FieldByName(u"BALCO").AsString().startsWith(texto);
            });
        });
        connect(l.nome, &QLineEdit::textEdited, this, [this, lista](const QString& texto) {
            // TITCO arrives in upper case from the query, so the typed text must be raised too or
            // it would not match. Writing it back with setText does not emit textEdited, so this
            // handler is not entered again.
            const QString maiusculo = texto.toUpper();
            if (maiusculo != texto)
                lista->nome->setText(maiusculo);
            filtra(*lista, [maiusculo](TClientDataSet& d) {
                return d.FieldByName(u"TITCO").AsString().contains(maiusculo);
            });
        });
        // Keeps the dataset on the row the user selects. Grid rows count from 0 and records from
        // 1, so row 0 is record 1; a row of -1 means the grid has no current cell.
        connect(l.grade, &QTableWidget::currentCellChanged, this, [lista](int linha) {
            if (linha >= 0 && lista->dados->Active())
                lista->dados->setRecNo(linha + 1);
        });
        connect(l.grade->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, lista](int c) { ordena(*lista, c); });
    };
    montaLista(m_esquerda, &CDSNAODETALHA, 0, QStringLiteral("CONTAS DISPONÍVEIS"), QStringLiteral("1"));
    montaLista(m_direita, &cdsdetalha, 2, QStringLiteral("CONTAS QUE MOSTRARÃO DETALHAMENTO  NO BALANCETE"),
               QStringLiteral("2"));

    auto* botoes = new QVBoxLayout;
    botoes->addStretch();
    const struct {
        const char* nome;
        const char* texto;
        void (TFrmBalanceteDetalha::*acao)();
    } defs[] = {{"SpeedButton4", ">", &TFrmBalanceteDetalha::SpeedButton4Click},
                {"SpeedButton1", ">>", &TFrmBalanceteDetalha::SpeedButton1Click},
                {"SpeedButton3", "<", &TFrmBalanceteDetalha::SpeedButton3Click},
                {"SpeedButton2", "<<", &TFrmBalanceteDetalha::SpeedButton2Click}};
    for (const auto& d : defs) {
        auto* b = new QPushButton(QString::fromLatin1(d.texto), this);
        b->setObjectName(QString::fromLatin1(d.nome));
        // Copied because the table of buttons is local to the constructor and is gone when a click
        // arrives.
        auto acao = d.acao;
        connect(b, &QPushButton::clicked, this, [this, acao] { SlotProtegido([&] { (this->*acao)(); }); });
        botoes->addWidget(b);
    }
    botoes->addStretch();
    raiz->addLayout(botoes, 0, 1);
    raiz->addWidget(
        new QLabel(QStringLiteral("Contas localizadas do lado direito serão detalhadas na impressão do "
                                  "balancete!"),
                   this),
        1, 0, 1, 3);
    auto* fecha = new QPushButton(QStringLiteral("Fecha&r"), this);
    fecha->setObjectName(QStringLiteral("btncancel"));
    connect(fecha, &QPushButton::clicked, this, &QDialog::close);
    raiz->addWidget(fecha, 2, 2, Qt::AlignRight);
}

// The result is pasted right after "IN ", so it carries its own parentheses. The tests run in
// order and the first that holds decides; the last list serves the remaining systems.
QString TFrmBalanceteDetalha::TagsDoTribunal() {
    if (SistemaECONTAS_AM())
        return QStringLiteral("(2,3,6,13,22,23,25,99)");
    if (SistemaSIGA())
        return QStringLiteral("(2,3,6,22,23,25,99)");
    if (SistemaAPLIC())
        return QStringLiteral("(2,3,4,55,16,43,80)");
    if (SistemaSIGAP())
        return QStringLiteral("(2,3,4,5,6,22,23,25,99)");
    if (SistemaSICOM_MS())
        return QStringLiteral("(1,2,3,4,5,6,14,22,23,25,99)");
    return QStringLiteral("(1,2,3,4,22,23,25,99)");
}

void TFrmBalanceteDetalha::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    if (!m_mostrado) {
        // Set before loading, so showing the window again keeps the lists, filters and order as
        // the user left them.
        m_mostrado = true;
        SlotProtegido([this] { FormShow(); });
    }
}

void TFrmBalanceteDetalha::FormShow() {
    const QString tags = TagsDoTribunal();
    TFDQuery grupos(&m_conexao);
    grupos.Open(QStringLiteral("select distinct ESPECIFIC FROM CONPLA_TCE WHERE TAG IN ") + tags);
    for (Lista* l : {&m_esquerda, &m_direita}) {
        l->grupo->clear();
        // One result fills both boxes; First rewinds it for the second.
        for (grupos.First(); !grupos.Eof(); grupos.Next())
            l->grupo->addItem(grupos.Fields(0).AsString());
    }
    grupos.Close();

    QString extra;
    if (SistemaSIGFIS() && m_cadCli.Exercicio().toInt() > 2021)
        extra = QStringLiteral(" OR ( ") +
                TVormPrevidencia::New(&m_cadCli)->GetContasRPPSSemISF(
                    {TRPPSContas::TRCFinanceiro, TRPPSContas::TRCPermanente}, QStringLiteral("A"), true) +
                QStringLiteral(")");
    // The left join with "B.BALCO IS NULL" keeps the accounts that have no row in
    // BALANCETE_DETALHA. The parentheses around the tags and the extra OR make that test apply to
    // both alternatives.
    QString sql = kColunas +
                  QStringLiteral("LEFT JOIN BALANCETE_DETALHA B ON B.BALCO=A.BALCO where ( A.TAG IN ") +
                  tags + extra + QStringLiteral(") AND B.BALCO IS NULL ");
    // Adds accounts chosen by the number in ESPECIFIC_P. The alias ESPECIFIC lets the grid and the
    // group filter read these rows like the others.
    if (UsaESFINGE_MS())
        sql += QStringLiteral(
                   "UNION select A.balco,UPPER(A.TITCO) TITCO,A.ESPECIFIC_P as ESPECIFIC FROM CONPLA_TCE A "
                   "LEFT JOIN BALANCETE_DETALHA B ON B.BALCO=A.BALCO where A.ESPECIFIC_P IS NOT NULL AND "
                   "PEGA_NUMERO(A.ESPECIFIC_P) IN ") +
               tags + QStringLiteral(" AND B.BALCO IS NULL ");
    // Ordered by account, so that "from the current row on" means the same rows every time.
    SQLNAODETALHA.setSQL(sql + QStringLiteral("ORDER BY 1"));
    atualiza();
}

void TFrmBalanceteDetalha::atualiza() {
    // Reopening reads the table again. The sort fields are saved before closing and the filter
    // comes from the Lista, so a move does not lose what the user had set.
    for (Lista* l : {&m_esquerda, &m_direita}) {
        const QString indice = l->dados->IndexFieldNames();
        l->dados->Close();
        l->dados->Open();
        l->dados->setIndexFieldNames(indice);
        l->dados->OnFilterRecord = l->filtro;
        l->dados->setFiltered(bool(l->filtro));
        preenche(*l);
    }
}

void TFrmBalanceteDetalha::filtra(Lista& l, std::function<bool(TClientDataSet&)> filtro) {
    // Kept in the Lista as well as in the dataset so that atualiza can put it back after
    // reopening.
    l.filtro = std::move(filtro);
    l.dados->OnFilterRecord = l.filtro;
    l.dados->setFiltered(bool(l.filtro));
    preenche(l);
}

void TFrmBalanceteDetalha::ordena(Lista& l, int coluna) {
    l.dados->setIndexFieldNames(QString::fromLatin1(kCampos[coluna]));
    preenche(l);
}

void TFrmBalanceteDetalha::preenche(Lista& l) {
    TClientDataSet& d = *l.dados;
    // Without the block, resizing the grid and setting its current cell would fire
    // currentCellChanged, whose handler moves the same dataset cursor.
    QSignalBlocker bloqueio(l.grade);
    l.grade->clearContents();
    l.grade->setRowCount(d.RecordCount());
    int linha = 0;
    for (d.First(); !d.Eof(); d.Next(), ++linha)
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(d.FieldByName(QString::fromLatin1(kCampos[c])).AsString());
            if (linha % 2 == 1) {
                item->setBackground(QColor(247, 247, 239));
                item->setForeground(Qt::black);
            }
            l.grade->setItem(linha, c, item);
        }
    // The blocked signals cannot align the two cursors, so both are put on the first row here. An
    // empty list gets no current cell, and move then does nothing.
    d.First();
    if (linha > 0)
        l.grade->setCurrentCell(0, 0);
}

void TFrmBalanceteDetalha::move(Lista& l, const QString& sql, bool ateOFim) {
    const int atual = l.grade->currentRow();
    if (atual < 0 || l.dados->IsEmpty())
        return;
    QStringList contas;
    // With ten rows shown and the fourth current, atual is 3 and reading starts at record 4: seven
    // accounts with ateOFim, one without. The codes are gathered before writing, so the loop does
    // not depend on the dataset cursor.
    for (l.dados->setRecNo(atual + 1); !l.dados->Eof(); l.dados->Next()) {
        contas << l.dados->FieldByName(u"BALCO").AsString();
        if (!ateOFim)
            break;
    }
    TFDQuery q(&m_conexao);
    try {
        for (const QString& conta : contas)
            q.ExecSQL(sql, {conta});
    } catch (...) {
        // The accounts before the failing one stay moved, and the lists show it.
        atualiza();
        throw;
    }
    atualiza();
}

void TFrmBalanceteDetalha::SpeedButton4Click() {
    move(m_esquerda, QStringLiteral("INSERT INTO BALANCETE_DETALHA (BALCO) VALUES (:BALCO)"), false);
}

void TFrmBalanceteDetalha::SpeedButton3Click() {
    move(m_direita, QStringLiteral("DELETE FROM BALANCETE_DETALHA WHERE BALCO = :BALCO"), false);
}

void TFrmBalanceteDetalha::SpeedButton1Click() {
    // preenche leaves the first row current after each refill, so this takes the whole filtered
    // list unless the user has selected a lower row.
    if (confirma(QStringLiteral("Adicionar todas as contas para detalhamento?")))
        move(m_esquerda, QStringLiteral("INSERT INTO BALANCETE_DETALHA (BALCO) VALUES (:BALCO)"), true);
}

void TFrmBalanceteDetalha::SpeedButton2Click() {
    if (confirma(QStringLiteral("Deseja retirar detalhamento de todas as contas?")))
        move(m_direita, QStringLiteral("DELETE FROM BALANCETE_DETALHA WHERE BALCO = :BALCO"), true);
}
