/*
 * Sends message and input requests to replaceable functions, so that a test or a window layer can
 * answer them without this code knowing either. A request goes to the installed responder first,
 * then to the presenter when a QApplication is running. Failing both, a message is printed and
 * takes its default button, while an input box answers as cancelled. The four functions are shared
 * by the whole process and start empty.
 */
#include "core/Dialogo.h"

#include "core/data/MotivoErro.h"

#include <QCoreApplication>

#include <cstdio>
#include <utility>

namespace {

// The static is built on the first call, so a registration made while other statics are being
// initialised still finds it ready. The reference lets the setters replace the function in place.
TRespondeDialogo& respondeDialogo() {
    static TRespondeDialogo f;
    return f;
}

TRespondeEntrada& respondeEntrada() {
    static TRespondeEntrada f;
    return f;
}

TRespondeDialogo& apresentaDialogo() {
    static TRespondeDialogo f;
    return f;
}

TRespondeEntrada& apresentaEntrada() {
    static TRespondeEntrada f;
    return f;
}

// Order matters: BotaoPadrao takes the first entry whose flag is in the set, so mbYesNo gives
// mrYes and mbOKCancel gives mrOk.
constexpr std::pair<TMsgDlgBtn, int> kResultados[] = {
    {mbYes, mrYes},           {mbNo, mrNo},       {mbOK, mrOk},
    {mbCancel, mrCancel},     {mbAbort, mrAbort}, {mbRetry, mrRetry},
    {mbIgnore, mrIgnore},     {mbAll, mrAll},     {mbNoToAll, mrNoToAll},
    {mbYesToAll, mrYesToAll}, {mbClose, mrClose},
};

bool temInterface() {
    // Asked by class name: the core does not link the widgets library.
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->inherits("QApplication");
}

} // namespace

int BotaoPadrao(const TPedidoDialogo& p) {
    if (p.padrao != mrNone)
        return p.padrao;
    for (const auto& [flag, resultado] : kResultados)
        if (p.botoes & flag)
            return resultado;
    // Reached only when the set holds none of the flags in the table, such as 0.
    return mrOk;
}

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

// Handing back the former responder lets a caller restore it afterwards.
TRespondeDialogo DefineRespondeDialogo(TRespondeDialogo responde) {
    return std::exchange(respondeDialogo(), std::move(responde));
}

void DefineApresentaDialogo(TRespondeDialogo apresenta) {
    apresentaDialogo() = std::move(apresenta);
}

void DefineApresentaEntrada(TRespondeEntrada apresenta) {
    apresentaEntrada() = std::move(apresenta);
}

int MostraDialogo(const TPedidoDialogo& pedido) {
    // A reason the system or the engine gave in English reaches the user in Portuguese, whichever
    // routine built the message.
    TPedidoDialogo p = pedido;
    // Done before the route is chosen, so a responder sees the translated text too.
    p.texto = MotivoEmPortugues(pedido.texto);
    if (respondeDialogo())
        return respondeDialogo()(p);
    return ApresentaDialogo(p);
}

// Does not consult the responder, so a responder may call it to show the real box without coming
// back to itself.
int ApresentaDialogo(const TPedidoDialogo& pedido) {
    if (temInterface() && apresentaDialogo())
        return apresentaDialogo()(pedido);
    return EscreveDialogo(pedido);
}

int EscreveDialogo(const TPedidoDialogo& pedido) {
    QString linha = pedido.texto;
    // A lone carriage return would make a terminal write each line over the one before.
    linha.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stderr, "[%s] %s\n", pedido.titulo.toUtf8().constData(), linha.toUtf8().constData());
    return BotaoPadrao(pedido);
}

TMsgDlgType TipoDoIcone(TIconeMensagem icone) {
    switch (icone) {
    case TIconeMensagem::Erro:
        return TMsgDlgType::mtError;
    case TIconeMensagem::Aviso:
        return TMsgDlgType::mtWarning;
    case TIconeMensagem::Informacao:
        break;
    }
    return TMsgDlgType::mtInformation;
}

// Not a full inverse of TipoDoIcone: mtConfirmation gives Informacao, which maps back to
// mtInformation.
TIconeMensagem IconeDoTipo(TMsgDlgType tipo) {
    switch (tipo) {
    case TMsgDlgType::mtError:
        return TIconeMensagem::Erro;
    case TMsgDlgType::mtWarning:
        return TIconeMensagem::Aviso;
    default:
        return TIconeMensagem::Informacao;
    }
}

void MostraMensagem(const QString& texto, const QString& titulo, TIconeMensagem icone) {
    TPedidoDialogo p;
    p.texto = texto;
    p.titulo = titulo;
    p.tipo = TipoDoIcone(icone);
    p.simples = true;
    MostraDialogo(p);
}

void DefineRespondeEntrada(TRespondeEntrada responde) {
    respondeEntrada() = std::move(responde);
}

std::optional<QString> PedeTexto(const QString& titulo, const QString& prompt, const QString& padrao) {
    if (respondeEntrada())
        return respondeEntrada()(titulo, prompt, padrao);
    if (temInterface() && apresentaEntrada())
        return apresentaEntrada()(titulo, prompt, padrao);
    // The default text is not returned here: nobody confirmed it, so the caller sees a cancelled
    // box.
    return std::nullopt;
}
