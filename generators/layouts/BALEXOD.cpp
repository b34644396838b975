// BALEXOD.xml: a consortium's expense execution from 1 January to the end of the period, per
// function, sub-function, expense nature, funding source and resource origin: the database's
// execution procedure (DESPESA_NIVEL) for the budget allocations, and the allocation changes up to
// the period's end, additions under sub-element "00" with the source detail, subtractions under
// sub-element "00" with the binding code in its place. With a court code the chosen entity alone,
// otherwise every entity added together. The branches are summed with UNION ALL: equal rows of two
// branches are two amounts, not one.
// Exercises: `subelementodespesa` is empty for sub-element "00"; otherwise up to 2025 it holds the
// sub-element, from 2026 on the element.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Consorcio.h"

#include "core/data/FDQuery.h"

namespace {

// The twelve keys: nature parts from `n` (the procedure's row or the allocation), the rest from
// the allocation C; `desdobro` and `detalhe` are the sub-element and the source-detail columns.
QString chaves(const char* n, const char* desdobro, const char* detalhe) {
    // Transfers and the like are reported without their element.
    return QStringLiteral(
               "C.FUNCAO AS codigofuncao, C.SUBFUNCAO AS codigosubfuncao, %1.CATEGORIA AS "
               "categoriaeconomicadespesa,\n"
               "  %1.GRUPO AS gruponaturezadespesa, %1.MODALIDADE AS modalidadeaplicacao,\n"
               "  CASE WHEN COALESCE(%1.CATEC_STN, %1.CATEC) LIKE '3.1.7.1%' OR COALESCE(%1.CATEC_STN, "
               "%1.CATEC) "
               "LIKE '3.2.7.1%'\n"
               "    OR COALESCE(%1.CATEC_STN, %1.CATEC) LIKE '3.2.9.1%' OR COALESCE(%1.CATEC_STN, %1.CATEC) "
               "LIKE "
               "'3.3.7.1%'\n"
               "    OR COALESCE(%1.CATEC_STN, %1.CATEC) LIKE '4.6.7.1%' THEN '00' ELSE %1.ELEMENTO END AS "
               "elementodespesa,\n"
               "  %2 AS subelementodespesa, C.FONGRUPO AS codigogrupofonterecursos,\n"
               "  C.FONCODIGO AS codigoespeciffonterecursos, %3 AS codigodetalhamfonterecursos, C.FONRO AS "
               "fonro,\n"
               "  COALESCE(V.TIPO_TCE, '9') AS origemrecurso")
        .arg(QString::fromLatin1(n), QString::fromLatin1(desdobro), QString::fromLatin1(detalhe));
}

QString consulta(const TContextoLayout& c) {
    const QString filtro = PorConsorcio(c, "C");
    const QString juncoes =
        QStringLiteral("JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA\n"
                       "LEFT JOIN VINCODIGO V ON V.VINGRUPO = C.VINGRUPO AND V.VINCODIGO = "
                       "C.VINCODIGO\n");
    const QString grupo = QStringLiteral("\nGROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12\n");
    const QString zero = QStringLiteral("CAST(0 AS NUMERIC(18,2))");
    const QString alteracoes = QStringLiteral("FROM DESDIS C\nJOIN DESALD B ON B.FICHA = C.FICHA\n") +
                               juncoes + QStringLiteral("WHERE B.DTLAN <= :DTFIM") + filtro;
    return QStringLiteral("WITH TEMP AS (\n") +
           // Execution of the budget allocations.
           QStringLiteral(
               "SELECT %1,\n"
               "  COALESCE(SUM(A.DOTAC), 0) AS dotacaoinicial, %2 AS adicao, %2 AS subtracao,\n"
               "  COALESCE(SUM(A.ALTDO), 0) AS dotacaoatualizada, COALESCE(SUM(A.EMPATUAL), 0) AS "
               "valorempenhado,\n"
               "  COALESCE(SUM(A.LIQATUAL), 0) AS valorliquidado, COALESCE(SUM(A.PAGOATUAL), 0) AS "
               "valorpago\n"
               "FROM DESPESA_NIVEL(:INICIOANO, :DTFIM) A\nJOIN DESDIS C ON C.FICHA = A.FICHA\n")
               .arg(chaves("A", "A.DESDOBRO", "C.FONINDUSO"), zero) +
           juncoes + QStringLiteral("WHERE C.EXTRA = 'N'") + filtro + grupo +
           // Additions.
           QStringLiteral("UNION ALL\nSELECT %1,\n  %2, SUM(B.VALOR), %2, %2, %2, %2, %2\n")
               .arg(chaves("C", "'00'", "C.FONINDUSO"), zero) +
           alteracoes + QStringLiteral(" AND B.VALOR > 0") + grupo +
           // Subtractions, written as positive amounts, keyed by the binding code.
           QStringLiteral("UNION ALL\nSELECT %1,\n  %2, %2, SUM(B.VALOR * -1), %2, %2, %2, %2\n")
               .arg(chaves("C", "'00'", "C.VINCODIGO"), zero) +
           alteracoes + QStringLiteral(" AND B.VALOR < 0") + grupo +
           QStringLiteral(
               ")\n"
               "SELECT codigofuncao, codigosubfuncao, categoriaeconomicadespesa, gruponaturezadespesa,\n"
               "  modalidadeaplicacao, elementodespesa, subelementodespesa, codigogrupofonterecursos,\n"
               "  codigoespeciffonterecursos, codigodetalhamfonterecursos, fonro, origemrecurso,\n"
               // A null part would null the whole pair, and a null sub-element is not "00".
               "  COALESCE(subelementodespesa, '') || '|' || COALESCE(elementodespesa, '') AS "
               "desdobroelemento,\n"
               "  SUM(dotacaoinicial) AS dotacaoinicial, SUM(adicao) AS adicao, SUM(subtracao) AS "
               "subtracao,\n"
               "  SUM(dotacaoinicial) + SUM(dotacaoatualizada) AS dotacaoatualizada,\n"
               "  SUM(valorempenhado) AS valorempenhado, SUM(valorliquidado) AS valorliquidado,\n"
               "  SUM(valorpago) AS valorpago\n"
               "FROM TEMP\n"
               "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12\n"
               "ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12");
}

void parametros(const TContextoLayout& c, TFDQuery& q) {
    q.ParamByName("INICIOANO").setAsDate(InicioExercicio(c));
}

// Sub-element "00" (additions, subtractions, undivided execution) is written empty.
QString desdobro(const QString& v) {
    return v == QLatin1String("00") ? QString() : v;
}

// From 2026 the element stands in a sub-element other than "00"; the column holds
// "sub-element|element".
QString elementoSeDesdobrado(const QString& v) {
    const qsizetype barra = v.indexOf(u'|');
    return barra < 0 || QStringView(v).left(barra) == QLatin1String("00") ? QString() : v.mid(barra + 1);
}

} // namespace

const TDefinicaoLayout& LayoutBALEXOD() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("balexod"), QStringLiteral("BALEXOD.xml"),
                                           QStringLiteral("BALEXOD"));
        l.consulta = consulta;
        l.parametros = parametros;
        l.precondicao = ExigeEntidadeNumerica(l.arquivo);
        using F = TFormato;
        l.elementos = {
            {.nome = "cnpj", .formato = F::N, .largura = 14, .origem = TOrigem::Tela},
            {.nome = "idnumregistro", .formato = F::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "codigofuncao", .formato = F::T, .largura = 2},
            {.nome = "codigosubfuncao", .formato = F::T, .largura = 3},
            {.nome = "categoriaeconomicadespesa", .formato = F::T, .largura = 1},
            {.nome = "gruponaturezadespesa", .formato = F::T, .largura = 1},
            {.nome = "modalidadeaplicacao", .formato = F::T, .largura = 2},
            {.nome = "elementodespesa", .formato = F::T, .largura = 2},
            {.nome = "subelementodespesa",
             .formato = F::T,
             .largura = 11,
             .faixas = Ate2025,
             .mapeia = desdobro},
            {.nome = "subelementodespesa",
             .formato = F::T,
             .largura = 11,
             .coluna = "desdobroelemento",
             .faixas = Desde2026,
             .mapeia = elementoSeDesdobrado},
            {.nome = "codigogrupofontedestinacaorecursos",
             .formato = F::T,
             .largura = 1,
             .coluna = "codigogrupofonterecursos"},
            {.nome = "codigoespecificacaofontedestinacaorecursos",
             .formato = F::T,
             .largura = 3,
             .coluna = "codigoespeciffonterecursos"},
            {.nome = "codigodetalhamentofontedestinacaorecursos",
             .formato = F::N,
             .largura = 4,
             .coluna = "codigodetalhamfonterecursos"},
            {.nome = "codigocomplementofontesdestinacoesrecursos",
             .formato = F::N,
             .largura = 4,
             .coluna = "fonro"},
            // "T" first leaves the origin as it is: "N" 1 alone gives the same text.
            {.nome = "origemrecurso", .formato = F::N, .largura = 1},
            {.nome = "dotacaoinicial", .formato = F::V, .largura = 17},
            {.nome = "adicao", .formato = F::V, .largura = 17},
            {.nome = "subtracao", .formato = F::V, .largura = 17},
            {.nome = "dotacaoatualizada", .formato = F::V, .largura = 17},
            {.nome = "valorempenhado", .formato = F::V, .largura = 17},
            {.nome = "valorliquidado", .formato = F::V, .largura = 17},
            {.nome = "valorpago", .formato = F::V, .largura = 17},
        };
        return l;
    }();
    return d;
}
