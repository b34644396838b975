/*
 * Checks a layout definition against a database without writing any record: it opens the main
 * query for one context, then walks the element tree and asks of each column read whether the
 * query in question returns it. Groups and documents with a query of their own have it opened
 * separately, and the walk continues on that query's columns. Findings gather as text in one list
 * shared by the whole walk, each prefixed with the path to where it arose. A query the engine
 * refuses ends only its own branch, except the main one, which ends the check.
 */
#include "VerificaDefinicao.h"

#include "core/data/DatabaseError.h"
#include "core/data/FDQuery.h"

#include <QDate>
#include <QSet>

namespace {

// Walks a definition's tables as the record writer reads them in one band: which columns each
// query must return, and opens the second queries of groups and documents on their own.
class Verificacao {
public:
    // Keeps references only, so the definition, context, connection and list must outlive the
    // object; findings go straight into the caller's list.
    Verificacao(const TDefinicaoLayout& def, const TContextoLayout& ctx, TFDConnection& conexao,
                QStringList& problemas)
        : m_def(def), m_ctx(ctx), m_conexao(conexao), m_problemas(problemas) {}

    // Columns a table reads from `q` (the main query's for elements marked principal).
    void tabela(const std::vector<TElemento>& elementos, TFDQuery& q, TFDQuery& principal,
                const QString& onde) {
        // Names are compared within one table at a time, so a group may reuse a name its parent
        // holds.
        repetidos(elementos, onde);
        for (const TElemento& e : elementos) {
            if (!m_ctx.em(e.faixas))
                continue;
            condicao(e.omiteSe, q, onde);
            condicao(e.trocaSe, q, onde);
            switch (e.origem) {
            case TOrigem::Coluna:
                // Inside a group with its own query, `q` is the group's while `principal` is still
                // the main one, so an element marked principal must not be looked up in `q`.
                coluna(e.principal ? principal : q, e.colunaLida(), onde);
                break;
            case TOrigem::Grupo:
                if (e.grupo)
                    grupo(*e.grupo, q, principal, onde);
                break;
            case TOrigem::Documento:
                // Unlike a group, the document is dereferenced without a null test: an element of
                // this origin must carry one.
                documento(*e.documento, q, onde);
                break;
            // Other origins have no column to look up here; their two conditions were already
            // checked above.
            default:
                break;
            }
        }
    }

    void coluna(TFDQuery& q, const char* nome, const QString& onde) {
        if (q.FieldIndex(QString::fromLatin1(nome)) < 0)
            m_problemas << onde + QStringLiteral(": a consulta não devolve a coluna ") +
                               QString::fromLatin1(nome);
    }

private:
    // Elements of one name are alternatives only when each is left out on a condition of its own.
    void repetidos(const std::vector<TElemento>& elementos, const QString& onde) {
        QSet<QString> nomes;
        for (const TElemento& e : elementos) {
            // Skipped elements are not remembered either: a conditional and an unconditional
            // element of one name pass, while three unconditional ones give two findings.
            if (!m_ctx.em(e.faixas) || e.omiteSe.ativa() || e.origem == TOrigem::Grupo)
                continue;
            if (nomes.contains(QString::fromLatin1(e.nome)))
                m_problemas << onde + QStringLiteral(": elemento repetido ") + QString::fromLatin1(e.nome);
            nomes.insert(QString::fromLatin1(e.nome));
        }
    }

    void condicao(const TCondicao& c, TFDQuery& q, const QString& onde) {
        if (c.coluna)
            coluna(q, c.coluna, onde);
    }

    // The parameters a second query holds read their columns from the row it belongs to.
    void parametros(TFDQuery& segunda, const std::vector<TParametro>& ps, TFDQuery& linha,
                    const QString& onde) {
        for (const TParametro& p : ps)
            if (segunda.FindParam(p.nome))
                coluna(linha, p.coluna, onde);
    }

    // Opens a group's or document's query with its parameters null; nullptr when the engine refuses it.
    std::unique_ptr<TFDQuery> abre(const QString& sql, const QString& onde) {
        auto q = std::make_unique<TFDQuery>(&m_conexao);
        try {
            q->setSQL(sql);
            LigaParametros(m_def, m_ctx, *q);
            q->Open();
        } catch (const EDatabaseError& e) {
            // The failure becomes a finding instead of leaving the walk, so the elements after
            // this one are still checked.
            m_problemas << onde + QStringLiteral(": ") + e.message();
            return nullptr;
        }
        return q;
    }

    void grupo(const TGrupo& g, TFDQuery& linha, TFDQuery& principal, const QString& onde) {
        const QString aqui = onde + QStringLiteral(" > ") + QString::fromLatin1(g.nome ? g.nome : "grupo");
        if (!g.consulta) {
            // Without a query the group reads the same row as its parent, so the walk goes on with
            // `linha`.
            tabela(g.elementos, linha, principal, aqui);
            return;
        }
        std::unique_ptr<TFDQuery> q = abre(g.consulta(m_ctx), aqui);
        if (!q)
            return;
        // Two different queries are checked here: parameters take their values from the enclosing
        // row, the group's elements from the query just opened.
        parametros(*q, g.parametros, linha, aqui);
        tabela(g.elementos, *q, principal, aqui);
    }

    void documento(const TDocumento& d, TFDQuery& linha, const QString& onde) {
        const QString aqui = onde + QStringLiteral(" > documento");
        if (d.colunaMembro)
            coluna(linha, d.colunaMembro, aqui);
        if (d.consulta) {
            std::unique_ptr<TFDQuery> q = abre(d.consulta(m_ctx), aqui);
            if (!q)
                return;
            parametros(*q, d.parametros, linha, aqui);
            coluna(*q, d.colunaConteudo, aqui);
            // A document with its own query takes its content from there, so the id columns below
            // are not required of the row.
            return;
        }
        coluna(linha, d.colunaId, aqui);
        if (d.colunaIdFluxo) {
            coluna(linha, d.colunaIdFluxo, aqui);
            coluna(linha, "ASSINATURADIGITAL", aqui);
        }
    }

    const TDefinicaoLayout& m_def;
    const TContextoLayout& m_ctx;
    TFDConnection& m_conexao;
    QStringList& m_problemas;
};

} // namespace

QStringList VerificaDefinicao(const TDefinicaoLayout& def, const TContextoLayout& ctx,
                              TFDConnection& conexao) {
    QStringList problemas;
    const QString onde = QStringLiteral("%1 (faixa %2, mês %3, código TCE %4)")
                             .arg(def.chave)
                             .arg(int(ctx.faixa()))
                             .arg(ctx.mes())
                             .arg(ctx.codAudesp().isEmpty() ? QStringLiteral("não") : QStringLiteral("sim"));
    TFDQuery q(&conexao);
    try {
        PreparaConsulta(def, ctx, q);
        q.Open();
    } catch (const EDatabaseError& e) {
        // With no open query there are no columns to compare, so this is the only finding
        // returned.
        return problemas << onde + QStringLiteral(": ") + e.message();
    }
    Verificacao v(def, ctx, conexao, problemas);
    // Records read from a second query per row have SQL only a row can give: their columns are
    // the definition's to list.
    if (!def.registrosDe.consulta)
        v.tabela(def.elementos, q, q, onde);
    // These listed columns are checked in either case, and for a definition with a query per row
    // they are the only column check made.
    for (const TColuna& c : def.colunas)
        if (ctx.em(c.faixas))
            v.coluna(q, c.nome, onde);
    if (def.colunaChave && !def.registrosDe.consulta)
        v.coluna(q, def.colunaChave, onde);
    return problemas;
}

TContextoLayout ContextoDeTeste(TFaixa faixa, int mes, bool comCodAudesp, const QString& tipoEntidade) {
    TContextoLayout::Dados d;
    d.faixa = faixa;
    d.mes = mes;
    // A band other than the two named falls back to 2024.
    const int ano = faixa == Desde2026 ? 2026 : faixa == Em2025 ? 2025 : 2024;
    d.exercicio = QString::number(ano);
    // Month 13 stands for the whole year, 1 January to 31 December, as QDate has no such month.
    // Otherwise the period is the full month: month 2 ends on the 28th in 2026 and on the 29th in
    // 2024.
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
