// Control sums of the viewed balance and of the compensated and budgetary systems, the accounts that
// must open or close the exercise at zero, the advances still open at the end of the year and the
// accounts that must not move in the finalisation period.
#include "core/data/FDQuery.h"
#include "trial_balance/analysis/RotinasComuns.h"
#include "trial_balance/analysis/RotinasProprias.h"

using namespace rotina;

// An aggregate query without GROUP BY returns exactly one row, so the four sums are read at once,
// with no First/Eof loop. The three tests that follow are independent: one run can mark up to
// three messages, all under the number and class of the rule passed in. Only accounts of TIPO 'A'
// enter the totals.
void VerificaSomasAbertura(TExecucaoAnalise& e, const TRegra& r) {
    TFDQuery& q =
        e.abre(QStringLiteral("SELECT SUM(A.SALDO_INICIAL) SALDO_INICIAL,SUM(A.CREDI) CREDI,SUM(A.DEBIT) "
                              "DEBIT,SUM(A.SALDO_FINAL) SALDO_FINAL FROM CONPLA_TCE_MES A  INNER JOIN "
                              "CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE B.TIPO='A' AND A.MES=") +
               mes(e) + e.vFiltroUG);
    const Currency si = val(q, "SALDO_INICIAL"), c = val(q, "CREDI"), d = val(q, "DEBIT"),
                   sf = val(q, "SALDO_FINAL");
    auto relata = [&](const QString& t) {
        e.marca(r.numero, r.classe, t);
        e.linha(t);
    };
    if (R2(si) != Currency())
        relata(QStringLiteral("SOMATÓRIA DOS SALDOS INICIAIS DEVEM SER ZERO O VALOR ATUAL É:") +
               FormataValor(si));
    // Credits and debits are compared with each other, not with zero: 150.00 against 150.00
    // passes, while 150.00 against 149.00 is reported with both values.
    if (R2(c) != R2(d))
        relata(QStringLiteral(
                   "SOMATÓRIA DOS MOVIMENTOS DE CRÉDITOS E DÉBITO DEVEM SER IGUAIS VALOR ATUAL É: C->") +
               FormataValor(c) + QStringLiteral(" D->") + FormataValor(d));
    if (R2(sf) != Currency())
        relata(QStringLiteral("SOMATÓRIA DOS SALDOS FINAIS DEVEM SER ZERO O VALOR ATUAL É:") +
               FormataValor(sf));
}

// Runs the same summing query once per system and reports each failed test under its own number.
// The rule argument has no name because it is not read: numbers and classes come from the local
// table, so editing them in the rule table does not change what is marked here.
void VerificaSomasSistemas(TExecucaoAnalise& e, const TRegra&) {
    // In numeros and classes, index 0 is the opening balance, 1 the credit and debit movement, 2
    // the final balance. falhas and mensagens use the same positions, so the four arrays must be
    // reordered together.
    struct Sistema {
        const char* grupo;
        const char* nome;
        const char* numeros[3];
        const char* classes[3];
    };
    // The numbers do not rise with the index: in the budgetary system the movement is 9.5.11 and
    // the final balance 9.5.10. The one IMPEDITIVO entry is 9.5.5, the movement of the compensated
    // system.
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
        // The name holds accented letters that take two bytes each in UTF-8, hence fromUtf8;
        // QLatin1String, good enough for the ASCII codes, would turn "Ç" into two wrong
        // characters.
        const QString nome = QStringLiteral("\"") + QString::fromUtf8(s.nome) + QStringLiteral("\"");
        const bool falhas[3] = {si != Currency(), R2(c) != R2(d), sf != Currency()};
        // All three texts are built before any test is looked at, so the loop can pick text,
        // number and class with one index.
        const QString mensagens[3] = {
            QStringLiteral("SOMATÓRIA DOS SALDOS INICIAIS NO SISTEMA ") + nome +
                QStringLiteral(" DEVEM SER ZERO O VALOR ATUAL É:") + FormataValor(si),
            QStringLiteral("SOMATÓRIA DOS MOVIMENTOS DE CRÉDITOS E DÉBITO DO SISTEMA ") + nome +
                QStringLiteral(" DEVEM SER IGUAIS! O VALOR ATUAL É: C->") + FormataValor(c) +
                QStringLiteral(" D->") + FormataValor(d),
            QStringLiteral("SOMATÓRIA DOS SALDOS FINAIS DO SISTEMA ") + nome +
                QStringLiteral(" DEVEM SER ZERO O VALOR ATUAL É:") + FormataValor(sf),
        };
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

namespace {

// The current row's account ("BALCO-TITCO", or BALCO when the query reads no title) with its balance
// in `coluna` that should be zero: marked as validation `numero` of `classe` and listed under
// `titulo`.
void relataSaldoNaoZerado(TExecucaoAnalise& e, TDataSet& q, const char* coluna, const QString& regra,
                          const QString& numero, const QString& classe, const QString& titulo) {
    // `regra` is joined straight onto the account, so callers start it with a space. BALCO 311
    // with TITCO PESSOAL and a rule " DEVE..." gives "A CONTA 311-PESSOAL DEVE...", followed by
    // the formatted value of `coluna`.
    QString conta = txt(q, "BALCO");
    // The month 0 query of VerificaSaldosIniciais selects no TITCO, so the field is looked up
    // before it is read.
    if (q.FindField(QStringLiteral("TITCO")))
        conta += QLatin1Char('-') + txt(q, "TITCO");
    const QString t = QStringLiteral("A CONTA ") + conta + regra + FormataValor(val(q, coluna));
    e.marca(numero, classe, t);
    e.linha(titulo);
    e.linha(t);
}

} // namespace

// Makes up to three passes, all marked 9.5.17: accounts with ENCERRA '1'; then, when e.padrao()
// holds, a wider list read from month 0; then, outside MT, the 2371_01 accounts. The second pass
// marks IMPEDITIVO, the other two INDICATIVO, whatever class the rule table gives.
void VerificaSaldosIniciais(TExecucaoAnalise& e, const TRegra&) {
    const QString numero = QStringLiteral("9.5.17");
    const QString indicativo = QStringLiteral("--------------------------VALIDAÇÃO 9.5.17 "
                                              "(INDICATIVO)------------------------------------------------");
    const QString inicial = QStringLiteral(" DEVE INICIAR O EXERCÍCIO COM ZERO! SALDO INICIAL->");
    TFDQuery& q =
        e.abre(QStringLiteral(
                   "SELECT A.BALCO,B.TITCO,SUM(A.SALDO_FINAL) SALDO_INICIAL,SUM(A.CREDI) CREDI,SUM(A.DEBIT) "
                   "DEBIT FROM CONPLA_TCE_MES A  INNER JOIN CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE "
                   "B.TIPO='A' AND b.balco not like '218919903%' and B.ENCERRA='1' AND A.MES=") +
               mes(e) + e.vFiltroUG + QStringLiteral(" GROUP BY A.BALCO,B.TITCO "));
    for (q.First(); !q.Eof(); q.Next()) {
        if (val(q, "SALDO_INICIAL") != Currency())
            relataSaldoNaoZerado(e, q, "SALDO_INICIAL", inicial, numero, QStringLiteral("INDICATIVO"),
                                 indicativo);
    }
    // This pass reads the fixed month 0 instead of mes(e). An account qualifies by its ENCERRA
    // code or by its prefix, and the SQL cast to two decimals drops balances below half a cent:
    // 0.004 becomes 0.00 and is not returned.
    if (e.padrao()) {
        QString sql = QStringLiteral("SELECT A.BALCO,A.SALDO_INICIAL SALDO_INICIAL FROM CONPLA_TCE_MES A  "
                                     "INNER JOIN CONPLA_TCE B ON "
                                     "A.BALCO=B.BALCO  WHERE B.TIPO='A' AND  A.MES=0 ") +
                      e.vFiltroUG +
                      QStringLiteral(" AND (B.ENCERRA='12' OR B.ENCERRA='13' OR B.ENCERRA='14' OR ");
        // Each prefix adds a term that ends in " OR ", so the text is valid SQL only once the
        // '8911%' term below closes the parenthesis. New prefixes belong in this list, not after
        // that last term.
        for (const char* x : {"3", "4", "521", "522", "621", "622", "7221", "780000000", "791100000", "82114",
                              "822", "832400000", "832500000", "842200000", "880000000"})
            sql += QStringLiteral("A.BALCO LIKE '") + QLatin1String(x) + QStringLiteral("%' OR ");
        sql += QStringLiteral("A.BALCO LIKE '8911%')    AND (cast(SALDO_INICIAL as numeric(14,2))<>0) ");
        TFDQuery& z = e.abre(sql);
        for (z.First(); !z.Eof(); z.Next()) {
            if (val(z, "SALDO_INICIAL") != Currency())
                relataSaldoNaoZerado(
                    e, z, "SALDO_INICIAL", inicial, numero, QStringLiteral("IMPEDITIVO"),
                    QStringLiteral("--------------------------VALIDAÇÃO 9.5.17 "
                                   "(IMPEDITIVO)------------------------------------------------"));
        }
    }
    // Ends the routine for MT before the last pass; a check added below this line would not run
    // for that state.
    if (e.cliente.estado == QLatin1String("MT"))
        return;
    // In LIKE the underscore stands for exactly one character, so both 2371101 and 2371201 match.
    // HAVING filters after the grouping, on the summed balance rather than on single rows.
    TFDQuery& s = e.abre(
        QStringLiteral(
            "SELECT A.BALCO,B.TITCO,SUM(A.SALDO_FINAL) SALDO_FINAL,SUM(A.CREDI) CREDI,SUM(A.DEBIT) DEBIT "
            "FROM CONPLA_TCE_MES A  INNER JOIN CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE B.TIPO='A' AND "
            "(b.balco like '2371_01%' ) AND A.MES=") +
        mes(e) + e.vFiltroUG +
        QStringLiteral(" GROUP BY A.BALCO,B.TITCO HAVING cast(SUM(SALDO_FINAL) as numeric(14,2))<>0 "));
    // Leaves before the closing hint, which is written once after the loop and makes sense only
    // when accounts were listed.
    if (s.IsEmpty())
        return;
    for (s.First(); !s.Eof(); s.Next()) {
        if (R2(val(s, "SALDO_FINAL")) != Currency())
            relataSaldoNaoZerado(
                e, s, "SALDO_FINAL",
                QStringLiteral(" DEVE TER O SALDO FINAL ZERADO NO MÊS DE JANEIRO! SALDO FINAL->"), numero,
                QStringLiteral("INDICATIVO"), indicativo);
    }
    e.linha(QStringLiteral("SOLUÇÃO: RELANCE A ABERTURA DO ORÇAMENTÁRIO PARA O SALDO SER TRANSFERIDO!"));
}

// Lists accounts whose final balance in month mes(e), cast to two decimals, is not zero, and marks
// each one 9.5.14 IMPEDITIVO. Accounts are chosen by ENCERRA code or by prefix, as in the month 0
// pass of VerificaSaldosIniciais, but the two prefix lists are separate and differ: 791100000 and
// 8911 appear only there, and 78 here is wider than 780000000 there.
void VerificaSaldosEncerramento(TExecucaoAnalise& e, const TRegra&) {
    QString sql = QStringLiteral("SELECT A.BALCO,B.TITCO,A.SALDO_INICIAL SALDO_INICIAL, A.SALDO_FINAL FROM "
                                 "CONPLA_TCE_MES A  INNER "
                                 "JOIN CONPLA_TCE B ON A.BALCO=B.BALCO  WHERE B.TIPO='A' AND  A.MES=") +
                  mes(e) + e.vFiltroUG +
                  QStringLiteral(" AND  (B.ENCERRA='12' OR B.ENCERRA='13' OR B.ENCERRA='14' OR ");
    for (const char* x :
         {"3", "4", "521", "522", "621", "622", "7221", "78", "82114", "822", "832400000", "832500000"})
        sql += QStringLiteral(" A.BALCO LIKE '") + QLatin1String(x) + QStringLiteral("%' OR ");
    // Supplies the last terms without a trailing OR and closes the parenthesis; the balance test
    // stays outside it so that it applies to every alternative.
    sql += QStringLiteral(
        "A.BALCO LIKE '842200000%' OR  A.BALCO LIKE '88%'  )   AND cast(SALDO_FINAL as numeric(14,2))<>0 ");
    TFDQuery& q = e.abre(sql);
    for (q.First(); !q.Eof(); q.Next()) {
        if (val(q, "SALDO_FINAL") != Currency())
            relataSaldoNaoZerado(e, q, "SALDO_FINAL",
                                 QStringLiteral(" DEVE ENCERRAR O EXERCÍCIO COM ZERO! SALDO FINAL->"),
                                 QStringLiteral("9.5.14"), QStringLiteral("IMPEDITIVO"),
                                 QStringLiteral("---------------VALIDAÇÃO 9.5.14 "
                                                "(IMPEDITIVO)---------------------------------------------"));
    }
}

// Any advance account with a final balance raises the alert (the group should close at zero).
void VerificaAdiantamentos(TExecucaoAnalise& e, const TRegra&) {
    // The prefix depends on e.ex: 2017 gives 89431, 2018 to 2022 give 89531, 2023 gives 89931.
    // `grupo` below is the same code in dotted form for the message, so both choices must change
    // together.
    const char* prefixo = e.ex < 2018 ? "89431" : e.ex <= 2022 ? "89531" : "89931";
    const char* grupo = e.ex < 2018    ? "8.9.4.3.1.00.00"
                        : e.ex <= 2022 ? "8.9.5.3.1.00.00"
                                       : "8.9.9.3.1.00.00";
    TFDQuery& q = e.abre(kLinhaConta + QStringLiteral("A.BALCO LIKE '") + QLatin1String(prefixo) +
                         QStringLiteral("%' AND B.TIPO='A' AND A.MES=") + mes(e) + e.vFiltroUG);
    // A first walk only finds out whether some balance is not zero, so that nothing is written
    // otherwise. It leaves the cursor at the end, which is why the listing below starts again with
    // First; that listing shows each row read, zero balances included.
    bool algum = false;
    for (q.First(); !q.Eof(); q.Next())
        algum = algum || val(q, "SALDO_FINAL") != Currency();
    if (!algum)
        return;
    // The character 0x00A0 is a no-break space, so a search for this sentence typed with an
    // ordinary space will not find it.
    const QString msg = QStringLiteral("*ALERTA: A CONTA ") + QLatin1String(grupo) +
                        QStringLiteral(" DE ADIANTAMENTOS CONCEDIDOS") + QChar(0x00A0) +
                        QStringLiteral("DEVERIA ESTAR COM SEU SALDO ZERADO NO FINAL DO EXERCÍCIO!");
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
    // Each comma ends one output line. The three literals around "- " have no comma between them,
    // so the compiler joins them into a single line; adding one would split the sentence in the
    // listing.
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

// Builds one OR condition from a list of account prefixes, which varies with e.ex, and reports
// accounts with a credit or debit movement. The whole list shares one mark; the details go to the
// listing.
void VerificaMovimentoFinalizacao(TExecucaoAnalise& e, const TRegra& r) {
    struct Item {
        const char* prefixo;
        // The first entry is the prefix to include, the following ones are longer prefixes cut out
        // of it. It must never be empty, since entry 0 is read unconditionally.
        QStringList exceto;
    };
    std::vector<Item> itens;
    const QStringList base = {"11", "121", "122", "123", "124", "21", "22"};
    for (const QString& b : base)
        itens.push_back({nullptr, {b}});
    // Prefixes 7912 and 8912 are watched only before 2020. From 2020 on, 53 and 63 get exceptions
    // and 8962 joins the list, also with exceptions.
    if (e.ex < 2020) {
        for (const char* x : {"53", "63", "71", "73", "7912", "792", "81", "83", "8912", "892"})
            itens.push_back({nullptr, {QLatin1String(x)}});
    } else {
        // The exceptions to 63 grow with e.ex: 2020 and 2021 use this base list, 2022 adds 6313
        // and 6315, and from 2023 on 6313 and 6318 are added.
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
        if (i.exceto.size() == 1) {
            partes << QStringLiteral("A.BALCO LIKE '") + i.exceto.at(0) + QStringLiteral("%'");
            continue;
        }
        // {"53","5312","5322"} becomes ((A.BALCO LIKE '53%') AND A.BALCO NOT LIKE '5312%' AND
        // A.BALCO NOT LIKE '5322%'): 531100000 is checked, 531200000 is not.
        QString p = QStringLiteral("((A.BALCO LIKE '") + i.exceto.at(0) + QStringLiteral("%')");
        for (int k = 1; k < i.exceto.size(); ++k)
            p += QStringLiteral(" AND A.BALCO NOT LIKE '") + i.exceto.at(k) + QStringLiteral("%'");
        partes << p + QLatin1Char(')');
    }
    // The parentheses around the joined parts make the movement and month tests apply to every
    // prefix; without them AND would bind to the last one only. Credit and debit are tested
    // separately, so 100.00 on both sides is still reported although it nets to zero.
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
    // Number and class are fixed text here, while the mark above takes them from the rule;
    // renumbering the rule means editing this line too.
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
