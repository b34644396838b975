#include "core/ui/FrmEntidades.h"

#include "core/DmCadastros.h"
#include "core/RotinasGerais.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {
enum Coluna { cEmpresa, cNome, cCodigo, cTipo };
}

QColor TFrmEntidades::CorLinhaImpar() {
    return QColor(218, 218, 197);
}
QColor TFrmEntidades::CorLinhaPar() {
    return QColor(249, 249, 247);
}
QColor TFrmEntidades::CorSelecao() {
    return QColor(255, 182, 108);
}

TFrmEntidades::TFrmEntidades(QWidget* parent, TDmCadastros* dados)
    : TForm(parent), DBGrid1(new QTableWidget(this)), btnOK(new QPushButton(QStringLiteral("&OK"), this)),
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
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette p = DBGrid1->palette();
    p.setColor(QPalette::Highlight, CorSelecao());
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    DBGrid1->setPalette(p);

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
    QStringList tipos{QString()};
    for (const auto& t : TiposEntidadeTCE())
        tipos << t.second;
    int linha = 0;
    for (cds.First(); !cds.Eof(); cds.Next(), ++linha) {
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
        DBGrid1->setItem(linha, cTipo, item(QString(), false));
        auto* combo = new QComboBox(DBGrid1);
        combo->addItems(tipos);
        combo->setCurrentText(cds.FieldByName("TIPO_TCENOME").AsString());
        DBGrid1->setCellWidget(linha, cTipo, combo);
    }
    cds.First();
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentCell(0, cEmpresa);
}

bool TFrmEntidades::copiaGrade(QString& erro) {
    TClientDataSet& cds = m_dados->cdsEntidade;
    int linha = 0;
    for (cds.First(); !cds.Eof() && linha < DBGrid1->rowCount(); cds.Next(), ++linha) {
        const QString texto = DBGrid1->item(linha, cCodigo)->text().trimmed();
        bool ok = texto.isEmpty();
        const qlonglong codigo = ok ? 0 : texto.toLongLong(&ok);
        // The column is an integer: a text that is none would be lost or cut on the way in.
        if (!ok || codigo > std::numeric_limits<int>::max() || codigo < std::numeric_limits<int>::min()) {
            erro = QStringLiteral("Código TCE RO inválido na entidade %1: %2. Informe um número inteiro.")
                       .arg(cds.FieldByName("EMPRESA").AsString(), texto);
            return false;
        }
        const QVariant novo = texto.isEmpty() ? QVariant() : QVariant(codigo);
        const auto* combo = qobject_cast<QComboBox*>(DBGrid1->cellWidget(linha, cTipo));
        const QString tipo = combo ? combo->currentText() : QString();
        TField& cod = cds.FieldByName("CODAUDESP");
        const bool mudouCodigo =
            cod.IsNull() != texto.isEmpty() || (!cod.IsNull() && cod.AsLargeInt() != codigo);
        const bool mudouTipo = tipo != cds.FieldByName("TIPO_TCENOME").AsString();
        if (!mudouCodigo && !mudouTipo)
            continue;
        cds.Edit();
        if (mudouCodigo)
            cod.setValue(novo);
        if (mudouTipo)
            m_dados->DefineTipoPorTexto(tipo);
        cds.Post();
    }
    return true;
}

void TFrmEntidades::btnOKClick() {
    if (!m_dados)
        return;
    TClientDataSet& cds = m_dados->cdsEntidade;
    QString erro;
    if (copiaGrade(erro)) {
        const int atual = DBGrid1->currentRow();
        if (atual >= 0 && atual < cds.RecordCount())
            cds.setRecNo(atual + 1);
        m_dados->SalvarConfiguracoesEntidades(erro);
    } else {
        cds.CancelUpdates();
    }
    if (!erro.isEmpty())
        MensagemBotoes(
            QStringLiteral(
                "FALHA NA GRAVAÇÃO!\nNão foi possível gravar os relacionamentos.\nMensagem de erro: ") +
                erro,
            TMsgDlgType::mtError, mbOK);
    carregaGrade();
}

void TFrmEntidades::done(int r) {
    if (m_dados && m_dados->cdsEntidade.Active()) {
        if (m_dados->cdsEntidade.State() != TDataSetState::dsBrowse)
            m_dados->cdsEntidade.Cancel();
        m_dados->cdsEntidade.CancelUpdates();
    }
    TForm::done(r);
}
