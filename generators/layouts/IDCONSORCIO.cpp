// IDCONSORCIO.xml: the public consortia the entities of the court code take part in, found as the
// contracted parties of their consortium contracts (kind "11", whatever their dates), one record per
// party, with the purpose of one of its contracts looked up for each record. The tax number of every
// record is the chosen entity's. The same in every exercise.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"

#include "core/data/FDQuery.h"
#include "core/text/FormataCampo.h"
#include "core/text/HelperString.h"
#include "core/text/QelXmlSaxBuilder.h"

namespace {

QString contratosDeConsorcio(const TContextoLayout& c) {
    return QStringLiteral("FROM CONTRATOS C\n"
                          "LEFT JOIN DESFOR F ON F.CODIF = C.CODIF\n"
                          "JOIN TABEMPRESA T ON T.DB = C.DB AND T.EMPRESA = C.EMPRESA\n"
                          "WHERE C.TIPOCO = '11'") +
           c.porCodAudesp("T");
}

void elemento(IQelXmlSaxBuilder& x, const char* nome, const QString& valor) {
    x.beginTag(QString::fromLatin1(nome)).text(valor).endTag();
}

int registro(const TContextoLayout& c, TFDQuery& q, TSaidaRegistros& saida) {
    // The purpose: the first consortium contract of the party (lowest key, so files repeat).
    TFDQuery& f = saida.auxiliar();
    f.Close();
    f.setSQL(QStringLiteral("SELECT FIRST 1 C.OBJETI AS finalidadeconsorcio\n") + contratosDeConsorcio(c) +
             QStringLiteral(" AND C.CODIF = :CODIF\nORDER BY C.PK_CONTRATOS"));
    if (TParam* p = f.FindParam("CODAUDESP"))
        p->setAsString(c.codAudesp());
    TParam& codif = f.ParamByName("CODIF");
    if (q.FieldByName("CODIF").IsNull())
        codif.Clear();
    else
        codif.setAsInteger(q.FieldByName("CODIF").AsInteger());
    f.Open();
    const QString finalidade = f.IsEmpty() ? QString() : f.FieldByName("finalidadeconsorcio").AsString();

    IQelXmlSaxBuilder& x = saida.xml();
    x.beginTag(QStringLiteral("IDCONSORCIO"));
    elemento(x, "cnpj", FormataCampo("N", c.cnpj(), 14));
    elemento(x, "idnumregistro", FormataCampo("N", QString::number(saida.seq()), 5));
    elemento(
        x, "codigocnpjconsorcio",
        FormataCampo("N", THelperString::SemMascara(q.FieldByName("codigocnpjconsorcio").AsString()), 14));
    elemento(x, "nomeconsorcio", FormataCampo("S", q.FieldByName("nomeconsorcio").AsString(), 100).trimmed());
    elemento(x, "finalidadeconsorcio", FormataCampo("S", finalidade, 500).trimmed());
    x.endTag();
    return 1;
}

} // namespace

const TDefinicaoLayout& LayoutIDCONSORCIO() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("idconsorcio"), QStringLiteral("IDCONSORCIO.xml"),
                                           QStringLiteral("IDCONSORCIO"));
        l.consulta = [](const TContextoLayout& c) {
            return QStringLiteral(
                       "SELECT F.INSMF AS codigocnpjconsorcio, F.NOME AS nomeconsorcio, C.CODIF\n") +
                   contratosDeConsorcio(c) +
                   QStringLiteral("\nGROUP BY F.INSMF, F.NOME, C.CODIF\nORDER BY 1, 2, 3");
        };
        l.detalhe = registro;
        l.colunas = {"codigocnpjconsorcio", "nomeconsorcio", "CODIF"};
        return l;
    }();
    return d;
}
