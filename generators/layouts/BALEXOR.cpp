// BALEXOR.xml: a consortium's revenue execution from 1 January to the end of the period, per
// revenue classification, funding source and resource origin: initial forecast (deductions of
// class 9 under their own code), forecast updates of items without an initial forecast, and the
// collections of budget items. With a court code the chosen entity alone, otherwise every entity
// added together. The same in every exercise. The branches are summed with UNION ALL: equal rows of
// two branches are two amounts, not one.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Consorcio.h"

namespace {

// The twelve keys of a branch: classification cut from the code `codigo` by position, funding
// source and origin from the revenue line R.
QString chaves(const char* codigo) {
    return QStringLiteral(
               "SUBSTRING(%1 FROM 1 FOR 1) AS categoriaeconomica, SUBSTRING(%1 FROM 2 FOR 1) AS origem,\n"
               "  SUBSTRING(%1 FROM 3 FOR 1) AS especie, SUBSTRING(%1 FROM 4 FOR 1) AS detalhamento1,\n"
               "  SUBSTRING(%1 FROM 6 FOR 2) AS detalhamento2, SUBSTRING(%1 FROM 9 FOR 1) AS detalhamento3,\n"
               "  SUBSTRING(%1 FROM 11 FOR 1) AS tipo, R.FONGRUPO AS codigodestinacaorecursos,\n"
               "  R.FONCODIGO AS codigoespecificacaorecursos, R.FONINDUSO AS codigodetalhamento,\n"
               "  R.FONRO AS fonro, COALESCE(V.TIPO_TCE, '9') AS origemrecurso")
        .arg(QString::fromLatin1(codigo));
}

QString consulta(const TContextoLayout& c) {
    const QString filtro = PorConsorcio(c, "R");
    const QString juncoes =
        QStringLiteral("JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA\n"
                       "LEFT JOIN VINCODIGO V ON V.VINGRUPO = R.VINGRUPO AND V.VINCODIGO = "
                       "R.VINCODIGO\n");
    const QString grupo = QStringLiteral("\nGROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12\n");
    const QString zero = QStringLiteral("CAST(0 AS NUMERIC(18,2))");
    return QStringLiteral("WITH TEMP AS (\n") +
           // Initial forecast.
           QStringLiteral("SELECT %1,\n  COALESCE(SUM(R.TOTOR), 0) AS VALOR, %2 AS ATUAL, %2 AS REALIZADO\n"
                          "FROM RECORC R\n")
               .arg(chaves("R.CODRE"), zero) +
           juncoes + QStringLiteral("WHERE R.CODRE NOT LIKE '9%'") + filtro + grupo +
           // Deductions: the deduction's own code, the deducted line's source.
           QStringLiteral("UNION ALL\nSELECT %1,\n  COALESCE(SUM(D.VALOR), 0), %2, %2\n"
                          "FROM RECORC_DEDUCOES D\nJOIN RECORC R ON R.CODRE = D.CODRE_REF\n")
               .arg(chaves("D.CODRE"), zero) +
           juncoes + QStringLiteral("WHERE D.CODRE_REF LIKE '9%'") + filtro + grupo +
           // Forecast updates of items without an initial forecast (NOT EXISTS: a line of RECORC
           // without FICHA must not empty the branch).
           QStringLiteral("UNION ALL\nSELECT %1,\n  %2, COALESCE(SUM(RC.VALOR), 0), %2\n"
                          "FROM RECALP RC\nJOIN RECDIS R ON R.PK_RECDIS = RC.FK_RECDIS\n")
               .arg(chaves("R.CODRE"), zero) +
           juncoes +
           QStringLiteral(
               "WHERE NOT EXISTS(SELECT 1 FROM RECORC R0 WHERE R0.FICHA = RC.FICHA) AND RC.DTLAN <= :DTFIM") +
           filtro + grupo +
           // Collections of budget items.
           QStringLiteral("UNION ALL\nSELECT %1,\n  %2, %2, COALESCE(SUM(L.VAREC), 0)\n"
                          "FROM RECEIT L\nJOIN RECDIS R ON R.FICHA = L.FICHA\n")
               .arg(chaves("R.CODRE"), zero) +
           juncoes + QStringLiteral("WHERE R.EXTRA = 'N' AND L.DTLAN <= :DTFIM") + filtro + grupo +
           QStringLiteral(
               ")\n"
               "SELECT categoriaeconomica, origem, especie, detalhamento1, detalhamento2, detalhamento3, "
               "tipo,\n"
               "  codigodestinacaorecursos, codigoespecificacaorecursos, codigodetalhamento, fonro, "
               "origemrecurso,\n"
               "  SUM(VALOR) AS previsaoinicial, SUM(ATUAL) AS previsaoatualizada, SUM(REALIZADO) AS "
               "valorarrecadado\n"
               "FROM TEMP\n"
               "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12\n"
               "ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12");
}

} // namespace

const TDefinicaoLayout& LayoutBALEXOR() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("balexor"), QStringLiteral("BALEXOR.xml"),
                                           QStringLiteral("BALEXOR"));
        l.consulta = consulta;
        l.precondicao = ExigeEntidadeNumerica(l.arquivo);
        using F = TFormato;
        l.elementos = {
            {.nome = "cnpj", .formato = F::N, .largura = 14, .origem = TOrigem::Tela},
            {.nome = "idnumregistro", .formato = F::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "categoriaeconomica", .formato = F::N, .largura = 1},
            {.nome = "origem", .formato = F::N, .largura = 1},
            {.nome = "especie", .formato = F::N, .largura = 1},
            {.nome = "detalhamento1", .formato = F::N, .largura = 1},
            {.nome = "detalhamento2", .formato = F::N, .largura = 2},
            {.nome = "detalhamento3", .formato = F::N, .largura = 1},
            {.nome = "tipo", .formato = F::N, .largura = 1},
            {.nome = "codigogrupofontedestinacaorecursos",
             .formato = F::N,
             .largura = 1,
             .coluna = "codigodestinacaorecursos"},
            {.nome = "codigoespecificacaofontedestinacaorecursos",
             .formato = F::N,
             .largura = 3,
             .coluna = "codigoespecificacaorecursos"},
            {.nome = "codigodetalhamentofontedestinacaorecursos",
             .formato = F::N,
             .largura = 4,
             .coluna = "codigodetalhamento"},
            {.nome = "codigocomplementofontesdestinacoesrecursos",
             .formato = F::N,
             .largura = 4,
             .coluna = "fonro"},
            // "T" first leaves the origin as it is: "N" 1 alone gives the same text.
            {.nome = "origemrecurso", .formato = F::N, .largura = 1},
            {.nome = "previsaoinicial", .formato = F::V, .largura = 17},
            {.nome = "previsaoatualizada", .formato = F::V, .largura = 17},
            {.nome = "valorarrecadado", .formato = F::V, .largura = 17},
        };
        return l;
    }();
    return d;
}
