/*
 * Turns a report into a PDF file or shows it in the preview, and sends its PDF to the transparency
 * portal. GravaPDF does the file writing for the printing, exporting and publishing functions;
 * output without a file goes to previa, which prefers a process-wide handler and opens the dialog
 * when none is set. A file that cannot be opened or committed is reported as EDatabaseError, with
 * the path and the system's reason.
 */
#include "core/report/ImpressaoRelatorio.h"

#include "core/DM.h"
#include "core/Dialogo.h"
#include "core/DmCadastros.h"
#include "core/PublicaWeb.h"
#include "core/data/DataSet.h"
#include "core/data/DatabaseError.h"
#include "core/data/WorkFolder.h"
#include "core/report/PreviaRelatorio.h"
#include "core/report/Relatorio.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

// The function-local static is built on the first call, so a handler can be plugged in at any
// point of start-up; the reference returned lets DefineMostraPrevia replace it.
std::function<void(TRelatorio&)>& mostraPrevia() {
    static std::function<void(TRelatorio&)> f;
    return f;
}

void previa(TRelatorio& relatorio) {
    if (mostraPrevia()) {
        mostraPrevia()(relatorio);
        return;
    }
    TPreviaRelatorio dialogo(relatorio);
    dialogo.exec();
}

// The widgets that show the report's rows stay where they are while the report walks them, and
// follow the cursor again afterwards, also when printing fails.
class ControlesCongelados {
public:
    // m_dados stays null when the flag is off or the dataset is missing, closed or empty; the
    // destructor then does nothing, so DisableControls and EnableControls stay paired.
    ControlesCongelados(TDataSet* dados, bool congela)
        : m_dados(congela && dados && dados->Active() && !dados->IsEmpty() ? dados : nullptr) {
        if (m_dados)
            m_dados->DisableControls();
    }
    ~ControlesCongelados() {
        if (m_dados)
            m_dados->EnableControls();
    }
    ControlesCongelados(const ControlesCongelados&) = delete;
    ControlesCongelados& operator=(const ControlesCongelados&) = delete;

private:
    TDataSet* m_dados;
};

} // namespace

void DefineMostraPrevia(std::function<void(TRelatorio&)> mostra) {
    mostraPrevia() = std::move(mostra);
}

int GravaPDF(TRelatorio& relatorio, const QString& arquivo, bool pdfA) {
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly))
        throw EDatabaseError(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, saida.errorString()));
    int paginas = 0;
    {
        // The writer has a block of its own so that it is destroyed, and the PDF finished, before
        // commit renames the file. If Imprime throws, commit is not reached and QSaveFile drops
        // its temporary, leaving an earlier file as it was.
        QPdfWriter pdf(&saida);
        pdf.setResolution(600);
        pdf.setCreator(QStringLiteral("VORM"));
        pdf.setTitle(relatorio.Nome);
        if (pdfA)
            pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        paginas = relatorio.Imprime(pdf);
    }
    if (!saida.commit())
        throw EDatabaseError(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, saida.errorString()));
    return paginas;
}

void ExportaRelatorio(TRelatorio& relatorio, const QString& dispositivo, const QString& arquivo,
                      bool ASalvaPDF) {
    if (dispositivo.compare(QStringLiteral("PDF"), Qt::CaseInsensitive) == 0)
        GravaPDF(relatorio, arquivo);
    else
        previa(relatorio);
    if (ASalvaPDF)
        GravaPDF(relatorio, arquivo);
}

void ImprimeRelatorio(TRelatorio& relatorio, const QString& arquivo, const QString&, const QString&,
                      bool congela) {
    // This has to be a named object: it lives until the function returns, so the controls follow
    // the cursor again only after the PDF or the preview is done.
    const ControlesCongelados congelados(relatorio.Dados, congela);
    if (!arquivo.trimmed().isEmpty())
        GravaPDF(relatorio, arquivo.trimmed(), true);
    else
        previa(relatorio);
}

void SALVA_WEB(const QString& ENTIDADE, const QString& SIGLA, const QString& SUBGRUPO, const QString& TITULO,
               const QString& PERIODO, TRelatorio& relatorio) {
    if (!DM || !DmCadastros || !PodeSalvarWeb(DM->Conexao))
        return;
    TPedidoDialogo pedido;
    pedido.texto = QStringLiteral("Deseja publicar ou republicar esse relatório no Portal da Transparência?");
    pedido.titulo = QStringLiteral("PUBLICAR WEB ?");
    pedido.tipo = TMsgDlgType::mtConfirmation;
    pedido.botoes = mbYesNo;
    pedido.padrao = mrNo;
    if (MostraDialogo(pedido) != mrYes)
        return;
    // MEXER is read below, and EMPRESA too when ENTIDADE is empty, so the client query must be
    // open by now.
    if (!DM->qrCliente.Active())
        DM->qrCliente.Open();
    const QString entidade = ENTIDADE.isEmpty() ? DM->qrCliente.FieldByName("EMPRESA").AsString() : ENTIDADE;
    // The PDF is made in a folder of its own and removed with it once stored.
    QTemporaryDir pasta(QDir(PastaTrabalho()).filePath(QStringLiteral("publica_XXXXXX")));
    const QString arquivo = pasta.filePath(SIGLA + QStringLiteral(".PDF"));
    // The "PDF" device avoids the preview, and false keeps the file from being written twice. A
    // write error raises here, before the portal call.
    ExportaRelatorio(relatorio, QStringLiteral("PDF"), arquivo, false);
    SalvaRelatorioWeb(DM->qrCliente.FieldByName("MEXER").AsString(), entidade, QStringLiteral("PRESTACAO"),
                      QString(), DmCadastros->DSTABWEB, DmCadastros->SQL_TAB_TRANSP_WEB, arquivo, PERIODO,
                      TITULO, SIGLA, SUBGRUPO);
}
