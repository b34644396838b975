// UOR.xml: budget units of the entities of the court code, from the expense allocations and the
// extra-budget expense of group 3211. The same in every exercise.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"

// Built once and shared by later calls; the SQL is still composed for each context, because the
// entity filter depends on it.
const TDefinicaoLayout& LayoutUOR() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l =
            NovaDefinicao(QStringLiteral("uor"), QStringLiteral("UOR.xml"), QStringLiteral("UOR"));
        l.consulta = [](const TContextoLayout& c) {
            // The filter is added to both halves of the UNION, since a WHERE clause reaches only
            // its own SELECT. Both halves must therefore call TABEMPRESA by the alias B.
            const QString f = c.porCodAudesp("B");
            // Codes are joined from two-character parts: 01, 02 and 03 give organ 010200 and unit
            // 010203. The second half cuts the same parts out of CODLO_ANT. UNION drops a unit
            // found in both halves only when all five columns agree. The LEFT JOIN keeps a code
            // that has no TABUNIDADE row, with a null name and date. The ordering uses positions,
            // so moving a column changes it.
            return QStringLiteral(
                       "SELECT DISTINCT A.PODER || A.ORGAO || '00' AS orgao,\n"
                       "  A.PODER || A.ORGAO || A.UNIDADE AS codigounidadeorcamentaria, B.CGC AS CNPJ,\n"
                       "  C.NOME AS descricao, COALESCE(C.DTCRIACAO, C.DT_INSERIR, C.DT_ALTERAR) AS "
                       "datacriacao\n"
                       "FROM DESDIS A\n"
                       "JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA\n"
                       "JOIN TABUNIDADE C ON C.PODER = A.PODER AND C.ORGAO = A.ORGAO AND C.UNIDADE = A.UNIDADE\n"
                       "WHERE A.EXTRA = 'N' ") +
                   f +
                   QStringLiteral(
                       "\nUNION\n"
                       "SELECT DISTINCT CAST(SUBSTRING(D.CODLO_ANT FROM 1 FOR 4) AS VARCHAR(4)) || '00',\n"
                       "  SUBSTRING(D.CODLO_ANT FROM 1 FOR 4) || SUBSTRING(D.CODLO_ANT FROM 5 FOR 2), B.CGC,\n"
                       "  C.NOME, COALESCE(C.DTCRIACAO, C.DT_INSERIR, C.DT_ALTERAR)\n"
                       "FROM DESPES D\n"
                       "JOIN DESDIS A ON A.FICHA = D.FICHA\n"
                       "JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA\n"
                       "LEFT JOIN TABUNIDADE C ON C.PODER = SUBSTRING(D.CODLO_ANT FROM 1 FOR 2)\n"
                       "  AND C.ORGAO = SUBSTRING(D.CODLO_ANT FROM 3 FOR 2)\n"
                       "  AND C.UNIDADE = SUBSTRING(D.CODLO_ANT FROM 5 FOR 2)\n"
                       "WHERE A.BALCO LIKE '3211%' AND D.VADEM > 0 ") +
                   f + QStringLiteral("\nORDER BY 3, 2, 1, 4");
        };
        // The sequence number comes from the writer and not from the query, so it follows the
        // ORDER BY: entity first, then unit.
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14, .coluna = "CNPJ"},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "orgao", .formato = TFormato::S, .largura = 6, .apara = true},
            {.nome = "codigounidadeorcamentaria", .formato = TFormato::S, .largura = 6, .apara = true},
            {.nome = "descricao", .formato = TFormato::S, .largura = 60, .apara = true},
            {.nome = "datacriacao", .formato = TFormato::D, .largura = 10},
        };
        return l;
    }();
    return d;
}
