/*
 * Checks the current-account columns for SP and GO, which must give the same answers. The expected
 * list comes from a function of type and year; the expected select text is derived from that list,
 * and both sides are stripped of meaningless blanks before comparison. A sweep covers years, types
 * and both states, leaving out a few types whose select text does not follow from the list. Some
 * of those texts, along with list sizes and the handling of exercises that are not numbers, are
 * checked in the later tests. No state passes between tests.
 */
#include "chart_of_accounts/current_account/ContasCorrentes.h"
#include "core/data/ConvertError.h"

#include "tests/chart_of_accounts/ImprimeQt.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>

using contacorrente::CamposContaCorrente;

namespace {

// Already begins with UG and BALCO, as DOC does, so lists starting with either must not add them
// again. VIN lacks them and needs them in front.
const QString DOT = "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV";
const QString VIN = "FONGRUPO, VINGRUPO, VINCODIGO";
const QString DOC = "UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC";

// The standard chart's lists as the Part gives them, for an exercise.
QString listaSP(int tipo, int ano) {
    switch (tipo) {
    case 0:
        return "UG, BALCO, ISF";
    case 1:
        return "UG, BALCO, " + VIN + ", CA_COMPLETO";
    case 2:
        // 2017 is the last year of the short list; from 2018 the source columns and CA_COMPLETO
        // follow the bank account.
        return ano <= 2017
                   ? "UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML"
                   : "UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, " + VIN + ", CA_COMPLETO";
    case 3:
        return "UG, BALCO, FORN_TIPO, FORN_IDENT";
    case 4:
        return "UG, BALCO, CODRE";
    case 5:
        return "UG, BALCO, CODRE, " + VIN + ", CA_COMPLETO";
    case 6:
        return "UG, BALCO, CODRE, " + VIN + ", CA_COMPLETO, MES";
    case 7:
        return DOT + ", " + VIN + ", CA_COMPLETO";
    case 8:
        if (ano <= 2013)
            return DOT + ", " + VIN + ", DATA_XML";
        // Type 8 has three bands, with 2013 and 2025 as the last years of the first two.
        // CA_COMPLETO stands between VINGRUPO and VINCODIGO here, so VIN cannot be used without
        // changing the order the sweep compares.
        if (ano <= 2025)
            return DOT + ", FONGRUPO, VINGRUPO, CA_COMPLETO, VINCODIGO, DATA_XML, NUMEROATO, TIPOATO";
        return DOT + ", FONGRUPO, VINGRUPO, CA_COMPLETO, VINCODIGO, DATA_XML, NUMEROATO, ATO_ANO, "
                     "LEI_NUMERO, LEI_ANO";
    case 9:
        // From 2020 CA_COMPLETO comes in before DATA_XML, and CONVENIO_TIPO and CONTRATO_TIPO
        // before FORN_TIPO. Since the additions fall in the middle, the old list is not simply
        // extended.
        return ano <= 2019
                   ? DOT + ", " + VIN +
                         ", DATA_XML, ANO_DOC, NDOC, TPEM_NDOC, LICIT, NUMLIC, REGIMEDESPESA, FORN_TIPO, "
                         "FORN_IDENT"
                   : DOT + ", " + VIN +
                         ", CA_COMPLETO, DATA_XML, ANO_DOC, NDOC, TPEM_NDOC, LICIT, NUMLIC, REGIMEDESPESA, "
                         "CONVENIO_TIPO, CONTRATO_TIPO, FORN_TIPO, FORN_IDENT";
    case 10:
    case 11:
    case 15:
    case 16:
    case 17:
    case 29:
        return DOC;
    case 12:
        return "UG, BALCO, " + VIN + ", CA_COMPLETO, GRUPO_DES, MES";
    case 13:
        return "UG, BALCO";
    case 14:
        return "UG, BALCO, UO, UE, DATA_XML, ANO_DOC, NDOC";
    case 18:
        return "UG, BALCO, CODRE, " + VIN + ", CA_COMPLETO, DATA_XML";
    case 19:
        return DOC + ", FORN_TIPO, FORN_IDENT, AD_PERIODO";
    case 20:
    case 21:
        return DOC + ", FORN_TIPO, FORN_IDENT";
    case 22:
    case 23:
    case 24:
        // The border is 2020/2021 for these three types, one year later than for types 9, 27 and
        // 30.
        return ano <= 2020 ? "UG, BALCO, ANO_CONV, NUMCONV, DATA_XML, FORN_TIPO, FORN_IDENT"
                           : "UG, BALCO, ANO_CONV, NUMCONV, " + VIN +
                                 ", CA_COMPLETO, DATA_XML, FORN_TIPO, FORN_IDENT";
    case 25:
        return "UG, BALCO, ANO_CONTRATO, NUMCONTRATO, FORN_TIPO, FORN_IDENT";
    case 26:
        return DOT + ", " + VIN + ", CA_COMPLETO, PROCESSO, DATA_XML";
    case 27:
        return ano <= 2019 ? DOT + ", " + VIN : DOT + ", " + VIN + ", CA_COMPLETO, CONVENIO_TIPO";
    case 28:
        return "UG, BALCO, CODLO, UO, UE, NDOC, ANO_DOC";
    case 30:
        return ano <= 2019 ? "UG, BALCO, ORGAORECEBEDOR" : "UG, BALCO, ORGAORECEBEDOR, BALCOC, DATA_XML";
    case 31:
        return "UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, " + VIN + ", CA_COMPLETO";
    case 32:
        return "UG, BALCO, ORGAOCONCESSOR";
    case 33:
        return "UG, BALCO, " + VIN + ", CA_COMPLETO, ORGAOCONCESSOR, ORGAORECEBEDOR, MES";
    case 34:
        return "UG, BALCO, " + VIN +
               ", CA_COMPLETO, ORGAOCONCESSOR, ORGAORECEBEDOR, MES, ANO_DOC, CODCONTRIBUICAO";
    case 35:
        return "UG, BALCO, " + VIN +
               ", CA_COMPLETO, ANO_CONTRATO, NUMCONTRATO, FORN_TIPO, FORN_IDENT, DATA_XML";
    case 36:
        return "UG, BALCO, BALCOC, DATA_XML";
    case 37:
        return "UG, BALCO, FORN_TIPO, FORN_IDENT, CONTR_GESTAO, ANO_CONTR_GESTAO, NDOC, ANO_DOC";
    case 38:
        return "UG, BALCO, FORN_TIPO, FORN_IDENT, CONTR_GESTAO, ANO_CONTR_GESTAO, NDOC, ANO_DOC, DATA_XML";
    // An empty result means that no answer is expected; in the sweep this covers -1, 39 and 40.
    default:
        return {};
    }
}

// Select text without CA_COMPLETO; blanks after commas and at the ends carry no meaning.
QString selectSP(const QString& lista) {
    QStringList partes;
    for (const QString& c : lista.split(", ")) {
        if (c == "ISF")
            partes << "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF";
        else if (c != "CA_COMPLETO")
            partes << "CONDIA_TCE." + c;
    }
    // Joined without blanks, but the COALESCE text still has one after its inner comma, so this
    // result must go through normaliza as well.
    return partes.join(",");
}

// Takes its argument by value, so the caller's string stays as it was. "CONDIA_TCE.UG,
// CONDIA_TCE.BALCO " becomes "CONDIA_TCE.UG,CONDIA_TCE.BALCO". A blank before a comma is kept and
// would still count as a difference.
QString normaliza(QString sql) {
    sql.replace(QRegularExpression(",\\s*"), ",");
    return sql.trimmed();
}

} // namespace

TEST(ContaCorrenteSPGO, CadaTipoEExercicioIgualEmSPEGO) {
    // Holds both sides of each border used in listaSP: 2013/2014, 2017/2018, 2019/2020, 2020/2021
    // and 2025/2026. A new border there needs its two years added here.
    for (int ano : {2010, 2013, 2014, 2017, 2018, 2019, 2020, 2021, 2025, 2026, 2030}) {
        for (int tipo = -1; tipo <= 40; ++tipo) {
            SCOPED_TRACE(std::to_string(ano) + " tipo " + std::to_string(tipo));
            const QString lista = listaSP(tipo, ano);
            for (const char* uf : {"SP", "GO"}) {
                const QString exercicio = QString::number(ano);
                const QVariant a = CamposContaCorrente(uf, exercicio, tipo, "A");
                const QVariant s = CamposContaCorrente(uf, exercicio, tipo, "S");
                // Neither state has a grouping text, so this is checked before the list is looked
                // at and holds for known and unknown types alike.
                EXPECT_FALSE(CamposContaCorrente(uf, exercicio, tipo, "G").isValid());
                if (lista.isEmpty()) {
                    EXPECT_FALSE(a.isValid());
                    EXPECT_FALSE(s.isValid());
                    continue;
                }
                EXPECT_EQ(a.toStringList(), lista.split(", "));
                // Types 30 (from 2020) and 36 select NATCONTRAPARTIDA, which their lists do not
                // name, and type 38 names ANO_DOC twice, so selectSP cannot build these texts.
                if (tipo == 36 || tipo == 38 || (tipo == 30 && ano >= 2020))
                    continue; // quoted below
                EXPECT_EQ(normaliza(s.toString()), normaliza(selectSP(lista)));
            }
        }
    }
}

TEST(ContaCorrenteSPGO, TextosProprios) {
    // CA_COMPLETO is in this type's A list but not in its select text. Trimming forgives blanks at
    // the ends only; the inner ones must match.
    EXPECT_EQ(
        CamposContaCorrente("SP", "2024", 1, "S").toString().trimmed(),
        "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO");
    EXPECT_EQ(CamposContaCorrente("GO", "2020", 30, "S").toString(),
              "CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.ORGAORECEBEDOR, CONDIA_TCE.BALCOC, "
              "CONDIA_TCE.NATCONTRAPARTIDA, CONDIA_TCE.DATA_XML ");
    EXPECT_EQ(CamposContaCorrente("SP", "2019", 30, "S").toString(),
              "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.ORGAORECEBEDOR");
    EXPECT_EQ(CamposContaCorrente("SP", "2010", 36, "S").toString(),
              "CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.BALCOC, CONDIA_TCE.NATCONTRAPARTIDA, "
              "CONDIA_TCE.DATA_XML ");
    EXPECT_EQ(CamposContaCorrente("SP", "2024", 38, "S").toString().count("CONDIA_TCE.ANO_DOC"), 2);
    // Ten columns from DOT plus seven make 17; from 2026 TIPOATO gives way to ATO_ANO, LEI_NUMERO
    // and LEI_ANO, making 19.
    EXPECT_EQ(CamposContaCorrente("SP", "2024", 8, "A").toStringList().size(), 17);
    EXPECT_EQ(CamposContaCorrente("SP", "2026", 8, "A").toStringList().size(), 19);
}

TEST(ContaCorrenteSPGO, SoAsEntradasComFaixasConvertemOExercicio) {
    // The same types whose list in listaSP depends on the year; one that gains a year border
    // belongs here too.
    for (int tipo : {2, 8, 9, 22, 23, 24, 27, 30})
        EXPECT_THROW(CamposContaCorrente("SP", "x", tipo, "A"), EConvertError) << tipo;
    // Types without an entry, 39 and -1, do not throw either, so an unreadable exercise goes
    // unnoticed there, unlike for RO.
    for (int tipo : {0, 1, 36, 38, 39, -1})
        EXPECT_NO_THROW(CamposContaCorrente("SP", "x", tipo, "S")) << tipo;
    EXPECT_EQ(CamposContaCorrente("GO", "", 4, "A").toStringList(), QStringList({"UG", "BALCO", "CODRE"}));
}
