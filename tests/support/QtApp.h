#pragma once
#include <QApplication>

// The application object every widget or printing test needs (one per process, offscreen unless
// the environment asks for another platform). Include only where Qt Widgets is linked.
inline QApplication& AppTeste() {
    if (auto* a = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *a;
    static int argc = 1;
    static char nome[] = "teste";
    static char* argv[] = {nome, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit Qt's own statics may already be gone.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
