// The updated budget against the disbursement schedule, the extra-budgetary records against the
// diary and their withholding origin, the ten-day transfer estimate and the bank details of
// withheld values.
#include "core/data/FDQuery.h"
#include "core/text/TextHelpers.h"
#include "trial_balance/analysis/RotinasComuns.h"
#include "trial_balance/analysis/RotinasProprias.h"

using namespace rotina;

// Totals the budget over the filtered entities and compares it with the schedule accounts in the
// computed balance, so CONPLA_TCE_MES must already hold the period's rows. The inner select adds
// each entity's budget changes (desald) dated up to the month; its coalesce matters because an
// entity without changes would otherwise get a null total and drop out of the sum.
void VerificaDotacaoCronograma(TExecucaoAnalise& e, const TRegra& r) {
    const QString mm = doisDigitos(e.m);
    // The filter text names the table DESDIS, but this query aliases it as A, so the prefix has to
    // be rewritten. The replacement runs on a copy because QString::replace changes its object and
    // e.vFiltroEmpresa must stay as it is for other queries.
    TFDQuery& q =
        e.abre(QStringLiteral(
                   "select a.empresa, cast(sum(a.dotac) + coalesce((select sum(z.valor) from desald z inner "
                   "join desdis y "
                   "on y.ficha = z.ficha where y.empresa = a.empresa and extract(month from z.dtlan) <= '") +
               mm + QStringLiteral("'),0) as numeric(14,2)) valor from desdis a WHERE A.EXTRA = 'N' ") +
               QString(e.vFiltroEmpresa).replace(QStringLiteral("DESDIS."), QStringLiteral("A.")) +
               QStringLiteral(" group by 1 "));
    // The query groups by entity, so it returns one row for each and the comparison needs their
    // total.
    Currency b;
    for (q.First(); !q.Eof(); q.Next())
        b += val(q, "VALOR");
    // The sign is inverted so that a final balance stored as -1000.00 compares equal to a budget
    // of 1000.00.
    const Currency s = e.soma(
        QStringLiteral(
            "SELECT SUM(A.SALDO_FINAL)*(-1) SALDO_FINAL  FROM CONPLA_TCE_MES A   INNER JOIN CONPLA_TCE B ON "
            "B.BALCO=A.BALCO  WHERE B.TIPO='A' AND A.BALCO LIKE '8221101%'  AND A.MES=") +
            mes(e) + e.vFiltroUG,
        QStringLiteral("SALDO_FINAL"));
    if (R2(s) == R2(b))
        return;
    const QString msg = QStringLiteral(
        "ALERTA: DOTAÇÃO ATUALIZADA DO CONTAS NÃO CONFERE COM AS CONTAS DE CRONOGRAMA DE DESEMBOLSO");
    e.marca(QString(), r.classe, msg);
    duasVazias(e);
    e.linha(Estrelas(67));
    e.linha(msg);
    e.linha(Estrelas(67));
    e.linha(QStringLiteral("->DOTAÇÃO ATUALIZADA CONTAS ") + FormataValor(b, true));
    e.linha(QStringLiteral("->SALDO CONTA CONTABIL 8.2.2.1.1.01.00 (CRONOGRAMA DE DESEMBOLSO MENSAL - "
                           "DESPESAS ORÇAMENTÁRIAS) ") +
            FormataValor(s, true));
    e.linha(Tracos(74));
}

namespace {

// The accounts of one prefix whose opening balance differs between the diary and the accounts
// module.
void listaExtrasPorConta(TExecucaoAnalise& e, const QString& p, const QString& dia) {
    // UNION ALL: equal rows of two accounts must both count.
    TFDQuery& q = e.abre(
        QStringLiteral(" WITH RECURSIVE TEMP AS (SELECT  "
                       "A.UG,a.balco,conpla_tce.titco,CAST(SUM(A.CREDI)-SUM(A.DEBIT) AS "
                       "NUMERIC(14,2)) SALDO_DIARIO,CAST(0.00 AS NUMERIC(14,2)) SALDO_CONTAS FROM "
                       "CONDIA_TCE A LEFT JOIN "
                       "CONPLA_TCE ON A.BALCO=CONPLA_TCE.BALCO WHERE  (CONPLA_TCE.BALCO LIKE '") +
        p + QStringLiteral("%') AND COALESCE(A.ISF,CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)='F'  AND  A.DATAE='") +
        dia + QStringLiteral("'") + e.vFiltroUG +
        QStringLiteral(" group by 1,2,3 union all SELECT A.EMPRESA,A.BALCO_TCE,CONPLA_TCE.TITCO,0, "
                       "CAST(SUM(b.saldo)AS "
                       "NUMERIC(14,2))  from saldo_extra_data('") +
        dia + QStringLiteral("','") + dia +
        QStringLiteral("') b inner join extra a on a.extra=b.extra and a.empresa=b.empresa        INNER "
                       "JOIN CONPLA_TCE ON "
                       "CONPLA_TCE.BALCO=A.BALCO_TCE where (a.balco_tce like '") +
        p + QStringLiteral("%') ") + e.vFiltroEmpresa +
        QStringLiteral(" GROUP BY 1,2,3 )SELECT UG,BALCO,TITCO,SUM(SALDO_DIARIO) "
                       "SALDO_DIARIO,SUM(SALDO_CONTAS) SALDO_CONTAS "
                       "FROM TEMP GROUP BY 1,2,3 "));
    // The outer select merges the diary row and the extra-record row of one entity, account and
    // title. An account present on one side only still appears, with 0 on the other.
    for (q.First(); !q.Eof(); q.Next()) {
        const Currency sc = val(q, "SALDO_CONTAS"), sd = val(q, "SALDO_DIARIO");
        // Both columns are cast to two decimals in the SQL, so a direct comparison is enough here.
        if (sc == sd)
            continue;
        e.linha(QStringLiteral("UG:") + txt(q, "UG") + QStringLiteral("  CONTA: ") + txt(q, "BALCO") +
                QStringLiteral(" - ") + txt(q, "TITCO"));
        e.linha(QStringLiteral("MÓDULO CONTAS = ") + FormataValor(sc));
        e.linha(QStringLiteral("MÓDULO DIÁRIO = ") + FormataValor(sd));
        // The sign shows which side is larger: records of 500.00 against a diary of 620.00 print
        // -120.00, meaning the diary holds more.
        e.linha(QStringLiteral("DIFERENÇA = ") + FormataValor(sc - sd));
        e.linha(Tracos(74));
    }
}

} // namespace

// Runs the same test for two account groups, 1138 and 2188. It compares one total from the 1
// January diary entries with one from the extra-budgetary records at that date, and goes down to
// single accounts only when the totals differ. Each group that differs gets its own mark and
// block.
void VerificaExtrasAbertura(TExecucaoAnalise& e, const TRegra& r) {
    const QString ex = exercicio(e);
    const QString dia = QStringLiteral("01.01.") + ex;
    const QString incorporado = QStringLiteral(
        "((coalesce(tabempresa.incorporado,'N')='N') OR ((coalesce(tabempresa.incorporado,'N')='S') and "
        "(coalesce(tabempresa.incorporado,'N')='S')))");
    for (const char* prefixo : {"1138", "2188"}) {
        const QString p = QLatin1String(prefixo);
        // Credits minus debits, so a group with 300.00 of credits and 800.00 of debits gives
        // -500.00, and the records' balance must follow the same sign to match. The diary row's
        // own ISF decides, and the chart's indicator counts only where that is null. For 2188 the
        // prefix is tested on the chart's column, which also drops diary rows whose account is not
        // in the chart.
        const Currency d = e.soma(
            QStringLiteral(
                "SELECT  CAST(SUM(A.CREDI)-SUM(A.DEBIT) AS NUMERIC(14,2)) SALDO FROM CONDIA_TCE A LEFT JOIN "
                "CONPLA_TCE ON A.BALCO=CONPLA_TCE.BALCO  inner join tabempresa on tabempresa.empresa=a.ug "
                "WHERE ") +
                incorporado +
                QStringLiteral("  AND COALESCE(tabempresa.incorporado_detalhado,'N')='N' and ") +
                (p == QLatin1String("1138") ? QStringLiteral("(A.BALCO LIKE '1138%')")
                                            : QStringLiteral(" (CONPLA_TCE.BALCO LIKE '2188%')")) +
                QStringLiteral(
                    " AND COALESCE(A.ISF,CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)='F'  AND  A.DATAE='") +
                dia + QStringLiteral("'") + e.vFiltroUG,
            QStringLiteral("SALDO"));
        // The same day is passed as both dates, matching the single DATAE of the diary total. The
        // conditions on tabempresa repeat those of that total; changing them on one side only
        // would produce differences that are not in the data.
        const Currency c = e.soma(
            QStringLiteral("SELECT  CAST(SUM(b.saldo)AS NUMERIC(14,2)) SALDO from saldo_extra_data('") + dia +
                QStringLiteral("','") + dia +
                QStringLiteral("') b inner join extra a on a.extra=b.extra and a.empresa=b.empresa   inner "
                               "join tabempresa on "
                               "tabempresa.empresa=a.empresa WHERE ") +
                incorporado +
                QStringLiteral(
                    "  AND COALESCE(tabempresa.incorporado_detalhado,'N')='N' AND  (a.balco_tce like '") +
                p + QStringLiteral("%') ") + e.vFiltroEmpresa,
            QStringLiteral("SALDO"), 1);
        // Moves on to the next prefix instead of returning, so a matching 1138 does not hide a
        // difference in 2188.
        if (R2(d) == R2(c))
            continue;
        const QString msg = QStringLiteral("ALERTA: SALDOS INICIAIS DAS EXTRAS DO DIÁRIO NÃO CONFEREM COM OS "
                                           "SALDOS INICIAIS DAS FICHAS EXTRAS NO CONTAS!");
        e.marca(QString(), r.classe, msg);
        duasVazias(e);
        e.linha(Estrelas(83));
        e.linha(msg);
        e.linha(Estrelas(83));
        e.linha(QStringLiteral("SALDO TOTAL DAS CONTAS ") + p + QStringLiteral("% ISF=F"));
        e.linha(QStringLiteral("MÓDULO CONTAS = ") + FormataValor(c));
        e.linha(QStringLiteral("MÓDULO DIÁRIO = ") + FormataValor(d));
        e.linha(QStringLiteral("DIFERENÇA = ") + FormataValor(R2(c - d)));
        e.linha(Tracos(74));
        e.linha(QStringLiteral("ANÁLISE INDIVIDUAL DAS CONTAS"));
        e.linha(Tracos(74));
        // Lists the accounts behind the difference. It receives the prefix and day used for the
        // totals, so that both levels look at the same entries.
        listaExtrasPorConta(e, p, dia);
        e.linha(Estrelas(76));
        e.linha(
            QStringLiteral("SOLUÇÃO: ENTRE ALTERANDO O SALDO INICIAL DAS FICHAS EXTRAS NO MÓDULO CONTAS,"));
        e.linha(QStringLiteral("         AJUSTANDO OS VALORES COM O VALOR DA DIFERENÇA AQUI DEMONSTRADO!"));
        e.linha(Estrelas(76));
    }
}

void VerificaRepasseDecendial(TExecucaoAnalise& e, const TRegra& r) {
    // Converting to a number and back means only digits, with a possible minus sign, reach the SQL
    // below. Text that is not a number becomes 0 and is then looked up as entity 0.
    const int entidade = e.args.ENTIDADE.trimmed().toInt();
    const QString ent = QString::number(entidade);
    TFDQuery& t = e.abre(QStringLiteral("select tipo from tabempresa where empresa = ") + ent);
    // The estimate applies only to entities registered with TIPO 1; an unknown entity stops here
    // as well.
    if (t.IsEmpty() || t.FieldByName(u"TIPO").AsInteger() != 1)
        return;
    // Cumulative: revenue from the start of the year up to the month counts, not the month alone.
    // The transferred amount below uses the same upper bound.
    const QString ate =
        QStringLiteral("and extract(month from x.dtlan) <= '") + doisDigitos(e.m) + QStringLiteral("' ");
    // Ends inside an open quote after LIKE, so whoever appends to it must supply the revenue-code
    // prefix, the % and the closing quote. The joins lead from the receipt through its ficha to
    // the revenue table that holds the code.
    const QString receitas = QStringLiteral(
        " from receit x inner join recdis y on y.pk_recdis = x.fk_ficha inner join rectab z on z.pk_rectab = "
        "y.fk_rectab where z.codre like '");
    // The cast to two decimals makes the raw value a multiple of 100, which is why the later
    // division by 4 loses nothing: 100.01 is 1000100 raw, and a quarter of it is 250025, or
    // 25.0025.
    Currency impostos =
        e.soma(QStringLiteral("select coalesce(cast(sum(x.varec) as numeric(14,2)),0) impostos") + receitas +
                   QStringLiteral("111%' and y.empresa = ") + ent + QLatin1Char(' ') + ate,
               QStringLiteral("IMPOSTOS"));
    // 25% of the taxes, exact on the four-decimal amount.
    impostos = Currency::fromRaw(impostos.raw() / 4);
    // Deductions are expected as negative receipts under codes starting with 95. The factor -1
    // turns them positive, so they can be subtracted from the quarter and printed as an amount.
    const Currency fundeb =
        e.soma(QStringLiteral("select coalesce(cast(sum(x.varec) * -1 as numeric(14,2)),0) fundeb") +
                   receitas + QStringLiteral("95%' and y.empresa = ") + ent + QLatin1Char(' ') + ate,
               QStringLiteral("FUNDEB"));
    // The account that records the transfer depends on the exercise: 2023 and later use 899110200,
    // earlier ones 895110200. The code chosen here is also printed in the alert, so query and text
    // stay in step.
    const char* conta = e.ex >= 2023 ? "899110200" : "895110200";
    const Currency repassado = e.soma(
        QStringLiteral("select coalesce(cast(sum(credi-debit) as numeric(14,2)),0) decendial from condia_tce "
                       "where balco = '") +
            QLatin1String(conta) + QStringLiteral("' and ug = ") + ent +
            QStringLiteral(" and extract(month from datae) <= '") + doisDigitos(e.m) + QStringLiteral("' "),
        QStringLiteral("DECENDIAL"));
    // One-sided on purpose of the check: only a shortfall is reported, and a transfer equal to or
    // above the estimate ends the routine silently.
    if (R2(impostos - fundeb) <= R2(repassado))
        return;
    const QString msg = QStringLiteral("ALERTA DO VORM: Cálculo Estimado do Repasse Decendial até o mês!!!");
    e.marca(QString(), r.classe, msg);
    duasVazias(e);
    e.linha(Estrelas(67));
    e.linha(msg);
    e.vazia();
    // `impostos` already holds the quarter at this point, not the full tax revenue.
    e.linha(QStringLiteral("25% de Impostos == ") + FormataValor(impostos));
    e.linha(QStringLiteral("Deduções do Fundeb == ") + FormataValor(fundeb));
    e.linha(QStringLiteral("Valor Estimado a Repassar (25% de Impostos menos as Deduções do Fundeb) == ") +
            FormataValor(impostos - fundeb));
    e.linha(QStringLiteral("Valor Repassado (Conta Contábil ") + QLatin1String(conta) +
            QStringLiteral(") == ") + FormataValor(repassado));
    e.vazia();
    e.linha(QStringLiteral("Acertos através dos Eventos Independente da Execução 8.R.014/8.R.014.1"));
    e.linha(
        QStringLiteral("OBSERVAÇÃO: ESTE AVISO NÃO GERA SITUAÇÃO IMPEDITIVA PARA ARMAZENAMENTO NO AUDESP"));
    e.linha(Estrelas(67));
    duasVazias(e);
}

// Makes two separate tests on the extra records of accounts 2188_01: the balance of the record
// against the sum of its withholding origins, then any origin below zero. The second is needed
// because a sum can hide a negative: origins of 100.00 and -30.00 add up to 70.00 and agree with a
// record of 70.00, yet one of them is negative.
void VerificaFichasExtras(TExecucaoAnalise& e, const TRegra& r) {
    // Periods 0 and 13 upwards are not calendar months, so they are mapped to January and December
    // before a date is built.
    const QString mesTxt = e.m >= 13  ? QStringLiteral("12")
                           : e.m == 0 ? QStringLiteral("01")
                                      : doisDigitos(e.m);
    // Period 0 stands for 1 January alone and takes day 01; the others take the last day of the
    // mapped month. The exercise is passed for the sake of February: period 2 of 2024 ends on
    // 29.02.2024, and period 13 gives 31.12.
    const QString dia = e.m == 0 ? QStringLiteral("01") : doisDigitos(UltimoDiaMes(mesTxt.toInt(), e.ex));
    const QString data = dia + QLatin1Char('.') + mesTxt + QLatin1Char('.') + exercicio(e);
    e.abre(QStringLiteral("SELECT A.EMPRESA FROM SALDO_EXTRA A WHERE EXISTS (SELECT Z.EMPRESA FROM "
                          "TABEMPRESA Z WHERE Z.EMPRESA = A.EMPRESA "
                          "AND COALESCE(Z.INCORPORADO,'N') <> 'S') "))
        .Close();
    // Both queries below select from EXTRA under the alias A, where the entity column is EMPRESA
    // and not UG. They share this text, so the alias must be kept in both.
    const QString filtro = QString(e.vFiltroUG).replace(QStringLiteral("A.UG"), QStringLiteral("A.EMPRESA"));
    // In LIKE the underscore stands for exactly one character, so 2188101 and 2188201 both match.
    // The coalesce turns a record without origins into 0; with a null the <> test would not be
    // true and a record with a balance but no origin would go unreported.
    TFDQuery& q = e.abre(
        QStringLiteral("WITH RECURSIVE TABELA AS (select A.EXTRA, A.EMPRESA, A.BALCO_TCE, A.SALDO AS "
                       "SALDO_FICHA, coalesce((select "
                       "sum(Z.SALDO) from DESPES_SALDO_RETENCAO_EXTRA_F('") +
        data +
        QStringLiteral(
            "', A.EXTRA, A.EMPRESA) Z), 0) SALDO_89 from EXTRA A inner join tabempresa b on b.empresa = "
            "a.empresa where A.BALCO_TCE like '2188_01%' ") +
        filtro +
        QStringLiteral(
            " and COALESCE(B.INCORPORADO,'N')<>'S') SELECT * FROM TABELA WHERE SALDO_FICHA <> SALDO_89 "));
    // No early return when this list is empty, because the test for negative origins still has to
    // run.
    if (!q.IsEmpty()) {
        e.marca(QString(), r.classe, QStringLiteral("Fichas Extras com divergências: "));
        e.linha(QStringLiteral(" "));
        e.linha(Estrelas(109));
        e.linha(QStringLiteral("Fichas Extras com divergências: "));
        for (q.First(); !q.Eof(); q.Next())
            e.linha(
                QStringLiteral("A Ficha Extra ") + txt(q, "EXTRA") + QLatin1Char('/') + txt(q, "EMPRESA") +
                QStringLiteral(" possui saldo final de ") + FormataValor(val(q, "SALDO_FICHA")) +
                QStringLiteral(" divegente do saldo da Origem Extra ") + FormataValor(val(q, "SALDO_89")));
        e.linha(Estrelas(109));
        e.linha(QStringLiteral(" "));
    }
    // FIRST 1 makes the subselect return at most one row, which a scalar subselect requires even
    // when several origins are negative. No negative row gives null, turned into 'N'.
    TFDQuery& n = e.abre(
        QStringLiteral(
            "with recursive tabela as ( select a.extra, a.empresa, coalesce((select FIRST 1 'S' from "
            "despes_saldo_retencao_extra_f('") +
        data +
        QStringLiteral(
            "', a.extra, a.empresa) b where b.saldo < 0),'N') as possui_negativo  from extra a inner join "
            "tabempresa b on b.empresa = a.empresa where a.balco_tce like '2188_01%' ") +
        filtro +
        QStringLiteral(
            " and coalesce(b.incorporado, 'N') <> 'S') select x.extra, x.empresa from tabela x where "
            "x.possui_negativo = 'S' order by 2,1 "));
    if (n.IsEmpty())
        return;
    e.marca(QString(), r.classe, QStringLiteral("Fichas Extras com Origem Extra negativa"));
    e.linha(QStringLiteral(" "));
    e.linha(Estrelas(109));
    e.linha(QStringLiteral("Fichas Extras com Origem Extra negativa"));
    for (n.First(); !n.Eof(); n.Next())
        e.linha(QStringLiteral("Ficha Extra ") + txt(n, "EXTRA") + QStringLiteral(" - Entidade: ") +
                txt(n, "EMPRESA"));
    // Only period 13 points the user to the final-entries menu; every other period gets the
    // routine one.
    e.linha(e.m == 13 ? QStringLiteral("Para verificar e corrigir entre no Menu Lançamento Final > "
                                       "Verificação e Ajuste de Extras (LANÇAMENTO DE RETENÇÃO)")
                      : QStringLiteral("Para verificar e corrigir entre no Menu Lançamento Rotina > "
                                       "Verificação e Ajuste de Extras (LANÇAMENTO DE RETENÇÃO)"));
    e.linha(Estrelas(109));
    e.linha(QStringLiteral(" "));
}

namespace {

// One alert on the bank details of withheld values: its query and the texts of its block.
struct AlertaBancario {
    // `resto` continues the sentence begun by kInicioAlertaBancario and must start by closing its
    // parenthesis. `prefixo` and `campo` go together: the label and the column that identify the
    // single entry. With an empty `campo` the lines show just the bank account and `prefixo` is
    // not printed.
    QString sql, resto, titulo, prefixo, campo;
    QStringList solucoes;
};

// Stops inside an open parenthesis that each alert's `resto` closes.
const QString kInicioAlertaBancario =
    QStringLiteral("ALERTA DO VORM: Conforme os roteiros contábeis essenciais 2022 do audesp (") +
    QStringLiteral("https://www.tce.sp.gov.br");

// Assembles three alerts from shared SQL pieces that depend on fixed aliases: A the receipt or
// payment share, B its ficha, C the extra record, DT the bank account detail and D the bank
// account. A piece can only follow the joins that introduce the aliases it uses, and renaming one
// means changing all of them.
std::vector<AlertaBancario> alertasBancarios(const TExecucaoAnalise& e) {
    // A is a movement table in these queries, so the entity filter is moved to D, the bank
    // account's own row.
    const QString flt =
        QString(e.vFiltroEmpresa).replace(QStringLiteral("A.EMPRESA"), QStringLiteral("D.EMPRESA"));
    // Equality, unlike the cumulative bounds used elsewhere here: only entries dated in that month
    // are examined, and a period that is not a calendar month matches no row.
    const QString mm =
        QStringLiteral("AND EXTRACT(MONTH FROM A.DTLAN) = '") + doisDigitos(e.m) + QStringLiteral("' ");
    // Both halves of each UNION use this list, which keeps their columns aligned. ORDER BY goes by
    // position, so adding or moving a column changes the sorting: alone, 1 and 3 are CONTA and
    // DESCRICAO, but after a leading NLANC or ORDPGSEQ they are that number and CONTADNUM.
    const QString colunas = QStringLiteral(" A.CONTA, DT.CONTADNUM, DT.DESCRICAO, D.EMPRESA, DT.FONGRUPO, "
                                           "DT.vingrupo,  DT.VINCODIGO, DT.BALCO_TCE ");
    // The detail is matched on account and detail number together, so an entry without a matching
    // detail is left out of the alerts.
    const QString juntaDetalhe = QStringLiteral(
        "INNER JOIN DESCON_DETALHE DT ON DT.CONTA = A.CONTA AND DT.CONTAD = A.contad INNER JOIN DESCON D ON "
        "D.conta = A.CONTA ");
    // Reaches the ficha of a payment through its DESPES row and names it B, as the receipt queries
    // do with RECDIS. That common alias lets the same extra join serve receipts and payments.
    const QString rateio = QStringLiteral("FROM RATEIO_PAGAMENTO A INNER JOIN DESPES EM ON EM.pkemp = "
                                          "A.PKEMP INNER JOIN DESDIS B ON B.FICHA = EM.FICHA ");
    // Being an inner join, it also filters: a ficha without an extra record disappears. That is
    // why the halves that look for budget entries omit it and test B.EXTRA = 'N' instead.
    const QString extra =
        QStringLiteral("INNER JOIN EXTRA C ON C.EXTRA = B.FICHA_EXTRA AND C.EMPRESA = B.EMPRESA ");
    // The first alert catches 2188 movements held outside 1113; the other two catch the reverse,
    // 113 or budget entries held inside 1113, for receipts and for payments. A 2188 receipt in a
    // 1111 detail is thus listed by the first, and a 113 receipt in a 1113 detail by the second.
    // The VINGRUPO 190 condition applies to the halves that join the extra record. UNION also
    // removes rows repeated between the halves.
    return {
        {QStringLiteral("SELECT DISTINCT") + colunas +
             QStringLiteral("FROM RECEIT A INNER JOIN RECDIS B ON B.FICHA = A.FICHA ") + extra +
             juntaDetalhe +
             QStringLiteral("WHERE C.BALCO_TCE LIKE '2188%' AND DT.VINGRUPO = '190' AND DT.BALCO_TCE NOT "
                            "LIKE '1113%' ") +
             flt + QLatin1Char(' ') + mm + QStringLiteral("UNION SELECT DISTINCT") + colunas + rateio +
             extra + juntaDetalhe +
             QStringLiteral("WHERE C.BALCO_TCE LIKE '2188%' AND DT.VINGRUPO = '190' AND DT.BALCO_TCE NOT "
                            "LIKE '1113%' ") +
             flt + QLatin1Char(' ') + mm + QStringLiteral("ORDER BY 1,3 "),
         QStringLiteral("), nas abas \"Receita Extra Orçamentária\" e \"Despesa Extra Orçamentária\", os "
                        "lançamentos de \"Valores Restituíveis "
                        "(Contas Contábeis 2188xx)\" devem ser lançandos em Detalhamentos de Contas "
                        "Bancárias \"1113x - Caixa e Equivalentes "
                        "de Caixa-Valores Restituíveis e Vinculados\" "),
         QStringLiteral("Contas Bancárias com Fonte de Recurso Extra com Lançamentos de Receita e Despesa "
                        "Extra (2188x) e Conta Contábil "
                        "diferente de \"1113x\""),
         QStringLiteral("Conta Bancária: "),
         QString(),
         {QStringLiteral("Solução 1: Alterar a Conta Contábil dos detalhamentos acima para \"1113x\". Esta "
                         "alteração pode ser efetuada pelo "
                         "cadastro de Conta bancária ou pelo módulo Diário > Menu Lançamentos Iniciais > "
                         "Configurações Iniciais, entretanto, "
                         "podem haver nestes mesmos detalhamentos, lançamentos em Fichas Extra 1138x que "
                         "devem ser em Conta Contábil "
                         "\"1111x\"; "),
          QStringLiteral("Solução 2: Alterar o detalhamento de todos os Lançamentos de Receita e Pagamentos "
                         "de Despesa Extra efetuados em "
                         "Ficha com Conta Contábil \"2188x\" para um Detalhamento de Conta Bancária com "
                         "Conta Contábil \"1113x\"; ")}},
        {QStringLiteral("SELECT DISTINCT A.NLANC,") + colunas +
             QStringLiteral("FROM RECEIT A  INNER JOIN RECDIS B ON B.FICHA = A.FICHA  ") + extra +
             juntaDetalhe +
             QStringLiteral(
                 " WHERE C.BALCO_TCE LIKE '113%' AND DT.VINGRUPO = '190' AND DT.BALCO_TCE LIKE '1113%' ") +
             mm + flt + QStringLiteral("  UNION SELECT DISTINCT A.NLANC,") + colunas +
             QStringLiteral("FROM RECEIT A  INNER JOIN RECDIS B ON B.FICHA = A.FICHA  ") + juntaDetalhe +
             QStringLiteral("WHERE B.EXTRA = 'N'  AND DT.BALCO_TCE LIKE '1113%' ") + mm + flt +
             QStringLiteral(" ORDER BY 1,3 "),
         QStringLiteral("), apenas as Receitas Extras \"Valores Restituíveis (2188x) devem ser lançadas na "
                        "Conta Contábil de Domicilio Bancário  "
                        "\"1113x - Caixa e Equivalentes de Caixa-Valores Restituíveis e Vinculados\" "),
         QStringLiteral("Lançamentos de Receita Extra 113x ou Receita Orçamentária lançadas em Conta "
                        "Contábil \"1113x\""),
         QStringLiteral("Receita: "),
         QStringLiteral("NLANC"),
         {QStringLiteral("Solução: Efetue o acerto dos detalhamentos de Conta Bancária, para um Detalhamento "
                         "com Conta Contábil \"1111x\" das "
                         "receitas acima; ")}},
        {QStringLiteral("SELECT DISTINCT A.ORDPGSEQ,") + colunas + rateio + extra + juntaDetalhe +
             QStringLiteral(
                 "WHERE C.BALCO_TCE LIKE '113%'  AND DT.VINGRUPO = '190' AND DT.BALCO_TCE LIKE '1113%'  ") +
             mm + flt + QStringLiteral("  UNION SELECT DISTINCT A.ORDPGSEQ,") + colunas + rateio +
             juntaDetalhe +
             QStringLiteral("WHERE (B.EXTRA = 'N' or B.BALCO LIKE '3211%') AND DT.BALCO_TCE LIKE '1113%' ") +
             mm + flt + QStringLiteral(" ORDER BY 1,3 "),
         QStringLiteral("), apenas as Extras \"Valores Restituíveis (2188x) devem ser lançadas na Conta "
                        "Contábil de Domicilio Bancário  "
                        "\"1113x - Caixa e Equivalentes de Caixa-Valores Restituíveis e Vinculados\" "),
         QStringLiteral("Lançamentos de Pagamento de Despesa Extra 113x ou Orçamentária lançadas em Conta "
                        "Contábil \"1113x\""),
         QStringLiteral("Ord.Pag.: "),
         QStringLiteral("ORDPGSEQ"),
         {QStringLiteral("Solução: Efetue o acerto dos detalhamentos de Conta Bancária, para um Detalhamento "
                         "com Conta Contábil \"1111x\" das "
                         "Ordens de Pagamento acima; ")}},
    };
}

void escreveAlertaBancario(TExecucaoAnalise& e, const AlertaBancario& a) {
    TFDQuery& q = e.abre(a.sql);
    // Returns before the mark is set, so an alert without rows leaves neither a mark nor any text.
    if (q.IsEmpty())
        return;
    // The class is fixed as ALERTA here rather than taken from the rule, which is why the caller
    // leaves its rule parameter unnamed.
    e.marca(QString(), QStringLiteral("ALERTA"), a.titulo);
    e.linha(Estrelas(67));
    e.linha(kInicioAlertaBancario + a.resto);
    e.vazia();
    e.linha(a.titulo);
    for (q.First(); !q.Eof(); q.Next()) {
        const QString cauda = QStringLiteral("Conta Bancária: ") + txt(q, "CONTA") +
                              QStringLiteral("/Detalh.:") + txt(q, "CONTADNUM") + QStringLiteral(" - FR: ") +
                              txt(q, "FONGRUPO") + QStringLiteral(" - CA: ") + txt(q, "VINGRUPO") +
                              QLatin1Char('.') + txt(q, "VINCODIGO") + QStringLiteral(" - UG: ") +
                              txt(q, "EMPRESA") + QStringLiteral(" - Conta Contábil: ") + txt(q, "BALCO_TCE");
        // The temporary from toLatin1() lives until the end of this full expression, so the
        // pointer given to txt stays valid during the call; storing constData() in a variable
        // first would leave it dangling. For NLANC 57 the line starts with "Receita: 57 - Conta
        // Bancária: ".
        e.linha(a.campo.isEmpty()
                    ? cauda
                    : a.prefixo + txt(q, a.campo.toLatin1().constData()) + QStringLiteral(" - ") + cauda);
    }
    e.vazia();
    // One output line per entry, since an alert can offer more than one way to correct the
    // entries.
    for (const QString& s : a.solucoes)
        e.linha(s);
    e.vazia();
    e.linha(
        QStringLiteral("OBSERVAÇÃO: ESTE AVISO NÃO GERA SITUAÇÃO IMPEDITIVA PARA ARMAZENAMENTO NO AUDESP"));
    e.linha(Estrelas(67));
}

} // namespace

// The three alerts are independent and come out in the order of the list. Each opens its own
// query, and one without rows does not stop the next.
void VerificaDetalhamentosBancarios(TExecucaoAnalise& e, const TRegra&) {
    for (const AlertaBancario& a : alertasBancarios(e))
        escreveAlertaBancario(e, a);
}
