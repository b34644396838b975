/*
 * Shows a report in a print preview and saves it to a file from there. The preview repaints by
 * calling the report's Imprime on the printer it is handed. Saving runs from the toolbar action to
 * escolheArquivo, then to the PDF or spreadsheet writer chosen by the file's extension. The two
 * steps that reach the desktop, asking for a path and opening a file, go through functions held
 * for the whole program, which can be replaced before use.
 */
#include "core/report/PreviaRelatorio.h"

#include "core/Dialogo.h"
#include "core/report/ImpressaoRelatorio.h"
#include "core/report/PlanilhaRelatorio.h"
#include "core/report/Relatorio.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QUrl>

namespace {

const QString kFiltroPdf = QStringLiteral("Arquivo PDF (*.pdf)");
const QString kFiltroPlanilha = QStringLiteral("Planilha do Excel (*.xlsx)");

// Kept inside a function so it exists at its first use, whatever the order in which statics are
// built; while it is empty, abreArquivo falls back to the desktop.
std::function<void(const QString&)>& abreArquivoDefinido() {
    static std::function<void(const QString&)> f;
    return f;
}

void abreArquivo(const QString& caminho) {
    if (abreArquivoDefinido())
        abreArquivoDefinido()(caminho);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

TPreviaRelatorio::TEscolheArquivo& escolheArquivoDefinido() {
    static TPreviaRelatorio::TEscolheArquivo f;
    return f;
}

QString escolheArquivo(QWidget* pai, const QString& titulo, const QStringList& filtros) {
    if (escolheArquivoDefinido())
        return escolheArquivoDefinido()(pai, filtros);
    QFileDialog dialogo(pai, titulo);
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setNameFilters(filtros);
    dialogo.selectNameFilter(filtros.value(0));
    dialogo.setDefaultSuffix(QStringLiteral("pdf"));
    // The suffix follows the filter; otherwise a name typed without one, such as "vendas", would
    // become "vendas.pdf" even with the spreadsheet filter chosen.
    QObject::connect(&dialogo, &QFileDialog::filterSelected, &dialogo, [&dialogo](const QString& filtro) {
        dialogo.setDefaultSuffix(filtro == kFiltroPlanilha ? QStringLiteral("xlsx") : QStringLiteral("pdf"));
    });
    if (dialogo.exec() != QDialog::Accepted)
        return {};
    return dialogo.selectedFiles().value(0);
}

} // namespace

void TPreviaRelatorio::DefineEscolheArquivo(TEscolheArquivo escolhe) {
    escolheArquivoDefinido() = std::move(escolhe);
}

void TPreviaRelatorio::DefineAbreArquivo(std::function<void(const QString&)> abre) {
    abreArquivoDefinido() = std::move(abre);
}

// The base class has already built its preview widget and toolbar here, so findChild can reach
// them. The report is held by reference and must outlive the dialog.
TPreviaRelatorio::TPreviaRelatorio(TRelatorio& relatorio, QWidget* pai)
    : QPrintPreviewDialog(pai), m_relatorio(relatorio), m_previa(findChild<QPrintPreviewWidget*>()),
      m_salvar(new QAction(QStringLiteral("Salvar em Arquivo"), this)) {
    setWindowTitle(relatorio.Nome);
    // Puts the origin at the corner of the paper, since the report adds its own margins.
    printer()->setFullPage(true);
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { m_relatorio.Imprime(*p); });
    m_previa->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_previa->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_previa->setZoomFactor(1.0);
    m_salvar->setObjectName(QStringLiteral("acaoSalvarArquivo"));
    if (auto* barra = findChild<QToolBar*>())
        barra->addAction(m_salvar);
    connect(m_salvar, &QAction::triggered, this, &TPreviaRelatorio::salvaEmArquivo);
}

void TPreviaRelatorio::salvaEmArquivo() {
    QString arquivo = escolheArquivo(this, m_salvar->text(), {kFiltroPdf, kFiltroPlanilha});
    if (arquivo.isEmpty())
        return;
    // Anything but a spreadsheet is written as PDF, the default kind.
    if (!arquivo.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive) &&
        !arquivo.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".pdf");
    // Decided after the suffix was completed: "vendas.xls" has become "vendas.xls.pdf" by now and
    // goes to the PDF branch.
    const bool planilha = arquivo.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
    try {
        if (planilha) {
            ExportaPlanilha(m_relatorio, arquivo);
            abreArquivo(arquivo);
        } else {
            GravaPDF(m_relatorio, arquivo, true);
        }
    } catch (const std::exception& e) {
        MostraDialogo({QString::fromUtf8(e.what()), QString(), TMsgDlgType::mtError, mbOK});
    }
}
