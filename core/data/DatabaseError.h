#pragma once
#include <QString>
#include <stdexcept>

// What a caller may do about an engine error, as opposed to reporting it.
enum class DbErrorKind {
    Other,
    // Another transaction changed or locked the same rows (deadlock, update conflict, lock
    // conflict, a row erased under a read-committed wait): the work may start over in a new
    // transaction.
    Conflict,
    // A primary key, unique constraint or unique index refused a repeated value.
    DuplicateKey,
    // The statement was cancelled through its connection (TFDConnection::CancelOperation).
    Cancelled,
    // The database file is held by another program: an embedded engine locks the file it opens,
    // and while another engine (embedded, or a server on this machine) has it open, the lock fails.
    InUse,
    // The database file can only be read (the file or its file system refuses writing): the engine
    // refuses the read-write access every attachment asks for.
    ReadOnly,
};

// Error of the data layer. Errors raised by the engine carry its status code (gds code) and the
// text it formatted; errors of the layer itself carry code 0 and the phrases the exception handler matches.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString& message, long code = 0, const QString& sqlState = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code), m_sqlState(sqlState) {}
    const QString& message() const { return m_message; }
    long errorCode() const { return m_code; }
    const QString& sqlState() const { return m_sqlState; }
    bool fromEngine() const { return m_code != 0; }
    // The layer's own errors are always Other.
    DbErrorKind kind() const;

private:
    QString m_message;
    long m_code;
    QString m_sqlState;
};
