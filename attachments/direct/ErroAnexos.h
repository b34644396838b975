#pragma once
#include <QString>
#include <stdexcept>

// Error of the attachments manager, carrying the Portuguese text the user reads. The subclasses
// say which kind of fault it is, so a caller may tell a bad argument from a missing resource.
class EKvFileManager : public std::runtime_error {
public:
    explicit EKvFileManager(const QString& mensagem)
        : std::runtime_error(mensagem.toUtf8().toStdString()), m_mensagem(mensagem) {}
    const QString& message() const { return m_mensagem; }

private:
    QString m_mensagem;
};

struct EArgumentException : EKvFileManager {
    using EKvFileManager::EKvFileManager;
};
struct EArgumentNilException : EArgumentException {
    using EArgumentException::EArgumentException;
};
struct EArgumentOutOfRangeException : EArgumentException {
    using EArgumentException::EArgumentException;
};
struct ENotImplemented : EKvFileManager {
    using EKvFileManager::EKvFileManager;
};
struct EFileNotFoundException : EKvFileManager {
    using EKvFileManager::EKvFileManager;
};

// The text of any exception the attachments code lets through (database errors included).
QString MensagemErro(const std::exception& e);
