/*
 * Builds the account-balance query and turns each of its rows into opening and closing balances
 * with a debit or credit nature. The element table ties the record's fields to columns or to small
 * functions that read the query's current row. Those functions go through inicial and final, which
 * net the debit and credit sums; the nature comes from the larger side, then the chart, then the
 * account's class. Nothing is kept between rows, so the aliases in the SELECT must match the names
 * read here.
 */
#include "generators/layouts/familias/SaldoConta.h"

#include "core/data/Currency.h"
#include "core/data/FDQuery.h"

QString ConsultaSaldosConta(const QString& abertura, const QString& movimento, const QString& lancamentos,
                            const QString& entidades) {
    // The opening nets each posting before summing, while the movement keeps both sides whole:
    // debit 100 and credit 30 add 70 to INI_DEB, but 100 and 30 to MES_DEB and MES_CRE. The outer
    // SUM merges units that share a CGC, and a null ISF with the chart's equal indicator. The
    // four-argument arg() fills the markers in one pass, so a marker-like text inside a condition
    // is not replaced again.
    return QStringLiteral(
               "SELECT ENT.CGC AS cnpj, S.BALCO AS codigocontabil, P.D_C,\n"
               "  COALESCE(S.ISF, P.IDENTIFICADOR_SUP_FINAN) AS indicadorsuperavit,\n"
               "  CAST(SUM(S.INI_DEB) AS NUMERIC(14,2)) AS iniDEB,\n"
               "  CAST(SUM(S.INI_CRE) AS NUMERIC(14,2)) AS iniCRE,\n"
               "  CAST(SUM(S.MES_DEB) AS NUMERIC(14,2)) AS movimentodebito,\n"
               "  CAST(SUM(S.MES_CRE) AS NUMERIC(14,2)) AS movimentocredito,\n"
               "  CAST(SUM(S.INI_DEB + S.MES_DEB) AS NUMERIC(14,2)) AS anoDEB,\n"
               "  CAST(SUM(S.INI_CRE + S.MES_CRE) AS NUMERIC(14,2)) AS anoCRE\n"
               "FROM (SELECT M.UG, M.BALCO, M.ISF,\n"
               "    SUM(CASE WHEN %1 AND M.DEBIT > M.CREDI THEN M.DEBIT - M.CREDI ELSE 0 END) AS INI_DEB,\n"
               "    SUM(CASE WHEN %1 AND M.CREDI > M.DEBIT THEN M.CREDI - M.DEBIT ELSE 0 END) AS INI_CRE,\n"
               "    SUM(CASE WHEN %2 THEN M.DEBIT ELSE 0 END) AS MES_DEB,\n"
               "    SUM(CASE WHEN %2 THEN M.CREDI ELSE 0 END) AS MES_CRE\n"
               "  FROM CONDIA_TCE M\n"
               "  WHERE M.DATAE <= :DTFIM%3\n"
               "  GROUP BY M.UG, M.BALCO, M.ISF) S\n"
               "JOIN TABEMPRESA ENT ON ENT.EMPRESA = S.UG\n"
               "JOIN CONPLA_TCE P ON P.BALCO = S.BALCO\n"
               "WHERE 1 = 1%4\n"
               "GROUP BY ENT.CGC, S.BALCO, P.D_C, COALESCE(S.ISF, P.IDENTIFICADOR_SUP_FINAN)\n"
               "ORDER BY 1, 2, 4")
        .arg(abertura, movimento, lancamentos, entidades);
}

TColunas ColunasSaldosConta() {
    return {"codigocontabil", "D_C", "indicadorsuperavit", "iniDEB", "iniCRE", "anoDEB", "anoCRE"};
}

namespace {

struct Saldo {
    Currency valor;
    QString natureza;
};

// Debit 90 against credit 100 gives 10 "C". Equal sides give zero, which has no side of its own,
// so the nature passed in comes back, possibly still "X".
Saldo saldo(Currency deb, Currency cre, const QString& natureza) {
    if (deb > cre)
        return {deb - cre, QStringLiteral("D")};
    if (cre > deb)
        return {cre - deb, QStringLiteral("C")};
    return {Currency(), natureza};
}

QString naturezaPelaClasse(const QString& conta, const QString& natureza) {
    // Only "X" is resolved by class, so an account starting with 2 gives "C". The empty code is
    // turned away here because at(0) needs a character.
    if (natureza != QLatin1String("X") || conta.isEmpty())
        return natureza;
    switch (conta.at(0).unicode()) {
    case u'1':
    case u'3':
    case u'5':
    case u'7':
    case u'9':
        return QStringLiteral("D");
    case u'2':
    case u'4':
    case u'6':
    case u'8':
        return QStringLiteral("C");
    default:
        return natureza;
    }
}

Saldo inicial(TFDQuery& q) {
    Saldo s = saldo(q.FieldByName("iniDEB").AsCurrency(), q.FieldByName("iniCRE").AsCurrency(),
                    q.FieldByName("D_C").AsString());
    s.natureza = naturezaPelaClasse(q.FieldByName("codigocontabil").AsString(), s.natureza);
    return s;
}

// An "X" closing nature takes the opening one.
Saldo final(TFDQuery& q) {
    Saldo s = saldo(q.FieldByName("anoDEB").AsCurrency(), q.FieldByName("anoCRE").AsCurrency(),
                    q.FieldByName("D_C").AsString());
    // With "X" in the chart, an opening of 50 "C" cleared by a debit of 50 closes at zero and
    // stays "C". If the opening was zero too, inicial has already applied the class.
    if (s.natureza == QLatin1String("X"))
        s.natureza = inicial(q).natureza;
    return s;
}

QString saldoInicial(TFDQuery& q) {
    return inicial(q).valor.toText();
}
QString naturezaInicial(TFDQuery& q) {
    return inicial(q).natureza;
}
QString saldoFinal(TFDQuery& q) {
    return final(q).valor.toText();
}
QString naturezaFinal(TFDQuery& q) {
    return final(q).natureza;
}

// The indicator is written on accounts of classes 1 and 2 only, and then only when it is filled.
bool semIndicador(const TRegistroAtual& r) {
    const QString conta = r.texto("codigocontabil");
    const bool patrimonial = conta.startsWith(u'1') || conta.startsWith(u'2');
    // True for an account of class 3 whatever the column holds, and for one of class 1 or 2 when
    // it holds only blanks.
    return !patrimonial || r.texto("indicadorsuperavit").trimmed().isEmpty();
}

} // namespace

const std::vector<TElemento>& ElementosSaldoConta() {
    using F = TFormato;
    using O = TOrigem;
    static const std::vector<TElemento> e = {
        // "N" drops the tax number's mask itself.
        {.nome = "cnpj", .formato = F::N, .largura = 14},
        {.nome = "idnumregistro", .formato = F::N, .largura = 5, .origem = O::SEQ},
        {.nome = "codigocontabil", .formato = F::N, .largura = 9},
        {.nome = "indicadorsuperavitfinanceiro",
         .formato = F::S,
         .largura = 1,
         .coluna = "indicadorsuperavit",
         .trocaSe = {.regra = semIndicador}},
        {.nome = "saldoinicial", .formato = F::V, .largura = 17, .origem = O::Linha, .daLinha = saldoInicial},
        {.nome = "naturezasaldoinicial",
         .formato = F::S,
         .largura = 1,
         .origem = O::Linha,
         .daLinha = naturezaInicial},
        {.nome = "movimentodebito", .formato = F::V, .largura = 17},
        {.nome = "movimentocredito", .formato = F::V, .largura = 17},
        {.nome = "saldofinal", .formato = F::V, .largura = 17, .origem = O::Linha, .daLinha = saldoFinal},
        {.nome = "naturezasaldofinal",
         .formato = F::S,
         .largura = 1,
         .origem = O::Linha,
         .daLinha = naturezaFinal},
    };
    return e;
}

bool SaldoContaSemValores(TFDQuery& q) {
    const Currency zero;
    // The sums are tested one by one, not netted: opening sums of 100 debit and 100 credit give a
    // zero balance, yet the row still counts as having amounts.
    for (const char* c : {"iniDEB", "iniCRE", "movimentodebito", "movimentocredito", "anoDEB", "anoCRE"})
        if (q.FieldByName(c).AsCurrency() != zero)
            return false;
    return true;
}
