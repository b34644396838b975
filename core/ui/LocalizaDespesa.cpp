/*
 * Lists budget units in a read-only grid and keeps the query's current record in step with the
 * selected row. Each showing of the form runs the query again and refills the grid, so the list is
 * fresh every time. The buttons only end the dialog; the choice itself stays in the dataset, which
 * is why row changes must reach it.
 */
#include "core/ui/LocalizaDespesa.h"

#include "core/DM.h"
#include "core/ui/PesquisaEmpresa.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmLocalizaDespesa::TFrmLocalizaDespesa(QWidget* parent, TFDConnection* conexao)
    : TForm(parent), cdsLocaliza(conexao ? conexao : (DM ? &DM->Conexao : nullptr)),
      grid(new QTableWidget(this)), btnOk(new QPushButton(QStringLiteral("&Ok"), this)),
      BitBtn1(new QPushButton(QStringLiteral("&Voltar"), this)) {
    setObjectName(QStringLiteral("FrmLocalizaDespesa"));
    setWindowTitle(QStringLiteral("Pesquisa de Unidades"));
    resize(575, 265);
    grid->setObjectName(QStringLiteral("grid"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    grid->setColumnCount(4);
    grid->setHorizontalHeaderLabels({QStringLiteral("Poder"), QStringLiteral("Orgão"),
                                     QStringLiteral("Unidade"), QStringLiteral("Nome")});
    const int larguras[] = {56, 54, 56, 363};
    for (int c = 0; c < 4; ++c)
        grid->setColumnWidth(c, larguras[c]);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    QPalette p = grid->palette();
    p.setColor(QPalette::Highlight, TFrmPesquisaEmpresa::CorSelecao());
    p.setColor(QPalette::HighlightedText, Qt::black);
    grid->setPalette(p);

    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(2); });
    // A double click goes through the button, so both ways of choosing share one path.
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { btnOk->click(); });
    // Grid rows count from 0 and records from 1, so row 4 moves to record 5. The row is -1 when
    // the grid has no current cell, and the record then stays where it is.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (linha >= 0 && cdsLocaliza.Active())
            cdsLocaliza.setRecNo(linha + 1);
    });
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    layout->addLayout(botoes);
    // Units whose CODLO begins with 99 are left out, and so are those with a null CODLO, because
    // NOT LIKE is not true for null.
    cdsLocaliza.setSQL(QStringLiteral("SELECT * FROM TABUNIDADE WHERE CODLO NOT LIKE '99%'"));
}

TFrmLocalizaDespesa::~TFrmLocalizaDespesa() {
    cdsLocaliza.Close();
}

void TFrmLocalizaDespesa::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    carrega();
}

void TFrmLocalizaDespesa::carrega() {
    cdsLocaliza.Close();
    cdsLocaliza.Open();
    // Without the blocker, changes of the current cell during the refill would call setRecNo and
    // move the cursor that the loop below is walking.
    const QSignalBlocker bloqueio(grid);
    grid->clearContents();
    grid->setRowCount(cdsLocaliza.RecordCount());
    int linha = 0;
    for (cdsLocaliza.First(); !cdsLocaliza.Eof(); cdsLocaliza.Next(), ++linha) {
        // Rows are counted from 1 for the stripes, so grid row 0 takes the odd colour.
        const QColor fundo =
            (linha + 1) % 2 ? TFrmPesquisaEmpresa::CorLinhaImpar() : TFrmPesquisaEmpresa::CorLinhaPar();
        int coluna = 0;
        for (const char* campo : {"PODER", "ORGAO", "UNIDADE", "NOME"}) {
            auto* it = new QTableWidgetItem(cdsLocaliza.FieldByName(campo).AsString());
            it->setBackground(fundo);
            it->setForeground(Qt::black);
            grid->setItem(linha, coluna++, it);
        }
    }
    // The loop leaves the cursor at the end and the grid's signal is still blocked, so the record
    // is set by hand to match row 0, selected next.
    cdsLocaliza.First();
    if (grid->rowCount() > 0)
        grid->setCurrentCell(0, 0);
}
