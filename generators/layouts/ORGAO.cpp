// ORGAO.xml: budget bodies of the entities of the court code, from the expense allocations and the
// extra-budget expense of group 3211. The same in every exercise.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"

#include "core/data/FDQuery.h"

// Defines the layout around a UNION of two sources that deliver the same three columns: tax
// number, six-character body code and name. UNION also removes duplicates across the halves, so a
// body found in both is written once, provided its name is equal in both.
const TDefinicaoLayout& LayoutORGAO() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l =
            NovaDefinicao(QStringLiteral("orgao"), QStringLiteral("ORGAO.xml"), QStringLiteral("ORGAO"));
        l.consulta = [](const TContextoLayout& c) {
            // The same scope text goes into both halves, so each must give TABEMPRESA the alias
            // ENT. It is appended after an existing condition, which is what "WHERE 1 = 1"
            // provides in the first half.
            const QString f = c.porCodAudesp("ENT");
            // Power 01 and organ 02 give "010200". The second half takes the pair from the first
            // four characters of CODLO_ANT, so "0205" followed by anything gives "020500". The
            // closing ORDER BY applies to the whole UNION.
            return QStringLiteral("SELECT DISTINCT ENT.CGC AS cnpj, A.PODER || A.ORGAO || '00' AS codigoorgao,\n"
                                  "  T.NOME AS descricao\n"
                                  "FROM DESDIS A\n"
                                  "JOIN TABORGAO T ON T.PODER = A.PODER AND T.ORGAO = A.ORGAO AND T.DB = A.DB\n"
                                  "JOIN TABEMPRESA ENT ON ENT.DB = A.DB AND ENT.EMPRESA = A.EMPRESA\n"
                                  "JOIN TABPODER TP ON TP.PODER = T.PODER AND TP.NOME <> :EXTRAORC\n"
                                  "WHERE 1 = 1 ") +
                   f +
                   QStringLiteral("\nUNION\n"
                                  "SELECT DISTINCT ENT.CGC, CAST(SUBSTRING(A.CODLO_ANT FROM 1 FOR 4) AS "
                                  "VARCHAR(4)) || '00',\n"
                                  "  B.NOME\n"
                                  "FROM DESPES A\n"
                                  "JOIN DESDIS D ON D.FICHA = A.FICHA\n"
                                  "LEFT JOIN TABORGAO B ON B.PODER = SUBSTRING(A.CODLO_ANT FROM 1 FOR 2)\n"
                                  "  AND B.ORGAO = SUBSTRING(A.CODLO_ANT FROM 3 FOR 2) AND B.DB = A.DB\n"
                                  "JOIN TABEMPRESA ENT ON ENT.EMPRESA = D.EMPRESA AND ENT.DB = D.DB\n"
                                  "JOIN TABPODER TP ON TP.PODER = B.PODER AND TP.NOME <> :EXTRAORC\n"
                                  "WHERE (D.EXTRA = 'S' AND D.BALCO LIKE '3211%') ") +
                   f + QStringLiteral(" AND A.VADEM > 0\nORDER BY 1, 2, 3");
        };
        // Both halves compare TP.NOME with :EXTRAORC, so the text bound here must equal the stored
        // name of the extra-budget power, accent included, or its bodies would be reported too.
        l.parametros = [](const TContextoLayout&, TFDQuery& q) {
            q.ParamByName("EXTRAORC").setAsString(QStringLiteral("EXTRA-ORÇAMENTARIO"));
        };
        // The superior body reads the codigoorgao column again, so "010200" is written as its own
        // superior.
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "codigoorgao", .formato = TFormato::S, .largura = 6, .apara = true},
            {.nome = "descricao", .formato = TFormato::S, .largura = 60, .apara = true},
            {.nome = "codigoorgaosuperior", .formato = TFormato::S, .largura = 6, .apara = true,
             .coluna = "codigoorgao"},
        };
        return l;
    }();
    return d;
}
