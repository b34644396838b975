/*
 * Finds which complement codes a posting may carry and turns them into entries of a list model.
 * The rules are data: a posting is reduced to a few normalised fields, and one evaluator walks a
 * table of conditions, collecting the codes of the rules that hold, in table order. One table
 * serves the full choice, another the choice by source and entity type alone. The codes found are
 * then given to the loader, which takes each label from a catalogue that depends on the year and
 * stores the code beside it.
 */
#include "chart_of_accounts/ComplementoFonte.h"

#include "core/text/TextHelpers.h"

#include <QHash>
#include <QStandardItemModel>

#include <algorithm>
#include <set>
#include <vector>

namespace complementofonte {

namespace {

// Compares as numbers. A text that is not a number, the empty one included, is in no list: a rule
// that asks for sources then fails, while one that only excludes sources goes on.
bool Em(const QString& valor, const std::vector<int>& lista) {
    bool ok = false;
    const int n = valor.toInt(&ok);
    return ok && std::find(lista.begin(), lista.end(), n) != lista.end();
}

// An empty list of prefixes gives false. That suits exclusions, where no list means nothing is
// excluded; for required accounts the caller has to test for the empty list first.
bool ComecaCom(const QString& digitos, const std::vector<const char*>& prefixos) {
    return std::any_of(prefixos.begin(), prefixos.end(),
                       [&](const char* p) { return digitos.startsWith(QLatin1String(p)); });
}

// Kinds of posting, as flags: a rule names the kinds it holds for (none: every posting, whatever its
// kind).
constexpr unsigned R = 1, D = 2;

// What a posting offers the rules.
struct Lancamento {
    // PorFonte and PorFonteTipo fill these fields by position, so a change of order here must be
    // made in both.
    unsigned natureza; // R, D or 0 for any other
    QString uf;
    int ano;
    int tipoEntidade;
    QString fonte;  // the source's three digits after the first
    QString funcao; // the budget function's first two digits
    QString conta;  // the revenue nature or account, digits only
};

// One rule of a list: when every condition it gives holds (and, with `ou`, at least one of those
// alternatives too), it adds its codes. An alternative is a rule without codes.
struct Regra {
    // The tables name fields in the order declared here, as designated initialisers require; a
    // field moved or inserted must keep that order in each rule using it. A field left out keeps
    // its default, which sets no condition.
    unsigned natureza = 0;
    // Both ends are included: `ate` 2021 with `desde` 2022 in the next rule leaves neither a gap
    // nor an overlap.
    int desde = 0, ate = 9999; // exercises
    const char* uf = nullptr;
    int tipoEntidade = 0; // 0: any
    const char* funcao = nullptr;
    std::vector<int> fontes = {};         // the source is one of these
    std::vector<int> foraDe = {};         // ... none of these
    const char* prefixoFonte = nullptr;   // the source begins so
    std::vector<const char*> contas = {}; // the account's digits begin with one of these
    std::vector<const char*> foraContas = {};
    // Each alternative is tested with its own conditions, so it can narrow the exercises or the
    // state of the rule that holds it. Its chain number and codes are not looked at.
    std::vector<Regra> ou = {};
    // Rules of one chain (the same number, not 0) exclude each other: only the first that holds adds.
    int cadeia = 0;
    // May stay empty: in a chain, such a rule adds nothing but still stops the later ones. Up to
    // 2021, sources beginning with "97" get no codes this way, instead of reaching the general
    // rule at the end of the chain.
    std::vector<const char*> codigos = {};
};

// Conditions are joined by "and", and those left at their defaults are skipped. Chains are not
// considered here; Aplica handles them.
bool Vale(const Regra& r, const Lancamento& l) {
    // The kinds are bits, so R | D accepts either. A posting of kind 0 shares no bit with a rule
    // that names a kind and fails it, but passes rules without one.
    if (r.natureza != 0 && (r.natureza & l.natureza) == 0)
        return false;
    if (l.ano < r.desde || l.ano > r.ate)
        return false;
    if ((r.uf && l.uf != QLatin1String(r.uf)) || (r.tipoEntidade && l.tipoEntidade != r.tipoEntidade))
        return false;
    if (r.funcao && l.funcao != QLatin1String(r.funcao))
        return false;
    // Requirement and exclusion can stand together. The prefix below compares text instead of
    // numbers: with prefix "80" and 804 excluded, 800 to 803 pass and 804 does not.
    if ((!r.fontes.empty() && !Em(l.fonte, r.fontes)) || Em(l.fonte, r.foraDe))
        return false;
    if (r.prefixoFonte && !l.fonte.startsWith(QLatin1String(r.prefixoFonte)))
        return false;
    // An exclusion beats a match. Nature 13210401 begins with "1321", which the Union's list
    // accepts, yet the rule for "3101" rejects it because it also begins with "132104".
    if ((!r.contas.empty() && !ComecaCom(l.conta, r.contas)) || ComecaCom(l.conta, r.foraContas))
        return false;
    // The alternatives come on top of the conditions above and do not replace them: a rule from
    // 2023 whose alternative has no start year still begins in 2023.
    return r.ou.empty() || std::any_of(r.ou.begin(), r.ou.end(), [&](const Regra& a) { return Vale(a, l); });
}

// Table order is the order of the result, so moving a rule moves its codes in the list offered.
// Codes are appended as they come, with no check for one already given by another rule.
QStringList Aplica(const std::vector<Regra>& regras, const Lancamento& l) {
    QStringList codigos;
    std::set<int> cadeiasFeitas;
    for (const Regra& r : regras) {
        // A chain is closed only by a rule that held. One that failed its conditions leaves the
        // chain open for the next, so within a chain the specific rules must stand before the
        // general one.
        if ((r.cadeia && cadeiasFeitas.count(r.cadeia)) || !Vale(r, l))
            continue;
        if (r.cadeia)
            cadeiasFeitas.insert(r.cadeia);
        for (const char* c : r.codigos)
            codigos.append(QLatin1String(c));
    }
    return codigos;
}

// These lists are copied into the rule tables at start-up, in order of definition, so each must
// stay above the tables that name it. The nine codes here go with source 722: from 2025 in the
// full choice, from 2026 in the choice by source and entity type.
const std::vector<const char*> kPropag = {"2301", "2302", "2303", "2304", "2305",
                                          "2306", "2307", "2308", "2309"};
// Offered from 2022, whereas the next list starts in 2025. They are kept apart because a rule has
// one start year for all its codes; from 2025 both rules hold and the six codes follow each other.
const std::vector<const char*> kEmendaUniao = {"3110", "3111", "3120", "3121"};
const std::vector<const char*> kEmendaUniao2025 = {"3130", "3140"};
// The state's codes start in 2023, one year after the Union's first four.
const std::vector<const char*> kEmendaEstado = {"3210", "3211", "3220", "3221"};

// Revenue natures transferred by the Union, the state and municipalities.
const std::vector<const char*> kDaUniao = {"171", "241", "249", "1321"};
// "1321" stands in the lists of all three origins, so for such a nature the source decides. Source
// 621 in 2024 gets only "3201" of the three calamity codes, while source 749 with nature 13210101
// gets "3101", "3201" and "3202".
const std::vector<const char*> kDoEstado = {"172", "242", "1321"};
// Used for "3202" alone; no amendment rule refers to transfers from municipalities.
const std::vector<const char*> kDoMunicipio = {"173", "243", "1321"};

// clang-format off
// Sources that never carry a parliamentary amendment of the Union or of the state, in revenue and
// in expense (which adds 722 and 863).
const std::vector<int> kSemEmendaUniaoReceita = {
    500, 501, 502, 540, 541, 542, 543, 544, 545, 546, 550, 551, 552, 553, 571, 572, 574, 576, 621, 622,
    632, 633, 634, 701, 702, 705, 710, 718, 748, 750, 751, 753, 754, 755, 756, 757, 758, 760, 762, 800,
    801, 802, 803, 804, 860, 861, 862, 869, 880};
// In expense no nature is tested, so this list alone decides: a source missing from it is offered
// the Union's amendment codes. Source 600 is missing here but present in the state's list, so it
// gets "3110" and its companions and none of the "32" amendment codes.
const std::vector<int> kSemEmendaUniaoDespesa = {
    500, 501, 502, 540, 541, 542, 543, 544, 545, 546, 550, 551, 552, 553, 571, 572, 574, 576, 621, 622,
    632, 633, 634, 701, 702, 705, 710, 718, 722, 748, 750, 751, 753, 754, 755, 756, 757, 758, 760, 762,
    800, 801, 802, 803, 804, 860, 861, 862, 863, 869, 880};
// Not a copy of the Union's list: 621 is excluded there but not here, and 600 the other way round.
// A revenue of source 621 with a nature beginning with "172" therefore gets the state's amendment
// codes from 2023.
const std::vector<int> kSemEmendaEstadoReceita = {
    500, 501, 502, 540, 541, 542, 543, 544, 545, 546, 550, 551, 552, 553, 570, 572, 574, 600, 601, 602,
    603, 604, 622, 631, 633, 662, 700, 702, 704, 706, 707, 708, 709, 712, 713, 714, 718, 747, 750, 751,
    752, 753, 755, 756, 757, 758, 760, 762, 800, 801, 802, 803, 804, 860, 861, 862, 869, 880, 898};
// Expense of source 571 shows the effect: the Union's list excludes it and this one does not, so
// it gets "0000" alone in 2022, and "0000", "3210", "3211", "3220" and "3221" in 2023.
const std::vector<int> kSemEmendaEstadoDespesa = {
    500, 501, 502, 540, 541, 542, 543, 544, 545, 546, 550, 551, 552, 553, 570, 572, 574, 600, 601, 602,
    603, 604, 622, 631, 633, 662, 700, 702, 704, 706, 707, 708, 709, 712, 713, 714, 718, 722, 747, 750,
    751, 752, 753, 755, 756, 757, 758, 760, 762, 800, 801, 802, 803, 804, 860, 861, 862, 863, 869, 880,
    898};
// The lists of the choice by source and entity type lack 545, 546 and 762.
const std::vector<int> kSemEmendaUniaoTipo = {
    500, 501, 502, 540, 541, 542, 543, 544, 550, 551, 552, 553, 571, 572, 574, 576, 621, 622, 632, 633,
    634, 701, 702, 705, 710, 718, 722, 748, 750, 751, 753, 754, 755, 756, 757, 758, 760, 800, 801, 802,
    803, 804, 860, 861, 862, 863, 869, 880};
// The shorter lists change the result: source 545 in 2025 gets "0000", "5001" and the amendment
// codes of Union and state here, but only "0000" and "5001" as an expense in PorFonte. Changes to
// the expense lists do not reach these.
const std::vector<int> kSemEmendaEstadoTipo = {
    500, 501, 502, 540, 541, 542, 543, 544, 550, 551, 552, 553, 570, 572, 574, 600, 601, 602, 603, 604,
    622, 631, 633, 662, 700, 702, 704, 706, 707, 708, 709, 712, 713, 714, 718, 722, 747, 750, 751, 752,
    753, 755, 756, 757, 758, 760, 800, 801, 802, 803, 804, 860, 861, 862, 863, 869, 880, 898};

// The pension sources of a pension fund count as its executive's and legislature's plans.
const Regra kPrevidencia = {.tipoEntidade = 8, .fontes = {500, 501, 502}};

// Revenues of a Union parliamentary amendment: a Union transfer outside the sources that never
// carry one, or one of the pairs of nature and source named here.
const std::vector<Regra> kReceitaEmendaUniao = {
    {.foraDe = kSemEmendaUniaoReceita, .contas = kDaUniao},
    {.fontes = {700}, .contas = {"132"}},
    {.desde = 2023, .fontes = {621}, .contas = {"2411519"}},
    {.desde = 2023, .fontes = {706}, .contas = {"1321020", "1321010"}},
    {.desde = 2023, .fontes = {660}, .contas = {"1321010"}},
    {.desde = 2025, .fontes = {600}, .contas = {"192299"}},
    {.desde = 2025, .uf = "MS", .fontes = {602, 660}, .contas = {"19220111"}},
    {.desde = 2025, .fontes = {706}, .contas = {"242150"}},
};
// Alternatives for the state's amendments; one that holds is enough. The named pairs can admit a
// source the first line excludes: 706 is in the exclusion list, yet with nature 13210201 it passes
// through its own pair. The rule using them starts in 2023, and so do the alternatives without a
// year.
const std::vector<Regra> kReceitaEmendaEstado = {
    {.foraDe = kSemEmendaEstadoReceita, .contas = kDoEstado},
    {.desde = 2024, .fontes = {621}, .contas = {"172350"}},
    {.fontes = {621}, .contas = {"2421500"}},
    {.desde = 2023, .fontes = {706}, .contas = {"1321020", "1321010"}},
    {.desde = 2023, .fontes = {710}, .contas = {"1321020"}},
    {.desde = 2023, .fontes = {621}, .contas = {"1321020", "1321010"}},
};
// The rule using this opens chain 2, ahead of the pension codes "1111" and "1121". In 2022, entity
// type 8 with source 500 and a nature beginning with "111" gets "0000", "1001", "1002", "2111" and
// "2121": the first pension pair is shut out by the chain, the second is outside it. With nature
// 1215 no earlier rule of the chain holds, and "1111" and "1121" are offered.
const std::vector<Regra> kReceitaEnsinoSaude = {
    {.fontes = {500, 502},
     .contas = {"111", "95", "171151", "171152", "172953", "172150", "172151", "172152", "132101"}},
    {.fontes = {711}},
    {.fontes = {500, 502}, .contas = {"171961", "171962"}},
};

// The complements by source, exercise, state, entity type, budget function and revenue nature, in
// the order they are offered. Up to 2021 the source alone decides, first rule that holds.
const std::vector<Regra> kPorFonte = {
    {.ate = 2021, .fontes = {410}, .cadeia = 1, .codigos = {"1111", "1121", "1123", "0000"}},
    {.ate = 2021, .fontes = {420}, .cadeia = 1, .codigos = {"2111", "2121", "2123", "0000"}},
    {.ate = 2021, .fontes = {550}, .cadeia = 1, .codigos = {"3110"}},
    {.ate = 2021, .fontes = {940}, .cadeia = 1, .codigos = {"0000", "3110", "3120"}},
    {.ate = 2021, .uf = "RS", .prefixoFonte = "2", .cadeia = 1, .codigos = {"0000", "3110", "3120"}},
    {.ate = 2021, .prefixoFonte = "97", .cadeia = 1},
    {.ate = 2021, .cadeia = 1, .codigos = {"0000", "3110", "3120"}},

    {.natureza = R, .desde = 2022, .codigos = {"0000"}},
    {.natureza = D, .desde = 2022, .foraDe = {722}, .codigos = {"0000"}},
    // From 2025, in revenue and expense alike.
    {.natureza = R | D, .desde = 2025, .fontes = {722}, .codigos = kPropag},
    {.natureza = R | D, .desde = 2025, .foraDe = {804}, .prefixoFonte = "80", .codigos = {"2211"}},
    {.natureza = R | D, .desde = 2025, .fontes = {802, 804}, .codigos = {"1111", "1121", "2111", "2121"}},
    {.natureza = R, .desde = 2025, .fontes = {545}, .contas = {"1715", "1751", "171956"},
     .codigos = {"5001"}},
    {.natureza = D, .desde = 2025, .fontes = {545}, .codigos = {"5001"}},

    // Revenue.
    {.natureza = R, .desde = 2024,
     .fontes = {503, 551, 552, 600, 601, 602, 603, 660, 631, 700, 706, 711, 747, 749, 759},
     .contas = kDaUniao, .foraContas = {"132104"}, .codigos = {"3101"}},
    {.natureza = R, .desde = 2025, .uf = "MS", .fontes = {602, 660}, .contas = {"19220111"},
     .codigos = {"3101"}},
    {.natureza = R, .desde = 2025, .fontes = {706}, .contas = {"242150"}, .codigos = {"3101"}},
    {.natureza = R, .desde = 2024, .fontes = {576, 621, 632, 661, 701, 710, 748, 749, 759},
     .contas = kDoEstado, .codigos = {"3201"}},
    {.natureza = R, .desde = 2024, .fontes = {501, 622, 633, 662, 702, 703, 749, 759},
     .contas = kDoMunicipio, .codigos = {"3202"}},
    {.natureza = R, .desde = 2022, .fontes = {540, 541, 542}, .contas = {"1715", "1751", "1321"},
     .codigos = {"1070"}},
    {.natureza = R, .desde = 2025, .fontes = {540}, .contas = {"192251"}, .codigos = {"1070"}},
    {.natureza = R, .desde = 2025, .fontes = {540, 543, 546},
     .contas = {"171553", "132999", "192251", "1321"}, .codigos = {"1070"}},
    {.natureza = R, .desde = 2026, .fontes = {540, 546},
     .contas = {"171553", "132999", "192251", "175150", "1321"}, .codigos = {"1071", "1072"}},
    {.natureza = R, .desde = 2022, .ou = kReceitaEmendaUniao, .codigos = kEmendaUniao},
    {.natureza = R, .desde = 2025, .ou = kReceitaEmendaUniao, .codigos = kEmendaUniao2025},
    {.natureza = R, .desde = 2023, .ou = kReceitaEmendaEstado, .codigos = kEmendaEstado},
    {.natureza = R, .desde = 2022, .ou = kReceitaEnsinoSaude, .cadeia = 2, .codigos = {"1001", "1002"}},
    {.natureza = R, .desde = 2022, .fontes = {718}, .contas = {"171961", "171962"}, .cadeia = 2,
     .codigos = {"1001"}},
    {.natureza = R, .desde = 2022, .ou = {{.fontes = {800}}, kPrevidencia}, .cadeia = 2,
     .codigos = {"1111", "1121"}},
    {.natureza = R, .desde = 2024, .uf = "MS", .fontes = {500}, .contas = {"19229901"},
     .codigos = {"1002"}},
    {.natureza = R, .desde = 2025, .uf = "RN", .fontes = {500}, .contas = {"192299"}, .codigos = {"1002"}},
    {.natureza = R, .desde = 2024, .fontes = {500, 501, 880}, .codigos = {"1010"}},
    {.natureza = R, .desde = 2022, .ou = {{.fontes = {801}}, kPrevidencia}, .codigos = {"2111", "2121"}},
    {.natureza = R, .desde = 2024, .ate = 2024, .uf = "MS", .fontes = {660}, .contas = {"1922"},
     .codigos = {"3110"}},

    // Expense.
    {.natureza = D, .desde = 2022, .funcao = "12", .fontes = {500, 502}, .codigos = {"1001"}},
    {.natureza = D, .desde = 2022, .funcao = "10", .fontes = {500, 502}, .codigos = {"1002"}},
    {.natureza = D, .desde = 2022, .funcao = "12", .fontes = {718}, .codigos = {"1001"}},
    {.natureza = D, .desde = 2022, .fontes = {711}, .codigos = {"1001", "1002"}},
    {.natureza = D, .desde = 2022, .fontes = {540, 541, 542, 543}, .codigos = {"1070"}},
    {.natureza = D, .desde = 2025, .fontes = {546}, .codigos = {"1070"}},
    {.natureza = D, .desde = 2026, .fontes = {540, 546}, .codigos = {"1071", "1072"}},
    {.natureza = D, .desde = 2024, .fontes = {500, 501, 880}, .codigos = {"1010"}},
    {.natureza = D, .desde = 2024,
     .fontes = {503, 551, 552, 553, 569, 660, 700, 706, 711, 747, 749, 759, 600, 601, 602, 603},
     .codigos = {"3101"}},
    {.natureza = D, .desde = 2024, .fontes = {576, 621, 632, 661, 701, 710, 748, 749, 759},
     .codigos = {"3201"}},
    {.natureza = D, .desde = 2024, .fontes = {501, 622, 633, 662, 702, 703, 749, 759}, .codigos = {"3202"}},
    {.natureza = D, .desde = 2022, .ou = {{.fontes = {800}}, kPrevidencia}, .codigos = {"1111", "1121"}},
    {.natureza = D, .desde = 2022, .ou = {{.fontes = {801}}, kPrevidencia}, .codigos = {"2111", "2121"}},
    {.natureza = D, .desde = 2022, .foraDe = kSemEmendaUniaoDespesa, .codigos = kEmendaUniao},
    {.natureza = D, .desde = 2025, .foraDe = kSemEmendaUniaoDespesa, .codigos = kEmendaUniao2025},
    {.natureza = D, .desde = 2023, .foraDe = kSemEmendaEstadoDespesa, .codigos = kEmendaEstado},
};

// The complements by source and entity type alone, from 2022.
const std::vector<Regra> kPorFonteTipo = {
    {.codigos = {"0000"}},
    {.desde = 2026, .fontes = {722}, .codigos = kPropag},
    {.desde = 2025, .foraDe = {804}, .prefixoFonte = "80", .codigos = {"2211"}},
    {.desde = 2025, .fontes = {804}, .codigos = {"1111", "1121", "2111", "2121"}},
    {.desde = 2025, .fontes = {545}, .codigos = {"5001"}},
    {.desde = 2024, .fontes = {500, 501, 880}, .codigos = {"1010"}},
    {.desde = 2024, .fontes = {551, 552, 660, 700, 706, 711, 747, 749, 759, 600, 601, 602, 603},
     .codigos = {"3101"}},
    {.desde = 2024, .fontes = {576, 621, 632, 661, 701, 710, 748, 749, 759}, .codigos = {"3201"}},
    {.desde = 2024, .fontes = {501, 622, 633, 662, 702, 703, 749, 759}, .codigos = {"3202"}},
    {.fontes = {500, 502, 711}, .codigos = {"1001", "1002"}},
    {.fontes = {718}, .codigos = {"1001"}},
    {.fontes = {540, 541, 542, 543}, .codigos = {"1070"}},
    {.desde = 2025, .fontes = {546}, .codigos = {"1070"}},
    {.desde = 2026, .fontes = {540, 546}, .codigos = {"1071", "1072"}},
    {.ou = {{.fontes = {800}}, kPrevidencia},
     .codigos = {"1111", "1121", "1122", "1123", "1124", "1125", "1131", "1132", "1141", "1151"}},
    {.ou = {{.fontes = {801}}, kPrevidencia},
     .codigos = {"2111", "2121", "2122", "2123", "2124", "2125", "2131", "2132", "2141", "2151"}},
    {.foraDe = kSemEmendaUniaoTipo, .codigos = kEmendaUniao},
    {.desde = 2025, .foraDe = kSemEmendaUniaoTipo, .codigos = kEmendaUniao2025},
    {.desde = 2023, .foraDe = kSemEmendaEstadoTipo, .codigos = kEmendaEstado},
};
// clang-format on

bool FonteEmBranco(const QString& fonte) {
    // An input mask left empty may still hold its points and blanks, so "  .   " counts as blank.
    // The copy is needed because `remove` changes the string it is called on.
    return QString(fonte).remove(QLatin1Char('.')).trimmed().isEmpty();
}

} // namespace

// Gives the codes in the order they are offered. An expense in 2024 of function 12 and source
// 1.500, for an entity type other than 8, gets "0000", "1001" and "1010". Rules with later start
// years add to the earlier ones: expense of source 540 has "0000" and "1070" in 2025, and also
// "1071" and "1072" in 2026.
QStringList PorFonte(const QString& uf, int ano, const QString& fonte, const QString& natureza,
                     const QString& funcao, const QString& conta, int tipoEntidade) {
    // Without this test a blank source would still get codes, since rules that name no source, or
    // only exclude some, hold for it.
    if (FonteEmBranco(fonte))
        return {};
    // Only exactly "R" and "D" are known kinds. Any other text becomes 0, which still works up to
    // 2021, where the rules name no kind, but gives an empty list from 2022, where all of them do.
    const unsigned n = natureza == QLatin1String("R") ? R : natureza == QLatin1String("D") ? D : 0;
    // The first digit of the source is skipped: "1.500.0000" is reduced to "15000000" and then to
    // "500". The rules compare these three digits, never the whole source.
    return Aplica(kPorFonte, {n, uf, ano, tipoEntidade, SomenteNumeros(fonte).mid(1, 3),
                              SomenteNumeros(funcao).left(2), SomenteNumeros(conta)});
}

// Takes no kind, state, function or account. For source 800 in 2022 the result is "0000" and the
// ten codes from "1111" to "1151"; from 2025 "2211" comes in between.
QStringList PorFonteTipo(int ano, const QString& fonte, int tipo) {
    // The year has to be tested here because the first rule of the table has no start year and
    // would offer "0000" for earlier exercises too.
    if (FonteEmBranco(fonte) || ano < 2022)
        return {};
    // The fields without a value are passed empty, so a rule added to this table must not ask for
    // a kind, state, function or account: it would never hold.
    return Aplica(kPorFonteTipo, {0, QString(), ano, tipo, SomenteNumeros(fonte).mid(1, 3), {}, {}});
}

namespace {

// Labels by code. A code added to a rule table needs a row here as well, or Texto returns an empty
// string and Carrega appends an entry without a label.
const QHash<QString, QString>& Catalogo() {
    // Filled once, on the first call, and shared afterwards; the language makes this
    // initialisation safe between threads.
    static const QHash<QString, QString> catalogo = [] {
        const char* const linhas[][2] = {
            {"0000", "0000-Não se Aplica"},
            {"1001", "1001-Identificação das despesas com manutenção e desenvolvimento do ensino"},
            {"1002", "1002-Identificação das despesas com ações e serviços públicos de saúde"},
            {"1010", "1010-Identificação das despesas custeadas com os recursos decorrentes da postergação "
                     "do pgto. da dívida com a União em razão de calamidade pública."},
            {"1070", "1070-Identificação do percentual aplicado no pagamento da remuneração dos "
                     "profissionais da educação básica em efetivo exercício"},
            {"1071", "1071-Identificação do percentual aplicado na criação de matrículas em tempo integral "
                     "na educação básica em efetivo exercício"},
            {"1072", "1072-Identificação do percentual aplicado simultaneamente na remuneração dos "
                     "profissionais da educação básica em efetivo exercício e na criação de matrículas em "
                     "tempo integral na educação básica"},
            {"1111", "1111-Benefícios previdenciários - Poder Executivo – Fundo em Capitalização (Plano "
                     "Previdenciário)"},
            {"1121", "1121-Benefícios previdenciários - Poder Legislativo – Fundo em Capitalização (Plano "
                     "Previdenciário)"},
            {"1122", "1122-Benefícios previdenciários - Tribunal de Contas – Fundo em Capitalização (Plano "
                     "Previdenciário)"},
            {"1123", "1123-Benefícios previdenciários - Tribunal de Contas dos Municípios – Fundo em "
                     "Capitalização (Plano Previdenciário)"},
            {"1124", "1124-Benefícios previdenciários - Ministério Público de Contas – Fundo em "
                     "Capitalização (Plano Previdenciário)"},
            {"1125", "1125-Benefícios previdenciários - Ministério Público de Contas dos Municípios – Fundo "
                     "em Capitalização (Plano Previdenciário)"},
            {"1131", "1131-Benefícios previdenciários - Tribunal de Justiça – Fundo em Capitalização (Plano "
                     "Previdenciário)"},
            {"1132", "1132-Benefícios previdenciários - Tribunal de Justiça Militar – Fundo em Capitalização "
                     "(Plano Previdenciário)"},
            {"1141", "1141-Benefícios previdenciários - Ministério Público – Fundo em Capitalização (Plano "
                     "Previdenciário)"},
            {"1151", "1151-Benefícios previdenciários - Defensoria Pública - Fundo em Capitalização (Plano "
                     "Previdenciário)"},
            {"2111",
             "2111-Benefícios previdenciários - Poder Executivo - Fundo em Repartição (Plano Financeiro)"},
            {"2121",
             "2121-Benefícios previdenciários - Poder Legislativo - Fundo em Repartição (Plano Financeiro)"},
            {"2122",
             "2122-Benefícios previdenciários - Tribunal de Contas - Fundo em Repartição (Plano Financeiro)"},
            {"2123", "2123-Benefícios previdenciários - Tribunal de Contas dos Municípios - Fundo em "
                     "Repartição (Plano Financeiro)"},
            {"2124", "2124-Benefícios previdenciários - Ministério Público de Contas - Fundo em Repartição "
                     "(Plano Financeiro)"},
            {"2125", "2125-Benefícios previdenciários - Ministério Público de Contas dos Municípios - Fundo "
                     "em Repartição (Plano Financeiro)"},
            {"2131", "2131-Benefícios previdenciários - Tribunal de Justiça - Fundo em Repartição (Plano "
                     "Financeiro)"},
            {"2132", "2132-Benefícios previdenciários - Tribunal de Justiça Militar - Fundo em Repartição "
                     "(Plano Financeiro)"},
            {"2141",
             "2141-Benefícios previdenciários - Ministério Público - Fundo em Repartição (Plano Financeiro)"},
            {"2151",
             "2151-Benefícios previdenciários - Defensoria Pública - Fundo em Repartição (Plano Financeiro)"},
            {"2211", "2211-Benefícios previdenciários -Militares SPSM."},
            {"2301", "2301-Identificação das despesas com implementação e expansão de matrículas da educação "
                     "profissional técnica de nível médio – Propag"},
            {"2302", "2302-Identificação dos investimentos em infraestrutura para universalização do ensino "
                     "infantil – Propag"},
            {"2303", "2303-Identificação dos investimentos em infraestrutura para universalização da "
                     "educação em tempo integral – Propag"},
            {"2304", "2304-Identificação dos investimentos em adaptação às mudanças climáticas – Propag "},
            {"2305", "2305-Identificação dos investimentos em universidades estaduais – Propag"},
            {"2306", "2306-Identificação dos investimentos em saneamento – Propag"},
            {"2307", "2307-Identificação dos investimentos em habitação – Propag"},
            {"2308", "2308-Identificação dos investimentos em transportes – Propag"},
            {"2309", "2309-Identificação dos investimentos em segurança pública – Propag "},
            {"3101",
             "3101-Identificação das transferências da União para enfrentamento à calamidade pública."},
            {"3110", "3110-Transf.União Emenda Parlam. individual"},
            {"3111", "3111-Transf.União Emenda Parlam. individual-Calamidade Pública"},
            {"3120", "3120-Transf.União Emenda Parlam. bancada"},
            {"3121", "3121-Transf.União Emenda Parlam. bancada-Calamidade Pública"},
            {"3130", "3130-Transf.União Emenda Parlam. comissão"},
            {"3140", "3140-Transf.União Emenda Parlam. relator"},
            {"3201",
             "3201-Identificação das transferências do Estado para enfrentamento à calamidade pública."},
            {"3202", "3202-Identificação das transferências de municípios e de demais instituições para "
                     "enfrentamento à calamidade pública."},
            {"3210", "3210-Transf.Estados Emenda Parlam. individual"},
            {"3211", "3211-Transf.Estados Emenda Parlam. individual-Calamidade Pública"},
            {"3220", "3220-Transf.Estados Emenda Parlam. bancada"},
            {"3221", "3221-Transf.Estados Emenda Parlam. bancada-Calamidade Pública"},
            {"5001", "5001-Identificação das receitas de compensação de precatórios com dívida ativa - Art. "
                     "105 ADCT - CF, de 1988."},

        };
        QHash<QString, QString> h;
        // The labels hold accented letters, so they are decoded as UTF-8. Each label repeats its
        // code in front, because the list shows the label alone. Were a code entered twice, the
        // later row would win.
        for (const auto& l : linhas)
            h.insert(QString::fromUtf8(l[0]), QString::fromUtf8(l[1]));
        return h;
    }();
    return catalogo;
}

// The pension rows as they read before the national complements of 2022.
const QHash<QString, QString>& CatalogoAntigo() {
    // Holds just the codes whose wording differs. "0000", "3110" and "3120", which the rules up to
    // 2021 also give, are read from the main catalogue.
    static const QHash<QString, QString> catalogo{
        {QStringLiteral("1111"), QStringLiteral("1111-Plano Previdênciario - Poder Executivo")},
        {QStringLiteral("1121"), QStringLiteral("1121-Plano Previdênciario - Poder Legislativo")},
        {QStringLiteral("1123"),
         QStringLiteral("1123-Plano Previdênciario - Tribunal de Contas dos Municípios")},
        {QStringLiteral("2111"), QStringLiteral("2111-Plano Financeiro - Poder Executivo")},
        {QStringLiteral("2121"), QStringLiteral("2121-Plano Financeiro - Poder Legislativo")},
        {QStringLiteral("2123"), QStringLiteral("2123-Plano Financeiro - Tribunal de Contas dos Municípios")},
    };
    return catalogo;
}

} // namespace

// The label depends on the year first: "1111" reads "Plano Previdênciario - Poder Executivo" after
// its code in 2021, and has the longer wording of the main catalogue from 2022. An unknown code
// gives an empty text.
QString Texto(const QString& codigo, int ano, bool receita) {
    // The test for the key lets codes without an older wording fall through to the lookups below.
    if (ano < 2022 && CatalogoAntigo().contains(codigo))
        return CatalogoAntigo().value(codigo);
    // The revenue label differs from the catalogue row only in the blanks around the last hyphen;
    // in expense the row is used as it stands.
    if (receita && codigo == QLatin1String("3211"))
        return QStringLiteral("3211-Transf.Estados Emenda Parlam. individual - Calamidade Pública");
    return Catalogo().value(codigo);
}

// The value stored for "not applicable" is a single zero, while the label keeps four. Whoever
// looks an entry up by its stored value must search for "0", not "0000".
QString Valor(const QString& codigo) {
    return codigo == QLatin1String("0000") ? QStringLiteral("0") : codigo;
}

// Replaces the whole content of the model, keeping the order of `codigos`. Year and kind affect
// the labels only; the choice of codes has been made by the caller. A null model is ignored.
void Carrega(QStandardItemModel* lista, const QStringList& codigos, int ano, bool receita) {
    if (!lista)
        return;
    // Deletes the earlier items and also the header texts, so a caller that wants headers must set
    // them after this call. An empty list of codes leaves the model empty.
    lista->clear();
    for (const QString& codigo : codigos) {
        auto* item = new QStandardItem(Texto(codigo, ano, receita));
        // The code travels beside the label in the user role, so a selection can be read back
        // without cutting the label apart.
        item->setData(Valor(codigo), Qt::UserRole);
        // The model takes ownership of the item here, so it must not be deleted by this function.
        lista->appendRow(item);
    }
}

} // namespace complementofonte
