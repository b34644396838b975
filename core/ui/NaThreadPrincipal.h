#pragma once
#include <functional>

// Runs `f` on the GUI thread and waits until it has run; at once when already there. An exception
// of `f` reaches the caller. Once the program is closing, a call from another thread that the GUI
// thread has not begun to run is dropped and answers false, so no worker waits for an event loop
// that no longer runs.
bool NaThreadPrincipal(const std::function<void()>& f);

// Set when the application is about to quit (the kit hooks it to the application's aboutToQuit).
void DefineInterfaceEncerrando(bool encerrando);
bool InterfaceEncerrando();
