// Financial reconciliations: the patrimonial equation, the account classes that mirror each other,
// the financial liabilities against the commitment controls, the financial assets of the states that
// check them, and the cash of the accounts module against the diary.
#include "core/data/FDQuery.h"
#include "trial_balance/FuncoesBalancete.h"
#include "trial_balance/analysis/RotinasComuns.h"
#include "trial_balance/analysis/RotinasProprias.h"

using namespace rotina;

namespace {

// Heading shared by the patrimonial equation and the comparison by destination of resources.
const QString kCabecalhoPatrimonial = QStringLiteral("****************************** (ERRO: REGRA PCASP DE "
                                                     "CONFERENCIA DE SALDOS) ****************************");

} // namespace

// Adds classes 1 and 3 in one query and 2 and 4 in another, with the second one's signs turned
// round, so a balanced ledger gives equal figures. If 1 and 3 moved by 100.00 as CREDI-DEBIT, 2
// and 4 moved by -100.00, which the second query returns as 100.00.
void VerificaEquacaoPatrimonial(TExecucaoAnalise& e, const TRegra& r) {
    const QString fim = QStringLiteral(" AND B.TIPO='A'  AND A.MES=") + mes(e) + e.vFiltroUG;
    // Both results are still being read after the second query has been opened. This call passes 1
    // as its second argument and the other leaves the default; keep them different.
    TFDQuery& a = e.abre(
        QStringLiteral(
            "SELECT  SUM(A.CREDI-A.DEBIT) SALDO_MES,SUM(A.SALDO_FINAL) SALDO_FINAL  FROM CONPLA_TCE_MES A  "
            "INNER JOIN CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE  B.GRUPO='P' AND  (A.BALCO LIKE '1%' OR "
            "A.BALCO LIKE '3%')") +
            fim,
        1);
    TFDQuery& b = e.abre(
        QStringLiteral(
            "SELECT SUM(A.DEBIT-A.CREDI) SALDO_MES,SUM(A.SALDO_FINAL)*(-1) SALDO_FINAL FROM CONPLA_TCE_MES "
            "A  INNER JOIN CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE   B.GRUPO='P' AND  (A.BALCO LIKE '2%' "
            "OR A.BALCO LIKE '4%')") +
        fim);
    const Currency am = val(a, "SALDO_MES"), af = val(a, "SALDO_FINAL"), bm = val(b, "SALDO_MES"),
                   bf = val(b, "SALDO_FINAL");
    // Both the month's movement and the final balance must agree; a difference in either one
    // reports the rule.
    if (R2(am) == R2(bm) && R2(af) == R2(bf))
        return;
    const QString msg = QStringLiteral(
        "->OS SALDOS DAS CONTAS DO GRUPO PATRIMONIAL NÃO PODEM POSSUIR SALDOS DIFERENTES ENTRE "
        "CONTAS DO GRUPO (1XXX + 3XXX) = (2XXX + 4XXXX) ! ");
    e.marca(QString(), r.classe, msg);
    duasVazias(e);
    e.linha(kCabecalhoPatrimonial);
    e.linha(msg);
    // Both pairs are printed even if only one differs, which shows whether the difference arose in
    // this month or was carried into it.
    e.linha(QStringLiteral("SALDO DO MÊS"));
    e.linha(QStringLiteral("1XXX + 3XXX =") + FormataValor(am));
    e.linha(QStringLiteral("2XXX + 4XXX =") + FormataValor(bm));
    e.linha(Estrelas(72));
    e.linha(QStringLiteral("SALDO DO FINAL"));
    e.linha(QStringLiteral("1XXX + 3XXX =") + FormataValor(af));
    e.linha(QStringLiteral("2XXX + 4XXX =") + FormataValor(bf));
    e.linha(Tracos(74));
    e.linha(QStringLiteral(" "));
}

void VerificaParDeClasses(TExecucaoAnalise& e, const QString& x, const QString& y) {
    // The bare prefixes select the accounts, while the completed codes appear only in the heading.
    // There is no TRegra here, so the class is fixed as IMPEDITIVO.
    VerificaSaldosIguais(e, ListaContas({x, y}, false),
                         QStringLiteral("ERRO: REGRA PCASP DE CONFERENCIA DE SALDOS FINAIS DAS CONTAS ") +
                             CompletaConta(x) + QLatin1Char('=') + CompletaConta(y),
                         QString(), QString(), QStringLiteral("IMPEDITIVO"));
}

namespace {

// The commitments liquidated in the month whose obligation did not reach the liabilities. Deposits
// to the court (1135) count as liabilities when no bank detail carries their account; the test is
// written with NOT EXISTS throughout, so a detail without a court account does not hide them all.
void listaEmpenhosSemObrigacao(TExecucaoAnalise& e, const QString& mesDiario) {
    const bool sp = e.sistema("SP");
    // Used twice in the statement, in the sign choice and in the filter, so both treat the same
    // 1135 accounts as liabilities.
    const QString deposito = QStringLiteral("(A.balco like '1135%'  AND NOT EXISTS (SELECT BALCO_TCE FROM "
                                            "DESCON_DETALHE WHERE BALCO_TCE=A.BALCO))");
    // SP has one more control account: 63180 when e.ex is above 2022, 63150 when it is exactly
    // 2022. Each text carries its own trailing "or", because the piece before it also ends in
    // "or"; with an empty text the condition still joins up with the 63210 test.
    const QString extra = sp && e.ex > 2022    ? QStringLiteral(" A.balco like '63180%' or")
                          : sp && e.ex == 2022 ? QStringLiteral(" A.balco like '63150%' or")
                                               : QString();
    // Liabilities count as credit less debit and control accounts as debit less credit, so a
    // commitment booked on both sides cancels out. With 500.00 credited to a control account and
    // 500.00 to a liability the group gives -500.00 + 500.00 = 0 and HAVING drops it; without the
    // liability, -500.00 remains and is listed. HAVING can test plain '1135%' because the WHERE
    // has already left out the 1135 accounts that a bank detail carries.
    TFDQuery& q = e.abre(
        QStringLiteral("select ug,datae,ndoc,ano_doc,sum(case when (A.balco like '2%' or ") + deposito +
            QStringLiteral(") then  coalesce(A.credi,0)- coalesce(A.debit,0) else  "
                           "coalesce(A.debit,0)-coalesce(A.credi,0) end) SALDO_FINAL "
                           "from CONDIA_TCE A  inner join CONPLA_TCE B on B.balco=A.balco  where "
                           "coalesce(A.evento,'')<>'3.R.060' AND "
                           "coalesce(A.evento,'')<>'3.R.061' AND  B.TIPO='A' AND ( A.balco like '6221302%' "
                           "or A.balco like '6221303%' or "
                           "A.balco like '6312%' or A.balco like '63130%' or") +
            extra + QStringLiteral(" A.balco like '63210%' or ((A.balco like '2%' or ") + deposito +
            QStringLiteral(") and A.balco not like '2188%' and "
                           "coalesce(A.isf,B.identificador_sup_finan)='F')) AND IE=4 AND extract(month "
                           "from A.datae)=") +
            mesDiario + QLatin1Char(' ') + e.vFiltroUGDiario +
            QStringLiteral(" group by 1,2,3,4 having cast(sum(case when (A.balco like '2%' or A.balco like "
                           "'1135%') then "
                           "coalesce(A.credi,0)- coalesce(A.debit,0) else "
                           "coalesce(A.debit,0)-coalesce(A.credi,0) end) as numeric(14,2))<>0 "),
        2);
    // With no commitment to name, not even the heading is written; the caller's difference block
    // is already in the report by then.
    if (q.IsEmpty())
        return;
    e.linha(QStringLiteral("****************************** (ERRO: REGRA PCASP DE CONFERENCIA DE OBRIGAÇÃO NA "
                           "LIQUIDAÇÃO) ****************************"));
    e.linha(QStringLiteral("OS EMPENHOS ABAIXO LISTADOS ESTÃO LIQUIDADOS OU EM LIQUIDAÇÃO E NÃO ESTÃO "
                           "GERANDO A OBRIGAÇÃO FINANCEIRA NAS CONTAS DO "
                           "PASSIVO GRUPO 2XXXX "));
    // Follows the same year split as the extra account above; the two have to change together, or
    // the text would name accounts the query does not read.
    const QString contas =
        sp && e.ex > 2022    ? QStringLiteral("6221302+6221303+6312000+63130+63180+63210+2188XXX(\"F\")")
        : sp && e.ex == 2022 ? QStringLiteral("6221302+6221303+6312000+63130+63150+63210+2188XXX(\"F\")")
                             : QStringLiteral("6221302+6221303+6312000+63130+63210+2188XXX(\"F\")");
    e.linha(QStringLiteral("->CONTAS DO PASSIVO(GRUPO 2XXXXX) COM \"INDICADOR DE SUP. FINANCEIRO\"=\"F\" "
                           "DEDUZIDOS OS DEPÓSITOS AO TJ(1135xxxx) DEVEM "
                           "POSSUIR SEUS SALDOS IGUAIS AS CONTAS(") +
            contas + QStringLiteral(")! "));
    for (q.First(); !q.Eof(); q.Next())
        e.linha(QStringLiteral("UG:") + txt(q, "UG") + QStringLiteral(" EMPENHO:") + txt(q, "NDOC") +
                QLatin1Char('/') + txt(q, "ANO_DOC") + QStringLiteral(" DATA:") + txt(q, "DATAE") +
                QStringLiteral(" DIFERENÇA:") + FormataValor(val(q, "SALDO_FINAL")));
    e.linha(Estrelas(72));
}

// The period's month in the diary: "0" in the opening, "12" from the closing periods on.
QString mesDoDiario(const TExecucaoAnalise& e) {
    // EXTRACT(MONTH) yields 1 to 12, so a period 13 has to be asked as 12 to find entries. The "0"
    // of the opening matches no diary month: the listing stays empty and the court-order
    // adjustment adds nothing.
    return e.m == 0 ? QStringLiteral("0") : e.m <= 12 ? mes(e) : QStringLiteral("12");
}

// Ends in "AND", so whoever uses it must append a condition, with any OR alternatives in brackets,
// before fimDoPeriodo. SALDO_FINAL comes back with the sign it is stored with.
const QString kCabecaSaldos = QStringLiteral(
    "SELECT  SUM(A.CREDI-A.DEBIT) SALDO_MES,SUM(A.SALDO_FINAL) SALDO_FINAL  FROM CONPLA_TCE_MES A  "
    "INNER JOIN CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE B.TIPO='A' AND ");

QString fimDoPeriodo(const TExecucaoAnalise& e) {
    // Begins with "AND", which binds tighter than OR: after an unbracketed OR it would limit only
    // the last alternative to the period and the entity.
    return QStringLiteral(" AND A.MES=") + mes(e) + e.vFiltroUG;
}

// MT's opening is read with every deposit to the court and without one account of its own chart.
bool aberturaMT(const TExecucaoAnalise& e) {
    return e.m == 0 && e.sistema("MT");
}

// Financial liabilities ("F"), with the deposits to the court that no bank detail carries.
QString consultaPassivo(const TExecucaoAnalise& e) {
    // The opening variant takes the whole 1135 group and leaves out exactly one account,
    // 21891029500; the LIKE there has no wildcard, so it matches just that code.
    if (aberturaMT(e))
        return kCabecaSaldos +
               QStringLiteral(
                   " COALESCE(A.ISF,B.identificador_sup_finan)='F' AND  (A.BALCO LIKE '2%' OR (A.balco like "
                   "'1135%' AND NOT EXISTS (SELECT BALCO_TCE FROM DESCON_DETALHE WHERE BALCO_TCE=A.BALCO)) ) "
                   " "
                   "AND A.BALCO NOT LIKE '21891029500' ") +
               fimDoPeriodo(e);
    // These states count only the 1135108 deposits, the others all of 1135. RR changes sides by
    // year: with e.ex at 2021 it reads 1135%, from 2022 on 1135108%.
    const bool deposito1135108 = e.sistema("RS") || e.sistema("SP") || e.sistema("MS") || e.sistema("RJ") ||
                                 e.sistema("PI") || e.sistema("RO") || e.sistema("MG") ||
                                 (e.sistema("RR") && e.ex > 2021);
    // COALESCE prefers the indicator on the period's row and falls back to the one in the chart,
    // so a row without its own indicator is still classified.
    return kCabecaSaldos +
           QStringLiteral(" COALESCE(A.ISF,B.identificador_sup_finan)='F' AND  (A.BALCO LIKE '2%' ") +
           (deposito1135108
                ? QStringLiteral("OR (A.balco like '1135108%' AND  NOT EXISTS (SELECT BALCO_TCE FROM "
                                 "DESCON_DETALHE WHERE BALCO_TCE=A.BALCO))")
                : QStringLiteral("OR (A.balco like '1135%'  AND  NOT EXISTS (SELECT BALCO_TCE FROM "
                                 "DESCON_DETALHE WHERE BALCO_TCE=A.BALCO))")) +
           QStringLiteral(") ") + fimDoPeriodo(e);
}

// The commitment-control accounts of the client, and how the block labels their sum.
QString consultaControle(const TExecucaoAnalise& e, QString& rotulo) {
    const bool ro = e.sistema("RO"), sp = e.sistema("SP");
    QStringList prefixos;
    // This default label survives only in the two branches for vInscricaoRestosMes12; the others
    // replace it to match their own list of accounts.
    rotulo =
        QStringLiteral("6221302+6221303+6221306+6221307+6312000+63130+63210+63172+6327+2188XXX(\"F\") =");
    // The first matching case wins. SP never meets the vInscricaoRestosMes12 cases, since tarefa
    // sets that flag for GO and RO only, and SP up to 2021 ends in the general list at the bottom.
    if (sp && e.ex > 2022) {
        prefixos = {"6221302", "6221303", "63120", "63172", "63130", "63180", "63210", "63270"};
        rotulo = QStringLiteral("6221302+6221303+6312000+63130+63180+63210+2188XXX(\"F\") =");
    } else if (sp && e.ex == 2022) {
        prefixos = {"6221302", "6221303", "63120", "63172", "63130", "63150", "63210", "63270"};
        rotulo = QStringLiteral("6221302+6221303+6312000+63130+63150+63210+2188XXX(\"F\") =");
    } else if (e.vInscricaoRestosMes12 && ro)
        prefixos = {"6327", "63172", "63120", "63130", "63210"};
    else if (e.vInscricaoRestosMes12)
        prefixos = {"6221302", "6221303", "6221306", "6221307", "63120", "63130", "63210"};
    else {
        // The general list. Compared with the December list for GO it also takes in 63172 and
        // 63270; the December list for RO instead drops the four 62213 accounts, which
        // comparaInscricaoRestos checks separately.
        prefixos = {"6221302", "6221303", "6221306", "6221307", "63120", "63172", "63130", "63210", "63270"};
        rotulo = QStringLiteral("6221302+6221303+6221306+6221307+6312000+63130+63210+2188XXX(\"F\") =");
    }
    // Opens the bracket with the financial 2188 accounts, which are also part of the liabilities
    // side and therefore have to appear on both sides of the comparison.
    QString controle = QStringLiteral(
        "SELECT SUM(A.CREDI-A.DEBIT) SALDO_MES,SUM(A.SALDO_FINAL) SALDO_FINAL FROM CONPLA_TCE_MES A  "
        "INNER JOIN CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE B.TIPO='A' AND "
        "((COALESCE(A.ISF,B.identificador_sup_finan)='F' AND A.BALCO LIKE '2188%')");
    // The prefixes are alternatives of one condition, so an account that fits two of them is still
    // summed once.
    for (const QString& p : prefixos)
        controle += QStringLiteral(" OR   A.BALCO LIKE '") + p + QStringLiteral("%'");
    // The bracket closes before the period and entity filters, which therefore hold for every
    // alternative.
    return controle + QStringLiteral(" )  AND A.MES=") + mes(e) + e.vFiltroUG;
}

// Up to 2013 the court's payments of court orders (events 3.R.099...) were booked apart.
Currency ajustePrecatorios(TExecucaoAnalise& e) {
    // A zero amount leaves the liabilities unchanged in the later years, so the caller needs no
    // case of its own.
    if (e.ex > 2013)
        return Currency();
    // Adds the entries of all months up to the period's, not just that month, because the result
    // corrects a final balance. The 2188 accounts stay out.
    return e.soma(
        QStringLiteral(
            "select sum(coalesce(A.credi,0)- coalesce(A.debit,0)) SALDO_FINAL from CONDIA_TCE A  inner "
            "join "
            "CONPLA_TCE B on B.balco=A.balco  where  B.TIPO='A' AND (A.balco like '2%' and A.balco not "
            "like '2188%' and coalesce(A.isf,B.identificador_sup_finan)='F') AND (IE=10) and evento in "
            "('3.R.099','3.R.0991','3.R.0992') AND extract(month from A.datae)<=") +
            mesDoDiario(e) + QLatin1Char(' ') + e.vFiltroUGDiario,
        QStringLiteral("SALDO_FINAL"), 2);
}

// Liabilities "F" against the commitment controls, and the commitments that cause a difference.
void comparaPassivoComControle(TExecucaoAnalise& e, const TRegra& r) {
    // With liabilities of 900.00, an adjustment of 100.00 and controls of 1,000.00 the check
    // passes silently. With controls of 1,050.00 it reports DIFERENÇA = 50.00, the controls less
    // both other amounts.
    const Currency passivo = e.soma(consultaPassivo(e), QStringLiteral("SALDO_FINAL"), 1);
    QString rotulo;
    // consultaControle also fills rotulo, so the label printed below names the accounts chosen by
    // the same branch that built the query.
    const Currency controle = e.soma(consultaControle(e, rotulo), QStringLiteral("SALDO_FINAL"));
    const Currency ajuste = ajustePrecatorios(e);
    if (R2(passivo + ajuste) == R2(controle))
        return;
    const QString msg =
        e.sistema("SP")
            ? QStringLiteral("->OS SALDOS DAS CONTAS DO PASSIVO(GRUPO 2XXXXX) COM \"INDICADOR DE SUP. "
                             "FINANCEIRO\"=\"F\" DEVEM "
                             "POSSUIR SEUS SALDOS IGUAIS AS "
                             "CONTAS(6221302+6221303+6221306+6221307+6312000+63130+63210+"
                             "2188XXX(\"F\"))! ")
            : QStringLiteral("->OS SALDOS DAS CONTAS DO PASSIVO(GRUPO 2XXXXX) COM \"INDICADOR DE SUP. "
                             "FINANCEIRO\"=\"F\" DEVEM "
                             "POSSUIR SEUS SALDOS IGUAIS AS "
                             "CONTAS(6221302+6221303+6312000+63130+63210+2188XXX(\"F\"))! ");
    e.marca(QString(), r.classe, msg);
    duasVazias(e);
    e.linha(QStringLiteral("****************************** (ERRO: REGRA PCASP DE CONFERENCIA DE "
                           "SALDOS(LIQUIDAÇÃO X OBRIGAÇÃO ) "
                           "****************************"));
    e.linha(msg);
    e.linha(QStringLiteral("SALDO DO MÊS"));
    e.linha(QStringLiteral("2XXX(\"F\") deduzido os pagamentos de precatório ao TJ(1135xxx) =  ") +
            FormataValor(passivo + ajuste));
    e.linha(rotulo + FormataValor(controle));
    e.linha(QStringLiteral("DIFERENÇA = ") + FormataValor(controle - passivo - ajuste));
    e.linha(Estrelas(72));
    e.linha(QStringLiteral(" "));
    // The balances above cover the whole period to date, whereas this listing looks at one diary
    // month, so it names the commitments of that month only.
    listaEmpenhosSemObrigacao(e, mesDoDiario(e));
}

// RO inscribes the unpaid commitments in December: both sides of the inscription must agree.
void comparaInscricaoRestos(TExecucaoAnalise& e, const TRegra& r) {
    // Both sides carry the factor -1, which does not affect the comparison and only sets the sign
    // of the printed amounts. A new side must use the same header, or equal balances would look
    // different.
    const QString cab = QStringLiteral(
        "SELECT SUM(A.CREDI-A.DEBIT) * -1 SALDO_MES,SUM(A.SALDO_FINAL) * -1 SALDO_FINAL FROM "
        "CONPLA_TCE_MES A  INNER JOIN CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE B.TIPO='A' AND  ");
    const Currency primeiro =
        e.soma(cab +
                   QStringLiteral("(A.BALCO LIKE '6221305%' OR   A.BALCO LIKE '6221306%' OR   A.BALCO LIKE "
                                  "'6221307%' )") +
                   fimDoPeriodo(e),
               QStringLiteral("SALDO_FINAL"));
    // The prefix 6317 takes in both 63171 and 63172, the accounts named in the message.
    const Currency segundo =
        e.soma(cab + QStringLiteral("(A.BALCO LIKE '6317%' OR   A.BALCO LIKE '6327%' )") + fimDoPeriodo(e),
               QStringLiteral("SALDO_FINAL"), 1);
    if (R2(primeiro) == R2(segundo))
        return;
    const QString msg =
        QStringLiteral("->OS SALDOS DAS CONTAS 6221305+6221306+6221307 DEVEM POSSUIR SEUS SALDOS "
                       "IGUAIS AS "
                       "CONTAS 63171+63172+6327! ");
    e.marca(QString(), r.classe, msg);
    duasVazias(e);
    e.linha(QStringLiteral("****************************** (ERRO: REGRA PCASP DE CONFERENCIA DE "
                           "SALDOS DE INSCRIÇÃO DE RESTOS "
                           "****************************"));
    e.vazia();
    e.linha(msg);
    e.vazia();
    e.linha(QStringLiteral("SALDOS DAS CONTAS 6221305+6221306+6221307 =  ") + FormataValor(primeiro));
    e.linha(QStringLiteral("SALDOS DAS CONTAS 63171+63172+6327 =  ") + FormataValor(segundo));
    e.linha(QStringLiteral("DIFERENÇA = ") + FormataValor(primeiro - segundo));
    e.linha(Estrelas(72));
}

// Financial assets less financial liabilities and the commitments against the availability by
// destination of resources.
void comparaRecursosPorDestinacao(TExecucaoAnalise& e, const TRegra& r) {
    // One signed sum does the whole subtraction. With stored final balances of 1,000.00 for
    // assets, -300.00 for liabilities and -200.00 for commitments it gives 500.00. MT's opening
    // takes all of 6311 and leaves out 21891029500, as consultaPassivo does; the other cases take
    // only 631100 and 631710.
    const QString recursos =
        aberturaMT(e)
            ? kCabecaSaldos +
                  QStringLiteral("A.BALCO NOT LIKE '21891029500' AND ( "
                                 "(COALESCE(A.ISF,B.identificador_sup_finan)='F' AND  "
                                 "(A.BALCO LIKE '1%' OR A.BALCO LIKE '2%'))  OR  ((A.BALCO LIKE "
                                 "'6221301%' "
                                 "OR A.BALCO LIKE "
                                 "'6311%'))) ") +
                  fimDoPeriodo(e)
            : kCabecaSaldos +
                  QStringLiteral("( (COALESCE(A.ISF,B.identificador_sup_finan)='F' AND  (A.BALCO LIKE "
                                 "'1%' OR A.BALCO "
                                 "LIKE "
                                 "'2%'))  OR  ((A.BALCO LIKE '6221301%' OR A.BALCO LIKE '631100%' OR "
                                 "A.BALCO LIKE "
                                 "'631710%'))) ") +
                  fimDoPeriodo(e);
    const Currency ativo = e.soma(recursos, QStringLiteral("SALDO_FINAL"), 1);
    // Multiplied by -1 to bring it to the sign of the sum above: a stored -500.00 on 82111 becomes
    // 500.00 and agrees with the example's assets.
    const Currency destinacao =
        e.soma(QStringLiteral("SELECT SUM(A.DEBIT-A.CREDI) SALDO_MES,SUM(A.SALDO_FINAL)*(-1) SALDO_FINAL "
                              "FROM CONPLA_TCE_MES A  INNER "
                              "JOIN CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE   A.BALCO LIKE '82111%' AND "
                              "B.TIPO='A'  AND A.MES=") +
                   mes(e) + e.vFiltroUG,
               QStringLiteral("SALDO_FINAL"));
    if (R2(ativo) == R2(destinacao))
        return;
    // Built once and used in both the message and the printed line, so the two show the same code.
    const QString c821 = CompletaConta(QStringLiteral("821110000"));
    const QString msg =
        QStringLiteral("->OS SALDOS DAS CONTAS DO ATIVO(1XXX \"F\" ) MENOS (PASSIVO(GRUPO 2XXXXX "
                       "\"F\") E 6221301 E "
                       "63110000 E 63170000) DEVEM POSSUIR SEUS SALDOS IGUAIS AS CONTAS(") +
        c821 + QStringLiteral(")! ");
    e.marca(QString(), r.classe, msg);
    duasVazias(e);
    e.linha(kCabecalhoPatrimonial);
    e.linha(msg);
    e.linha(QStringLiteral("SALDO FINAL"));
    e.linha(
        QStringLiteral("ATIVO(1XXX \"F\" ) MENOS (PASSIVO(GRUPO 2XXXXX \"F\") E 6221301 E 63110000  =  ") +
        FormataValor(ativo));
    e.linha(c821 + QStringLiteral(" - Disponibilidade por destinação de recurso =") +
            FormataValor(destinacao));
    // Here the difference is availability less assets; a positive value means more is recorded by
    // destination than the financial accounts support.
    e.linha(QStringLiteral("DIFERENÇA = ") + FormataValor(destinacao - ativo));
    e.linha(Estrelas(72));
    e.linha(QStringLiteral(" "));
}

} // namespace

// The comparisons are independent: each returns quietly when its own sides agree and none stops
// the next, so one call can write up to three blocks. RO is tested again because
// vInscricaoRestosMes12 is also true for GO.
void VerificaObrigacaoFinanceira(TExecucaoAnalise& e, const TRegra& r) {
    comparaPassivoComControle(e, r);
    if (e.vInscricaoRestosMes12 && e.sistema("RO"))
        comparaInscricaoRestos(e, r);
    comparaRecursosPorDestinacao(e, r);
}

// Compares the final balance of the financial assets with the 7211 controls less the 82114 group,
// plus 82115 outside MT. With 700.00 in assets, 1,000.00 in the controls and 300.00 to deduct,
// both sides are 700.00 and nothing is written.
void VerificaAtivoFinanceiro(TExecucaoAnalise& e, const TRegra& r) {
    const bool mt = e.sistema("MT");
    // The join also matches the DB column, so a row meets only the chart entry of its own DB
    // value; the other balance queries here join on the account code alone.
    const QString juncao = QStringLiteral(
        " FROM CONPLA_TCE_MES A  INNER JOIN CONPLA_TCE B ON  A.DB=B.DB AND A.BALCO=B.BALCO WHERE ");
    const QString fim = QStringLiteral(" AND A.MES=") + mes(e) + e.vFiltroUG;
    // MT names three complete codes, and a different three before 2016, so accounts beneath them
    // are not added. The other clients take everything that starts with 7211.
    const QString contasA =
        mt ? (e.ex >= 2016 ? QStringLiteral("A.BALCO IN ('72111000000', '72112000000', '72113000000')")
                           : QStringLiteral("A.BALCO IN ('72111010000', '72111020000', '72111030000')"))
           : QStringLiteral("A.BALCO like '7211%'");
    const Currency a =
        R2(e.soma(QStringLiteral("SELECT  SUM(A.CREDI-A.DEBIT) SALDO_MES,SUM(A.SALDO_FINAL) SALDO_FINAL ") +
                      juncao + QStringLiteral("B.TIPO='A' AND ") + contasA + fim,
                  QStringLiteral("SALDO_FINAL")));
    // The sign is turned so that the amount can be subtracted: a stored -300.00 becomes 300.00,
    // and a - b removes it from the controls.
    const Currency b = R2(e.soma(
        QStringLiteral("SELECT SUM(A.DEBIT-A.CREDI) SALDO_MES,SUM(A.SALDO_FINAL)*(-1) SALDO_FINAL") + juncao +
            (mt ? QStringLiteral("A.BALCO LIKE '82114%'")
                : QStringLiteral("(A.BALCO LIKE '82114%' OR A.BALCO LIKE '82115%')")) +
            QStringLiteral(" AND B.TIPO='A'") + fim,
        QStringLiteral("SALDO_FINAL")));
    // Reads the indicator from the period's row alone, without the fallback to the chart used in
    // the liabilities query; a row with a null ISF is not counted.
    const Currency f =
        R2(e.soma(QStringLiteral("SELECT SUM(A.DEBIT-A.CREDI) SALDO_MES,SUM(A.SALDO_FINAL) SALDO_FINAL") +
                      juncao + QStringLiteral("A.BALCO LIKE '1%' AND B.TIPO='A' and A.ISF = 'F'") + fim,
                  QStringLiteral("SALDO_FINAL")));
    if (f == R2(a - b))
        return;
    // Each branch fills exactly three entries: two lines of the message and the label of the
    // amount. The code below reads positions 0 to 2, so a new branch must supply all three.
    QStringList linhas;
    if (mt && e.ex >= 2016)
        linhas = {QStringLiteral("->OS SALDOS DO ATIVO FINANCEIRO(1XXX \"F\") DEVEM POSSUIR SEUS SALDOS "
                                 "IGUAIS AS CONTAS(72111000000 + "
                                 "72112000000 +"),
                  QStringLiteral("72113000000) MENOS O SALDO DA CONTA (82114000000)!"),
                  QStringLiteral("(72111000000 + 72112000000 + 72113000000) MENOS (82114000000)  = ")};
    else if (mt)
        linhas = {QStringLiteral("->OS SALDOS DO ATIVO FINANCEIRO(1XXX \"F\") DEVEM POSSUIR SEUS SALDOS "
                                 "IGUAIS AS CONTAS(72111010000 + "
                                 "72111020000 +"),
                  QStringLiteral("72111030000) MENOS O SALDO DA CONTA (82114000000)!"),
                  QStringLiteral("(72111010000 + 72111020000 + 72111030000) MENOS (82114000000)  = ")};
    else
        linhas = {QStringLiteral("->OS SALDOS DO ATIVO FINANCEIRO(1XXX \"F\") DEVEM POSSUIR SEUS SALDOS "
                                 "IGUAIS AS CONTAS(7211XXXXXXX"),
                  QStringLiteral("MENOS O SALDO DA CONTA (82114XXXXXX + 82115XXXXXX)!"),
                  QStringLiteral("(7211XXXXXX) MENOS (82114XXXXXX + 82115XXXXXX)  = ")};
    // The recorded finding takes the first message line only; the second one appears in the memo.
    e.marca(QString(), r.classe, linhas.at(0));
    duasVazias(e);
    e.linha(mt ? QStringLiteral("****************************** (ERRO: REGRA APLIC CON43 DE CONFERENCIA DE "
                                "SALDOS) ****************************")
               : QStringLiteral("****************************** (ERRO: REGRA SICAP BV12 DE CONFERENCIA DE "
                                "SALDOS) ****************************"));
    e.linha(linhas.at(0));
    e.linha(linhas.at(1));
    e.vazia();
    e.linha(QStringLiteral("SALDO FINAL"));
    e.linha(QStringLiteral("ATIVO(1XXX \"F\") = ") + FormataValor(f));
    e.linha(linhas.at(2) + FormataValor(a - b));
    e.linha(QStringLiteral("DIFERENÇA = ") + FormataValor(f - (a - b)));
    e.linha(Estrelas(mt ? 108 : 109));
    e.linha(QStringLiteral(" "));
}

namespace {

// From the closing periods on, the month of the last closing entry, unless it is December.
int mesDaDisponibilidade(TExecucaoAnalise& e) {
    // Ordinary periods and the opening are their own month, so no query is needed.
    if (e.m < 13)
        return e.m;
    // The company filter is written for A.EMPRESA, while this table is filtered by UG, so the
    // column name is swapped. The upper-casing comes first because replace is case-sensitive and
    // would otherwise miss a lower-case column.
    TFDQuery& q =
        e.abre(QStringLiteral("select first 1 extract(month from a.datae) AS MES from condia_tce a where "
                              "a.ie in (33,34) ") +
               e.vFiltroEmpresa.toUpper().replace(QStringLiteral("A.EMPRESA"), QStringLiteral("A.UG")));
    const QString m = q.IsEmpty() ? QString() : txt(q, "MES").trimmed();
    // With "11" the balances are read at month 11. With "12" or no entry at all the period itself,
    // such as 13, is kept.
    return !m.isEmpty() && m != QLatin1String("12") ? m.toInt() : e.m;
}

// Cash of the accounts module up to the month (SP from 2022 leaves out the permanent bank details).
Currency disponivelNoContas(TExecucaoAnalise& e, int mesDisp) {
    // The opening takes only the entries dated 1 January of the year; any other period accumulates
    // from the first month on.
    const QString data =
        e.m == 0 ? QStringLiteral("ORDCAI.DTLAN='01.01.") + exercicio(e) + QStringLiteral("' ")
                 : QStringLiteral("EXTRACT(MONTH FROM ORDCAI.DTLAN)<=") + QString::number(mesDisp);
    // The LEFT JOIN with COALESCE to 'F' keeps bank details that have no account in the chart; an
    // inner join would drop their cash from the total. Both statements call DESCON "A", the alias
    // that vFiltroEmpresa relies on.
    const QString contas = e.sistema("SP") && e.ex > 2021
                               ? QStringLiteral("SELECT SUM(ORDCAI.CREDI)-SUM(ORDCAI.DEBIT) SALDO FROM "
                                                "ORDCAI INNER JOIN DESCON A ON A.CONTA=ORDCAI.CONTA "
                                                "INNER JOIN DESCON_DETALHE DT ON DT.CONTA = ORDCAI.CONTA AND "
                                                "DT.CONTAD = ORDCAI.CONTAD LEFT JOIN "
                                                "CONPLA_TCE CP ON CP.BALCO = DT.BALCO_TCE WHERE "
                                                "COALESCE(CP.IDENTIFICADOR_SUP_FINAN, 'F') <> 'P' AND ")
                               : QStringLiteral("SELECT SUM(ORDCAI.CREDI)-SUM(ORDCAI.DEBIT) SALDO FROM "
                                                "ORDCAI INNER JOIN DESCON_DETALHE DT ON "
                                                "DT.PK_DESCON_DETALHE = ORDCAI.FK_DESCON_DETALHE INNER JOIN "
                                                "DESCON A ON A.PK_DESCON=DT.FK_DESCON WHERE ");
    return R2(e.soma(contas + data + e.vFiltroEmpresa, QStringLiteral("SALDO")));
}

// The cash and investment accounts of the diary, with the pension fund's by state.
QString selecaoDisponivelNoDiario(const TExecucaoAnalise& e) {
    // Without the callback the condition becomes one that is never true, so the surrounding OR and
    // AND stay valid SQL and simply select no pension fund account.
    auto rpps = [&](const char* tipos) {
        return e.cliente.ContasRPPSSemISF ? e.cliente.ContasRPPSSemISF(QLatin1String(tipos))
                                          : QStringLiteral("(1=0)");
    };
    // Each variant is wrapped in outer brackets, because the caller puts it between two ANDs and
    // its inner ORs would otherwise escape the period filter.
    QString selecao;
    // SP, MG and MS add a second group to the financial cash: pension fund accounts marked 'P'. SP
    // accepts them only if ESPECIFIC contains (55) or (80), and MS needs rppsGP equal to "S".
    // Earlier years and the other clients use the last variant, which has no such group.
    if (e.sistema("SP") && e.ex >= 2020)
        selecao = QStringLiteral("(((A.BALCO like '111%' or (A.BALCO like '1135%'  AND EXISTS (SELECT "
                                 "BALCO_TCE FROM DESCON_DETALHE WHERE "
                                 "BALCO_TCE=A.BALCO)) or ") +
                  rpps("F") + QStringLiteral(") AND a.isf = 'F') or (") + rpps("PL") +
                  QStringLiteral(" AND COALESCE(ISF,B.identificador_sup_finan)='P' AND ((B.ESPECIFIC LIKE "
                                 "'%(55)%') or (B.ESPECIFIC "
                                 "LIKE '%(80)%')))) ");
    else if (e.sistema("MG") && e.ex >= 2020)
        selecao = QStringLiteral("(((A.BALCO like '111%' or (A.BALCO like '1135%'  AND A.BALCO IN (SELECT "
                                 "BALCO_TCE FROM DESCON_DETALHE)) "
                                 "or ") +
                  rpps("F") + QStringLiteral(") AND a.isf = 'F') or (") + rpps("P") +
                  QStringLiteral(" AND COALESCE(ISF,B.identificador_sup_finan)='P' )) ");
    else if (e.sistema("MS") && e.ex >= 2022 && e.cliente.rppsGP == QLatin1String("S"))
        selecao = QStringLiteral("(((A.BALCO like '111%' or (A.BALCO like '1135%'  AND A.BALCO IN (SELECT "
                                 "BALCO_TCE FROM DESCON_DETALHE)) "
                                 "or ") +
                  rpps("F") + QStringLiteral(") AND a.isf = 'F') or (") + rpps("PL") +
                  QStringLiteral("  AND COALESCE(ISF,B.identificador_sup_finan)='P' )) ");
    else
        selecao = QStringLiteral("((A.BALCO like '111%' or (A.BALCO like '1135%'  AND EXISTS (SELECT "
                                 "BALCO_TCE FROM DESCON_DETALHE WHERE "
                                 "BALCO_TCE=A.BALCO)) or ") +
                  rpps("F") + QStringLiteral(") AND a.isf = 'F') ");
    return selecao;
}

} // namespace

void VerificaDisponibilidade(TExecucaoAnalise& e, const TRegra&) {
    // Found once and used for both totals; with different months the comparison would show a
    // difference that is only one of dates.
    const int mesDisp = mesDaDisponibilidade(e);
    const Currency c = disponivelNoContas(e, mesDisp);
    const Currency d = R2(e.soma(
        QStringLiteral(
            "SELECT SUM(A.SALDO_FINAL) SALDO_FINAL  FROM CONPLA_TCE_MES A   INNER JOIN CONPLA_TCE B ON "
            "B.BALCO=A.BALCO  WHERE B.TIPO='A' AND ") +
            selecaoDisponivelNoDiario(e) + QStringLiteral(" AND A.MES=") + QString::number(mesDisp) +
            e.vFiltroUG,
        QStringLiteral("SALDO_FINAL"), 1));
    // With 1,500.00 in the accounts module and 1,450.00 in the diary this is 50.00, printed with
    // that sign; a negative value means the diary holds more.
    const Currency diferenca = R2(c - d);
    if (diferenca == Currency())
        return;
    QStringList codigos;
    // Only the wording depends on the year, not the query: with e.ex at 2024 the loop stops adding
    // after 111000000 and 114000000, and from 2025 all four codes are listed.
    for (const char* x : {"111000000", "114000000", "121300000", "122300000"})
        if (codigos.size() < (e.ex < 2025 ? 2 : 4))
            codigos << CompletaConta(QLatin1String(x));
    const QString lista = codigos.join(QStringLiteral(" + "));
    const QString msg =
        QStringLiteral("A CONTA ") + lista +
        QStringLiteral(" \"CAIXA E EQUIVALENTES DE CAIXA\" E \"APLICAÇÕES\"  ESTÃO COM DIFERENÇA!*");
    // tarefa reads this flag after the last rule, so the run ends in state "E" even though the
    // finding itself is only of class ALERTA.
    e.vInconsistente = true;
    e.marca(QString(), QStringLiteral("ALERTA"), msg);
    duasVazias(e);
    e.linha(QStringLiteral("************ ALERTA DO VORM *************************************************"));
    e.linha(msg);
    e.linha(Estrelas(77));
    e.linha(
        QStringLiteral("        AS CONTAS ") + lista +
        QStringLiteral(" \"CAIXA E EQUIVALENTES DE CAIXA\" E \"APLICAÇÕES\" DEVERIAM ESTAR COM SEU SALDO "));
    e.linha(QStringLiteral("        IGUAL A DISPONIBILIDADE DO MÓDULO CONTAS!"));
    e.linha(QStringLiteral("        DISPONIVEL NO CONTAS=") + FormataValor(c));
    e.linha(QStringLiteral("        DISPONIVEL NO DIÁRIO=") + FormataValor(d));
    e.linha(QStringLiteral("        DIFERENÇA = ") + FormataValor(diferenca));
    e.linha(QStringLiteral(
        "SOLUÇÃO: ENTRE NO MÓDULO CONTAS, MENU - CONTA CORRENTE - DISPONIBILIDADE FINANCEIRA -> "));
    e.linha(QStringLiteral(
        "         E COMPARE COM O SALDO DAS CONTAS 111000000 E 114000000 DO BALANCETE DE CONFERERENCIA!"));
}
