// RECEITAP.xml: forecast revenue by budget classification, forecast rows first, then the
// deductions (class 9) as reducing accounts. Scope: the court code's entities, unless the chosen
// entity is of type 1. Written up to 2024; 2025 and 2026 come with their budget structure.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"

namespace {

QString partes(const char* c) {
    return QStringLiteral("SUBSTRING(%1 FROM 1 FOR 1) AS categoriaeconomica, SUBSTRING(%1 FROM 2 FOR 1) AS origem,\n"
                          "  SUBSTRING(%1 FROM 3 FOR 1) AS especie, SUBSTRING(%1 FROM 4 FOR 1) AS detalhamento1,\n"
                          "  SUBSTRING(%1 FROM 6 FOR 2) AS detalhamento2, SUBSTRING(%1 FROM 9 FOR 1) AS "
                          "detalhamento3,\n"
                          "  SUBSTRING(%1 FROM 11 FOR 1) AS tipo,\n"
                          "  COALESCE(NULLIF(SUBSTRING(R.FONTE_STN FROM 1 FOR 1), ''), R.FONGRUPO) AS "
                          "codigogrupofonte")
        .arg(QString::fromLatin1(c));
}

// The court's code of a reducing account: 1 yes, 2 no.
QString contaRedutora(const QString& v) {
    return v == QLatin1String("S") ? QStringLiteral("1") : QStringLiteral("2");
}

} // namespace

const TDefinicaoLayout& LayoutRECEITAP() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("receitap"), QStringLiteral("RECEITAP.xml"), QStringLiteral("RECEITAP"));
        l.faixas = Ate2024;
        l.consulta = [](const TContextoLayout& c) {
            const QString escopo = c.porTipoEntidade("E");
            return QStringLiteral("SELECT E.CGC AS cnpj, %1,\n"
                                  "  'N' AS contaredutora, SUM(R.TOTOR) AS valorprevistoanual\n"
                                  "FROM RECORC R\n"
                                  "JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA AND E.DB = R.DB\n"
                                  "WHERE R.CODRE NOT LIKE '9%' ")
                       .arg(partes("R.CODRE")) +
                   escopo +
                   QStringLiteral("  GROUP BY 1,2,3,4,5,6,7,8,9,10\n"
                                  "UNION\n"
                                  "SELECT E.CGC, %1,\n"
                                  "  'S', SUM(D.VALOR) * -1\n"
                                  "FROM RECORC_DEDUCOES D\n"
                                  "JOIN RECORC R ON R.CODRE = D.CODRE_REF AND R.DB = D.DB\n"
                                  "JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA AND E.DB = R.DB\n"
                                  "WHERE D.CODRE_REF LIKE '9%' ")
                       .arg(partes("D.CODRE")) +
                   escopo + QStringLiteral("  GROUP BY 1,2,3,4,5,6,7,8,9,10\nORDER BY 10, 1, 2, 3, 4, 5, 6, 7, 8, 9");
        };
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "categoriaeconomica", .formato = TFormato::S, .largura = 1, .apara = true},
            {.nome = "origem", .formato = TFormato::S, .largura = 1, .apara = true},
            {.nome = "especie", .formato = TFormato::S, .largura = 1, .apara = true},
            {.nome = "detalhamento1", .formato = TFormato::S, .largura = 1, .apara = true},
            {.nome = "detalhamento2", .formato = TFormato::S, .largura = 2, .apara = true},
            {.nome = "detalhamento3", .formato = TFormato::S, .largura = 1, .apara = true},
            {.nome = "tipo", .formato = TFormato::S, .largura = 1, .apara = true},
            {.nome = "codigogrupofontedestinacaorecursos", .formato = TFormato::S, .largura = 1, .apara = true,
             .coluna = "codigogrupofonte"},
            {.nome = "contaredutora", .formato = TFormato::S, .largura = 1, .apara = true, .mapeia = contaRedutora},
            {.nome = "valorprevistoanual", .formato = TFormato::V, .largura = 17},
        };
        return l;
    }();
    return d;
}
