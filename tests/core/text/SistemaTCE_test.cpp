/*
 * Runs the per-state checks, the choice of an account mask and the measuring of that mask against
 * a fake context, so no database is needed. The fixture registers the fake before each of its
 * tests and removes it afterwards; a test fills in state, exercise and flags, then calls the free
 * functions. Results come back partly as return values and partly through globals: a check that
 * accepts writes vSistemaTCE, and AplicaMascaraConta fills the mask, width and level globals.
 * Those globals outlive a test, so they must be reset before a comparison means anything.
 */
#include "core/data/ConvertError.h"
#include "core/text/GlobaisDM.h"
#include "core/text/SistemaTCE.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class ContextoFake : public IContextoTCE {
public:
    TClienteTCE cliente;
    bool planoPadrao = false;
    // Makes only Cliente() throw; the state and exercise accessors read the record directly and
    // keep answering.
    bool falhaCliente = false;
    int leituras = 0;

    TClienteTCE Cliente() override {
        ++leituras;
        if (falhaCliente)
            throw std::runtime_error("Unable to complete network request to host");
        return cliente;
    }
    bool UtilizaPlanoPadrao() override { return planoPadrao; }
    QString EstadoCadCli() override { return cliente.EST; }
    QString ExercicioCadCli() override { return cliente.MEXER; }
    TFDConnection* Conexao() override { return nullptr; }
    QString FiltraDB(const QString&, const QString&) override { return {}; }
};

class SistemaTCE : public ::testing::Test {
protected:
    void SetUp() override {
        DefineContextoTCE(&contexto);
        vSistemaTCE.clear();
    }
    // Unregisters the fake before the fixture, and contexto with it, is destroyed; otherwise the
    // code under test would keep a dangling pointer.
    void TearDown() override { DefineContextoTCE(nullptr); }
    // Replaces the whole client record and also resets planoPadrao, so a call without the third
    // argument turns the standard plan off again.
    void cliente(const QString& est, const QString& mexer, bool padrao = false) {
        contexto.cliente = {est, mexer, "S"};
        contexto.planoPadrao = padrao;
    }
    ContextoFake contexto;
};

// Five one-digit levels followed by two-digit ones: m7 has 5 + 2 levels, m8 has 5 + 3 and m10 has
// 5 + 5.
const QString m7 = "!9.9.9.9.9.99.99;0;_";
const QString m8 = "!9.9.9.9.9.99.99.99;0;_";
const QString m10 = "!9.9.9.9.9.99.99.99.99.99;0;_";

} // namespace

TEST_F(SistemaTCE, ChecksComparamEstadoEExercicio) {
    struct Caso {
        const char* nome;
        std::function<bool()> check;
        QString est, mexer;
        bool esperado;
        QString sistema; // vSistemaTCE afterwards; "-" when the check must leave it alone
    };
    // Case sensitivity belongs to each check: SIGAP accepts "ro", while SICOM_MG and SIGA refuse
    // lower case. Year limits are tested on both sides, as with AUDESP refusing 2005 and accepting
    // 2006. SIAP_AL accepts both of its years but changes the name it writes, SICAP for 2021 and
    // SIAP for 2022.
    const Caso casos[] = {
        {"SIGAP ro", SistemaSIGAP, "ro", "2024", true, "SIGAP"},
        {"SICOM_MG mg", SistemaSICOM_MG, "mg", "2024", false, "-"},
        {"SICOM_MG MG", SistemaSICOM_MG, "MG", "2024", true, "SICOM"},
        {"SIGMA ac", SistemaSIGMA, "ac", "2024", false, "-"},
        {"SAEMA ma", SistemaSAEMA, "ma", "2024", false, "-"},
        {"SIGA ba", SistemaSIGA, "ba", "2024", false, "-"},
        {"SIGA BA", SistemaSIGA, "BA", "2024", true, "SIGA"},
        {"AUDESP 2005", SistemaAUDESP, "SP", "2005", false, "-"},
        {"AUDESP 2006", SistemaAUDESP, "sp", "2006", true, "AUDESP"},
        {"SIMAM 2011", SistemaSIMAM, "PR", "2011", false, "-"},
        {"SIMAM 2012", SistemaSIMAM, "PR", "2012", true, "SIMAM"},
        {"SIAP_AL 2021", SistemaSIAP_AL, "al", "2021", true, "SICAP"},
        {"SIAP_AL 2022", SistemaSIAP_AL, "AL", "2022", true, "SIAP"},
        {"SAGRES_SE", SistemaSAGRES_SE, "se", "2024", true, "SAGRES"},
        {"SAGRES_RR", SistemaSAGRES_RR, "RR", "2024", true, "SAGRES"},
        {"ECONTAS_AM", SistemaECONTAS_AM, "am", "2024", true, "ECONTAS"},
        {"ECONTAS_PA", SistemaECONTAS_PA, "PA", "2024", true, "ECONTAS"},
        {"SICAP TO", SistemaSICAP, "TO", "2024", true, "SICAP"},
        {"APLIC other state", SistemaAPLIC, "MS", "2024", false, "-"},
        {"empty state", SistemaSIGFIS, "", "2024", false, "-"},
        // no exercise condition: the exercise is not read
        {"SIGAP bad year", SistemaSIGAP, "RO", "abc", true, "SIGAP"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        cliente(c.est, c.mexer);
        // A non-empty marker tells a check that left the global alone from one that cleared it.
        vSistemaTCE = "antes";
        EXPECT_EQ(c.check(), c.esperado);
        EXPECT_EQ(vSistemaTCE, c.sistema == "-" ? QString("antes") : c.sistema);
    }
}

// Each state is the one its check accepts, so the unreadable exercise is what makes the call fail.
TEST_F(SistemaTCE, ExercicioInvalidoFalhaNasChecksQueOLeem) {
    cliente("SP", "20a4");
    EXPECT_THROW(SistemaAUDESP(), EConvertError);
    cliente("AL", "");
    EXPECT_THROW(SistemaSIAP_AL(), EConvertError);
}

TEST_F(SistemaTCE, MCASPPerguntaAoServico) {
    cliente("ES", "2024", false);
    EXPECT_FALSE(SistemaMCASP());
    EXPECT_EQ(vSistemaTCE, "");
    // Only the flag changes, with the same client, so the different answer can come from nothing
    // else.
    contexto.planoPadrao = true;
    EXPECT_TRUE(SistemaMCASP());
    EXPECT_EQ(vSistemaTCE, "MCASP");
}

TEST_F(SistemaTCE, MascaraDaContaEUltimoSistema) {
    struct Caso {
        QString est, mexer;
        bool padrao;
        QString mascara, sistema;
    };
    // The standard plan does not win everywhere: MG with it yields m7 and MCASP, but RO keeps m10
    // and SIGAP. System and mask are also independent results, since RJ 2024 without the plan
    // names SIGFIS yet sets no mask, while PR 2011 sets neither.
    const Caso casos[] = {
        {"ro", "2024", false, m10, "SIGAP"},
        {"RO", "2024", true, m10, "SIGAP"},
        {"mg", "2024", true, m7, "MCASP"},
        {"ES", "2024", true, m7, "MCASP"},
        {"ES", "2024", false, m7, "CIDADES"},
        {"AC", "2024", false, m8, "SIGMA"},
        {"BA", "2015", false, m7, "SIGA"},
        {"BA", "2016", false, "!9.9.9.9.9.99.99.99.99;0;_", "SIGA"},
        {"PI", "2024", true, m7, "MCASP"},
        {"PB", "2024", false, m7, "SAGRES"},
        {"RS", "2024", false, m10, "SIAPC"},
        {"MT", "2024", true, m8, "APLIC"},
        {"PA", "2024", false, m8, "ECONTAS"},
        {"AL", "2017", false, "9.9.9.9.9.99.99.99.99.9999;0;_", "SICAP"},
        {"AL", "2018", false, m7, "SICAP"},
        {"AL", "2022", false, m7, "SIAP"},
        {"MA", "2024", false, m7, "SAEMA"},
        {"PR", "2011", false, "", ""},
        {"PR", "2012", true, "9.9.9.9.9.99.99.99.99.99.99.99;0;_", "SIMAM"},
        {"TO", "2024", false, "9.9.9.9.9.99.99.99.99.9999;0;_", "SICAP"},
        {"RJ", "2024", false, "", "SIGFIS"},
        {"RJ", "2024", true, m7, "SIGFIS"},
        {"RJ", "2025", false, "9.9.9.9.9.99.99;0;_", "SIGFIS"},
        {"SE", "2024", false, "", ""},
        {"SE", "2024", true, m7, "MCASP"},
        {"DF", "2024", true, m7, "MCASP"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.est + " " + c.mexer + (c.padrao ? " padrao" : "")).toStdString());
        cliente(c.est, c.mexer, c.padrao);
        // Without this, a row expecting no system would see the name left by the row before it.
        vSistemaTCE.clear();
        QString mascara;
        DefineMascaraConta(mascara);
        EXPECT_EQ(mascara, c.mascara);
        EXPECT_EQ(vSistemaTCE, c.sistema);
    }
}

// The mask argument is only overwritten when a rule applies, so a caller can pass its own default
// in.
TEST_F(SistemaTCE, SemSistemaAMascaraDoChamadorFica) {
    cliente("SC", "2024", false);
    QString mascara = "99.99;0;_";
    DefineMascaraConta(mascara);
    EXPECT_EQ(mascara, "99.99;0;_");
}

// Width counts digit positions without dots, the leading "!" or the part after the semicolon;
// levels are the groups between dots. For m7 that is 5 + 2 * 2 = 9 digits in 7 levels. An empty
// mask has width 0 but still counts as one level.
TEST_F(SistemaTCE, LarguraENiveisDaMascara) {
    struct Caso {
        QString mascara;
        int tamanho, niveis;
    };
    const Caso casos[] = {
        {m7, 9, 7},
        {m10, 15, 10},
        {"9.9.9.9.9.99.99.99.99.99.99.99;0;_", 19, 12},
        {"9.9.9.9.9.99.99.99.99.9999;0;_", 17, 10},
        {"", 0, 1},
    };
    for (const Caso& c : casos) {
        AplicaMascaraConta(c.mascara);
        EXPECT_EQ(vMascaraConta, c.mascara);
        EXPECT_EQ(vTamanhoConta, c.tamanho) << c.mascara.toStdString();
        EXPECT_EQ(vNiveisConta, c.niveis) << c.mascara.toStdString();
    }
}

TEST_F(SistemaTCE, MascaraDeROTemDezNiveisEQuinzeDigitos) {
    cliente("RO", "2024", false);
    QString mascara;
    DefineMascaraConta(mascara);
    AplicaMascaraConta(mascara);
    EXPECT_EQ(vNiveisConta, 10);
    EXPECT_EQ(vTamanhoConta, 15);
}

TEST_F(SistemaTCE, UsaPCASPEFalhaDaLeitura) {
    // Only the first pair names its type; the remaining braces are converted to it, so removing
    // that name stops the loop from compiling.
    for (const auto& [flag, esperado] : {std::pair{"S", true}, {"s", false}, {"N", false}, {"", false}}) {
        contexto.cliente = {"RO", "2024", flag};
        EXPECT_EQ(UsaPCASP(), esperado) << flag;
    }
    contexto.falhaCliente = true;
    EXPECT_THROW(UsaPCASP(), std::runtime_error);
    EXPECT_THROW(SistemaSIGAP(), std::runtime_error);
    // The client failure does not reach this check, which still answers false for RO.
    EXPECT_FALSE(UsaESFINGE_MS());
}

TEST_F(SistemaTCE, UsaESFINGE_MSSemConsultarOBanco) {
    // The fake has no connection: reaching the database would raise.
    cliente("SP", "2020");
    EXPECT_FALSE(UsaESFINGE_MS());
    cliente("MS", "2025");
    EXPECT_TRUE(UsaESFINGE_MS());
    cliente("MS", "2024");
    // For MS the year 2025 is accepted outright, but 2024 goes on to the database, and the
    // exception from the null connection shows that it did.
    EXPECT_THROW(UsaESFINGE_MS(), std::exception);
}

// Uses plain TEST because the fixture would register a context. The suite needs its own name,
// since GoogleTest does not allow TEST and TEST_F to share one.
TEST(SistemaTCESemContexto, ChecksRecusam) {
    DefineContextoTCE(nullptr);
    EXPECT_THROW(SistemaSIGAP(), std::logic_error);
}
