// BALANCONT.xml: the trial balance of each entity of the court code per account and
// financial-surplus indicator: opening balance, movement of the period and closing balance. The
// postings are summed per entity, account and indicator first, then joined to the chart and the
// entities. Up to 2024 every row is written; from 2025 rows without any amount outside classes 1
// and 2 are left out unless "Gerar Saldos Zerado" is ticked. The closing period reads the closing
// entries (33, 34) as its movement.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"

#include "core/data/Currency.h"
#include "core/data/FDQuery.h"
#include "core/text/FormataCampo.h"
#include "core/text/HelperString.h"
#include "core/text/QelXmlSaxBuilder.h"

namespace {

QString consulta(const TContextoLayout& c) {
    const bool fechamento = c.fechamento();
    // Months: opening = IE <= 1 or before the period; movement = IE > 1 inside it; IE >= 30 unread.
    // Closing period: opening = every IE < 33; movement = IE 33 and 34 inside the year.
    const QString abertura =
        fechamento ? QStringLiteral("M.IE < 33") : QStringLiteral("(M.IE <= 1 OR M.DATAE < :DTINI)");
    const QString movimento = fechamento ? QStringLiteral("M.IE IN (33, 34) AND M.DATAE >= :DTINI")
                                         : QStringLiteral("M.IE > 1 AND M.DATAE >= :DTINI");
    const QString limite = fechamento ? QString() : QStringLiteral(" AND M.IE < 30");
    const QString codAudesp = c.porCodAudesp("ENT");
    // The court code also prunes the postings before they are summed.
    const QString entidades =
        codAudesp.isEmpty()
            ? QString()
            : QStringLiteral(" AND M.UG IN (SELECT E2.EMPRESA FROM TABEMPRESA E2 WHERE E2.CODAUDESP = :CODAUDESP)");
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
               "  WHERE M.DATAE <= :DTFIM%3%4\n"
               "  GROUP BY M.UG, M.BALCO, M.ISF) S\n"
               "JOIN TABEMPRESA ENT ON ENT.EMPRESA = S.UG\n"
               "JOIN CONPLA_TCE P ON P.BALCO = S.BALCO\n"
               "WHERE 1 = 1%5\n"
               "GROUP BY ENT.CGC, S.BALCO, P.D_C, COALESCE(S.ISF, P.IDENTIFICADOR_SUP_FINAN)\n"
               "ORDER BY 1, 2, 4")
        .arg(abertura, movimento, limite, entidades, codAudesp);
}

struct Saldo {
    Currency valor;
    QString natureza;
};

Saldo saldo(Currency deb, Currency cre, const QString& natureza) {
    if (deb > cre)
        return {deb - cre, QStringLiteral("D")};
    if (cre > deb)
        return {cre - deb, QStringLiteral("C")};
    return {Currency(), natureza};
}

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

int registro(const TContextoLayout& c, TFDQuery& q, TSaidaRegistros& saida) {
    const Currency iniDeb = q.FieldByName("iniDEB").AsCurrency(), iniCre = q.FieldByName("iniCRE").AsCurrency();
    const Currency movDeb = q.FieldByName("movimentodebito").AsCurrency();
    const Currency movCre = q.FieldByName("movimentocredito").AsCurrency();
    const Currency anoDeb = q.FieldByName("anoDEB").AsCurrency(), anoCre = q.FieldByName("anoCRE").AsCurrency();
    const QString conta = q.FieldByName("codigocontabil").AsString();
    const QChar classe = conta.isEmpty() ? QChar() : conta.at(0);
    const bool patrimonial = classe == u'1' || classe == u'2';
    const Currency zero;
    const bool semValores = iniCre == zero && iniDeb == zero && movDeb == zero && movCre == zero &&
                            anoCre == zero && anoDeb == zero;
    if (semValores && !patrimonial && !c.dados().saldosZerados && c.desde(Em2025))
        return 0;

    const QString dc = q.FieldByName("D_C").AsString();
    Saldo inicial = saldo(iniDeb, iniCre, dc);
    Saldo final = saldo(anoDeb, anoCre, dc);
    inicial.natureza = naturezaPelaClasse(conta, inicial.natureza);
    if (final.natureza == QLatin1String("X"))
        final.natureza = inicial.natureza;

    const QString indicador = q.FieldByName("indicadorsuperavit").AsString();
    IQelXmlSaxBuilder& x = saida.xml();
    x.beginTag(QStringLiteral("BALANCONT"));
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
    return 1;
}

} // namespace

const TDefinicaoLayout& LayoutBALANCONT() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("balancont"), QStringLiteral("BALANCONT.xml"), QStringLiteral("BALANCONT"));
        l.testaEntidade = true;
        l.consulta = consulta;
        l.detalhe = registro;
        l.colunas = {"cnpj",   "codigocontabil",  "D_C",              "indicadorsuperavit", "iniDEB",
                     "iniCRE", "movimentodebito", "movimentocredito", "anoDEB",             "anoCRE"};
        return l;
    }();
    return d;
}
