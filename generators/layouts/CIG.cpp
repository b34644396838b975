// CIG.xml: the generic registrations (creditors of any kind other than "01" and "02") that the
// entities of the court code dealt with in the period, by their code. The same in every exercise.
#include "generators/layouts/CREDFOR.h"

#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"

const TDefinicaoLayout& LayoutCIG() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l =
            NovaDefinicao(QStringLiteral("cig"), QStringLiteral("CIG.xml"), QStringLiteral("CIG"));
        l.testaEntidade = true;
        l.consulta = [](const TContextoLayout& c) {
            return CredoresDoPeriodo(c, false) +
                   QStringLiteral(
                       "SELECT '04' AS tipoidentificacao, D.CODIF AS codigoidentificacao, D.NOME AS nome,\n"
                       "  F.cnpjgestora\n"
                       "FROM F JOIN DESFOR D ON D.CODIF = F.CODIF\n"
                       "WHERE D.CODTIP NOT IN ('01', '02')\n"
                       "ORDER BY F.cnpjgestora, D.CODIF");
        };
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14, .coluna = "cnpjgestora"},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "tipoidentificacao", .formato = TFormato::S, .largura = 2, .apara = true},
            {.nome = "codigoidentificacao", .formato = TFormato::N, .largura = 14, .apara = true},
            {.nome = "nome", .formato = TFormato::S, .largura = 250, .apara = true},
        };
        return l;
    }();
    return d;
}
