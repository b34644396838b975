/*
 * Turns postings into account balances in two stages: SQL sums the debit and credit sides
 * separately, and the writer nets each pair into one amount with a nature. A caller runs the text
 * from ConsultaSaldosConta with :DTFIM bound, may test each row with SaldoContaSemValores, and
 * passes it to EscreveSaldoConta. Both row functions read the current row and do not move the
 * query. The column aliases are the contract between the SQL and the C++ code, so a renamed alias
 * has to change in both.
 */
#include "generators/layouts/SaldoConta.h"

#include "generators/layouts/Definicao.h"

#include "core/data/Currency.h"
#include "core/data/FDQuery.h"
#include "core/text/FormataCampo.h"
#include "core/text/HelperString.h"
#include "core/text/QelXmlSaxBuilder.h"

QString ConsultaSaldosConta(const QString& abertura, const QString& movimento, const QString& lancamentos,
                            const QString& entidades) {
    // The opening is netted posting by posting, while the movement keeps gross debits and credits.
    // Postings of 100/30 and 0/50 give iniDEB 70 and iniCRE 50; a movement of 10/60 then gives
    // anoDEB 80 and anoCRE 110. The outer SUM is needed because COALESCE can merge the group with
    // a null ISF into the group that already has the chart's indicator. Accounts absent from
    // CONPLA_TCE drop out through the inner join. WHERE 1 = 1 lets the entity filter begin with
    // AND or be empty.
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

const std::vector<const char*>& ColunasSaldosConta() {
    static const std::vector<const char*> c = {"cnpj",
                                               "codigocontabil",
                                               "D_C",
                                               "indicadorsuperavit",
                                               "iniDEB",
                                               "iniCRE",
                                               "movimentodebito",
                                               "movimentocredito",
                                               "anoDEB",
                                               "anoCRE"};
    return c;
}

namespace {

struct Saldo {
    Currency valor;
    QString natureza;
};

// The amount is never negative, since the smaller side is subtracted from the larger and the
// nature carries the direction: 80 against 110 gives 30 and "C". Equal sides give zero with the
// nature passed in.
Saldo saldo(Currency deb, Currency cre, const QString& natureza) {
    if (deb > cre)
        return {deb - cre, QStringLiteral("D")};
    if (cre > deb)
        return {cre - deb, QStringLiteral("C")};
    return {Currency(), natureza};
}

// Only an "X" is replaced, using the first digit of the account: odd gives "D", even from 2 to 8
// gives "C". An empty account or any other first character leaves the "X" in place.
QString naturezaPelaClasse(const QString& conta, const QString& natureza) {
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

void elemento(IQelXmlSaxBuilder& x, const char* nome, const QString& valor) {
    x.beginTag(QString::fromLatin1(nome)).text(valor).endTag();
}

} // namespace

// The six sums are tested as they are, before netting. A row with 50 on both sides has a zero
// balance but still counts as having values.
bool SaldoContaSemValores(TFDQuery& q) {
    const Currency zero;
    for (const char* c : {"iniDEB", "iniCRE", "movimentodebito", "movimentocredito", "anoDEB", "anoCRE"})
        if (q.FieldByName(c).AsCurrency() != zero)
            return false;
    return true;
}

void EscreveSaldoConta(const QString& registro, TFDQuery& q, TSaidaRegistros& saida) {
    const QString conta = q.FieldByName("codigocontabil").AsString();
    const QChar classe = conta.isEmpty() ? QChar() : conta.at(0);
    // The surplus indicator is filled only for accounts starting with 1 or 2; for the others the
    // element is written empty.
    const bool patrimonial = classe == u'1' || classe == u'2';
    const QString dc = q.FieldByName("D_C").AsString();
    Saldo inicial = saldo(q.FieldByName("iniDEB").AsCurrency(), q.FieldByName("iniCRE").AsCurrency(), dc);
    Saldo final = saldo(q.FieldByName("anoDEB").AsCurrency(), q.FieldByName("anoCRE").AsCurrency(), dc);
    // The opening nature has to be settled before the next step, which may copy it to the closing
    // balance.
    inicial.natureza = naturezaPelaClasse(conta, inicial.natureza);
    // A zero closing balance on an "X" account takes the opening's nature: 50 "D" brought down to
    // zero closes as "D".
    if (final.natureza == QLatin1String("X"))
        final.natureza = inicial.natureza;

    const QString indicador = q.FieldByName("indicadorsuperavit").AsString();
    IQelXmlSaxBuilder& x = saida.xml();
    x.beginTag(registro);
    elemento(x, "cnpj", FormataCampo("N", THelperString::SemMascara(q.FieldByName("cnpj").AsString()), 14));
    elemento(x, "idnumregistro", FormataCampo("N", QString::number(saida.seq()), 5));
    elemento(x, "codigocontabil", FormataCampo("N", conta, 9));
    elemento(x, "indicadorsuperavitfinanceiro",
             patrimonial && !indicador.trimmed().isEmpty() ? FormataCampo("S", indicador, 1) : QString());
    elemento(x, "saldoinicial", FormataCampo("V", inicial.valor.toText(), 17));
    elemento(x, "naturezasaldoinicial", FormataCampo("S", inicial.natureza, 1));
    elemento(x, "movimentodebito", FormataCampo("V", q.FieldByName("movimentodebito").AsString(), 17));
    elemento(x, "movimentocredito", FormataCampo("V", q.FieldByName("movimentocredito").AsString(), 17));
    elemento(x, "saldofinal", FormataCampo("V", final.valor.toText(), 17));
    elemento(x, "naturezasaldofinal", FormataCampo("S", final.natureza, 1));
    x.endTag();
}
