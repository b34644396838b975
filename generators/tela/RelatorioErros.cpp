/*
 * Lays out the generation's error log as a paged report and sends it to a PDF file or a print
 * preview. ImprimirErros gathers the header and the group style from the generator, and Imprime
 * loads the log and chooses the output. Both outputs end in Desenha, which first measures the
 * blocks and assigns them to pages, then draws them. The log must be loaded and the page layout
 * set before Desenha runs, since it reads the device's size and resolution on entry.
 */
#include "generators/tela/RelatorioErros.h"

#include "core/data/ClientDataSet.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "generators/common/ErrosGeracao.h"
#include "generators/common/GeradorBase.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <vector>

namespace RelatorioErros {

namespace {
// One vertical slice of the report, with altura in device units. A group header fills tipo and id,
// a detail row fills erro and solucao, and both carry the same grupoIndex so that the group's
// total height can be added up.
struct Bloco {
    bool grupo = false; // group header, else one detail row
    QString tipo, id, erro, solucao;
    double altura = 0;
    int grupoIndex = 0;
};
} // namespace

Cabecalho LeCabecalho(TFDConnection* conexao, const QString& mexer) {
    Cabecalho cab;
    // Set before the connection is checked, so the exercise is printed even when the client's data
    // cannot be read.
    cab.Mexer = mexer;
    if (!conexao || !conexao->Connected())
        return cab;
    TFDQuery q(conexao);
    q.setSQL(QStringLiteral("SELECT CLNT1, ENDERE, CGC FROM CADCLI WHERE DB = :DB"));
    q.ParamByName("DB").setAsInteger(TClientDataSet::NumeroDB());
    q.Open();
    if (!q.IsEmpty()) {
        cab.CLNT1 = q.FieldByName("CLNT1").AsString();
        cab.ENDERE = q.FieldByName("ENDERE").AsString();
        cab.CGC = q.FieldByName("CGC").AsString();
    }
    q.Close();
    return cab;
}

QColor CorFaixaGrupo() {
    return QColor(192, 220, 192);
}

QPageLayout Pagina() {
    return QPageLayout(QPageSize(QSizeF(210, 279.4), QPageSize::Millimeter), QPageLayout::Portrait,
                       QMarginsF(5.08, 2.54, 5.08, 2.54), QPageLayout::Millimeter);
}

void Desenha(TErrosGeracao& log, const Cabecalho& cab, QPagedPaintDevice& dev, Grupo grupo) {
    TClientDataSet& cds = log.Dados();
    QPainter p(&dev);
    const double dpi = dev.logicalDpiY();
    // Millimetres to device units: at 300 dpi the 22 mm label column takes 22 * 300 / 25.4, about
    // 260 units.
    const auto mm = [dpi](double v) { return v * dpi / 25.4; };
    const QRectF area(0, 0, dev.width(), dev.height());

    QFont normal(QStringLiteral("Arial"));
    normal.setPointSizeF(8);
    QFont negrito = normal;
    negrito.setBold(true);
    QFont titulo = negrito;
    titulo.setPointSizeF(11);
    // Measured against the device, not the screen: the heights must match what the painter draws
    // at that resolution, or the page breaks would drift from the text.
    const QFontMetricsF fmN(normal, &dev), fmB(negrito, &dev), fmT(titulo, &dev);
    const double linha = fmN.height();
    const double rotulo = mm(22);
    const double larguraTexto = area.width() - rotulo;
    const auto alturaTexto = [&](const QString& s) {
        // The rectangle is practically unlimited in height, so the result is the full height of
        // the text wrapped at that width.
        return fmN.boundingRect(QRectF(0, 0, larguraTexto, 1e9), Qt::TextWordWrap, s).height();
    };

    // Rows ordered by TIPO, ID; one header per TIPO.
    std::vector<Bloco> blocos;
    QString tipoAtual;
    bool primeiro = true;
    int grupoAtual = -1;
    for (cds.First(); !cds.Eof(); cds.Next()) {
        const QString tipo = cds.FieldByName("TIPO").AsString();
        // A header opens whenever TIPO changes, so rows of one TIPO must be adjacent. The primeiro
        // flag covers a first row with an empty TIPO, which would otherwise equal the initial
        // tipoAtual and get no header.
        if (primeiro || tipo != tipoAtual) {
            Bloco g;
            g.grupo = true;
            g.tipo = tipo;
            g.id = cds.FieldByName("ID").AsString();
            g.altura = fmB.height() * 1.6;
            g.grupoIndex = ++grupoAtual;
            blocos.push_back(g);
            tipoAtual = tipo;
            primeiro = false;
        }
        Bloco d;
        d.erro = cds.FieldByName("ERRO").AsString();
        d.solucao = cds.FieldByName("SOLUCAO").AsString();
        // The pair goes first so that it becomes one line break; replacing the lone carriage
        // return first would turn it into two.
        d.solucao.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        // The extra 0.6 of a line leaves room for the separator, drawn 0.3 of a line above the
        // block's end.
        d.altura = alturaTexto(d.erro) + alturaTexto(d.solucao) + linha * 0.6;
        d.grupoIndex = grupoAtual;
        blocos.push_back(d);
    }

    // Must add up to what the cabecalho lambda draws: the bold client line, three normal lines,
    // the title, and one more line with the rule halfway down.
    const double alturaCabecalho = fmB.height() + 3 * linha + fmT.height() + linha;
    const double util = area.height() - alturaCabecalho;

    // Pages: a group starts a new page when it does not fit on the rest of the current one.
    std::vector<int> paginaDe(blocos.size(), 0);
    int pagina = 0;
    double y = 0;
    for (size_t i = 0; i < blocos.size(); ++i) {
        // The whole group is weighed at its header. With util 1000 and y 700, a group of 400 moves
        // to the next page. The y > 0 test keeps a group taller than a page from leaving a blank
        // page before it; its detail rows then break one by one, without repeating the group
        // header.
        if (blocos[i].grupo) {
            double total = 0;
            for (size_t k = i; k < blocos.size() && blocos[k].grupoIndex == blocos[i].grupoIndex; ++k)
                total += blocos[k].altura;
            if (y > 0 && y + total > util) {
                ++pagina;
                y = 0;
            }
        } else if (y > 0 && y + blocos[i].altura > util) {
            ++pagina;
            y = 0;
        }
        paginaDe[i] = pagina;
        y += blocos[i].altura;
    }
    // An empty log still gives one page, with the header and "Página 1 de 1".
    const int paginas = pagina + 1;

    const auto cabecalho = [&](int n) {
        double yy = 0;
        p.setFont(negrito);
        p.drawText(QRectF(0, yy, area.width(), fmB.height()), Qt::AlignLeft, cab.CLNT1);
        p.drawText(QRectF(0, yy, area.width(), fmB.height()), Qt::AlignRight,
                   QStringLiteral("Página %1 de %2").arg(n + 1).arg(paginas));
        yy += fmB.height();
        p.setFont(normal);
        p.drawText(QRectF(0, yy, area.width(), linha), Qt::AlignLeft, cab.ENDERE);
        yy += linha;
        p.drawText(QRectF(0, yy, area.width(), linha), Qt::AlignLeft, cab.CGC);
        yy += linha;
        p.drawText(QRectF(0, yy, area.width(), linha), Qt::AlignLeft,
                   QStringLiteral("Exercício: ") + cab.Mexer);
        yy += linha;
        p.setFont(titulo);
        p.drawText(QRectF(0, yy, area.width(), fmT.height()), Qt::AlignHCenter,
                   QStringLiteral("RELATORIO DE ERROS TCE-RO"));
        yy += fmT.height();
        p.drawLine(QPointF(0, yy + linha / 2), QPointF(area.width(), yy + linha / 2));
    };

    // The device already starts on its first page, so newPage is called only on a change. Page
    // numbers rise by at most one per block, so one call is enough, and y restarts just as in the
    // measuring pass.
    int atual = 0;
    cabecalho(0);
    y = 0;
    for (size_t i = 0; i < blocos.size(); ++i) {
        if (paginaDe[i] != atual) {
            dev.newPage();
            atual = paginaDe[i];
            cabecalho(atual);
            y = 0;
        }
        const double top = alturaCabecalho + y;
        const Bloco& b = blocos[i];
        if (b.grupo) {
            p.setFont(negrito);
            const QRectF r(0, top + linha * 0.2, area.width(), fmB.height() * 1.3);
            if (grupo == Grupo::FaixaVerde)
                p.fillRect(r, CorFaixaGrupo());
            else
                p.drawRect(r);
            p.drawText(r.adjusted(mm(1), 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       QStringLiteral("ARQUIVO: ") + b.tipo);
            if (grupo == Grupo::Moldura)
                p.drawText(r.adjusted(area.width() * 0.6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                           QStringLiteral("ID: ") + b.id);
        } else {
            p.setFont(negrito);
            p.drawText(QRectF(0, top, rotulo, linha), Qt::AlignLeft, QStringLiteral("ERRO:"));
            p.setFont(normal);
            // Measured by the same function as the block's height, so the solution starts right
            // below the wrapped error and ends within the space reserved for it.
            const double hErro = alturaTexto(b.erro);
            p.drawText(QRectF(rotulo, top, larguraTexto, hErro), Qt::TextWordWrap, b.erro);
            p.setFont(negrito);
            p.drawText(QRectF(0, top + hErro, rotulo, linha), Qt::AlignLeft, QStringLiteral("SOLUÇÃO: "));
            p.setFont(normal);
            p.drawText(QRectF(rotulo, top + hErro, larguraTexto, alturaTexto(b.solucao)), Qt::TextWordWrap,
                       b.solucao);
            const double fim = top + b.altura - linha * 0.3;
            p.drawLine(QPointF(0, fim), QPointF(area.width(), fim));
        }
        y += b.altura;
    }
}

void ImprimeEm(QPrinter& printer, TErrosGeracao& log, const Cabecalho& cab, Grupo grupo) {
    // The print dialog puts the printer's default page back (US Letter on most systems); the
    // report is laid out for its own page and margins.
    printer.setPageLayout(Pagina());
    Desenha(log, cab, printer, grupo);
}

std::unique_ptr<QPrintPreviewDialog> CriaPreview(QPrinter& printer, TErrosGeracao& log, const Cabecalho& cab,
                                                 QWidget* pai, Grupo grupo) {
    printer.setPageLayout(Pagina());
    auto preview = std::make_unique<QPrintPreviewDialog>(&printer, pai);
    preview->setWindowState(Qt::WindowMaximized);
    // The preview asks for a repaint whenever it needs the pages again, and each time the log is
    // walked from its first row. The log is held by reference and must outlive the dialog, as must
    // the printer; the header is copied.
    QObject::connect(preview.get(), &QPrintPreviewDialog::paintRequested,
                     [&log, cab, grupo](QPrinter* p) { ImprimeEm(*p, log, cab, grupo); });
    // Opens at the report's real size, not shrunk to the window.
    if (auto* widget = preview->findChild<QPrintPreviewWidget*>()) {
        widget->setZoomMode(QPrintPreviewWidget::CustomZoom);
        widget->setZoomFactor(1.0);
    }
    return preview;
}

void Imprime(TErrosGeracao& log, const Cabecalho& cab, const QString& pdf, QWidget* pai, Grupo grupo) {
    if (!pdf.isEmpty()) {
        // Fails before a file is begun when the log is missing.
        log.Carrega();
        QPdfWriter w(pdf);
        // Set before drawing because Desenha derives its millimetre scale and font metrics from
        // the device's resolution.
        w.setResolution(300);
        w.setPageLayout(Pagina());
        w.setTitle(QStringLiteral("RELATORIO DE ERROS TCE-RO"));
        Desenha(log, cab, w, grupo);
        return;
    }
    log.Carrega();
    // Declared before the preview, so it is destroyed after the dialog that points to it.
    QPrinter printer(QPrinter::HighResolution);
    const std::unique_ptr<QPrintPreviewDialog> preview = CriaPreview(printer, log, cab, pai, grupo);
    preview->exec();
}

} // namespace RelatorioErros

void ImprimirErros(TGeradorBase& gerador, const QString& pdf, QWidget* pai) {
    // An exercise of zero or less is passed as empty text, so the header line shows no year
    // instead of "0".
    const RelatorioErros::Cabecalho cab =
        RelatorioErros::LeCabecalho(gerador.Conexao(), gerador.m_pedido.exercicio > 0
                                                           ? QString::number(gerador.m_pedido.exercicio)
                                                           : QString());
    const RelatorioErros::Grupo grupo =
        gerador.Perfil().faixa == Ate2024 ? RelatorioErros::Grupo::FaixaVerde : RelatorioErros::Grupo::Moldura;
    RelatorioErros::Imprime(gerador.cdsXMLErros, cab, pdf, pai, grupo);
}
