// Accounts whose final balance runs against their nature, with the usual causes of each.
#include "core/data/FDQuery.h"
#include "core/text/TextHelpers.h"
#include "trial_balance/analysis/RotinasComuns.h"
#include "trial_balance/analysis/RotinasProprias.h"

using namespace rotina;

namespace {

// Shared by both routines below: VerificaRestosInvertidos prints it before and after its list of
// accounts, VerificaSaldosInvertidos once at the end of each list.
const QString kSolucaoRazao = QStringLiteral("SOLUÇÃO: IMPRIMA O RAZÃO DE CADA UMA DAS CONTAS E VERIFIQUE SE "
                                             "A CONTA POSSUÍ SALDO INICIAL E SE OS SEUS "
                                             "LANÇAMENTOS ESTÃO CORRETOS!");

} // namespace

// The current-account detail checks of these accounts depend on a report frame's SQL that this
// court system does not have (SQLQuadro answers ""), so only the account-level check runs.
void VerificaRestosInvertidos(TExecucaoAnalise& e, const TRegra&) {
    // SALDO_FINAL is signed with debit as positive, so a 'C' account holding 150.00 or a 'D'
    // account holding -150.00 is inverted, while zero matches neither side. The parentheses around
    // the LIKE alternatives keep the month, type and sign conditions applied to all of them.
    // vFiltroUG is pasted in right after the closing parenthesis, so it must be empty or bring its
    // own AND. INVERTE_SALDO is not consulted here, so these accounts are reported even when that
    // flag allows inversion.
    TFDQuery& q =
        e.abre(kLinhaConta + QStringLiteral("B.TIPO='A' AND A.MES=") + mes(e) +
               QStringLiteral(
                   " AND ((B.D_C='C' AND SALDO_FINAL>0) OR (B.D_C='D' AND SALDO_FINAL<0)) and (A.BALCO LIKE "
                   "'5312%' OR A.BALCO LIKE '5317%' OR A.BALCO LIKE '5322%' OR A.BALCO LIKE '5327%' OR "
                   "A.BALCO LIKE '6311%' OR a.balco like '6312%' or A.BALCO LIKE '6313%' OR A.BALCO LIKE "
                   "'6321%') ") +
               e.vFiltroUG + QStringLiteral(" order by A.balco"));
    // With no inverted account the routine leaves before marking anything, so neither a heading
    // nor an IMPEDITIVO result is produced.
    if (q.IsEmpty())
        return;
    const QString msg = QStringLiteral(
        "->AS CONTAS DE RESTOS A PAGAR 5312xx/5317xx/5322xx/5327xx/6311xx/6312xx/6313xx/6321xx NÃO "
        "PODEM POSSUIR SALDOS INVERTIDOS! ");
    // The rule is marked once for the whole group with the general message, unlike
    // VerificaSaldosInvertidos, which marks 47.4.1 again for each account.
    e.marca(QStringLiteral("47.4.1"), QStringLiteral("IMPEDITIVO"), msg);
    duasVazias(e);
    e.linha(QStringLiteral("****************************** (IMPEDITIVO) ****************************"));
    e.linha(msg);
    e.linha(kSolucaoRazao);
    e.linha(Estrelas(72));
    // linhaConta formats the record the cursor stands on, so the line has to be written before
    // Next() moves on.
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
    // The tests that follow are independent ifs, not an else chain: one account can collect
    // several explanations, and one that matches none gets no extra text. The output depends only
    // on the current record of q, the year, and the client settings in e.
    const QString balco = txt(q, "BALCO");
    // left(k) returns the whole text when the code is shorter than k, so a short or empty code
    // simply fails the comparisons.
    auto p = [&](int k) { return balco.left(k); };
    // Each array element becomes one memo line. Neighbouring literals without a comma between them
    // are joined by the compiler, so the commas decide the line breaks: the IPTU text below is six
    // literals but only three lines. The bytes are decoded as UTF-8, which the accented letters
    // rely on.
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
    // Which accounts count as RPPS losses is decided by the client configuration, not by a fixed
    // prefix. The hook is tested before it is called, so a client that leaves it unset skips this
    // explanation.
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
    // Sixth and seventh digits of the code, since mid() counts from zero: 121110401 gives "04". A
    // code too short for them gives an empty text and matches nothing.
    const QString c67 = balco.mid(5, 2);
    // The accounts for this cause depend on the year. In 2013 they are 1123 and 11241; after 2013
    // they are 1125, 1126 and those under 1211 whose sixth and seventh digits are 04 or 05. So
    // 112500000 matches in 2014 but not in 2013, and years before 2013 match nothing.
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
    // These two lines are common to the 2125 and 811219901 explanations. They point to string
    // literals, which live for the whole program, so they can sit in the lists beside the other
    // texts.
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
    // Compares nine digits instead of a group prefix, because the text describes the transfer out
    // of this one account into 811219904.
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
    // The two opening lines are common to all clients; only the remedy changes with e.padrao(),
    // which selects either two menu-based solutions or a single generic entry.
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
    // Chosen by the account title instead of its code, so it can add to an explanation already
    // written above. Accents are removed before upper-casing, which lets "Precatórios" match as
    // PRECATORIOS. The view refers to a temporary string that lasts only until the end of this
    // expression, so it must not be kept in a variable.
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
    // Gives two alternative causes, each with its own solution, separated by a line that reads
    // "ou".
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

// Runs the same report twice, first for accounts allowed to invert and then for those forbidden
// to. INVERTE_SALDO splits them: null, empty or 'S' gives INDICATIVO, 'N' gives IMPEDITIVO, and
// another value falls in neither list.
void VerificaSaldosInvertidos(TExecucaoAnalise& e, const TRegra&) {
    struct Lista {
        // condicao comes straight after kLinhaConta and so has no leading AND, while saldo must
        // start with AND and end with a blank because vFiltroUG follows it. lerro is the
        // description handed to insereErro.
        QString condicao, saldo, titulo, lerro, classe;
        // Turns on the bank note for 8211 accounts and also moves the dashed separator: before the
        // explanations when true, after them when false.
        bool observaBanco;
    };
    // The parentheses around the first condicao matter: AND binds tighter than OR, so without them
    // accounts with a null flag would escape the month and balance filters. The second list
    // compares the balance at two decimals, so a residue of 0.004 counts as zero there, whereas
    // the first list compares the raw value.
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
        // Moves on to the next list instead of returning, so having no INDICATIVO accounts does
        // not suppress the IMPEDITIVO ones.
        if (q.IsEmpty())
            continue;
        duasVazias(e);
        e.linha(l.titulo);
        e.linha(msg);
        e.linha(Estrelas(72));
        for (q.First(); !q.Eof(); q.Next()) {
            const QString conta = linhaConta(q);
            // The formatted account line itself is the text of the mark, so each inverted account
            // is identified separately under the class of its list.
            e.marca(QStringLiteral("47.4.1"), l.classe, conta);
            e.linha(conta);
            if (l.observaBanco) {
                if (txt(q, "BALCO").startsWith(QLatin1String("8211")))
                    e.linha(QStringLiteral(
                        "Poderá ficar negativa indicando que o disponível atual nas contas de banco(111 e "
                        "114(F)) é insuficiente para honrar compromissos com o total empenhado "
                        "orçamentário,extra e restos a pagar."));
                e.linha(Tracos(74));
            }
            e.insereErro(QStringLiteral("47.4.1"), l.lerro, conta, l.classe);
            // Reads BALCO and TITCO from the cursor's current record, so it has to run before
            // Next() for the causes to belong to the account just listed.
            ExplicaSaldoInvertido(e, q);
            if (!l.observaBanco)
                e.linha(Tracos(74));
        }
        // Printed once per list, after the last account; a list with no accounts was already
        // skipped and does not get it.
        e.linha(kSolucaoRazao);
        e.linha(QStringLiteral(" "));
    }
}
