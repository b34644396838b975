/*
 * Shows the entities of TABEMPRESA in a grid and hands the picked one back as the current row of a
 * query. Each show restores the check box from the settings file, then CarregaLista runs the query
 * and fills the grid; clicking the box runs it again. Grid and query are kept in step by position:
 * LinhaSelecionada moves the query whenever the grid's current cell changes. The destructor stores
 * the check box and closes the query, so a caller must read the chosen row while the dialog object
 * still exists.
 */
#include "core/ui/PesquisaEmpresa.h"

#include "core/Caminho.h"
#include "core/DM.h"
#include "core/data/FileCase.h"
#include "core/data/IniFile.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kSecao = QStringLiteral("Osmil");
const QString kChave = QStringLiteral("MOSTRA_EMP");

// The settings' text-to-Boolean rule: a number is true unless 0, else "true"/"false" in any case;
// anything else (or nothing) is false.
bool textoParaBooleano(const QString& valor) {
    const QString t = valor.trimmed();
    bool numero = false;
    // The destructor stores "-1" for a ticked box, which parses as a number other than 0 and so
    // reads back as true. "True" fails the parse and is settled by the text comparison.
    const qlonglong n = t.toLongLong(&numero);
    if (numero)
        return n != 0;
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// A given connection wins over the main data module's; the result is null when neither exists.
TFDConnection* conexaoPadrao(TFDConnection* dada) {
    return dada ? dada : (DM ? &DM->Conexao : nullptr);
}

} // namespace

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(QWidget* parent, TFDConnection* conexao)
    : TForm(parent), cdsLocEmpresa(conexaoPadrao(conexao)), gridpesquisa(new QTableWidget(this)),
      RzCheckBox1(new QCheckBox(QStringLiteral("Mostrar Todas Entidades"), this)),
      btnOk(new QPushButton(QStringLiteral("&Ok"), this)),
      BitBtn1(new QPushButton(QStringLiteral("&Voltar"), this)) {
    setObjectName(QStringLiteral("FrmPesquisaEmpresa"));
    setWindowTitle(QStringLiteral("Pesquisa de Empresas"));
    resize(575, 265);
    gridpesquisa->setObjectName(QStringLiteral("gridpesquisa"));
    RzCheckBox1->setObjectName(QStringLiteral("RzCheckBox1"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));

    gridpesquisa->setColumnCount(3);
    gridpesquisa->setHorizontalHeaderLabels(
        {QStringLiteral("EMPRESA"), QStringLiteral("NOME"), QStringLiteral("Código TCE RO")});
    gridpesquisa->horizontalHeaderItem(2)->setTextAlignment(Qt::AlignCenter);
    gridpesquisa->setColumnWidth(1, 346);
    gridpesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridpesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridpesquisa->setSelectionMode(QAbstractItemView::SingleSelection);
    gridpesquisa->verticalHeader()->hide();
    QPalette p = gridpesquisa->palette();
    p.setColor(QPalette::Highlight, CorSelecao());
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    gridpesquisa->setPalette(p);

    btnOk->setDefault(true);
    // The dialog ends with 1 for Ok and 2 for Voltar. A double click on a row goes through btnOk,
    // so it gives the same result as the button.
    connect(btnOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(2); });
    connect(gridpesquisa, &QTableWidget::cellDoubleClicked, this, [this] { btnOk->click(); });
    connect(gridpesquisa, &QTableWidget::currentCellChanged, this, [this] { LinhaSelecionada(); });
    // setChecked does not emit clicked, so restoring the box in showEvent does not load the list a
    // second time.
    connect(RzCheckBox1, &QCheckBox::clicked, this, [this] { CarregaLista(); });

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(RzCheckBox1);
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gridpesquisa);
    layout->addLayout(botoes);

    // The court code's title whole and inside the dialog: the column is at least as wide as its
    // title, and the dialog wide enough for the three columns.
    QHeaderView* titulos = gridpesquisa->horizontalHeader();
    gridpesquisa->setColumnWidth(2, qMax(gridpesquisa->columnWidth(2), titulos->sectionSizeHint(2)));
    titulos->setStretchLastSection(true);
    // The scroll bar's width is counted even while the bar is hidden, so a list long enough to
    // need it still leaves room for the three columns.
    int largura = 2 * gridpesquisa->frameWidth() + gridpesquisa->verticalScrollBar()->sizeHint().width() +
                  layout->contentsMargins().left() + layout->contentsMargins().right();
    for (int c = 0; c < gridpesquisa->columnCount(); ++c)
        largura += gridpesquisa->columnWidth(c);
    resize(qMax(width(), largura), height());

    cdsLocEmpresa.setSQL(
        QStringLiteral("select EMPRESA, NOME, CGC, CODAUDESP from TABEMPRESA order by EMPRESA"));
}

// An exception leaving a destructor ends the program, hence the catch around all the file work.
// The folder is created before the file is written into it.
TFrmPesquisaEmpresa::~TFrmPesquisaEmpresa() {
    try {
        const QString arquivo = ArquivoParametros();
        QDir().mkpath(QFileInfo(arquivo).path());
        TIniFile(arquivo).WriteString(kSecao, kChave,
                                      RzCheckBox1->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
    } catch (...) {
        // a settings folder that cannot be written only loses the preference
    }
    cdsLocEmpresa.Close();
}

QString TFrmPesquisaEmpresa::ArquivoParametros() {
    return FileCase::find(Caminho(QStringLiteral("D")), QStringLiteral("ZuvarPARAM.ini"));
}

QColor TFrmPesquisaEmpresa::CorLinhaImpar() {
    return QColor(218, 218, 197);
}
QColor TFrmPesquisaEmpresa::CorLinhaPar() {
    return QColor(249, 249, 247);
}
QColor TFrmPesquisaEmpresa::CorSelecao() {
    return QColor(255, 182, 108);
}

// The box is set before CarregaLista, which picks its SQL from it. A missing key gives empty text;
// that or a failed read leaves the box clear, and the list starts with the restricted types.
void TFrmPesquisaEmpresa::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    bool marcado = false;
    try {
        marcado = textoParaBooleano(TIniFile(ArquivoParametros()).ReadString(kSecao, kChave, QString()));
    } catch (...) {
        marcado = false;
    }
    RzCheckBox1->setChecked(marcado);
    CarregaLista();
}

void TFrmPesquisaEmpresa::CarregaLista() {
    cdsLocEmpresa.Close();
    cdsLocEmpresa.setSQL(
        RzCheckBox1->isChecked()
            ? QStringLiteral("select EMPRESA, NOME, CODAUDESP, CGC, TIPO, CPF_CONT, CPF_GESTOR   "
                             "from TABEMPRESA order by EMPRESA")
            : QStringLiteral("select EMPRESA, NOME, CODAUDESP, CGC, TIPO, CPF_CONT, CPF_GESTOR  "
                             "from TABEMPRESA where tipo in (1,2,8) order by EMPRESA"));
    cdsLocEmpresa.Open();

    // With signals on, currentCellChanged would call LinhaSelecionada and move the query's cursor
    // in the middle of the loop that walks it.
    const QSignalBlocker bloqueio(gridpesquisa);
    gridpesquisa->clearContents();
    gridpesquisa->setRowCount(cdsLocEmpresa.RecordCount());
    int linha = 0;
    for (cdsLocEmpresa.First(); !cdsLocEmpresa.Eof(); cdsLocEmpresa.Next(), ++linha) {
        // Colours go by record number, counted from 1: grid row 0 is record 1 and gets the odd
        // colour, row 1 is record 2 and gets the even one.
        const QColor fundo = (linha + 1) % 2 == 1 ? CorLinhaImpar() : CorLinhaPar();
        const QString valores[] = {cdsLocEmpresa.FieldByName(u"EMPRESA").AsString(),
                                   cdsLocEmpresa.FieldByName(u"NOME").AsString(),
                                   cdsLocEmpresa.FieldByName(u"CODAUDESP").AsString()};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(valores[c]);
            item->setBackground(fundo);
            item->setForeground(Qt::black);
            if (c == 2)
                item->setTextAlignment(Qt::AlignCenter);
            gridpesquisa->setItem(linha, c, item);
        }
    }
    // The loop leaves the query at its end, and the blocked signals keep LinhaSelecionada from
    // running, so the query is put on its first record by hand to match the cell selected next.
    cdsLocEmpresa.First();
    if (linha > 0)
        gridpesquisa->setCurrentCell(0, 0);
}

// Grid rows count from 0 and records from 1, so row 4 goes to record 5. With no current cell the
// row is -1 and the query stays where it was.
void TFrmPesquisaEmpresa::LinhaSelecionada() {
    const int linha = gridpesquisa->currentRow();
    if (linha >= 0 && linha < cdsLocEmpresa.RecordCount())
        cdsLocEmpresa.setRecNo(linha + 1);
}
