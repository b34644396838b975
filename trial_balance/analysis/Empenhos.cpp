// Commitments: entries of another exercise on the commitment accounts, and the unpaid commitments,
// revenue, liquidations and payments of the diary against the accounts module (in total and, when
// the totals differ, commitment by commitment).
#include "core/data/FDQuery.h"
#include "core/text/TextHelpers.h"
#include "trial_balance/FuncoesBalancete.h"
#include "trial_balance/analysis/RotinasComuns.h"
#include "trial_balance/analysis/RotinasProprias.h"

using namespace rotina;

namespace {

// Runs SQL checks over the diary's accounts and writes what disagrees into the report. Its three
// entry points take the shared execution state e, which supplies the month, the exercise, the SQL
// filters and the output calls. A finding is marked once with e.marca and spelled out with
// e.linha. The total checks turn the period into a date, read the module's sum and the diary's
// sum, and report when their absolute values differ. ERRO_SALDO_RESTOS carries the outcome of the
// unpaid-commitment totals out to the caller. The per-commitment check builds its queries first
// and then runs them one by one.
const QString kSomas = QStringLiteral(
    "SELECT SUM(A.SALDO_INICIAL) SALDO_INICIAL,SUM(A.CREDI) CREDITO,SUM(A.DEBIT) DEBITO,SUM(A.SALDO_FINAL) "
    "SALDO_FINAL FROM CONPLA_TCE_MES A  INNER JOIN CONPLA_TCE B ON  A.BALCO=B.BALCO  WHERE ");

} // namespace

void VerificaEmpenhosOutroExercicio(TExecucaoAnalise& e, const TRegra& r) {
    // Chooses the account codes by exercise: 2014 and earlier read 522910100, 622910100 and
    // 622910200, while 2015 onwards reads 522920101, 622920101 and 622920102.
    const bool novo = e.ex > 2014;
    // condicao goes into the SQL and contas into the message, so both must name the same accounts.
    // A change to one needs the same change in the other.
    struct Caso {
        const char* numero;
        QString condicao;
        QString contas;
        QString fim;
    };
    // The two-account conditions carry their own parentheses because more AND terms are appended.
    // Without them, AND would bind to the second account alone and entries of the first would come
    // back whatever their year.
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
        // The year compared is the one stored in CADCLI, not e.ex. The subquery stands where a
        // single value is expected, so CADCLI must not yield more than one row.
        TFDQuery& q = e.abre(QStringLiteral("SELECT NDOC,ANO_DOC FROM CONDIA_TCE A WHERE ") + c.condicao +
                             QStringLiteral(" AND ANO_DOC<>(SELECT MEXER FROM CADCLI) ") + e.vFiltroUG);
        // The heading is written after this test, so a check that finds nothing leaves no trace in
        // the report.
        if (q.IsEmpty())
            continue;
        e.linha(QStringLiteral("--------------------------VALIDAÇÃO ") + QLatin1String(c.numero) +
                QStringLiteral(" (IMPEDITIVO)------------------------------------------------"));
        // The first entry's text goes to e.marca, and each entry, the first included, gets its own
        // line. Three wrong entries therefore give one mark and three lines.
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

namespace {

// The period's last day as the accounts module's procedures take it; 1 January in the opening.
QString dataDoPeriodo(const TExecucaoAnalise& e) {
    // Month 0 stands for the opening and has no last day to look up, so it must be handled before
    // UltimoDiaMes is called.
    if (e.m == 0)
        return QStringLiteral("01.01.") + exercicio(e);
    // Joins day, month and year with dots, so February 2023 gives 28.02.2023. The callers paste
    // this text between quotes in their SQL and also print it in the messages.
    return doisDigitos(UltimoDiaMes(e.m, e.ex)) + QLatin1Char('.') + doisDigitos(e.m) + QLatin1Char('.') +
           exercicio(e);
}

// Final balance of the diary's accounts that `condicao` selects, credits positive.
Currency saldoDoDiario(TExecucaoAnalise& e, const QString& condicao, const QString& somas = kSomas) {
    // The condition lands right after WHERE and is followed by AND, so one that contains OR must
    // bring its own parentheses. The stored balance is negated: a sum of -1500.00 comes back as
    // 1500.00. A query passed as somas must keep the aliases A and B, end in WHERE and return
    // SALDO_FINAL.
    return -e.soma(somas + condicao + QStringLiteral(" AND A.MES=") + doisDigitos(e.m) + e.vFiltroUG,
                   QStringLiteral("SALDO_FINAL"));
}

// Both amounts pass through R2 before their absolute values are compared, so the sign plays no
// part: 1500.00 and -1500.00 count as equal, while 1500.00 and 1499.99 differ.
bool difere(Currency a, Currency b) {
    return ValorAbsoluto(R2(a)) != ValorAbsoluto(R2(b));
}

// One difference found: its block, and for the unpaid commitments the mark that the per-commitment
// lists run afterwards.
void relataDiferenca(TExecucaoAnalise& e, const TRegra& r, const QString& titulo, const QStringList& linhas,
                     bool restos) {
    // The flag is only raised here, not lowered, so a later comparison that agrees cannot erase an
    // earlier difference. VerificaRestosAPagar clears it at the start of a run.
    if (restos)
        e.ERRO_SALDO_RESTOS = true;
    // These findings have no check number, so the first argument is empty and the title serves as
    // the text of the mark.
    e.marca(QString(), r.classe, titulo);
    e.linha(titulo);
    for (const QString& l : linhas)
        e.linha(l);
    e.linha(QStringLiteral(" "));
}

struct RestosDoModulo {
    Currency processados, naoProcessados;
};

// Processed and not processed unpaid commitments of the accounts module, from one call of its
// procedure. With the inscription in December the year's own commitments count too.
RestosDoModulo restosDoModulo(TExecucaoAnalise& e, const QString& data) {
    // Both forms group by their first column, the RPROC code, with a null RPROC counted as N. In
    // the inscription form, EXTRA = 'N' is tested first and gives code E, whatever RPROC holds;
    // those rows need the PROCESSADO and NPROCESSADO sums, which the shorter form does not select.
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
    RestosDoModulo r;
    for (q.First(); !q.Eof(); q.Next()) {
        // The code is trimmed before it is compared, because padding blanks from the database
        // would make an S row fail the test and land in the not-processed sum.
        const QString rproc = txt(q, "RPROC").trimmed();
        // An E row feeds both totals, an S row the processed one, and other codes the
        // not-processed one. With E holding 300 processed and 200 not processed, S owing 100 and N
        // owing 50, the result is 400 processed and 250 not processed.
        if (rproc == QLatin1String("E")) {
            r.processados += val(q, "PROCESSADO");
            r.naoProcessados += val(q, "NPROCESSADO");
        } else if (rproc == QLatin1String("S"))
            r.processados += val(q, "APAGAR");
        else
            r.naoProcessados += val(q, "APAGAR");
    }
    return r;
}

void comparaProcessados(TExecucaoAnalise& e, const TRegra& r, const QString& data, Currency p) {
    const QString mm = doisDigitos(e.m);
    // The outer parentheses keep the two account prefixes together when saldoDoDiario appends the
    // month and the filter.
    const Currency d =
        saldoDoDiario(e, QStringLiteral("(((B.BALCO LIKE '63210000%') OR (B.BALCO LIKE '632700%')) )"));
    // Equal totals end the comparison here, with nothing written and ERRO_SALDO_RESTOS left as it
    // was.
    if (!difere(d, p))
        return;
    relataDiferenca(
        e, r,
        QStringLiteral("************* RESTOS A PAGAR PROCESSADOS ->ERRO NO SALDO FINAL ******************"),
        {e.vInscricaoRestosMes12
             ? QStringLiteral("-> O SALDO FINAL DOS RESTOS A PAGAR PROCESSADOS DO DIÁRIO DEVEM SER "
                              "IGUAIS AO SALDO APAGAR "
                              "DOS RESTOS A PAGAR PROCESSADOS MAIS O SALDO PROCESSADO APAGAR DOS "
                              "EMPENHOS DO EXERÍCIO "
                              "NO MÓDULO CONTAS")
             : QStringLiteral("-> O SALDO FINAL DOS RESTOS A PAGAR PROCESSADOS DO DIÁRIO DEVEM SER "
                              "IGUAIS AO SALDO APAGAR "
                              "DOS RESTOS A PAGAR PROCESSADOS DOS EMPENHOS DO MÓDULO CONTAS"),
         QStringLiteral("-> SALDO FINAL NO MÊS ") + mm + QStringLiteral(" DE RP PROCESSADO DIÁRIO => ") +
             FormataValor(d),
         QStringLiteral("-> SALDO FINAL EM ") + data + QStringLiteral(" DE RP PROCESSADO CONTAS => ") +
             FormataValor(p),
         QStringLiteral("-> DIFERENÇA = ") + FormataValor(ValorAbsoluto(d - p)),
         QStringLiteral("OBS: Tire o relatório de situação dos restos a pagar em ") + data +
             QStringLiteral(" no módulo contas e confronte com o saldo final da conta ") +
             CompletaConta(QStringLiteral("632000000")) + QStringLiteral(" do balancete do Mês ") + mm},
        true);
}

// The control accounts of the not-processed commitments (one more for SP from 2022, one less before
// 2014), as the block's note names them.
QString contasNaoProcessados(const TExecucaoAnalise& e, QString& extra) {
    // Builds the account list for the note and, through extra, the matching piece of SQL. The
    // caller must pass extra empty, since it is assigned only for SP from 2022 on.
    QStringList contas = {QStringLiteral("63110000"), QStringLiteral("63120000 "),
                          QStringLiteral("63130000 ")};
    // SP takes 631800 from 2023 on and 631500 in 2022 alone. The SQL prefix and the code added to
    // the note are set together so that the text names the account that was summed.
    if (e.sistema("SP") && e.ex > 2022) {
        extra = QStringLiteral("or B.BALCO LIKE '631800%' ");
        contas << QStringLiteral("63180000 ");
    } else if (e.sistema("SP") && e.ex == 2022) {
        extra = QStringLiteral("or B.BALCO LIKE '631500%' ");
        contas << QStringLiteral("63150000 ");
    } else if (e.ex < 2014)
        contas.removeAt(1);
    // Added after the branches so that 63170000 closes the list in each case and does not shift
    // the position removed above.
    contas << QStringLiteral("63170000 ");
    for (QString& c : contas)
        c = CompletaConta(c);
    return contas.join(QLatin1Char('/'));
}

void comparaNaoProcessados(TExecucaoAnalise& e, const TRegra& r, const QString& data, Currency n) {
    const QString mm = doisDigitos(e.m);
    QString extra;
    const QString contas = contasNaoProcessados(e, extra);
    // extra is spliced inside the parentheses, so it has to be empty or start with "or" and end
    // with a blank. contasNaoProcessados must run first, because it fills extra.
    Currency d = saldoDoDiario(
        e, QStringLiteral("(B.BALCO LIKE '631100%' or a.balco like '631200%' or B.BALCO LIKE '631300%' ") +
               extra + QStringLiteral("or B.BALCO LIKE '631700%') "));
    // In December the net credit of the ZERA195 entries with IE=13 on 631300 is taken back out of
    // the balance. If those entries debited 100 and left 900, the sum is -100 and d becomes 900 -
    // (-100) = 1000.
    if (mm == QLatin1String("12"))
        d -= e.soma(QStringLiteral("SELECT SUM(A.CREDI-A.DEBIT) SALDO_FINAL FROM CONDIA_TCE A   WHERE "
                                   "(A.BALCO LIKE '631300%' AND "
                                   "A.EVENTO='ZERA195') AND IE=13 AND A.DATAE<='") +
                        data + QStringLiteral("' ") + e.vFiltroUG,
                    QStringLiteral("SALDO_FINAL"));
    if (!difere(d, n))
        return;
    relataDiferenca(
        e, r,
        QStringLiteral(
            "************* RESTOS A PAGAR NÃO PROCESSADOS -> ERRO NO SALDO FINAL ******************"),
        {QStringLiteral("-> O SALDO FINAL DOS RESTOS A PAGAR NÃO PROCESSADOS DO DIÁRIO DEVEM SER "
                        "IGUAIS AO SALDO DOS RESTOS "
                        "A PAGAR NÃO PROCESSADOS DOS EMPENHOS DO MÓDULO CONTAS"),
         QStringLiteral("-> SALDO FINAL  NO MÊS ") + mm + QStringLiteral(" DE RP NÃO PROCESSADO DIÁRIO => ") +
             FormataValor(d),
         QStringLiteral("-> SALDO FINAL EM ") + data + QStringLiteral(" DE RP NÃO PROCESSADO CONTAS => ") +
             FormataValor(n),
         QStringLiteral("-> DIFERENÇA = ") + FormataValor(ValorAbsoluto(d - n)),
         QStringLiteral(
             "OBS: Tire o relatório de situação dos restos a pagar da ficha de RP não processado em ") +
             data + QStringLiteral(" no módulo contas e confronte com o saldo final da conta ") + contas +
             QStringLiteral("do balancete do ") + mm},
        true);
}

// One execution total of the diary against the accounts module's total up to the period's end.
struct Execucao {
    // The builders below fill these fields by position and all of them are QString, so two swapped
    // values would still compile. modulo is a complete query that must return its sum as TOTAL;
    // condicao is just the part that follows WHERE in somas.
    QString condicao, modulo, titulo, explicacao, rotuloDiario, rotuloContas, obs;
    QString somas; // the diary's query
};

// Completes a module query whose text stops at the name of its date column, giving for example
// DTLAN<='31.03.2023' plus the company filter. The period's last day is included, and there is no
// lower limit on the date.
QString ateAData(const TExecucaoAnalise& e, const QString& data) {
    return QStringLiteral("<='") + data + QStringLiteral("' ") + e.vFiltroEmpresa;
}

Execucao receitaArrecadada(const TExecucaoAnalise& e, const QString& data) {
    // The diary side takes accounts 6212 and 6213 with TIPO 'A', and the module side leaves out
    // revenue whose EXTRA is not 'N'. TIPO belongs to the chart table B, so this condition depends
    // on the join in kSomas.
    return {
        QStringLiteral("((B.BALCO LIKE '6212%' OR B.BALCO LIKE '6213%') AND B.TIPO = 'A')"),
        QStringLiteral(
            "SELECT SUM(RECEIT.VAREC) TOTAL FROM RECEIT  INNER JOIN RECDIS A ON A.FICHA=RECEIT.FICHA WHERE "
            "A.EXTRA='N' AND RECEIT.DTLAN") +
            ateAData(e, data),
        QStringLiteral("************* RECEITA ARRECADADA ->ERRO NO SALDO FINAL ******************"),
        QStringLiteral("-> O SALDO FINAL DAS RECEITAS ARRECADADAS DO DIÁRIO DEVEM SER IGUAIS AO MONTANTE "
                       "ARRECADADO DE "
                       "RECEITAS ATÉ O PERIODO DO MÓDULO CONTAS"),
        QStringLiteral(" DE RECEITAS NO DIÁRIO => "),
        QStringLiteral(" DE RECEITAS ARRECADAS NO CONTAS => "),
        QStringLiteral("OBS: Tire o Balancete da Receita em ") + data +
            QStringLiteral(" no módulo contas e confronte com o saldo final da conta ") +
            CompletaConta(QStringLiteral("62120000")) +
            QStringLiteral(" do balancete de verificação do díario no Mês ") + doisDigitos(e.m),
        kSomas};
}

Execucao liquidacoes(const TExecucaoAnalise& e, const QString& data) {
    const bool sp = e.sistema("SP");
    // Three cases: up to 2014 a single account, for SP from 2022 the pair ending in 103 and 105,
    // otherwise 103 and 104. SP in 2021 thus still reads 104. The note further down repeats the
    // same choice and must change along with this one.
    return {e.ex <= 2014        ? QStringLiteral("(B.BALCO LIKE '622910300%' )")
            : sp && e.ex > 2021 ? QStringLiteral("(B.BALCO LIKE '622920103%' OR B.BALCO LIKE '622920105%' )")
                                : QStringLiteral("(B.BALCO LIKE '622920103%' OR B.BALCO LIKE '622920104%' )"),
            QStringLiteral(
                "SELECT SUM(VIEWLIQ.VADEM) TOTAL FROM VIEWLIQ  INNER JOIN DESPES ON "
                "DESPES.PK_DESPES=VIEWLIQ.FK_DESPES "
                "INNER JOIN DESDIS A ON A.PK_DESDIS=DESPES.FK_DESDIS WHERE A.EXTRA='N' AND VIEWLIQ.DATAE") +
                ateAData(e, data),
            QStringLiteral("************* LIQUIDAÇÕES -> ERRO NO SALDO FINAL ******************"),
            QStringLiteral("-> O SALDO FINAL DAS LIQUIDAÇÕES DO DIÁRIO DEVEM SER IGUAIS AO MONTANTE DE "
                           "LIQUIDAÇÕES ATÉ O PERIODO "
                           "DO MÓDULO CONTAS"),
            QStringLiteral(" DE LIQUIDAÇÕES NO DIÁRIO => "),
            QStringLiteral(" DE LIQUIDAÇÕES NO CONTAS => "),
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
                doisDigitos(e.m),
            kSomas};
}

// The accounts change with the 2018 exercise: 2017 reads 8911200 and 8911900, 2018 reads 8961200
// and 8961900. The account named in the note follows the same limit.
Execucao pagamentos(const TExecucaoAnalise& e, const QString& data) {
    // The last field is a copy of kSomas with its join text replaced, which leaves the shared
    // constant untouched. The replacement needs an exact match, including the two blanks after ON;
    // if kSomas were respaced, nothing would be replaced and the join on DB would silently be
    // missing.
    return {
        e.ex < 2018 ? QStringLiteral("(B.BALCO LIKE '8911200%' or B.BALCO LIKE '8911900%' )")
                    : QStringLiteral("(B.BALCO LIKE '8961200%' or B.BALCO LIKE '8961900%' )"),
        QStringLiteral(
            "SELECT SUM(VIEWVAPAG.VAPAG) TOTAL FROM VIEWVAPAG  INNER JOIN DESPES ON "
            "DESPES.PK_DESPES=VIEWVAPAG.FK_DESPES INNER JOIN DESDIS A ON A.PK_DESDIS=DESPES.FK_DESDIS WHERE "
            "A.EXTRA='N' AND VIEWVAPAG.DTPAG") +
            ateAData(e, data),
        QStringLiteral("************* PAGAMENTOS ORÇAMENTÁRIOS -> ERRO NO SALDO FINAL ******************"),
        QStringLiteral("-> O SALDO FINAL DOS PAGAMENTOS ORÇAMENTÁRIOS DO DIÁRIO DEVEM SER IGUAIS AO "
                       "MONTANTE DE PAGAMENTOS "
                       "ORÇAMENTÁRIOS ATÉ O PERIODO DO MÓDULO CONTAS"),
        QStringLiteral(" DE PAGAMENTOS NO DIÁRIO => "), QStringLiteral(" DE PAGAMENTOS NO CONTAS => "),
        QStringLiteral("OBS: Tire o Balancete da Despesa em ") + data +
            QStringLiteral(
                " no módulo contas e confronte o valor PAGO ORÇAMENTÁRIO com o saldo final da conta ") +
            (e.ex < 2018 ? QStringLiteral("891120000") : QStringLiteral("896120000")) +
            QStringLiteral(" do balancete de verificação do díario no Mês ") + doisDigitos(e.m),
        // The payments' diary query joins the chart on its database number too.
        QString(kSomas).replace(QStringLiteral("ON  A.BALCO=B.BALCO"),
                                QStringLiteral("ON  A.DB=B.DB AND A.BALCO=B.BALCO"))};
}

void comparaExecucao(TExecucaoAnalise& e, const TRegra& r, const QString& data, const Execucao& x) {
    const QString mm = doisDigitos(e.m);
    // The two sides come from separate queries: the diary's balance for the month in e.m, and the
    // module's movements added up to the date in data.
    const Currency dx = saldoDoDiario(e, x.condicao, x.somas);
    const Currency cx = e.soma(x.modulo, QStringLiteral("TOTAL"));
    if (!difere(dx, cx))
        return;
    // The diary's amount is shown without its sign, and the printed difference starts from that
    // value. A balance of -1500.00 against 1400.00 appears as 1500.00 with a difference of 100.00.
    const Currency dr = ValorAbsoluto(R2(dx));
    relataDiferenca(e, r, x.titulo,
                    {x.explicacao,
                     QStringLiteral("-> SALDO FINAL NO MÊS ") + mm + x.rotuloDiario + FormataValor(dr),
                     QStringLiteral("-> SALDO FINAL EM ") + data + x.rotuloContas + FormataValor(cx),
                     QStringLiteral("-> DIFERENÇA = ") + FormataValor(ValorAbsoluto(dr - cx)), x.obs},
                    false);
}

} // namespace

// Unpaid commitments, revenue, liquidations and payments of the diary against the accounts module
// at the period's end.
void VerificaRestosAPagar(TExecucaoAnalise& e, const TRegra& r) {
    // Cleared before the comparisons so that a difference from an earlier run does not linger. Of
    // the calls below, just the two on unpaid commitments can raise it again.
    e.ERRO_SALDO_RESTOS = false;
    const QString data = dataDoPeriodo(e);
    // Read once, as the same result set supplies both the processed and the not-processed amounts.
    const RestosDoModulo modulo = restosDoModulo(e, data);
    comparaProcessados(e, r, data, modulo.processados);
    comparaNaoProcessados(e, r, data, modulo.naoProcessados);
    comparaExecucao(e, r, data, receitaArrecadada(e, data));
    // Liquidations are compared only when e.padrao() holds and payments only for SP, whereas the
    // revenue comparison above has no such condition.
    if (e.padrao())
        comparaExecucao(e, r, data, liquidacoes(e, data));
    if (e.sistema("SP"))
        comparaExecucao(e, r, data, pagamentos(e, data));
}

namespace {

// The per-commitment comparisons of the unpaid commitments at the opening of the exercise: the
// commitments of the module whose amount the diary does not carry, and the diary entries whose
// commitment the module does not carry with that amount.
class ConsultasPorEmpenho {
public:
    // The date, the commitment number expression and the module's FROM and WHERE text, company
    // filter included, are fixed here. Later changes to those filters in e do not reach them.
    // Casting the number to bigint makes 00123 match 123; text that is not a number makes the
    // query fail.
    explicit ConsultasPorEmpenho(const TExecucaoAnalise& e)
        : m_e(e), m_data(QStringLiteral("01.01.") + exercicio(e)),
          m_ndoc(QStringLiteral("CAST(") + e.vCampoNDOC + QStringLiteral(" AS bigint)")),
          m_doModulo(QStringLiteral("FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA WHERE "
                                    "DESDIS.FICHA>0  AND "
                                    "DESDIS.BALCO LIKE '3211%' ") +
                     e.vFiltroEmpresa + QLatin1Char(' ')) {}

    const QString& data() const { return m_data; }

    // The prefixes 5312 and 5317 give (A.BALCO LIKE '5312%' OR A.BALCO LIKE '5317%'). The
    // parentheses let the result be combined with AND, and the list must not be empty, as () is
    // not a valid condition.
    static QString contasDiario(std::initializer_list<const char*> prefixos) {
        QStringList p;
        for (const char* x : prefixos)
            p << QStringLiteral("A.BALCO LIKE '") + QLatin1String(x) + QStringLiteral("%'");
        return QLatin1Char('(') + p.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }

    // Groups the module by commitment and year and keeps the groups whose sum is not the diary's.
    // contas feeds the DIARIO column shown and contasHaving the test. A commitment of 500.00 with
    // no diary entry compares with 0 and is listed. alias names the module's column, which the
    // reader must ask for by that same name.
    QString moduloParaDiario(const QString& alias, const QString& contas, const QString& contasHaving,
                             const QString& valor, const QString& proc) const {
        return QStringLiteral("SELECT DESPES.NEMPG NDOC,DESPES.ANO_RESTO ANO_DOC,CAST(SUM(DESPES.VADEM) AS "
                              "NUMERIC(14,2)) ") +
               alias + QLatin1Char(',') + diario(contas, valor) + QStringLiteral(" DIARIO ") + m_doModulo +
               proc + QStringLiteral("AND DESPES.DATAE<='") + m_data +
               QStringLiteral("' GROUP BY DESPES.NEMPG,DESPES.ANO_RESTO having CAST(SUM(DESPES.VADEM) AS "
                              "NUMERIC(14,2))<>") +
               diario(contasHaving, valor);
    }

    // Works from the diary's side, which also finds entries whose commitment does not exist in the
    // module, something the other direction cannot see. The module's column is always called
    // PCONTAS. procSelecao limits the amount shown and procHaving the amount tested.
    QString diarioParaModulo(const QString& contas, const QString& valor, const QString& procSelecao,
                             const QString& procHaving) const {
        return QStringLiteral("SELECT A.NDOC,A.ANO_DOC,CAST(SUM(") + valor +
               QStringLiteral(") AS NUMERIC(14,2)) DIARIO,") + modulo(procSelecao) +
               QStringLiteral(" PCONTAS FROM CONDIA_TCE A WHERE ") + contas +
               QStringLiteral(" AND A.DATAE<='") + m_data + QStringLiteral("' ") + m_e.vFiltroUG +
               QStringLiteral(" GROUP BY A.NDOC,A.ANO_DOC having CAST(SUM(") + valor +
               QStringLiteral(") AS NUMERIC(14,2))<>") + modulo(procHaving);
    }

private:
    // A subquery that refers to DESPES of the surrounding query, so it fits only inside one that
    // reads that table. COALESCE turns a commitment without entries into 0; a null would make the
    // <> test unknown and drop the row.
    QString diario(const QString& contas, const QString& valor) const {
        return QStringLiteral("COALESCE((SELECT CAST(SUM(") + valor +
               QStringLiteral(") AS NUMERIC(14,2)) FROM CONDIA_TCE A WHERE ") + m_ndoc +
               QStringLiteral("=CAST(DESPES.NEMPG AS bigint) AND A.ANO_DOC=DESPES.ANO_RESTO AND ") + contas +
               QStringLiteral(" AND A.DATAE<='") + m_data + QStringLiteral("' ") + m_e.vFiltroUG +
               QStringLiteral("),0)");
    }
    // The mirror of diario, tied to the row A of the surrounding diary query. proc is inserted
    // between m_doModulo and the date test, so it must be empty or a condition that starts with
    // AND and ends with a blank.
    QString modulo(const QString& proc) const {
        return QStringLiteral("COALESCE((SELECT CAST(SUM(DESPES.VADEM) AS NUMERIC(14,2)) ") + m_doModulo +
               proc + QStringLiteral("AND DESPES.DATAE<='") + m_data +
               QStringLiteral("' AND CAST(DESPES.NEMPG AS bigint)=") + m_ndoc +
               QStringLiteral(" AND DESPES.ANO_RESTO=A.ANO_DOC),0)");
    }

    // Held by reference, so the execution state must outlive this object. Through it vFiltroUG is
    // read each time a query is built, unlike the texts stored at construction.
    const TExecucaoAnalise& m_e;
    QString m_data, m_ndoc, m_doModulo;
};

// One list of commitments that differ, with the lines of its block.
struct ListaPorEmpenho {
    // roda decides whether the list is executed; its SQL is built either way. colunaContas must
    // match the name the query gives the module's amount, and estrelas and tracos are the lengths
    // of the separator lines.
    bool roda;
    QString sql;
    int estrelas;
    bool vazias;
    QString alerta, titulo, conta, rotuloConta, rotuloValor, colunaContas;
    int tracos;
};

std::vector<ListaPorEmpenho> listasPorEmpenho(const TExecucaoAnalise& e, const ConsultasPorEmpenho& c) {
    // Up to 2009 the RPROC = 'N' filter is dropped and the two diary-to-module lists on the 63
    // accounts are switched off, so four of the six lists run. From 2010 on all six do.
    const bool ate2009 = e.ex <= 2009;
    const QString procS = QStringLiteral(" AND DESDIS.RPROC = 'S' ");
    const QString procN = ate2009 ? QString() : QStringLiteral(" AND DESDIS.RPROC = 'N' ");
    // The 63 accounts are measured as credits minus debits and the 53 accounts as debits minus
    // credits, so that an open amount is positive like the module's. Credits of 800 and debits of
    // 300 on a 63 account give 500.
    const QString credMenosDeb = QStringLiteral("A.CREDI-A.DEBIT");
    const QString debMenosCred = QStringLiteral("A.DEBIT-A.CREDI");
    const QString c6321 = ConsultasPorEmpenho::contasDiario({"6321"});
    const QString c631 = ConsultasPorEmpenho::contasDiario({"6311", "6312", "6313"});
    const QString c6317 = ConsultasPorEmpenho::contasDiario({"6311", "6312", "6313", "6317"});
    const QString c53 = ConsultasPorEmpenho::contasDiario({"5312", "5317", "5322", "5327"});
    const QString alertaProc =
        QStringLiteral("*ALERTA: OS SEGUINTES EMPENHOS POSSUEM SEU SALDO A PAGAR PROCESSADO EM ") + c.data();
    const QString alertaNProc =
        QStringLiteral("*ALERTA: OS SEGUINTES EMPENHOS POSSUEM SEU SALDO A PAGAR NÃO PROCESSADO EM ") +
        c.data();
    const QString alertaTotal =
        QStringLiteral("*ALERTA: OS SEGUINTES EMPENHOS POSSUEM SEU SALDO A PAGAR TOTAL EM ") + c.data();
    const QString diferente = QStringLiteral("DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO NA CONTA ");
    const QString proc = QStringLiteral("-RESTOS A PAGAR PROCESSADO\" EMPENHO:");
    const QString nproc = QStringLiteral("-RESTOS A PAGAR NÃO PROCESSADO\" EMPENHO:");
    // The entries are filled by position and run in this order. The fourth reads PCONTAS although
    // it concerns not-processed amounts, because diarioParaModulo always uses that name; the third
    // asks moduloParaDiario for NPCONTAS and reads it back under that name.
    return {
        {true, c.moduloParaDiario(QStringLiteral("PCONTAS"), c6321, c6321, credMenosDeb, procS), 67, true,
         alertaProc, diferente + QStringLiteral("63210000!*"),
         QStringLiteral("->CONTA \"") + CompletaConta(QStringLiteral("63210000\"")) + proc,
         QStringLiteral("  SALDO A PAGAR PROCESSADO NO \"DIARIO\": "),
         QStringLiteral(" NO \"CONTAS\"-> PROC: "), QStringLiteral("PCONTAS"), 74},
        {!ate2009, c.diarioParaModulo(c6321, credMenosDeb, procS, procS), 67, false, alertaProc,
         diferente + CompletaConta(QStringLiteral("63210000!")) + QLatin1Char('*'),
         QStringLiteral("->CONTA \"63210000\"") + proc,
         QStringLiteral("  SALDO A PAGAR PROCESSADO NO \"DIARIO\": "),
         QStringLiteral(" NO \"CONTAS\"-> PROC: "), QStringLiteral("PCONTAS"), 74},
        {true, c.moduloParaDiario(QStringLiteral("NPCONTAS"), c631, c6317, credMenosDeb, procN), 94, true,
         alertaNProc, diferente + QStringLiteral("63110000/63120000/63130000/63170000!*"),
         QStringLiteral("->CONTA \"") + CompletaConta(QStringLiteral("63130000/63110000/63170000\"")) + nproc,
         QStringLiteral("  SALDO A PAGAR NÃO PROCESSADO NO \"DIARIO\": "),
         QStringLiteral(" NO \"CONTAS\"-> NÃO PROC: "), QStringLiteral("NPCONTAS"), 94},
        {!ate2009, c.diarioParaModulo(c6317, credMenosDeb, procN, procN), 67, false, alertaNProc,
         diferente + QStringLiteral("63110000/63120000/63130000!*"),
         QStringLiteral("->CONTA \"") + CompletaConta(QStringLiteral("63110000")) + QLatin1Char('/') +
             CompletaConta(QStringLiteral("63130000\"")) + QLatin1Char('/') +
             CompletaConta(QStringLiteral("63170000\"")) + nproc,
         QStringLiteral("  SALDO A PAGAR NÃO PROCESSADO NO \"DIARIO\": "),
         QStringLiteral(" NO \"CONTAS\"-> PROC: "), QStringLiteral("PCONTAS"), 74},
        {true, c.diarioParaModulo(c53, debMenosCred, procN, QString()), 67, false, alertaTotal,
         QStringLiteral("DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO !*"),
         QStringLiteral("->RESTOS A PAGAR EMPENHO:"), QStringLiteral("  SALDO A PAGAR NO \"DIARIO\": "),
         QStringLiteral(" NO \"CONTAS\"-> : "), QStringLiteral("PCONTAS"), 74},
        {true, c.moduloParaDiario(QStringLiteral("PCONTAS"), c53, c53, debMenosCred, QString()), 67, false,
         alertaTotal, QStringLiteral("DIFERENTE ENTRE O MÓDULO CONTAS E O MÓDULO DIÁRIO !*"),
         QStringLiteral("->RESTOS A PAGAR EMPENHO:"), QStringLiteral("  SALDO A PAGAR NO \"DIARIO\": "),
         QStringLiteral(" NO \"CONTAS\"-> : "), QStringLiteral("PCONTAS"), 74},
    };
}

void escreveListaPorEmpenho(TExecucaoAnalise& e, const TRegra& r, const ListaPorEmpenho& l) {
    // A pointer, because the query is opened inside the try block and read after it, and a
    // reference could not be declared before it has something to refer to.
    TFDQuery* q = nullptr;
    try {
        q = &e.abre(l.sql);
    } catch (const std::exception& ex) {
        // The message callback is optional, so it is tested before use.
        if (e.mensagem)
            e.mensagem(QStringLiteral("O seguinte erro ocorreu:") + QString::fromUtf8(ex.what()));
        // Passes the same exception on, so a failing query also stops the lists that would follow
        // it. Blocks already written stay in the report.
        throw;
    }
    if (q->IsEmpty())
        return;
    // One mark stands for the whole list, however many commitments it holds; the details go to the
    // report lines alone.
    e.marca(QString(), r.classe, l.alerta);
    if (l.vazias)
        duasVazias(e);
    e.linha(Estrelas(l.estrelas));
    e.linha(l.alerta);
    e.linha(l.titulo);
    e.linha(Estrelas(l.estrelas));
    for (q->First(); !q->Eof(); q->Next()) {
        e.linha(l.conta + txt(*q, "NDOC") + QLatin1Char('/') + txt(*q, "ANO_DOC"));
        // The column name is converted to a temporary byte array that lives until this statement
        // ends, which is long enough for val to read it. Storing the constData() pointer in a
        // variable first would leave it dangling.
        e.linha(l.rotuloConta + FormataValor(val(*q, "DIARIO"), true) + l.rotuloValor +
                FormataValor(val(*q, l.colunaContas.toLatin1().constData()), true));
        e.linha(Tracos(l.tracos));
    }
}

} // namespace

// Compares at 1 January of the exercise, whatever month is in e.m. ERRO_SALDO_RESTOS is not tested
// here, so deciding whether these lists are needed is up to the caller.
void VerificaRestosPorEmpenho(TExecucaoAnalise& e, const TRegra& r) {
    // Must come before the queries are built, since ConsultasPorEmpenho copies the company filter
    // in its constructor. Its SQL uses DESDIS under its own name, not the alias A of the total
    // checks, so the filter column has to be written that way.
    e.refazFiltrosPainel(QStringLiteral("DESDIS.EMPRESA"));
    const ConsultasPorEmpenho consultas(e);
    for (const ListaPorEmpenho& l : listasPorEmpenho(e, consultas))
        if (l.roda)
            escreveListaPorEmpenho(e, r, l);
}
