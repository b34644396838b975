// PRATIVOE.xml: projects and activities of the expense allocations and of the extra-budget expense
// of group 3211. Written up to 2024; 2025 and 2026 come with their budget structure.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"

#include "core/data/FDQuery.h"

namespace {

const QString kAcaoValida = QStringLiteral("NUMERICO");

// An action code that is not a number must not fail the whole query: "acaoinvalida" carries such a
// code (otherwise a marker longer than any code), and its record is left out with an error row.
QString acao(const char* expr) {
    return QStringLiteral("CASE WHEN TRIM(%1) SIMILAR TO '[0-9]+' THEN CAST(TRIM(%1) AS INTEGER) END AS "
                          "codigoacao,\n"
                          "  CASE WHEN %1 IS NULL OR TRIM(%1) SIMILAR TO '[0-9]+' THEN '%2' ELSE %1 END "
                          "AS acaoinvalida")
        .arg(QString::fromLatin1(expr), kAcaoValida);
}

const QString kTipo = QStringLiteral("CASE WHEN C.TIPO > 2 THEN 3 ELSE COALESCE(C.TIPO, 2) END");

} // namespace

const TDefinicaoLayout& LayoutPRATIVOE() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("prativoe"), QStringLiteral("PRATIVOE.xml"), QStringLiteral("PRATIVOE"));
        l.faixas = Ate2024;
        l.consulta = [](const TContextoLayout& c) {
            const QString f = c.porCodAudesp("B");
            return QStringLiteral("SELECT DISTINCT B.CGC AS CNPJ, %1, C.NOME AS descricao,\n"
                                  "  %2 AS tipoacao\n"
                                  "FROM DESDIS A\n"
                                  "JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA\n"
                                  "LEFT JOIN TABPROJATIV C ON C.PROJATIV = A.PROJATIV\n"
                                  "WHERE A.EXTRA = 'N' ")
                       .arg(acao("A.PROJATIV"), kTipo) +
                   f +
                   QStringLiteral(
                       "\nUNION\n"
                       "SELECT DISTINCT B.CGC, %1, COALESCE(C.NOME, :NAODEFINIDO), %2\n"
                       "FROM DESPES DES\n"
                       "JOIN DESDIS A ON A.FICHA = DES.FICHA\n"
                       "JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA\n"
                       "LEFT JOIN TABPROJATIV C ON C.PROJATIV = SUBSTRING(DES.CFPRO_ANT FROM 13 FOR 4)\n"
                       "WHERE A.BALCO LIKE '3211%' ")
                       .arg(acao("SUBSTRING(DES.CFPRO_ANT FROM 13 FOR 4)"), kTipo) +
                   f + QStringLiteral("\nORDER BY 1, 2, 4, 5, 3");
        };
        l.parametros = [](const TContextoLayout&, TFDQuery& q) {
            q.ParamByName("NAODEFINIDO").setAsString(QStringLiteral("NÃO DEFINIDO"));
        };
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14, .coluna = "CNPJ"},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "descricao", .formato = TFormato::S, .largura = 90, .apara = true},
            {.nome = "tipoacao", .formato = TFormato::N, .largura = 1},
            {.nome = "codigoacao", .formato = TFormato::N, .largura = 5},
        };
        l.aceitaLinha = [](const TContextoLayout& c, TFDQuery& q) {
            const QString codigo = q.FieldByName("acaoinvalida").AsString();
            if (codigo == kAcaoValida)
                return true;
            c.erro(3, QStringLiteral("PRATIVOE.xml"), codigo,
                   QStringLiteral("CÓDIGO DO PROJETO/ATIVIDADE NÃO NUMÉRICO: ") + codigo,
                   QStringLiteral("Corrigir o código do projeto/atividade ") + codigo + QStringLiteral(" (") +
                       q.FieldByName("descricao").AsString() + QStringLiteral(") "));
            return false;
        };
        return l;
    }();
    return d;
}
