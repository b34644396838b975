/*
 * The window is updated synchronously, so progress appears even while the calling thread never
 * returns to the event loop.
 */
#include "core/ui/FrmAguarde.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TFrmAguarde::TFrmAguarde(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmAguarde"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedWidth(360);
    auto* l = new QVBoxLayout(this);
    label_detalhe = new QLabel(this);
    label_detalhe->setObjectName(QStringLiteral("label_detalhe"));
    label_detalhe->setAlignment(Qt::AlignCenter);
    progresso = new QProgressBar(this);
    progresso->setObjectName(QStringLiteral("progresso"));
    // An empty 0 to 0 range would switch the bar to its moving busy display.
    progresso->setRange(0, 1);
    progresso->setValue(0);
    l->addWidget(label_detalhe);
    l->addWidget(progresso);
}

void TFrmAguarde::Mostra(const QString& texto, int posicao, int maximo) {
    label_detalhe->setText(texto);
    progresso->setRange(0, qMax(1, maximo));
    // The position is held inside the range: 7 of 5 shows as 5, and a negative one as 0.
    progresso->setValue(qBound(0, posicao, qMax(1, maximo)));
    if (!isVisible())
        show();
    label_detalhe->repaint();
    progresso->repaint();
    emit Mostrado();
}
