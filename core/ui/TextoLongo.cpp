/*
 * Builds the widget that shows a dialog's text at a fixed width. Carriage returns become line
 * feeds and long runs get break points; the text then goes into a plain-text label. The label's
 * height at that width decides whether it is returned bare or inside a scroll area 60% as tall as
 * the available screen.
 */
#include "core/ui/TextoLongo.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Long runs without a blank (paths, keys) get break opportunities, so the box wraps them instead of
// growing past the screen.
QString quebravel(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    int corrida = 0;
    for (const QChar c : texto) {
        r += c;
        corrida = c.isSpace() ? 0 : corrida + 1;
        // After 40 characters without whitespace a zero-width space goes in and the count
        // restarts: a run of 100 gets two, after characters 40 and 80.
        if (corrida >= 40) {
            r += QChar(0x200B);
            corrida = 0;
        }
    }
    return r;
}

QRect areaTela(const QWidget* w) {
    const QScreen* tela = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

QWidget* AreaTexto(QWidget* dono, const QString& texto, int largura) {
    auto* lbl = new QLabel(quebravel(QString(texto).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
    lbl->setObjectName(QStringLiteral("lblTexto"));
    lbl->setWordWrap(true);
    lbl->setTextFormat(Qt::PlainText);
    lbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbl->setFixedWidth(largura);
    const int altura = lbl->heightForWidth(largura);
    const int maxima = areaTela(dono).height() * 6 / 10;
    // The caller receives either a QLabel or a QScrollArea, without a parent in both cases, so
    // look the label up by its object name.
    if (altura <= maxima)
        return lbl;
    auto* rolagem = new QScrollArea;
    rolagem->setWidget(lbl);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setFixedSize(largura + rolagem->verticalScrollBar()->sizeHint().width(), maxima);
    return rolagem;
}
