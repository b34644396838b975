#pragma once
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

// The answer of a file-store operation as the window reports it: success until an error line is
// added. Error lines accumulate (one per failed file of a batch).
class TResposta {
public:
    void Error(const QString& mensagem);
    bool IsSuccess() const;
    QStringList Erros() const;
    QString Mensagem() const; // the lines joined with CR LF

private:
    mutable std::mutex m_mutex;
    QStringList m_erros;
};
using IResponse = std::shared_ptr<TResposta>;
inline IResponse NovaResposta() {
    return std::make_shared<TResposta>();
}

// Shows the errors of an answer to the user (an error box) and says whether it was a success.
bool TrataResposta(const IResponse& resposta);
