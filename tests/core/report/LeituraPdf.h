#pragma once
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// Text of a PDF as pdftotext reads it, in reading order with the columns kept apart ("-layout");
// pages are separated by form feeds.
inline QString TextoPdf(const QString& arquivo) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), arquivo, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QStringList PaginasPdf(const QString& arquivo) {
    QStringList paginas = TextoPdf(arquivo).split(QLatin1Char('\f'));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

// The lines of a text with runs of blanks folded to one, so that columns compare as words.
inline QStringList LinhasPdf(const QString& texto) {
    QStringList linhas;
    for (QString l : texto.split(QLatin1Char('\n'))) {
        l = l.simplified();
        if (!l.isEmpty())
            linhas << l;
    }
    return linhas;
}
