/*
 * Runs the rules that have a routine of their own. A typical routine takes the period, exercise
 * and entity filters from TExecucaoAnalise, builds SQL text, reads sums or account rows, returns
 * quietly when the figures agree, and otherwise records a finding with marca and prints a block
 * with linha. The filters and vInscricaoRestosMes12 must be set before a routine runs, because
 * they are pasted into the SQL as they stand. Queries share three slots in the execution object,
 * so a result has to be read before the same slot is opened again. Two flags also carry results
 * out: ERRO_SALDO_RESTOS from the comparison of outstanding commitments, and vInconsistente from
 * the alerts on advances and cash.
 */
#include "trial_balance/analysis/RotinasProprias.h"
#include "core/data/FDQuery.h"
#include "core/text/TextHelpers.h"
#include "trial_balance/FuncoesBalancete.h"
#include "trial_balance/analysis/RegrasAnalise.h"

namespace {

// Ends in an open WHERE, so the caller must append a condition. VerificaRestosAPagar searches this
// text for "ON  A.BALCO=B.BALCO", with two blanks, to add the database number to the join; if the
// spacing changes here, that replacement finds nothing and the payments query silently keeps the
// plain join.
const QString kSomas = QStringLiteral(
    "SELECT SUM(A.SALDO_INICIAL) SALDO_INICIAL,SUM(A.CREDI) CREDITO,SUM(A.DEBIT) DEBITO,SUM(A.SALDO_FINAL) "
    "SALDO_FINAL FROM CONPLA_TCE_MES A  INNER JOIN CONPLA_TCE B ON  A.BALCO=B.BALCO  WHERE ");
// Delivers the columns linhaConta prints (BALCO, TITCO, D_C, SALDO_FINAL) plus the movements. It
// ends in an open WHERE and has no ORDER BY, so callers that want the accounts in code order
// append it after the filter. Conditions may name SALDO_FINAL without an alias, as several
// routines here do.
const QString kLinhaConta = QStringLiteral(
    "SELECT A.SALDO_INICIAL,A.CREDI,A.DEBIT,A.SALDO_FINAL,B.D_C,A.BALCO,B.TITCO FROM CONPLA_TCE_MES A  "
    "INNER JOIN CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE ");
const QString kSolucaoRazao = QStringLiteral("SOLUÇÃO: IMPRIMA O RAZÃO DE CADA UMA DAS CONTAS E VERIFIQUE SE "
                                             "A CONTA POSSUÍ SALDO INICIAL E SE OS SEUS "
                                             "LANÇAMENTOS ESTÃO CORRETOS!");
const QString kCabecalhoPatrimonial = QStringLiteral("****************************** (ERRO: REGRA PCASP DE "
                                                     "CONFERENCIA DE SALDOS) ****************************");

// Reads an amount from the current row. A SUM over no rows comes back as NULL and so counts as
// zero, which lets the comparisons run on empty periods. A column name that does not match the
// query's alias also reads as zero instead of raising an error, so alias and name must be changed
// together.
Currency val(TDataSet& q, const char* coluna) {
    TField* f = q.FindField(QLatin1String(coluna));
    return (!f || f->IsNull()) ? Currency() : f->AsCurrency();
}
// Text counterpart of val: a column that is not in the result gives the empty string, so a wrong
// name shows up as a gap in the printed line and not as an error.
QString txt(TDataSet& q, const char* coluna) {
    TField* f = q.FindField(QLatin1String(coluna));
    return f ? f->AsString() : QString();
}
// The period without a leading zero, for comparisons with the numeric MES column. Dates and texts
// that need two digits use doisDigitos instead.
QString mes(const TExecucaoAnalise& e) {
    return QString::number(e.m);
}
// Pads to two digits with zeros: 3 gives "03" and 12 gives "12". Dates built as dd.mm.yyyy depend
// on this width; longer numbers are not cut.
QString doisDigitos(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
QString exercicio(const TExecucaoAnalise& e) {
    return QString::number(e.ex);
}

// "->CONTA \"BALCO-TITCO\" NATUREZA ->D_C SALDO FINAL:..." of the current row.
QString linhaConta(TDataSet& q, bool comSaldo = true) {
    // The row must come from a query that selects BALCO, TITCO and D_C, normally kLinhaConta; a
    // column left out prints as empty text.
    QString t = QStringLiteral("->CONTA \"") + txt(q, "BALCO") + QLatin1Char('-') + txt(q, "TITCO") +
                QStringLiteral("\" NATUREZA ->") + txt(q, "D_C");
    // VerificaMovimentoFinalizacao passes false because it prints the credit and debit movements
    // on lines of their own, and the final balance has no part in that rule.
    if (comSaldo)
        t += QStringLiteral(" SALDO FINAL:") + FormataValor(val(q, "SALDO_FINAL"));
    return t;
}

void duasVazias(TExecucaoAnalise& e) {
    e.vazia();
    e.vazia();
}

} // namespace

// Tells whether the diary holds at least one IE = 1 entry for the entity under analysis. The
// entity text is trimmed and converted to a number, so blank or non-numeric text becomes 0 and the
// search runs for UG 0. It uses slot 2, which leaves results open in slots 0 and 1 untouched, and
// FIRST 1 stops at the first row found.
bool ExisteAberturaNoDiario(const TExecucaoAnalise& e) {
    const int ug = e.args.ENTIDADE.trimmed().toInt();
    return !e.abre(QStringLiteral("SELECT FIRST 1 1 X FROM CONDIA_TCE A WHERE A.IE = 1 AND A.UG = ") +
                       QString::number(ug),
                   2)
                .IsEmpty();
}

// Tests three totals over the TIPO 'A' accounts of the period. Debit balances are stored positive
// and credit balances negative, so a balanced set sums to zero: 1000.00 on a debit account and
// -1000.00 on a credit account give 0. The three tests are independent, and one run can report up
// to three findings under the rule's number and class.
void VerificaSomasAbertura(TExecucaoAnalise& e, const TRegra& r) {
    TFDQuery& q =
        e.abre(QStringLiteral("SELECT SUM(A.SALDO_INICIAL) SALDO_INICIAL,SUM(A.CREDI) CREDI,SUM(A.DEBIT) "
                              "DEBIT,SUM(A.SALDO_FINAL) SALDO_FINAL FROM CONPLA_TCE_MES A  INNER JOIN "
                              "CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE B.TIPO='A' AND A.MES=") +
               mes(e) + e.vFiltroUG);
    const Currency si = val(q, "SALDO_INICIAL"), c = val(q, "CREDI"), d = val(q, "DEBIT"),
                   sf = val(q, "SALDO_FINAL");
    // Sends the same text to both outputs, so the finding list and the memo stay in step.
    auto relata = [&](const QString& t) {
        e.marca(r.numero, r.classe, t);
        e.linha(t);
    };
    // Rounding to cents comes first because amounts carry four decimals: a residue of 0.0040
    // becomes 0.00 and passes, while 0.0050 becomes 0.01 and is reported.
    if (R2(si) != Currency())
        relata(QStringLiteral("SOMATÓRIA DOS SALDOS INICIAIS DEVEM SER ZERO O VALOR ATUAL É:") +
               FormataValor(si));
    // Both sides are rounded before the comparison, not their difference. Totals of 100.0040 and
    // 100.0060 therefore become 100.00 and 100.01 and are reported, although they are only 0.0020
    // apart.
    if (R2(c) != R2(d))
        relata(QStringLiteral(
                   "SOMATÓRIA DOS MOVIMENTOS DE CRÉDITOS E DÉBITO DEVEM SER IGUAIS VALOR ATUAL É: C->") +
               FormataValor(c) + QStringLiteral(" D->") + FormataValor(d));
    if (R2(sf) != Currency())
        relata(QStringLiteral("SOMATÓRIA DOS SALDOS FINAIS DEVEM SER ZERO O VALOR ATUAL É:") +
               FormataValor(sf));
}

// Looks for diary entries on the commitment accounts whose document year is not the year held in
// CADCLI. Two validations, 47.4.21 and 47.4.22, run one after the other with their own numbers, so
// r supplies only the class of the findings.
void VerificaEmpenhosOutroExercicio(TExecucaoAnalise& e, const TRegra& r) {
    // The account codes change with exercise 2015: 522910100 becomes 522920101, and the pair
    // 622910100/622910200 becomes 622920101/622920102. The condition and the text shown to the
    // user both depend on this flag and must be changed together.
    const bool novo = e.ex > 2014;
    struct Caso {
        const char* numero;
        QString condicao;
        QString contas;
        QString fim;
    };
    // Each case pairs its SQL condition with the account text for the message. The second
    // condition holds an OR and needs its own parentheses, because the year test and the entity
    // filter are appended with AND; without them the first account would escape both.
    const Caso casos[] = {
        {"47.4.21", novo ? QStringLiteral("BALCO = '522920101'") : QStringLiteral("BALCO = '522910100'"),
         novo ? QStringLiteral("522920101") : QStringLiteral("522910100"),
         QStringLiteral("-EMISSÃO DE EMPENHO: EMP N.")},
        {"47.4.22",
         novo ? QStringLiteral("(BALCO = '622920101' OR BALCO = '622920102') ")
              : QStringLiteral("(BALCO = '622910100' OR BALCO = '622910200') "),
         novo ? QStringLiteral("622920101 E 622920102") : QStringLiteral("622910100 E 622910200"),
         QStringLiteral(" -EMPENHO EMITIDO: EMP N.")},
    };
    for (const Caso& c : casos) {
        // The year comes from a subquery used as a single value, so CADCLI must not return more
        // than one row. Entries with a NULL ANO_DOC are not listed, since a comparison with NULL
        // is not true in SQL.
        TFDQuery& q = e.abre(QStringLiteral("SELECT NDOC,ANO_DOC FROM CONDIA_TCE A WHERE ") + c.condicao +
                             QStringLiteral(" AND ANO_DOC<>(SELECT MEXER FROM CADCLI) ") + e.vFiltroUG);
        if (q.IsEmpty())
            continue;
        e.linha(QStringLiteral("--------------------------VALIDAÇÃO ") + QLatin1String(c.numero) +
                QStringLiteral(" (IMPEDITIVO)------------------------------------------------"));
        // Only the first entry of a case becomes a finding; the rows after it go just to the memo.
        // A case with 200 wrong commitments therefore adds one finding and 200 memo lines below
        // the header.
        bool primeiro = true;
        for (q.First(); !q.Eof(); q.Next()) {
            const QString t =
                QStringLiteral("ANO DO EMPENHO DIFERENTE DO EXERCÍCIO ATUAL, LANÇAMENTO EFETUADO NA CONTA ") +
                c.contas + c.fim + txt(q, "NDOC") + QStringLiteral(" ANO_DOC:") + txt(q, "ANO_DOC");
            if (primeiro)
                e.marca(QLatin1String(c.numero), r.classe, t);
            primeiro = false;
            e.linha(t);
        }
    }
}

// Compares diary balances with the accounts module up to the period's last day: processed and
// unprocessed outstanding commitments, then revenue, liquidations and payments. The flag
// ERRO_SALDO_RESTOS is cleared at the start and set again only by the first two comparisons, so
// after the call it describes this run alone.
void VerificaRestosAPagar(TExecucaoAnalise& e, const TRegra& r) {
    e.ERRO_SALDO_RESTOS = false;
    const QString mm = doisDigitos(e.m);
    // The module side is asked for a date and the diary side for a month, so both must name the
    // same moment. Period 0 gives 01.01 of the exercise; period 3 of 2023 gives 31.03.2023. The
    // date makes sense for periods 0 to 12, which the rule's condition has to guarantee.
    const QString data = e.m == 0 ? QStringLiteral("01.01.") + exercicio(e)
                                  : doisDigitos(UltimoDiaMes(e.m, e.ex)) + QLatin1Char('.') + mm +
                                        QLatin1Char('.') + exercicio(e);
    // Final diary balance of the selected accounts with its sign turned: credit balances are
    // stored negative, so -500.00 comes back as 500.00 and can be set beside the module's figure.
    // It opens slot 0, the same slot as the module query below, so that query has to be read to
    // its end before the first call.
    auto diario = [&](const QString& condicao) {
        return -e.soma(kSomas + condicao + QStringLiteral(" AND A.MES=") + mm + e.vFiltroUG,
                       QStringLiteral("SALDO_FINAL"));
    };
    // Prints one failed comparison and records its title as the finding, with no validation
    // number. restos is true for the two outstanding-commitment blocks and raises
    // ERRO_SALDO_RESTOS; the three execution blocks pass false and leave the flag as it is.
    auto bloco = [&](const QString& titulo, const QStringList& linhas, bool restos) {
        if (restos)
            e.ERRO_SALDO_RESTOS = true;
        e.marca(QString(), r.classe, titulo);
        e.linha(titulo);
        for (const QString& l : linhas)
            e.linha(l);
        e.linha(QStringLiteral(" "));
    };

    // Processed and not processed: the module side comes from one call of the procedure.
    Currency p, n;
    // With vInscricaoRestosMes12 the query also takes in the budget allotments of the current
    // exercise (EXTRA = 'N') and tags them 'E', so their processed and unprocessed parts can be
    // split below. Otherwise it reads the 3211 accounts alone. A missing RPROC counts as 'N',
    // which puts the amount on the unprocessed side.
    TFDQuery& q =
        e.abre(e.vInscricaoRestosMes12
                   ? QStringLiteral("SELECT CASE WHEN A.EXTRA = 'N' THEN 'E' ELSE COALESCE(A.RPROC,'N') END "
                                    "RPROC, SUM(B.APAGAR) "
                                    "APAGAR, SUM(B.PROCESSADO) PROCESSADO, SUM(B.NPROCESSADO) NPROCESSADO "
                                    "FROM CALCULA_APAGAR('") +
                         data +
                         QStringLiteral("')  B INNER JOIN DESDIS A ON A.FICHA=B.FICHA  WHERE  (A.BALCO LIKE "
                                        "'3211%' OR A.EXTRA = 'N') ") +
                         e.vFiltroEmpresa + QStringLiteral(" GROUP BY 1")
                   : QStringLiteral(
                         "SELECT COALESCE(A.RPROC,'N') RPROC,SUM(B.APAGAR) APAGAR FROM CALCULA_APAGAR('") +
                         data +
                         QStringLiteral(
                             "')  B INNER JOIN DESDIS A ON A.FICHA=B.FICHA  WHERE  A.BALCO LIKE '3211%' ") +
                         e.vFiltroEmpresa + QStringLiteral(" GROUP BY 1"));
    // Spreads the grouped rows over p (processed) and n (unprocessed). Rows E with 300.00
    // processed and 50.00 unprocessed, S with 100.00 and N with 20.00 give p = 400.00 and n =
    // 70.00. The loop must finish before diario is called, because that call reuses the slot.
    for (q.First(); !q.Eof(); q.Next()) {
        const QString rproc = txt(q, "RPROC").trimmed();
        // The 'E' group is the only one that feeds both totals. PROCESSADO and NPROCESSADO are
        // selected only in the year-end form of the query, the same form that produces this tag.
        if (rproc == QLatin1String("E")) {
            p += val(q, "PROCESSADO");
            n += val(q, "NPROCESSADO");
        } else if (rproc == QLatin1String("S"))
            p += val(q, "APAGAR");
        else
            n += val(q, "APAGAR");
    }
    // Compares size and ignores sign, after rounding to cents: -500.00 and 500.00 count as equal.
    // The difference printed in the blocks is worked out separately.
    auto difere = [](Currency a, Currency b) { return ValorAbsoluto(R2(a)) != ValorAbsoluto(R2(b)); };

    // Processed side of the diary: the 63210000 and 632700 accounts together have to match p.
    Currency d = diario(QStringLiteral("(((B.BALCO LIKE '63210000%') OR (B.BALCO LIKE '632700%')) )"));
    if (difere(d, p))
        bloco(QStringLiteral(
                  "************* RESTOS A PAGAR PROCESSADOS ->ERRO NO SALDO FINAL ******************"),
              {e.vInscricaoRestosMes12
                   ? QStringLiteral("-> O SALDO FINAL DOS RESTOS A PAGAR PROCESSADOS DO DIÁRIO DEVEM SER "
                                    "IGUAIS AO SALDO APAGAR "
                                    "DOS RESTOS A PAGAR PROCESSADOS MAIS O SALDO PROCESSADO APAGAR DOS "
                                    "EMPENHOS DO EXERÍCIO "
                                    "NO MÓDULO CONTAS")
                   : QStringLiteral("-> O SALDO FINAL DOS RESTOS A PAGAR PROCESSADOS DO DIÁRIO DEVEM SER "
                                    "IGUAIS AO SALDO APAGAR "
                                    "DOS RESTOS A PAGAR PROCESSADOS DOS EMPENHOS DO MÓDULO CONTAS"),
               QStringLiteral("-> SALDO FINAL NO MÊS ") + mm +
                   QStringLiteral(" DE RP PROCESSADO DIÁRIO => ") + FormataValor(d),
               QStringLiteral("-> SALDO FINAL EM ") + data + QStringLiteral(" DE RP PROCESSADO CONTAS => ") +
                   FormataValor(p),
               QStringLiteral("-> DIFERENÇA = ") + FormataValor(ValorAbsoluto(d - p)),
               QStringLiteral("OBS: Tire o relatório de situação dos restos a pagar em ") + data +
                   QStringLiteral(" no módulo contas e confronte com o saldo final da conta ") +
                   CompletaConta(QStringLiteral("632000000")) + QStringLiteral(" do balancete do Mês ") + mm},
              true);

    // extra goes into the query and contas only into the hint at the end of the block. An account
    // added for a new exercise therefore has to be entered in both, or the user is sent to
    // accounts that do not match the compared sum.
    QString extra;
    QStringList contas = {QStringLiteral("63110000"), QStringLiteral("63120000 "),
                          QStringLiteral("63130000 ")};
    // The court system of SP adds one more account group: 631800 from exercise 2023 and 631500 in
    // 2022 alone. The text put into extra starts with "or" and ends with a blank because it is
    // spliced between two terms of the same parenthesis.
    if (e.sistema("SP") && e.ex > 2022) {
        extra = QStringLiteral("or B.BALCO LIKE '631800%' ");
        contas << QStringLiteral("63180000 ");
    } else if (e.sistema("SP") && e.ex == 2022) {
        extra = QStringLiteral("or B.BALCO LIKE '631500%' ");
        contas << QStringLiteral("63150000 ");
    } else if (e.ex < 2014)
        contas.removeAt(1);
    contas << QStringLiteral("63170000 ");
    for (QString& c : contas)
        c = CompletaConta(c);
    // Unprocessed side of the diary. The parentheses around the OR list keep the month and entity
    // filters, which diario appends with AND, valid for the whole list and not just for its last
    // term.
    d = diario(
        QStringLiteral("(B.BALCO LIKE '631100%' or a.balco like '631200%' or B.BALCO LIKE '631300%' ") +
        extra + QStringLiteral("or B.BALCO LIKE '631700%') "));
    // In December the ZERA195 entries with IE=13 on 631300 are removed from the diary figure. d is
    // credit minus debit in sense, and so is this sum: a zeroing debit of 200.00 gives -200.00,
    // and subtracting it raises d by 200.00. Without the step, the clearing entries would show up
    // as a difference from the module.
    if (mm == QLatin1String("12"))
        d -= e.soma(QStringLiteral("SELECT SUM(A.CREDI-A.DEBIT) SALDO_FINAL FROM CONDIA_TCE A   WHERE "
                                   "(A.BALCO LIKE '631300%' AND "
                                   "A.EVENTO='ZERA195') AND IE=13 AND A.DATAE<='") +
                        data + QStringLiteral("' ") + e.vFiltroUG,
                    QStringLiteral("SALDO_FINAL"));
    if (difere(d, n))
        bloco(QStringLiteral(
                  "************* RESTOS A PAGAR NÃO PROCESSADOS -> ERRO NO SALDO FINAL ******************"),
              {QStringLiteral("-> O SALDO FINAL DOS RESTOS A PAGAR NÃO PROCESSADOS DO DIÁRIO DEVEM SER "
                              "IGUAIS AO SALDO DOS RESTOS "
                              "A PAGAR NÃO PROCESSADOS DOS EMPENHOS DO MÓDULO CONTAS"),
               QStringLiteral("-> SALDO FINAL  NO MÊS ") + mm +
                   QStringLiteral(" DE RP NÃO PROCESSADO DIÁRIO => ") + FormataValor(d),
               QStringLiteral("-> SALDO FINAL EM ") + data +
                   QStringLiteral(" DE RP NÃO PROCESSADO CONTAS => ") + FormataValor(n),
               QStringLiteral("-> DIFERENÇA = ") + FormataValor(ValorAbsoluto(d - n)),
               QStringLiteral(
                   "OBS: Tire o relatório de situação dos restos a pagar da ficha de RP não processado em ") +
                   data + QStringLiteral(" no módulo contas e confronte com o saldo final da conta ") +
                   contas.join(QLatin1Char('/')) + QStringLiteral("do balancete do ") + mm},
              true);

    // Revenue, liquidations and payments: the diary total against the module's total to the date.
    struct Execucao {
        // False leaves a comparison out for this client: liquidations need the standard chart,
        // payments the court system of SP. Revenue has it fixed to true.
        bool roda;
        QString condicao, modulo, titulo, explicacao, rotuloDiario, rotuloContas, obs;
    };
    // Common ending of the module queries, which is why each modulo text stops right after its
    // date column. It selects from the beginning up to and including the period's last day, so the
    // total is cumulative, like the final balance it is compared with.
    const QString ate = QStringLiteral("<='") + data + QStringLiteral("' ") + e.vFiltroEmpresa;
    const bool sp = e.sistema("SP");
    // The position matters: the loop recognises the payments by their place at index 2, so an
    // entry inserted before them would hand the special join to the wrong comparison. The texts
    // and SQL are built for the three entries even when roda is false; nothing is sent to the
    // database at this point.
    const Execucao execucoes[] = {
        {true, QStringLiteral("((B.BALCO LIKE '6212%' OR B.BALCO LIKE '6213%') AND B.TIPO = 'A')"),
         QStringLiteral(
             "SELECT SUM(RECEIT.VAREC) TOTAL FROM RECEIT  INNER JOIN RECDIS A ON A.FICHA=RECEIT.FICHA WHERE "
             "A.EXTRA='N' AND RECEIT.DTLAN") +
             ate,
         QStringLiteral("************* RECEITA ARRECADADA ->ERRO NO SALDO FINAL ******************"),
         QStringLiteral(
             "-> O SALDO FINAL DAS RECEITAS ARRECADADAS DO DIÁRIO DEVEM SER IGUAIS AO MONTANTE ARRECADADO DE "
             "RECEITAS ATÉ O PERIODO DO MÓDULO CONTAS"),
         QStringLiteral(" DE RECEITAS NO DIÁRIO => "), QStringLiteral(" DE RECEITAS ARRECADAS NO CONTAS => "),
         QStringLiteral("OBS: Tire o Balancete da Receita em ") + data +
             QStringLiteral(" no módulo contas e confronte com o saldo final da conta ") +
             CompletaConta(QStringLiteral("62120000")) +
             QStringLiteral(" do balancete de verificação do díario no Mês ") + mm},
        {e.padrao(),
         e.ex <= 2014        ? QStringLiteral("(B.BALCO LIKE '622910300%' )")
         : sp && e.ex > 2021 ? QStringLiteral("(B.BALCO LIKE '622920103%' OR B.BALCO LIKE '622920105%' )")
                             : QStringLiteral("(B.BALCO LIKE '622920103%' OR B.BALCO LIKE '622920104%' )"),
         QStringLiteral(
             "SELECT SUM(VIEWLIQ.VADEM) TOTAL FROM VIEWLIQ  INNER JOIN DESPES ON "
             "DESPES.PK_DESPES=VIEWLIQ.FK_DESPES "
             "INNER JOIN DESDIS A ON A.PK_DESDIS=DESPES.FK_DESDIS WHERE A.EXTRA='N' AND VIEWLIQ.DATAE") +
             ate,
         QStringLiteral("************* LIQUIDAÇÕES -> ERRO NO SALDO FINAL ******************"),
         QStringLiteral("-> O SALDO FINAL DAS LIQUIDAÇÕES DO DIÁRIO DEVEM SER IGUAIS AO MONTANTE DE "
                        "LIQUIDAÇÕES ATÉ O PERIODO "
                        "DO MÓDULO CONTAS"),
         QStringLiteral(" DE LIQUIDAÇÕES NO DIÁRIO => "), QStringLiteral(" DE LIQUIDAÇÕES NO CONTAS => "),
         QStringLiteral("OBS: Tire o Balancete da Despesa em ") + data +
             (e.ex <= 2014 ? QStringLiteral(" no módulo contas e confronte o valor liquidado com o saldo "
                                            "final da conta 622910300 do "
                                            "balancete de verificação do díario no Mês ")
              : sp && e.ex > 2021
                  ? QStringLiteral(" no módulo contas e confronte o valor liquidado com o saldo final das "
                                   "contas 622920103 e "
                                   "622920105 do balancete de verificação do díario no Mês ")
                  : QStringLiteral(" no módulo contas e confronte o valor liquidado com o saldo final das "
                                   "contas 622920103 e "
                                   "622920104 do balancete de verificação do díario no Mês ")) +
             mm},
        {sp,
         e.ex < 2018 ? QStringLiteral("(B.BALCO LIKE '8911200%' or B.BALCO LIKE '8911900%' )")
                     : QStringLiteral("(B.BALCO LIKE '8961200%' or B.BALCO LIKE '8961900%' )"),
         QStringLiteral(
             "SELECT SUM(VIEWVAPAG.VAPAG) TOTAL FROM VIEWVAPAG  INNER JOIN DESPES ON "
             "DESPES.PK_DESPES=VIEWVAPAG.FK_DESPES INNER JOIN DESDIS A ON A.PK_DESDIS=DESPES.FK_DESDIS WHERE "
             "A.EXTRA='N' AND VIEWVAPAG.DTPAG") +
             ate,
         QStringLiteral("************* PAGAMENTOS ORÇAMENTÁRIOS -> ERRO NO SALDO FINAL ******************"),
         QStringLiteral("-> O SALDO FINAL DOS PAGAMENTOS ORÇAMENTÁRIOS DO DIÁRIO DEVEM SER IGUAIS AO "
                        "MONTANTE DE PAGAMENTOS "
                        "ORÇAMENTÁRIOS ATÉ O PERIODO DO MÓDULO CONTAS"),
         QStringLiteral(" DE PAGAMENTOS NO DIÁRIO => "), QStringLiteral(" DE PAGAMENTOS NO CONTAS => "),
         QStringLiteral("OBS: Tire o Balancete da Despesa em ") + data +
             QStringLiteral(
                 " no módulo contas e confronte o valor PAGO ORÇAMENTÁRIO com o saldo final da conta ") +
             (e.ex < 2018 ? QStringLiteral("891120000") : QStringLiteral("896120000")) +
             QStringLiteral(" do balancete de verificação do díario no Mês ") + mm},
    };
    for (const Execucao& x : execucoes) {
        if (!x.roda)
            continue;
        // The payments' diary query joins the chart on its database number too.
        const QString base =
            &x == &execucoes[2] ? QString(kSomas).replace(QStringLiteral("ON  A.BALCO=B.BALCO"),
                                                          QStringLiteral("ON  A.DB=B.DB AND A.BALCO=B.BALCO"))
                                : kSomas;
        // The sign is turned as in diario, but the base text may carry the wider join, so the sum
        // is written out here and does not go through that helper.
        const Currency dx = -e.soma(base + x.condicao + QStringLiteral(" AND A.MES=") + mm + e.vFiltroUG,
                                    QStringLiteral("SALDO_FINAL"));
        const Currency cx = e.soma(x.modulo, QStringLiteral("TOTAL"));
        // Here too only the sizes are compared, so a diary total with the opposite sign raises no
        // block as long as the amounts match to the cent.
        if (!difere(dx, cx))
            continue;
        // The block shows the diary total without its sign, and the difference is taken from that
        // value. With dx = -500.00 and cx = 480.00 it prints 500.00, 480.00 and a difference of
        // 20.00; using dx directly would print 980.00.
        const Currency dr = ValorAbsoluto(R2(dx));
        bloco(x.titulo,
              {x.explicacao,
               QStringLiteral("-> SALDO FINAL NO MÊS ") + mm + x.rotuloDiario + FormataValor(dr),
               QStringLiteral("-> SALDO FINAL EM ") + data + x.rotuloContas + FormataValor(cx),
               QStringLiteral("-> DIFERENÇA = ") + FormataValor(ValorAbsoluto(dr - cx)), x.obs},
              false);
    }
}

// Applies the three zero-sum tests of VerificaSomasAbertura to the chart groups 'C' and 'O'
// separately, so an error in one group cannot be cancelled by the opposite error in the other.
// Numbers and classes come from the table below, since one rule covers six validations; the TRegra
// argument is not read.
void VerificaSomasSistemas(TExecucaoAnalise& e, const TRegra&) {
    struct Sistema {
        const char* grupo;
        const char* nome;
        // Index 0 belongs to the opening balances, 1 to the movements and 2 to the final balances.
        // The arrays classes, falhas and mensagens follow the same order, and the loop further
        // down relies on it.
        const char* numeros[3];
        const char* classes[3];
    };
    const Sistema sistemas[] = {
        {"C", "COMPENSADO", {"9.5.6", "9.5.5", "9.5.7"}, {"INDICATIVO", "IMPEDITIVO", "INDICATIVO"}},
        {"O", "ORÇAMENTÁRIO", {"9.5.9", "9.5.11", "9.5.10"}, {"INDICATIVO", "INDICATIVO", "INDICATIVO"}},
    };
    for (const Sistema& s : sistemas) {
        TFDQuery& q =
            e.abre(QStringLiteral("SELECT SUM(A.SALDO_INICIAL) SALDO_INICIAL,SUM(A.CREDI) CREDI,SUM(A.DEBIT) "
                                  "DEBIT,SUM(A.SALDO_FINAL) SALDO_FINAL FROM CONPLA_TCE_MES A  INNER JOIN "
                                  "CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE B.TIPO='A' AND B.GRUPO='") +
                   QLatin1String(s.grupo) + QStringLiteral("' AND A.MES=") + mes(e) + e.vFiltroUG);
        const Currency si = val(q, "SALDO_INICIAL"), c = val(q, "CREDI"), d = val(q, "DEBIT"),
                       sf = val(q, "SALDO_FINAL");
        // The name is held as UTF-8 bytes and contains accented letters in "ORÇAMENTÁRIO", so it
        // has to go through fromUtf8. QLatin1String, used for the plain ASCII fields, would garble
        // it.
        const QString nome = QStringLiteral("\"") + QString::fromUtf8(s.nome) + QStringLiteral("\"");
        // The balances are tested to the fourth decimal, while the movements are rounded to cents
        // first. An opening sum of 0.0040 is therefore a failure here, but credits and debits that
        // differ by 0.0040 can still pass.
        const bool falhas[3] = {si != Currency(), R2(c) != R2(d), sf != Currency()};
        const QString mensagens[3] = {
            QStringLiteral("SOMATÓRIA DOS SALDOS INICIAIS NO SISTEMA ") + nome +
                QStringLiteral(" DEVEM SER ZERO O VALOR ATUAL É:") + FormataValor(si),
            QStringLiteral("SOMATÓRIA DOS MOVIMENTOS DE CRÉDITOS E DÉBITO DO SISTEMA ") + nome +
                QStringLiteral(" DEVEM SER IGUAIS! O VALOR ATUAL É: C->") + FormataValor(c) +
                QStringLiteral(" D->") + FormataValor(d),
            QStringLiteral("SOMATÓRIA DOS SALDOS FINAIS DO SISTEMA ") + nome +
                QStringLiteral(" DEVEM SER ZERO O VALOR ATUAL É:") + FormataValor(sf),
        };
        // Each failed test yields its own finding, header and message, so one system can add up to
        // three blocks to the memo.
        for (int i = 0; i < 3; ++i) {
            if (!falhas[i])
                continue;
            e.marca(QLatin1String(s.numeros[i]), QLatin1String(s.classes[i]), mensagens[i]);
            e.linha(QStringLiteral("--------------------------VALIDAÇÃO ") + QLatin1String(s.numeros[i]) +
                    QStringLiteral(" (") + QLatin1String(s.classes[i]) +
                    QStringLiteral(")------------------------------------------------"));
            e.linha(mensagens[i]);
        }
    }
}

// Makes up to three passes under number 9.5.17: accounts marked ENCERRA='1' in the current period,
// the accounts that must open at zero in the standard chart, and the 2371 accounts whose result
// should already have been transferred. Each pass has its own class, fixed in the code, so the
// rule passed in is not consulted.
void VerificaSaldosIniciais(TExecucaoAnalise& e, const TRegra&) {
    const QString indicativo = QStringLiteral("--------------------------VALIDAÇÃO 9.5.17 "
                                              "(INDICATIVO)------------------------------------------------");
    // The alias SALDO_INICIAL holds the sum of SALDO_FINAL: the balance left by the period under
    // analysis is what the message calls the opening balance. Grouping by account adds up the rows
    // of several entities, so opposite balances of two entities cancel and the account is not
    // reported.
    TFDQuery& q =
        e.abre(QStringLiteral(
                   "SELECT A.BALCO,B.TITCO,SUM(A.SALDO_FINAL) SALDO_INICIAL,SUM(A.CREDI) CREDI,SUM(A.DEBIT) "
                   "DEBIT FROM CONPLA_TCE_MES A  INNER JOIN CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE "
                   "B.TIPO='A' AND b.balco not like '218919903%' and B.ENCERRA='1' AND A.MES=") +
               mes(e) + e.vFiltroUG + QStringLiteral(" GROUP BY A.BALCO,B.TITCO "));
    for (q.First(); !q.Eof(); q.Next()) {
        // The query does not filter on the amount, so accounts at zero arrive here and are passed
        // over. The test is on the unrounded sum.
        if (val(q, "SALDO_INICIAL") == Currency())
            continue;
        const QString t = QStringLiteral("A CONTA ") + txt(q, "BALCO") + QLatin1Char('-') + txt(q, "TITCO") +
                          QStringLiteral(" DEVE INICIAR O EXERCÍCIO COM ZERO! SALDO INICIAL->") +
                          FormataValor(val(q, "SALDO_INICIAL"));
        e.marca(QStringLiteral("9.5.17"), QStringLiteral("INDICATIVO"), t);
        e.linha(indicativo);
        e.linha(t);
    }
    // Runs for clients on the standard chart and reads MES=0 whatever period is being analysed.
    // There is no grouping, so an account is reported once for every row with a balance, for
    // example once per entity, and the class is IMPEDITIVO, unlike the first pass.
    if (e.padrao()) {
        QString sql = QStringLiteral("SELECT A.BALCO,A.SALDO_INICIAL SALDO_INICIAL FROM CONPLA_TCE_MES A  "
                                     "INNER JOIN CONPLA_TCE B ON "
                                     "A.BALCO=B.BALCO  WHERE B.TIPO='A' AND  A.MES=0 ") +
                      e.vFiltroUG +
                      QStringLiteral(" AND (B.ENCERRA='12' OR B.ENCERRA='13' OR B.ENCERRA='14' OR ");
        // Every round leaves a trailing "OR", which the 8911 term appended after the loop
        // completes along with the closing parenthesis. A full code such as 780000000 matches only
        // accounts that begin with those nine digits, whereas a short one such as 822 covers the
        // whole branch.
        for (const char* x : {"3", "4", "521", "522", "621", "622", "7221", "780000000", "791100000", "82114",
                              "822", "832400000", "832500000", "842200000", "880000000"})
            sql += QStringLiteral("A.BALCO LIKE '") + QLatin1String(x) + QStringLiteral("%' OR ");
        // The cast to two decimals keeps residues below a cent out of the result. It also closes
        // the parenthesis opened before ENCERRA, so the balance test applies to the accounts
        // chosen by code as well as to those chosen by ENCERRA.
        sql += QStringLiteral("A.BALCO LIKE '8911%')    AND (cast(SALDO_INICIAL as numeric(14,2))<>0) ");
        TFDQuery& z = e.abre(sql);
        for (z.First(); !z.Eof(); z.Next()) {
            if (val(z, "SALDO_INICIAL") == Currency())
                continue;
            const QString t = QStringLiteral("A CONTA ") + txt(z, "BALCO") +
                              QStringLiteral(" DEVE INICIAR O EXERCÍCIO COM ZERO! SALDO INICIAL->") +
                              FormataValor(val(z, "SALDO_INICIAL"));
            e.marca(QStringLiteral("9.5.17"), QStringLiteral("IMPEDITIVO"), t);
            e.linha(QStringLiteral("--------------------------VALIDAÇÃO 9.5.17 "
                                   "(IMPEDITIVO)------------------------------------------------"));
            e.linha(t);
        }
    }
    // Leaves before the third pass for clients of this state. The field is compared directly and
    // not through sistema, so the exercise plays no part in it.
    if (e.cliente.estado == QLatin1String("MT"))
        return;
    // The underscore in '2371_01%' stands for exactly one character: 237110100 and 237120100 both
    // match. The message speaks of January, while the query reads the period under analysis, so
    // the rule's condition has to bring it here in the right month. HAVING drops the accounts
    // whose sum is zero in cents.
    TFDQuery& s = e.abre(
        QStringLiteral(
            "SELECT A.BALCO,B.TITCO,SUM(A.SALDO_FINAL) SALDO_FINAL,SUM(A.CREDI) CREDI,SUM(A.DEBIT) DEBIT "
            "FROM CONPLA_TCE_MES A  INNER JOIN CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE B.TIPO='A' AND "
            "(b.balco like '2371_01%' ) AND A.MES=") +
        mes(e) + e.vFiltroUG +
        QStringLiteral(" GROUP BY A.BALCO,B.TITCO HAVING cast(SUM(SALDO_FINAL) as numeric(14,2))<>0 "));
    if (s.IsEmpty())
        return;
    for (s.First(); !s.Eof(); s.Next()) {
        if (R2(val(s, "SALDO_FINAL")) == Currency())
            continue;
        const QString t = QStringLiteral("A CONTA ") + txt(s, "BALCO") + QLatin1Char('-') + txt(s, "TITCO") +
                          QStringLiteral(" DEVE TER O SALDO FINAL ZERADO NO MÊS DE JANEIRO! SALDO FINAL->") +
                          FormataValor(val(s, "SALDO_FINAL"));
        e.marca(QStringLiteral("9.5.17"), QStringLiteral("INDICATIVO"), t);
        e.linha(indicativo);
        e.linha(t);
    }
    // Printed once after the whole list, because a single new launch of the opening moves the
    // balances of the listed accounts together.
    e.linha(QStringLiteral("SOLUÇÃO: RELANCE A ABERTURA DO ORÇAMENTÁRIO PARA O SALDO SER TRANSFERIDO!"));
}

// Closing counterpart of the opening check: accounts selected by ENCERRA or by code must end the
// period at zero. The code list is close to the one in VerificaSaldosIniciais but not the same:
// here 78 and 88 are short prefixes, and 791100000 and 8911 do not appear. A change in one list
// should not be copied blindly to the other.
void VerificaSaldosEncerramento(TExecucaoAnalise& e, const TRegra&) {
    QString sql = QStringLiteral("SELECT A.BALCO,B.TITCO,A.SALDO_INICIAL SALDO_INICIAL, A.SALDO_FINAL FROM "
                                 "CONPLA_TCE_MES A  INNER "
                                 "JOIN CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE B.TIPO='A' AND  A.MES=") +
                  mes(e) + e.vFiltroUG +
                  QStringLiteral(" AND  (B.ENCERRA='12' OR B.ENCERRA='13' OR B.ENCERRA='14' OR ");
    // Same construction as in the opening check: each term ends in "OR", and the piece added after
    // the loop supplies the last two terms, the closing parenthesis and the balance test.
    for (const char* x :
         {"3", "4", "521", "522", "621", "622", "7221", "78", "82114", "822", "832400000", "832500000"})
        sql += QStringLiteral(" A.BALCO LIKE '") + QLatin1String(x) + QStringLiteral("%' OR ");
    sql += QStringLiteral(
        "A.BALCO LIKE '842200000%' OR  A.BALCO LIKE '88%'  )   AND cast(SALDO_FINAL as numeric(14,2))<>0 ");
    TFDQuery& q = e.abre(sql);
    for (q.First(); !q.Eof(); q.Next()) {
        if (val(q, "SALDO_FINAL") == Currency())
            continue;
        const QString t = QStringLiteral("A CONTA ") + txt(q, "BALCO") + QLatin1Char('-') + txt(q, "TITCO") +
                          QStringLiteral(" DEVE ENCERRAR O EXERCÍCIO COM ZERO! SALDO FINAL->") +
                          FormataValor(val(q, "SALDO_FINAL"));
        // One finding per row with number and class fixed here. Rows are not grouped by account,
        // so the same account can appear several times when several entities are selected.
        e.marca(QStringLiteral("9.5.14"), QStringLiteral("IMPEDITIVO"), t);
        e.linha(QStringLiteral(
            "---------------VALIDAÇÃO 9.5.14 (IMPEDITIVO)---------------------------------------------"));
        e.linha(t);
    }
}

// The current-account detail checks of these accounts depend on a report frame's SQL that this
// court system does not have (SQLQuadro answers ""), so only the account-level check runs.
void VerificaRestosInvertidos(TExecucaoAnalise& e, const TRegra&) {
    // An inverted balance is one whose sign contradicts the account's nature: credit accounts are
    // stored negative, so D_C='C' with a balance above zero is inverted, as is D_C='D' below zero.
    // Both the sign test and the account list are parenthesised, because the filters around them
    // are joined with AND.
    TFDQuery& q =
        e.abre(kLinhaConta + QStringLiteral("B.TIPO='A' AND A.MES=") + mes(e) +
               QStringLiteral(
                   " AND ((B.D_C='C' AND SALDO_FINAL>0) OR (B.D_C='D' AND SALDO_FINAL<0)) and (A.BALCO LIKE "
                   "'5312%' OR A.BALCO LIKE '5317%' OR A.BALCO LIKE '5322%' OR A.BALCO LIKE '5327%' OR "
                   "A.BALCO LIKE '6311%' OR a.balco like '6312%' or A.BALCO LIKE '6313%' OR A.BALCO LIKE "
                   "'6321%') ") +
               e.vFiltroUG + QStringLiteral(" order by A.balco"));
    if (q.IsEmpty())
        return;
    const QString msg = QStringLiteral(
        "->AS CONTAS DE RESTOS A PAGAR 5312xx/5317xx/5322xx/5327xx/6311xx/6312xx/6313xx/6321xx NÃO "
        "PODEM POSSUIR SALDOS INVERTIDOS! ");
    // The whole group gives a single finding carrying the general message; the accounts themselves
    // are listed only in the memo. VerificaSaldosInvertidos reports under the same number, but
    // with one finding per account.
    e.marca(QStringLiteral("47.4.1"), QStringLiteral("IMPEDITIVO"), msg);
    duasVazias(e);
    e.linha(QStringLiteral("****************************** (IMPEDITIVO) ****************************"));
    e.linha(msg);
    e.linha(kSolucaoRazao);
    e.linha(Estrelas(72));
    for (q.First(); !q.Eof(); q.Next()) {
        e.linha(linhaConta(q));
        e.linha(Tracos(74));
    }
    e.linha(kSolucaoRazao);
    e.linha(QStringLiteral(" "));
}

namespace {

// Usual causes of an inverted balance, by account.
void ExplicaSaldoInvertido(TExecucaoAnalise& e, TDataSet& q) {
    // The tests below are independent and not exclusive, so one account may receive several
    // explanations: an account of group 2125 whose title mentions precatórios gets two. An account
    // that matches none gets no text. The function opens no query on e, which keeps the caller's
    // cursor on its row.
    const QString balco = txt(q, "BALCO");
    // First k characters of the code; a code shorter than k comes back whole and then fails the
    // comparison. The number passed must equal the length of the literal it is compared with, or
    // the test can never be true.
    auto p = [&](int k) { return balco.left(k); };
    // Converts from UTF-8 because the texts contain accents. Adjacent literals without a comma
    // between them form a single memo line, so a comma added or dropped in these lists changes the
    // line breaks.
    auto escreve = [&](std::initializer_list<const char*> linhas) {
        for (const char* l : linhas)
            e.linha(QString::fromUtf8(l));
    };
    if (p(4) == QLatin1String("1122") || p(5) == QLatin1String("11211"))
        escreve({"       ---RECONHECER SALDOS INICIAIS DE IPTU A RECEBER-------",
                 "          Indica que o total recebido de IPTU ultrapassou o valor do Saldo inscrito por "
                 "reconhecimento!",
                 "          SOLUÇÃO:Faça o lançamento \"Independente da execução\" evento \"RECONHECIMENTO "
                 "POR COMPETÊNCIA - "
                 "CRÉDITOS TRIBUTÁRIOS A RECEBER\""});
    // The hook is tested before it is called, since calling an empty std::function throws. When it
    // is not set, the explanation about investment losses is simply left out.
    if (e.cliente.ContaRPPSPerdas && e.cliente.ContaRPPSPerdas(balco))
        escreve({"       ---RECONHECER SALDOS DE PROVISÃO DE PERDAS DE INVESTIMENTOS DO RPPS-------",
                 "          Indica que o total lançado mês a mês das receitas negativas 1328xxx(rendimento "
                 "de aplicação do RPPS) "
                 "agrupadas por conta contabil ",
                 "          ultrapassou o valor do Saldo inscrito por reconhecimento das perdas com "
                 "investimentos do RPPS!",
                 "          SOLUÇÃO:Faça o lançamento \"Independente da execução\" evento \"PROVISÃO PARA "
                 "PERDAS COM INVESTIMENTO "
                 "DO RPPS-INSCRIÇÃO\""});
    // The sixth and seventh digits of the code, counted from zero as positions 5 and 6: in
    // 121110400 they are "04". They single out the active-debt accounts inside group 1211.
    const QString c67 = balco.mid(5, 2);
    // The accounts that hold active debt depend on the exercise: 1123 and 11241 in 2013;
    // afterwards 1125, 1126, and 1211 with 04 or 05 in the sixth and seventh digits. For exercises
    // before 2013 none of the three branches holds and no explanation is printed.
    if (((p(4) == QLatin1String("1123") || p(5) == QLatin1String("11241")) && e.ex == 2013) ||
        ((p(4) == QLatin1String("1125") || p(4) == QLatin1String("1126")) && e.ex > 2013) ||
        (p(4) == QLatin1String("1211") && (c67 == QLatin1String("04") || c67 == QLatin1String("05")) &&
         e.ex > 2013))
        escreve({"       ---VERIFICAR OU RECONHECER SALDOS INICIAIS DE DÍVIDA ATIVA-------",
                 "          CAUSA 1-Indica que o total recebido de DÍVIDA ATIVA ultrapassou o valor do Saldo "
                 "inscrito por "
                 "reconhecimento!",
                 "          CAUSA 2:Verifique se o saldo já inscrito anteriormente encontra-se na mesma "
                 "conta onde as baixas estão "
                 "sendo lançadas! Caso não esteja na mesma conta, faça um lançamento independente "
                 "transferindo o saldo "
                 "anterior para a mesma conta das baixas!",
                 "          SOLUÇÃO:Faça o lançamento \"Independente da execução\" evento \"DÍVIDA ATIVA - "
                 "TRANSFERENCIA DE LONGO "
                 "PARA CURTO PRAZO (VICE-VERSA)\" transferindo os saldos iniciais para as mesmas contas onde "
                 "estão sendo "
                 "lançadas as baixas!"});
    // Shared by the explanations for 2125 and 811219901, as is casoNao. Both are literals, so the
    // pointers stay valid in the initializer lists passed to escreve.
    const char* solucao1 = "          SOLUÇÃO 1:Verifique se o saldo já inscrito anteriormente encontra-se "
                           "na mesma conta onde as "
                           "baixas estão sendo lançadas! ";
    const char* casoNao =
        "                    Caso não esteja na mesma conta, faça um lançamento independente transferindo o "
        "saldo anterior para a mesma conta das baixas!";
    if (p(4) == QLatin1String("2125"))
        escreve({"       ---RECONHECER SALDOS A PAGAR DE JUROS E ENCARGOS DA DÍVIDA -------",
                 "          Indica que o total empenhado com JUROS E ENCARGOS (Elemento 21 E 22) ultrapassou "
                 "o valor do Saldo "
                 "inscrito por reconhecimento!",
                 solucao1, casoNao,
                 "          SOLUÇÃO 2:Verifique se foram feitos os lançamento de reconhecimento dos saldos a "
                 "pagar com Juros e "
                 "Encargos! Caso não tenha feito, faça um lançamento independente inscrevendo os saldos a "
                 "pagar de JUROS e "
                 "ENCARGOS!"});
    if (p(9) == QLatin1String("811219901"))
        escreve(
            {"       ---RECONHECER SALDOS DE CONVÊNIOS A RECEBER -------",
             "          Pelo cadastro do convênio no módulo contas será inscrito na conta 811219901 o saldo "
             "a receber, ",
             "          e após os recebimentos será transferido da 811219901 para a conta 811219904! ",
             "          Verifique se o cadastro do convênio esteja correto, caso esteja correto, mas o "
             "cadastro é de "
             "exercícios anteriores,",
             "          será necessário um lançamendo independente inserindo o saldo a receber do convênio!",
             "          Indica que o total recebido de convênios ultrapassou o valor do Saldo inscrito por "
             "reconhecimento!",
             solucao1, casoNao,
             "          SOLUÇÃO 2:Verifique se foram feitos os lançamento de reconhecimento dos saldos de "
             "convênios a "
             "receber! Caso não tenha feito, faça um lançamento independente no evento \"4.R.16\" "
             "inscrevendo os saldos "
             "de Convênios a Receber!"});
    if (p(4) == QLatin1String("8122"))
        escreve({"       ---RECONHECER SALDOS INICIAIS DOS AUXILIOS, SUBVENÇOES E CONTRIBUIÇÕES A "
                 "CONCEDER-------",
                 "          Indica que o total liquidado nos elemento (41,42,43 - Aux. Subvençoes e "
                 "Contrib.) ultrapassou o valor "
                 "do Saldo inscrito por reconhecimento dos valores a repassar!",
                 "          SOLUÇÃO:Faça o lançamento \"Independente da execução\" evento \"Atos Potenciais "
                 "Passivo - Aux. "
                 "Subvenções e contribuições - A Executar"});
    // The cause is the same for every client, but the remedy is not: the standard chart has a
    // routine that adjusts the contract balances, other charts need an independent entry. That is
    // why the text is written in two calls.
    if (p(4) == QLatin1String("8123")) {
        escreve({"       ---RECONHECER SALDOS INICIAIS DOS CONTRATOS -----------------------",
                 "          Indica que o total liquidado nos empenhos com contrato ultrapassou o valor do "
                 "Saldo inscrito por "
                 "reconhecimento dos valores dos contratos!"});
        if (e.padrao())
            escreve(
                {"          SOLUÇÃO1:Entre no menu \"lançamento de Rotina\" - \"Ajustes de Contratos\" e "
                 "Ajuste o saldo "
                 "inicial dos contratos!",
                 "          SOLUÇÃO2:Entre no modulo contas \"Cadastro de Contratos\" e verifique se a conta "
                 "contabil "
                 "informada no cadastro é a mesma onde está lançado o saldo inicial do contrato no diário!"});
        else
            escreve({"          SOLUÇÃO:Faça o lançamento \"Independente da execução\" "});
    }
    // This test goes by the account's title and not by its code, so it reaches accounts in
    // different groups. Accents and case are levelled out first, which lets "Precatórios" match
    // the plain search word.
    if (TiraAcentos(QStringView(txt(q, "TITCO"))).toUpper().contains(QLatin1String("PRECATORIO")))
        escreve({"       ---RECONHECER SALDOS DE PRECATÓRIOS -----------------------",
                 "          Indica que o total empenhado com PRECATÓRIO ultrapassou o valor do Saldo "
                 "inscrito por reconhecimento!",
                 "          SOLUÇÃO 1:Verifique se o saldo já inscrito anteriormente encontra-se na mesma "
                 "conta onde as baixas "
                 "estão sendo lançadas! Caso não esteja na mesma conta, faça um lançamento independente "
                 "transferindo o "
                 "saldo anterior para a mesma conta das baixas!",
                 "          SOLUÇÃO 2:Verifique se foram feitos os lançamento de reconhecimento dos saldos a "
                 "pagar com "
                 "precatórios!Caso não tenha feito, faça um lançamento independente inscrevendo os saldos a "
                 "pagar de "
                 "precatório!"});
    if (p(4) == QLatin1String("8323"))
        escreve(
            {"       ---VERIFICAR SE OS SALDOS INICIAIS DE DÍVIDA ATIVA A RECEBER NO SISTEMA COMPENSADO FOI "
             "DIVIDIDO ENTRE "
             "AS CONTAS \"832310000-Dívida ativa tributária\" e \"832320000-Dívida ativa não "
             "tributária\")-------",
             "          SOLUÇÃO:Entre no menu \"Lançamento de Rotina\" \"Verificação e Ajuste <DÍVIDA "
             "ATIVA>\" e faça as "
             "devidas transferencias",
             "          ou",
             "       ---RECONHECER SALDOS INICIAIS DE DÍVIDA ATIVA A RECEBER NO SISTEMA COMPENSADO-------",
             "          Indica que o total recebido de dívida ativa ultrapassou o valor do Saldo inscrito "
             "por reconhecimento "
             "nas contas de controle!",
             "          SOLUÇÃO:Faça o lançamento \"Independente da execução\" evento \"DIVIDA ATIVA - "
             "APENAS CONTAS "
             "CONTROLE COMPENSADO -  INSCRIÇÃO\""});
}

} // namespace

// Lists the accounts whose final balance contradicts their nature, in two passes over
// INVERTE_SALDO: accounts that may invert give an INDICATIVO, accounts marked 'N' an IMPEDITIVO.
// Each listed account is a finding, is handed to insereErro, and is followed by the usual causes
// from ExplicaSaldoInvertido.
void VerificaSaldosInvertidos(TExecucaoAnalise& e, const TRegra&) {
    struct Lista {
        // saldo is the SQL test for an inverted balance, lerro the group title given to
        // insereErro. observaBanco controls the remark on 8211 accounts and also where the dashed
        // line falls.
        QString condicao, saldo, titulo, lerro, classe;
        bool observaBanco;
    };
    // An empty or NULL INVERTE_SALDO is treated like 'S', so an account nobody has classified
    // leads to the milder class. The second pass tests the balance rounded to cents, so a residue
    // of 0.0040 does not block; the first pass tests the stored value.
    const Lista listas[] = {
        {QStringLiteral("(INVERTE_SALDO IS NULL OR INVERTE_SALDO = '' OR INVERTE_SALDO='S')"),
         QStringLiteral("AND ((B.D_C='C' AND SALDO_FINAL>0) OR (B.D_C='D' AND SALDO_FINAL<0)) "),
         QStringLiteral("************ VALIDAÇÃO: 47.4.1 (INDICATIVO) ****************************"),
         QStringLiteral("CONTAS COM SALDO INVERTIDO "), QStringLiteral("INDICATIVO"), true},
        {QStringLiteral("INVERTE_SALDO='N'"),
         QStringLiteral("AND ((B.D_C='C' AND CAST(SALDO_FINAL AS NUMERIC(14,2))>0) OR (B.D_C='D' AND "
                        "CAST(SALDO_FINAL AS "
                        "NUMERIC(14,2))<0)) "),
         QStringLiteral("************ VALIDAÇÃO: 47.4.1 - CONTAS IMPEDIDAS DE INVERTER SALDO (IMPEDITIVO) "
                        "****************************"),
         QStringLiteral("CONTAS IMPEDIDAS DE INVERTER SALDO "), QStringLiteral("IMPEDITIVO"), false},
    };
    const QString msg = QStringLiteral(
        "->AS CONTAS LISTADAS A SEGUIR POSSUEM SALDOS FINAIS INVERTIDOS EM RELAÇÃO A SUA NATUREZA! ");
    for (const Lista& l : listas) {
        TFDQuery& q =
            e.abre(kLinhaConta + l.condicao + QStringLiteral(" AND B.TIPO='A' AND A.MES=") + mes(e) +
                   QLatin1Char(' ') + l.saldo + e.vFiltroUG + QStringLiteral(" order by A.balco"));
        if (q.IsEmpty())
            continue;
        duasVazias(e);
        e.linha(l.titulo);
        e.linha(msg);
        e.linha(Estrelas(72));
        for (q.First(); !q.Eof(); q.Next()) {
            const QString conta = linhaConta(q);
            // The account line itself serves as the finding's message, so each entry in the result
            // list names its account and balance. The general sentence goes only to the memo.
            e.marca(QStringLiteral("47.4.1"), l.classe, conta);
            e.linha(conta);
            if (l.observaBanco) {
                // The remark concerns the availability accounts of group 8211, where a negative
                // figure can simply mean that commitments exceed the money in the bank. It is
                // printed in the first pass only, where inversion is tolerated.
                if (txt(q, "BALCO").startsWith(QLatin1String("8211")))
                    e.linha(QStringLiteral(
                        "Poderá ficar negativa indicando que o disponível atual nas contas de banco(111 e "
                        "114(F)) é insuficiente para honrar compromissos com o total empenhado "
                        "orçamentário,extra e restos a pagar."));
                e.linha(Tracos(74));
            }
            // insereErro is called without a test, so it must be set before this rule runs; an
            // empty std::function throws std::bad_function_call. The same holds for escreve,
            // through which linha writes.
            e.insereErro(QStringLiteral("47.4.1"), l.lerro, conta, l.classe);
            // Called while q still stands on the account, since the function reads BALCO and TITCO
            // from the current row. In the first pass the dashes come before this text, in the
            // second after it.
            ExplicaSaldoInvertido(e, q);
            if (!l.observaBanco)
                e.linha(Tracos(74));
        }
        e.linha(kSolucaoRazao);
        e.linha(QStringLiteral(" "));
    }
}

// Any advance account with a final balance raises the alert (the group should close at zero).
void VerificaAdiantamentos(TExecucaoAnalise& e, const TRegra&) {
    // The group of the advances moved twice: 89431 up to 2017, 89531 from 2018 to 2022 and 89931
    // from 2023. grupo below is the same code in printed form, so both expressions must keep the
    // same limits.
    const char* prefixo = e.ex < 2018 ? "89431" : e.ex <= 2022 ? "89531" : "89931";
    const char* grupo = e.ex < 2018    ? "8.9.4.3.1.00.00"
                        : e.ex <= 2022 ? "8.9.5.3.1.00.00"
                                       : "8.9.9.3.1.00.00";
    TFDQuery& q = e.abre(kLinhaConta + QStringLiteral("A.BALCO LIKE '") + QLatin1String(prefixo) +
                         QStringLiteral("%' AND B.TIPO='A' AND A.MES=") + mes(e) + e.vFiltroUG);
    // The query has no balance condition, so the rows are scanned first to see whether there is
    // anything to report. When one account has a balance, the second pass from First prints the
    // whole group, accounts at zero included, which shows the user the complete picture.
    bool algum = false;
    for (q.First(); !q.Eof(); q.Next())
        algum = algum || val(q, "SALDO_FINAL") != Currency();
    if (!algum)
        return;
    // The text contains a no-break space (0x00A0) after "CONCEDIDOS". Code that searches for or
    // compares this message must use the same character; an ordinary blank will not match.
    const QString msg = QStringLiteral("*ALERTA: A CONTA ") + QLatin1String(grupo) +
                        QStringLiteral(" DE ADIANTAMENTOS CONCEDIDOS") + QChar(0x00A0) +
                        QStringLiteral("DEVERIA ESTAR COM SEU SALDO ZERADO NO FINAL DO EXERCÍCIO!");
    // Marks the analysis as inconsistent in addition to recording the finding.
    // VerificaDisponibilidade does the same for its alert.
    e.vInconsistente = true;
    e.marca(QString(), QStringLiteral("ALERTA"), msg);
    duasVazias(e);
    e.linha(QStringLiteral("************ ALERTA DO VORM ********************************************"));
    e.linha(msg);
    e.linha(Estrelas(72));
    for (q.First(); !q.Eof(); q.Next()) {
        e.linha(linhaConta(q));
        e.linha(Tracos(74));
    }
    for (const char* l :
         {"SOLUÇÃO: ENTRE NO MÓDULO CONTAS, MENU - PRESTAÇÃO DE CONTAS -> ",
          "         1a RELAÇÃO DE ADIANTAMENTOS -> E VERIFIQUE OS VALORES PENDENTES DE PRESTAÇÃO DE CONTAS!",
          "         EM SEGUIDA ENTRE NO MENU PRESTAÇÃO DE CONTAS, E FAÇA AS DEVIDAS PRESTAÇÕES!",
          "         CASO JÁ TENHA FEITO AS PRESTAÇÕES E PRECISE AJUSTAR ALGUM VALOR, FAÇA ATRAVÉS",
          "         DOS LANÇAMENTOS INDEPENDENTES DA EXECUÇÃO NO EVENTO \"ADIANTAMENTO - VALORES UTILIZADOS "
          "- "
          "AJUSTE MANUAL\"!",
          " "})
        e.linha(QString::fromUtf8(l));
}

// Checks that groups 1 and 3 equal groups 2 and 4 within chart group 'P', for the month's movement
// and for the final balance. The second query turns its signs: a debit of 100.00 on an asset and a
// credit of 100.00 on a revenue give -100.00 on both sides for the movement, and 100.00 on both
// sides for the balance.
void VerificaEquacaoPatrimonial(TExecucaoAnalise& e, const TRegra& r) {
    const QString fim = QStringLiteral(" AND B.TIPO='A'  AND A.MES=") + mes(e) + e.vFiltroUG;
    // Opened in slot 1 because the result must still be readable after the second query has been
    // opened in slot 0. With the same slot for both, a and b would show the same row.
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
    // Both pairs must agree for a silent return. A month whose movements balance is still reported
    // when the final balances differ, for instance because of an error carried over from an
    // earlier month.
    if (R2(am) == R2(bm) && R2(af) == R2(bf))
        return;
    const QString msg = QStringLiteral(
        "->OS SALDOS DAS CONTAS DO GRUPO PATRIMONIAL NÃO PODEM POSSUIR SALDOS DIFERENTES ENTRE "
        "CONTAS DO GRUPO (1XXX + 3XXX) = (2XXX + 4XXXX) ! ");
    e.marca(QString(), r.classe, msg);
    duasVazias(e);
    e.linha(kCabecalhoPatrimonial);
    e.linha(msg);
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

// Delegates to VerificaSaldosIguais with the two codes as a quoted list, so the comparison is the
// one by absolute value. The codes are completed to full account width both in the list and in the
// title; solution and validation number are left empty, and the class is fixed as IMPEDITIVO.
void VerificaParDeClasses(TExecucaoAnalise& e, const QString& x, const QString& y) {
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
    // Called after the totals have been found to differ; it adds detail lines and records no
    // finding of its own.
    const bool sp = e.sistema("SP");
    const QString deposito = QStringLiteral("(A.balco like '1135%'  AND NOT EXISTS (SELECT BALCO_TCE FROM "
                                            "DESCON_DETALHE WHERE BALCO_TCE=A.BALCO))");
    // The piece must end in "or", because the text after it goes on with the 63210 term, and the
    // text before it already ends in "or". When it is empty, the two halves still join correctly.
    const QString extra = sp && e.ex > 2022    ? QStringLiteral(" A.balco like '63180%' or")
                          : sp && e.ex == 2022 ? QStringLiteral(" A.balco like '63150%' or")
                                               : QString();
    // Liabilities count as credit minus debit, control accounts as debit minus credit, so a credit
    // of 100.00 on each cancels out; if the liability entry is missing, -100.00 remains and the
    // commitment is listed. Grouping includes the date, so entries of one commitment made on
    // different days do not cancel. HAVING can name 1135 without the NOT EXISTS test, because
    // WHERE has already removed the accounts that fail it.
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
    // Empty when the difference comes from somewhere other than this month's liquidations, and
    // also for the opening period, where the month passed in is 0 and matches no date. In that
    // case not even the header is printed.
    if (q.IsEmpty())
        return;
    e.linha(QStringLiteral("****************************** (ERRO: REGRA PCASP DE CONFERENCIA DE OBRIGAÇÃO NA "
                           "LIQUIDAÇÃO) ****************************"));
    e.linha(QStringLiteral("OS EMPENHOS ABAIXO LISTADOS ESTÃO LIQUIDADOS OU EM LIQUIDAÇÃO E NÃO ESTÃO "
                           "GERANDO A OBRIGAÇÃO FINANCEIRA NAS CONTAS DO "
                           "PASSIVO GRUPO 2XXXX "));
    // Explanatory text only; it repeats in words the accounts chosen through extra, with the same
    // exercise limits.
    const QString contas =
        sp && e.ex > 2022    ? QStringLiteral("6221302+6221303+6312000+63130+63180+63210+2188XXX(\"F\")")
        : sp && e.ex == 2022 ? QStringLiteral("6221302+6221303+6312000+63130+63150+63210+2188XXX(\"F\")")
                             : QStringLiteral("6221302+6221303+6312000+63130+63210+2188XXX(\"F\")");
    e.linha(QStringLiteral("->CONTAS DO PASSIVO(GRUPO 2XXXXX) COM \"INDICADOR DE SUP. FINANCEIRO\"=\"F\" "
                           "DEDUZIDOS OS DEPÓSITOS AO TJ(1135xxxx) DEVEM "
                           "POSSUIR SEUS SALDOS IGUAIS AS CONTAS(") +
            contas + QStringLiteral(")! "));
    // The year after the slash is the commitment's own year, so outstanding commitments from
    // earlier exercises can be told apart from current ones with the same number.
    for (q.First(); !q.Eof(); q.Next())
        e.linha(QStringLiteral("UG:") + txt(q, "UG") + QStringLiteral(" EMPENHO:") + txt(q, "NDOC") +
                QLatin1Char('/') + txt(q, "ANO_DOC") + QStringLiteral(" DATA:") + txt(q, "DATAE") +
                QStringLiteral(" DIFERENÇA:") + FormataValor(val(q, "SALDO_FINAL")));
    e.linha(Estrelas(72));
}

} // namespace

// Makes three comparisons: financial liabilities against the control accounts of liquidated
// commitments; for RO at year-end, the accounts of registered outstanding commitments; and net
// financial resources against 82111. A difference in the first does not stop the others, so one
// run may record three findings.
void VerificaObrigacaoFinanceira(TExecucaoAnalise& e, const TRegra& r) {
    // Month used against entry dates in the diary, which go no further than December: periods 13
    // to 15 become 12. The opening gives 0, which no date matches, so the queries that use it find
    // nothing.
    const QString mesDiario = e.m == 0 ? QStringLiteral("0") : e.m <= 12 ? mes(e) : QStringLiteral("12");
    // The opening in the court system of MT has its own account selection, both for the
    // liabilities here and for the resources in the last comparison.
    const bool mt0 = e.m == 0 && e.sistema("MT");
    const QString cabeca = QStringLiteral(
        "SELECT  SUM(A.CREDI-A.DEBIT) SALDO_MES,SUM(A.SALDO_FINAL) SALDO_FINAL  FROM CONPLA_TCE_MES A  "
        "INNER JOIN CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE B.TIPO='A' AND ");
    const QString fim = QStringLiteral(" AND A.MES=") + mes(e) + e.vFiltroUG;
    QString passivo;
    // For the MT opening, account 21891029500 is left out and the whole of 1135 may count as a
    // deposit. LIKE without a wildcard works as an exact comparison here. COALESCE prefers the
    // indicator stored with the balance and falls back on the chart's.
    if (mt0)
        passivo =
            cabeca +
            QStringLiteral(
                " COALESCE(A.ISF,B.identificador_sup_finan)='F' AND  (A.BALCO LIKE '2%' OR (A.balco like "
                "'1135%' AND NOT EXISTS (SELECT BALCO_TCE FROM DESCON_DETALHE WHERE BALCO_TCE=A.BALCO)) )  "
                "AND A.BALCO NOT LIKE '21891029500' ") +
            fim;
    else {
        // In these systems only the 1135108 accounts count as court deposits, elsewhere the whole
        // 1135 group; RR joins them from exercise 2022. A deposit account that appears in a bank
        // detail is excluded in both forms, since it is then treated as money and not as an offset
        // to the liability.
        const bool deposito1135108 = e.sistema("RS") || e.sistema("SP") || e.sistema("MS") ||
                                     e.sistema("RJ") || e.sistema("PI") || e.sistema("RO") ||
                                     e.sistema("MG") || (e.sistema("RR") && e.ex > 2021);
        passivo = cabeca +
                  QStringLiteral(" COALESCE(A.ISF,B.identificador_sup_finan)='F' AND  (A.BALCO LIKE '2%' ") +
                  (deposito1135108
                       ? QStringLiteral("OR (A.balco like '1135108%' AND  NOT EXISTS (SELECT BALCO_TCE FROM "
                                        "DESCON_DETALHE WHERE BALCO_TCE=A.BALCO))")
                       : QStringLiteral("OR (A.balco like '1135%'  AND  NOT EXISTS (SELECT BALCO_TCE FROM "
                                        "DESCON_DETALHE WHERE BALCO_TCE=A.BALCO))")) +
                  QStringLiteral(") ") + fim;
    }
    const Currency passivoSF = e.soma(passivo, QStringLiteral("SALDO_FINAL"), 1);

    const bool ro = e.sistema("RO"), sp = e.sistema("SP");
    QStringList prefixos;
    QString rotulo =
        QStringLiteral("6221302+6221303+6221306+6221307+6312000+63130+63210+63172+6327+2188XXX(\"F\") =");
    // The tests run from the most specific to the general: SP by exercise first, then the year-end
    // registration, for RO and for the others, and finally the normal month. rotulo is only the
    // label printed beside the sum; the two year-end branches keep the initial one. A changed
    // prefix list therefore needs a look at its label too.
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
        prefixos = {"6221302", "6221303", "6221306", "6221307", "63120", "63172", "63130", "63210", "63270"};
        rotulo = QStringLiteral("6221302+6221303+6221306+6221307+6312000+63130+63210+2188XXX(\"F\") =");
    }
    // Opens two parentheses and closes one; the second is closed after the loop has added the
    // prefixes. Without it the TIPO, MES and entity conditions would bind to the last prefix
    // alone, and the sum would take in other months.
    QString controle = QStringLiteral(
        "SELECT SUM(A.CREDI-A.DEBIT) SALDO_MES,SUM(A.SALDO_FINAL) SALDO_FINAL FROM CONPLA_TCE_MES A  "
        "INNER JOIN CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE B.TIPO='A' AND "
        "((COALESCE(A.ISF,B.identificador_sup_finan)='F' AND A.BALCO LIKE '2188%')");
    for (const QString& p : prefixos)
        controle += QStringLiteral(" OR   A.BALCO LIKE '") + p + QStringLiteral("%'");
    controle += QStringLiteral(" )  AND A.MES=") + mes(e) + e.vFiltroUG;
    const Currency controleSF = e.soma(controle, QStringLiteral("SALDO_FINAL"));
    // Applies to exercises up to 2013 and stays zero afterwards. It sums, as credit minus debit,
    // the entries of three events on financial liabilities outside 2188, from January up to the
    // month.
    Currency ajuste;
    if (e.ex <= 2013)
        ajuste = e.soma(
            QStringLiteral(
                "select sum(coalesce(A.credi,0)- coalesce(A.debit,0)) SALDO_FINAL from CONDIA_TCE A  inner "
                "join "
                "CONPLA_TCE B on B.balco=A.balco  where  B.TIPO='A' AND (A.balco like '2%' and A.balco not "
                "like '2188%' and coalesce(A.isf,B.identificador_sup_finan)='F') AND (IE=10) and evento in "
                "('3.R.099','3.R.0991','3.R.0992') AND extract(month from A.datae)<=") +
                mesDiario + QLatin1Char(' ') + e.vFiltroUGDiario,
            QStringLiteral("SALDO_FINAL"), 2);
    // Liabilities are stored negative and the adjustment is positive for credits, so adding it
    // takes those entries out: -1000.00 plus 200.00 leaves -800.00, which must equal the control
    // sum. Both sums keep their stored sign, so no sign is turned here.
    if (R2(passivoSF + ajuste) != R2(controleSF)) {
        const QString msg =
            sp ? QStringLiteral("->OS SALDOS DAS CONTAS DO PASSIVO(GRUPO 2XXXXX) COM \"INDICADOR DE SUP. "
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
                FormataValor(passivoSF + ajuste));
        e.linha(rotulo + FormataValor(controleSF));
        e.linha(QStringLiteral("DIFERENÇA = ") + FormataValor(controleSF - passivoSF - ajuste));
        e.linha(Estrelas(72));
        e.linha(QStringLiteral(" "));
        // The list by commitment comes after the totals block, because it only helps to locate a
        // difference already shown. It may print nothing.
        listaEmpenhosSemObrigacao(e, mesDiario);
    }

    // Only for RO when outstanding commitments are being registered: what was registered on
    // 6221305 to 6221307 has to reappear on 6317 and 6327. cab turns the signs, so both amounts
    // are normally printed as positive.
    if (e.vInscricaoRestosMes12 && ro) {
        const QString cab = QStringLiteral(
            "SELECT SUM(A.CREDI-A.DEBIT) * -1 SALDO_MES,SUM(A.SALDO_FINAL) * -1 SALDO_FINAL FROM "
            "CONPLA_TCE_MES A  INNER JOIN CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE B.TIPO='A' AND  ");
        const Currency primeiro = e.soma(
            cab +
                QStringLiteral("(A.BALCO LIKE '6221305%' OR   A.BALCO LIKE '6221306%' OR   A.BALCO LIKE "
                               "'6221307%' )") +
                fim,
            QStringLiteral("SALDO_FINAL"));
        const Currency segundo =
            e.soma(cab + QStringLiteral("(A.BALCO LIKE '6317%' OR   A.BALCO LIKE '6327%' )") + fim,
                   QStringLiteral("SALDO_FINAL"), 1);
        if (R2(primeiro) != R2(segundo)) {
            const QString msg = QStringLiteral(
                "->OS SALDOS DAS CONTAS 6221305+6221306+6221307 DEVEM POSSUIR SEUS SALDOS IGUAIS AS "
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
    }

    // Adds amounts with their stored signs, so liabilities and commitments reduce the assets by
    // themselves: assets 1000.00, liabilities -300.00 and 6221301 at -200.00 give 500.00. The MT
    // opening leaves out 21891029500 and does not count 631710; the other cases include that
    // group.
    const QString recursos =
        mt0 ? cabeca +
                  QStringLiteral("A.BALCO NOT LIKE '21891029500' AND ( "
                                 "(COALESCE(A.ISF,B.identificador_sup_finan)='F' AND  "
                                 "(A.BALCO LIKE '1%' OR A.BALCO LIKE '2%'))  OR  ((A.BALCO LIKE '6221301%' "
                                 "OR A.BALCO LIKE "
                                 "'6311%'))) ") +
                  fim
            : cabeca +
                  QStringLiteral(
                      "( (COALESCE(A.ISF,B.identificador_sup_finan)='F' AND  (A.BALCO LIKE '1%' OR A.BALCO "
                      "LIKE "
                      "'2%'))  OR  ((A.BALCO LIKE '6221301%' OR A.BALCO LIKE '631100%' OR A.BALCO LIKE "
                      "'631710%'))) ") +
                  fim;
    const Currency ativo = e.soma(recursos, QStringLiteral("SALDO_FINAL"), 1);
    // The balance on 82111 is a credit and is multiplied by -1, so that -500.00 can be compared
    // with the net resources of 500.00 computed above.
    const Currency destinacao =
        e.soma(QStringLiteral("SELECT SUM(A.DEBIT-A.CREDI) SALDO_MES,SUM(A.SALDO_FINAL)*(-1) SALDO_FINAL "
                              "FROM CONPLA_TCE_MES A  INNER "
                              "JOIN CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE   A.BALCO LIKE '82111%' AND "
                              "B.TIPO='A'  AND A.MES=") +
                   mes(e) + e.vFiltroUG,
               QStringLiteral("SALDO_FINAL"));
    // Last comparison of the routine, so a match can return directly; the findings of the earlier
    // two are already recorded.
    if (R2(ativo) == R2(destinacao))
        return;
    const QString c821 = CompletaConta(QStringLiteral("821110000"));
    const QString msg =
        QStringLiteral(
            "->OS SALDOS DAS CONTAS DO ATIVO(1XXX \"F\" ) MENOS (PASSIVO(GRUPO 2XXXXX \"F\") E 6221301 E "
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
    e.linha(QStringLiteral("DIFERENÇA = ") + FormataValor(destinacao - ativo));
    e.linha(Estrelas(72));
    e.linha(QStringLiteral(" "));
}

// Checks that the financial assets equal the 7211 control accounts less what 82114, and outside MT
// also 82115, has already used. With 900.00 on the control accounts and 200.00 used, the assets
// must be 700.00. MT has its own account lists, message and heading.
void VerificaAtivoFinanceiro(TExecucaoAnalise& e, const TRegra& r) {
    const bool mt = e.sistema("MT");
    // Joins on the database number as well as on the account, and ends in an open WHERE. The
    // SELECT lists in front of it may or may not end in a blank, because this text begins with
    // one.
    const QString juncao = QStringLiteral(
        " FROM CONPLA_TCE_MES A  INNER JOIN CONPLA_TCE B ON  A.DB=B.DB AND A.BALCO=B.BALCO WHERE ");
    const QString fim = QStringLiteral(" AND A.MES=") + mes(e) + e.vFiltroUG;
    // MT names three complete eleven-digit accounts, which move from the fifth-digit level to the
    // one above in 2016; other clients take the whole 7211 branch. The message lines further down
    // quote the same codes and must follow any change.
    const QString contasA =
        mt ? (e.ex >= 2016 ? QStringLiteral("A.BALCO IN ('72111000000', '72112000000', '72113000000')")
                           : QStringLiteral("A.BALCO IN ('72111010000', '72111020000', '72111030000')"))
           : QStringLiteral("A.BALCO like '7211%'");
    const Currency a =
        R2(e.soma(QStringLiteral("SELECT  SUM(A.CREDI-A.DEBIT) SALDO_MES,SUM(A.SALDO_FINAL) SALDO_FINAL ") +
                      juncao + QStringLiteral("B.TIPO='A' AND ") + contasA + fim,
                  QStringLiteral("SALDO_FINAL")));
    // Credit balances, so the sum is multiplied by -1 and becomes positive, ready to be subtracted
    // from a.
    const Currency b = R2(e.soma(
        QStringLiteral("SELECT SUM(A.DEBIT-A.CREDI) SALDO_MES,SUM(A.SALDO_FINAL)*(-1) SALDO_FINAL") + juncao +
            (mt ? QStringLiteral("A.BALCO LIKE '82114%'")
                : QStringLiteral("(A.BALCO LIKE '82114%' OR A.BALCO LIKE '82115%')")) +
            QStringLiteral(" AND B.TIPO='A'") + fim,
        QStringLiteral("SALDO_FINAL")));
    // Takes the indicator from the balance row alone. Unlike in VerificaObrigacaoFinanceira there
    // is no fallback to the chart, so an asset whose row has no ISF does not count as financial
    // here.
    const Currency f =
        R2(e.soma(QStringLiteral("SELECT SUM(A.DEBIT-A.CREDI) SALDO_MES,SUM(A.SALDO_FINAL) SALDO_FINAL") +
                      juncao + QStringLiteral("A.BALCO LIKE '1%' AND B.TIPO='A' and A.ISF = 'F'") + fim,
                  QStringLiteral("SALDO_FINAL")));
    // a, b and f are already rounded to cents, so the test is exact on what the block prints.
    if (f == R2(a - b))
        return;
    // Holds exactly three texts in a fixed order: the first message line, which is also the
    // finding, its continuation, and the label in front of a - b. Each branch must supply the
    // three, since they are read by index.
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

// Compares the money the accounts module shows as available with the diary's cash and investment
// accounts. Both sides must use the same month, which is why mesDisp is settled first and then
// goes into both queries.
void VerificaDisponibilidade(TExecucaoAnalise& e, const TRegra&) {
    int mesDisp = e.m;
    // For the closing periods, the month in which the closing entries (IE 33 and 34) were made
    // decides. If it is 11, the comparison is made for November; if there are none, or they are in
    // December, the period number itself stays. The filter is put in upper case so that the column
    // name is found whatever its case, and then renamed, because this table calls the entity UG.
    if (e.m >= 13) {
        TFDQuery& q =
            e.abre(QStringLiteral("select first 1 extract(month from a.datae) AS MES from condia_tce a where "
                                  "a.ie in (33,34) ") +
                   e.vFiltroEmpresa.toUpper().replace(QStringLiteral("A.EMPRESA"), QStringLiteral("A.UG")));
        const QString m = q.IsEmpty() ? QString() : txt(q, "MES").trimmed();
        if (!m.isEmpty() && m != QLatin1String("12"))
            mesDisp = m.toInt();
    }
    // The opening takes the entries dated 1 January alone, other periods everything up to the
    // month. With a mesDisp of 13 or more the test holds for all twelve months. The condition
    // looks at the month and not at the year.
    const QString data =
        e.m == 0 ? QStringLiteral("ORDCAI.DTLAN='01.01.") + exercicio(e) + QStringLiteral("' ")
                 : QStringLiteral("EXTRACT(MONTH FROM ORDCAI.DTLAN)<=") + QString::number(mesDisp);
    // From exercise 2022, SP leaves out bank details whose chart account has the indicator 'P', as
    // those are not financial. The LEFT JOIN together with COALESCE to 'F' keeps details that have
    // no chart account; an inner join would lose their money from the total.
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
    const Currency c = R2(e.soma(contas + data + e.vFiltroEmpresa, QStringLiteral("SALDO")));
    // Turns the optional hook into a usable condition. Without it "(1=0)" selects no account but
    // keeps the SQL valid, since the result is placed between "or" and a closing parenthesis.
    auto rpps = [&](const char* tipos) {
        return e.cliente.ContasRPPSSemISF ? e.cliente.ContasRPPSSemISF(QLatin1String(tipos))
                                          : QStringLiteral("(1=0)");
    };
    // The common core is 111 plus the 1135 accounts that occur in a bank detail, with a.isf = 'F'.
    // The branches add pension-fund accounts with indicator 'P': SP from 2020 with kinds P and L
    // and a mark in ESPECIFIC, MG from 2020 with P, MS from 2022 with P and L when rppsGP is "S".
    // The first matching branch wins.
    QString selecao;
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
    // Reads the balances of mesDisp and not of e.m, to stay in step with the module's sum. Cash
    // accounts are debit accounts, so the stored sign is already the one needed.
    const Currency d = R2(e.soma(
        QStringLiteral(
            "SELECT SUM(A.SALDO_FINAL) SALDO_FINAL  FROM CONPLA_TCE_MES A   INNER JOIN CONPLA_TCE B ON "
            "B.BALCO=A.BALCO  WHERE B.TIPO='A' AND ") +
            selecao + QStringLiteral(" AND A.MES=") + QString::number(mesDisp) + e.vFiltroUG,
        QStringLiteral("SALDO_FINAL"), 1));
    const Currency diferenca = R2(c - d);
    if (diferenca == Currency())
        return;
    // Names two accounts up to exercise 2024 and four from 2025, by stopping once the limit is
    // reached. This affects the text only; the selection above is the same in both cases.
    QStringList codigos;
    for (const char* x : {"111000000", "114000000", "121300000", "122300000"})
        if (codigos.size() < (e.ex < 2025 ? 2 : 4))
            codigos << CompletaConta(QLatin1String(x));
    const QString lista = codigos.join(QStringLiteral(" + "));
    const QString msg =
        QStringLiteral("A CONTA ") + lista +
        QStringLiteral(" \"CAIXA E EQUIVALENTES DE CAIXA\" E \"APLICAÇÕES\"  ESTÃO COM DIFERENÇA!*");
    // Set only when there is a difference; the flag is not cleared here, so an earlier alert stays
    // in force.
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

// In the finalisation period, the listed accounts may no longer have movements. The routine first
// builds a list of code prefixes with their exceptions, turns it into one OR condition and lists
// the accounts that still have credits or debits. The heading carries the number 9.5.35 as fixed
// text, while the finding uses r.numero.
void VerificaMovimentoFinalizacao(TExecucaoAnalise& e, const TRegra& r) {
    struct Item {
        const char* prefixo;
        // The first element is the prefix to include and the ones after it are exceptions within
        // that prefix, so the list must hold at least one element.
        QStringList exceto;
    };
    std::vector<Item> itens;
    const QStringList base = {"11", "121", "122", "123", "124", "21", "22"};
    for (const QString& b : base)
        itens.push_back({nullptr, {b}});
    // Up to 2019 whole groups are checked. From 2020 some branches of 53, 63 and 8962 may move and
    // are excluded, 8912 is replaced by 8962, and 7912 drops out. The groups 11, 121 to 124, 21
    // and 22 are common to all exercises.
    if (e.ex < 2020) {
        for (const char* x : {"53", "63", "71", "73", "7912", "792", "81", "83", "8912", "892"})
            itens.push_back({nullptr, {QLatin1String(x)}});
    } else {
        // The exceptions for group 63 grow with the exercise: 2020 and 2021 use this list as it
        // stands, 2022 adds 6313 and 6315, and later years add 6313 and 6318.
        QStringList exceto63 = {"63", "6314", "63191", "63199", "6322", "63291", "63299"};
        if (e.ex == 2022)
            exceto63 << QStringLiteral("6313") << QStringLiteral("6315");
        else if (e.ex >= 2023)
            exceto63 << QStringLiteral("6313") << QStringLiteral("6318");
        itens.push_back({nullptr, {"53", "5312", "5322"}});
        itens.push_back({nullptr, exceto63});
        for (const char* x : {"71", "73", "792", "81", "83"})
            itens.push_back({nullptr, {QLatin1String(x)}});
        itens.push_back({nullptr, {"8962", "8962102", "8962103", "8962203", "8962204"}});
        itens.push_back({nullptr, {"892"}});
    }
    QStringList partes;
    for (const Item& i : itens) {
        // A lone prefix needs no parentheses. With exceptions, {"53", "5312", "5322"} becomes
        // ((A.BALCO LIKE '53%') AND A.BALCO NOT LIKE '5312%' AND A.BALCO NOT LIKE '5322%'),
        // wrapped so that its ANDs stay together when the parts are joined with OR.
        if (i.exceto.size() == 1) {
            partes << QStringLiteral("A.BALCO LIKE '") + i.exceto.at(0) + QStringLiteral("%'");
            continue;
        }
        QString p = QStringLiteral("((A.BALCO LIKE '") + i.exceto.at(0) + QStringLiteral("%')");
        for (int k = 1; k < i.exceto.size(); ++k)
            p += QStringLiteral(" AND A.BALCO NOT LIKE '") + i.exceto.at(k) + QStringLiteral("%'");
        partes << p + QLatin1Char(')');
    }
    // Credit and debit are tested separately and not as a net figure, so an account with 50.00 on
    // both sides is listed although its balance did not change. The casts ignore amounts below a
    // cent.
    TFDQuery& q = e.abre(
        kLinhaConta + QStringLiteral("B.TIPO='A' AND  (") + partes.join(QStringLiteral(" OR ")) +
        QStringLiteral(
            ")   AND (CAST(A.CREDI AS NUMERIC(14,2))<>0 OR CAST(A.DEBIT AS NUMERIC(14,2))<>0) AND A.MES=") +
        mes(e) + e.vFiltroUG);
    if (q.IsEmpty())
        return;
    const QString msg = QStringLiteral(
        "*ALERTA: AS SEGUINTES CONTAS DEVEM POSSUIR SEU MOVIMENTO DE DÉBITO E CRÉDITO ZERADO NO 14º!*");
    e.marca(r.numero, r.classe, msg);
    duasVazias(e);
    e.linha(QStringLiteral("************ VALIDAÇÃO: 9.5.35 (IMPEDITIVO) ****************************"));
    e.linha(msg);
    e.linha(Estrelas(67));
    for (q.First(); !q.Eof(); q.Next()) {
        e.linha(linhaConta(q, false));
        e.linha(QStringLiteral(" MOV CREDITO:") + FormataValor(val(q, "CREDI")));
        e.linha(QStringLiteral(" MOV DEBITO :") + FormataValor(val(q, "DEBIT")));
        e.linha(Tracos(74));
    }
}

// Compares the updated budget of the accounts module with the disbursement schedule on account
// 8221101 in the diary. The updated budget is the initial allotment plus the changes recorded up
// to the month.
void VerificaDotacaoCronograma(TExecucaoAnalise& e, const TRegra& r) {
    const QString mm = doisDigitos(e.m);
    // The subquery adds the changes per entity, which is why the outer query groups by entity:
    // 1000.00 initial and 150.00 in changes give 1150.00. COALESCE matters, because without it an
    // entity with no changes would get NULL and lose its whole budget. The entity filter may be
    // written for DESDIS, as VerificaRestosPorEmpenho requests it, but the table is called a here,
    // hence the replacement.
    TFDQuery& q =
        e.abre(QStringLiteral(
                   "select a.empresa, cast(sum(a.dotac) + coalesce((select sum(z.valor) from desald z inner "
                   "join desdis y "
                   "on y.ficha = z.ficha where y.empresa = a.empresa and extract(month from z.dtlan) <= '") +
               mm + QStringLiteral("'),0) as numeric(14,2)) valor from desdis a WHERE A.EXTRA = 'N' ") +
               QString(e.vFiltroEmpresa).replace(QStringLiteral("DESDIS."), QStringLiteral("A.")) +
               QStringLiteral(" group by 1 "));
    // Adds up the entities, since the diary side below is one total over the same selection. With
    // no rows it stays at zero.
    Currency b;
    for (q.First(); !q.Eof(); q.Next())
        b += val(q, "VALOR");
    // The schedule account holds a credit balance, so the sum is multiplied by -1 before it is
    // compared with the positive budget.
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

// Compares the opening balances of the extra-budget accounts, for groups 1138 and 2188 separately:
// the diary entries of 1 January against the module's balance on that day. When a group differs,
// the totals are followed by a breakdown by entity and account.
void VerificaExtrasAbertura(TExecucaoAnalise& e, const TRegra& r) {
    const QString ex = exercicio(e);
    const QString dia = QStringLiteral("01.01.") + ex;
    const QString incorporado = QStringLiteral(
        "((coalesce(tabempresa.incorporado,'N')='N') OR ((coalesce(tabempresa.incorporado,'N')='S') and "
        "(coalesce(tabempresa.incorporado,'N')='S')))");
    for (const char* prefixo : {"1138", "2188"}) {
        const QString p = QLatin1String(prefixo);
        // Credit minus debit of the entries dated exactly 1 January, restricted to the financial
        // indicator, where the entry's own takes precedence over the chart's. The entity table is
        // joined on the diary's ug so that both sides leave out the entities marked
        // incorporado_detalhado.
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
        // The module's side comes from the procedure for a date range, called with the same day as
        // start and end. The join needs both the record number and the entity, since the number
        // alone could tie a balance to another entity's record.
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
        // continue and not return, because agreement in 1138 says nothing about 2188.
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
        // UNION ALL: equal rows of two accounts must both count.
        TFDQuery& q = e.abre(
            QStringLiteral(" WITH RECURSIVE TEMP AS (SELECT  "
                           "A.UG,a.balco,conpla_tce.titco,CAST(SUM(A.CREDI)-SUM(A.DEBIT) AS "
                           "NUMERIC(14,2)) SALDO_DIARIO,CAST(0.00 AS NUMERIC(14,2)) SALDO_CONTAS FROM "
                           "CONDIA_TCE A LEFT JOIN "
                           "CONPLA_TCE ON A.BALCO=CONPLA_TCE.BALCO WHERE  (CONPLA_TCE.BALCO LIKE '") +
            p +
            QStringLiteral("%') AND COALESCE(A.ISF,CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)='F'  AND  A.DATAE='") +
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
        // Diary and module rows arrive in separate columns and are summed by account: (500.00, 0)
        // and (0, 480.00) become 500.00 against 480.00, printed as a difference of -20.00. An
        // account known to one side alone shows zero for the other.
        for (q.First(); !q.Eof(); q.Next()) {
            const Currency sc = val(q, "SALDO_CONTAS"), sd = val(q, "SALDO_DIARIO");
            if (sc == sd)
                continue;
            e.linha(QStringLiteral("UG:") + txt(q, "UG") + QStringLiteral("  CONTA: ") + txt(q, "BALCO") +
                    QStringLiteral(" - ") + txt(q, "TITCO"));
            e.linha(QStringLiteral("MÓDULO CONTAS = ") + FormataValor(sc));
            e.linha(QStringLiteral("MÓDULO DIÁRIO = ") + FormataValor(sd));
            e.linha(QStringLiteral("DIFERENÇA = ") + FormataValor(sc - sd));
            e.linha(Tracos(74));
        }
        e.linha(Estrelas(76));
        e.linha(
            QStringLiteral("SOLUÇÃO: ENTRE ALTERANDO O SALDO INICIAL DAS FICHAS EXTRAS NO MÓDULO CONTAS,"));
        e.linha(QStringLiteral("         AJUSTANDO OS VALORES COM O VALOR DA DIFERENÇA AQUI DEMONSTRADO!"));
        e.linha(Estrelas(76));
    }
}

// Estimates what a municipality should have transferred so far: 25% of its tax revenue less the
// Fundeb deductions, compared with the amount posted as transferred. It builds its own conditions
// from the entity number and does not use the prepared filters, so it looks at one entity even
// when more are selected.
void VerificaRepasseDecendial(TExecucaoAnalise& e, const TRegra& r) {
    const int entidade = e.args.ENTIDADE.trimmed().toInt();
    const QString ent = QString::number(entidade);
    // The rule concerns entities of tipo 1 only; an entity missing from the table is passed over
    // as well.
    TFDQuery& t = e.abre(QStringLiteral("select tipo from tabempresa where empresa = ") + ent);
    if (t.IsEmpty() || t.FieldByName(u"TIPO").AsInteger() != 1)
        return;
    const QString ate =
        QStringLiteral("and extract(month from x.dtlan) <= '") + doisDigitos(e.m) + QStringLiteral("' ");
    // Stops inside the quoted LIKE pattern. The caller has to continue with the revenue code, the
    // percent sign and the closing quote, as in 111%'.
    const QString receitas = QStringLiteral(
        " from receit x inner join recdis y on y.pk_recdis = x.fk_ficha inner join rectab z on z.pk_rectab = "
        "y.fk_rectab where z.codre like '");
    // Tax revenue with codes beginning with 111, cast to cents. On the four-decimal raw value this
    // makes a multiple of 100, so the division by 4 below leaves no remainder: 1000.01 is raw
    // 10000100 and gives 2500025, or 250.0025. COALESCE returns zero when nothing has been
    // collected.
    Currency impostos =
        e.soma(QStringLiteral("select coalesce(cast(sum(x.varec) as numeric(14,2)),0) impostos") + receitas +
                   QStringLiteral("111%' and y.empresa = ") + ent + QLatin1Char(' ') + ate,
               QStringLiteral("IMPOSTOS"));
    // 25% of the taxes, exact on the four-decimal amount.
    impostos = Currency::fromRaw(impostos.raw() / 4);
    // Deductions are kept as negative revenue under codes beginning with 95; the factor -1 makes
    // them positive so that they can be subtracted from the 25%.
    const Currency fundeb =
        e.soma(QStringLiteral("select coalesce(cast(sum(x.varec) * -1 as numeric(14,2)),0) fundeb") +
                   receitas + QStringLiteral("95%' and y.empresa = ") + ent + QLatin1Char(' ') + ate,
               QStringLiteral("FUNDEB"));
    // The control account has a new code from exercise 2023. The same variable goes into the query
    // and into the printed text, so both stay consistent.
    const char* conta = e.ex >= 2023 ? "899110200" : "895110200";
    const Currency repassado = e.soma(
        QStringLiteral("select coalesce(cast(sum(credi-debit) as numeric(14,2)),0) decendial from condia_tce "
                       "where balco = '") +
            QLatin1String(conta) + QStringLiteral("' and ug = ") + ent +
            QStringLiteral(" and extract(month from datae) <= '") + doisDigitos(e.m) + QStringLiteral("' "),
        QStringLiteral("DECENDIAL"));
    // Only a shortfall is reported. With 250000.00 as the quarter of the taxes and 200000.00 in
    // deductions, 50000.00 is due: a transfer of 50000.00 or more passes, one of 49999.99 raises
    // the alert.
    if (R2(impostos - fundeb) <= R2(repassado))
        return;
    const QString msg = QStringLiteral("ALERTA DO VORM: Cálculo Estimado do Repasse Decendial até o mês!!!");
    e.marca(QString(), r.classe, msg);
    duasVazias(e);
    e.linha(Estrelas(67));
    e.linha(msg);
    e.vazia();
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

// Makes two independent checks on the extra-budget records of group 2188: the record's balance
// must equal the sum of its origins, and no single origin may be negative. Both look at the last
// day of the period, or at 1 January for the opening.
void VerificaFichasExtras(TExecucaoAnalise& e, const TRegra& r) {
    // The closing periods have no calendar month and use December, the opening uses January.
    // Period 14 of 2023 therefore gives 31.12.2023, and period 0 gives 01.01.2023.
    const QString mesTxt = e.m >= 13  ? QStringLiteral("12")
                           : e.m == 0 ? QStringLiteral("01")
                                      : doisDigitos(e.m);
    const QString dia = e.m == 0 ? QStringLiteral("01") : doisDigitos(UltimoDiaMes(mesTxt.toInt(), e.ex));
    const QString data = dia + QLatin1Char('.') + mesTxt + QLatin1Char('.') + exercicio(e);
    e.abre(QStringLiteral("SELECT A.EMPRESA FROM SALDO_EXTRA A WHERE EXISTS (SELECT Z.EMPRESA FROM "
                          "TABEMPRESA Z WHERE Z.EMPRESA = A.EMPRESA "
                          "AND COALESCE(Z.INCORPORADO,'N') <> 'S') "))
        .Close();
    // The table read here names the entity EMPRESA and not UG, so the diary filter is rewritten
    // for it. It works because that table also has the alias A.
    const QString filtro = QString(e.vFiltroUG).replace(QStringLiteral("A.UG"), QStringLiteral("A.EMPRESA"));
    // A record without origins is compared with zero, thanks to COALESCE, so a balance with
    // nothing behind it is reported. The pattern '2188_01%' accepts one arbitrary character in the
    // fifth place, and incorporated entities are left out.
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
    // One finding for the whole list, and no return when the list is empty, since the second check
    // must run in either case.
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
    // Catches what the sum hides: origins of 100.00 and -100.00 add up to zero and can agree with
    // the record, yet one of them is negative. This reuses slot 0, so q must not be read from here
    // on.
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
    // Only the menu path differs: in period 13 the adjustment is found under the final entries, in
    // other periods under the routine ones.
    e.linha(e.m == 13 ? QStringLiteral("Para verificar e corrigir entre no Menu Lançamento Final > "
                                       "Verificação e Ajuste de Extras (LANÇAMENTO DE RETENÇÃO)")
                      : QStringLiteral("Para verificar e corrigir entre no Menu Lançamento Rotina > "
                                       "Verificação e Ajuste de Extras (LANÇAMENTO DE RETENÇÃO)"));
    e.linha(Estrelas(109));
    e.linha(QStringLiteral(" "));
}

// Three alerts on bank details used with the wrong accounting account: restitutable amounts (2188)
// outside 1113, and revenue or payments of other kinds inside 1113. Each is one query with its own
// texts in the table below; the loop at the end treats them alike. The class is fixed as ALERTA.
void VerificaDetalhamentosBancarios(TExecucaoAnalise& e, const TRegra&) {
    // In these queries the entity comes from DESCON, which has the alias D, so the filter is
    // rewritten. The alias A belongs to the revenue or payment table.
    const QString flt =
        QString(e.vFiltroEmpresa).replace(QStringLiteral("A.EMPRESA"), QStringLiteral("D.EMPRESA"));
    // Takes the month alone and not the time up to it, so entries of earlier months are reported
    // only when those months are analysed.
    const QString mm =
        QStringLiteral("AND EXTRACT(MONTH FROM A.DTLAN) = '") + doisDigitos(e.m) + QStringLiteral("' ");
    // Leaves a parenthesis open on purpose; each resto begins with the one that closes it.
    const QString inicio =
        QStringLiteral("ALERTA DO VORM: Conforme os roteiros contábeis essenciais 2022 do audesp (") +
        QStringLiteral("https://www.tce.sp.gov.br");
    // Both halves of each UNION use this list, so the columns match in number and order. ORDER BY
    // goes by position, which means that inserting a column changes the sorting.
    const QString colunas = QStringLiteral(" A.CONTA, DT.CONTADNUM, DT.DESCRICAO, D.EMPRESA, DT.FONGRUPO, "
                                           "DT.vingrupo,  DT.VINCODIGO, DT.BALCO_TCE ");
    const QString juntaDetalhe = QStringLiteral(
        "INNER JOIN DESCON_DETALHE DT ON DT.CONTA = A.CONTA AND DT.CONTAD = A.contad INNER JOIN DESCON D ON "
        "D.conta = A.CONTA ");
    // The joins are built on fixed aliases: A is the movement with CONTA and CONTAD, B the budget
    // record with FICHA_EXTRA and EMPRESA, whether revenue or expense. That is why extra and
    // juntaDetalhe can be added after this text or after the RECEIT tables.
    const QString rateio = QStringLiteral("FROM RATEIO_PAGAMENTO A INNER JOIN DESPES EM ON EM.pkemp = "
                                          "A.PKEMP INNER JOIN DESDIS B ON B.FICHA = EM.FICHA ");
    const QString extra =
        QStringLiteral("INNER JOIN EXTRA C ON C.EXTRA = B.FICHA_EXTRA AND C.EMPRESA = B.EMPRESA ");
    // campo names the column with the revenue or payment number, and prefixo is the label before
    // it. With an empty campo the lines begin directly with the bank account and prefixo is not
    // used.
    struct Alerta {
        QString sql, resto, titulo, prefixo, campo;
        QStringList solucoes;
    };
    // The first alert lists bank accounts, so DISTINCT and UNION reduce many entries to one line
    // per detail. The other two also select the entry's number and give one line per entry and
    // detail. The second half of those adds budget entries on 1113, without asking for VINGRUPO
    // 190.
    const Alerta alertas[] = {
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
    for (const Alerta& a : alertas) {
        TFDQuery& q = e.abre(a.sql);
        if (q.IsEmpty())
            continue;
        e.marca(QString(), QStringLiteral("ALERTA"), a.titulo);
        e.linha(Estrelas(67));
        e.linha(inicio + a.resto);
        e.vazia();
        e.linha(a.titulo);
        for (q.First(); !q.Eof(); q.Next()) {
            const QString cauda = QStringLiteral("Conta Bancária: ") + txt(q, "CONTA") +
                                  QStringLiteral("/Detalh.:") + txt(q, "CONTADNUM") +
                                  QStringLiteral(" - FR: ") + txt(q, "FONGRUPO") + QStringLiteral(" - CA: ") +
                                  txt(q, "VINGRUPO") + QLatin1Char('.') + txt(q, "VINCODIGO") +
                                  QStringLiteral(" - UG: ") + txt(q, "EMPRESA") +
                                  QStringLiteral(" - Conta Contábil: ") + txt(q, "BALCO_TCE");
            // The byte array from toLatin1 is a temporary that lives until the end of the full
            // expression, which is long enough for the call to txt. Storing the constData pointer
            // in a variable first would leave it dangling.
            e.linha(a.campo.isEmpty()
                        ? cauda
                        : a.prefixo + txt(q, a.campo.toLatin1().constData()) + QStringLiteral(" - ") + cauda);
        }
        e.vazia();
        for (const QString& s : a.solucoes)
            e.linha(s);
        e.vazia();
        e.linha(QStringLiteral(
            "OBSERVAÇÃO: ESTE AVISO NÃO GERA SITUAÇÃO IMPEDITIVA PARA ARMAZENAMENTO NO AUDESP"));
        e.linha(Estrelas(67));
    }
}

// Compares outstanding commitments one by one on 1 January, between the accounts module and the
// diary. Two lambdas build the SQL, one starting from the module and one from the diary, because a
// commitment that exists on one side only can be found only from that side. One that exists on
// both with different amounts can appear in both lists.
void VerificaRestosPorEmpenho(TExecucaoAnalise& e, const TRegra& r) {
    const QString data = QStringLiteral("01.01.") + exercicio(e);
    // Has to come first: doModulo and the SQL builders copy the filters of e into their texts, and
    // the module's queries need the entity column qualified with DESDIS.
    e.refazFiltrosPainel(QStringLiteral("DESDIS.EMPRESA"));
    // Up to exercise 2009 the unprocessed side is not restricted by RPROC, and the two lists that
    // go from the diary to the module by kind are skipped; the lists by total still run.
    const bool ate2009 = e.ex <= 2009;
    const QString procS = QStringLiteral(" AND DESDIS.RPROC = 'S' ");
    const QString procN = ate2009 ? QString() : QStringLiteral(" AND DESDIS.RPROC = 'N' ");
    const QString credMenosDeb = QStringLiteral("A.CREDI-A.DEBIT");
    const QString debMenosCred = QStringLiteral("A.DEBIT-A.CREDI");
    // Numbers are compared as integers on both sides, so that "00012" in the diary matches 12 in
    // the module. The content must therefore be numeric, because the cast makes the whole
    // statement fail otherwise.
    const QString ndoc = QStringLiteral("CAST(") + e.vCampoNDOC + QStringLiteral(" AS bigint)");
    const QString doModulo =
        QStringLiteral("FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA WHERE DESDIS.FICHA>0  AND "
                       "DESDIS.BALCO LIKE '3211%' ") +
        e.vFiltroEmpresa + QLatin1Char(' ');
    // Builds a parenthesised OR list: {"5312", "5317"} becomes (A.BALCO LIKE '5312%' OR A.BALCO
    // LIKE '5317%'). The parentheses are needed, since the date and entity conditions follow with
    // AND.
    auto contasDiario = [](std::initializer_list<const char*> prefixos) {
        QStringList p;
        for (const char* x : prefixos)
            p << QStringLiteral("A.BALCO LIKE '") + QLatin1String(x) + QStringLiteral("%'");
        return QLatin1Char('(') + p.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    };
    // Commitments of the module whose amount the diary does not carry.
    auto moduloParaDiario = [&](const QString& alias, const QString& contas, const QString& contasHaving,
                                const QString& valor, const QString& proc, const QString& colunas) {
        // Subquery for the diary amount of the commitment in the outer row, matched by number and
        // year. COALESCE turns a missing entry into zero, so the comparison reports it; with NULL
        // the row would drop out of HAVING.
        auto diario = [&](const QString& c) {
            return QStringLiteral("COALESCE((SELECT CAST(SUM(") + valor +
                   QStringLiteral(") AS NUMERIC(14,2)) FROM CONDIA_TCE A WHERE ") + ndoc +
                   QStringLiteral("=CAST(DESPES.NEMPG AS bigint) AND A.ANO_DOC=DESPES.ANO_RESTO AND ") + c +
                   QStringLiteral(" AND A.DATAE<='") + data + QStringLiteral("' ") + e.vFiltroUG +
                   QStringLiteral("),0)");
        };
        // The diary amount appears twice: contas decides what is shown, contasHaving what is
        // compared. The unprocessed list uses this to include 6317 in the test. alias names the
        // module's column and must equal the colunaContas of the list.
        return QStringLiteral("SELECT ") + colunas +
               QStringLiteral(",CAST(SUM(DESPES.VADEM) AS NUMERIC(14,2)) ") + alias + QLatin1Char(',') +
               diario(contas) + QStringLiteral(" DIARIO ") + doModulo + proc +
               QStringLiteral("AND DESPES.DATAE<='") + data +
               QStringLiteral("' GROUP BY DESPES.NEMPG,DESPES.ANO_RESTO having CAST(SUM(DESPES.VADEM) AS "
                              "NUMERIC(14,2))<>") +
               diario(contasHaving);
    };
    // Diary entries whose commitment the module does not carry with that amount.
    auto diarioParaModulo = [&](const QString& contas, const QString& valor, const QString& procSelecao,
                                const QString& procHaving) {
        // Mirror image of diario above: the module's total for the diary entry of the outer row,
        // zero when the commitment is unknown there. The proc filter is a parameter, so the shown
        // and the compared amount can be restricted differently.
        auto modulo = [&](const QString& proc) {
            return QStringLiteral("COALESCE((SELECT CAST(SUM(DESPES.VADEM) AS NUMERIC(14,2)) ") + doModulo +
                   proc + QStringLiteral("AND DESPES.DATAE<='") + data +
                   QStringLiteral("' AND CAST(DESPES.NEMPG AS bigint)=") + ndoc +
                   QStringLiteral(" AND DESPES.ANO_RESTO=A.ANO_DOC),0)");
        };
        // Groups by document and year, so partial entries of one commitment are added before the
        // comparison: 60.00 and 40.00 in the diary agree with 100.00 in the module. The module's
        // column is named PCONTAS in every list built here.
        return QStringLiteral("SELECT A.NDOC,A.ANO_DOC,CAST(SUM(") + valor +
               QStringLiteral(") AS NUMERIC(14,2)) DIARIO,") + modulo(procSelecao) +
               QStringLiteral(" PCONTAS FROM CONDIA_TCE A WHERE ") + contas +
               QStringLiteral(" AND A.DATAE<='") + data + QStringLiteral("' ") + e.vFiltroUG +
               QStringLiteral(" GROUP BY A.NDOC,A.ANO_DOC having CAST(SUM(") + valor +
               QStringLiteral(") AS NUMERIC(14,2))<>") + modulo(procHaving);
    };
    const QString c6321 = contasDiario({"6321"});
    const QString c631 = contasDiario({"6311", "6312", "6313"});
    const QString c6317 = contasDiario({"6311", "6312", "6313", "6317"});
    const QString c53 = contasDiario({"5312", "5317", "5322", "5327"});
    const QString empenho = QStringLiteral("DESPES.NEMPG NDOC,DESPES.ANO_RESTO ANO_DOC");

    // roda switches a list off for the exercise, vazias asks for two empty lines before the block,
    // and colunaContas names the column with the module's amount. estrelas and tracos are just the
    // widths of the separator lines.
    struct Lista {
        bool roda;
        QString sql;
        int estrelas;
        bool vazias;
        QString titulo, conta, rotuloConta, rotuloValor, colunaContas;
        int tracos;
    };
    const QString alertaProc =
        QStringLiteral("*ALERTA: OS SEGUINTES EMPENHOS POSSUEM SEU SALDO A PAGAR PROCESSADO EM ") + data;
    const QString alertaNProc =
        QStringLiteral("*ALERTA: OS SEGUINTES EMPENHOS POSSUEM SEU SALDO A PAGAR NÃO PROCESSADO EM ") + data;
    const QString alertaTotal =
        QStringLiteral("*ALERTA: OS SEGUINTES EMPENHOS POSSUEM SEU SALDO A PAGAR TOTAL EM ") + data;
    const QString diferente = QStringLiteral("DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO NA CONTA ");
    const QString proc = QStringLiteral("-RESTOS A PAGAR PROCESSADO\" EMPENHO:");
    const QString nproc = QStringLiteral("-RESTOS A PAGAR NÃO PROCESSADO\" EMPENHO:");
    // Six lists in pairs: processed, unprocessed and total, each seen from both sides. Accounts of
    // 6321 and 631 are credit accounts and use credit minus debit; the 53 accounts are debit
    // accounts and use the reverse, so the amounts come out positive like the module's.
    const Lista listas[] = {
        {true, moduloParaDiario(QStringLiteral("PCONTAS"), c6321, c6321, credMenosDeb, procS, empenho), 67,
         true, diferente + QStringLiteral("63210000!*"),
         QStringLiteral("->CONTA \"") + CompletaConta(QStringLiteral("63210000\"")) + proc,
         QStringLiteral("  SALDO A PAGAR PROCESSADO NO \"DIARIO\": "),
         QStringLiteral(" NO \"CONTAS\"-> PROC: "), QStringLiteral("PCONTAS"), 74},
        {!ate2009, diarioParaModulo(c6321, credMenosDeb, procS, procS), 67, false,
         diferente + CompletaConta(QStringLiteral("63210000!")) + QLatin1Char('*'),
         QStringLiteral("->CONTA \"63210000\"") + proc,
         QStringLiteral("  SALDO A PAGAR PROCESSADO NO \"DIARIO\": "),
         QStringLiteral(" NO \"CONTAS\"-> PROC: "), QStringLiteral("PCONTAS"), 74},
        {true, moduloParaDiario(QStringLiteral("NPCONTAS"), c631, c6317, credMenosDeb, procN, empenho), 94,
         true, diferente + QStringLiteral("63110000/63120000/63130000/63170000!*"),
         QStringLiteral("->CONTA \"") + CompletaConta(QStringLiteral("63130000/63110000/63170000\"")) + nproc,
         QStringLiteral("  SALDO A PAGAR NÃO PROCESSADO NO \"DIARIO\": "),
         QStringLiteral(" NO \"CONTAS\"-> NÃO PROC: "), QStringLiteral("NPCONTAS"), 94},
        {!ate2009, diarioParaModulo(c6317, credMenosDeb, procN, procN), 67, false,
         diferente + QStringLiteral("63110000/63120000/63130000!*"),
         QStringLiteral("->CONTA \"") + CompletaConta(QStringLiteral("63110000")) + QLatin1Char('/') +
             CompletaConta(QStringLiteral("63130000\"")) + QLatin1Char('/') +
             CompletaConta(QStringLiteral("63170000\"")) + nproc,
         QStringLiteral("  SALDO A PAGAR NÃO PROCESSADO NO \"DIARIO\": "),
         QStringLiteral(" NO \"CONTAS\"-> PROC: "), QStringLiteral("PCONTAS"), 74},
        {true, diarioParaModulo(c53, debMenosCred, procN, QString()), 67, false,
         QStringLiteral("DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO !*"),
         QStringLiteral("->RESTOS A PAGAR EMPENHO:"), QStringLiteral("  SALDO A PAGAR NO \"DIARIO\": "),
         QStringLiteral(" NO \"CONTAS\"-> : "), QStringLiteral("PCONTAS"), 74},
        {true, moduloParaDiario(QStringLiteral("PCONTAS"), c53, c53, debMenosCred, QString(), empenho), 67,
         false, QStringLiteral("DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO !*"),
         QStringLiteral("->RESTOS A PAGAR EMPENHO:"), QStringLiteral("  SALDO A PAGAR NO \"DIARIO\": "),
         QStringLiteral(" NO \"CONTAS\"-> : "), QStringLiteral("PCONTAS"), 74},
    };
    // Runs parallel to listas by index, so an entry added, removed or moved in one must be matched
    // in the other, and the fixed limit of the loop adjusted.
    const QString alertas[] = {alertaProc, alertaProc, alertaNProc, alertaNProc, alertaTotal, alertaTotal};
    for (int i = 0; i < 6; ++i) {
        const Lista& l = listas[i];
        if (!l.roda)
            continue;
        // A pointer, because the result is needed after the try block and a reference could not be
        // declared before it and bound inside.
        TFDQuery* q = nullptr;
        try {
            q = &e.abre(l.sql);
        } catch (const std::exception& ex) {
            // Tells the user which error occurred, if a message handler is set, and passes the
            // exception on. The remaining lists are then not run, but findings already recorded
            // stay.
            if (e.mensagem)
                e.mensagem(QStringLiteral("O seguinte erro ocorreu:") + QString::fromUtf8(ex.what()));
            throw;
        }
        if (q->IsEmpty())
            continue;
        // One finding per list, whatever the number of commitments; the details go to the memo.
        e.marca(QString(), r.classe, alertas[i]);
        if (l.vazias)
            duasVazias(e);
        e.linha(Estrelas(l.estrelas));
        e.linha(alertas[i]);
        e.linha(l.titulo);
        e.linha(Estrelas(l.estrelas));
        for (q->First(); !q->Eof(); q->Next()) {
            // Commitment number and year come under the names NDOC and ANO_DOC in both kinds of
            // query; empenho gives the module's columns these aliases so that a single loop can
            // print them.
            e.linha(l.conta + txt(*q, "NDOC") + QLatin1Char('/') + txt(*q, "ANO_DOC"));
            e.linha(l.rotuloConta + FormataValor(val(*q, "DIARIO"), true) + l.rotuloValor +
                    FormataValor(val(*q, l.colunaContas.toLatin1().constData()), true));
            e.linha(Tracos(l.tracos));
        }
    }
}
