/*
 * Builds INSERT statements as text and runs none of them. Each statement ends with a semicolon and
 * a newline, so results can be joined into one script. Values go in as given, so a quote inside
 * one must already be doubled.
 */
#include "support/ContabilSql.h"

namespace {
// Digits of the code kept at levels 1 to 10: one entry for each column N1 to N10, the last being
// the full 15.
const int kTamanhos[] = {1, 2, 3, 4, 5, 7, 9, 11, 13, 15};
}

QString contaSql(const QString& balco, int nivel, const char* tipo, const char* isf, const char* dc) {
    QString n;
    // Levels up to `nivel` take the code's prefix padded with zeros, deeper ones the code as
    // given. For 111120000000000 at level 3, N1 is 100000000000000, N3 is 111000000000000 and N4
    // to N10 repeat the code.
    for (int i = 0; i < 10; ++i)
        n += QStringLiteral(", '%1'").arg(
            i < nivel ? balco.left(kTamanhos[i]).leftJustified(15, QLatin1Char('0')) : balco);
    const QString vIsf = isf ? QStringLiteral("'%1'").arg(QLatin1String(isf)) : QStringLiteral("NULL");
    if (dc)
        return QStringLiteral(
                   "INSERT INTO CONPLA_TCE (BALCO, TIPO, D_C, IDENTIFICADOR_SUP_FINAN, N1, N2, N3, N4, "
                   "N5, N6, N7, N8, N9, N10, DB) VALUES ('%1', '%2', '%3', %4%5, -1);\n")
            .arg(balco, QLatin1String(tipo), QLatin1String(dc), vIsf, n);
    return QStringLiteral(
               "INSERT INTO CONPLA_TCE (BALCO, TIPO, IDENTIFICADOR_SUP_FINAN, N1, N2, N3, N4, N5, N6, N7, "
               "N8, N9, N10, DB) VALUES ('%1', '%2', %3%4, -1);\n")
        .arg(balco, QLatin1String(tipo), vIsf, n);
}

QString lancamentoSql(int ug, const char* data, int ie, const char* balco, const char* debito,
                      const char* credito) {
    // DEBIT and CREDI go in without quotes, so they must be SQL literals such as 10.50 or NULL.
    return QStringLiteral("INSERT INTO CONDIA_TCE (UG, DB, DATAE, IE, BALCO, DEBIT, CREDI) "
                          "VALUES (%1, -1, '%2', %3, '%4', %5, %6);\n")
        .arg(ug)
        .arg(QLatin1String(data))
        .arg(ie)
        .arg(QLatin1String(balco), QLatin1String(debito), QLatin1String(credito));
}

QString clienteRoComTresEntidadesSql() {
    return QStringLiteral(
        "INSERT INTO CADCLI (EST, MEXER, EMPRESA, CGC, DB) VALUES ('RO', '2026', 1, "
        "'11.111.111/0001-11', -1);\n"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, DB) VALUES (1, 'PREFEITURA', 1001, "
        "'11.111.111/0001-11', -1);\n"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, DB) VALUES (2, 'CAMARA', 1001, "
        "'22.222.222/0001-22', -1);\n"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, DB) VALUES (3, 'INSTITUTO', 2002, "
        "'33.333.333/0001-33', -1);\n");
}
