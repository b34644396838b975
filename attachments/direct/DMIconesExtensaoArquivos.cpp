/*
 * Draws file-type icons in code instead of loading images: an extension is turned into an index,
 * and the index into a pixmap painted on request. IconeArquivo chains the two steps for a file
 * name. Whatever is not recognised, at either step, ends as the grey question-mark icon.
 */
#include "attachments/direct/DMIconesExtensaoArquivos.h"

#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QPainter>

namespace {
// Positions must match TExtensaoArquivo, since a position here is used as the enum value: "pdf" is
// entry 13 and PDF is 13.
const char* const kNomes[] = {"ai",  "avi", "css",  "csv", "doc",          "exe", "html", "iso",
                              "jpg", "js",  "json", "mp3", "mp4",          "pdf", "png",  "ppt",
                              "psd", "rtf", "svg",  "txt", "desconhecido", "xls", "xml",  "zip"};
} // namespace

TDMIconesExtensaoArquivos::TDMIconesExtensaoArquivos() {
    for (const char* n : kNomes)
        FArrayExtensoes << u'.' + QLatin1String(n);
}

int TDMIconesExtensaoArquivos::GetIndexExntesaoArquivo(const QString& extensao) const {
    // The leading dot is required: ".PDF" gives 13, while "pdf" without it gives 20.
    const qsizetype i = FArrayExtensoes.indexOf(extensao.toLower());
    return i < 0 ? int(TExtensaoArquivo::Desconhecido) : int(i);
}

QPixmap TDMIconesExtensaoArquivos::Icone(int indice, int tamanho) const {
    if (indice < 0 || indice >= FArrayExtensoes.size())
        indice = int(TExtensaoArquivo::Desconhecido);
    // A sheet with a coloured band and the extension's letters; each kind gets its own hue.
    QPixmap p(tamanho, tamanho);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QRectF folha(tamanho * 0.15, tamanho * 0.05, tamanho * 0.7, tamanho * 0.9);
    g.setPen(QPen(QColor(120, 120, 120), qMax(1.0, tamanho / 32.0)));
    g.setBrush(Qt::white);
    g.drawRoundedRect(folha, tamanho / 16.0, tamanho / 16.0);
    // Neighbouring indices lie 37 degrees of hue apart, wrapping at 360: pdf, index 13, gives 481
    // and so hue 121.
    const QColor cor = indice == int(TExtensaoArquivo::Desconhecido)
                           ? QColor(128, 128, 128)
                           : QColor::fromHsv((indice * 37) % 360, 200, 200);
    const QRectF faixa(tamanho * 0.05, tamanho * 0.5, tamanho * 0.9, tamanho * 0.35);
    g.setPen(Qt::NoPen);
    g.setBrush(cor);
    g.drawRect(faixa);
    const QString texto = indice == int(TExtensaoArquivo::Desconhecido)
                              ? QStringLiteral("?")
                              : FArrayExtensoes.at(indice).mid(1).toUpper();
    QFont f;
    f.setBold(true);
    f.setPixelSize(qMax(4, int(faixa.height() * 0.7)));
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(faixa, Qt::AlignCenter, texto);
    return p;
}

QPixmap TDMIconesExtensaoArquivos::IconeArquivo(const QString& nomeArquivo, int tamanho) const {
    // suffix() takes only what follows the last dot, so "a.tar.zip" gets the zip icon.
    const QString sufixo = QFileInfo(nomeArquivo).suffix();
    return Icone(sufixo.isEmpty() ? int(TExtensaoArquivo::Desconhecido)
                                  : GetIndexExntesaoArquivo(u'.' + sufixo),
                 tamanho);
}
