#include "core/ui/EvCheckCPF.h"

#include <gtest/gtest.h>

// Check digits worked out by hand with ascending weights 1..9, remainder 10 counting as 0:
// 529982247: 5+4+27+36+40+12+14+32+63 = 233, 233 mod 11 = 2; then 2+18+27+32+10+12+28+56+9*2 = 203,
// 203 mod 11 = 5 -> 52998224725.
// 111444777: 234 mod 11 = 3; 225 mod 11 = 5 -> 11144477735.
// 000000006: 9*6 = 54, 54 mod 11 = 10 -> 0; 8*6 + 9*0 = 48, 48 mod 11 = 4 -> 00000000604.
TEST(EvCheckCPF, DigitosVerificadores) {
    const struct {
        const char* texto;
        bool valido;
    } casos[] = {
        {"52998224725", true},
        {"529.982.247-25", true},
        {"111.444.777-35", true},
        {"000.000.006-04", true},  // first check digit from a remainder of 10
        {"52998224724", false},    // last check digit changed
        {"52998224735", false},    // first check digit changed
        {"000.000.006-10", false}, // remainder 10 written as 10 instead of 0
        {"11111111111", false},    // eleven equal digits pass the arithmetic but are refused
        {"000.000.000-00", false},
        {"5299822472", false},     // ten digits
        {"529982247250", false},   // twelve digits
        {"52998224725a", false},   // a letter after the eleven digits
        {"529,982,247-25", false}, // a comma is not part of the mask
        {"", true},                // an empty box passes
        {"   .   .   -  ", true},  // so does the bare mask
        {"___.___.___-__", true},
        {"529/982/247_25", true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TEvCheckCPF::IsValid(QString::fromLatin1(c.texto)), c.valido) << c.texto;
}

TEST(EvCheckCPF, ValidAcompanhaCPF) {
    TEvCheckCPF chk;
    EXPECT_TRUE(chk.Valid());
    chk.setCPF(QStringLiteral("52998224724"));
    EXPECT_FALSE(chk.Valid());
    chk.setValid(true); // only recomputes
    EXPECT_FALSE(chk.Valid());
    chk.setCPF(QStringLiteral("52998224725"));
    EXPECT_TRUE(chk.Valid());
}
