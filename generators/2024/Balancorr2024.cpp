/*
 * Writes BALANCORR.xml from the accounting tables with two nested queries. GeraBALANCORR2024
 * checks that an entity was chosen, then fills a layout with two callbacks and hands it to
 * ExecutaEscritor. montaSQL prepares the outer query, which lists accounts with their entity,
 * financial indicator and type text. escreveLinha takes one such row, sums its opening balance,
 * debits and credits through QryAux2, writes the elements and returns how many it wrote. In the
 * closing month the detail query splits opening and movement at a different IE value.
 */
#include "generators/2024/Balancorr2024.h"

#include "core/MensagemSistema.h"
#include "core/data/Currency.h"
#include "core/text/FormataCampo.h"
#include "core/text/HelperString.h"
#include "core/text/QelXmlSaxBuilder.h"
#include "generators/common/GeradorBase.h"

#include <QDate>
#include <memory>

namespace Balancorr2024 {

// Gives the side of a signed balance. A negative value flips the account's own side, so -50 on a
// "D" account is "C". Zero ignores that side and goes by the first digit of the account: 1, 3, 5
// and 7 give "D", anything else, an empty account included, gives "C".
QString NaturezaSaldo(const QString& conta, const QString& natureza, const Currency& valor) {
    const Currency zero;
    if (valor < zero)
        return natureza == QLatin1String("D") ? QStringLiteral("C") : QStringLiteral("D");
    if (valor > zero)
        return natureza;
    const QChar c = conta.isEmpty() ? QChar() : conta.at(0);
    return (c == u'1' || c == u'3' || c == u'5' || c == u'7') ? QStringLiteral("D") : QStringLiteral("C");
}

// Types from 1 to 43 are written, except the ten listed here; numbers outside that range are
// refused as well.
bool TipoComEscritor(int tipo) {
    switch (tipo) {
    case 10:
    case 16:
    case 21:
    case 22:
    case 23:
    case 25:
    case 28:
    case 31:
    case 33:
    case 37:
        return false;
    default:
        return tipo >= 1 && tipo <= 43;
    }
}

// Reads the leading number of a type text: "(12) ABC" gives 12, and a text that does not start
// with a digit gives -1. Stopping at nine digits keeps the value within an int.
int NumeroTipo(const QString& texto) {
    QString t = texto;
    t.remove(u'(').remove(u')');
    t = t.trimmed();
    qsizetype n = 0;
    while (n < t.size() && n < 9 && t.at(n) >= u'0' && t.at(n) <= u'9')
        ++n;
    return n == 0 ? -1 : t.left(n).toInt();
}

} // namespace Balancorr2024

namespace {

using namespace Balancorr2024;

QDate data(const QString& ddmmyyyy) {
    return QDate::fromString(ddmmyyyy.trimmed(), QStringLiteral("dd.MM.yyyy"));
}

QString comFiltro(const TGeradorBase& g) {
    // The condition comes back with its own AND, so it may only be appended where a WHERE clause
    // is already open.
    const QString c = g.CondicaoCodAudesp(QStringLiteral("TABEMPRESA"));
    return c.isEmpty() ? QString() : QStringLiteral(" AND ") + c + u' ';
}

// LIKE pattern of a typed prefix: "%" and "_" match themselves.
QString prefixoLike(const QString& prefixo) {
    QString p = prefixo;
    // The backslash has to be doubled first; done later, it would also double the ones added for
    // "%" and "_". "1_2" becomes "1\_2%".
    p.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return p + u'%';
}

QString consultaContas(const TGeradorBase& g) {
    // The type text is TAG when it is set, otherwise the first four characters of ESPECIFIC. The
    // ORDER BY numbers are column positions: account, entity, indicator, type.
    QString sql =
        QStringLiteral("SELECT DISTINCT A.BALCO AS codigocontabil, B.D_C,\n"
                       "  COALESCE(A.ISF, B.IDENTIFICADOR_SUP_FINAN) AS indicadorsuperavitfinanceiro,\n"
                       "  COALESCE(CAST(B.TAG AS VARCHAR(11)), SUBSTRING(B.ESPECIFIC FROM 1 FOR 4)) AS CC,\n"
                       "  TABEMPRESA.CGC AS cnpjgestora\n"
                       "FROM CONDIA_TCE A\n"
                       "JOIN CONPLA_TCE B ON B.BALCO = A.BALCO\n"
                       "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.UG AND TABEMPRESA.DB = A.DB\n"
                       "WHERE A.DATAE <= :DTFIM AND B.TIPO = 'A' ");
    sql += comFiltro(g);
    const QString tipo = g.FiltroTela.especific;
    // The parameter enters the SQL only when the filter contains a parenthesis, so montaSQL must
    // look it up before binding; CONTA works the same way.
    if (!tipo.trimmed().isEmpty() && tipo.contains(u'('))
        sql += QStringLiteral(" AND POSITION(:ESPECIFIC IN B.ESPECIFIC) > 0 ");
    if (!g.FiltroTela.contacontab.trimmed().isEmpty())
        sql += QStringLiteral(" AND A.BALCO LIKE :CONTA ESCAPE '\\' ");
    return sql + QStringLiteral("\nORDER BY 1, 5, 3, 4");
}

QString consultaDetalhe(const TGeradorBase& g, bool fechamento) {
    // In the closing month IE below 33 counts as opening and 33 upwards as movement. In other
    // months up to 1 is opening, 2 to 29 is movement, and 30 upwards is left out by the last
    // condition of the query.
    const QString abertura = fechamento ? QStringLiteral("C.IE < 33") : QStringLiteral("C.IE <= 1");
    const QString movimento =
        fechamento ? QStringLiteral("C.IE >= 33") : QStringLiteral("C.IE >= 2 AND C.IE < 30");
    // Rows dated before DTINI also go into the opening balance, whatever their IE. INI is signed
    // by the account's side: debits of 100 and credits of 30 give 70 on a "D" account and -70 on
    // the others. DEB and CRE are plain totals from DTINI on.
    return QStringLiteral(
               "SELECT TABEMPRESA.CGC AS cnpjgestora,\n"
               "  SUM(CASE WHEN %1 OR C.DATAE < :DTINI\n"
               "      THEN IIF(P.D_C = 'D', C.DEBIT - C.CREDI, C.CREDI - C.DEBIT) ELSE 0 END) AS INI,\n"
               "  SUM(CASE WHEN %2 AND C.DATAE >= :DTINI THEN C.DEBIT ELSE 0 END) AS DEB,\n"
               "  SUM(CASE WHEN %2 AND C.DATAE >= :DTINI THEN C.CREDI ELSE 0 END) AS CRE\n"
               "FROM CONDIA_TCE C\n"
               "JOIN CONPLA_TCE P ON P.BALCO = C.BALCO\n"
               "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = C.UG AND TABEMPRESA.DB = C.DB\n"
               "WHERE C.BALCO = :BALCO ")
               .arg(abertura, movimento) +
           comFiltro(g) +
           QStringLiteral(" AND TABEMPRESA.CGC = :CNPJ\n"
                          "  AND COALESCE(C.ISF, P.IDENTIFICADOR_SUP_FINAN, '') = :ISF\n"
                          "  AND C.DATAE <= :DTFIM") +
           (fechamento ? QString() : QStringLiteral(" AND C.IE < 30")) +
           QStringLiteral("\nGROUP BY TABEMPRESA.CGC");
}

void elemento(IQelXmlSaxBuilder& x, const char* nome, const QString& valor) {
    x.beginTag(QString::fromLatin1(nome)).text(valor).endTag();
}

QString valorAbsoluto(const Currency& v) {
    // Drops the sign, which the file carries in the separate element filled by NaturezaSaldo.
    return FormataCampo("V", (v < Currency() ? -v : v).toText(), 17);
}

} // namespace

void GeraBALANCORR2024(TGeradorBase& g) {
    const QString chave = QStringLiteral("balancorr");
    if (g.FiltroTela.EdEmpresa.trimmed().isEmpty()) {
        g.SEQ = 1;
        if (!g.AtualizaStatusArquivo(chave, chave, QStringLiteral("2"), 0))
            return;
        // The status row stays "being filled": the run goes on with the next layout.
        g.AdicionaErro(
            3, QStringLiteral("balancorr.xml"), QString(),
            QStringLiteral(
                "Entidade Contábil VAZIA para gerar PPA/LDO/LOA/CDDR/Fornecedor/Balancete/Responsável"),
            QStringLiteral("Informar aba >> Gerador de Arquivos >>  Entidade Contábil "));
        MostraMensagem(QStringLiteral("Entidade Contábil não informada para gerar Conta Corrente"));
        return;
    }
    // Worked out once and captured by value, so every account of the run uses the same split.
    const bool fechamento = g.FiltroTela.CbMes.trimmed() == MesFechamento();

    TEscritorLayout l;
    l.chave = chave;
    l.arquivo = QStringLiteral("BALANCORR.xml");
    l.nomeSQL = QStringLiteral("balancorr.xml SQL PRINCIPAL ");
    l.legenda = chave;
    l.montaSQL = [](TGeradorBase& ger, TFDQuery& q) {
        q.setSQL(consultaContas(ger));
        q.ParamByName("DTFIM").setAsDate(data(ger.FiltroTela.DtFim));
        ger.BindCodAudesp(q);
        // FindParam is used because consultaContas leaves these parameters out when their filter
        // is blank.
        if (TParam* p = q.FindParam("ESPECIFIC"))
            p->setAsString(ger.FiltroTela.especific);
        if (TParam* p = q.FindParam("CONTA"))
            p->setAsString(prefixoLike(ger.FiltroTela.contacontab));
    };
    l.escreveLinha = [fechamento](TGeradorBase& ger, TFDQuery& q) -> int {
        const QString cc = q.FieldByName("CC").AsString();
        // Three cases write nothing: a blank type is skipped silently, a type without a leading
        // number is reported as an error, and a number that TipoComEscritor refuses is skipped
        // silently.
        if (THelperString::Trim(cc).isEmpty())
            return 0;
        const QString conta = q.FieldByName("codigocontabil").AsString();
        const int tipo = NumeroTipo(cc);
        if (tipo < 0) {
            ger.AdicionaErro(2, QStringLiteral("balancorr.xml"), conta,
                             QStringLiteral("TIPO DE CONTA CORRENTE INVÁLIDO: ") + cc,
                             QStringLiteral("Corrigir a conta corrente da conta ") + conta +
                                 QStringLiteral(" no plano de contas "));
            return 0;
        }
        if (!TipoComEscritor(tipo))
            return 0;

        const QString dc = q.FieldByName("D_C").AsString();
        const QString indicador = q.FieldByName("indicadorsuperavitfinanceiro").AsString();
        TFDQuery& d = ger.QryAux2;
        // QryAux2 is used again for each account, so the previous result is closed before the SQL
        // changes.
        d.Close();
        d.setSQL(consultaDetalhe(ger, fechamento));
        d.ParamByName("DTINI").setAsDate(data(ger.FiltroTela.DtIni));
        d.ParamByName("DTFIM").setAsDate(data(ger.FiltroTela.DtFim));
        d.ParamByName("BALCO").setAsString(conta);
        // Account, entity and indicator together tie the totals to this outer row; without them,
        // balances of other entities or indicators would be added in.
        d.ParamByName("CNPJ").setAsString(q.FieldByName("cnpjgestora").AsString());
        d.ParamByName("ISF").setAsString(indicador.trimmed());
        ger.BindCodAudesp(d);
        ger.RegistraSQL(QStringLiteral("balancorr.xml Conta rcorrente:") + QString::number(tipo), d.SQL());
        d.Open();

        const QChar classe = conta.isEmpty() ? QChar() : conta.at(0);
        // Only accounts starting with 1 or 2 carry the indicator; for the others the element is
        // written empty.
        const bool patrimonial = classe == u'1' || classe == u'2';
        const QString textoIndicador =
            patrimonial && !indicador.trimmed().isEmpty() ? FormataCampo("T", indicador, 1) : QString();
        int escritos = 0;
        IQelXmlSaxBuilder& x = *ger.XmlDocNovo;
        for (d.First(); !d.Eof(); d.Next()) {
            const Currency ini = d.FieldByName("INI").AsCurrency();
            const Currency deb = d.FieldByName("DEB").AsCurrency();
            const Currency cre = d.FieldByName("CRE").AsCurrency();
            // The balance grows on the account's own side. With 100 opening, 50 debit and 30
            // credit, a "D" account ends at 120 and a "C" account at 80.
            const Currency fim = dc == QLatin1String("D") ? ini + deb - cre : ini + cre - deb;
            x.beginTag(QStringLiteral("BALANCORR"));
            elemento(x, "cnpj", THelperString::SemMascara(d.FieldByName("cnpjgestora").AsString()));
            // SEQ is not changed in this callback, so the local count is added to it: with SEQ at
            // 7 the first record gets 7 and a second would get 8.
            elemento(x, "idnumregistro", FormataCampo("N", QString::number(ger.SEQ + escritos), 5));
            elemento(x, "codigocontabil", FormataCampo("N", conta, 9));
            elemento(x, "indicadorsuperavitfinanceiro", textoIndicador);
            // The type is padded to two digits before formatting, so 5 goes in as "05".
            elemento(x, "identificacaotabelacontacorrente",
                     FormataCampo("N", QStringLiteral("%1").arg(tipo, 2, 10, QLatin1Char('0')), 3));
            elemento(x, "saldoinicial", valorAbsoluto(ini));
            // Takes the signed value, not the absolute one written just above, since the sign
            // decides the side.
            elemento(x, "naturezasaldoinicial", NaturezaSaldo(conta, dc, ini));
            elemento(x, "movimentodebito", FormataCampo("V", d.FieldByName("DEB").AsString(), 17));
            elemento(x, "movimentocredito", FormataCampo("V", d.FieldByName("CRE").AsString(), 17));
            elemento(x, "saldofinal", valorAbsoluto(fim));
            elemento(x, "naturezasaldofinal", NaturezaSaldo(conta, dc, fim));
            x.endTag();
            ++escritos;
        }
        return escritos;
    };
    g.ExecutaEscritor(l);
}
