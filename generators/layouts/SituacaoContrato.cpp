// SituacaoContrato.xml: the status code of every contract relevant to the month, with its
// justification. Scope: the court code's entities. Built from 2025. In January only contracts
// signed in the month (2025) or up to its end (from 2026) are listed; in another month the
// contracts signed up to its end that were signed in a month of that number, suspended, closed,
// annulled or are still open, from 2026 also those signed in an earlier year and still open.
// 2025 also writes the court number, the contract's year and the administrative process; the
// portal number takes "-" before the year in 2025 and "/" from 2026.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Contratos.h"

namespace {

using namespace Contratos;

QString periodo(const TContextoLayout& c) {
    if (c.janeiro())
        return c.desde(Desde2026) ? QStringLiteral(" AND A.DTASSI <= :DTFIM ")
                                  : QStringLiteral(" AND A.DTASSI >= :DTINI AND A.DTASSI <= :DTFIM ");
    QString s = QStringLiteral(
        " AND A.DTASSI <= :DTFIM AND (EXTRACT(MONTH FROM A.DTASSI) = :MES\n"
        "    OR EXISTS (SELECT 1 FROM CONTRATOS_SUSPENSAO CS WHERE CS.FK_CONTRATOS = A.PK_CONTRATOS\n"
        "               AND CS.DTINI >= :DTINI AND CS.DTFIM <= :DTFIM)\n"
        "    OR A.DTENCERRAMENTO >= :DTINI OR A.TIPOANU IN (1, 2, 3)\n"
        "    OR (A.TIPOANU IS NULL AND A.DTENCERRAMENTO IS NULL)");
    if (c.desde(Desde2026))
        s += QStringLiteral(
            "\n    OR (EXTRACT(YEAR FROM A.DTASSI) < :EXERCICIO AND A.DTENCERRAMENTO IS NULL)");
    return s + QStringLiteral(") ");
}

QString consulta(const TContextoLayout& c) {
    return QStringLiteral(
               "SELECT DISTINCT A.DB, 'CTR' AS TABELA, A.CODIGO AS CHAVE_REGISTRO,\n"
               "  CAST(NULL AS INTEGER) AS CONVENIO, A.NPROLI, TABEMPRESA.CGC, TABEMPRESA.EMPRESA,\n") +
           ColunasProcesso() +
           QStringLiteral(",\n  A.CODIGO AS CONTRATO, A.CONTRATONUM, A.SACOP AS CONTRATO_TCE, A.ANO AS "
                          "ANO_CONTRATO,\n  ") +
           CodigoSituacao(true) + QStringLiteral(" AS COD_SITUACAO,\n  ") + NumeroPncpContrato(c) +
           QStringLiteral(
               " AS CONTRATO_PNCP,\n"
               "  CAST(SUBSTRING(A.OBJETI FROM 1 FOR 5000) AS VARCHAR(5000)) AS justificativasituacao\n"
               "FROM CONTRATOS A\n"
               "JOIN DESFOR B ON B.CODIF = A.CODIF\n"
               "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.EMPRESA\n") +
           JuncoesLicitacao() + QStringLiteral("WHERE 1 = 1 ") + c.porCodAudesp("TABEMPRESA") + periodo(c) +
           FiltroPagamento(c) + FiltroAnulacao() + QStringLiteral("\nORDER BY 2, 3");
}

} // namespace

const TDefinicaoLayout& LayoutSituacaoContrato() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l =
            NovaDefinicao(QStringLiteral("SituacaoContrato"), QStringLiteral("SituacaoContrato.xml"),
                          QStringLiteral("SituacaoContrato"));
        l.faixas = Desde2025;
        l.consulta = consulta;
        l.parametros = ParametrosPeriodo;
        using F = TFormato;
        l.elementos = {
            CnpjSemMascara(),
            TextoAparado("idcontratopncp", 28, "CONTRATO_PNCP"),
            {.nome = "contrato", .formato = F::Livre, .coluna = "CONTRATO_TCE", .faixas = Em2025},
            Aparado("anocontrato", "ANO_CONTRATO", Em2025),
            ElementoProcesso(16, Em2025),
            Aparado("anoproc", "ANO_PROCESSO_ADM", Em2025),
            {.nome = "codigosituacaoinstrumentocontratacao",
             .formato = F::N,
             .largura = 2,
             .coluna = "COD_SITUACAO",
             .mapeia = MapeiaAparaSemMascara},
            TextoAparado("justificativasituacao", 5000),
        };
        return l;
    }();
    return d;
}
