// AcompanhamentoContratos.xml: one record per amendment dated in the month (from 2025 also per
// apostille), with the amendment's PDF from the transparency portal packed into
// AcompContratos.zip. Scope: the court code's entities.
// Up to 2024 covenant amendments are listed too (their documents by the run's attachment source)
// and a contract amendment takes only its own portal document; from 2025 only contracts still
// running whose status in the month is not annulled, rescinded, ended or closed are followed, and
// the contract's own document of the month stands in for an amendment without one; 2025 adds the
// portal number and the contract's year and always writes the motive; 2026 is another layout
// (publication, classification, value and apostille elements; "/" in the portal number).
#include "generators/layouts/Contexto.h"
#include "generators/layouts/familias/Contratos.h"
#include "generators/layouts/Layouts.h"

#include "core/data/FDQuery.h"
#include "core/text/FormataCampo.h"
#include "core/text/HelperString.h"
#include "core/text/QelXmlSaxBuilder.h"

namespace {

using namespace Contratos;

// Conditions both halves share from 2025 on: the period, a running contract, the payments option
// and a status that still asks for follow-up.
QString condicoes(const TContextoLayout& c) {
    return QStringLiteral("WHERE 1 = 1 ") + c.porCodAudesp("TABEMPRESA") +
           QStringLiteral(" AND CA.DTLAN >= :DTINI AND CA.DTLAN <= :DTFIM\n"
                          "  AND (A.DTENCERRAMENTO IS NULL OR A.DTENCERRAMENTO < :DTINI) ") +
           FiltroPagamento(c) + QStringLiteral("\n  AND ") + CodigoSituacao(false) +
           QStringLiteral(" NOT IN (2, 3, 5, 8)\n");
}

QString juncoes(const char* tabela) {
    return QStringLiteral("FROM %1 CA\n"
                          "JOIN CONTRATOS A ON A.CODIGO = CA.CONTRATO AND A.DB = CA.DB\n"
                          "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.EMPRESA AND TABEMPRESA.DB = A.DB\n")
               .arg(QString::fromLatin1(tabela)) +
           JuncoesLicitacao();
}

// First publication of an amendment (tipo 'A') or apostille ('P') with a value in `coluna`.
QString publicacao(bool aditivo, const char* coluna, bool exigeValor) {
    const QString chave =
        aditivo ? QStringLiteral("Z.FK_CONTRATOSADITAMENTO = CA.PK_CONTRATOSADITAMENTO AND Z.TIPO = 'A'")
                : QStringLiteral("(Z.FK_CONTRATOSAPOSTILAMENTO = CA.PK_CONTRATOSAPOSTILAMENTO OR "
                                 "Z.FK_CONTRATOSAPOSTILAMENTO IS NULL) AND Z.TIPO = 'P'");
    return QStringLiteral(
               "(SELECT FIRST 1 Z.%1 FROM CONTRATOS_PUBLICACOES Z WHERE Z.CONTRATO = A.CODIGO AND %2%3 "
               "ORDER BY Z.CODIGO)")
        .arg(QString::fromLatin1(coluna), chave,
             exigeValor ? QStringLiteral(" AND Z.%1 IS NOT NULL").arg(QString::fromLatin1(coluna))
                        : QString());
}

QString metade2026(const TContextoLayout& c, bool aditivo) {
    const QString veiculo =
        QStringLiteral(
            "CASE %1 WHEN '1' THEN '1' WHEN '5' THEN '1' WHEN '7' THEN '1' WHEN '2' THEN '2' WHEN '4' THEN "
            "'2'\n"
            "    WHEN '3' THEN '3' WHEN '6' THEN '3' WHEN '8' THEN '5' WHEN '10' THEN '6' WHEN '15' THEN '6' "
            "ELSE '' END")
            .arg(publicacao(aditivo, "VEICPUB", false));
    QString s =
        QStringLiteral("SELECT 'CTR' AS TABELA, CA.CONTRATO, A.DB, A.EMPRESA, TABEMPRESA.CGC,\n"
                       "  CA.%1 AS CHAVE1, CA.CONTRATO AS CHAVE2, A.CONTRATONUM AS CHAVE3, A.PROCLIC,\n  ")
            .arg(aditivo ? QStringLiteral("PK_CONTRATOSADITAMENTO")
                         : QStringLiteral("PK_CONTRATOSAPOSTILAMENTO"));
    s += NumeroPncpContrato("/") +
         QStringLiteral(
             " AS idcontratopncp,\n"
             "  A.SACOP AS numeroalteracao, COALESCE(EXTRACT(YEAR FROM CA.DTLAN), A.ANO) AS anoalteracao,\n"
             "  SUBSTRING(CA.TERMO FROM 3 FOR 3) AS sequencial, CA.DTLAN AS dataassinaturaalteracao,\n  "
             "COALESCE(") +
         publicacao(aditivo, "DTPUB", true) + QStringLiteral(", CA.DTLAN) AS datapubalteracao,\n  ") +
         veiculo + QStringLiteral(" AS localpubalteracao,\n  ") + publicacao(aditivo, "URL", true) +
         QStringLiteral(" AS urlalteracao,\n");
    if (aditivo)
        s += QStringLiteral(
            "  1 AS tipoalteracao, IIF(CA.TIPOALT = 'Bilateral', 2, 1) AS classificacaoaditivo,\n"
            "  CA.TIPO_TCE AS classificacaounilateral, CA.TIPO_TCE AS classificacaobilateral,\n");
    else
        s += QStringLiteral("  2, CAST(NULL AS INTEGER), CAST(NULL AS SMALLINT), CA.TIPO_APOSTILA,\n");
    s += QStringLiteral(
        "  CAST(SUBSTRING(TRIM(CA.DESCRICAO) FROM 1 FOR 1024) AS VARCHAR(1024)) AS descricaobilateral,\n"
        "  CAST(SUBSTRING(TRIM(CA.JUSTIF) FROM 1 FOR 5120) AS VARCHAR(5120)) AS modprojeto,\n"
        "  IIF(CA.VALOR < 0, 2, 1) AS modvalor, IIF(CA.VALOR > 0, CA.VALOR, 0) AS valacrescimo,\n"
        "  IIF(CA.VALOR < 0, CA.VALOR, 0) AS valsupressao, CA.DATAENCERRAMENTO AS datavig,\n"
        "  CAST(SUBSTRING(CA.FUNDLEGAL FROM 1 FOR 5000) AS VARCHAR(5000)) AS objeto,\n");
    if (aditivo)
        s += QStringLiteral(
            "  CAST(NULL AS INTEGER) AS tipoapostilamento, CAST(NULL AS NUMERIC(15,2)) AS valapostilamento,\n"
            "  CAST(NULL AS VARCHAR(1024)) AS descricaoapostilamento\n");
    else
        s += QStringLiteral("  CASE CA.TIPOHIST WHEN 'Acréscimo' THEN 1 WHEN 'Diminuição' THEN 1 WHEN "
                            "'Apost. Reajuste' THEN 1\n"
                            "    WHEN 'Apost. Recomposição' THEN 1 WHEN 'Equilíbrio Ec. Fin.' THEN 3 WHEN "
                            "'Prorrogação' THEN 2\n"
                            "    WHEN 'Prazo / Valor / Reequilíbrio' THEN 3 ELSE 7 END,\n"
                            "  CA.VALOR, CAST(SUBSTRING(CA.DESCRICAO FROM 1 FOR 1024) AS VARCHAR(1024))\n");
    return s + juncoes(aditivo ? "CONTRATOSADITAMENTO" : "CONTRATOSAPOSTILAMENTO") + condicoes(c);
}

QString motivoContrato(const char* tipoHistorico, const char* tipoTce) {
    return QStringLiteral(
               "CASE WHEN TRIM(SUBSTRING(%1 FROM 1 FOR 1)) IN ('1', '3') THEN\n"
               "    CASE WHEN %2 = 99 THEN '0' WHEN %2 = 10 THEN '1' WHEN %2 = 13 THEN '3' ELSE '2' END\n"
               "  ELSE '2' END")
        .arg(QString::fromLatin1(tipoHistorico), QString::fromLatin1(tipoTce));
}

// Contract rows up to 2025: amendments (and from 2025 apostilles) with the contract's data.
QString metadeAte2025(const TContextoLayout& c, bool aditivo) {
    const char* historico = aditivo ? "CA.TIPOHIST" : "CA.TIPO_ALT";
    QString s =
        QStringLiteral("SELECT 'CTR' AS TABELA, A.DB, A.EMPRESA, TABEMPRESA.CGC,\n"
                       "  CA.%1 AS CHAVE1, CA.CONTRATO AS CHAVE2, A.CONTRATONUM AS CHAVE3,\n"
                       "  A.SACOP AS CONTRATO_TCE, CA.TERMO,\n"
                       "  CAST(NULL AS BIGINT) AS ID_ARQUIVO, CAST(NULL AS BIGINT) AS ID_FX_ARQUIVO,\n"
                       "  CAST(NULL AS VARCHAR(1)) AS ASSINATURADIGITAL,\n"
                       "  TRIM(SUBSTRING(%2 FROM 1 FOR 1)) AS TIPOHIST,\n"
                       "  CAST(SUBSTRING(CA.DESCRICAO FROM 1 FOR 256) AS VARCHAR(256)) AS DESCRICAO,\n")
            .arg(aditivo ? QStringLiteral("PK_CONTRATOSADITAMENTO")
                         : QStringLiteral("PK_CONTRATOSAPOSTILAMENTO"),
                 QString::fromLatin1(historico)) +
        ColunasProcesso() + QStringLiteral(",\n  ") +
        motivoContrato(historico, aditivo ? "CA.TIPO_TCE" : "CA.TIPO_APOSTILA") +
        QStringLiteral(" AS MOTIVO,\n  CA.VALOR, CA.DATAENCERRAMENTO");
    if (c.em(Em2025))
        s += QStringLiteral(",\n  ") + NumeroPncpContrato("-") +
             QStringLiteral(" AS CONTRATO_PNCP, A.ANO AS ANO_CONTRATO, A.PROCLIC, CA.CONTRATO");
    s += QStringLiteral("\n") + juncoes(aditivo ? "CONTRATOSADITAMENTO" : "CONTRATOSAPOSTILAMENTO");
    if (c.em(Em2025))
        return s + condicoes(c);
    return s + QStringLiteral("WHERE 1 = 1 ") + c.porCodAudesp("TABEMPRESA") +
           QStringLiteral(" AND CA.DTLAN >= :DTINI AND CA.DTLAN <= :DTFIM\n");
}

// Covenant amendments (up to 2024) of covenants of kind up to 8 or 10.
QString convenios2024(const TContextoLayout& c) {
    return QStringLiteral(
               "SELECT 'CNV', C.DB, C.EMPRESA, TABEMPRESA.CGC, CA.PK_CADCONVADITAMENTO,\n"
               "  CAST(CA.CONVENIO AS VARCHAR(20)), C.NUMCONV, C.NUMCONV_PADRAOTCE, CA.TERMO,\n"
               "  CA.ID_ARQUIVO, CA.ID_FX_ARQUIVO, CA.ASSINATURADIGITAL,\n"
               "  CASE UPPER(CA.TIPOHIST) WHEN 'VALOR' THEN '1' WHEN 'PRAZO' THEN '2' WHEN 'PRAZO E VALOR' "
               "THEN '3' "
               "ELSE '' END,\n"
               "  CAST(SUBSTRING(CA.DESCRICAO FROM 1 FOR 256) AS VARCHAR(256)),\n"
               "  CASE WHEN COALESCE(C.PROCESSO, '') = '' THEN '00000'\n"
               "       WHEN POSITION('/' IN C.PROCESSO) = 0 THEN C.PROCESSO\n"
               "       ELSE SUBSTRING(C.PROCESSO FROM 1 FOR POSITION('/' IN C.PROCESSO) - 1) END,\n"
               "  CASE WHEN COALESCE(C.PROCESSO, '') = '' THEN '0000'\n"
               "       WHEN POSITION('/' IN C.PROCESSO) = 0 THEN CAST(C.ANO AS VARCHAR(4))\n"
               "       ELSE SUBSTRING(C.PROCESSO FROM POSITION('/' IN C.PROCESSO) + 1 FOR 4) END,\n"
               "  IIF(UPPER(CA.TIPOHIST) CONTAINING 'VALOR' AND CA.TIPO_ADITIVO IN ('01', '02'), '1', '2'),\n"
               "  COALESCE(CA.VALOR, 0) + COALESCE(CA.VL_CONTRAPARTIDA, 0), CA.DATAENCERRAMENTO\n"
               "FROM CADCONVADITAMENTO CA\n"
               "JOIN CADCONV C ON C.CONVENIO = CA.CONVENIO AND C.DB = CA.DB\n"
               "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = C.EMPRESA AND TABEMPRESA.DB = C.DB\n"
               "WHERE (C.TIPO <= 8 OR C.TIPO = 10) ") +
           c.porCodAudesp("TABEMPRESA") + QStringLiteral(" AND CA.DTLAN >= :DTINI AND CA.DTLAN <= :DTFIM\n");
}

QString consulta(const TContextoLayout& c) {
    if (c.desde(Desde2026))
        return QStringLiteral("WITH AGRUPAR1 AS (\n") + metade2026(c, true) + QStringLiteral("UNION\n") +
               metade2026(c, false) +
               QStringLiteral(")\nSELECT * FROM AGRUPAR1 ORDER BY TABELA, DB, CHAVE1, sequencial");
    if (c.em(Em2025))
        return metadeAte2025(c, true) + QStringLiteral("UNION\n") + metadeAte2025(c, false) +
               QStringLiteral("ORDER BY 1, 2, 5, 9");
    return metadeAte2025(c, true) + QStringLiteral("UNION ALL\n") + convenios2024(c) +
           QStringLiteral("ORDER BY 1, 2, 5, 9");
}

// The portal document of a contract row; without one the row's check records it.
void arquivoContrato(const TContextoLayout& c, TFDQuery& q, TSaidaRegistros& saida, IQelXmlSaxBuilder& x,
                     int n, bool apostila) {
    TFDQuery portal(c.conexao());
    QString sql = QStringLiteral("SELECT ID_CONTRATO, ARQUIVO FROM TRANSP_CONTRATOS WHERE (");
    const QString chave =
        apostila ? QStringLiteral("FK_CONTRATOSAPOSTILAMENTO") : QStringLiteral("FK_CONTRATOSADITAMENTO");
    if (c.ate(Ate2024))
        sql += QStringLiteral("FK_CONTRATOSADITAMENTO = :CHAVE1");
    else
        sql += QStringLiteral("%1 = :CHAVE1 OR (CODIGO = :CONTRATO AND PROCLIC = :PROCLIC AND %1 IS NULL)")
                   .arg(chave);
    sql += QStringLiteral(
        ")\n  AND EXTRACT(MONTH FROM DT_REF_TCE) = :MES AND EXTRACT(YEAR FROM DT_REF_TCE) = :EXERCICIO\n"
        "ORDER BY ID_CONTRATO");
    portal.setSQL(sql);
    portal.ParamByName("CHAVE1").setAsInteger(q.FieldByName("CHAVE1").AsLargeInt());
    if (TParam* p = portal.FindParam("CONTRATO"))
        p->setAsString(Texto(q, "CONTRATO"));
    if (TParam* p = portal.FindParam("PROCLIC"))
        p->setAsString(Texto(q, "PROCLIC"));
    ParametrosPeriodo(c, portal);
    const QString sufixo =
        c.desde(Desde2026) && apostila ? QStringLiteral("_APOST") : QStringLiteral("_ADIT");
    const QString membro = QStringLiteral("D") + Base2(q) + QStringLiteral("C") +
                           ChaveMembro(Texto(q, "CHAVE2")) + sufixo + QString::number(n) +
                           QStringLiteral(".PDF");
    if (!DocumentoPortal(portal, saida, x, membro) && ValidaArquivoPortalContrato(c, q))
        saida.falhou();
}

void arquivoConvenio(const TContextoLayout& c, TFDQuery& q, TSaidaRegistros& saida, IQelXmlSaxBuilder& x,
                     int n) {
    const QString membro = QStringLiteral("CNV_D") + Base2(q) + QStringLiteral("_C") +
                           ChaveMembro(Texto(q, "CHAVE2")) + QString::number(n) + QStringLiteral(".PDF");
    switch (c.dados().anexos) {
    case TUsaAnexosCadObra::uaTrevant: {
        if (Texto(q, "ASSINATURADIGITAL") != QLatin1String("S") ||
            c.dados().modoAssinatura == TModoTrabalhoAssinaturaDigital::AssinarVorm)
            return;
        const qint64 id = q.FieldByName("ID_FX_ARQUIVO").AsLargeInt();
        if (id <= 0) {
            Elemento(x, "arquivo", QString());
            return;
        }
        if (const std::optional<QByteArray> conteudo = saida.baixaFluxo(id))
            Elemento(x, "arquivo", saida.guardaMembro(0, membro, *conteudo));
        return;
    }
    case TUsaAnexosCadObra::uaFileManager: {
        TDocumentoAnexo d;
        d.registro = RegistroAnexosConvenioAditivo(c, q);
        d.id = q.FieldByName("ID_ARQUIVO").AsLargeInt();
        d.membro = membro;
        Elemento(x, "arquivo", saida.exportaDireto(d));
        return;
    }
    case TUsaAnexosCadObra::uaNaoUsa:
        Elemento(x, "arquivo", QString());
        return;
    }
}

void elementos2026(TFDQuery& q, IQelXmlSaxBuilder& x) {
    const auto col = [&q](const char* coluna) { return Texto(q, coluna); };
    const auto trim = [](const QString& v) { return THelperString::Trim(v); };
    Elemento(x, "cnpj", THelperString::SemMascara(col("CGC")));
    Elemento(x, "idcontratopncp", TextoCortado(col("idcontratopncp"), 28));
    Elemento(x, "numeroalteracao", TextoCortado(col("numeroalteracao"), 20));
    Elemento(x, "anoalteracao", trim(col("anoalteracao")));
    Elemento(x, "sequencial", FormataCampo("N", col("sequencial"), 3));
    Elemento(x, "dataassinaturaalteracao", FormataCampo("D", col("dataassinaturaalteracao"), 10));
    Elemento(x, "datapubalteracao", FormataCampo("D", col("datapubalteracao"), 10));
    Elemento(x, "localpubalteracao", TextoCortado(col("localpubalteracao"), 1));
    Elemento(x, "urlalteracao", trim(col("urlalteracao")));
    const QString tipo = col("tipoalteracao");
    Elemento(x, "tipoalteracao", FormataCampo("N", tipo, 1));
    const bool aditivo = tipo == QLatin1String("1");
    const QString classificacao = col("classificacaoaditivo");
    Elemento(x, "classificacaoaditivo", aditivo ? FormataCampo("N", classificacao, 1) : QString());
    if (aditivo && (classificacao == QLatin1String("1") || classificacao == QLatin1String("2"))) {
        const bool bilateral = classificacao == QLatin1String("2");
        const QString cb = col("classificacaobilateral");
        Elemento(x, "classificacaounilateral", bilateral ? QString() : col("classificacaounilateral"));
        Elemento(x, "classificacaobilateral", bilateral ? FormataCampo("S", cb, 1) : QString());
        Elemento(x, "descricaobilateral",
                 bilateral && cb == QLatin1String("7") ? TextoCortado(col("descricaobilateral"), 1024)
                                                       : QString());
    } else if (!aditivo) {
        for (const char* e : {"classificacaounilateral", "classificacaobilateral", "descricaobilateral"})
            Elemento(x, e, QString());
    }
    const QString unilateral = trim(col("classificacaounilateral"));
    Elemento(x, "modprojeto",
             unilateral == QLatin1String("1") || unilateral == QLatin1String("3")
                 ? TextoCortado(col("modprojeto"), 5120)
                 : QString());
    const bool supressao = col("modvalor") == QLatin1String("2");
    Elemento(x, "modvalor", FormataCampo("N", col("modvalor"), 1));
    Elemento(x, "valacrescimo",
             FormataCampo("V", supressao ? QStringLiteral("0.00") : col("valacrescimo"), 11));
    Elemento(x, "valsupressao",
             FormataCampo("V", supressao ? col("valsupressao") : QStringLiteral("0.00"), 11));
    Elemento(x, "datavig", FormataCampo("D", col("datavig"), 10));
    Elemento(x, "objeto", TextoCortado(col("objeto"), 5000));
    Elemento(x, "tipoapostilamento", trim(FormataCampo("S", col("tipoapostilamento"), 1)));
    Elemento(x, "valapostilamento", FormataCampo("V", col("valapostilamento"), 11));
    Elemento(x, "descricaoapostilamento", TextoCortado(col("descricaoapostilamento"), 1024));
}

void elementosAte2025(const TContextoLayout& c, TFDQuery& q, IQelXmlSaxBuilder& x) {
    const auto col = [&q](const char* coluna) { return Texto(q, coluna); };
    const auto trim = [](const QString& v) { return THelperString::Trim(v); };
    const bool em2025 = c.em(Em2025);
    Elemento(x, "cnpj", THelperString::SemMascara(col("CGC")));
    if (em2025)
        Elemento(x, "idcontratopncp", TextoCortado(col("CONTRATO_PNCP"), 28));
    Elemento(x, "contrato", col("CONTRATO_TCE"));
    if (em2025)
        Elemento(x, "anocontrato", trim(col("ANO_CONTRATO")));
    Elemento(x, "aditivo", col("TERMO"));
    Elemento(x, "objeto", col("DESCRICAO"));
    const QString historico = col("TIPOHIST");
    Elemento(x, "tipo", FormataCampo("N", historico, 1));
    Elemento(x, "val", FormataCampo("V", col("VALOR"), 11));
    Elemento(x, "datavig", FormataCampo("D", col("DATAENCERRAMENTO"), 10));
    Elemento(x, "processo", FormataCampo("N", trim(col("PROCESSO_ADM")), 16));
    Elemento(x, "anoproc", trim(col("ANO_PROCESSO_ADM")));
    const bool comMotivo = historico == QLatin1String("1") || historico == QLatin1String("3");
    if (comMotivo)
        Elemento(x, "motivo", col("MOTIVO"));
    else if (em2025)
        Elemento(x, "motivo", QStringLiteral("0"));
}

int registro(const TContextoLayout& c, TFDQuery& q, TSaidaRegistros& saida) {
    IQelXmlSaxBuilder& x = saida.xml();
    const int n = saida.seq(); // the record's place in the file names its member
    x.beginTag(QStringLiteral("AcompanhamentoContratos"));
    if (c.desde(Desde2026))
        elementos2026(q, x);
    else
        elementosAte2025(c, q, x);
    const QString tabela = Texto(q, "TABELA");
    if (tabela == QLatin1String("CTR")) {
        // Only from 2026 does an apostille look for its own document and name its member so.
        const bool apostila = c.desde(Desde2026) && Texto(q, "tipoalteracao") != QLatin1String("1");
        arquivoContrato(c, q, saida, x, n, apostila);
    } else if (tabela == QLatin1String("CNV")) {
        arquivoConvenio(c, q, saida, x, n);
    }
    x.endTag();
    return 1;
}

} // namespace

const TDefinicaoLayout& LayoutAcompanhamentoContratos() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("AcompanhamentoContratos"),
                                           QStringLiteral("AcompanhamentoContratos.xml"),
                                           QStringLiteral("AcompanhamentoContratos"));
        l.legenda = QStringLiteral("ACOMPANHAMENTO DE CONTRATOS");
        l.consulta = consulta;
        l.parametros = ParametrosPeriodo;
        l.detalhe = registro;
        l.arquivos = {{QStringLiteral("ACOMPANHAMENTO_CONTRATOS"), QStringLiteral("AcompContratos.zip")}};
        l.valida = [](const TContextoLayout& c, TFDQuery& q) { return !ValidaAditivo(c, q); };
        l.colunas = {"TABELA", "DB", "EMPRESA", "CGC", "CHAVE1", "CHAVE2", "CHAVE3"};
        return l;
    }();
    return d;
}
