// BALANCETEVERIFICACAO.xml: recomputes the monthly balances of every entity of the chosen court
// code (January: the opening day, period 0, then period 1), then writes the analytic accounts of
// period 0 that moved or closed with a balance. The same in every exercise. A computation that
// stops for an entity ends the layout with its error row and no file: rows that were not
// recomputed are never written as this month's.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"

#include "core/data/FDQuery.h"
#include "core/text/HelperString.h"

namespace {

const QString kArquivo = QStringLiteral("BALANCETEVERIFICACAO.xml");

bool recalcula(const TContextoLayout& c) {
    QStringList entidades;
    {
        TFDQuery q(c.conexao());
        q.setSQL(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE 1 = 1 ") + c.porCodAudesp("TABEMPRESA"));
        if (TParam* p = q.FindParam("CODAUDESP"))
            p->setAsString(c.codAudesp());
        q.Open();
        for (; !q.Eof(); q.Next())
            entidades << q.FieldByName("EMPRESA").AsString();
    }
    bool ok = true;
    for (const QString& e : entidades) {
        for (const int periodo : c.janeiro() ? QList<int>{0, 1} : QList<int>{c.mes()}) {
            const TResultadoBalancete r = c.calculaBalancete(periodo, 0, e);
            if (r.lancamentosSemData > 0)
                c.erro(3, kArquivo, e,
                       QStringLiteral("%1 LANÇAMENTO(S) SEM DATA FORA DO BALANCETE DA ENTIDADE %2")
                           .arg(r.lancamentosSemData)
                           .arg(e),
                       QStringLiteral("Informar a data dos lançamentos do diário da entidade ") + e +
                           QStringLiteral(" "));
            if (r.interrompido) {
                c.erro(3, kArquivo, e,
                       QStringLiteral("BALANCETE NÃO CALCULADO PARA A ENTIDADE %1: %2").arg(e, r.motivo),
                       QStringLiteral("Corrigir o motivo indicado e gerar novamente "));
                ok = false;
                break;
            }
        }
    }
    return ok;
}

// The account code without its mask, at most nine characters.
QString conta(const QString& balco) {
    return THelperString::SemMascara(balco).left(9);
}

} // namespace

const TDefinicaoLayout& LayoutBALANCETEVERIFICACAO() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l =
            NovaDefinicao(QStringLiteral("BalanceteVerificacao"), kArquivo, QStringLiteral("BalanceteVerificacao"));
        l.legenda = QStringLiteral("BALANCETE VERIFICAÇÃO");
        l.precondicao = recalcula;
        // Always the opening day (period 0), whatever the month; ordered so files compare.
        l.consulta = [](const TContextoLayout& c) {
            return QStringLiteral(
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
                   c.porCodAudesp("TABEMPRESA") + QStringLiteral("\nGROUP BY 1, 2, 3\nORDER BY 1, 2, 3");
        };
        using F = TFormato;
        // Tax number and account as they come, without their masks; no running number.
        l.elementos = {
            {.nome = "cnpj", .formato = F::Livre, .coluna = "CGC", .mapeia = MapeiaSemMascara},
            {.nome = "cod", .formato = F::Livre, .coluna = "BALCO", .mapeia = conta},
            {.nome = "saldoini", .formato = F::V, .largura = 16, .coluna = "SALDO_INICIAL"},
            {.nome = "credito", .formato = F::V, .largura = 16, .coluna = "CREDI"},
            {.nome = "debito", .formato = F::V, .largura = 16, .coluna = "DEBIT"},
            {.nome = "saldofim", .formato = F::V, .largura = 16, .coluna = "SALDO_FINAL"},
            {.nome = "supfin",
             .formato = F::Livre,
             .coluna = "ISF",
             .omiteSe = {.coluna = "ISF", .teste = TTeste::Vazio, .apara = true}},
        };
        l.colunaChave = "BALCO";
        return l;
    }();
    return d;
}
