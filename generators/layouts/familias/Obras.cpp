#include "generators/layouts/familias/Obras.h"

#include "generators/layouts/familias/Anexos.h"
#include "generators/layouts/Contexto.h"

#include "core/data/ConvertError.h"
#include "core/data/FDQuery.h"
#include "core/text/FormataCampo.h"
#include "core/text/HelperString.h"
#include "core/text/QelXmlSaxBuilder.h"
#include "core/text/TextHelpers.h"

#include <utility>

namespace Obras {

QString JuncoesContrato() {
    return QStringLiteral(
        "LEFT JOIN CONTRATOS_OBRA CO ON CO.CODOBRA = A.SEQUENCIAL AND CO.DB = A.DB\n"
        "LEFT JOIN CONTRATOS C ON C.CODIGO = CO.CONTRATO AND C.DB = CO.DB\n"
        "LEFT JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.EMPRESA AND TABEMPRESA.DB = A.DB\n");
}

QString Filtros(const TContextoLayout& c, const char* colunaData) {
    const QString data = QString::fromLatin1(colunaData);
    return QStringLiteral("WHERE 1 = 1 ") + c.porCodAudesp("TABEMPRESA") +
           QStringLiteral(" AND %1 >= :DTINI AND %1 <= :DTFIM\n").arg(data);
}

QString ColunasProcesso() {
    const QString fonte = QStringLiteral("CASE WHEN TRIM(COALESCE(A.NPROLI, '')) <> '' THEN A.NPROLI "
                                         "ELSE COALESCE(NULLIF(TRIM(C.NPROLI), ''), '00000/0000') END");
    return QStringLiteral("CASE WHEN POSITION('/' IN %1) = 0 THEN %1\n"
                          "    ELSE SUBSTRING(%1 FROM 1 FOR POSITION('/' IN %1) - 1) END AS PROCESSO_ADM,\n"
                          "  CASE WHEN POSITION('/' IN %1) = 0 THEN CAST(A.ANO AS VARCHAR(4))\n"
                          "    ELSE SUBSTRING(%1 FROM POSITION('/' IN %1) + 1 FOR 4) END AS ANO_PROCESSO_ADM")
        .arg(fonte);
}

QString ColunasContratoPncp(const TContextoLayout& c) {
    // The contract's own latest publication counts only when it was accepted (situation 1).
    return QStringLiteral(
               "COALESCE(C.ID_PNCP, (SELECT FIRST 1 CASE WHEN P.SEQUENCIAL > 0 AND P.SITUACAO = '1' THEN\n"
               "      (SELECT FIRST 1 X.NUMERO FROM PEGA_CNPJ(COALESCE(P.CNPJ_ORGAO, P.CNPJ_CONTRATO, "
               "TABEMPRESA.CGC)) X)\n"
               "      || '-2-' || LPAD(CAST(P.SEQUENCIAL AS VARCHAR(10)), 6, '0') || '%1' || CAST(C.ANO AS "
               "VARCHAR(4)) END\n"
               "    FROM CONTRATOS_PNCP P\n"
               "    WHERE P.FK_CONTRATOS = C.PK_CONTRATOS AND P.FK_CONTRATOSADITAMENTO IS NULL\n"
               "    ORDER BY P.SEQUENCIAL DESC)) AS CONTRATO_PNCP,\n"
               "  C.ANO AS ANO_CONTRATO")
        .arg(c.desde(Desde2026) ? QStringLiteral("/") : QStringLiteral("-"));
}

namespace {

const QString CR = QStringLiteral("\r");

QString texto(TFDQuery& q, const char* coluna) {
    return q.FieldByName(coluna).AsString();
}

bool vazio(TFDQuery& q, const char* coluna) {
    return THelperString::Trim(texto(q, coluna)).isEmpty();
}

// The formatted values of the band's elements, in table order; throws EConvertError.
std::vector<std::pair<QString, QString>> valores(const TContextoLayout& c, TFDQuery& q,
                                                 const TDefinicaoLayout& l,
                                                 const QHash<QString, QString>& calculados) {
    std::vector<std::pair<QString, QString>> r;
    for (const TElemento& e : l.elementos) {
        if (!c.em(e.faixas))
            continue;
        const QString nome = QString::fromLatin1(e.nome);
        const auto calc = calculados.constFind(nome);
        QString valor = calc != calculados.cend() ? *calc : texto(q, e.colunaLida());
        if (e.mapeia)
            valor = e.mapeia(valor);
        QString t =
            e.formato == TFormato::Livre ? valor : FormataCampo(CodigoFormato(e.formato), valor, e.largura);
        if (e.apara)
            t = THelperString::Trim(t);
        r.emplace_back(nome, t);
    }
    return r;
}

// Documents of the document-flow server go with the record only when they are signed through
// the portal's or the suite's signing service.
bool documentosDoFluxo(const TContextoLayout& c, TFDQuery& q) {
    const TModoTrabalhoAssinaturaDigital modo = c.dados().modoAssinatura;
    return texto(q, "ASSINATURADIGITAL") == QLatin1String("S") &&
           (modo == TModoTrabalhoAssinaturaDigital::AssinarAPIArquivosUsuarioVorm ||
            modo == TModoTrabalhoAssinaturaDigital::AssinarAPITrevant);
}

// The text of a document element by the run's attachment source; false leaves the element out (a
// download that brought nothing).
bool documento(const TContextoLayout& c, TFDQuery& q, TSaidaRegistros& s, const TDocumentoObra& d,
               const QString& membro, QString& valor) {
    valor.clear();
    switch (c.dados().anexos) {
    case TUsaAnexosCadObra::uaNaoUsa:
        return true;
    case TUsaAnexosCadObra::uaFileManager:
        // A works without a number has no manager: its element stays empty.
        valor = s.exportaDireto(
            {d.arquivo, RegistroAnexosObra(c, q), q.FieldByName(d.colunaId).AsLargeInt(), membro});
        return true;
    case TUsaAnexosCadObra::uaTrevant: {
        const qint64 id = q.FieldByName(d.colunaIdFluxo).AsLargeInt();
        if (id <= 0)
            return true;
        const std::optional<QByteArray> conteudo = s.baixaFluxo(id);
        if (!conteudo)
            return false;
        valor = s.guardaMembro(d.arquivo, membro, *conteudo);
        return true;
    }
    }
    return true;
}

} // namespace

int EscreveRegistro(const TContextoLayout& c, TFDQuery& q, TSaidaRegistros& s, const TDefinicaoLayout& l,
                    const std::vector<TDocumentoObra>& documentos, const char* colunaNumero,
                    const QHash<QString, QString>& calculados) {
    std::vector<std::pair<QString, QString>> campos;
    try {
        campos = valores(c, q, l, calculados);
    } catch (const EConvertError& e) {
        const QString numero = texto(q, colunaNumero);
        c.erro(3, l.arquivo, numero,
               QStringLiteral("VALOR INVÁLIDO NO REGISTRO ") + numero + QStringLiteral(": ") + e.message(),
               QStringLiteral("CORRIGIR O CADASTRO DE OBRAS. ") + CR +
                   QStringLiteral(" O REGISTRO NÃO FOI GERADO."));
        s.falhou();
        return 0;
    }
    IQelXmlSaxBuilder& x = s.xml();
    x.beginTag(l.registro);
    for (const auto& [nome, valor] : campos)
        x.beginTag(nome).text(valor).endTag();
    const bool semDocumentos =
        documentos.empty() || (c.dados().anexos == TUsaAnexosCadObra::uaTrevant && !documentosDoFluxo(c, q));
    const QString numero = texto(q, colunaNumero);
    for (const TDocumentoObra& d : documentos) {
        if (semDocumentos || !c.em(d.faixas))
            continue;
        QString valor;
        const QString membro = QStringLiteral("PK_") + numero + QString::fromLatin1(d.sufixo);
        if (documento(c, q, s, d, membro, valor))
            x.beginTag(QString::fromLatin1(d.elemento)).text(valor).endTag();
    }
    x.endTag();
    return 1;
}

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
    const QString cadastro = QStringLiteral("CADASTRO DE OBRAS. ") + CR + QStringLiteral("OBRA NÚMERO: ") +
                             numero + CR + QStringLiteral(" ENTIDADE: ") + empresa;
    const QString especificacoes = QStringLiteral("CADASTRO DE OBRAS >> ABA ESPECIFICAÇÕES. ") + CR +
                                   QStringLiteral("OBRA NÚMERO: ") + numero + CR +
                                   QStringLiteral(" ENTIDADE: ") + empresa;
    bool falhou = false;
    const auto verifica = [&](const char* coluna, const QString& erro, const QString& solucao) {
        if (!vazio(q, coluna))
            return;
        c.erro(3, tipo, numero, erro, solucao);
        falhou = true;
    };
    const TUsaAnexosCadObra fonte = c.dados().anexos;
    if (fonte != TUsaAnexosCadObra::uaNaoUsa) {
        const bool fluxo = fonte == TUsaAnexosCadObra::uaTrevant;
        verifica(fluxo ? "ID_FX_ARQUIVO" : "ID_ARQUIVO",
                 QStringLiteral("\"PLANILHA DA OBRA LICITAÇÃO\" NÃO FOI INFORMADA."), planilhas);
        verifica(fluxo ? "ID_FX_ARQUIVO_TCE" : "ID_ARQUIVO_TCE",
                 QStringLiteral("\"PLANILHA DA OBRA VENCEDOR\" NÃO FOI INFORMADA."), planilhas);
    }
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
    for (const auto& k : campos)
        verifica(k.coluna, QString::fromUtf8(k.erro), k.solucao);
    return falhou;
}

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
