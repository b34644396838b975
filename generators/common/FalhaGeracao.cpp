/*
 * Attaches the layout to an error on its way up: RelancaNomeandoLayout wraps the current
 * exception, and LayoutDaFalha later finds the layout again from a plain std::exception.
 */
#include "generators/common/FalhaGeracao.h"

#include "core/Aplicacao.h"
#include "core/data/MotivoErro.h"
#include "core/frmAppException.h"
#include "generators/common/PedidoGeracao.h"

namespace {

QString comLayout(const TLayoutDaFalha& l) {
    return QStringLiteral("Falha ao gerar o arquivo %1 (%2): %3").arg(l.arquivo, l.chave, l.causa);
}

} // namespace

EFalhaLayoutBanco::EFalhaLayoutBanco(const TLayoutDaFalha& layout, const EDatabaseError& e)
    : EDatabaseError(comLayout(layout), e.errorCode(), e.sqlState()), TLayoutDaFalha(layout) {}

EFalhaLayout::EFalhaLayout(const TLayoutDaFalha& layout)
    : std::runtime_error(comLayout(layout).toStdString()), TLayoutDaFalha(layout) {}

// A cross-cast on the thrown object's real type, since TLayoutDaFalha is no std::exception itself.
// The pointer is valid only while the exception lives.
const TLayoutDaFalha* LayoutDaFalha(const std::exception& e) {
    return dynamic_cast<const TLayoutDaFalha*>(&e);
}

void RelancaNomeandoLayout(const QString& chave, const QString& arquivo) {
    try {
        throw;
    } catch (const EGeracaoAbortada&) {
        throw;
    } catch (const EAplicacaoFinalizada&) {
        throw;
    } catch (const EDatabaseError& e) {
        // An error that already names a layout goes on unchanged, so nested calls keep the
        // innermost layout and the prefix is not added twice.
        if (LayoutDaFalha(e))
            throw;
        // Still a database error (the handler reconnects on a lost connection); the common
        // reasons in Portuguese for the screen and the error log.
        throw EFalhaLayoutBanco({chave, arquivo, MotivoEmPortugues(e.message())}, e);
    } catch (const std::exception& e) {
        if (LayoutDaFalha(e))
            throw;
        throw EFalhaLayout({chave, arquivo, MensagemDaExcecao(e)});
    } catch (...) {
        throw EFalhaLayout({chave, arquivo, QStringLiteral("erro desconhecido")});
    }
}
