/*
 * Builds a vector of TRegra records the first time TabelaRegras is called and returns the same
 * vector afterwards. Small builder functions turn their arguments into records, and montaTabela
 * appends them group by group. A record carries either a comparison with its accounts and columns
 * or a callable of its own. No client data is read while building: the lambdas stored in
 * conditions and routines receive the TExecucaoAnalise later, so whatever they capture must
 * outlive montaTabela. Position matters as well, because one entry of group 28 exists only to
 * change the filters used by the entries after it.
 */
#include "trial_balance/analysis/RegrasAnalise.h"
#include "trial_balance/analysis/RotinasProprias.h"

#include <stdexcept>

// The rule table: which check runs, in which order, for which clients and periods, over which
// accounts. Rules that only differ in their accounts share the four comparison routines; the rest
// name their own routine (RotinasProprias.cpp).

// Conditions are written with designated initializers that name only what differs from the
// defaults; g++ 12 warns about the members left to their default initializers all the same.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// These strings are built when the program starts, and montaTabela copies them into the rules, so
// TabelaRegras must not be called from the initializer of a global in another source file, which
// could run before them.
const QString kImp = QStringLiteral("IMPEDITIVO");
const QString kInd = QStringLiteral("INDICATIVO");
const QString kAlerta = QStringLiteral("ALERTA");

// Heading for the zero-balance rules and for the sums of groups 6 and 9; "47.4.6" with IMPEDITIVO
// gives "************ VALIDAÇÃO: 47.4.6 (IMPEDITIVO) **************".
QString tituloCurto(const QString& numero, const QString& classe) {
    return QStringLiteral("************ VALIDAÇÃO: ") + numero + QStringLiteral(" (") + classe +
           QStringLiteral(") **************");
}
QString tituloLongo(const QString& numero, const QString& classe) {
    return QStringLiteral("************************ VALIDAÇÃO: ") + numero + QStringLiteral(" (") + classe +
           QStringLiteral(") **************************");
}

// All accounts go into contasA, and contasB stays empty: the accounts to be compared are members
// of one list, not two sides. The class is fixed to IMPEDITIVO and no title is set. `solucao`
// travels in descricao and is empty for nearly all pairs.
TRegra iguais(int grupo, const QString& numero, const TCondicao& c, const QStringList& contas,
              const QString& solucao = QString()) {
    TRegra r;
    r.grupo = grupo;
    r.numero = numero;
    r.classe = kImp;
    r.condicao = c;
    r.comparacao = TComparacao::SaldosIguais;
    r.contasA = contas;
    r.descricao = solucao;
    return r;
}

// `lista` is a ready SQL fragment with its own quotes and commas, kept as a single list element:
// "'522100000','822110100'" is one entry, not two. The literal flag tells this form apart from the
// plain codes that iguais takes.
TRegra iguaisLiteral(int grupo, const QString& numero, const TCondicao& c, const QString& lista) {
    TRegra r = iguais(grupo, numero, c, {lista});
    r.literal = true;
    return r;
}

// Describes a test on one column of each listed account. Despite the name it also serves the
// opposite test: group 8 passes ContasNaoZeradas for accounts that must have a balance. The title
// is always the short form made from number and class.
TRegra zeradas(int grupo, const QString& numero, const QString& classe, const TCondicao& c,
               const QStringList& contas, const QString& coluna, const QString& descricao,
               TComparacao comparacao = TComparacao::ContasZeradas) {
    TRegra r;
    r.grupo = grupo;
    r.numero = numero;
    r.classe = classe;
    r.condicao = c;
    r.comparacao = comparacao;
    r.contasA = contas;
    r.colunaA = coluna;
    r.titulo = tituloCurto(numero, classe);
    r.descricao = descricao;
    return r;
}

// Sets up two account lists to be compared as sums, with the same column on both sides. The title
// comes from the caller because the groups use different forms. With literal set, each list is
// expected as one comma-separated string, the shape bare() produces, and the deduction lists
// follow the same form.
TRegra somas(int grupo, const QString& numero, const QString& classe, const TCondicao& c,
             const QStringList& a, const QStringList& b, const QString& coluna, const QString& titulo,
             bool literal = false, const QStringList& deducaoA = {}, const QStringList& deducaoB = {}) {
    TRegra r;
    r.grupo = grupo;
    r.numero = numero;
    r.classe = classe;
    r.condicao = c;
    r.comparacao = TComparacao::ComparaSomas;
    r.contasA = a;
    r.contasB = b;
    r.deducaoA = deducaoA;
    r.deducaoB = deducaoB;
    r.literal = literal;
    r.colunaA = coluna;
    r.colunaB = coluna;
    r.titulo = titulo;
    return r;
}

// The routine receives the rule itself as second argument, but not every routine reads it.
// VerificaSomasAbertura and VerificaMovimentoFinalizacao mark with its number and class, while
// VerificaSomasSistemas and the opening and closing balance checks use their own. Before changing
// a number here, look at which kind the routine is.
TRegra propria(int grupo, const QString& numero, const QString& classe, const TCondicao& c,
                std::function<void(TExecucaoAnalise&, const TRegra&)> rotina) {
    TRegra r;
    r.grupo = grupo;
    r.numero = numero;
    r.classe = classe;
    r.condicao = c;
    r.rotina = std::move(rotina);
    return r;
}

// Literal SQL list of bare codes, as the retention and SP rules pass them.
QStringList bare(const char* codigos) {
    // The result has one element however many codes it holds: "895510000" and
    // "896120000,896190000" both give a list of size 1. It is meant for rules with literal set.
    return {QLatin1String(codigos)};
}

// The comparison is exact, so a lower-case "s" or an empty setting leaves the withholding rules of
// group 11 out.
bool paramRetencao(const TExecucaoAnalise& e) {
    return e.cliente.pagRetExtra == QLatin1String("S");
}

std::vector<TRegra> montaTabela() {
    std::vector<TRegra> t;
    // Sets no member, so rules that use it carry no restriction beyond the defaults of TCondicao.
    const TCondicao todos;
    const TCondicao padrao{.padrao = true};

    // Opening sums of the viewed balance.
    t.push_back(propria(0, QString(), kImp, todos, VerificaSomasAbertura));

    // 1: pairs whose final balances must agree.
    t.push_back(iguais(1, QStringLiteral("47.4.3"), padrao, {"822110100", "722110100"}));
    t.push_back(iguais(1, QStringLiteral("47.4.3"), padrao, {"822110200", "722110200"}));
    t.push_back(iguais(1, QStringLiteral("47.4.3"), padrao, {"722110300", "822110300"}));
    // This rule and the next split the years between them: 822110302 is paired with 351120200 from
    // 2015 on and with 351120100 up to 2014. Many rules come in such pairs, so moving one limit
    // means moving the other, or a year is checked twice or not at all.
    t.push_back(
        iguais(1, QStringLiteral("47.4.3"), {.padrao = true, .exMin = 2015}, {"822110302", "351120200"}));
    t.push_back(
        iguais(1, QStringLiteral("47.4.3"), {.padrao = true, .exMax = 2014}, {"822110302", "351120100"}));
    t.push_back(iguais(1, QStringLiteral("47.4.3"), {.exMin = 2023}, {"8990000000", "799000000"}));
    // Each pair becomes a rule of its own, so a difference in one pair is found independently of
    // the others. Putting all six codes in one list would instead ask for one common balance.
    for (auto par : {QStringList{"895000000", "795000000"}, QStringList{"896000000", "796000000"},
                     QStringList{"896200000", "796200000"}})
        t.push_back(iguais(1, QStringLiteral("47.4.3"), {.exMin = 2018}, par));
    for (auto par : {QStringList{"892000000", "792000000"}, QStringList{"621000000", "521000000"},
                     QStringList{"522000000", "622000000"}})
        t.push_back(iguais(1, QStringLiteral("47.4.3"), todos, par));
    for (auto par : {QStringList{"522910000", "622910000"}, QStringList{"522920000", "622920000"}})
        t.push_back(iguais(1, QStringLiteral("47.4.3"), {.exMin = 2015}, par));
    // This rule and the next two are variants of one comparison: PA, MT, and systems that are
    // neither. The extra conditions keep them apart. A state that gets its own accounts must also
    // be excluded in the last lambda, or it would be checked against the general pair as well.
    t.push_back(iguais(1, QStringLiteral("47.4.3"), {.estados = {"PA"}, .exMin = 2015}, {"52292", "62213"}));
    t.push_back(iguais(1, QStringLiteral("47.4.3"),
                       {.estados = {"MT"},
                        .exMin = 2015,
                        .extra = [](const TExecucaoAnalise& e) { return !e.sistema("PA"); }},
                       {"52293", "62213"}));
    t.push_back(
        iguais(1, QStringLiteral("47.4.3"),
               {.exMin = 2015,
                .extra = [](const TExecucaoAnalise& e) { return !e.sistema("PA") && !e.sistema("MT"); }},
               {"522920000", "622130000"}));
    for (auto par : {QStringList{"700000000", "800000000"}, QStringList{"710000000", "810000000"},
                     QStringList{"720000000", "820000000"}, QStringList{"730000000", "830000000"},
                     QStringList{"740000000", "840000000"}, QStringList{"790000000", "890000000"}})
        t.push_back(iguais(1, QStringLiteral("47.4.3"), {.exMin = 2015}, par));
    t.push_back(iguais(1, QStringLiteral("47.4.3"), {.exMax = 2014}, {"522910000", "622910000"}));
    t.push_back(iguais(1, QStringLiteral("47.4.3"), {.estados = {"PA"}, .exMax = 2014}, {"52292", "62213"}));
    // Up to 2014 only PA has a variant of its own, so this lambda excludes PA alone and MT falls
    // under the general pair.
    t.push_back(iguais(1, QStringLiteral("47.4.3"),
                       {.exMax = 2014, .extra = [](const TExecucaoAnalise& e) { return !e.sistema("PA"); }},
                       {"522910000", "622130000"}));
    for (auto par : {QStringList{"791100000", "891100000"}, QStringList{"630000000", "530000000"},
                     QStringList{"891200000", "791200000"}})
        t.push_back(iguais(1, QStringLiteral("47.4.3"), todos, par));
    // The same two accounts are already compared above under padrao; this entry is limited to SP
    // and is the only pair that carries a solution text.
    t.push_back(
        iguais(1, QStringLiteral("47.4.3"), {.estados = {"SP"}, .exMin = 2015}, {"822110302", "351120200"},
               QStringLiteral("SOLUÇÃO: Faça um lançamento independente da execução no evento "
                              "\"8.R.03-RECLASSIFICAÇÃO DE VPD\" creditando a conta 3.5.1.1.2.02.00 e "
                              "debitando uma das contas do grupo 3.5.1.3.2.XX.XX o valor da diferença.")));

    // 2: movements that must be zero during the year.
    const QString zeroCredJanDez =
        QStringLiteral("O MOVIMENTO DE CREDITO DAS SEGUINTES CONTAS DEVE ZER ZERO DE JANEIRO A DEZEMBRO");
    const QString zeroDebJanDez =
        QStringLiteral("O MOVIMENTO DE DEBITO DAS SEGUINTES CONTAS DEVE ZER ZERO DE JANEIRO A DEZEMBRO");
    // The accounts and the year limits change together: 522920101 and 522920102 are used from 2015
    // on, 522910100 and 522910200 up to 2014. Number 47.4.6 tests the credit column and 47.4.7 the
    // debit column in both spans.
    t.push_back(zeradas(2, QStringLiteral("47.4.6"), kImp,
                        {.padrao = true, .exMin = 2015, .perMin = 1, .perMax = 12},
                        {"522920101", "522920102"}, QStringLiteral("CREDITO"), zeroCredJanDez));
    t.push_back(zeradas(2, QStringLiteral("47.4.7"), kImp,
                        {.padrao = true, .exMin = 2015, .perMin = 1, .perMax = 12}, {"522920103"},
                        QStringLiteral("DEBITO"), zeroDebJanDez));
    t.push_back(zeradas(2, QStringLiteral("47.4.6"), kImp,
                        {.padrao = true, .exMax = 2014, .perMin = 1, .perMax = 12},
                        {"522910100", "522910200"}, QStringLiteral("CREDITO"), zeroCredJanDez));
    t.push_back(zeradas(2, QStringLiteral("47.4.7"), kImp,
                        {.padrao = true, .exMax = 2014, .perMin = 1, .perMax = 12}, {"522910900"},
                        QStringLiteral("DEBITO"), zeroDebJanDez));
    // Group 4 has another 47.4.14 with the same accounts and column, over periods 2 to 14 and
    // without a year limit. A change to the accounts normally concerns both entries.
    t.push_back(zeradas(2, QStringLiteral("47.4.14"), kImp, {.exMin = 2012, .perMin = 2, .perMax = 12},
                        {"531700000", "532700000"}, QStringLiteral("CREDITO"), zeroCredJanDez));

    // 3 and 4: unpaid-commitment control accounts in January and through the year.
    t.push_back(
        zeradas(3, QStringLiteral("47.4.12"), kImp, {.perMin = 1, .perMax = 1}, {"531700000", "532700000"},
                QStringLiteral("SALDO_FINAL"),
                QStringLiteral("O SALDO FINAL DAS SEGUINTES CONTAS DEVE ZER ZERO NO MES DE JANEIRO")));
    // Here and in the next entry the test is the same and only the class differs: IMPEDITIVO for
    // SP, INDICATIVO elsewhere. The extra condition of the second one keeps SP from being reported
    // twice.
    t.push_back(zeradas(4, QStringLiteral("47.4.13"), kImp, {.estados = {"SP"}, .perMin = 1, .perMax = 11},
                        {"531700000", "532700000"}, QStringLiteral("DEBITO"), zeroDebJanDez));
    t.push_back(zeradas(
        4, QStringLiteral("47.4.13"), kInd,
        {.perMin = 1, .perMax = 11, .extra = [](const TExecucaoAnalise& e) { return !e.sistema("SP"); }},
        {"531700000", "532700000"}, QStringLiteral("DEBITO"), zeroDebJanDez));
    t.push_back(zeradas(
        4, QStringLiteral("47.4.14"), kImp, {.perMin = 2, .perMax = 14}, {"531700000", "532700000"},
        QStringLiteral("CREDITO"),
        QStringLiteral("O MOVIMENTO DE CREDITO DAS SEGUINTES CONTAS DEVE ZER ZERO DE FEVEREIRO AO 14º")));

    // 5: commitments of another exercise.
    t.push_back(propria(5, QStringLiteral("47.4.21"), kImp, padrao, VerificaEmpenhosOutroExercicio));

    // 6: cash against the control accounts.
    t.push_back(somas(6, QStringLiteral("47.4.23"), kInd,
                      {.padrao = true, .exMax = 2017, .perMin = 1, .perMax = 1}, {"892110000", "892210000"},
                      {"111000000"}, QStringLiteral("SALDO_INICIAL"),
                      tituloCurto(QStringLiteral("47.4.23"), kInd)));
    // The previous entry handles period 1 as INDICATIVO; this one takes the rest as IMPEDITIVO.
    // "Anything but 1" cannot be written as one perMin to perMax range, hence the lambda.
    t.push_back(
        somas(6, QStringLiteral("47.4.23"), kImp,
              {.padrao = true, .exMax = 2017, .extra = [](const TExecucaoAnalise& e) { return e.m != 1; }},
              {"892110000", "892210000"}, {"111000000"}, QStringLiteral("SALDO_INICIAL"),
              tituloCurto(QStringLiteral("47.4.23"), kImp)));
    t.push_back(somas(6, QStringLiteral("47.4.24"), kImp, {.padrao = true, .exMax = 2017},
                      {"892110000", "892210000"}, {"111000000"}, QStringLiteral("SALDO_FINAL"),
                      tituloCurto(QStringLiteral("47.4.24"), kImp)));

    // 7: pairs of the standard chart, as literal lists.
    t.push_back(iguaisLiteral(7, QStringLiteral("47.4.26"), {.padrao = true, .exMax = 2021},
                              "'522100000','822110100'"));
    // The control account 822110104 stays the same while its partner changes: 522910000 up to
    // 2014, 522920000 from 2015 on.
    t.push_back(iguaisLiteral(7, QStringLiteral("47.4.28"), {.padrao = true, .exMin = 2015},
                              "'522920000','822110104'"));
    t.push_back(iguaisLiteral(7, QStringLiteral("47.4.28"), {.padrao = true, .exMax = 2014},
                              "'522910000','822110104'"));
    t.push_back(iguaisLiteral(7, QStringLiteral("47.4.30"), {.padrao = true, .exMax = 2017},
                              "'630000000','891200000'"));
    t.push_back(iguaisLiteral(7, QStringLiteral("47.4.32"), {.padrao = true, .exMax = 2017},
                              "'631900000','891220400'"));
    t.push_back(iguaisLiteral(7, QStringLiteral("47.4.34"), {.padrao = true, .exMax = 2017},
                              "'632900000','891210300'"));
    // Follows the 47.4.30 rule above, which ends in 2017: 630000000 is compared with 891200000
    // until then and with 896200000 from 2018 on. The suffixed numbers 47.4.32a and 47.4.34a below
    // succeed 47.4.32 and 47.4.34 at the same change of year.
    t.push_back(iguaisLiteral(7, QStringLiteral("47.4.30"), {.padrao = true, .exMin = 2018},
                              "'630000000','896200000'"));
    t.push_back(iguaisLiteral(7, QStringLiteral("47.4.32a"), {.padrao = true, .exMin = 2018},
                              "'631900000','896220400'"));
    t.push_back(iguaisLiteral(7, QStringLiteral("47.4.34a"), {.padrao = true, .exMin = 2018},
                              "'632900000','896210300'"));
    t.push_back(iguaisLiteral(7, QStringLiteral("47.4.34b"), {.padrao = true, .exMin = 2023},
                              "'632200000','896210200'"));
    t.push_back(iguaisLiteral(7, QStringLiteral("47.4.32b"), {.padrao = true, .exMin = 2023},
                              "'631400000','896220300'"));

    // 8: budget accounts that must open the year, for an entity whose diary opens it (the
    // chart-of-accounts service's answer, asked when the analysis started).
    auto abertura = [](const TExecucaoAnalise& e) {
        // There are three outcomes: yes, no, and no answer at all. The last one raises an error
        // with the recorded reason, because treating it as "no" would silently skip the group 8
        // checks. The test must also come before the dereference below. It happens when a
        // condition is evaluated, not while the table is built.
        if (!e.args.aberturaAtiva)
            throw std::runtime_error(e.args.motivoSemAbertura.toStdString());
        return *e.args.aberturaAtiva;
    };
    const QString naoZeroJan =
        QStringLiteral("O SALDO FINAL DAS SEGUINTES CONTAS NÃO PODE SER ZERO NO MES DE JANEIRO");
    t.push_back(zeradas(8, QStringLiteral("47.4.40"), kImp,
                        {.exMax = 2021, .perMin = 1, .perMax = 1, .extra = abertura},
                        {"522100000", "622100000"}, QStringLiteral("SALDO_FINAL"), naoZeroJan,
                        TComparacao::ContasNaoZeradas));
    // The check is the same as in the previous entry; only the number changes, from 47.4.40 up to
    // 2021 to 47.4.39 from 2022 on. From 2022 on, 47.4.40 belongs to a sum in group 9, so a number
    // alone does not identify a rule.
    t.push_back(zeradas(8, QStringLiteral("47.4.39"), kImp,
                        {.exMin = 2022, .perMin = 1, .perMax = 1, .extra = abertura},
                        {"522100000", "622100000"}, QStringLiteral("SALDO_FINAL"), naoZeroJan,
                        TComparacao::ContasNaoZeradas));

    // 9: group sums of the unpaid commitments.
    const QString sf = QStringLiteral("SALDO_FINAL");
    t.push_back(somas(9, QStringLiteral("47.4.42"), kImp, {.exMax = 2021},
                      {"632100000", "632200000", "632700000", "632900000"},
                      {"532100000", "532200000", "532700000"}, sf,
                      tituloCurto(QStringLiteral("47.4.42"), kImp)));
    t.push_back(somas(9, QStringLiteral("47.4.44"), kImp, {.exMax = 2021},
                      {"631100000", "631200000", "631300000", "631400000", "631700000", "631900000"},
                      {"531100000", "531200000", "531700000"}, sf,
                      tituloCurto(QStringLiteral("47.4.44"), kImp)));
    // Succeeds 47.4.42, which covers the same comparison up to 2021, and adds 632600000 on one
    // side and 532600000 on the other. In the same way, 47.4.44 becomes 47.4.42 from 2022 on.
    t.push_back(somas(9, QStringLiteral("47.4.40"), kImp, {.exMin = 2022},
                      {"632100000", "632200000", "632600000", "632700000", "632900000"},
                      {"532100000", "532200000", "532600000", "532700000"}, sf,
                      tituloCurto(QStringLiteral("47.4.40"), kImp)));
    // Shared by the two rules below, whose first lists differ in one account: 631500000 in 2022 is
    // replaced by 631800000 from 2023 on.
    const QStringList b9 = {"531100000", "531200000", "531300000", "531600000", "531700000"};
    t.push_back(somas(9, QStringLiteral("47.4.42"), kImp, {.exMin = 2022, .exMax = 2022},
                      {"631100000", "631200000", "631300000", "631400000", "631500000", "631600000",
                       "631700000", "631900000"},
                      b9, sf, tituloCurto(QStringLiteral("47.4.42"), kImp)));
    t.push_back(somas(9, QStringLiteral("47.4.42"), kImp, {.exMin = 2023},
                      {"631100000", "631200000", "631300000", "631400000", "631800000", "631600000",
                       "631700000", "631900000"},
                      b9, sf, tituloCurto(QStringLiteral("47.4.42"), kImp)));

    // 10: unpaid-commitment balances that must be zero at the end of the year.
    auto fechaNo13 = [](const TExecucaoAnalise& e) {
        // True for RO from 2025 on and for MT from 2016 on; those cases are left out of the
        // December check below.
        return (e.sistema("RO") && e.ex > 2024) || (e.sistema("MT") && e.ex > 2015);
    };
    // fechaNo13 is captured by value because the rule is evaluated long after montaTabela has
    // returned; a reference to the local lambda would dangle by then.
    t.push_back(
        zeradas(10, QStringLiteral("47.4.45"), kImp,
                {.perMin = 12,
                 .perMax = 12,
                 .extra = [fechaNo13](const TExecucaoAnalise& e) { return !fechaNo13(e); }},
                {"531100000", "532100000"}, sf,
                QStringLiteral("O SALDO FINAL DAS SEGUINTES CONTAS DEVE SER ZERO NO MES DE DEZEMBRO")));
    // exMin 2025 must match the "e.ex > 2024" in fechaNo13. If only one of them moved, RO would
    // have a year tested in both periods, 12 and 13, or in neither.
    t.push_back(zeradas(10, QStringLiteral("47.4.45"), kImp,
                        {.estados = {"RO"}, .exMin = 2025, .perMin = 13, .perMax = 13},
                        {"531100000", "532100000"}, sf,
                        QStringLiteral("O SALDO FINAL DAS SEGUINTES CONTAS DEVE SER ZERO NO MES 13")));

    // 11: withholdings against their control account.
    const char* retencoesSP = "218810100,218820100,218830100,218840100,218850100";
    // For SP the account on the other side is 895510000 from 2019 to 2022 and 899510000 from 2023
    // on. The year 2019 has its own entry because it also sets perMin to 1 and uses the long
    // heading, while the later ones pass a plain title.
    t.push_back(somas(11, QStringLiteral("47.4.52"), kImp,
                      {.estados = {"SP"}, .exMin = 2019, .exMax = 2019, .perMin = 1, .extra = paramRetencao},
                      bare(retencoesSP), bare("895510000"), sf, tituloLongo(QStringLiteral("47.4.52"), kImp),
                      true));
    t.push_back(somas(11, QStringLiteral("47.4.52"), kImp,
                      {.estados = {"SP"}, .exMin = 2020, .exMax = 2022, .extra = paramRetencao},
                      bare(retencoesSP), bare("895510000"), sf, QStringLiteral("47.4.52 (IMPEDITIVO)"),
                      true));
    t.push_back(somas(11, QStringLiteral("47.4.52"), kImp,
                      {.estados = {"SP"}, .exMin = 2023, .extra = paramRetencao}, bare(retencoesSP),
                      bare("899510000"), sf, QStringLiteral("47.4.52 (IMPEDITIVO)"), true));
    // The MT codes are written with eleven digits, the SP ones with nine, so the lists cannot be
    // swapped between the states.
    t.push_back(somas(11, QStringLiteral("47.4.52"), kImp,
                      {.estados = {"MT"}, .exMin = 2020, .exMax = 2025, .extra = paramRetencao},
                      bare("21881010000,21882010000,21883010000,21884010000,21885010000"),
                      bare("89551000000"), sf, QStringLiteral("47.4.52 (IMPEDITIVO)"), true));
    t.push_back(somas(11, QStringLiteral("APLIC: DES 36-05"), kImp,
                      {.estados = {"MT"}, .exMin = 2020, .exMax = 2020, .perMin = 1, .extra = paramRetencao},
                      bare("82113020000"), bare("89551000000"), sf,
                      QStringLiteral("************************ VALIDAÇÃO APLIC: DES 36-05 (IMPEDITIVO) "
                                     "**************************"),
                      true));

    // 12: SP budget-execution controls.
    const TCondicao sp12{.estados = {"SP"}, .exMin = 2020, .perMax = 13};
    // Clamps whatever limits it is given to the range of group 12: no year before 2020, no period
    // after 13. sp(0, 2021, 0, 15) therefore means 2020 to 2021, periods 0 to 13, and 0 or 15 in
    // the calls below simply stands for no further limit.
    auto sp = [&](int exMin, int exMax, int perMin, int perMax,
                  std::function<bool(const TExecucaoAnalise&)> extra = {}) {
        return TCondicao{.estados = {"SP"},
                         .exMin = std::max(2020, exMin),
                         .exMax = exMax,
                         .perMin = perMin,
                         .perMax = std::min(13, perMax),
                         .extra = std::move(extra)};
    };
    // These two lambdas capture nothing, so copies stored in the rules stay valid. They exclude a
    // single period, which a range cannot do; naoFecha is used again in group 22.
    auto naoJaneiro = [](const TExecucaoAnalise& e) { return e.m != 1; };
    auto naoFecha = [](const TExecucaoAnalise& e) { return e.m != 13; };
    // Appends directly to the table, always as IMPEDITIVO, on the final balance, with literal
    // lists and the long heading. A null deduction becomes an empty list, so nullptr is passed for
    // the first one when only the second is needed. It captures by reference, which is fine
    // because it is used only during building and is not stored.
    auto s12 = [&](const char* id, const TCondicao& c, const char* a, const char* b,
                   const char* dedA = nullptr, const char* dedB = nullptr) {
        t.push_back(somas(12, QLatin1String(id), kImp, c, bare(a), bare(b), sf,
                          tituloLongo(QLatin1String(id), kImp), true, dedA ? bare(dedA) : QStringList(),
                          dedB ? bare(dedB) : QStringList()));
    };
    s12("47.4.56-a", sp(0, 2021, 0, 15), "622130300", "622920103");
    // From 2022 on, 622920105 joins the second side and 622920104 is passed as its deduction; the
    // first side stays 622130300.
    s12("47.4.56-a", sp(2022, 9999, 0, 15), "622130300", "622920103,622920105", nullptr, "622920104");
    // Once sp raises the lower limit, this entry covers 2020 alone, in all its periods and without
    // deductions. From 2021 on, the comparison is split in two: period 1 is numbered 47.4.60-b and
    // the other periods keep 47.4.56-b.
    s12("47.4.56-b", sp(0, 2020, 0, 15), "622130300", "896110000");
    s12("47.4.60-b", sp(2021, 2021, 1, 1), "622130300", "896110000", nullptr, "896120000,896190000");
    s12("47.4.60-b", sp(2022, 9999, 1, 1), "622920103,622920105", "896110000", "622920104",
        "896120000,896190000");
    // naoJaneiro leaves period 1 to the 47.4.60-b entries above. Period 0 still belongs here,
    // since perMin is 0.
    s12("47.4.56-b", sp(2021, 2021, 0, 15, naoJaneiro), "622130300", "896110000", nullptr,
        "896120000,896190000");
    s12("47.4.56-b", sp(2022, 9999, 0, 15, naoJaneiro), "622920103,622920105", "896110000", "622920104",
        "896120000,896190000");
    // In period 13 the second side leaves out 622130100 and 622130200, which count in the other
    // periods; naoFecha in the next line keeps the two versions apart.
    s12("47.4.56-c", sp(0, 9999, 13, 13), "821120000", "631100000,631200000");
    s12("47.4.56-c", sp(0, 9999, 0, 15, naoFecha), "821120000", "631100000,631200000,622130100,622130200");
    // Four entries combine two changes: 631500000 gives way to 631800000 from 2023 on, and
    // 622130300 counts only outside period 13. For 2022 in period 5 the third entry applies; for
    // 2023 in period 13, the second.
    s12("47.4.56-d", sp(0, 2022, 13, 13), "821130100", "632100000,631300000,631500000");
    s12("47.4.56-d", sp(2023, 9999, 13, 13), "821130100", "632100000,631300000,631800000");
    s12("47.4.56-d", sp(0, 2022, 0, 15, naoFecha), "821130100", "632100000,631300000,631500000,622130300");
    s12("47.4.56-d", sp(2023, 9999, 0, 15, naoFecha), "821130100", "632100000,631300000,631800000,622130300");
    s12("47.4.57", sp12, "821130200,821130300", "218810000,218820000,218830000,218840000,218850000");
    t.push_back(iguaisLiteral(12, QStringLiteral("47.4.58"), sp(0, 9999, 13, 13), "'532700000','622130300'"));
    // The inscribed not-processed commitments of the year against what was liquidated and still
    // to liquidate of them, both sides as one sum.
    s12("47.4.59", sp(0, 9999, 13, 13), "531700000", "622130100,622130200");

    // 13: unpaid commitments, revenue, liquidations and payments against the accounts module.
    t.push_back(propria(13, QString(), kImp, {.perMax = 12, .tipos = 1}, VerificaRestosAPagar));
    // 14 to 19: system sums, opening and closing balances, inverted balances, advances.
    t.push_back(propria(14, QStringLiteral("9.5.5"), kImp, todos, VerificaSomasSistemas));
    // Limited to period 1. The INDICATIVO given here is not what the routine goes by: it marks its
    // month 0 findings as IMPEDITIVO.
    t.push_back(
        propria(15, QStringLiteral("9.5.17"), kInd, {.perMin = 1, .perMax = 1}, VerificaSaldosIniciais));
    t.push_back(propria(16, QStringLiteral("9.5.14"), kImp,
                         {.estados = {"SP"}, .padrao = true, .perMin = 14, .perMax = 14},
                         VerificaSaldosEncerramento));
    t.push_back(propria(17, QStringLiteral("47.4.1"), kImp, {.estados = {"SP"}, .exMin = 2012},
                         VerificaRestosInvertidos));
    t.push_back(propria(18, QStringLiteral("47.4.1"), kInd, todos, VerificaSaldosInvertidos));
    t.push_back(propria(19, QString(), kAlerta, {.padrao = true, .perMin = 12}, VerificaAdiantamentos));
    // 20 to 24: financial reconciliations.
    t.push_back(propria(20, QString(), kImp, todos, VerificaEquacaoPatrimonial));
    // The loop variable is gone after each pass, so the lambda keeps its own copy of the pair. It
    // also adapts the call, as VerificaParDeClasses takes two accounts instead of a rule.
    for (auto par : {QStringList{"510000000", "610000000"}, QStringList{"520000000", "620000000"},
                     QStringList{"521000000", "621000000"}, QStringList{"522000000", "622000000"},
                     QStringList{"530000000", "630000000"}, QStringList{"531000000", "631000000"},
                     QStringList{"532000000", "632000000"}, QStringList{"710000000", "810000000"},
                     QStringList{"720000000", "820000000"}})
        t.push_back(propria(21, QString(), kImp, todos, [par](TExecucaoAnalise& e, const TRegra&) {
            VerificaParDeClasses(e, par.at(0), par.at(1));
        }));
    t.push_back(propria(22, QString(), kImp, {.extra = naoFecha}, VerificaObrigacaoFinanceira));
    t.push_back(propria(23, QString(), kImp, {.estados = {"MT", "TO"}}, VerificaAtivoFinanceiro));
    t.push_back(propria(24, QString(), kAlerta, todos, VerificaDisponibilidade));
    // Number and class are used for the mark, but the routine writes "9.5.35 (IMPEDITIVO)" as
    // fixed text in its heading.
    t.push_back(propria(
        25, QStringLiteral("9.5.35"), kImp,
        {.perMin = 14, .perMax = 14, .extra = [](const TExecucaoAnalise& e) { return !e.sistema("PI"); }},
        VerificaMovimentoFinalizacao));
    // ERRO_SALDO_RESTOS is read from the running analysis when the condition is tested, not when
    // the table is built, so the outcome can depend on what ran before this entry.
    t.push_back(propria(26, QString(), kImp,
                         {.estados = {"SP"},
                          .perMax = 1,
                          .extra = [](const TExecucaoAnalise& e) { return e.ERRO_SALDO_RESTOS; }},
                         VerificaRestosPorEmpenho));
    // 27 to 31: budget, extra-budgetary and bank-detail alerts.
    t.push_back(propria(27, QString(), kImp,
                         {.padrao = true, .exMin = 2017, .exMax = 2021, .perMin = 1, .perMax = 12},
                         VerificaDotacaoCronograma));
    // Groups 28 to 31 filter by the entity of the panel.
    t.push_back(propria(28, QString(), QString(), todos, [](TExecucaoAnalise& e, const TRegra&) {
        // This entry reports nothing; it changes the state of the running analysis. It has no
        // restriction and must stay ahead of the rest of group 28 and of groups 29 to 31, which
        // would otherwise run with the filters in force before it.
        e.refazFiltrosPainel(QStringLiteral("A.EMPRESA"));
    }));
    t.push_back(propria(28, QString(), kImp, {.perMax = 0}, VerificaExtrasAbertura));
    t.push_back(propria(29, QString(), kAlerta,
                         {.estados = {"SP"}, .exMin = 2022, .perMin = 1, .perMax = 12, .tipos = 1},
                         VerificaRepasseDecendial));
    t.push_back(
        propria(30, QString(), kImp,
                 {.estados = {"SP"}, .extra = [](const TExecucaoAnalise& e) { return e.args.origemExtra; }},
                 VerificaFichasExtras));
    t.push_back(propria(31, QString(), kAlerta,
                         {.estados = {"SP"}, .exMin = 2022, .perMin = 1, .perMax = 12},
                         VerificaDetalhamentosBancarios));
    return t;
}

} // namespace

const std::vector<TRegra>& TabelaRegras() {
    // A local static is initialized once, on the first call, even when several threads arrive
    // together. The returned reference stays valid until the program ends, and since the table is
    // const, client-specific behaviour has to go into the conditions.
    static const std::vector<TRegra> tabela = montaTabela();
    return tabela;
}
