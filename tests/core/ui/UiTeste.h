/*
 * Plays the user in tests: while an object lives, message boxes and input boxes go to its
 * handlers, which log the request and answer from queues in first-in order. A test fills the
 * queues before the call and reads the logs after it.
 */
#pragma once
#include "core/Dialogo.h"
#include "support/MensagensSimples.h"
#include "support/QtApp.h"

#include <QApplication>

#include <deque>
#include <vector>

// Answers the message boxes and input boxes as the user would, and keeps what was asked.
class RespondeDialogos {
public:
    RespondeDialogos() {
        DefineRespondeDialogo(SeparaMensagens([this](const TPedidoDialogo& p) {
            pedidos.push_back(p);
            // Without a queued answer the box returns its default button, or mrOk if it has none.
            if (respostas.empty())
                return p.padrao != mrNone ? p.padrao : int(mrOk);
            const int r = respostas.front();
            respostas.pop_front();
            return r;
        }));
        DefineRespondeEntrada(
            [this](const QString&, const QString& prompt, const QString&) -> std::optional<QString> {
                prompts.push_back(prompt);
                if (entradas.empty())
                    return std::nullopt;
                const QString r = entradas.front();
                entradas.pop_front();
                // An empty text that is not null still counts as typed.
                if (r.isNull())
                    return std::nullopt;
                return r;
            });
    }
    // The handlers capture this object, so they must go before it does.
    ~RespondeDialogos() {
        DefineRespondeDialogo({});
        DefineRespondeEntrada({});
    }
    RespondeDialogos(const RespondeDialogos&) = delete;
    RespondeDialogos& operator=(const RespondeDialogos&) = delete;

    std::vector<TPedidoDialogo> pedidos;
    std::deque<int> respostas;
    std::vector<QString> prompts;
    // A null text cancels the box.
    std::deque<QString> entradas;
};
