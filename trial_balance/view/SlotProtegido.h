#pragma once
#include "core/frmAppException.h"

#include <exception>

// Runs the work of a slot. Qt cannot carry an exception out of a slot, so an error goes to the
// application's handler here, as one that reached the event loop would.
template <typename F> void SlotProtegido(F&& trabalho) {
    try {
        trabalho();
    } catch (const std::exception& e) {
        TfrmAppException::Instancia().AppException(e);
    }
}
