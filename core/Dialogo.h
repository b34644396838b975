#pragma once
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Every message box and input box of the module goes through here, the plain ones included. Tests install a responder that
// answers as the user would (and records what was asked); otherwise the dialog kit (core/ui) that
// the program plugs in at start shows the real box.

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Button sets are or-ed flags.
enum TMsgDlgBtn : int {
    mbYes = 1 << 0,
    mbNo = 1 << 1,
    mbOK = 1 << 2,
    mbCancel = 1 << 3,
    mbAbort = 1 << 4,
    mbRetry = 1 << 5,
    mbIgnore = 1 << 6,
    mbAll = 1 << 7,
    mbNoToAll = 1 << 8,
    mbYesToAll = 1 << 9,
    mbClose = 1 << 10,
};
using TMsgDlgButtons = int;
inline constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
inline constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

// Modal results: what a dialog answers, in the numbering the suite's forms use.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
    mrClose = 11,
};

// A button of the box's own: its caption and the modal result it answers. With a left position
// and a width it stands where they say (the box lays the others out itself).
struct TBotaoDialogo {
    QString legenda;
    int resultado = mrNone;
    int esquerda = -1;
    int largura = 0;
    bool cursorMao = false; // the hand cursor over it
};

struct TPedidoDialogo {
    QString texto;
    QString titulo;
    TMsgDlgType tipo = TMsgDlgType::mtInformation;
    TMsgDlgButtons botoes = mbOK;
    // Modal result of the default button; mrNone: the first button of the set.
    int padrao = mrNone;
    // False: no icon whatever the type.
    bool comIcone = true;
    // Buttons of the box's own, in this order, shown instead of those of `botoes` (the set still
    // decides what Escape answers).
    std::vector<TBotaoDialogo> botoesProprios = {};
    // A plain message box (MostraMensagem): an OK button under the caller's title.
    bool simples = false;
};

// Title of the standard message dialog of a type ("Aviso", "Erro", "Informação", "Confirmação").
QString TituloDialogo(TMsgDlgType tipo);

using TRespondeDialogo = std::function<int(const TPedidoDialogo&)>;
// Replaces the message box (empty: back to the real one); answers the responder it replaces.
TRespondeDialogo DefineRespondeDialogo(TRespondeDialogo responde);
// Shows the box and answers the modal result of the button pressed. Without a running GUI, or
// before the dialog kit is plugged in, the text goes to the standard error stream and the answer is
// the default button.
int MostraDialogo(const TPedidoDialogo& pedido);
// What shows a request when no responder answers: the dialog kit's box under a running GUI,
// otherwise EscreveDialogo.
int ApresentaDialogo(const TPedidoDialogo& pedido);
// What a program without a window does with a request: the text on the standard error stream, the
// default button as the answer.
int EscreveDialogo(const TPedidoDialogo& pedido);

// A plain message box with an OK button: the caller's title, the icon of its kind.
enum class TIconeMensagem { Informacao, Aviso, Erro };
void MostraMensagem(const QString& texto, const QString& titulo = QStringLiteral("Atenção"),
                    TIconeMensagem icone = TIconeMensagem::Informacao);
TMsgDlgType TipoDoIcone(TIconeMensagem icone);
TIconeMensagem IconeDoTipo(TMsgDlgType tipo);

// Modal result of the default button of a request (its `padrao`, else the first button of the set).
int BotaoPadrao(const TPedidoDialogo& pedido);

// Input box: caption, prompt and default text; answers the typed text, or nothing when cancelled.
using TRespondeEntrada = std::function<std::optional<QString>(const QString& titulo, const QString& prompt,
                                                              const QString& padrao)>;
void DefineRespondeEntrada(TRespondeEntrada responde);
std::optional<QString> PedeTexto(const QString& titulo, const QString& prompt, const QString& padrao);

// What shows the real boxes when no responder answers: the dialog kit plugs itself in here (the core
// cannot link the kit, which builds on it). Empty: no real box, as without a GUI.
void DefineApresentaDialogo(TRespondeDialogo apresenta);
void DefineApresentaEntrada(TRespondeEntrada apresenta);
