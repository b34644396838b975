#pragma once
#include <QString>
#include <stdexcept>

// Conversion error of texts that should hold a number or a date. The messages keep the run time's
// English wording because the application-wide exception handler recognises them by their text.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString& message() const noexcept { return m_message; }

    static EConvertError invalidFloat(const QString& text) {
        return EConvertError(QLatin1Char('\'') + text +
                             QLatin1String("' is not a valid floating point value"));
    }
    static EConvertError invalidInteger(const QString& text) {
        return EConvertError(QLatin1Char('\'') + text + QLatin1String("' is not a valid integer value"));
    }
    static EConvertError invalidDate(const QString& text) {
        return EConvertError(QLatin1Char('\'') + text + QLatin1String("' is not a valid date"));
    }
    static EConvertError invalidDateEncode() {
        return EConvertError(QStringLiteral("Invalid argument to date encode"));
    }

private:
    QString m_message;
};
