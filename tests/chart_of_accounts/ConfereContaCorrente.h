#pragma once
// Checks of a state's current-account table written in the notation the court's tables use: a
// field list as names separated by ", "; a select or grouping list as items where a plain name N
// stands for CONDIA_TCE.N and a bracketed item for the expression of the legend below.
#include "chart_of_accounts/current_account/ContasCorrentes.h"
#include "tests/chart_of_accounts/ImprimeQt.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>
#include <utility>

namespace conferecc {

// Bracketed items: {select form, grouping form}.
inline const std::map<QString, std::pair<QString, QString>>& Legenda() {
    static const std::map<QString, std::pair<QString, QString>> legenda = {
        {"[ISF]",
         {"COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF",
          "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"}},
        {"[NOME]",
         {"(SELECT FIRST 1 X.NOME FROM DESFOR X WHERE X.AUDESP_NUMERO = (SELECT Z.NUMERO FROM "
          "PEGA_NUMERO(CONDIA_TCE.FORN_IDENT) Z) AND X.AUDESP_TIPO = CONDIA_TCE.FORN_TIPO ORDER BY X.CODIF) "
          "AS NOME",
          ""}},
        {"[NOME without AS]",
         {"(SELECT FIRST 1 X.NOME FROM DESFOR X WHERE X.AUDESP_NUMERO = (SELECT Z.NUMERO FROM "
          "PEGA_NUMERO(CONDIA_TCE.FORN_IDENT) Z) AND X.AUDESP_TIPO = CONDIA_TCE.FORN_TIPO ORDER BY X.CODIF) "
          "NOME",
          ""}},
        {"[DESFOR_NOME]", {"DESFOR.NOME AS DESFOR_NOME", "DESFOR.NOME"}},
        {"[DESFOR_NOME via DF_CONTR]",
         {"COALESCE(DESFOR.NOME, DF_CONTR.NOME) AS DESFOR_NOME", "COALESCE(DESFOR.NOME, DF_CONTR.NOME)"}},
        {"[DESFOR_NOME via DF_CONC]",
         {"COALESCE(DESFOR.NOME, DF_CONC.NOME) AS DESFOR_NOME", "COALESCE(DESFOR.NOME, DF_CONC.NOME)"}},
        {"[RECTAB_NOME]", {"RECTAB.NOMRE AS RECTAB_NOME", "RECTAB.NOMRE"}},
        {"[CONTRATO or NUMCONTRATO]",
         {"COALESCE(CONDIA_TCE.CONTRATO, CONDIA_TCE.NUMCONTRATO) AS CONTRATO",
          "COALESCE(CONDIA_TCE.CONTRATO, CONDIA_TCE.NUMCONTRATO)"}},
        {"[FORN_IDENT via DF_CONTR]",
         {"COALESCE(CONDIA_TCE.FORN_IDENT, DF_CONTR.AUDESP_NUMERO) AS FORN_IDENT",
          "COALESCE(CONDIA_TCE.FORN_IDENT, DF_CONTR.AUDESP_NUMERO)"}},
        {"[FORN_TIPO via DF_CONTR]",
         {"COALESCE(CONDIA_TCE.FORN_TIPO, DF_CONTR.CODTIP) AS FORN_TIPO",
          "COALESCE(CONDIA_TCE.FORN_TIPO, DF_CONTR.CODTIP)"}},
        {"[CATEC_GRUPO]",
         {"SUBSTRING(CONDIA_TCE.CDCATEC FROM 3 FOR 1) AS CATEC_GRUPO",
          "SUBSTRING(CONDIA_TCE.CDCATEC FROM 3 FOR 1)"}},
        {"[TIPO_RECURSO by FICHA_DES]",
         {"CASE WHEN FICHA_DES >= 8000 AND FICHA_DES < 9000 THEN '2' ELSE '1' END AS TIPO_RECURSO",
          "CASE WHEN FICHA_DES >= 8000 AND FICHA_DES < 9000 THEN '2' ELSE '1' END"}},
        {"[CDCATEC with SUBDESDOBRO]",
         {"CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00') AS CDCATEC", ""}},
        {"[FONGRUPO integer]",
         {"CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER) AS FONGRUPO",
          "CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER)"}},
        {"[CONTA_TIPO by account]",
         {"CASE   WHEN SUBSTRING(CONDIA_TCE.BALCO FROM 1 FOR 9) = '111110100' THEN '0'   ELSE "
          "CONDIA_TCE.CONTA_TIPO END AS CONTA_TIPO",
          "CASE   WHEN SUBSTRING(CONDIA_TCE.BALCO FROM 1 FOR 9) = '111110100' THEN '0'   ELSE "
          "CONDIA_TCE.CONTA_TIPO END"}},
        {"[CONTA_TIPO mapped]",
         {"CASE     WHEN CONDIA_TCE.CONTA_TIPO = '5' THEN '1'     WHEN CONDIA_TCE.CONTA_TIPO = '6' THEN '2'  "
          "   "
          "ELSE CONDIA_TCE.CONTA_TIPO   END AS CONTA_TIPO",
          "CASE     WHEN CONDIA_TCE.CONTA_TIPO = '5' THEN '1'     WHEN CONDIA_TCE.CONTA_TIPO = '6' THEN '2'  "
          "   "
          "ELSE CONDIA_TCE.CONTA_TIPO   END"}},
        {"[FONGRUPO of the source table]",
         {"CAST(COALESCE(NULLIF(FONGRUPO.FONGRUPOTCE, ''), NULLIF(FONGRUPO.FONGRUPO, ''), 0) AS INTEGER) AS "
          "FONGRUPO",
          "CAST(COALESCE(NULLIF(FONGRUPO.FONGRUPOTCE, ''), NULLIF(FONGRUPO.FONGRUPO, ''), 0) AS INTEGER)"}},
    };
    return legenda;
}

// The SQL text of a list in the notation, in its select or its grouping form.
inline QString Texto(const QString& notacao, bool grupo) {
    QStringList partes;
    for (const QString& item : notacao.split(", ")) {
        if (item.startsWith('['))
            partes << (grupo ? Legenda().at(item).second : Legenda().at(item).first);
        else
            partes << "CONDIA_TCE." + item;
    }
    return partes.join(", ");
}

// Blanks outside quoted literals carry no meaning in these texts: runs become one blank, and none
// is kept beside a comma or at either end.
inline QString SemBrancos(const QString& sql) {
    QString saida;
    bool aspas = false;
    bool branco = false;
    for (const QChar c : sql) {
        if (c == '\'')
            aspas = !aspas;
        if (!aspas && c.isSpace()) {
            branco = true;
            continue;
        }
        if (branco && !saida.isEmpty() && !saida.endsWith(',') && c != ',')
            saida += ' ';
        branco = false;
        saida += c;
    }
    return saida;
}

// Expected answer of one mode: nullptr = no value; "" = an empty text; otherwise a field list
// ("A") or a list in the notation ("S", "G"). For "G", "~" is the select list in its grouping
// form and "=" the select text itself.
struct Caso {
    const char* anos; // exercises separated by blanks
    int tipo;
    const char* a;
    const char* s;
    const char* g;
};

inline void ConfereModo(const QVariant& valor, const char* esperado, bool lista, bool grupo) {
    ASSERT_EQ(valor.isValid(), esperado != nullptr);
    if (!esperado)
        return;
    if (QString(esperado).isEmpty()) {
        ASSERT_EQ(valor.typeId(), QMetaType::QString);
        EXPECT_EQ(valor.toString(), QString(""));
    } else if (lista) {
        ASSERT_EQ(valor.typeId(), QMetaType::QStringList);
        EXPECT_EQ(valor.toStringList(), QString(esperado).split(", "));
    } else {
        ASSERT_EQ(valor.typeId(), QMetaType::QString);
        EXPECT_EQ(SemBrancos(valor.toString()), SemBrancos(Texto(esperado, grupo)));
    }
}

inline void Confere(const char* uf, const Caso& c) {
    for (const QString& ano : QString(c.anos).split(' ')) {
        SCOPED_TRACE(std::string(uf) + " tipo " + std::to_string(c.tipo) + " em " + ano.toStdString());
        ConfereModo(contacorrente::CamposContaCorrente(uf, ano, c.tipo, "A"), c.a, true, false);
        ConfereModo(contacorrente::CamposContaCorrente(uf, ano, c.tipo, "S"), c.s, false, false);
        const QVariant g = contacorrente::CamposContaCorrente(uf, ano, c.tipo, "G");
        if (c.g && QString(c.g) == "~") {
            ConfereModo(g, c.s, false, true);
        } else if (c.g && QString(c.g) == "=") {
            ConfereModo(g, c.s, false, false);
        } else {
            ConfereModo(g, c.g, false, true);
        }
    }
}

} // namespace conferecc
