/*
 * Checks how the investment accounts of a pension regime are recognised, first as SQL text and
 * then against a real chart of accounts. The text tests need no client or database and compare the
 * conditions character by character, so a changed space fails them. The database tests build a
 * chart for a given exercise and state, run the condition in a query, and ask whether single
 * accounts or prefixes are valid. Each of them must create its chart before using the client or
 * the connection.
 */
#include "trial_balance/view/VormPrevidencia.h"
#include "VisaoFixture.h"

#include "core/data/FDQuery.h"

using namespace visao;

namespace {

TEST(VormPrevidenciaTextos, ConditionTexts) {
    auto p = TVormPrevidencia::New(nullptr);
    // Financial kind, no table: markers gone, the losses kept out by "AND NOT (".
    EXPECT_EQ(
        p->GetContasRPPS(TRPPSContas::TRCFinanceiro, "", false, false),
        "((  (BALCO LIKE '114%')  )  AND ((IDENTIFICADOR_SUP_FINAN IN ('X','F')) )  )  AND NOT ( (BALCO LIKE "
        "'1149%') ) ");
    // A plain alias gets a dot before the column. With both flags on, the condition also accepts
    // rows of TIPO 'S'.
    EXPECT_EQ(p->GetContasRPPS(TRPPSContas::TRCPerdas, "T", true, true),
              "((  (T.BALCO LIKE '1149%')  )  AND ((T.IDENTIFICADOR_SUP_FINAN IN ('X','P')  OR (T.TIPO = "
              "'S') ))  ) ");
    // A comment marker given as the table is put before the column as it is, with no dot.
    EXPECT_EQ(
        p->GetContasRPPS(TRPPSContas::TRCPerdas, "/*TABELA*/", false, false),
        "((  (/*TABELA*/BALCO LIKE '1149%')  )  AND ((/*TABELA*/IDENTIFICADOR_SUP_FINAN IN ('X','P') ))  ) ");
    // A value outside the enumeration yields a pattern without wildcards that no numeric code
    // equals, so it selects nothing. The blank table name counts as none.
    EXPECT_EQ(p->GetContasRPPS(static_cast<TRPPSContas>(9), " ", false, false), "BALCO LIKE '-1'");
    // Without the indicator test the long-term accounts follow the argument alone.
    EXPECT_EQ(p->GetContasRPPSSemISF({TRPPSContas::TRCPerdas}, "T", true),
              " ( (T.BALCO LIKE '1149%')  OR  (T.BALCO LIKE '1213199%') OR (T.BALCO LIKE '1229%') ) ");
    // The kinds are joined with OR in the order given. Here 114% stands without the exclusion of
    // losses, so it already covers 1149%.
    EXPECT_EQ(p->GetContasRPPSSemISF({TRPPSContas::TRCPermanente, TRPPSContas::TRCPerdas}, "A", false),
              " ( (A.BALCO LIKE '114%')  OR  (A.BALCO LIKE '1149%') ) ");
}

TEST(VormPrevidenciaTextos, LengthOfACodeByLevel) {
    // Levels 0 and -1 give the same 21 as level 13. That is longer than a 15-digit code, so such a
    // level compares the code whole.
    const std::pair<int, int> casos[] = {{1, 1},   {5, 5},   {6, 7},  {7, 9},
                                         {12, 17}, {13, 21}, {0, 21}, {-1, 21}};
    for (const auto& [nivel, tamanho] : casos)
        EXPECT_EQ(TVormPrevidencia::TamanhoNivel(nivel), tamanho) << nivel;
}

// Pension-regime chart: 1141 financial, 1142 permanent, 1149 estimated loss, 12131 long-term
// financial, 1229 long-term loss; 114 synthetic; 1143 (no indicator) and the base chart's 111
// (financial, but cash) are not investments of the regime.
class VormPrevidenciaBanco : public VisaoFixture {
protected:
    // Left empty because each test creates its own chart; until criaPlano runs, cadCli and conexao
    // are null.
    void SetUp() override {}
    void criaPlano(const QString& exercicio, const QString& estado) {
        // This text is passed as the extra script, so the update runs after the client row exists.
        QString s = QStringLiteral("UPDATE CADCLI SET EST = '%1';\n").arg(estado);
        s += contaSql("114000000000000", 3, "S", nullptr);
        s += contaSql("114100000000000", 4, "A", "F");
        s += contaSql("114200000000000", 4, "A", "P");
        s += contaSql("114300000000000", 4, "A", nullptr);
        s += contaSql("114900000000000", 4, "A", "P");
        s += contaSql("121310000000000", 5, "A", "F");
        s += contaSql("122900000000000", 4, "A", "P");
        cria(exercicio, s);
    }
    QStringList seleciona(TRPPSContas tipo) {
        auto p = TVormPrevidencia::New(cadCli.get());
        TFDQuery q(conexao.get());
        // The table's own name serves as the alias, which lets the condition stand in a plain
        // query.
        q.Open("SELECT BALCO FROM CONPLA_TCE WHERE " + p->GetContasRPPS(tipo, "CONPLA_TCE", true, false) +
               " ORDER BY BALCO");
        // Five digits are enough to tell the accounts of this chart apart: 121310000000000 becomes
        // 12131.
        QStringList r;
        for (; !q.Eof(); q.Next())
            r << q.Fields(0).AsString().left(5);
        return r;
    }
};

TEST_F(VormPrevidenciaBanco, ConditionsSelectExactlyTheRegimesAccounts) {
    struct Caso {
        const char* exercicio;
        const char* estado;
        TRPPSContas tipo;
        QStringList esperado;
    };
    // Account 1149 has the indicator P and begins with 114, yet it must appear under the losses
    // and not under the permanent kind.
    const Caso casos[] = {
        {"2026", "RO", TRPPSContas::TRCFinanceiro, {"11410", "12131"}},
        {"2026", "RO", TRPPSContas::TRCPermanente, {"11420"}},
        {"2026", "RO", TRPPSContas::TRCPerdas, {"11490", "12290"}},
        {"2026", "RO", TRPPSContas::TRCTodosTipos, {"11410", "11420", "11490", "12131", "12290"}},
        // In 2025 only MS and SP have the long-term accounts.
        {"2025", "RJ", TRPPSContas::TRCTodosTipos, {"11410", "11420", "11490"}},
        {"2025", "MS", TRPPSContas::TRCFinanceiro, {"11410", "12131"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.exercicio) + c.estado + " " + std::to_string(int(c.tipo)));
        // Replaces the database and the client, so it has to come before the selection in every
        // round.
        criaPlano(c.exercicio, c.estado);
        EXPECT_EQ(seleciona(c.tipo), c.esperado);
    }
}

TEST_F(VormPrevidenciaBanco, AnAccountOrItsLevelPrefixIsValidWhenAnAnalyticAccountOfTheKindsMatches) {
    criaPlano("2026", "RO");
    auto p = TVormPrevidencia::New(cadCli.get());
    using enum TRPPSContas;
    EXPECT_TRUE(p->ContaRPPSIsValid({TRCFinanceiro}, "114100000000000", 0));
    EXPECT_FALSE(p->ContaRPPSIsValid({TRCPermanente}, "114100000000000", 0));
    // One matching kind in the list is enough.
    EXPECT_TRUE(p->ContaRPPSIsValid({TRCPermanente, TRCFinanceiro}, "114100000000000", 0));
    // The prefix 114 fits, but the account has no indicator.
    EXPECT_FALSE(p->ContaRPPSIsValid({TRCTodosTipos}, "114300000000000", 0));
    // The synthetic account is never valid itself, its level prefix finds the analytic ones.
    EXPECT_FALSE(p->ContaRPPSIsValid({TRCTodosTipos}, "114000000000000", 0));
    // Level 4 keeps the first four characters, so 1149 finds 114900000000000 and the X's are
    // ignored.
    EXPECT_TRUE(p->ContaRPPSIsValid({TRCPerdas}, "1149XXXXXXXX", 4));
    EXPECT_FALSE(p->ContaRPPSIsValid({TRCPerdas}, "1148XXXXXXXX", 4));
    // Level 6 compares 7 characters: 1213100 begins the long-term account, 1213199 does not.
    EXPECT_TRUE(p->ContaRPPSIsValid({TRCFinanceiro}, "1213100999", 6));
    EXPECT_FALSE(p->ContaRPPSIsValid({TRCFinanceiro}, "1213199000", 6));
    // An empty prefix would begin every code, so empty and blank accounts must be refused.
    EXPECT_FALSE(p->ContaRPPSIsValid({TRCTodosTipos}, "", 0));
    EXPECT_FALSE(p->ContaRPPSIsValid({TRCTodosTipos}, "   ", 3));
    // Typed wildcards match themselves.
    EXPECT_FALSE(p->ContaRPPSIsValid({TRCTodosTipos}, "%", 13));
}

} // namespace
