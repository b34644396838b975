/*
 * Checks the annex text picked by year and type, and the account layout derived from an edit mask.
 * The mask functions share state: AplicaMascaraConta sets it, and the later calls read it without
 * receiving a mask.
 */
#include "trial_balance/FuncoesBalancete.h"
#include "core/text/GlobaisDM.h"

#include <gtest/gtest.h>

namespace {

TEST(FuncoesBalancete, TextoAnexoTC) {
    struct Caso {
        int exercicio, tipo;
        // "anterior" is also the third argument passed in, so those rows expect the caller's text
        // back unchanged.
        const char* esperado;
    } casos[] = {
        {2017, 0, "ANEXO TC-47"},
        {2017, 1, "Resolução TC Nº 47, de 19 de dezembro de 2018"},
        {2018, 2, "anterior"},
        {2022, 1, "Resolução TC Nº 190, de 14º de dezembro de 2022"},
        {2022, 2, "anterior"},
        {2023, 2, "ANEXO VI"},
        {2024, 0, "ANEXO TC-269"},
        {2024, 2, "ANEXO XV"},
        {2025, 1, "Resolução TC Nº 300, de 19 de Novembro de 2025"},
        {2030, 0, "ANEXO TC-300"},
        {2030, 2, "ANEXO VI"},
        {2024, 3, "anterior"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TextoAnexoTC(c.exercicio, c.tipo, QStringLiteral("anterior")),
                  QString::fromUtf8(c.esperado))
            << c.exercicio << " " << c.tipo;
}

TEST(FuncoesBalancete, AccountLayout) {
    AplicaMascaraConta(QStringLiteral("!9.9.9.9.9.99.99.99.99.99;0;_"));
    EXPECT_EQ(NiveisConta(), 10);
    // Five one-digit groups plus five two-digit ones: 5 + 10 = 15.
    EXPECT_EQ(TamanhoConta(), 15);
    EXPECT_EQ(MascaraConta(), QStringLiteral("!9.9.9.9.9.99.99.99.99.99;0;_"));
    EXPECT_EQ(CompletaConta(QStringLiteral("1111")), QStringLiteral("111100000000000"));
    AplicaMascaraConta(QStringLiteral("!9.9.9.9.9.99.99;0;_")); // 9 digits
    EXPECT_EQ(CompletaConta(QStringLiteral("1234")), QStringLiteral("123400000"));
    // Ten digits exceed the nine of this mask: padding never truncates.
    EXPECT_EQ(CompletaConta(QStringLiteral("1234567890")), QStringLiteral("1234567890"));
    // QString equality treats null and empty alike, so either result passes.
    EXPECT_EQ(SQLQuadro({QStringLiteral("x")}), QString());
}

} // namespace
