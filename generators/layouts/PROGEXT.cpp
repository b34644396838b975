// PROGEXT.xml: programmes that received credit in the period on allocations without appropriation
// in the budget, with the plan, guidelines and budget laws in force and the programme's positive
// movements of the period. Exercise differences (shared by ORGAOEXT, UNIEXTRA): up to 2024 entities
// of type 2 or of indirect administration; from 2025 types 1 to 4 or indirect administration, and
// only programmes the budget law does not hold for the entity. The law columns read one row each:
// a second 'NV' plan row or a second budget-law row makes the database refuse the query.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/ExtraOrcamento.h"

const TDefinicaoLayout& LayoutPROGEXT() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("progext"), QStringLiteral("PROGEXT.xml"),
                                           QStringLiteral("PROGEXT"));
        l.consulta = [](const TContextoLayout& c) {
            return QStringLiteral(
                       "SELECT ENT.CGC AS cnpj, DESDIS.PROGRAMA AS codigoprograma, T.NOME AS descricao,\n"
                       "  (SELECT ANOINI FROM PPA_CADASTRO WHERE TIPO_LANC = 'NV' AND MODULO = 'PPA') AS "
                       "anoinicialppavigente,\n"
                       "  (SELECT ANOINI FROM PPA_CADASTRO WHERE TIPO_LANC = 'NV' AND MODULO = 'LDO') AS "
                       "anovigencialdo,\n"
                       "  (SELECT LEI FROM PARAMORC) AS numeroloa,\n"
                       "  (SELECT EXTRACT(YEAR FROM DTVIGENCIA) FROM PARAMORC) AS anovigencialoa,\n"
                       "  IIF(T.TIPO = 'P', '1', '2') AS caraterprograma,\n"
                       "  CAST(SUM(DESALD.VALOR) AS NUMERIC(18,2)) AS valortotalprograma\n") +
                   MovimentosExtraOrcamentarios(c, true,
                                                "JOIN TABPROGRAMA T ON T.PK_TABPROGRAMA = "
                                                "DESDIS.FK_TABPROGRAMA AND T.DB = DESDIS.DB") +
                   QStringLiteral("\nGROUP BY 1,2,3,4,5,6,7,8\nORDER BY 1, 2, 3");
        };
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14, .mapeia = MapeiaSemMascara},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "anoinicialppavigente", .formato = TFormato::N, .largura = 4},
            {.nome = "anovigencialdo", .formato = TFormato::N, .largura = 4},
            {.nome = "anovigencialoa", .formato = TFormato::N, .largura = 4},
            {.nome = "numeroloa", .formato = TFormato::N, .largura = 8, .apara = true},
            {.nome = "codigoprograma", .formato = TFormato::N, .largura = 4},
            {.nome = "descricao", .formato = TFormato::S, .largura = 90, .apara = true},
            {.nome = "caraterprograma", .formato = TFormato::S, .largura = 1, .apara = true},
            {.nome = "valortotalprograma", .formato = TFormato::V, .largura = 17},
        };
        return l;
    }();
    return d;
}
