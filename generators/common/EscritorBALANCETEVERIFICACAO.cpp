/*
 * Fills a TEscritorLayout for the trial-balance file and hands it to ExecutaEscritor. The query
 * callback first recomputes the balances of each entity and then sets the SQL that reads them
 * back, so the order inside it matters; the record callback turns one result row into one element.
 * The calculation is passed along as a function, so the recomputing loop does not know whether the
 * caller, the program's module or a module made here does the work.
 */
#include "generators/common/EscritorBALANCETEVERIFICACAO.h"


#include "core/MensagemSistema.h"
#include "core/text/FormataCampo.h"
#include "core/text/HelperString.h"
#include "core/text/QelXmlSaxBuilder.h"
#include "generators/common/GeradorBase.h"
#include "trial_balance/DmBalanceteAUDESP.h"

#include <memory>
#include <stdexcept>

namespace {

// A condition comes back as " AND condition " with its own blanks, and an empty one adds nothing.
// The text it is appended to must therefore already have a WHERE, hence the 1 = 1 in the query
// below.
QString comFiltro(const TGeradorBase& g, const QString& alias) {
    const QString c = g.CondicaoCodAudesp(alias);
    return c.isEmpty() ? QString() : QStringLiteral(" AND ") + c + u' ';
}

// Every entity of the court code, one after the other, as the query returns them.
void recalcula(TGeradorBase& g, const TCalculaBalancete& calcula) {
    // The entities are collected first and the query ends with its block, so its cursor is no
    // longer open on the connection when calcula starts.
    QStringList entidades;
    {
        TFDQuery q(g.Conexao());
        q.setSQL(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE 1 = 1 ") +
                 comFiltro(g, QStringLiteral("TABEMPRESA")));
        g.BindCodAudesp(q);
        q.Open();
        for (; !q.Eof(); q.Next())
            entidades << q.FieldByName("Empresa").AsString();
    }
    // Compared as text: "01" runs periods 0 and 1, while "05" becomes 5 and runs that period
    // alone.
    const bool janeiro = g.FiltroTela.Mes == QLatin1String("01");
    bool mesValido = false;
    const int mes = g.FiltroTela.Mes.toInt(&mesValido);
    // Without a month there is nothing to recompute, and a file from whatever rows are stored
    // must not pass for this month's: the run ends with the error.
    if (!mesValido)
        throw std::runtime_error(
            QStringLiteral("Mês de referência inválido: \"%1\".").arg(g.FiltroTela.Mes).toStdString());
    for (const QString& e : entidades) {
        if (janeiro) {
            calcula(0, 0, e);
            calcula(1, 0, e);
        } else {
            calcula(mes, 0, e);
        }
    }
}

} // namespace

void GeraBALANCETEVERIFICACAO(TGeradorBase& g, TCalculaBalancete calcula) {
    // Owns a module made here. The lambda below holds just the raw pointer, so this must stay
    // alive until ExecutaEscritor has returned.
    std::shared_ptr<TDmBalanceteAUDESP> proprio;
    if (!calcula) {
        TDmBalanceteAUDESP* modulo = DmBalanceteAUDESP;
        if (!modulo) {
            proprio = std::make_shared<TDmBalanceteAUDESP>(*g.Conexao());
            // Its stops (a chart that needs updating) must still be seen.
            proprio->OnMensagem = [](const QString& texto) { MostraMensagem(texto); };
            modulo = proprio.get();
        }
        calcula = [modulo](int mes, int tipo, const QString& entidade) {
            return modulo->CALCULA_BALANCETE(mes, tipo, entidade);
        };
    }

    TEscritorLayout l;
    l.chave = QStringLiteral("BalanceteVerificacao");
    l.arquivo = QStringLiteral("BALANCETEVERIFICACAO.xml");
    l.nomeSQL = QStringLiteral("BalanceteVerificacao.xml");
    l.legenda = QStringLiteral("BALANCETE VERIFICAÇÃO");
    l.testaEntidade = false;
    // For ISF, an X on the account wins and gives FP; next comes the value of the balance row;
    // when that is null or "-", the account's own value is used. Rows are grouped by CGC, account
    // and this result, so entities that share a CGC are summed into one record.
    l.montaSQL = [calcula](TGeradorBase& ger, TFDQuery& q) {
        recalcula(ger, calcula);
        // Always the opening day (period 0), whatever the month; ordered so files compare.
        q.setSQL(
            QStringLiteral(
                "SELECT TABEMPRESA.CGC, L.BALCO,\n"
                "  CASE WHEN CONPLA_TCE.IDENTIFICADOR_SUP_FINAN = 'X' THEN 'FP'\n"
                "       WHEN L.ISF <> '-' THEN L.ISF\n"
                "       ELSE CONPLA_TCE.IDENTIFICADOR_SUP_FINAN END AS ISF,\n"
                "  SUM(L.SALDO_INICIAL) AS SALDO_INICIAL, SUM(L.DEBIT) AS DEBIT, SUM(L.CREDI) AS CREDI,\n"
                "  SUM(L.SALDO_FINAL) AS SALDO_FINAL\n"
                "FROM CONPLA_TCE_MES L\n"
                "JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = L.BALCO AND CONPLA_TCE.DB = L.DB\n"
                "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = L.UG AND TABEMPRESA.DB = L.DB\n"
                "WHERE CONPLA_TCE.TIPO = 'A' AND L.MES = 0\n"
                "  AND (L.CREDI <> 0 OR L.DEBIT <> 0 OR L.SALDO_FINAL <> 0)") +
            comFiltro(ger, QStringLiteral("TABEMPRESA")) +
            QStringLiteral("\nGROUP BY 1, 2, 3\nORDER BY 1, 2, 3"));
        ger.BindCodAudesp(q);
    };
    l.escreveLinha = [](TGeradorBase& ger, TFDQuery& q) -> int {
        IQelXmlSaxBuilder& x = *ger.XmlDocNovo;
        auto elemento = [&x](const char* nome, const QString& valor) {
            x.beginTag(QString::fromLatin1(nome)).text(valor).endTag();
        };
        x.beginTag(QStringLiteral("BalanceteVerificacao"));
        elemento("cnpj", THelperString::SemMascara(q.FieldByName("CGC").AsString()));
        elemento("cod", THelperString::SemMascara(q.FieldByName("BALCO").AsString()).left(9));
        elemento("saldoini", FormataCampo("V", q.FieldByName("SALDO_INICIAL").AsString(), 16));
        elemento("credito", FormataCampo("V", q.FieldByName("CREDI").AsString(), 16));
        elemento("debito", FormataCampo("V", q.FieldByName("DEBIT").AsString(), 16));
        elemento("saldofim", FormataCampo("V", q.FieldByName("SALDO_FINAL").AsString(), 16));
        // A blank indicator leaves the element out instead of writing it empty.
        const QString isf = q.FieldByName("ISF").AsString();
        if (!THelperString::Trim(isf).isEmpty())
            elemento("supfin", isf);
        x.endTag();
        return 1;
    };
    g.ExecutaEscritor(l);
}
