// RespTecnico.xml: the inspectors assigned to works registered in the month (CADOBRA.DATA), one
// record per inspector and contract linked to the works, with the technical-responsibility record
// (type, number, date), the inspector's CPF and council registration (engineering "1", else
// architecture "2"). No attachments.
// Up to 2024: the contract's court number as "contrato".
// 2025: the contract by its portal id ("-" before the year), instrument number and year.
// From 2026: as 2025 with "/" before the year.
// Scope: the court code's entities. Rows by works number, then works key, contract and inspector.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Contratos.h"
#include "generators/layouts/familias/Obras.h"

namespace {

QString consulta(const TContextoLayout& c) {
    const QString pncp =
        c.desde(Em2025) ? QStringLiteral(",\n  ") + Obras::ColunasContratoPncp(c) : QString();
    return QStringLiteral(
               "SELECT A.NUMERO AS NUMERO_OBRA, C.SACOP AS CONTRATO_TCE, TABEMPRESA.CGC, A.EMPRESA,\n  ") +
           Obras::ColunasProcesso() +
           QStringLiteral(
               ",\n  OBF.ART, OBF.ART_RRT_DATA, SUBSTRING(OBF.TIPOTCE FROM 1 FOR 1) AS TIPOTCE,\n"
               "  CF.CPF AS CPF_FISCAL, COALESCE(NULLIF(CF.CREA, ''), CF.CAU) AS NUMERO_REGISTRO,\n"
               "  CF.CODIGO AS FISCALCODIGO, CF.NOME AS FISCALNOME,\n"
               "  CASE WHEN COALESCE(CF.CREA, '') <> '' THEN '1' ELSE '2' END AS TIPO_REGISTRO") +
           pncp +
           QStringLiteral("\nFROM CADOBRAFISCAL OBF\n"
                          "JOIN CADOBRA A ON A.PK_CADOBRA = OBF.FK_CADOBRA\n"
                          "JOIN CADFISCAL CF ON CF.PK_CADFISCAL = OBF.FK_CADFISCAL\n") +
           Obras::JuncoesContrato() + Obras::Filtros(c, "A.DATA") +
           QStringLiteral("ORDER BY A.NUMERO, A.PK_CADOBRA, CO.CONTRATO, OBF.FK_CADFISCAL");
}

} // namespace

const TDefinicaoLayout& LayoutRespTecnico() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("RespTecnico"), QStringLiteral("RespTecnico.xml"),
                                           QStringLiteral("RespTecnico"));
        l.legenda = QStringLiteral("RESPONSÁVEL TÉCNICO");
        l.consulta = consulta;
        using F = TFormato;
        l.elementos = {
            CnpjSemMascara(),
            {.nome = "contrato", .formato = F::Livre, .coluna = "CONTRATO_TCE", .faixas = Ate2024},
            TextoAparado("idcontratopncp", 28, "CONTRATO_PNCP", Desde2025),
            {.nome = "numinstrumentocontratual",
             .formato = F::Livre,
             .coluna = "CONTRATO_TCE",
             .faixas = Desde2025},
            Aparado("anoinstrumentocontratual", "ANO_CONTRATO", Desde2025),
            Contratos::ElementoProcesso(),
            Aparado("anoproc", "ANO_PROCESSO_ADM"),
            {.nome = "arttipo", .formato = F::Livre, .coluna = "TIPOTCE"},
            {.nome = "artnum", .formato = F::Livre, .coluna = "ART"},
            {.nome = "artdata", .formato = F::D, .largura = 10, .coluna = "ART_RRT_DATA"},
            {.nome = "artcpf", .formato = F::N, .largura = 11, .coluna = "CPF_FISCAL"},
            {.nome = "artregistro", .formato = F::Livre, .coluna = "NUMERO_REGISTRO"},
            {.nome = "artconselho", .formato = F::Livre, .coluna = "TIPO_REGISTRO"},
        };
        l.colunaChave = "NUMERO_OBRA";
        // Read by the record checks.
        l.colunas = {"NUMERO_OBRA",  "EMPRESA", "FISCALCODIGO", "FISCALNOME",     "ART",
                     "ART_RRT_DATA", "TIPOTCE", "CPF_FISCAL",   "NUMERO_REGISTRO"};
        l.valida = [](const TContextoLayout& c, TFDQuery& q) { return !Obras::ValidaRespTecnico(c, q); };
        return l;
    }();
    return d;
}
