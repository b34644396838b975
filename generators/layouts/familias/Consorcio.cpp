/*
 * Entity filter, start date and precondition for layouts that report either one chosen entity or
 * the whole database; a blank court code selects the latter in both PorConsorcio and
 * ExigeEntidadeNumerica.
 */
#include "generators/layouts/familias/Consorcio.h"

#include "generators/layouts/Contexto.h"

QString PorConsorcio(const TContextoLayout& c, const char* alias) {
    return c.codAudesp().trimmed().isEmpty() ? QString() : c.porEntidade(alias);
}

QDate InicioExercicio(const TContextoLayout& c) {
    bool ok = false;
    const int ano = c.exercicio().trimmed().toInt(&ok);
    // An exercise that is not a number falls back to the year of the period's end.
    return QDate(ok ? ano : c.dtFim().year(), 1, 1);
}

std::function<bool(const TContextoLayout&)> ExigeEntidadeNumerica(const QString& arquivo) {
    // The name is captured by value because the closure outlives this call.
    return [arquivo](const TContextoLayout& c) {
        if (c.codAudesp().trimmed().isEmpty())
            return true;
        bool ok = false;
        c.entidade().toInt(&ok);
        if (!ok)
            c.erro(3, arquivo, c.entidade().left(60),
                   QStringLiteral("Entidade Contábil inválida para gerar ") + arquivo + QStringLiteral(": ") +
                       c.entidade(),
                   QStringLiteral("Informar aba >> Gerador de Arquivos >>  Entidade Contábil "));
        return ok;
    };
}
