#include "generators/common/ErrosGeracao.h"

#include "core/data/FileCase.h"
#include "core/data/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <stdexcept>

namespace {
const QString kNomeArquivo = QStringLiteral("LOG_ERROS.XML");

// Texts keep their trailing blanks (the empty-tag error ends with two); only the width is cut.
QString corta(const QString& s, int n) {
    return s.left(n);
}
} // namespace

TErrosGeracao::TErrosGeracao() {
    m_cds.Name = QStringLiteral("cdsXMLErros");
}

QString TErrosGeracao::Arquivo() const {
    const QString pasta = Pasta.isEmpty() ? PastaTrabalho() : Pasta;
    return FileCase::find(pasta, kNomeArquivo);
}

void TErrosGeracao::defineCampos() {
    m_cds.Close();
    m_cds.ClearFieldDefs();
    m_cds.AddFieldDef(QStringLiteral("SEQ"), TFieldType::ftInteger);
    m_cds.AddFieldDef(QStringLiteral("STATUS"), TFieldType::ftFixedChar, 1);
    m_cds.AddFieldDef(QStringLiteral("TIPO"), TFieldType::ftString, 60);
    m_cds.AddFieldDef(QStringLiteral("ID"), TFieldType::ftString, 60);
    m_cds.AddFieldDef(QStringLiteral("ERRO"), TFieldType::ftString, 256);
    m_cds.AddFieldDef(QStringLiteral("SOLUCAO"), TFieldType::ftMemo);
}

void TErrosGeracao::CriaCDSErros() {
    const QString arquivo = Arquivo();
    const QDir pasta(QFileInfo(arquivo).absolutePath());
    defineCampos();
    m_cds.CreateDataSet();
    iniciaLinhas();
    // The new empty log replaces the old one whole (always the upper-case spelling); a failed write
    // keeps the old file and ends here.
    m_cds.SaveToFile(pasta.filePath(kNomeArquivo));
    // Every other spelling of the name goes: a file left by another program must not be read later.
    for (const QString& nome : pasta.entryList(QDir::Files | QDir::Hidden))
        if (nome != kNomeArquivo && nome.compare(kNomeArquivo, Qt::CaseInsensitive) == 0 &&
            !QFile::remove(pasta.filePath(nome)))
            throw std::runtime_error(QStringLiteral("Não foi possível apagar o arquivo %1")
                                         .arg(pasta.filePath(nome))
                                         .toStdString());
}

void TErrosGeracao::iniciaLinhas() {
    m_chaves.clear();
    // Rows are added unsorted (adding stays linear); the order is set once they are read.
    m_cds.setIndexFieldNames(QString());
}

TClientDataSet& TErrosGeracao::Dados() {
    if (m_cds.Active() && m_cds.IndexFieldNames().isEmpty())
        m_cds.setIndexFieldNames(QStringLiteral("SEQ;ID"));
    return m_cds;
}

bool TErrosGeracao::AdicionaErro(int seq, const QString& tipo, const QString& id, const QString& erro,
                                 const QString& solucao) {
    if (!m_cds.Active()) {
        defineCampos();
        m_cds.CreateDataSet();
        iniciaLinhas();
    }
    const QString t = corta(tipo, 60), i = corta(id, 60), e = corta(erro, 256);
    // One row per distinct problem: the key holds every column, separated by a character no text has.
    const QChar sep(0x1F);
    const QString chave = QString::number(seq) + sep + t + sep + i + sep + e + sep + solucao;
    if (m_chaves.contains(chave))
        return false;
    if (m_chaves.isEmpty() && m_cds.RecordCount() > 0) {
        // Rows loaded from a file: they count as already there.
        for (m_cds.First(); !m_cds.Eof(); m_cds.Next())
            m_chaves.insert(m_cds.FieldByName("SEQ").AsString() + sep + m_cds.FieldByName("TIPO").AsString() + sep +
                            m_cds.FieldByName("ID").AsString() + sep + m_cds.FieldByName("ERRO").AsString() + sep +
                            m_cds.FieldByName("SOLUCAO").AsString());
        if (m_chaves.contains(chave))
            return false;
    }
    if (!m_cds.IndexFieldNames().isEmpty())
        m_cds.setIndexFieldNames(QString());
    m_chaves.insert(chave);
    // Columns in the order defineCampos creates them.
    m_cds.Append();
    m_cds.Fields(0).setAsInteger(seq);
    static const QString kStatus = QStringLiteral("E");
    m_cds.Fields(1).setAsString(kStatus);
    m_cds.Fields(2).setAsString(t);
    m_cds.Fields(3).setAsString(i);
    m_cds.Fields(4).setAsString(e);
    m_cds.Fields(5).setAsString(solucao);
    m_cds.Post();
    return true;
}

void TErrosGeracao::Salva() {
    if (!m_cds.Active()) {
        defineCampos();
        m_cds.CreateDataSet();
    }
    const QString arquivo = Arquivo();
    m_cds.SaveToFile(arquivo);
}

void TErrosGeracao::Carrega() {
    const QString arquivo = Arquivo();
    if (!QFile::exists(arquivo))
        throw std::runtime_error(
            QStringLiteral("Arquivo não encontrado: %1").arg(arquivo).toUtf8().toStdString());
    m_cds.Close();
    m_cds.LoadFromFile(arquivo);
    m_chaves.clear();
    m_cds.setIndexFieldNames(QStringLiteral("TIPO;ID"));
}

namespace {
struct Bloco {
    bool grupo = false; // group header, else one detail row
    QString tipo, id, erro, solucao;
    double altura = 0;
    int grupoIndex = 0;
};
} // namespace

void TErrosGeracao::Imprime(const Cabecalho& cab, const QString& pdf) {
    Carrega();
    if (!pdf.isEmpty()) {
        QPdfWriter w(pdf);
        w.setResolution(300);
        w.setPageLayout(QPageLayout(QPageSize(QSizeF(210, 279.4), QPageSize::Millimeter),
                                    QPageLayout::Portrait, QMarginsF(5.08, 2.54, 5.08, 2.54),
                                    QPageLayout::Millimeter));
        w.setTitle(QStringLiteral("RELATORIO DE ERROS TCE-RO"));
        desenha(w, cab);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(210, 279.4), QPageSize::Millimeter),
                                      QPageLayout::Portrait, QMarginsF(5.08, 2.54, 5.08, 2.54),
                                      QPageLayout::Millimeter));
    QPrintPreviewDialog preview(&printer);
    preview.setWindowState(Qt::WindowMaximized);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [this, &cab](QPrinter* p) { desenha(*p, cab); });
    preview.exec();
}

void TErrosGeracao::desenha(QPagedPaintDevice& dev, const Cabecalho& cab) {
    QPainter p(&dev);
    const double dpi = dev.logicalDpiY();
    const auto mm = [dpi](double v) { return v * dpi / 25.4; };
    const QRectF area(0, 0, dev.width(), dev.height());

    QFont normal(QStringLiteral("Arial"));
    normal.setPointSizeF(8);
    QFont negrito = normal;
    negrito.setBold(true);
    QFont titulo = negrito;
    titulo.setPointSizeF(11);
    const QFontMetricsF fmN(normal, &dev), fmB(negrito, &dev), fmT(titulo, &dev);
    const double linha = fmN.height();
    const double rotulo = mm(22);
    const double larguraTexto = area.width() - rotulo;
    const auto alturaTexto = [&](const QString& s) {
        return fmN.boundingRect(QRectF(0, 0, larguraTexto, 1e9), Qt::TextWordWrap, s).height();
    };

    // Rows ordered by TIPO, ID; one header per TIPO.
    std::vector<Bloco> blocos;
    QString tipoAtual;
    bool primeiro = true;
    int grupo = -1;
    for (m_cds.First(); !m_cds.Eof(); m_cds.Next()) {
        const QString tipo = m_cds.FieldByName("TIPO").AsString();
        if (primeiro || tipo != tipoAtual) {
            Bloco g;
            g.grupo = true;
            g.tipo = tipo;
            g.id = m_cds.FieldByName("ID").AsString();
            g.altura = fmB.height() * 1.6;
            g.grupoIndex = ++grupo;
            blocos.push_back(g);
            tipoAtual = tipo;
            primeiro = false;
        }
        Bloco d;
        d.erro = m_cds.FieldByName("ERRO").AsString();
        d.solucao = m_cds.FieldByName("SOLUCAO").AsString();
        d.solucao.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        d.altura = alturaTexto(d.erro) + alturaTexto(d.solucao) + linha * 0.6;
        d.grupoIndex = grupo;
        blocos.push_back(d);
    }

    const double alturaCabecalho = fmB.height() + 3 * linha + fmT.height() + linha;
    const double util = area.height() - alturaCabecalho;

    // Pages: a group starts a new page when it does not fit on the rest of the current one.
    std::vector<int> paginaDe(blocos.size(), 0);
    int pagina = 0;
    double y = 0;
    for (size_t i = 0; i < blocos.size(); ++i) {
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
            p.drawRect(r);
            p.drawText(r.adjusted(mm(1), 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       QStringLiteral("ARQUIVO: ") + b.tipo);
            p.drawText(r.adjusted(area.width() * 0.6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       QStringLiteral("ID: ") + b.id);
        } else {
            p.setFont(negrito);
            p.drawText(QRectF(0, top, rotulo, linha), Qt::AlignLeft, QStringLiteral("ERRO:"));
            p.setFont(normal);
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
