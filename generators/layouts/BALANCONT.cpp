// BALANCONT.xml: the trial balance of each entity of the court code per account and
// financial-surplus indicator: opening balance, movement of the period and closing balance. The
// postings are summed per entity, account and indicator first, then joined to the chart and the
// entities. Up to 2024 every row is written; from 2025 rows without any amount outside classes 1
// and 2 are left out unless "Gerar Saldos Zerado" is ticked. The closing period reads the closing
// entries (33, 34) as its movement.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/SaldoConta.h"

#include "core/data/FDQuery.h"

namespace {

QString consulta(const TContextoLayout& c) {
    const bool fechamento = c.fechamento();
    // Months: opening = IE <= 1 or before the period; movement = IE > 1 inside it; IE >= 30 unread.
    // Closing period: opening = every IE < 33; movement = IE 33 and 34 inside the year.
    const QString abertura =
        fechamento ? QStringLiteral("M.IE < 33") : QStringLiteral("(M.IE <= 1 OR M.DATAE < :DTINI)");
    const QString movimento = fechamento ? QStringLiteral("M.IE IN (33, 34) AND M.DATAE >= :DTINI")
                                         : QStringLiteral("M.IE > 1 AND M.DATAE >= :DTINI");
    const QString limite = fechamento ? QString() : QStringLiteral(" AND M.IE < 30");
    const QString codAudesp = c.porCodAudesp("ENT");
    // The court code also prunes the postings before they are summed.
    const QString entidades =
        codAudesp.isEmpty()
            ? QString()
            : QStringLiteral(
                  " AND M.UG IN (SELECT E2.EMPRESA FROM TABEMPRESA E2 WHERE E2.CODAUDESP = :CODAUDESP)");
    return ConsultaSaldosConta(abertura, movimento, limite + entidades, codAudesp);
}

// From 2025 a row without any amount is left out, but on accounts of classes 1 and 2 and when
// the screen asks for zero balances.
bool comValores(const TContextoLayout& c, TFDQuery& q) {
    const QString conta = q.FieldByName("codigocontabil").AsString();
    const bool patrimonial = conta.startsWith(u'1') || conta.startsWith(u'2');
    return patrimonial || c.dados().saldosZerados || !c.desde(Em2025) || !SaldoContaSemValores(q);
}

} // namespace

const TDefinicaoLayout& LayoutBALANCONT() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("balancont"), QStringLiteral("BALANCONT.xml"),
                                           QStringLiteral("BALANCONT"));
        l.testaEntidade = true;
        l.consulta = consulta;
        l.elementos = ElementosSaldoConta();
        l.aceitaLinha = comValores;
        l.colunas = ColunasSaldosConta();
        l.colunaChave = "codigocontabil";
        return l;
    }();
    return d;
}
