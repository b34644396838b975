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
#include "generators/layouts/familias/Obras.h"

#include "core/data/Currency.h"
#include "core/data/FDQuery.h"
#include "core/text/TextHelpers.h"

namespace {

using Obras::TDocumentoObra;

const std::vector<TDocumentoObra> kDocumentos = {
    {"relfot", 0, "ID_ARQUIVO", "ID_FX_ARQUIVO", "_FOTO.pdf"},
    {"planobra", 1, "ID_ARQUIVO_TCE", "ID_FX_ARQUIVO_TCE", "_PLAN.xlsx"},
};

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
QString percentualAcumulado(TFDQuery& q) {
    const Currency acumulado = q.FieldByName("ATE_MES").AsCurrency();
    const Currency obra = q.FieldByName("VALOR_OBRA").AsCurrency();
    if (obra == Currency())
        return FormataValorFixo(2, 0.0);
    return FormataValorFixo(2, acumulado.toDouble() / obra.toDouble() * 100.0);
}

int registro(const TContextoLayout& c, TFDQuery& q, TSaidaRegistros& s) {
    const QHash<QString, QString> calculados{{QStringLiteral("medicaopercac"), percentualAcumulado(q)}};
    return Obras::EscreveRegistro(c, q, s, LayoutAcompanhamentoObras(), kDocumentos, "NUMMED", calculados);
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
            {.nome = "cnpj", .formato = F::Livre, .coluna = "CGC", .mapeia = MapeiaSemMascara},
            {.nome = "contrato", .formato = F::Livre, .coluna = "CONTRATO_TCE", .faixas = Ate2024},
            {.nome = "idcontratopncp",
             .formato = F::S,
             .largura = 28,
             .apara = true,
             .coluna = "CONTRATO_PNCP",
             .faixas = Desde2025,
             .mapeia = MapeiaApara},
            {.nome = "numinstrumentocontratual",
             .formato = F::Livre,
             .coluna = "CONTRATO_TCE",
             .faixas = Desde2025},
            {.nome = "anoinstrumentocontratual",
             .formato = F::Livre,
             .coluna = "ANO_CONTRATO",
             .faixas = Desde2025,
             .mapeia = MapeiaApara},
            {.nome = "situacao", .formato = F::Livre, .coluna = "SITUACAO"},
            {.nome = "medicaonum", .formato = F::Livre, .coluna = "MEDICAO"},
            {.nome = "medicaoval", .formato = F::V, .largura = 11, .coluna = "VALOR"},
            {.nome = "medicaoperc", .formato = F::V, .largura = 5, .coluna = "PERCMED"},
            {.nome = "medicaodata", .formato = F::D, .largura = 10, .coluna = "DTMED"},
            {.nome = "medicaovalac", .formato = F::V, .largura = 11, .coluna = "ATE_MES"},
            // Computed per row from ATE_MES and VALOR_OBRA.
            {.nome = "medicaopercac", .formato = F::V, .largura = 11, .coluna = "VALOR_OBRA"},
            {.nome = "processo",
             .formato = F::N,
             .largura = 16,
             .coluna = "PROCESSO_ADM",
             .mapeia = MapeiaApara},
            {.nome = "anoproc", .formato = F::Livre, .coluna = "ANO_PROCESSO_ADM", .mapeia = MapeiaApara},
        };
        l.colunas = {"NUMERO",           "NUMMED",        "DB",
                     "EMPRESA",          "NUMERO_OBRA",   "ID_ARQUIVO",
                     "ID_ARQUIVO_TCE",   "ID_FX_ARQUIVO", "ID_FX_ARQUIVO_TCE",
                     "ASSINATURADIGITAL"};
        l.detalhe = registro;
        l.valida = [](const TContextoLayout& c, TFDQuery& q) {
            return !Obras::ValidaAcompanhamentoObras(c, q);
        };
        l.arquivos = {{QStringLiteral("ACOMPANHAMENTO_OBRAS_RELFOT"), QStringLiteral("RelatorioFot.zip")},
                      {QStringLiteral("ACOMPANHAMENTO_OBRAS_PLANOBRA"), QStringLiteral("PlanObra.zip")}};
        return l;
    }();
    return d;
}
