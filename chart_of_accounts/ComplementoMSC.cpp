#include "chart_of_accounts/ComplementoMSC.h"

#include "chart_of_accounts/current_account/TabelaContaCorrente.h"

#include <QStringList>

namespace msc {

namespace {

const QString entidade = QStringLiteral(" LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG ");
const QString funcao = QStringLiteral(
    " LEFT JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO ");

// Complements named by their codes, separated by blanks; each code's expression is looked up
// by the operation that builds the text.
using Expressao = std::function<QString(const QString& codigo)>;

// " expr AS PO, expr AS FP, ": every item is followed by a comma so that further select columns
// can follow.
QString Select(const char* codigos, const Expressao& expressao) {
    QString texto = QStringLiteral(" ");
    for (const QString& codigo : QString::fromLatin1(codigos).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        texto += expressao(codigo) + QStringLiteral(" AS ") + codigo + QStringLiteral(", ");
    return texto;
}

// ", expr, expr ": follows the caller's own GROUP BY columns.
QString Grupo(const char* codigos, const Expressao& expressao) {
    QString texto;
    for (const QString& codigo : QString::fromLatin1(codigos).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        texto += QStringLiteral(", ") + expressao(codigo);
    return texto + QStringLiteral(" ");
}

// The select and grouping complements of one entry; `grupo` null: the same codes as `select`.
struct Entrada {
    const char* select;
    const char* grupo = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Exercises up to 2021 and the general form

enum Ramo { R2018, R2019, R2020, Geral };

Ramo RamoDe(const QString& exercicio) {
    if (exercicio == QLatin1String("2018"))
        return R2018;
    if (exercicio == QLatin1String("2019"))
        return R2019;
    if (exercicio == QLatin1String("2020") || exercicio == QLatin1String("2021"))
        return R2020;
    return Geral;
}

// Types 1 to 9 by branch (2018, 2019, 2020-2021, general); a null select: no entry.
const Entrada complementos[9][4] = {
    // clang-format off
    /* 1 */ {{"PO"}, {"PO"}, {"PO"}, {"PO"}},
    /* 2 */ {{"PO FP"}, {"PO FP"}, {"PO FP"}, {"PO FP"}},
    /* 3 */ {{"PO FP DC", "PO FP"}, {"PO FP DC", "PO FP"}, {"PO FP DC", "PO FP"}, {"PO FP DC", "PO FP"}},
    /* 4 */ {{"PO FP FR"}, {"PO FP FR"}, {"PO FP FR"}, {"PO FP FR CF"}},
    /* 5 */ {{"PO FR"}, {"PO FR"}, {"PO FR"}, {"PO FR CF"}},
    /* 6 */ {{"PO FR NR"}, {"PO FR NR"}, {"PO FR CF NR"}, {"PO FR CF NR"}},
    /* 7 */ {{"PO FS FR ND"}, {"PO FS FR ND ES"}, {"PO FS FR CF ND ES"}, {"PO FS FR CF ND"}},
    /* 8 */ {{"PO FP DC FR", "PO FP FR"}, {"PO FP FR DC"}, {"PO FP FR DC"}, {"PO FP FR DC", "PO FP FR"}},
    /* 9 */ {{nullptr}, {"PO FS FR ND ES AI"}, {"PO FS FR CF ND ES AI"}, {"PO FS FR CF ND AI"}},
    // clang-format on
};

QString ExpressaoAntiga(const QString& codigo, Ramo ramo, int tipo) {
    if (codigo == QLatin1String("PO"))
        return QStringLiteral("C.CONTA_MATRIZ");
    if (codigo == QLatin1String("FP"))
        return QStringLiteral("case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, "
                              "X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end");
    if (codigo == QLatin1String("DC")) {
        if (ramo == Geral)
            // no surplus-coverage mark for the liabilities the fiscal report already lists
            return QStringLiteral("case when exists (select first 1 x.balco from stn_sql x where x.ANEXO = "
                                  "'RGF02' AND x.ITEM <=19 AND x.BALCO LIKE '2%' AND x.EXERCICIO=(select "
                                  "first 1 cadcli.mexer from cadcli) and x.balco = a.balco) then null else 1 "
                                  "end");
        if (tipo == 3 || ramo == R2018)
            return QStringLiteral("'0'");
        return QStringLiteral(
            "case when B.CONTA_MATRIZ like '21%' THEN '1' when B.CONTA_MATRIZ like '22%' AND "
            "coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end");
    }
    if (codigo == QLatin1String("FR"))
        return QStringLiteral("A.FONTE_STN");
    if (codigo == QLatin1String("CF"))
        return QStringLiteral(
            "CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END");
    if (codigo == QLatin1String("NR"))
        return ramo == Geral ? QStringLiteral("COALESCE(D.CONTA_MATRIZ, RE.CONTA_MATRIZ)")
                             : QStringLiteral("D.CONTA_MATRIZ");
    if (codigo == QLatin1String("FS"))
        return QStringLiteral("E.CONTA_MATRIZ");
    if (codigo == QLatin1String("ND"))
        return ramo == R2018 ? QStringLiteral("SUBSTRING(D.CONTA_MATRIZ FROM 1 FOR 8)")
                             : QStringLiteral("A.CDCATEC_STN");
    if (codigo == QLatin1String("ES"))
        return QStringLiteral("CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END");
    return QStringLiteral("A.ANO_DOC"); // AI
}

// How the detail row's revenue code becomes the number of its row in RECTAB: a deduction (9...)
// drops its leading 9, a deduction of a 7-code turns its 9s into 1s, an intra-budget 999 code
// keeps its digits; the rest is cut to the chart's width and padded with zeros.
struct Corte {
    const char* sufixo97;
    int corte9;
    const char* sufixo9;
    int corte;
    const char* sufixo;
};

QString Substring(int de, int tamanho, const char* sufixo) {
    return QStringLiteral("substring(A.CODRE from %1 for %2)||'%3'")
        .arg(de)
        .arg(tamanho)
        .arg(QLatin1String(sufixo));
}

// `oitoNiveis` in the general form: an intra-budget code is the number of its own row's origin.
QString CodigoReceita(const Corte& corte, bool dezCaracteres, bool geral, bool oitoNiveis = false) {
    QString texto = QStringLiteral("CASE WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1')||'") +
                    QLatin1String(corte.sufixo97) + QStringLiteral("'");
    const QString deducao =
        QStringLiteral(" AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN ");
    if (dezCaracteres) {
        // the state's deduction codes come with or without a tenth character
        texto += QStringLiteral(" WHEN (A.CODRE LIKE '9%') and (substring(a.codre from 10 for 1) <> '')") +
                 deducao + (geral ? Substring(2, 10, "0000") : Substring(2, 12, "00"));
        texto += QStringLiteral(" WHEN (A.CODRE LIKE '9%') and (substring(a.codre from 10 for 1) = '')") +
                 deducao + Substring(2, 12, "000000");
    } else {
        texto +=
            QStringLiteral(" WHEN (A.CODRE LIKE '9%')") + deducao + Substring(2, corte.corte9, corte.sufixo9);
    }
    texto += QStringLiteral(" WHEN (A.CODRE LIKE '999%') THEN ");
    if (geral && oitoNiveis)
        texto +=
            QStringLiteral("(SELECT (SELECT H.NUMERO FROM PEGA_NUMERO(Y.CODRE_ORIGEM) H) FROM RECTAB Y WHERE "
                           "Y.CODRENUMERO = A.CODRE)");
    else
        texto += QStringLiteral("A.CODRE||'0'");
    return texto + QStringLiteral(" ELSE ") + Substring(1, corte.corte, corte.sufixo) +
           QStringLiteral(" END");
}

// Deductions of the revenue states that keep them in RECORC_DEDUCOES under the court's code.
QString CodigoReceitaDeducoes() {
    return QStringLiteral(
               "CASE WHEN A.CODRE LIKE '9%' AND A.CODRE NOT LIKE '999%' THEN (SELECT FIRST 1 "
               "SUBSTRING(REPLACE(Z.CODRE, '.', '') FROM 1 FOR 8)||'00' FROM RECORC_DEDUCOES Z WHERE "
               "Z.COD_TCE = A.CODRE) WHEN (A.CODRE LIKE '999%') THEN A.CODRE||'0' ELSE ") +
           Substring(1, 8, "00") + QStringLiteral(" END");
}

// Type 6: the revenue row D of the detail's code; with more than 8 levels reached through the
// detailed row F and its origin. No value where the branch has no join for the chart's levels.
QVariant JuncaoReceita(Ramo ramo, const Receita& receita) {
    int niveis = receita.niveis ? receita.niveis() : 0;
    if (niveis < 7 || niveis > 11)
        return {};
    if (niveis == 7) {
        // Only exercises before 2018 have seven levels: those codes are read as the eight-level
        // ones, so that the joins introduce D.
        if (ramo != Geral)
            return {};
        niveis = 8;
    }
    const auto detalhada = [](const QString& numero) {
        return QStringLiteral(" LEFT JOIN RECTAB F ON F.CODRENUMERO = ") + numero +
               QStringLiteral(" LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM ");
    };
    if (ramo == R2018) {
        if (niveis == 8)
            return entidade + QStringLiteral(" LEFT JOIN RECTAB D ON D.CODRENUMERO = ") +
                   QStringLiteral("substring(A.CODRE FROM 1 FOR 8)||'00' ");
        return entidade +
               detalhada(QStringLiteral("substring(A.CODRE FROM 1 FOR %1)||'00'").arg(2 * niveis - 8));
    }

    // 2019 reads the revenue states' variants only for deductions kept apart, and takes rows
    // without a matrix account too.
    const bool so2019 = ramo == R2019;
    const bool geral = ramo == Geral;
    const auto valida = [&](const char* alias) {
        QString t = QStringLiteral(" AND %1.VALIDO = 'S'").arg(QLatin1String(alias));
        if (!so2019)
            t += QStringLiteral(" AND %1.CONTA_MATRIZ IS NOT NULL").arg(QLatin1String(alias));
        return t;
    };
    QString juncao;
    if (niveis == 8) {
        const QString numero = receita.ufReceita == QLatin1String("PB")
                                   ? CodigoReceitaDeducoes()
                                   : CodigoReceita({"00", 8, "00", 8, "00"}, false, geral, true);
        juncao = QStringLiteral(" LEFT JOIN RECTAB D ON D.CODRENUMERO = ") + numero + valida("D") +
                 QStringLiteral(" ");
    } else {
        QString numero;
        if (niveis == 9)
            numero = CodigoReceita(receita.estado == QLatin1String("PA") && !so2019
                                       ? Corte{"0000", 8, "0000", 10, "00"}
                                       : Corte{"0000", 8, "0000", 8, "0000"},
                                   false, geral);
        else if (niveis == 10)
            numero = CodigoReceita({"00", 12, "00", 12, "00"},
                                   receita.estado == QLatin1String("MS") && !so2019, geral);
        else
            numero = CodigoReceita({"00", 14, "00", 14, "00"}, false, geral);
        juncao = detalhada(numero + valida("F"));
    }
    if (geral)
        juncao += QStringLiteral(" LEFT JOIN RECTAB RE ON RE.CODRE = D.CODRE_ORIGEM ");
    return entidade + juncao;
}

// ---------------------------------------------------------------------------------------------
// Exercises after 2021

QString ExpressaoNova(const QString& codigo, int tipo, bool grupo) {
    if (codigo == QLatin1String("PO"))
        // the matrix's power and sphere code by the entity's type: 2 the chamber, 8 the pension fund
        return QStringLiteral(
            "CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' "
            "ELSE '10131' END");
    if (codigo == QLatin1String("FP"))
        return QStringLiteral("case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, "
                              "B.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end");
    if (codigo == QLatin1String("DC"))
        return tipo == 3
                   ? QStringLiteral("'0'")
                   : QStringLiteral("case when A.BALCO like '21%' THEN '1' when A.BALCO like '22%' AND "
                                    "coalesce(a.isf, B.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null "
                                    "end");
    if (codigo == QLatin1String("FR"))
        return QStringLiteral("SUBSTRING(A.FONRO FROM 1 FOR 4)");
    if (codigo == QLatin1String("CO"))
        // characters 5 to 8 of the source code; blank or zero means no complement
        return QStringLiteral(
            "CASE WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS varchar(4)) = '' THEN "
            "NULL WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS INTEGER) = 0 THEN NULL "
            "ELSE SUBSTRING(A.FONRO FROM 5 FOR 4) END");
    if (codigo == QLatin1String("NR"))
        return QStringLiteral("SUBSTRING(A.CODRE FROM 1 FOR 8)");
    if (codigo == QLatin1String("FS"))
        // one code in the row, two columns to group by
        return grupo ? QStringLiteral("A.CDFUNCAO, A.CDSUBFUNCAO")
                     : QStringLiteral("A.CDFUNCAO||A.CDSUBFUNCAO");
    if (codigo == QLatin1String("ND"))
        return QStringLiteral("A.CDCATEC");
    return QStringLiteral("A.ANO_DOC"); // AI
}

struct EntradaNova {
    const char* campos;
    Entrada ate2024;
    Entrada desde2025;
};

// Types 0 to 9.
const EntradaNova complementosNovos[10] = {
    // clang-format off
    {"UG, BALCO", {""}, {""}},
    {"UG, BALCO", {"PO"}, {"PO"}},
    {"UG, BALCO, ISF", {"PO FP"}, {"PO FP FR CO"}},
    {"UG, BALCO, ISF", {"PO FP DC", "PO FP"}, {"PO FP DC FR CO", "PO FP FR CO"}},
    {"UG, BALCO, ISF, FONRO", {"PO FP FR CO"}, {"PO FP FR CO"}},
    {"UG, BALCO, FONRO", {"PO FR CO"}, {"PO FR CO"}},
    {"UG, BALCO, CODRE, FONRO", {"PO FR CO NR"}, {"PO FR CO NR"}},
    {"UG, BALCO, CDCATEC, CDFUNCAO, CDSUBFUNCAO, FONRO", {"PO FS FR CO ND"}, {"PO FS FR CO ND"}},
    {"UG, BALCO, ISF, FONRO", {"PO FP FR DC"}, {"PO FP FR DC"}},
    {"UG, BALCO, CDCATEC, CDFUNCAO, CDSUBFUNCAO, FONRO, ANO_DOC, NDOC", {"PO FS FR CO ND AI"}, {"PO FS FR CO ND AI"}},
    // clang-format on
};

} // namespace

QVariant SQLComplementoMSC(const QString& exercicio, const Receita& receita, int tipo, const QString& modo) {
    const bool select = modo == QLatin1String("S");
    const bool grupo = modo == QLatin1String("G");
    const bool juncao = modo == QLatin1String("L");
    if ((!select && !grupo && !juncao) || tipo < 0 || tipo > 9)
        return {};
    if (tipo == 0)
        return QString();
    const Ramo ramo = RamoDe(exercicio);
    const Entrada& entrada = complementos[tipo - 1][ramo];
    if (!entrada.select)
        return {};
    if (juncao) {
        if (tipo == 6)
            return JuncaoReceita(ramo, receita);
        if (tipo == 7 && ramo == R2018)
            return entidade + QStringLiteral(" LEFT JOIN TABCATEC D ON D.CATEC = A.CDCATEC ") + funcao;
        if (tipo == 7 || tipo == 9)
            return entidade + funcao;
        return entidade;
    }
    const Expressao expressao = [&](const QString& codigo) { return ExpressaoAntiga(codigo, ramo, tipo); };
    if (select)
        return Select(entrada.select, expressao);
    return Grupo(entrada.grupo ? entrada.grupo : entrada.select, expressao);
}

QVariant CamposContaCorrenteMSC(const QString& exercicio, int tipo, const QString& modo) {
    const int ano = contacorrente::Ano(exercicio);
    if (ano <= 2021 || tipo < 0 || tipo > 9)
        return {};
    const EntradaNova& entrada = complementosNovos[tipo];
    if (modo == QLatin1String("A"))
        return contacorrente::Campos(entrada.campos);
    const bool select = modo == QLatin1String("S");
    const bool grupo = modo == QLatin1String("G");
    if (!select && !grupo && modo != QLatin1String("L"))
        return {};
    if (tipo == 0)
        return QString();
    if (!select && !grupo)
        return entidade;
    const Entrada& complemento = ano >= 2025 ? entrada.desde2025 : entrada.ate2024;
    if (select)
        return Select(complemento.select,
                      [&](const QString& codigo) { return ExpressaoNova(codigo, tipo, false); });
    return Grupo(complemento.grupo ? complemento.grupo : complemento.select,
                 [&](const QString& codigo) { return ExpressaoNova(codigo, tipo, true); });
}

} // namespace msc
