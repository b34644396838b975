// ORGAOEXT.xml: organs of the allocations that received credit in the period without appropriation
// in the budget; the organ code alone (without its branch) and always "00" as superior organ. The
// exercise differences are those of PROGEXT.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/ExtraOrcamento.h"

const TDefinicaoLayout& LayoutORGAOEXT() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("orgaoext"), QStringLiteral("ORGAOEXT.xml"),
                                           QStringLiteral("ORGAOEXT"));
        l.consulta = [](const TContextoLayout& c) {
            return QStringLiteral("SELECT DISTINCT ENT.CGC AS cnpj, DESDIS.PODER AS poder, DESDIS.ORGAO AS "
                                  "codigoorgao,\n"
                                  "  '00' AS codigoorgaosuperior, T.NOME AS descricao\n") +
                   MovimentosExtraOrcamentarios(c, true,
                                                "JOIN TABORGAO T ON T.PODER = DESDIS.PODER AND T.ORGAO = "
                                                "DESDIS.ORGAO AND T.DB = DESDIS.DB") +
                   QStringLiteral("\nORDER BY 1, 2, 3, 5");
        };
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14, .mapeia = MapeiaSemMascara},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "codigoorgao", .formato = TFormato::S, .largura = 6, .apara = true},
            {.nome = "descricao", .formato = TFormato::S, .largura = 60, .apara = true},
            {.nome = "codigoorgaosuperior", .formato = TFormato::S, .largura = 6, .apara = true},
        };
        return l;
    }();
    return d;
}
