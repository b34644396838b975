// BALANCORR.xml: the trial balance per current account. For each analytic account with a
// current-account type (filtered by the screen's type and account prefix), one record per entity
// with the account's opening balance, movement and closing balance. Written up to 2024 (the types
// with their own records and the 2025/2026 detail elements come later); the zero-balance nature
// follows the code's first digit.
#include "generators/layouts/BALANCORR.h"

#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"

#include "core/MensagemSistema.h"
#include "core/data/Currency.h"
#include "core/data/FDQuery.h"
#include "core/text/FormataCampo.h"
#include "core/text/HelperString.h"
#include "core/text/QelXmlSaxBuilder.h"

namespace Balancorr2024 {

QString NaturezaSaldo(const QString& conta, const QString& natureza, const Currency& valor) {
    const Currency zero;
    if (valor < zero)
        return natureza == QLatin1String("D") ? QStringLiteral("C") : QStringLiteral("D");
    if (valor > zero)
        return natureza;
    const QChar c = conta.isEmpty() ? QChar() : conta.at(0);
    return (c == u'1' || c == u'3' || c == u'5' || c == u'7') ? QStringLiteral("D") : QStringLiteral("C");
}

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

const QString kArquivo = QStringLiteral("balancorr.xml");

// LIKE pattern of a typed prefix: "%" and "_" match themselves.
QString prefixoLike(const QString& prefixo) {
    QString p = prefixo;
    p.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return p + u'%';
}

QString consultaContas(const TContextoLayout& c) {
    QString sql = QStringLiteral("SELECT DISTINCT A.BALCO AS codigocontabil, B.D_C,\n"
                                 "  COALESCE(A.ISF, B.IDENTIFICADOR_SUP_FINAN) AS indicadorsuperavitfinanceiro,\n"
                                 "  COALESCE(CAST(B.TAG AS VARCHAR(11)), SUBSTRING(B.ESPECIFIC FROM 1 FOR 4)) AS CC,\n"
                                 "  TABEMPRESA.CGC AS cnpjgestora\n"
                                 "FROM CONDIA_TCE A\n"
                                 "JOIN CONPLA_TCE B ON B.BALCO = A.BALCO\n"
                                 "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.UG AND TABEMPRESA.DB = A.DB\n"
                                 "WHERE A.DATAE <= :DTFIM AND B.TIPO = 'A' ");
    sql += c.porCodAudesp("TABEMPRESA");
    const QString tipo = c.dados().tipoContaCorrente;
    if (!tipo.trimmed().isEmpty() && tipo.contains(u'('))
        sql += QStringLiteral(" AND POSITION(:ESPECIFIC IN B.ESPECIFIC) > 0 ");
    if (!c.dados().prefixoConta.trimmed().isEmpty())
        sql += QStringLiteral(" AND A.BALCO LIKE :CONTA ESCAPE '\\' ");
    return sql + QStringLiteral("\nORDER BY 1, 5, 3, 4");
}

QString consultaDetalhe(const TContextoLayout& c) {
    const bool fechamento = c.fechamento();
    const QString abertura = fechamento ? QStringLiteral("C.IE < 33") : QStringLiteral("C.IE <= 1");
    const QString movimento = fechamento ? QStringLiteral("C.IE >= 33") : QStringLiteral("C.IE >= 2 AND C.IE < 30");
    return QStringLiteral("SELECT TABEMPRESA.CGC AS cnpjgestora,\n"
                          "  SUM(CASE WHEN %1 OR C.DATAE < :DTINI\n"
                          "      THEN IIF(P.D_C = 'D', C.DEBIT - C.CREDI, C.CREDI - C.DEBIT) ELSE 0 END) AS INI,\n"
                          "  SUM(CASE WHEN %2 AND C.DATAE >= :DTINI THEN C.DEBIT ELSE 0 END) AS DEB,\n"
                          "  SUM(CASE WHEN %2 AND C.DATAE >= :DTINI THEN C.CREDI ELSE 0 END) AS CRE\n"
                          "FROM CONDIA_TCE C\n"
                          "JOIN CONPLA_TCE P ON P.BALCO = C.BALCO\n"
                          "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = C.UG AND TABEMPRESA.DB = C.DB\n"
                          "WHERE C.BALCO = :BALCO ")
               .arg(abertura, movimento) +
           c.porCodAudesp("TABEMPRESA") +
           QStringLiteral(" AND TABEMPRESA.CGC = :CNPJ\n"
                          "  AND COALESCE(C.ISF, P.IDENTIFICADOR_SUP_FINAN, '') = :ISF\n"
                          "  AND C.DATAE <= :DTFIM") +
           (fechamento ? QString() : QStringLiteral(" AND C.IE < 30")) + QStringLiteral("\nGROUP BY TABEMPRESA.CGC");
}

void elemento(IQelXmlSaxBuilder& x, const char* nome, const QString& valor) {
    x.beginTag(QString::fromLatin1(nome)).text(valor).endTag();
}

QString valorAbsoluto(const Currency& v) {
    return FormataCampo("V", (v < Currency() ? -v : v).toText(), 17);
}

bool entidadeEscolhida(const TContextoLayout& c) {
    if (!c.entidade().trimmed().isEmpty())
        return true;
    c.erro(3, kArquivo, QString(),
           QStringLiteral("Entidade Contábil VAZIA para gerar PPA/LDO/LOA/CDDR/Fornecedor/Balancete/Responsável"),
           QStringLiteral("Informar aba >> Gerador de Arquivos >>  Entidade Contábil "));
    MostraMensagem(QStringLiteral("Entidade Contábil não informada para gerar Conta Corrente"));
    return false;
}

int registros(const TContextoLayout& c, TFDQuery& q, TSaidaRegistros& saida) {
    const QString cc = q.FieldByName("CC").AsString();
    if (THelperString::Trim(cc).isEmpty())
        return 0;
    const QString conta = q.FieldByName("codigocontabil").AsString();
    const int tipo = NumeroTipo(cc);
    if (tipo < 0) {
        c.erro(2, kArquivo, conta, QStringLiteral("TIPO DE CONTA CORRENTE INVÁLIDO: ") + cc,
               QStringLiteral("Corrigir a conta corrente da conta ") + conta + QStringLiteral(" no plano de contas "));
        return 0;
    }
    if (!TipoComEscritor(tipo))
        return 0;

    const QString dc = q.FieldByName("D_C").AsString();
    const QString indicador = q.FieldByName("indicadorsuperavitfinanceiro").AsString();
    TFDQuery& d = saida.auxiliar();
    d.Close();
    d.setSQL(consultaDetalhe(c));
    d.ParamByName("DTINI").setAsDate(c.dtIni());
    d.ParamByName("DTFIM").setAsDate(c.dtFim());
    d.ParamByName("BALCO").setAsString(conta);
    d.ParamByName("CNPJ").setAsString(q.FieldByName("cnpjgestora").AsString());
    d.ParamByName("ISF").setAsString(indicador.trimmed());
    if (TParam* p = d.FindParam("CODAUDESP"))
        p->setAsString(c.codAudesp());
    c.registraSQL(QStringLiteral("balancorr.xml Conta rcorrente:") + QString::number(tipo), d.SQL());
    d.Open();

    const QChar classe = conta.isEmpty() ? QChar() : conta.at(0);
    const bool patrimonial = classe == u'1' || classe == u'2';
    const QString textoIndicador =
        patrimonial && !indicador.trimmed().isEmpty() ? FormataCampo("T", indicador, 1) : QString();
    int escritos = 0;
    IQelXmlSaxBuilder& x = saida.xml();
    for (d.First(); !d.Eof(); d.Next()) {
        const Currency ini = d.FieldByName("INI").AsCurrency();
        const Currency deb = d.FieldByName("DEB").AsCurrency();
        const Currency cre = d.FieldByName("CRE").AsCurrency();
        const Currency fim = dc == QLatin1String("D") ? ini + deb - cre : ini + cre - deb;
        x.beginTag(QStringLiteral("BALANCORR"));
        elemento(x, "cnpj", THelperString::SemMascara(d.FieldByName("cnpjgestora").AsString()));
        elemento(x, "idnumregistro", FormataCampo("N", QString::number(saida.seq() + escritos), 5));
        elemento(x, "codigocontabil", FormataCampo("N", conta, 9));
        elemento(x, "indicadorsuperavitfinanceiro", textoIndicador);
        elemento(x, "identificacaotabelacontacorrente",
                 FormataCampo("N", QStringLiteral("%1").arg(tipo, 2, 10, QLatin1Char('0')), 3));
        elemento(x, "saldoinicial", valorAbsoluto(ini));
        elemento(x, "naturezasaldoinicial", NaturezaSaldo(conta, dc, ini));
        elemento(x, "movimentodebito", FormataCampo("V", d.FieldByName("DEB").AsString(), 17));
        elemento(x, "movimentocredito", FormataCampo("V", d.FieldByName("CRE").AsString(), 17));
        elemento(x, "saldofinal", valorAbsoluto(fim));
        elemento(x, "naturezasaldofinal", NaturezaSaldo(conta, dc, fim));
        x.endTag();
        ++escritos;
    }
    return escritos;
}

} // namespace

const TDefinicaoLayout& LayoutBALANCORR() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("balancorr"), QStringLiteral("BALANCORR.xml"), QStringLiteral("BALANCORR"));
        l.nomeSQL = QStringLiteral("balancorr.xml SQL PRINCIPAL ");
        l.faixas = Ate2024;
        l.precondicao = entidadeEscolhida;
        l.consulta = consultaContas;
        l.parametros = [](const TContextoLayout& c, TFDQuery& q) {
            if (TParam* p = q.FindParam("ESPECIFIC"))
                p->setAsString(c.dados().tipoContaCorrente);
            if (TParam* p = q.FindParam("CONTA"))
                p->setAsString(prefixoLike(c.dados().prefixoConta));
        };
        l.detalhe = registros;
        l.colunas = {"codigocontabil", "D_C", "indicadorsuperavitfinanceiro", "CC", "cnpjgestora"};
        return l;
    }();
    return d;
}
