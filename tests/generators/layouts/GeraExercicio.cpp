/*
 * Runs the generator through TesteGeracao with the given choices copied into its request, then
 * gathers files, statuses and errors in one result.
 */
#include "GeraExercicio.h"

#include "support/Geracao.h"
#include "tools/banco/TempDatabase.h"

#include <QDate>

ResultadoGeracao GeraExercicio(TempDatabase& db, const EscolhasGeracao& e, const QStringList& chaves) {
    return GeraExercicio(db, e, chaves, {});
}

ResultadoGeracao GeraExercicio(TempDatabase& db, const EscolhasGeracao& e, const QStringList& chaves,
                               const std::function<void(TesteGeracao&)>& ajuste) {
    TesteGeracao g(db, e.ano, e.mes);
    g.pedido.calculaBalancete = [](int, int, const QString&) { return true; };
    g.pedido.entidade = e.empresa;
    g.pedido.codAudesp = e.codAudesp;
    g.pedido.opcoes.mesesAnterioresProjetos = e.mesesAnteriores;
    // Runs last so it can override the settings above; the short overload passes an empty
    // function, which would throw if called.
    if (ajuste)
        ajuste(g);
    g.geraOuFalha(chaves);
    ResultadoGeracao r;
    r.arquivos = g.arquivos();
    r.status = g.statusNaOrdem();
    r.erros = g.erros();
    return r;
}

QByteArray FimDoPeriodo(int ano, int mes) {
    // Month 13 has no QDate, so it closes on 31 December; 2024 and 2 give 2024-02-29.
    const QDate d = mes == 13 ? QDate(ano, 12, 31) : QDate(ano, mes, 1).addMonths(1).addDays(-1);
    return d.toString(Qt::ISODate).toLatin1();
}
