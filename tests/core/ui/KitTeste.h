#pragma once
#include "UiTeste.h"
#include "core/ui/BlockUI.h"
#include "core/ui/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

// The real boxes answer, not a responder.
struct KitReal {
    KitReal() {
        AppTeste();
        InstalaKitDialogos();
    }
    ~KitReal() {
        DefineApresentaDialogo({});
        DefineApresentaEntrada({});
    }
};

// Acts on the next modal window as soon as it is up (the test cannot act while exec() runs).
inline void QuandoModal(std::function<void(QWidget*)> acao, QWidget* anterior = nullptr) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, acao, anterior] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == anterior || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        acao(w);
    });
    timer->start();
}

inline void Clica(QWidget* janela, const char* botao) {
    auto* b = janela->findChild<QPushButton*>(QString::fromLatin1(botao));
    ASSERT_NE(b, nullptr) << botao;
    b->click();
}

// Waits for `cond` while the event loop runs; false after `ms`.
inline bool Espera(const std::function<bool()>& cond, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(5);
    }
    return true;
}

// A visible main window for the kit to darken and to place its notices against.
struct JanelaPrincipal {
    bool app = (AppTeste(), true);
    QMainWindow janela;
    JanelaPrincipal() {
        janela.setGeometry(100, 80, 900, 600);
        janela.show();
        (void)QTest::qWaitForWindowExposed(&janela);
        DefineFormPrincipal(&janela);
    }
    ~JanelaPrincipal() { DefineFormPrincipal(nullptr); }
};
