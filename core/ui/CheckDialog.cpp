/*
 * Asks the user to confirm a text, with acceptance held back until a box is ticked, and returns
 * the answer as a bool. The constructor builds the dialog and wires the tick to the confirm button
 * and both buttons to the dialog's result; Execute runs it modally over the main window and waits
 * for it to close.
 */
#include "core/ui/CheckDialog.h"

#include "core/ui/BlockUI.h"
#include "core/ui/TextoLongo.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TFrmCheckDialog::TFrmCheckDialog(const QString& texto, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFrmCheckDialog"));
    setWindowTitle(QStringLiteral("Confirmação"));
    setMinimumWidth(484);
    auto* conteudo = new QFrame;
    conteudo->setObjectName(QStringLiteral("pnlContent"));
    conteudo->setAutoFillBackground(true);
    QPalette p = conteudo->palette();
    p.setColor(QPalette::Window, Qt::white);
    conteudo->setPalette(p);
    auto* imagem = new QLabel;
    imagem->setObjectName(QStringLiteral("imgWarning"));
    imagem->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(64, 64));
    // The result is either a container with a label named lblTexto inside or that label itself, so
    // both are tried. One of them must hold, as the label is used right after.
    QWidget* area = AreaTexto(parent, texto, 390);
    lblTexto = area->findChild<QLabel*>(QStringLiteral("lblTexto"));
    if (!lblTexto)
        lblTexto = qobject_cast<QLabel*>(area);
    lblTexto->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cbxCiente = new QCheckBox(QStringLiteral("Declaro estar ciente dos termos e condições."));
    cbxCiente->setObjectName(QStringLiteral("cbxCiente"));
    auto* linha = new QHBoxLayout;
    linha->addWidget(imagem, 0, Qt::AlignTop);
    linha->addWidget(area, 1);
    auto* corpo = new QVBoxLayout(conteudo);
    corpo->addLayout(linha);
    corpo->addWidget(cbxCiente);

    btnConfirmar = new QPushButton(QStringLiteral("Confirmar"));
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    // toggled fires on a change alone, so the state that matches the unticked box has to be set by
    // hand.
    btnConfirmar->setEnabled(false);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnConfirmar);
    rodape->addWidget(btnCancelar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(conteudo, 1);
    layout->addLayout(rodape);
    // The dialog takes the size its layout asks for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Removing the tick disables the button again.
    connect(cbxCiente, &QCheckBox::toggled, btnConfirmar, &QPushButton::setEnabled);
    connect(btnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

bool TDialogCheckConfirm::Execute(const QString& AContent) {
    TFrmCheckDialog dlg(AContent, FormPrincipal());
    // Esc and the window's close button reject the dialog too, so they give false like "Cancelar".
    return dlg.exec() == QDialog::Accepted;
}
