/*
 * Supplies SQL fragments for the budget-law queries and one calculation done outside SQL. The
 * fragments lean on aliases the query must provide: ENT for the entity, T for the programme and P
 * for the parameters that JuntaParametros joins. Several switch source at 2026, so a query has to
 * take them for the same exercise. CreditoAdicional works on the texts of an amount and a
 * percentage, with integers throughout so that nothing is rounded.
 */
#include "generators/layouts/familias/LeiOrcamentaria.h"

#include "core/data/Currency.h"

#include <stdexcept>

namespace LeiOrcamentaria {

QString Escopo(const TContextoLayout& c) {
    return c.desde(Desde2026) ? c.porCodAudesp("ENT") : c.porTipoEntidade("ENT");
}

QString JuntaParametros() {
    // The LEFT JOIN on a condition that is always true keeps the query's rows even when PARAMORC
    // is empty; P's columns are then null.
    return QStringLiteral(
        "LEFT JOIN (SELECT FIRST 1 PO.* FROM PARAMORC PO ORDER BY PO.PK_PARAMORC) P ON 1 = 1\n");
}

QString AnoPpa(const TContextoLayout& c) {
    if (c.desde(Desde2026))
        return QStringLiteral("(SELECT FIRST 1 CI.ANO1 FROM PLA_CICLOPPA CI WHERE NOT CI.ANO1 IS NULL "
                              "ORDER BY CI.PK_PLA_CICLOPPA)");
    return QStringLiteral("(SELECT FIRST 1 PC.ANOINI FROM PPA_CADASTRO PC WHERE PC.TIPO_LANC = 'NV' AND "
                          "PC.MODULO = 'PPA' ORDER BY PC.PK_PPA_CADASTRO)");
}

QString AnoLdo(const TContextoLayout& c) {
    if (c.desde(Desde2026))
        return QStringLiteral("(SELECT FIRST 1 CC.MEXER FROM CADCLI CC ORDER BY CC.DB)");
    return QStringLiteral("(SELECT FIRST 1 PC.ANOINI FROM PPA_CADASTRO PC WHERE PC.TIPO_LANC = 'NV' AND "
                          "PC.MODULO = 'LDO' ORDER BY PC.PK_PPA_CADASTRO)");
}

QString AnoVigencia(const TContextoLayout& c) {
    // The older form reads P, so its query also needs JuntaParametros; the newer one needs
    // :EXERCICIO bound instead.
    return c.desde(Desde2026) ? QStringLiteral("CAST(:EXERCICIO AS VARCHAR(10))")
                              : QStringLiteral("EXTRACT(YEAR FROM P.DATAABERTURA)");
}

QString ReceitaPrevista() {
    // Each sum has its own COALESCE because in SQL a null on either side would make the whole
    // addition null.
    return QStringLiteral(
        "COALESCE((SELECT SUM(RO.TOTOR) FROM RECORC RO WHERE RO.EMPRESA = ENT.EMPRESA AND RO.DB = ENT.DB\n"
        "    AND RO.CODRE NOT LIKE '9%'), 0) +\n"
        "  COALESCE((SELECT SUM(RD.VALOR) FROM RECORC_DEDUCOES RD\n"
        "    JOIN RECORC RR ON RR.CODRE = RD.CODRE_REF AND RR.DB = RD.DB\n"
        "    WHERE RD.CODRE_REF LIKE '9%' AND RR.EMPRESA = ENT.EMPRESA AND RR.DB = ENT.DB), 0)");
}

QString DespesaFixada() {
    return QStringLiteral("COALESCE((SELECT SUM(DF.DOTAC) FROM DESORC DF WHERE DF.EMPRESA = ENT.EMPRESA AND "
                          "DF.DB = ENT.DB), 0)");
}

QString CaraterPrograma() {
    return QStringLiteral("IIF(T.TIPO = 'P', '1', '2')");
}

namespace {

// Blank and unparseable texts both answer false, and `d` is then left as it was.
bool decimal(const QString& texto, Decimal& d) {
    if (texto.trimmed().isEmpty())
        return false;
    try {
        d = Decimal::parse(texto);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

} // namespace

QString CreditoAdicional(const QString& despesa, const QString& percentual) {
    Decimal d, p;
    if (!decimal(percentual, p) || p.unscaled <= 0 || !decimal(despesa, d))
        return QStringLiteral("0");
    // Exact product: the amount's and the percentage's digits, two more places for the division
    // by 100. 128 bits hold any product of two 64-bit amounts.
    __int128 v = static_cast<__int128>(d.unscaled) * p.unscaled;
    // Example: 1000.50 x 2.5 is 100050 x 25 = 2501250 with scale 2 + 1 + 2 = 5; dropping one zero
    // leaves 250125 with scale 4, written "25,0125".
    int escala = d.scale + p.scale + 2;
    const bool negativo = v < 0;
    if (negativo)
        v = -v;
    // Only zeros of the fraction go: the loop stops at scale 0, so 100 stays "100".
    while (escala > 0 && v % 10 == 0) {
        v /= 10;
        --escala;
    }
    QString digitos;
    do {
        digitos.prepend(QChar(u'0' + int(v % 10)));
        v /= 10;
    } while (v > 0);
    if (escala > 0) {
        // Pads so that a digit stands before the comma: 5 with scale 3 becomes "0005", then
        // "0,005".
        if (digitos.size() <= escala)
            digitos.prepend(QString(escala - digitos.size() + 1, u'0'));
        digitos.insert(digitos.size() - escala, u',');
    }
    return negativo ? u'-' + digitos : digitos;
}

} // namespace LeiOrcamentaria
