// PROJEXTR.xml: projects and activities used in the period: by an allocation inserted in it or by a
// commitment dated in it (the branches of PRATIVOE with the period), and from 2025 also by a posting
// of the court's diary on the accounts of current-account types 07, 08, 09, 12 and 13. From 2025 the
// allocation and commitment branches keep only programmes the budget law does not hold. With
// "Analisar Meses Anteriores (PROJEXTR)" each branch leaves out what was already used before the
// period.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/CodigoAcao.h"
#include "generators/layouts/familias/ExtraOrcamento.h"

#include "core/data/FDQuery.h"

namespace {

// With "Analisar Meses Anteriores": each selection leaves out the actions it already held before
// the period.
const char* kAntesDotacoes =
    "\n  AND NOT EXISTS (SELECT FIRST 1 1 FROM DESDIS DE WHERE DE.PROJATIV = A.PROJATIV\n"
    "    AND DE.EMPRESA = B.EMPRESA AND DE.EXTRA = 'N' AND DE.DT_INSERIR < :DTINI)";
const char* kAntesEmpenhos = "\n  AND NOT EXISTS (SELECT FIRST 1 1 FROM DESPES DE\n"
                             "    JOIN DESDIS DIS ON DIS.FICHA = DE.FICHA\n"
                             "    WHERE DE.CFPRO_ANT = DES.CFPRO_ANT AND DIS.BALCO LIKE '3211%'\n"
                             "      AND DIS.EMPRESA = B.EMPRESA AND DE.DATAE < :DTINI)";
const char* kAntesDiario =
    "\n  AND NOT EXISTS (SELECT FIRST 1 1 FROM CONDIA_TCE M2 WHERE M2.BALCO = M.BALCO\n"
    "    AND M2.CDPROJATIV = M.CDPROJATIV AND M2.UG = M.UG AND M2.DATAE < :DTINI)";

QString consulta(const TContextoLayout& c) {
    const QString f = c.porCodAudesp("B");
    const auto antes = [&c](const char* condicao) {
        return c.dados().mesesAnterioresProjetos ? QString::fromLatin1(condicao) : QString();
    };
    QString sql = AcoesDasDotacoes(f + QStringLiteral(" AND A.DT_INSERIR BETWEEN :DTINI AND :DTFIM") +
                                   antes(kAntesDotacoes) + ProgramaForaDoOrcamento(c, "A")) +
                  QStringLiteral("\nUNION\n") +
                  AcoesDosEmpenhos(f + QStringLiteral(" AND DES.DATAE BETWEEN :DTINI AND :DTFIM") +
                                   ProgramaForaDoOrcamento(c, "A") + antes(kAntesEmpenhos));
    if (c.desde(Em2025))
        sql +=
            QStringLiteral("\nUNION\n"
                           "SELECT DISTINCT B.CGC, %1, COALESCE(C.NOME, :NAODEFINIDO), %2\n"
                           "FROM CONDIA_TCE M\n"
                           "JOIN TABEMPRESA B ON B.EMPRESA = M.UG\n"
                           "JOIN TABPROJATIV C ON C.PROJATIV = M.CDPROJATIV\n"
                           "WHERE 1 = 1 ")
                .arg(ColunasAcao("M.CDPROJATIV"), TipoAcaoSQL()) +
            f +
            QStringLiteral(" AND M.DATAE BETWEEN :DTINI AND :DTFIM\n"
                           "  AND EXISTS (SELECT 1 FROM CONPLA_TCE P WHERE P.BALCO = M.BALCO\n"
                           "    AND (P.ESPECIFIC STARTING WITH '(07)' OR P.ESPECIFIC STARTING WITH '(08)'\n"
                           "      OR P.ESPECIFIC STARTING WITH '(09)' OR P.ESPECIFIC STARTING WITH '(12)'\n"
                           "      OR P.ESPECIFIC STARTING WITH '(13)'))") +
            antes(kAntesDiario);
    return sql + QStringLiteral("\nORDER BY 1, 2, 4, 5, 3");
}

} // namespace

const TDefinicaoLayout& LayoutPROJEXTR() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("projextr"), QStringLiteral("PROJEXTR.xml"),
                                           QStringLiteral("PROJEXTR"));
        l.consulta = consulta;
        l.parametros = NomeAcaoNaoDefinida;
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14, .mapeia = MapeiaSemMascara},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "descricao", .formato = TFormato::S, .largura = 60, .apara = true},
            {.nome = "tipoacao", .formato = TFormato::N, .largura = 1},
            {.nome = "codigoacao", .formato = TFormato::N, .largura = 5},
        };
        l.aceitaLinha = [](const TContextoLayout& c, TFDQuery& q) {
            return AceitaAcao(c, q, QStringLiteral("PROJEXTR.xml"));
        };
        return l;
    }();
    return d;
}
