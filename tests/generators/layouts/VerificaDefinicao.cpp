#include "VerificaDefinicao.h"

#include "core/data/DatabaseError.h"
#include "core/data/FDQuery.h"

#include <QDate>
#include <QSet>

QStringList VerificaDefinicao(const TDefinicaoLayout& def, const TContextoLayout& ctx, TFDConnection& conexao) {
    QStringList problemas;
    const QString onde = QStringLiteral("%1 (faixa %2, mês %3, código TCE %4)")
                             .arg(def.chave)
                             .arg(int(ctx.faixa()))
                             .arg(ctx.mes())
                             .arg(ctx.codAudesp().isEmpty() ? QStringLiteral("não") : QStringLiteral("sim"));
    // Elements of one name are alternatives only when each is left out on a condition of its own.
    QSet<QString> nomes;
    for (const TElemento& e : def.elementos) {
        if (!ctx.em(e.faixas) || e.omiteSe.ativa())
            continue;
        if (nomes.contains(QString::fromLatin1(e.nome)))
            problemas << onde + QStringLiteral(": elemento repetido ") + QString::fromLatin1(e.nome);
        nomes.insert(QString::fromLatin1(e.nome));
    }
    TFDQuery q(&conexao);
    try {
        PreparaConsulta(def, ctx, q);
        q.Open();
    } catch (const EDatabaseError& e) {
        return problemas << onde + QStringLiteral(": ") + e.message();
    }
    QStringList colunas;
    // Records from a second query read it, but for the elements that take the main row.
    const bool deOutraConsulta = bool(def.registrosDe.consulta);
    for (const TElemento& e : def.elementos)
        if (ctx.em(e.faixas) && e.origem == TOrigem::Coluna && (!deOutraConsulta || e.principal))
            colunas << QString::fromLatin1(e.colunaLida());
    for (const TColuna& c : def.colunas)
        if (ctx.em(c.faixas))
            colunas << QString::fromLatin1(c.nome);
    for (const QString& c : colunas)
        if (q.FieldIndex(c) < 0)
            problemas << onde + QStringLiteral(": a consulta não devolve a coluna ") + c;
    return problemas;
}

TContextoLayout ContextoDeTeste(TFaixa faixa, int mes, bool comCodAudesp, const QString& tipoEntidade) {
    TContextoLayout::Dados d;
    d.faixa = faixa;
    d.mes = mes;
    const int ano = faixa == Desde2026 ? 2026 : faixa == Em2025 ? 2025 : 2024;
    d.exercicio = QString::number(ano);
    d.dtIni = mes == 13 ? QDate(ano, 1, 1) : QDate(ano, mes, 1);
    d.dtFim = mes == 13 ? QDate(ano, 12, 31) : QDate(ano, mes, d.dtIni.daysInMonth());
    d.entidade = QStringLiteral("1");
    d.cnpj = QStringLiteral("11.111.111/0001-11");
    d.codAudesp = comCodAudesp ? QStringLiteral("1001") : QString();
    d.tipoEntidade = tipoEntidade;
    d.tipoContaCorrente = QStringLiteral("(1)");
    d.prefixoConta = QStringLiteral("1");
    return TContextoLayout(d, {});
}
