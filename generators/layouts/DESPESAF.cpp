// DESPESAF.xml: fixed expense by budget classification. Exercise differences:
// - up to 2025 the court code's entities, unless the chosen entity is of type 1 (every entity);
//   from 2026 always the court code's entities;
// - the action code is text ("S") up to 2025 and a number ("N") from 2026, so from 2026 a line
//   whose action code is not a number is left out with an error row.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/CodigoAcao.h"

#include "core/data/FDQuery.h"

// The definition is built on the first call and the same object is returned afterwards. Whatever
// depends on the run must therefore stay inside the lambdas, which receive the context each time;
// a value computed directly in this initializer would be kept for later runs.
const TDefinicaoLayout& LayoutDESPESAF() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("despesaf"), QStringLiteral("DESPESAF.xml"),
                                           QStringLiteral("DESPESAF"));
        // GROUP BY and ORDER BY count columns by position, so a column added before the sum must
        // be added to both lists. Under the five listed prefixes the element becomes '00' before
        // grouping: amounts of 100 and 50 that differ only in their element become one row of 150.
        // The prefix is tested on CATEC_STN, or on CATEC when that is empty or null. Likewise the
        // source group is the first character of FONTE_STN ('1500' gives '1'), or else FONGRUPO.
        // The 1=1 keeps the WHERE valid when the entity condition is empty.
        l.consulta = [](const TContextoLayout& c) {
            return QStringLiteral(
                       "SELECT E.CGC AS cnpj, D.PODER || D.ORGAO || '00' AS codigoorgao,\n"
                       "  D.PODER || D.ORGAO || D.UNIDADE AS codigounidadeorcamentaria, D.FUNCAO AS funcao,\n"
                       "  D.SUBFUNCAO AS subfuncao, D.PROGRAMA AS programa, D.PROJATIV AS codigoacao,\n"
                       "  D.CATEGORIA AS categoriaeconomicadespesa, D.GRUPO AS gruponaturezadespesa,\n"
                       "  D.MODALIDADE AS modalidadeaplicacao,\n"
                       "  CASE WHEN COALESCE(NULLIF(D.CATEC_STN, ''), D.CATEC) STARTING WITH '3.1.7.1'\n"
                       "         OR COALESCE(NULLIF(D.CATEC_STN, ''), D.CATEC) STARTING WITH '3.2.7.1'\n"
                       "         OR COALESCE(NULLIF(D.CATEC_STN, ''), D.CATEC) STARTING WITH '3.2.9.1'\n"
                       "         OR COALESCE(NULLIF(D.CATEC_STN, ''), D.CATEC) STARTING WITH '3.3.7.1'\n"
                       "         OR COALESCE(NULLIF(D.CATEC_STN, ''), D.CATEC) STARTING WITH '4.6.7.1'\n"
                       "       THEN '00' ELSE D.ELEMENTO END AS elementodespesa,\n"
                       "  COALESCE(NULLIF(SUBSTRING(D.FONTE_STN FROM 1 FOR 1), ''), D.FONGRUPO)\n"
                       "    AS codigogrupofontedestinacao,\n"
                       "  SUM(D.DOTAC) AS valorfixadoanual\n"
                       "FROM DESORC D\n"
                       "JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA AND E.DB = D.DB\n"
                       "WHERE 1=1 ") +
                   (c.desde(Desde2026) ? c.porCodAudesp("E") : c.porTipoEntidade("E")) +
                   QStringLiteral("  GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12\n"
                                  "ORDER BY 1,2,3,4,5,6,7,8,9,10,11,12");
        };
        // Elements without a column of their own read the query column of the same name, so the
        // aliases in the SELECT and the names here must change together. The two codigoacao
        // entries have bands that do not overlap and together cover every exercise, so one of them
        // applies in any run.
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "codigoorgao", .formato = TFormato::S, .largura = 6, .apara = true},
            {.nome = "codigounidadeorcamentaria", .formato = TFormato::S, .largura = 6, .apara = true},
            {.nome = "funcao", .formato = TFormato::S, .largura = 2, .apara = true},
            {.nome = "subfuncao", .formato = TFormato::S, .largura = 3, .apara = true},
            {.nome = "programa", .formato = TFormato::S, .largura = 4, .apara = true},
            {.nome = "codigoacao", .formato = TFormato::S, .largura = 5, .apara = true, .faixas = Ate2025},
            {.nome = "codigoacao", .formato = TFormato::N, .largura = 5, .apara = true, .faixas = Desde2026},
            {.nome = "categoriaeconomicadespesa", .formato = TFormato::N, .largura = 1},
            {.nome = "gruponaturezadespesa", .formato = TFormato::N, .largura = 1},
            {.nome = "modalidadeaplicacao", .formato = TFormato::N, .largura = 2},
            {.nome = "elementodespesa", .formato = TFormato::N, .largura = 2},
            {.nome = "codigogrupofontedestinacaorecursos",
             .formato = TFormato::N,
             .largura = 1,
             .coluna = "codigogrupofontedestinacao"},
            {.nome = "valorfixadoanual", .formato = TFormato::V, .largura = 17},
        };
        // Up to 2025 the band test answers first and the action code is not examined. From 2026 a
        // code such as 'A001' has no place in the numeric element, so the row is decided on here,
        // before it is written.
        l.aceitaLinha = [](const TContextoLayout& c, TFDQuery& q) {
            const QString acao = q.FieldByName("codigoacao").AsString();
            if (c.ate(Em2025) || AcaoNumerica(acao))
                return true;
            // The error row carries the unit and the programme beside the code, for example
            // "unidade 020301, programa 0004", because the same action code can occur under
            // several of them.
            ErroAcaoNaoNumerica(c, QStringLiteral("DESPESAF.xml"), acao,
                                QStringLiteral("unidade ") +
                                    q.FieldByName("codigounidadeorcamentaria").AsString() +
                                    QStringLiteral(", programa ") + q.FieldByName("programa").AsString());
            // Only this row is dropped and the others still go through, so the file's total lacks
            // its amount.
            return false;
        };
        return l;
    }();
    return d;
}
