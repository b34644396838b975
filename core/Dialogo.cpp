#include "core/Dialogo.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <utility>

namespace {

TRespondeDialogo& respondeDialogo() {
    static TRespondeDialogo f;
    return f;
}

TRespondeEntrada& respondeEntrada() {
    static TRespondeEntrada f;
    return f;
}

struct Botao {
    TMsgDlgBtn flag;
    QMessageBox::StandardButton qt;
    int resultado;
};

constexpr Botao kBotoes[] = {
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},
    {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
    {mbAll, QMessageBox::YesToAll, mrAll},
    {mbNoToAll, QMessageBox::NoToAll, mrNoToAll},
    {mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
    {mbClose, QMessageBox::Close, mrClose},
};

int botaoPadrao(const TPedidoDialogo& p) {
    if (p.padrao != mrNone)
        return p.padrao;
    for (const Botao& b : kBotoes)
        if (p.botoes & b.flag)
            return b.resultado;
    return mrOk;
}

bool temInterface() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

QString TituloDialogo(TMsgDlgType tipo) {
    switch (tipo) {
    case TMsgDlgType::mtWarning:
        return QStringLiteral("Aviso");
    case TMsgDlgType::mtError:
        return QStringLiteral("Erro");
    case TMsgDlgType::mtInformation:
        return QStringLiteral("Informação");
    case TMsgDlgType::mtConfirmation:
        return QStringLiteral("Confirmação");
    case TMsgDlgType::mtCustom:
        break;
    }
    return QCoreApplication::applicationName();
}

void DefineRespondeDialogo(TRespondeDialogo responde) {
    respondeDialogo() = std::move(responde);
}

int MostraDialogo(const TPedidoDialogo& pedido) {
    if (respondeDialogo())
        return respondeDialogo()(pedido);
    if (!temInterface()) {
        QString linha = pedido.texto;
        linha.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        std::fprintf(stderr, "[%s] %s\n", pedido.titulo.toUtf8().constData(), linha.toUtf8().constData());
        return botaoPadrao(pedido);
    }
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(pedido.titulo);
    box.setText(pedido.texto);
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    if (pedido.comIcone) {
        switch (pedido.tipo) {
        case TMsgDlgType::mtWarning:
            icone = QMessageBox::Warning;
            break;
        case TMsgDlgType::mtError:
            icone = QMessageBox::Critical;
            break;
        case TMsgDlgType::mtInformation:
            icone = QMessageBox::Information;
            break;
        case TMsgDlgType::mtConfirmation:
            icone = QMessageBox::Question;
            break;
        case TMsgDlgType::mtCustom:
            break;
        }
    }
    box.setIcon(icone);
    // One Qt button per flag; "All" and "Yes to all" share Qt's button, so "All" gets its own.
    std::vector<std::pair<QAbstractButton*, int>> botoes;
    const int padrao = botaoPadrao(pedido);
    for (const Botao& b : kBotoes) {
        if (!(pedido.botoes & b.flag))
            continue;
        QAbstractButton* botao = b.flag == mbAll
                                     ? box.addButton(QStringLiteral("Todos"), QMessageBox::AcceptRole)
                                     : box.addButton(b.qt);
        botoes.emplace_back(botao, b.resultado);
        if (b.resultado == padrao)
            if (auto* pb = qobject_cast<QPushButton*>(botao))
                box.setDefaultButton(pb);
    }
    if (botoes.empty())
        botoes.emplace_back(box.addButton(QMessageBox::Ok), mrOk);
    box.exec();
    for (const auto& [botao, resultado] : botoes)
        if (box.clickedButton() == botao)
            return resultado;
    // Closed with Escape or the window's close button.
    return (pedido.botoes & mbCancel) ? mrCancel : (pedido.botoes & mbNo) ? mrNo : mrCancel;
}

void DefineRespondeEntrada(TRespondeEntrada responde) {
    respondeEntrada() = std::move(responde);
}

std::optional<QString> PedeTexto(const QString& titulo, const QString& prompt, const QString& padrao) {
    if (respondeEntrada())
        return respondeEntrada()(titulo, prompt, padrao);
    if (!temInterface())
        return std::nullopt;
    bool ok = false;
    const QString texto =
        QInputDialog::getText(QApplication::activeWindow(), titulo, prompt, QLineEdit::Normal, padrao, &ok);
    if (!ok)
        return std::nullopt;
    return texto;
}
