#pragma once
#include <QString>
#include <stdexcept>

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

private:
    QString m_message;
    long m_code;
    QString m_sqlState;
};
