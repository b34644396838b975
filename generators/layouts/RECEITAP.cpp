// RECEITAP.xml: forecast revenue by budget classification, forecast rows first, then the
// deductions (class 9) as reducing accounts. Exercise differences:
// - up to 2025 the court code's entities, unless the chosen entity is of type 1 (every entity);
//   from 2026 always the court code's entities;
// - from 2025, January adds the opening postings of the court's diary on "(5)" accounts as
//   forecast rows, under the same scope as the rest of the file;
// - from 2026 every sum is rounded to two decimals.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"

namespace {

// Classification levels of a revenue code. The budget's codes are dotted ("1112.50.0.1"), so the
// levels sit at characters 1, 2, 3, 4, 6-7, 9 and 11; the court's diary holds them undotted, at 1,
// 2, 3, 4, 5-6, 7 and 8.
QString partes(const char* codigo, bool pontuado, const char* fonte) {
    static const char* const nomes[] = {"categoriaeconomica", "origem",        "especie", "detalhamento1",
                                        "detalhamento2",      "detalhamento3", "tipo"};
    static const int comPontos[] = {1, 2, 3, 4, 6, 9, 11};
    static const int semPontos[] = {1, 2, 3, 4, 5, 7, 8};
    QString r;
    for (int i = 0; i < 7; ++i)
        r += QStringLiteral("SUBSTRING(%1 FROM %2 FOR %3) AS %4, ")
                 .arg(QString::fromLatin1(codigo))
                 .arg(pontuado ? comPontos[i] : semPontos[i])
                 .arg(i == 4 ? 2 : 1)
                 .arg(QString::fromLatin1(nomes[i]));
    return r + QString::fromLatin1(fonte) + QStringLiteral(" AS codigogrupofonte");
}

const char* kFonteOrcamento = "COALESCE(NULLIF(SUBSTRING(R.FONTE_STN FROM 1 FOR 1), ''), R.FONGRUPO)";

QString escopo(const TContextoLayout& c) {
    return c.desde(Desde2026) ? c.porCodAudesp("E") : c.porTipoEntidade("E");
}

QString soma(const TContextoLayout& c, const char* expr) {
    const QString e = QString::fromLatin1(expr);
    return c.desde(Desde2026) ? QStringLiteral("ROUND(%1, 2)").arg(e) : e;
}

QString consulta(const TContextoLayout& c) {
    const QString e = escopo(c);
    QString sql = QStringLiteral("SELECT E.CGC AS cnpj, %1,\n"
                                 "  'N' AS contaredutora, %2 AS valorprevistoanual\n"
                                 "FROM RECORC R\n"
                                 "JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA AND E.DB = R.DB\n"
                                 "WHERE R.CODRE NOT LIKE '9%' ")
                      .arg(partes("R.CODRE", true, kFonteOrcamento), soma(c, "SUM(R.TOTOR)")) +
                  e +
                  QStringLiteral("  GROUP BY 1,2,3,4,5,6,7,8,9,10\n"
                                 "UNION\n"
                                 "SELECT E.CGC, %1,\n"
                                 "  'S', %2\n"
                                 "FROM RECORC_DEDUCOES D\n"
                                 "JOIN RECORC R ON R.CODRE = D.CODRE_REF AND R.DB = D.DB\n"
                                 "JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA AND E.DB = R.DB\n"
                                 "WHERE D.CODRE_REF LIKE '9%' ")
                      .arg(partes("D.CODRE", true, kFonteOrcamento), soma(c, "SUM(D.VALOR) * -1")) +
                  e + QStringLiteral("  GROUP BY 1,2,3,4,5,6,7,8,9,10");
    if (c.desde(Em2025) && c.janeiro())
        // UNION ALL: a posting group equal to a forecast row must not be lost.
        sql += QStringLiteral("\nUNION ALL\n"
                              "SELECT E.CGC, %1,\n"
                              "  'N', %2\n"
                              "FROM CONDIA_TCE M\n"
                              "JOIN TABEMPRESA E ON E.EMPRESA = M.UG\n"
                              "WHERE M.CODRE NOT LIKE '9%' ")
                   .arg(partes("M.CODRE", false, "M.FONGRUPO"), soma(c, "SUM(COALESCE(M.DEBIT, 0))")) +
               e +
               QStringLiteral(" AND M.IE IN (1, 2)\n"
                              "  AND EXISTS (SELECT 1 FROM CONPLA_TCE P WHERE P.BALCO = M.BALCO\n"
                              "              AND P.ESPECIFIC STARTING WITH '(5)')\n"
                              "  GROUP BY 1,2,3,4,5,6,7,8,9,10");
    return sql + QStringLiteral("\nORDER BY 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11");
}

// The court's code of a reducing account: 1 yes, 2 no.
QString contaRedutora(const QString& v) {
    return v == QLatin1String("S") ? QStringLiteral("1") : QStringLiteral("2");
}

} // namespace

const TDefinicaoLayout& LayoutRECEITAP() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("receitap"), QStringLiteral("RECEITAP.xml"),
                                           QStringLiteral("RECEITAP"));
        l.consulta = consulta;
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
            {.nome = "codigogrupofontedestinacaorecursos",
             .formato = TFormato::S,
             .largura = 1,
             .apara = true,
             .coluna = "codigogrupofonte"},
            {.nome = "contaredutora",
             .formato = TFormato::S,
             .largura = 1,
             .apara = true,
             .mapeia = contaRedutora},
            {.nome = "valorprevistoanual", .formato = TFormato::V, .largura = 17},
        };
        return l;
    }();
    return d;
}
