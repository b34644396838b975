/*
 * Collects error lines under a mutex, so one thread can add them while another reads, and shows
 * them joined in a single box.
 */
#include "attachments/file_server/Resposta.h"

#include "core/RotinasGerais.h"

void TResposta::Error(const QString& mensagem) {
    std::lock_guard lock(m_mutex);
    m_erros << mensagem;
}

bool TResposta::IsSuccess() const {
    std::lock_guard lock(m_mutex);
    return m_erros.isEmpty();
}

QStringList TResposta::Erros() const {
    std::lock_guard lock(m_mutex);
    return m_erros;
}

QString TResposta::Mensagem() const {
    return Erros().join(QStringLiteral("\r\n"));
}

// A null answer counts as success and shows nothing.
bool TrataResposta(const IResponse& resposta) {
    if (!resposta || resposta->IsSuccess())
        return true;
    Mensagem(resposta->Mensagem(), TMsgDlgType::mtError);
    return false;
}
