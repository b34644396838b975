#pragma once
#include "core/Dialogo.h"

#include <functional>

// Tests that look at the plain message boxes (MostraMensagem) apart from the other dialogs. The
// responders of tests are wrapped in SeparaMensagens: a plain box goes to what CapturaMensagens
// set, or is written on the error stream when nothing is set; every other request reaches the
// wrapped responder.

using TRecebeMensagem = std::function<void(const QString& texto, const QString& titulo, TIconeMensagem icone)>;

namespace mensagens_simples {
inline TRecebeMensagem& destino() {
    static TRecebeMensagem f;
    return f;
}
inline bool& instalouResponder() {
    static bool instalou = false;
    return instalou;
}
inline int entrega(const TPedidoDialogo& p) {
    if (!destino())
        return EscreveDialogo(p);
    destino()(p.texto, p.titulo, IconeDoTipo(p.tipo));
    return int(mrOk);
}
} // namespace mensagens_simples

inline TRespondeDialogo SeparaMensagens(TRespondeDialogo responde) {
    return [responde = std::move(responde)](const TPedidoDialogo& p) {
        return p.simples ? mensagens_simples::entrega(p) : responde(p);
    };
}

// Sends the plain boxes to `recebe` (empty: back to the error stream). With no responder
// installed, installs one that shows the other requests as without it.
inline void CapturaMensagens(TRecebeMensagem recebe) {
    using namespace mensagens_simples;
    destino() = std::move(recebe);
    if (destino()) {
        TRespondeDialogo atual = DefineRespondeDialogo({});
        if (atual) {
            DefineRespondeDialogo(std::move(atual));
        } else {
            DefineRespondeDialogo(SeparaMensagens(ApresentaDialogo));
            instalouResponder() = true;
        }
    } else if (instalouResponder()) {
        DefineRespondeDialogo({});
        instalouResponder() = false;
    }
}
