// ENTESCON.xml: the member entities of a consortium, from its member register, each member once.
// January lists the members whose contract was signed from 1 January of the exercise on, marked
// "C"; any other month those whose contract was signed in that month (after January), marked "E".
// Members bound by an apportionment contract are never listed. With a court code only the chosen
// entity's register is read. The same in every exercise.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Consorcio.h"

#include "core/data/FDQuery.h"

#include "core/text/HelperString.h"

namespace {

QString consulta(const TContextoLayout& c) {
    const QString contrato =
        c.janeiro() ? QStringLiteral("CONTRATOS.DTASSI >= :INICIOANO")
                    : QStringLiteral(
                          "CONTRATOS.DTASSI > :FIMJANEIRO AND EXTRACT(MONTH FROM CONTRATOS.DTASSI) = :MES");
    return QStringLiteral("SELECT D.INSMF AS codigoenteconsorciado, D.NOME AS nomeenteconsorciado,\n"
                          "  '%1' AS alteracaorolconsorciado\n"
                          "FROM CONSORCIO C\n"
                          "JOIN DESFOR D ON D.CODIF = C.CODIF AND D.DB = C.DB\n"
                          "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = C.EMPRESA AND TABEMPRESA.DB = C.DB\n"
                          "WHERE EXISTS(SELECT FIRST 1 1 FROM CONTRATOS WHERE CONTRATOS.PK_CONTRATOS = "
                          "C.FK_CONTRATOS\n"
                          "    AND %2)%3\n"
                          "  AND NOT EXISTS(SELECT FIRST 1 1 FROM CONTRATOS WHERE CONTRATOS.PK_CONTRATOS = "
                          "C.FK_CONTRATOS\n"
                          "    AND UPPER(TRIM(CONTRATOS.OBJETO)) = 'CONTRATO DE RATEIO')\n"
                          "GROUP BY 1, 2\n"
                          "ORDER BY 1, 2")
        .arg(QChar(c.janeiro() ? u'C' : u'E'))
        .arg(contrato, PorConsorcio(c, "TABEMPRESA"));
}

void parametros(const TContextoLayout& c, TFDQuery& q) {
    const QDate inicio = InicioExercicio(c);
    if (TParam* p = q.FindParam("INICIOANO"))
        p->setAsDate(inicio);
    if (TParam* p = q.FindParam("FIMJANEIRO"))
        p->setAsDate(QDate(inicio.year(), 1, 31));
    if (TParam* p = q.FindParam("MES"))
        p->setAsInteger(c.mes());
}

} // namespace

const TDefinicaoLayout& LayoutENTESCON() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("entescon"), QStringLiteral("ENTESCON.xml"),
                                           QStringLiteral("ENTESCON"));
        l.consulta = consulta;
        l.parametros = parametros;
        l.precondicao = ExigeEntidadeNumerica(l.arquivo);
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14, .origem = TOrigem::Tela},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "codigoenteconsorciado", .formato = TFormato::N, .largura = 14, .mapeia = MapeiaSemMascara},
            {.nome = "nomeenteconsorciado", .formato = TFormato::S, .largura = 50, .apara = true},
            {.nome = "alteracaorolconsorciado", .formato = TFormato::S, .largura = 1, .apara = true},
        };
        return l;
    }();
    return d;
}
