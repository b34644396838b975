#include "generators/layouts/familias/Convenios.h"

#include "generators/layouts/Contexto.h"

namespace Convenios {

namespace {
const QString kBarra = QStringLiteral("POSITION('/' IN CV.PROCESSO)");
const QString kAnoData = QStringLiteral("CAST(EXTRACT(YEAR FROM CV.DATA) AS VARCHAR(4))");
} // namespace

QString Juncoes() {
    return QStringLiteral("JOIN TABEMPRESA ENT ON ENT.EMPRESA = CV.EMPRESA AND ENT.DB = CV.DB\n"
                          "LEFT JOIN DESFOR A ON A.PK_DESFOR = CV.FK_CODIF\n"
                          "LEFT JOIN DESFOR DESFOR_CONC ON DESFOR_CONC.PK_DESFOR = CV.FK_CODIF_CONC\n");
}

QString Filtro(const TContextoLayout& c) {
    return QStringLiteral(" AND CV.TIPO IN (1, 2, 3, 4, 5, 6, 7, 8, 9, 10)") + c.porCodAudesp("ENT");
}

QString Numero() {
    return QStringLiteral("COALESCE(RIGHT(CV.NUMCONV_PADRAOTCE, 12), CV.NUMCONV)");
}

QString Ano() {
    return QStringLiteral("COALESCE(CV.ANO, EXTRACT(YEAR FROM COALESCE(CV.DTASSI, CV.DATA)))");
}

// The position of "/" is tested before it cuts, and the year is compared as text, so that a process
// such as "ABC" neither cuts to nothing nor fails to convert.
QString NumeroProcesso() {
    return QStringLiteral("CASE WHEN CV.PROCESSO IS NULL THEN %1\n"
                          "    WHEN %2 = 0 THEN NULLIF(CV.PROCESSO, %3)\n"
                          "    ELSE SUBSTRING(CV.PROCESSO FROM 1 FOR %2 - 1) END")
        .arg(Numero(), kBarra, kAnoData);
}

QString AnoProcesso() {
    return QStringLiteral("CASE WHEN %1 > 0 AND CHAR_LENGTH(CV.PROCESSO) >= %1 + 4\n"
                          "    THEN SUBSTRING(CV.PROCESSO FROM %1 + 1 FOR 4) ELSE %2 END")
        .arg(kBarra, kAnoData);
}

} // namespace Convenios
