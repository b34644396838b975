/*
 * Writes the opening balance, the debit and credit movement and the closing balance for each
 * combination of CGC, account and surplus indicator. montaConsulta leaves the sums to the
 * database, with one set of conditions for a month and another for the closing period;
 * GeraBALANCONT gives that query and a row callback to ExecutaEscritor. The callback may drop idle
 * accounts, nets debit against credit through saldo, settles an undecided nature and then writes
 * the elements in a fixed order.
 */
#include "generators/common/EscritorBALANCONT.h"

#include "core/data/Currency.h"
#include "core/text/FormataCampo.h"
#include "core/text/HelperString.h"
#include "core/text/QelXmlSaxBuilder.h"
#include "generators/common/GeradorBase.h"

#include <QDate>

namespace {

// Empty or malformed text gives an invalid QDate, not an exception.
QDate data(const QString& ddmmyyyy) {
    return QDate::fromString(ddmmyyyy.trimmed(), QStringLiteral("dd.MM.yyyy"));
}

// Opening amounts split by sign per posting; the movement and the year totals from them.
QString montaConsulta(const TGeradorBase& g, bool fechamento) {
    // The WHERE text goes on with AND after this condition, so an empty one is replaced by a
    // condition that holds for each row.
    QString condicao = g.CondicaoCodAudesp(QStringLiteral("ENT"));
    if (condicao.isEmpty())
        condicao = QStringLiteral(" 1 = 1 ");
    // Months: opening = IE <= 1 or before the period; movement = IE > 1 inside it; IE >= 30 unread.
    // Closing period: opening = every IE < 33; movement = IE 33 and 34 inside the year.
    const QString abertura =
        fechamento ? QStringLiteral("M.IE < 33") : QStringLiteral("(M.IE <= 1 OR M.DATAE < :DTINI)");
    const QString movimento = fechamento ? QStringLiteral("M.IE IN (33, 34) AND M.DATAE >= :DTINI")
                                         : QStringLiteral("M.IE > 1 AND M.DATAE >= :DTINI");
    const QString limite = fechamento ? QString() : QStringLiteral(" AND M.IE < 30");
    // Each opening posting is netted before the sum: debit 50 and credit 20 add 30 to iniDEB and 0
    // to iniCRE. The brackets round the OR in the month's opening condition are needed here, since
    // AND binds tighter; without them a posting with IE <= 1 would pass without the sign test and
    // could add a negative amount.
    const QString iniDeb =
        QStringLiteral("CASE WHEN %1 AND M.DEBIT > M.CREDI THEN M.DEBIT - M.CREDI ELSE 0 END").arg(abertura);
    const QString iniCre =
        QStringLiteral("CASE WHEN %1 AND M.CREDI > M.DEBIT THEN M.CREDI - M.DEBIT ELSE 0 END").arg(abertura);
    // The movement is not netted: debit 100 and credit 30 inside the period add both amounts, and
    // with no opening the final balance comes out as 70 D.
    const QString mesDeb = QStringLiteral("CASE WHEN %1 THEN M.DEBIT ELSE 0 END").arg(movimento);
    const QString mesCre = QStringLiteral("CASE WHEN %1 THEN M.CREDI ELSE 0 END").arg(movimento);
    const auto soma = [](const QString& e) {
        return QStringLiteral("CAST(SUM(%1) AS NUMERIC(14,2))").arg(e);
    };
    // The year totals add the opening and movement expressions of the same side. The fourth sort
    // column is the indicator, so an account with two indicators gives two neighbouring rows.
    return QStringLiteral(
               "SELECT ENT.CGC AS cnpj, M.BALCO AS codigocontabil, P.D_C,\n"
               "  COALESCE(M.ISF, P.IDENTIFICADOR_SUP_FINAN) AS indicadorsuperavit,\n"
               "  %1 AS iniDEB,\n  %2 AS iniCRE,\n  %3 AS movimentodebito,\n  %4 AS movimentocredito,\n"
               "  %5 AS anoDEB,\n  %6 AS anoCRE\n"
               "FROM CONDIA_TCE M\n"
               "JOIN TABEMPRESA ENT ON ENT.EMPRESA = M.UG\n"
               "JOIN CONPLA_TCE P ON P.BALCO = M.BALCO\n"
               "WHERE %7 AND M.DATAE <= :DTFIM%8\n"
               "GROUP BY ENT.CGC, M.BALCO, P.D_C, COALESCE(M.ISF, P.IDENTIFICADOR_SUP_FINAN)\n"
               "ORDER BY 1, 2, 4")
        .arg(soma(iniDeb), soma(iniCre), soma(mesDeb), soma(mesCre),
             soma(iniDeb + QStringLiteral(" + ") + mesDeb), soma(iniCre + QStringLiteral(" + ") + mesCre),
             condicao, limite);
}

struct Saldo {
    Currency valor;
    QString natureza;
};

// The amount is never negative, as the side is told by the nature. Equal sums give zero with the
// nature passed in, which may still be X.
Saldo saldo(Currency deb, Currency cre, const QString& natureza) {
    if (deb > cre)
        return {deb - cre, QStringLiteral("D")};
    if (cre > deb)
        return {cre - deb, QStringLiteral("C")};
    return {Currency(), natureza};
}

// Only X is replaced, by the first digit of the account: odd digits give D, and 2, 4, 6 and 8 give
// C. An empty account, or one that starts with anything else, keeps X.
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

struct Colunas {
    int cnpj, conta, dc, ind, iniDeb, iniCre, movDeb, movCre, anoDeb, anoCre;
};

} // namespace

void GeraBALANCONT(TGeradorBase& g) {
    const bool fechamento = g.FiltroTela.CbMes.trimmed() == MesFechamento();
    TEscritorLayout l;
    l.chave = QStringLiteral("balancont");
    l.arquivo = QStringLiteral("BALANCONT.xml");
    l.nomeSQL = QStringLiteral("balancont.xml");
    l.legenda = QStringLiteral("balancont");
    l.testaEntidade = true;
    l.montaSQL = [fechamento](TGeradorBase& ger, TFDQuery& q) {
        q.setSQL(montaConsulta(ger, fechamento));
        ger.BindCodAudesp(q);
        q.ParamByName("DTINI").setAsDate(data(ger.FiltroTela.DtIni));
        q.ParamByName("DTFIM").setAsDate(data(ger.FiltroTela.DtFim));
    };
    // Held by shared pointers because a lambda's own captures are const when it is called, and
    // because copies of the std::function must see the same positions. They are looked up at the
    // first row and reused for the rest.
    auto col = std::make_shared<Colunas>();
    auto colunasLidas = std::make_shared<bool>(false);
    l.escreveLinha = [col, colunasLidas](TGeradorBase& ger, TFDQuery& q) -> int {
        if (!*colunasLidas) {
            *col = {q.FieldIndex("cnpj"),
                    q.FieldIndex("codigocontabil"),
                    q.FieldIndex("D_C"),
                    q.FieldIndex("indicadorsuperavit"),
                    q.FieldIndex("iniDEB"),
                    q.FieldIndex("iniCRE"),
                    q.FieldIndex("movimentodebito"),
                    q.FieldIndex("movimentocredito"),
                    q.FieldIndex("anoDEB"),
                    q.FieldIndex("anoCRE")};
            *colunasLidas = true;
        }
        const auto valor = [&q](int c) { return q.Fields(c).AsCurrency(); };
        const Currency iniDeb = valor(col->iniDeb), iniCre = valor(col->iniCre);
        const Currency movDeb = valor(col->movDeb), movCre = valor(col->movCre);
        const Currency anoDeb = valor(col->anoDeb), anoCre = valor(col->anoCre);
        const QString conta = q.Fields(col->conta).AsString();
        const QChar classe = conta.isEmpty() ? QChar() : conta.at(0);
        const bool patrimonial = classe == u'1' || classe == u'2';
        const Currency zero;
        // The row is skipped only if all of this holds: six zero sums, a class other than 1 and 2,
        // zero balances not asked for on the screen, and a profile that omits them. An opening
        // with debit 50 and credit 50 is still written, although its balance is zero.
        if (iniCre == zero && iniDeb == zero && movDeb == zero && movCre == zero && anoCre == zero &&
            anoDeb == zero && !patrimonial && !ger.FiltroTela.ckGerarSaldoZerado &&
            ger.Perfil().balancontOmiteZerados)
            return 0;

        const QString dc = q.Fields(col->dc).AsString();
        Saldo inicial = saldo(iniDeb, iniCre, dc);
        Saldo final = saldo(anoDeb, anoCre, dc);
        // The opening must be settled first, because a final X copies it. With X in D_C, an
        // opening credit of 30 and a movement debit of 30, the opening is 30 C and the final zero
        // is C too, even for an account of class 1.
        inicial.natureza = naturezaPelaClasse(conta, inicial.natureza);
        if (final.natureza == QLatin1String("X"))
            final.natureza = inicial.natureza;

        const QString indicador = q.Fields(col->ind).AsString();
        IQelXmlSaxBuilder& x = *ger.XmlDocNovo;
        x.beginTag(QStringLiteral("BALANCONT"));
        x.beginTag(QStringLiteral("cnpj"))
            .text(FormataCampo("N", THelperString::SemMascara(q.Fields(col->cnpj).AsString()), 14))
            .endTag();
        x.beginTag(QStringLiteral("idnumregistro"))
            .text(FormataCampo("N", QString::number(ger.SEQ), 5))
            .endTag();
        x.beginTag(QStringLiteral("codigocontabil")).text(FormataCampo("N", conta, 9)).endTag();
        x.beginTag(QStringLiteral("indicadorsuperavitfinanceiro"));
        if (patrimonial && !indicador.trimmed().isEmpty())
            x.text(FormataCampo("S", indicador, 1));
        else
            x.text(QString());
        x.endTag();
        x.beginTag(QStringLiteral("saldoinicial"))
            .text(FormataCampo("V", inicial.valor.toText(), 17))
            .endTag();
        x.beginTag(QStringLiteral("naturezasaldoinicial"))
            .text(FormataCampo("S", inicial.natureza, 1))
            .endTag();
        x.beginTag(QStringLiteral("movimentodebito"))
            .text(FormataCampo("V", q.Fields(col->movDeb).AsString(), 17))
            .endTag();
        x.beginTag(QStringLiteral("movimentocredito"))
            .text(FormataCampo("V", q.Fields(col->movCre).AsString(), 17))
            .endTag();
        x.beginTag(QStringLiteral("saldofinal")).text(FormataCampo("V", final.valor.toText(), 17)).endTag();
        x.beginTag(QStringLiteral("naturezasaldofinal")).text(FormataCampo("S", final.natureza, 1)).endTag();
        x.endTag();
        return 1;
    };
    g.ExecutaEscritor(l);
}
