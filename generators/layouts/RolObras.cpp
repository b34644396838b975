// RolObras.xml: the works registered in the month (CADOBRA.DATA), one record per works and linked
// contract, with the bid and winner spreadsheets (PlanLicitacao.zip, PlanVencedora.zip).
// Up to 2024: the contract's court number as "contrato", "tipo" as "N" 2, coordinates "V" 12.
// 2025: the contract by its portal id, instrument type, number and year; "tipo" as read; the
// contracting and contracted parties' projects (ProjContratante.zip, ProjContratada.zip); portal
// id with "-" before the year.
// From 2026: as 2025 plus the bidding process's portal id, and "/" before the year.
// Scope: the court code's entities. Rows by works number, then works key and contract (so that
// files compare byte for byte).
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Contratos.h"
#include "generators/layouts/familias/Obras.h"

namespace {

// The works' documents, each in its archive, named after the works number.
const TDocumento kPlanLicitacao = Obras::Documento(0, "ID_ARQUIVO", "ID_FX_ARQUIVO", "NUMERO", "_LIC.xlsx");
// The leading number is the document's position in l.arquivos below, so this one goes into the
// second archive. The column names are aliases of consulta and must stay in its select list and in
// l.colunas.
const TDocumento kPlanVencedora =
    Obras::Documento(1, "ID_ARQUIVO_TCE", "ID_FX_ARQUIVO_TCE", "NUMERO", "_VEN.xlsx");
// The two columns named here are selected only from 2025. The element and the archive that use
// this document carry the same Desde2025 band, and the three places have to change together.
const TDocumento kProjContratante =
    Obras::Documento(2, "ID_ARQUIVO_TCE_CTT", "ID_FX_ARQUIVO_TCE_CTT", "NUMERO", "_CTT.PDF");
const TDocumento kProjContratada =
    Obras::Documento(3, "ID_ARQUIVO_TCE_CTD", "ID_FX_ARQUIVO_TCE_CTD", "NUMERO", "_CTD.PDF");

// Assembles the SQL for one run. The base columns serve every exercise, and later bands append
// their own columns and joins. Alias A is the works row; the other aliases used here, C and CO
// among them, come from Obras::JuncoesContrato, so that fragment has to stay between FROM and
// whatever refers to them.
QString consulta(const TContextoLayout& c) {
    QString colunasFaixa;
    QString juncoesLicitacao;
    // True in 2025 and in later exercises, so 2026 gets these columns as well as its own. The
    // fragment opens with a comma because it is appended straight after the last base column.
    // TIPOINSTRUMENTO is the constant '01' on every row.
    if (c.desde(Em2025))
        colunasFaixa +=
            QStringLiteral(",\n  A.ID_ARQUIVO_TCE_CTT, A.ID_ARQUIVO_TCE_CTD, A.ID_FX_ARQUIVO_TCE_CTT, "
                           "A.ID_FX_ARQUIVO_TCE_CTD,\n  '01' AS TIPOINSTRUMENTO, ") +
            Obras::ColunasContratoPncp(c);
    // Both strings are set in the same branch because the new column and its joins belong
    // together. Before 2026 they stay empty and the query has no LIC_PNCP, which is why its
    // element is limited to Desde2026.
    if (c.desde(Desde2026)) {
        colunasFaixa +=
            QStringLiteral(",\n  ") + Contratos::IdPncpContratacao(c, "C") + QStringLiteral(" AS LIC_PNCP");
        // These joins start from C.FK_CADLICITACAO, so they are appended after the contract joins
        // that introduce C. They are LEFT joins: a works whose contract has no bidding process
        // keeps its row. EMPCADLIC is matched on EMPRESA and DB together, both taken from the
        // process and not from the works.
        juncoesLicitacao = QStringLiteral(
            "LEFT JOIN CADLICITACAO LA ON LA.PK_CADLICITACAO = C.FK_CADLICITACAO\n"
            "LEFT JOIN CADLIC L ON L.PK_CADLIC = LA.FK_CADLIC\n"
            "LEFT JOIN TABEMPRESA EMPCADLIC ON EMPCADLIC.EMPRESA = L.EMPRESA AND EMPCADLIC.DB = L.DB\n");
    }
    // FIRST 1 keeps each CADCLI subquery to a single value; a second client row for the same DB
    // would otherwise make the statement fail. LPAD turns a TIPO_TCE of 3 into 03. QTDE_ENDERECOS
    // is fixed at 1, and LINKPUB is an empty text cast to VARCHAR(255) so that the column has a
    // definite type. A works with two linked contracts returns two rows with the same NUMERO, and
    // CO.CONTRATO at the end of the ordering keeps those two in a fixed sequence.
    return QStringLiteral(
               "SELECT A.PK_CADOBRA, A.DB, A.NUMERO, TABEMPRESA.CGC, A.EMPRESA, C.SACOP AS CONTRATO_TCE,\n"
               "  SUBSTRING(A.LOCALIZACAO FROM 1 FOR 100) AS LOCALIZACAO, A.DESCRICAO,\n"
               "  SUBSTRING(A.TIPO FROM 1 FOR 2) AS TIPO, SUBSTRING(A.UNIDADE FROM 1 FOR 1) AS UNIDADE, "
               "A.QUANT,\n"
               "  LPAD(A.TIPO_TCE, 2, '0') AS TIPO_BENEFICIADO, SUBSTRING(A.CATEGORIA FROM 1 FOR 1) AS "
               "TIPOSERV, A.BAIRRO,\n"
               "  (SELECT FIRST 1 K.CID FROM CADCLI K WHERE K.DB = A.DB) AS CIDADE,\n"
               "  (SELECT FIRST 1 K.CIDADE_IBGE FROM CADCLI K WHERE K.DB = A.DB) AS MUNICIPIO_IBGE,\n"
               "  1 AS QTDE_ENDERECOS, A.CEP, A.LAT_INICIAL, A.LONG_INICIAL,\n  ") +
           Obras::ColunasProcesso() +
           QStringLiteral(",\n  CAST('' AS VARCHAR(255)) AS LINKPUB,\n"
                          "  A.ID_ARQUIVO, A.ID_ARQUIVO_TCE, A.ID_FX_ARQUIVO, A.ID_FX_ARQUIVO_TCE, "
                          "A.ASSINATURADIGITAL, A.CEI_NUM") +
           colunasFaixa + QStringLiteral("\nFROM CADOBRA A\n") + Obras::JuncoesContrato() + juncoesLicitacao +
           Obras::Filtros(c, "A.DATA") + QStringLiteral("ORDER BY A.NUMERO, A.PK_CADOBRA, CO.CONTRATO");
}

} // namespace

// The definition is built on the first call and the same object is returned afterwards. It
// therefore serves all exercises at once, and anything that depends on the year has to be
// expressed as a band or decided inside a function that receives the context.
const TDefinicaoLayout& LayoutRolObras() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("RolObras"), QStringLiteral("RolObras.xml"),
                                           QStringLiteral("RolObras"));
        l.legenda = QStringLiteral("ROL DE OBRAS");
        // Stores the function, not its text: the SQL is composed later, when a context with its
        // exercise is available.
        l.consulta = consulta;
        using F = TFormato;
        // An element without faixas belongs to every band. Names that appear twice, such as tipo,
        // lat and long, have one entry for Ate2024 and one for Desde2025; the bands must not
        // overlap, or a record would get the element twice. CONTRATO_TCE feeds contrato up to 2024
        // and numinstrumentocontratual from 2025. LOCALIZACAO feeds both bem and endereco, so both
        // carry the same text of at most 100 characters.
        l.elementos = {
            CnpjSemMascara(),
            {.nome = "contrato", .formato = F::Livre, .coluna = "CONTRATO_TCE", .faixas = Ate2024},
            TextoAparado("idcontratopncp", 28, "CONTRATO_PNCP", Desde2025),
            TextoAparado("idcontratacaopncp", 28, "LIC_PNCP", Desde2026),
            {.nome = "tipoinstrumentocontratacao",
             .formato = F::T,
             .largura = 2,
             .coluna = "TIPOINSTRUMENTO",
             .faixas = Desde2025},
            {.nome = "numinstrumentocontratual",
             .formato = F::Livre,
             .coluna = "CONTRATO_TCE",
             .faixas = Desde2025},
            Aparado("anoinstrumentocontratual", "ANO_CONTRATO", Desde2025),
            {.nome = "bem", .formato = F::Livre, .coluna = "LOCALIZACAO"},
            {.nome = "desc", .formato = F::Livre, .coluna = "DESCRICAO"},
            {.nome = "tipo", .formato = F::N, .largura = 2, .coluna = "TIPO", .faixas = Ate2024},
            {.nome = "tipo", .formato = F::T, .largura = 2, .coluna = "TIPO", .faixas = Desde2025},
            {.nome = "unidmedida", .formato = F::N, .largura = 1, .coluna = "UNIDADE"},
            {.nome = "tamanho", .formato = F::V, .largura = 16, .coluna = "QUANT"},
            {.nome = "setor", .formato = F::N, .largura = 2, .coluna = "TIPO_BENEFICIADO"},
            {.nome = "tiposerv", .formato = F::N, .largura = 1, .coluna = "TIPOSERV"},
            {.nome = "qtdeend", .formato = F::N, .largura = 2, .coluna = "QTDE_ENDERECOS"},
            {.nome = "endereco", .formato = F::Livre, .coluna = "LOCALIZACAO"},
            {.nome = "bairro", .formato = F::Livre, .coluna = "BAIRRO"},
            {.nome = "municipio", .formato = F::Livre, .coluna = "CIDADE"},
            {.nome = "cep", .formato = F::N, .largura = 8, .coluna = "CEP"},
            {.nome = "lat", .formato = F::V, .largura = 12, .coluna = "LAT_INICIAL", .faixas = Ate2024},
            {.nome = "lat", .formato = F::V, .largura = 20, .coluna = "LAT_INICIAL", .faixas = Desde2025},
            {.nome = "long", .formato = F::V, .largura = 12, .coluna = "LONG_INICIAL", .faixas = Ate2024},
            {.nome = "long", .formato = F::V, .largura = 20, .coluna = "LONG_INICIAL", .faixas = Desde2025},
            {.nome = "linkpub", .formato = F::Livre, .coluna = "LINKPUB"},
            {.nome = "cei", .formato = F::Livre, .coluna = "CEI_NUM"},
            {.nome = "munibge", .formato = F::N, .largura = 7, .coluna = "MUNICIPIO_IBGE"},
            Contratos::ElementoProcesso(),
            Aparado("anoproc", "ANO_PROCESSO_ADM"),
            {.nome = "planlic", .origem = TOrigem::Documento, .documento = &kPlanLicitacao},
            {.nome = "planven", .origem = TOrigem::Documento, .documento = &kPlanVencedora},
            {.nome = "projcontratante",
             .origem = TOrigem::Documento,
             .faixas = Desde2025,
             .documento = &kProjContratante},
            {.nome = "projcontratada",
             .origem = TOrigem::Documento,
             .faixas = Desde2025,
             .documento = &kProjContratada},
        };
        // No element writes NUMERO, yet it identifies the row and names its documents, so it must
        // remain in the query and in l.colunas.
        l.colunaChave = "NUMERO";
        // Read by the documents and the record checks.
        l.colunas = {"NUMERO",
                     "DB",
                     "EMPRESA",
                     "ID_ARQUIVO",
                     "ID_ARQUIVO_TCE",
                     "ID_FX_ARQUIVO",
                     "ID_FX_ARQUIVO_TCE",
                     {"ID_ARQUIVO_TCE_CTT", Desde2025},
                     {"ID_ARQUIVO_TCE_CTD", Desde2025},
                     {"ID_FX_ARQUIVO_TCE_CTT", Desde2025},
                     {"ID_FX_ARQUIVO_TCE_CTD", Desde2025},
                     "ASSINATURADIGITAL",
                     "LOCALIZACAO",
                     "DESCRICAO",
                     "TIPO",
                     "UNIDADE",
                     "QUANT",
                     "BAIRRO",
                     "CEP",
                     "LAT_INICIAL",
                     "LONG_INICIAL",
                     "CEI_NUM"};
        // The result is inverted: when Obras::ValidaRolObras returns true, this function returns
        // false. Keep the negation in mind when changing either side.
        l.valida = [](const TContextoLayout& c, TFDQuery& q) { return !Obras::ValidaRolObras(c, q); };
        // The order is significant because the documents refer to these entries by number, 0 to 3.
        // The two archives limited to Desde2025 come last, which leaves positions 0 and 1
        // unchanged in earlier exercises. The first two give no band and so keep the default that
        // covers all of them.
        l.arquivos = {
            {QStringLiteral("ROLOBRAS_PLANLIC"), QStringLiteral("PlanLicitacao.zip")},
            {QStringLiteral("ROLOBRAS_PLANVEN"), QStringLiteral("PlanVencedora.zip")},
            {QStringLiteral("ROLOBRAS_PROJCONTRATANTE"), QStringLiteral("ProjContratante.zip"), Desde2025},
            {QStringLiteral("ROLOBRAS_PROJCONTRATADA"), QStringLiteral("ProjContratada.zip"), Desde2025}};
        return l;
    }();
    return d;
}
