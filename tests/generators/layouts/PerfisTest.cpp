/*
 * Checks the layout profiles of the 2024, 2025 and 2026 exercises against rows written out by
 * hand, and the month rules that pick the default layouts and their period. The rows sit in shared
 * blocks that junta chains into one list per exercise, so the order of the blocks is part of what
 * is tested. confere walks a profile and its list by index: key, file and annual flag come from
 * the profile, box and screen group from the catalogue item found by that key. The counts in the
 * selection test follow from the same rows, so adding a row means changing them too.
 */
#include "generators/2024/dmGerador2024.h"
#include "generators/2025/dmGerador2025.h"
#include "generators/2026/dmGerador2026.h"
#include "generators/common/Execucao.h"

#include <gtest/gtest.h>

namespace {

// The run-order tables of the three exercises, written out: key, file, box, screen group.
struct Linha {
    const char* chave;
    // Spelled out because no single rule derives it from the key: ppa gives PPA.xml, while
    // RolContratos keeps its case in RolContratos.xml.
    const char* arquivo;
    // Also spelled out: the prefix is not the same throughout, as histempenho has the box
    // chhistempenho.
    const char* caixa;
    TGrupoTela grupo;
};
constexpr auto C = TGrupoTela::Contabil, K = TGrupoTela::Contratos, O = TGrupoTela::Obras,
               S = TGrupoTela::Consorcios, R = TGrupoTela::ContaCorrente;

// These 29 rows open the list of the three exercises, so a change here moves the expected index of
// the rows that follow in all of them.
const std::vector<Linha> kAte23 = {
    {"BalanceteVerificacao", "BALANCETEVERIFICACAO.xml", "ckBalanceteVerificacao", C},
    {"ppa", "PPA.xml", "ckppa", C},
    {"ppaprog", "PPAPROG.xml", "ckppaprog", C},
    {"ldo", "LDO.xml", "ckldo", C},
    {"ldoprog", "LDOPROG.xml", "ckldoprog", C},
    {"loa", "LOA.xml", "ckloa", C},
    {"loaatz", "LOAATZ.xml", "ckloaatz", C},
    {"dadosloa", "DADOSLOA.xml", "ckdadosloa", C},
    {"loaprog", "LOAPROG.xml", "ckloaprog", C},
    {"orgao", "ORGAO.xml", "ckorgao", C},
    {"uor", "UOR.xml", "ckuor", C},
    {"prativoe", "PRATIVOE.xml", "ckprativoe", C},
    {"receitap", "RECEITAP.xml", "ckreceitap", C},
    {"despesaf", "DESPESAF.xml", "ckdespesaf", C},
    {"ppaatz", "PPAATZ.xml", "ckppaatz", C},
    {"ppaprogatz", "PPAPROGATZ.xml", "ckppaprogatz", C},
    {"ldoatz", "LDOATZ.xml", "ckldoatz", C},
    {"ldoprogatz", "LDOPROGATZ.xml", "ckldoprogatz", C},
    {"progext", "PROGEXT.xml", "ckprogext", C},
    {"orgaoext", "ORGAOEXT.xml", "ckorgaoext", C},
    {"uniextra", "UNIEXTRA.xml", "ckuniextra", C},
    {"projextr", "PROJEXTR.xml", "ckprojextr", C},
    {"cddr", "CDDR.xml", "ckcddr", C},
    {"credfor", "CREDFOR.xml", "ckcredfor", C},
    {"cig", "CIG.xml", "ckcig", C},
    {"histempenho", "HISTEMPENHO.xml", "chhistempenho", C},
    {"rolresp", "ROLRESP.xml", "ckrolresp", C},
    {"balancont", "BALANCONT.xml", "ckbalancont", C},
    {"idconsorcio", "IDCONSORCIO.xml", "ckidconsorcio", C},
};
// Joined from 2025 on. Its conciban row is the one the default selection leaves out.
const std::vector<Linha> kConvenios = {
    {"convenio", "CONVENIO.xml", "ckconvenio", C},
    {"aditiconv", "ADITICONV.xml", "ckaditiconv", C},
    {"fontesconv", "FONTESCONV.xml", "ckfontesconv", C},
    {"conciban", "CONCIBAN.xml", "ckconciban", C},
};
const std::vector<Linha> kConsorciosECorrente = {
    {"entescon", "ENTESCON.xml", "ckentescon", S},    {"balverf", "BALVERF.xml", "ckbalverf", S},
    {"balexor", "BALEXOR.xml", "ckbalexor", S},       {"balexod", "BALEXOD.xml", "ckbalexod", S},
    {"balancorr", "BALANCORR.xml", "ckbalancorr", R},
};
const Linha kRolContratos{"RolContratos", "RolContratos.xml", "ckRolContratos", K};
const Linha kAcompContratos{"AcompanhamentoContratos", "AcompanhamentoContratos.xml",
                            "ckAcompanhamentoContratos", K};
const Linha kSituacao{"SituacaoContrato", "SituacaoContrato.xml", "ckSituacaoContrato", K};
const Linha kFiscal{"FiscalGestor", "FiscalGestor.xml", "ckFiscalGestor", K};
const Linha kExoneracao{"ExoneracaoFiscal", "ExoneracaoFiscal.xml", "ckExoneracaoFiscal", K};
const std::vector<Linha> kObras = {
    {"RolObras", "RolObras.xml", "ckRolObras", O},
    {"AcompanhamentoObras", "AcompanhamentoObras.xml", "ckAcompanhamentoObras", O},
    {"RespTecnico", "RespTecnico.xml", "ckRespTecnico", O},
};
const Linha kFontesTransf{"fontestransf", "FONTESTRANSF.xml", "ckfontestransf", C};

// Copies the blocks in the order given and removes no duplicates, so a row listed in two blocks
// would show up as a size mismatch in confere.
std::vector<Linha> junta(std::initializer_list<std::vector<Linha>> partes) {
    std::vector<Linha> r;
    for (const auto& p : partes)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

// Eleven keys. The updates (ppaatz, ldoatz, loaatz and the like) are not among them, so they stay
// selectable outside January.
const QStringList kAnuais{"ppa",   "ppaprog", "ldo",      "ldoprog",  "loa",     "loaprog",
                          "orgao", "uor",     "prativoe", "receitap", "despesaf"};

// With regraAnual false, the annual flag is expected to be off for the whole profile, even for the
// keys in kAnuais; that is the 2024 case.
void confere(const TPerfilExercicio& p, const std::vector<Linha>& tabela, bool regraAnual) {
    // Stops here on a size mismatch, because the loop indexes p.layouts by the positions of
    // tabela. An ASSERT leaves confere alone: the calling test goes on with the next exercise.
    ASSERT_EQ(p.layouts.size(), tabela.size()) << p.nome.toStdString();
    for (size_t i = 0; i < tabela.size(); ++i) {
        SCOPED_TRACE(p.nome.toStdString() + " " + tabela[i].chave);
        EXPECT_EQ(p.layouts[i].chave, QString::fromLatin1(tabela[i].chave));
        EXPECT_EQ(p.layouts[i].arquivo, QString::fromLatin1(tabela[i].arquivo));
        const TItemCatalogo* item = ItemCatalogo(p.layouts[i].chave);
        // Guards the two dereferences below. A key missing from the catalogue ends this profile's
        // check, including the rows after it and the closing keys.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->caixa, QString::fromLatin1(tabela[i].caixa));
        EXPECT_EQ(item->grupo, tabela[i].grupo);
        EXPECT_EQ(p.layouts[i].anual, regraAnual && kAnuais.contains(p.layouts[i].chave));
    }
    EXPECT_EQ(p.chavesFechamento, (QStringList{"balancont", "balancorr"}));
}

TEST(Perfis, RunOrderOfEachExercise) {
    // 29 + 5 + 2 + 3 = 39 rows: no kConvenios block, and two contract rows against three in 2025
    // and five in 2026.
    confere(TdmGerador2024::Perfil2024(),
            junta({kAte23, kConsorciosECorrente, {kRolContratos, kAcompContratos}, kObras}), false);
    confere(
        TdmGerador2025::Perfil2025(),
        junta(
            {kAte23, kConvenios, kConsorciosECorrente, {kRolContratos, kAcompContratos, kSituacao}, kObras}),
        true);
    confere(TdmGerador2026::Perfil2026(),
            junta({kAte23,
                   kConvenios,
                   kConsorciosECorrente,
                   {kRolContratos, kAcompContratos, kSituacao, kFiscal, kExoneracao},
                   kObras,
                   {kFontesTransf}}),
            true);
    EXPECT_EQ(TdmGerador2026::Perfil2026().linhasExtrasSelecao,
              (QStringList{"TodosConsorcio", "TodosContaCorrente"}));
    EXPECT_TRUE(TdmGerador2025::Perfil2025().linhasExtrasSelecao.isEmpty());
}

// The layouts not built yet, per exercise: they are reported as not generated; every other layout
// of the profile has its writer.
TEST(Perfis, WritersBuiltPerExercise) {
    // Returns the keys whose definicao is empty, joined by commas, so a failure names the layouts
    // concerned instead of giving a count.
    const auto semEscritor = [](const TPerfilExercicio& p) {
        QStringList r;
        for (const TEntradaLayout& e : p.layouts)
            if (!e.definicao)
                r << e.chave;
        return r.join(u',').toStdString();
    };
    const auto lista = [](const QStringList& l) { return l.join(u',').toStdString(); };
    // An empty list means that each layout of the profile has its writer. A layout added without
    // one must be named in the braces, in profile order.
    EXPECT_EQ(semEscritor(TdmGerador2024::Perfil2024()), lista({}));
    EXPECT_EQ(semEscritor(TdmGerador2025::Perfil2025()), lista({}));
    EXPECT_EQ(semEscritor(TdmGerador2026::Perfil2026()), lista({}));
}

// The default selection (screen on opening, and the headless driver without --layouts): every
// layout but the bank reconciliation, the annual ones only in January.
TEST(Perfis, DefaultSelectionOfTheMonth) {
    const TPerfilExercicio& p = TdmGerador2026::Perfil2026();
    const QStringList janeiro = SelecaoPadrao(p, 1), marco = SelecaoPadrao(p, 3);
    // The 2026 list has 29 + 4 + 5 + 5 + 3 + 1 = 47 rows; without conciban, 46 remain.
    EXPECT_EQ(janeiro.size(), 46);
    EXPECT_FALSE(janeiro.contains("conciban"));
    // 46 - 11 = 35 in March, when the annual layouts drop out.
    EXPECT_EQ(marco.size(), 46 - kAnuais.size());
    for (const QString& a : kAnuais)
        EXPECT_FALSE(marco.contains(a)) << a.toStdString();
    // March of 2024 keeps its 39 rows: the profile has neither conciban nor a layout flagged as
    // annual.
    EXPECT_EQ(SelecaoPadrao(TdmGerador2024::Perfil2024(), 3).size(), 39);
}

TEST(Perfis, MonthTextAndPeriod) {
    // Two ASCII digits from 01 to 13 are accepted. The last text is 12 in Arabic-Indic digits,
    // which QChar::isDigit would let through but NumeroMes must refuse.
    const struct {
        const char* texto;
        int mes;
    } casos[] = {{"01", 1}, {"12", 12}, {"13", 13}, {"00", 0}, {"14", 0},
                 {"+1", 0}, {"1", 0},   {" 1", 0},  {"", 0},   {"١٢", 0}};
    // value_or(0) folds a refused text into 0, which is why the refused cases carry month 0.
    for (const auto& c : casos)
        EXPECT_EQ(NumeroMes(QString::fromUtf8(c.texto)).value_or(0), c.mes) << c.texto;
    const TPedidoGeracao fev = PedidoDoMes(2024, 2);
    EXPECT_EQ(fev.dtIni, QDate(2024, 2, 1));
    // 2024 is a leap year, so the period must end on the 29th.
    EXPECT_EQ(fev.dtFim, QDate(2024, 2, 29));
    // The texts are indexed from zero: month 2 is at position 1, and the closing month 13 at
    // position 12.
    EXPECT_EQ(TextosMeses().at(fev.mes - 1), "02 - FEVEREIRO");
    const TPedidoGeracao fecha = PedidoDoMes(2026, 13);
    EXPECT_EQ(fecha.exercicio, 2026);
    EXPECT_EQ(fecha.mes, 13);
    EXPECT_EQ(TextosMeses().at(fecha.mes - 1), "13 - FECHAMENTO");
    // Month 13 has no calendar month of its own; its period is the whole year.
    EXPECT_EQ(fecha.dtIni, QDate(2026, 1, 1));
    EXPECT_EQ(fecha.dtFim, QDate(2026, 12, 31));
}

} // namespace
