/*
 * Sorts action codes held as text into numbers and non-numbers, and builds the two action
 * selections that need it. ColunasAcao has the database run the test and put a marker or the
 * offending code in acaoinvalida; AceitaAcao reads that column row by row and reports failures
 * through ErroAcaoNaoNumerica. AcaoNumerica tests codes that are already in memory.
 */
#include "generators/layouts/familias/CodigoAcao.h"

#include "core/data/FDQuery.h"
#include "generators/layouts/Contexto.h"

namespace {

const QString kAcaoValida = QStringLiteral("NUMERICO");

} // namespace

// The pattern is tested before the CAST, so only digits are converted: ' 012 ' gives 12 and the
// marker, '12A' gives null and '12A'. A null code gets the marker too and passes with a null
// codigoacao.
QString ColunasAcao(const char* expr) {
    return QStringLiteral("CASE WHEN TRIM(%1) SIMILAR TO '[0-9]+' THEN CAST(TRIM(%1) AS INTEGER) END AS "
                          "codigoacao,\n"
                          "  CASE WHEN %1 IS NULL OR TRIM(%1) SIMILAR TO '[0-9]+' THEN '%2' ELSE %1 END "
                          "AS acaoinvalida")
        .arg(QString::fromLatin1(expr), kAcaoValida);
}

bool AceitaAcao(const TContextoLayout& c, TFDQuery& q, const QString& arquivo) {
    const QString codigo = q.FieldByName("acaoinvalida").AsString();
    if (codigo == kAcaoValida)
        return true;
    ErroAcaoNaoNumerica(c, arquivo, codigo, q.FieldByName("descricao").AsString());
    return false;
}

bool AcaoNumerica(const QString& codigo) {
    const QString t = codigo.trimmed();
    for (QChar ch : t)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

void ErroAcaoNaoNumerica(const TContextoLayout& c, const QString& arquivo, const QString& codigo,
                         const QString& onde) {
    c.erro(3, arquivo, codigo, QStringLiteral("CÓDIGO DO PROJETO/ATIVIDADE NÃO NUMÉRICO: ") + codigo,
           QStringLiteral("Corrigir o código do projeto/atividade ") + codigo + QStringLiteral(" (") + onde +
               QStringLiteral(") "));
}

QString TipoAcaoSQL() {
    return QStringLiteral("CASE WHEN C.TIPO > 2 THEN 3 ELSE COALESCE(C.TIPO, 2) END");
}

// The conditions are appended after arg has run, so a percent sign in them is not taken for a
// place marker. They must open with AND.
QString AcoesDasDotacoes(const QString& condicoes) {
    return QStringLiteral("SELECT DISTINCT B.CGC AS CNPJ, %1, C.NOME AS descricao,\n"
                          "  %2 AS tipoacao\n"
                          "FROM DESDIS A\n"
                          "JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA\n"
                          "LEFT JOIN TABPROJATIV C ON C.PROJATIV = A.PROJATIV\n"
                          "WHERE A.EXTRA = 'N' ")
               .arg(ColunasAcao("A.PROJATIV"), TipoAcaoSQL()) +
           condicoes;
}

QString AcoesDosEmpenhos(const QString& condicoes) {
    // Same column order as AcoesDasDotacoes, but only ColunasAcao's two have aliases here, so in a
    // UNION that selection must come first to name the rest.
    return QStringLiteral("SELECT DISTINCT B.CGC, %1, COALESCE(C.NOME, :NAODEFINIDO), %2\n"
                          "FROM DESPES DES\n"
                          "JOIN DESDIS A ON A.FICHA = DES.FICHA\n"
                          "JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA\n"
                          "LEFT JOIN TABPROJATIV C ON C.PROJATIV = SUBSTRING(DES.CFPRO_ANT FROM 13 FOR 4)\n"
                          "WHERE A.BALCO LIKE '3211%' ")
               .arg(ColunasAcao("SUBSTRING(DES.CFPRO_ANT FROM 13 FOR 4)"), TipoAcaoSQL()) +
           condicoes;
}

void NomeAcaoNaoDefinida(const TContextoLayout&, TFDQuery& q) {
    q.ParamByName("NAODEFINIDO").setAsString(QStringLiteral("NÃO DEFINIDO"));
}
