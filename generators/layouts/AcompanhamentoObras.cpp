// AcompanhamentoObras.xml: the measurements of works dated in the month (CADOBRAMEDICAO.DTMED), one
// record per measurement and contract linked to its works, with the value accumulated over that
// contract's measurements up to this one, its share of the works' value, and the photo report and
// works spreadsheet (RelatorioFot.zip, PlanObra.zip).
// Up to 2024: the contract's court number as "contrato".
// 2025: the contract by its portal id ("-" before the year), instrument number and year.
// From 2026: as 2025 with "/" before the year.
// Scope: the court code's entities. Rows by works number, then works key, contract and measurement.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Contratos.h"
#include "generators/layouts/familias/Obras.h"

#include "core/data/Currency.h"
#include "core/data/FDQuery.h"
#include "core/text/TextHelpers.h"

namespace {

// The measurement's documents, each in its archive, named after the measurement number.
const TDocumento kRelatorioFotografico =
    Obras::Documento(0, "ID_ARQUIVO", "ID_FX_ARQUIVO", "NUMMED", "_FOTO.pdf");
const TDocumento kPlanilha =
    Obras::Documento(1, "ID_ARQUIVO_TCE", "ID_FX_ARQUIVO_TCE", "NUMMED", "_PLAN.xlsx");

QString consulta(const TContextoLayout& c) {
    const QString pncp =
        c.desde(Em2025) ? QStringLiteral(",\n  ") + Obras::ColunasContratoPncp(c) : QString();
    return QStringLiteral(
               "SELECT A.PK_CADOBRA, M.PK_CADOBRAMEDICAO, A.DB, A.NUMERO, M.NUMMED, A.NUMERO AS "
               "NUMERO_OBRA,\n"
               "  C.SACOP AS CONTRATO_TCE, TABEMPRESA.CGC, A.EMPRESA, SUBSTRING(A.SITUACAO FROM 1 FOR 2) AS "
               "SITUACAO,\n"
               "  M.MEDICAO,\n  ") +
           Obras::ColunasProcesso() +
           QStringLiteral(
               ",\n"
               "  CAST(COALESCE((SELECT SUM(MM.VALOR) FROM CADOBRAMEDICAO MM\n"
               "      JOIN CONTRATOS_OBRA COO ON COO.CODOBRA = MM.NUMOBRA AND COO.DB = MM.DB\n"
               "      WHERE MM.NUMOBRA = M.NUMOBRA AND MM.DB = M.DB AND COO.CONTRATO = CO.CONTRATO\n"
               "        AND MM.MEDICAO <= M.MEDICAO), 0) AS NUMERIC(14,2)) AS ATE_MES,\n"
               "  M.ID_ARQUIVO, M.ID_ARQUIVO_TCE, M.ID_FX_ARQUIVO, M.ID_FX_ARQUIVO_TCE, "
               "M.ASSINATURADIGITAL,\n"
               "  M.VALOR, A.VALOR AS VALOR_OBRA, M.PERCMED, M.DTMED") +
           pncp +
           QStringLiteral("\nFROM CADOBRAMEDICAO M\n"
                          "JOIN CADOBRA A ON A.SEQUENCIAL = M.NUMOBRA AND A.DB = M.DB\n") +
           Obras::JuncoesContrato() + Obras::Filtros(c, "M.DTMED") +
           QStringLiteral("ORDER BY A.NUMERO, A.PK_CADOBRA, CO.CONTRATO, M.MEDICAO, M.PK_CADOBRAMEDICAO");
}

// The accumulated value's share of the works' value, in percent with two decimals; a works
// without value has no share to report and gives 0.
QString percentualAcumulado(const TRegistroAtual& r) {
    const Currency acumulado = r.linha.FieldByName("ATE_MES").AsCurrency();
    const Currency obra = r.linha.FieldByName("VALOR_OBRA").AsCurrency();
    if (obra == Currency())
        return FormataValorFixo(2, 0.0);
    return FormataValorFixo(2, acumulado.toDouble() / obra.toDouble() * 100.0);
}

} // namespace

const TDefinicaoLayout& LayoutAcompanhamentoObras() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l =
            NovaDefinicao(QStringLiteral("AcompanhamentoObras"), QStringLiteral("AcompanhamentoObras.xml"),
                          QStringLiteral("AcompanhamentoObras"));
        l.legenda = QStringLiteral("ACOMPANHAMENTO DE OBRAS");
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
            {.nome = "situacao", .formato = F::Livre, .coluna = "SITUACAO"},
            {.nome = "medicaonum", .formato = F::Livre, .coluna = "MEDICAO"},
            {.nome = "medicaoval", .formato = F::V, .largura = 11, .coluna = "VALOR"},
            {.nome = "medicaoperc", .formato = F::V, .largura = 5, .coluna = "PERCMED"},
            {.nome = "medicaodata", .formato = F::D, .largura = 10, .coluna = "DTMED"},
            {.nome = "medicaovalac", .formato = F::V, .largura = 11, .coluna = "ATE_MES"},
            {.nome = "medicaopercac",
             .formato = F::V,
             .largura = 11,
             .origem = TOrigem::Regra,
             .regra = percentualAcumulado},
            Contratos::ElementoProcesso(),
            Aparado("anoproc", "ANO_PROCESSO_ADM"),
            {.nome = "relfot", .origem = TOrigem::Documento, .documento = &kRelatorioFotografico},
            {.nome = "planobra", .origem = TOrigem::Documento, .documento = &kPlanilha},
        };
        l.colunaChave = "NUMMED";
        // Read by the accumulated share, the documents and the record checks.
        l.colunas = {"ATE_MES",       "VALOR_OBRA",        "NUMERO",           "NUMMED",     "DB",
                     "EMPRESA",       "NUMERO_OBRA",       "MEDICAO",          "ID_ARQUIVO", "ID_ARQUIVO_TCE",
                     "ID_FX_ARQUIVO", "ID_FX_ARQUIVO_TCE", "ASSINATURADIGITAL"};
        l.valida = [](const TContextoLayout& c, TFDQuery& q) {
            return !Obras::ValidaAcompanhamentoObras(c, q);
        };
        l.arquivos = {{QStringLiteral("ACOMPANHAMENTO_OBRAS_RELFOT"), QStringLiteral("RelatorioFot.zip")},
                      {QStringLiteral("ACOMPANHAMENTO_OBRAS_PLANOBRA"), QStringLiteral("PlanObra.zip")}};
        return l;
    }();
    return d;
}
