/*
 * Provides the SQL pieces, the document description and the record checks of the works files. The
 * SQL pieces fit together by alias: JuncoesContrato brings in C and TABEMPRESA, which the column
 * and filter functions then name, while A is the works and comes from the query itself. The checks
 * read the current row of an open query, report through the context's error list and answer true
 * when something is missing. They go through all their items instead of stopping at the first, so
 * one run shows everything to be filled in for a record.
 */
#include "generators/layouts/familias/Obras.h"

#include "generators/layouts/Contexto.h"
#include "generators/layouts/familias/Anexos.h"
#include "generators/layouts/familias/Contratos.h"

#include "core/data/FDQuery.h"
#include "core/text/HelperString.h"
#include "core/text/TextHelpers.h"

namespace Obras {

QString JuncoesContrato() {
    // The link table CO has to be joined before C, which takes both its code and its database from
    // CO. With LEFT JOINs a works without a contract keeps its row, with C's columns null.
    return QStringLiteral(
        "LEFT JOIN CONTRATOS_OBRA CO ON CO.CODOBRA = A.SEQUENCIAL AND CO.DB = A.DB\n"
        "LEFT JOIN CONTRATOS C ON C.CODIGO = CO.CONTRATO AND C.DB = CO.DB\n"
        "LEFT JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.EMPRESA AND TABEMPRESA.DB = A.DB\n");
}

QString Filtros(const TContextoLayout& c, const char* colunaData) {
    const QString data = QString::fromLatin1(colunaData);
    // "WHERE 1 = 1" gives the conditions that follow something to attach to, since they begin with
    // AND. The arg call applies to the last literal only, and fills both places of the date
    // column, so the two ends of the period are included.
    return QStringLiteral("WHERE 1 = 1 ") + c.porCodAudesp("TABEMPRESA") +
           QStringLiteral(" AND %1 >= :DTINI AND %1 <= :DTFIM\n").arg(data);
}

// Text made only of spaces counts as no process in both places: the works' number is tested after
// TRIM, and NULLIF turns a blank contract number into null so that COALESCE moves on. Needs the
// aliases A and C of JuncoesContrato.
QString ColunasProcesso() {
    // The works' own process, else its contract's: never empty, so "00000/0000" stands for none.
    return Contratos::ColunasProcesso(
        QStringLiteral("CASE WHEN TRIM(COALESCE(A.NPROLI, '')) <> '' THEN A.NPROLI "
                       "ELSE COALESCE(NULLIF(TRIM(C.NPROLI), ''), '00000/0000') END"),
        "A.ANO");
}

// Both columns come from joins of JuncoesContrato, so the query must include it; ANO_CONTRATO is
// null for a works without a contract.
QString ColunasContratoPncp(const TContextoLayout& c) {
    return Contratos::IdPncpContrato(c, "C", "TABEMPRESA.CGC") +
           QStringLiteral(" AS CONTRATO_PNCP,\n  C.ANO AS ANO_CONTRATO");
}

namespace {

// Line separator inside the solution texts: a lone carriage return, without a line feed.
const QString CR = QStringLiteral("\r");

QString texto(TFDQuery& q, const char* coluna) {
    return q.FieldByName(coluna).AsString();
}

// A value of spaces alone counts as missing, the same as an empty one.
bool vazio(TFDQuery& q, const char* coluna) {
    return THelperString::Trim(texto(q, coluna)).isEmpty();
}

} // namespace

// Both id columns are filled in, so one description serves either attachment source; the choice
// between them is not made here.
TDocumento Documento(int arquivo, const char* colunaId, const char* colunaIdFluxo, const char* colunaNumero,
                     const char* sufixo) {
    return {.arquivo = arquivo,
            .colunaId = colunaId,
            .colunaIdFluxo = colunaIdFluxo,
            .registro = RegistroAnexosObra,
            .prefixo = "PK_",
            .colunaMembro = colunaNumero,
            .sufixo = sufixo};
}

// The solution texts are built before the checks because several checks share them; each names the
// works and the entity so that the user can find the record.
bool ValidaRolObras(const TContextoLayout& c, TFDQuery& q) {
    const QString tipo = QStringLiteral("ROLOBRAS.xml");
    const QString numero = texto(q, "NUMERO");
    const QString empresa = texto(q, "EMPRESA");
    const QString planilhas =
        QStringLiteral("CADASTRO DE OBRAS. ") + CR + QStringLiteral(" OBRA NÚMERO: ") + numero + CR +
        QStringLiteral(" ENTIDADE: ") + empresa + CR +
        QStringLiteral(
            " MÓDULO CONTAS => CADASTRO DE OBRAS => ABA TCE => BOTÃO \"TCE RO ZI72 - PLANILHAS\" ") +
        CR +
        QStringLiteral(" Utilizar FILESERVER OU TREVANT: Habilitará o botão acima para salvar os arquivos. ");
    const QString cadastro1 = QStringLiteral("CADASTRO DE OBRAS. ") + CR + QStringLiteral(" OBRA NÚMERO: ") +
                              numero + CR + QStringLiteral(" ENTIDADE: ") + empresa;
    // Differs from `cadastro1` only in having no space before "OBRA NÚMERO"; `cadastro1` is used
    // for LOCALIZACAO alone. Merging the two would change the text of the reported errors.
    const QString cadastro = QStringLiteral("CADASTRO DE OBRAS. ") + CR + QStringLiteral("OBRA NÚMERO: ") +
                             numero + CR + QStringLiteral(" ENTIDADE: ") + empresa;
    const QString especificacoes = QStringLiteral("CADASTRO DE OBRAS >> ABA ESPECIFICAÇÕES. ") + CR +
                                   QStringLiteral("OBRA NÚMERO: ") + numero + CR +
                                   QStringLiteral(" ENTIDADE: ") + empresa;
    bool falhou = false;
    // Adds an error and marks the record as failed when the column is blank; it never clears the
    // mark, so a later filled column cannot hide an earlier gap.
    const auto verifica = [&](const char* coluna, const QString& erro, const QString& solucao) {
        if (!vazio(q, coluna))
            return;
        c.erro(3, tipo, numero, erro, solucao);
        falhou = true;
    };
    const TUsaAnexosCadObra fonte = c.dados().anexos;
    // The two spreadsheets are demanded only when an attachment source is in use; the fields below
    // are checked in every case.
    if (fonte != TUsaAnexosCadObra::uaNaoUsa) {
        // The document-flow source keeps its ids in the ID_FX_ columns; any other source in use is
        // checked on the plain ones.
        const bool fluxo = fonte == TUsaAnexosCadObra::uaTrevant;
        verifica(fluxo ? "ID_FX_ARQUIVO" : "ID_ARQUIVO",
                 QStringLiteral("\"PLANILHA DA OBRA LICITAÇÃO\" NÃO FOI INFORMADA."), planilhas);
        verifica(fluxo ? "ID_FX_ARQUIVO_TCE" : "ID_ARQUIVO_TCE",
                 QStringLiteral("\"PLANILHA DA OBRA VENCEDOR\" NÃO FOI INFORMADA."), planilhas);
    }
    // The order of this table is the order of the error rows. `solucao` is a reference, so the
    // rows share the texts built above.
    const struct {
        const char* coluna;
        const char* erro;
        const QString& solucao;
    } campos[] = {
        {"LOCALIZACAO", "LOCALIZAÇÃO DA OBRA VAZIA", cadastro1},
        {"DESCRICAO", "DESCRIÇÃO DA OBRA VAZIA", cadastro},
        {"TIPO", "TIPO DA OBRA VAZIA", cadastro},
        {"UNIDADE", "UNIDADE DE MEDIDA DA OBRA VAZIA", especificacoes},
        {"QUANT", "QUANTIDADE DE MEDIDA DA OBRA VAZIA", especificacoes},
        {"BAIRRO", "BAIRRO DA OBRA VAZIA", cadastro},
        {"CEP", "CEP DA OBRA VAZIA", cadastro},
        {"LAT_INICIAL", "LATITUDE INICIAL DA OBRA VAZIA", cadastro},
        {"LONG_INICIAL", "LONGITUDE INICIAL DA OBRA VAZIA", cadastro},
        {"CEI_NUM", "NÚMERO CEI (CADASTRO ESPECÍFICO DO INSS) DA OBRA VAZIA", cadastro},
    };
    // The messages hold accented letters in UTF-8 literals, so they must be read with fromUtf8;
    // fromLatin1 would garble them.
    for (const auto& k : campos)
        verifica(k.coluna, QString::fromUtf8(k.erro), k.solucao);
    return falhou;
}

// Checks attachments only, so without an attachment source there is nothing to ask and the record
// passes. Errors are filed under the measurement's number, with the works' number in the solution
// text.
bool ValidaAcompanhamentoObras(const TContextoLayout& c, TFDQuery& q) {
    const TUsaAnexosCadObra fonte = c.dados().anexos;
    if (fonte == TUsaAnexosCadObra::uaNaoUsa)
        return false;
    const bool fluxo = fonte == TUsaAnexosCadObra::uaTrevant;
    const QString medicao = texto(q, "MEDICAO");
    const QString solucao =
        QStringLiteral("CADASTRO DE OBRAS/MEDIÇÕES. ") + CR + QStringLiteral(" MEDIÇÃO NÚMERO: ") + medicao +
        CR + QStringLiteral(" OBRA NÚMERO: ") + texto(q, "NUMERO_OBRA") + CR + QStringLiteral(" ENTIDADE: ") +
        texto(q, "EMPRESA") + CR +
        QStringLiteral(
            " MÓDULO CONTAS => CADASTRO DE OBRAS => MEDIÇÃO => BOTÃO \"TCE RO ZI72 - PLANILHAS\" ") +
        CR +
        QStringLiteral(" Utilizar FILESERVER OU TREVANT: Habilitará o botão acima para salvar os arquivos. ");
    bool falhou = false;
    const auto verifica = [&](const char* coluna, const QString& erro) {
        if (!vazio(q, coluna))
            return;
        c.erro(3, QStringLiteral("ACOMPANHAMENTOOBRA.xml"), medicao, erro, solucao);
        falhou = true;
    };
    verifica(fluxo ? "ID_FX_ARQUIVO" : "ID_ARQUIVO",
             QStringLiteral("\"RELATÓRIO FOTOGRÁFICO DA MEDIÇÃO\" NÃO FOI INFORMADA."));
    verifica(fluxo ? "ID_FX_ARQUIVO_TCE" : "ID_ARQUIVO_TCE",
             QStringLiteral("\"PLANILHA DA OBRA\" NÃO FOI INFORMADA."));
    return falhou;
}

// Two places can need correcting: the list of inspectors of the works (`daObra`) and the
// inspector's own register (`doFiscal`). Each check carries the solution text for its place.
bool ValidaRespTecnico(const TContextoLayout& c, TFDQuery& q) {
    const QString obra = texto(q, "NUMERO_OBRA");
    const QString fiscal = texto(q, "FISCALCODIGO");
    const QString nome = texto(q, "FISCALNOME");
    const QString empresa = texto(q, "EMPRESA");
    const QString daObra =
        QStringLiteral("CADASTRO DE OBRAS/FISCAIS DA OBRA . ") + CR + QStringLiteral(" OBRA NÚMERO: ") +
        obra + CR + QStringLiteral(" CÓDIGO DO FISCAL: ") + fiscal + CR +
        QStringLiteral(" NOME DO FISCAL: ") + nome + CR + QStringLiteral(" ENTIDADE: ") + empresa + CR +
        QStringLiteral(" MÓDULO CONTAS => CADASTRO DE OBRAS => BOTÃO FISCAIS.");
    const QString doFiscal =
        QStringLiteral("CADASTRO DE FISCAIS DE OBRA . ") + CR + QStringLiteral(" CÓDIGO DO FISCAL: ") +
        fiscal + CR + QStringLiteral(" NOME DO FISCAL: ") + nome + CR + QStringLiteral(" ENTIDADE: ") +
        empresa + CR +
        QStringLiteral(" MÓDULO CONTAS => MENU CADASTROS AUXILIARES => SUBMENU CADASTRO DE OBRAS => SUBMENU "
                       "CADASTRO DE FISCAIS DE OBRA.");
    const QString data = texto(q, "ART_RRT_DATA");
    // `falta` is worked out for every row as the table is built; the loop below only reports. `id`
    // is the works' number for data of the works and the inspector's code for data of the
    // register. The date counts as missing when it is blank or when DataVazia takes it for an
    // empty date.
    const struct {
        bool falta;
        const char* erro;
        const QString& id;
        const QString& solucao;
    } verificacoes[] = {
        {vazio(q, "ART"), "Número da ART não foi informado.", obra, daObra},
        {THelperString::Trim(data).isEmpty() || DataVazia(data), "Data de Registro da ART não foi informado.",
         obra, daObra},
        {vazio(q, "TIPOTCE"), "Campo TIPO não foi informado.", obra, daObra},
        {vazio(q, "CPF_FISCAL"), "Campo CPF do Fiscal não foi informado.", fiscal, doFiscal},
        {vazio(q, "NUMERO_REGISTRO"), "Campo CREA ou CAU do Fiscal não foi informado.", fiscal, doFiscal},
    };
    bool falhou = false;
    for (const auto& v : verificacoes) {
        if (!v.falta)
            continue;
        c.erro(3, QStringLiteral("RESPTECNICO.xml"), v.id, QString::fromUtf8(v.erro), v.solucao);
        falhou = true;
    }
    return falhou;
}

} // namespace Obras
