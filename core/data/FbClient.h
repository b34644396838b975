#pragma once
// Access to the Firebird client library (OO API). Internal to the data layer.
#include <firebird/Interface.h>

#include <QString>

namespace FbClient {
Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* provider();
// True when the client library answers (it is linked, so this checks that it initialises).
bool available();

// Status holder that raises EDatabaseError with the engine's code and text.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::CheckStatusWrapper* operator&() { return &m_wrapper; }
    Firebird::CheckStatusWrapper* get() { return &m_wrapper; }
    // Raises when the last call failed; `context` prefixes nothing, it is kept for debugging.
    void check();
    bool failed() const;
    void clear() { m_wrapper.clearException(); }

private:
    Firebird::IStatus* m_status;
    Firebird::CheckStatusWrapper m_wrapper;
};

// Maps a connection character set name to Firebird's id (WIN1252 53, UTF8 4, NONE 0, ISO8859_1 21).
unsigned charsetId(const QString& name);
} // namespace FbClient
