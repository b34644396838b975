/*
 * Builds SQL fragments for the extra-budget files: the movement query ends in an open WHERE, to
 * which the court-code, entity-kind and programme conditions are appended in turn.
 */
#include "generators/layouts/familias/ExtraOrcamento.h"

#include "generators/layouts/Contexto.h"

#include "core/text/HelperString.h"

QString ProgramaForaDoOrcamento(const TContextoLayout& c, const char* alias) {
    // Up to 2024 the answer is an empty string, so it can be appended without testing the
    // exercise.
    if (c.ate(Ate2024))
        return {};
    return QStringLiteral(
               " AND NOT EXISTS (SELECT FIRST 1 1 FROM DESORC WHERE DESORC.PROGRAMA = %1.PROGRAMA\n"
               "    AND DESORC.EMPRESA = %1.EMPRESA AND DESORC.DB = %1.DB)")
        .arg(QString::fromLatin1(alias));
}

QString MovimentosExtraOrcamentarios(const TContextoLayout& c, bool mesmoDB, const char* juncao) {
    const QString tipos =
        c.ate(Ate2024) ? QStringLiteral("ENT.TIPO = 2") : QStringLiteral("ENT.TIPO IN (1, 2, 3, 4)");
    // One arg call fills both placeholders, so a "%1" inside `juncao` would not be replaced. The
    // parentheses round the OR further down keep ENT.ADM = 'I' from bypassing the other
    // conditions.
    return QStringLiteral("FROM DESALD\n"
                          "JOIN DESDIS ON DESDIS.PK_DESDIS = DESALD.FK_DESDIS%1\n"
                          "JOIN TABEMPRESA ENT ON ENT.EMPRESA = DESDIS.EMPRESA AND ENT.DB = DESDIS.DB\n"
                          "%2\n"
                          "WHERE (DESDIS.EXTRA = 'N') AND (DESALD.VALOR > 0) AND (DESDIS.DOTAC = 0)\n"
                          "  AND DESALD.DTLAN BETWEEN :DTINI AND :DTFIM")
               .arg(mesmoDB ? QStringLiteral(" AND DESDIS.DB = DESALD.DB") : QString(),
                    QString::fromLatin1(juncao)) +
           c.porCodAudesp("ENT") + QStringLiteral(" AND (%1 OR ENT.ADM = 'I')").arg(tipos) +
           ProgramaForaDoOrcamento(c, "DESDIS");
}

