// UNIEXTRA.xml: budget units of the allocations that received credit in the period without
// appropriation in the budget; organ and unit codes alone, the creation date only when the unit has
// one. The exercise differences are those of PROGEXT.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/ExtraOrcamento.h"

const TDefinicaoLayout& LayoutUNIEXTRA() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("uniextra"), QStringLiteral("UNIEXTRA.xml"),
                                           QStringLiteral("UNIEXTRA"));
        l.consulta = [](const TContextoLayout& c) {
            return QStringLiteral("SELECT DISTINCT ENT.CGC AS cnpj, DESDIS.ORGAO AS orgao,\n"
                                  "  DESDIS.UNIDADE AS codigounidadeorcamentaria, T.NOME AS descricao,\n"
                                  "  COALESCE(T.DTCRIACAO, T.DT_INSERIR, T.DT_ALTERAR) AS datacriacao\n") +
                   MovimentosExtraOrcamentarios(
                       c, false, "JOIN TABUNIDADE T ON T.PK_TABUNIDADE = DESDIS.FK_TABUNIDADE") +
                   QStringLiteral("\nORDER BY 1, 2, 3, 4");
        };
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14, .mapeia = MapeiaSemMascara},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "orgao", .formato = TFormato::S, .largura = 6, .apara = true},
            {.nome = "codigounidadeorcamentaria", .formato = TFormato::S, .largura = 6, .apara = true},
            {.nome = "descricao", .formato = TFormato::S, .largura = 60, .apara = true},
            {.nome = "datacriacao", .formato = TFormato::D, .largura = 10, .omiteNulo = true},
        };
        return l;
    }();
    return d;
}
