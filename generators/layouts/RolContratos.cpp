// RolContratos.xml: the contracts signed in the month, one record each, with the contract's PDF
// from the transparency portal packed into Contratos.zip. Scope: the court code's entities.
// Up to 2024 the covenants of the month are listed too (their documents come by the run's
// attachment source) and each record carries its managers and inspectors as groups; 2025 lists
// contracts only and adds the national-portal number ("-" before the year) and the contract's
// year; from 2026 the layout is another one: portal numbers with "/", instrument, validity,
// publication address, guarantee and subcontract elements, no person groups.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/familias/Contratos.h"
#include "generators/layouts/Layouts.h"

#include "core/data/FDQuery.h"
#include "core/text/FormataCampo.h"
#include "core/text/HelperString.h"
#include "core/text/QelXmlSaxBuilder.h"

namespace {

using namespace Contratos;

// Columns every contract row has in every exercise (what the record check reads among them).
QString colunasContrato() {
    return QStringLiteral(
               "  A.DB, 'CTR' AS TABELA, A.CODIGO AS CHAVE_REGISTRO, CAST(NULL AS INTEGER) AS CONVENIO,\n"
               "  A.NPROLI, TABEMPRESA.CGC, TABEMPRESA.EMPRESA,\n") +
           ColunasProcesso() +
           QStringLiteral(
               ",\n"
               "  A.CODIGO AS CONTRATO, A.CONTRATONUM, A.SACOP AS CONTRATO_TCE, B.INSMF AS CNPJ_CONTRATADO,\n"
               "  CASE B.CODTIP WHEN '01' THEN 'J' WHEN '02' THEN 'F' ELSE 'NIF' END AS "
               "TPPESSOA_CONTRATADO,\n"
               "  CAST(SUBSTRING(A.OBJETO_COMPLETO FROM 1 FOR 5000) AS VARCHAR(5000)) AS OBJETO,\n"
               "  A.VALCON, A.VIGENF, 1 AS TIPO_CONTRATO,\n"
               "  (SELECT FIRST 1 CRF.INSMF FROM CONTRATOS_RESPONSAVEL CR\n"
               "     JOIN DESFOR CRF ON CRF.CODIF = CR.CODIF AND CRF.DB = CR.DB\n"
               "     WHERE CR.NUMERO = A.CODIGO AND CR.TIPO = 'G' AND CR.CAD = 'C'\n"
               "     ORDER BY CR.CODIGO DESC) AS CPF_GESTOR_CONTRATO,\n"
               "  IIF(EXISTS (SELECT 1 FROM CONTRATOS_SUBCONTRATO CS WHERE CS.FK_CONTRATOS = "
               "A.PK_CONTRATOS),\n"
               "      'S', 'N') AS SUBCONTRATACAO,\n"
               "  L.MASCMOD AS INSTCONV, L.ANOMOD AS ANOINSTCONV, L.CONTROLE_ATA_RP AS ARP,\n"
               "  IIF(L.CHAMADAPUB = 'S', 3, 1) AS TPINSTCONV,\n  ") +
           Modalidade() +
           QStringLiteral(" AS MODALIDADE,\n"
                          "  CAST(NULL AS BIGINT) AS ID_ARQUIVO, CAST(NULL AS BIGINT) AS ID_FX_ARQUIVO,\n"
                          "  'N' AS ASSINATURADIGITAL,\n");
}

QString fromContrato() {
    return QStringLiteral("FROM CONTRATOS A\n"
                          "JOIN DESFOR B ON B.CODIF = A.CODIF\n"
                          "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.EMPRESA\n") +
           JuncoesLicitacao();
}

// The period and scope of the contracts (and, up to 2024, of the covenants, alias C).
QString condicoes(const TContextoLayout& c, const char* alias) {
    return QStringLiteral("WHERE 1 = 1 ") + c.porCodAudesp("TABEMPRESA") +
           QStringLiteral(" AND %1.DTASSI >= :DTINI AND %1.DTASSI <= :DTFIM ")
               .arg(QString::fromLatin1(alias));
}

// The first publication of the contract itself (not of an amendment or apostille).
QString publicacao(const char* coluna) {
    return QStringLiteral("(SELECT FIRST 1 Z.%1 FROM CONTRATOS_PUBLICACOES Z WHERE Z.CONTRATO = A.CODIGO\n"
                          "     AND COALESCE(Z.TIPO, '') NOT IN ('A', 'P') ORDER BY Z.CODIGO)")
        .arg(QString::fromLatin1(coluna));
}

QString consulta2026(const TContextoLayout& c) {
    const QString veiculo = QStringLiteral("CASE %1 WHEN '1' THEN '1' WHEN '5' THEN '1' WHEN '7' THEN '1' "
                                           "WHEN '2' THEN '2' WHEN '4' THEN '2'\n"
                                           "    WHEN '3' THEN '3' WHEN '6' THEN '3' WHEN '8' THEN '5' WHEN "
                                           "'10' THEN '6' WHEN '15' THEN '6' ELSE '' END")
                                .arg(publicacao("VEICPUB"));
    return QStringLiteral("SELECT DISTINCT\n") + colunasContrato() + QStringLiteral("  ") +
           publicacao("DTPUB") + QStringLiteral(" AS DTPUBL,\n  ") + veiculo +
           QStringLiteral(" AS VEICPUB,\n"
                          "  IIF(A.ORDEMCROTIPO = 4, 'S', 'N') AS OBRA,\n  ") +
           NumeroPncpContrato("/") +
           QStringLiteral(
               " AS CONTRATO_PNCP,\n"
               "  COALESCE(A.ID_PNCP_CONTRATACAO, (SELECT FIRST 1 IIF(P.SEQUENCIAL > 0 AND P.SITUACAO = "
               "'1',\n"
               "      (SELECT FIRST 1 PC.NUMERO FROM PEGA_CNPJ(COALESCE(EMPCADLIC.CGC, TABEMPRESA.CGC)) PC)\n"
               "      || '-1-' || LPAD(CAST(P.SEQUENCIAL AS VARCHAR(6)), 6, '0') || '/' || L.ANO, NULL)\n"
               "    FROM CADLIC_PNCP P WHERE P.FK_CADLIC = L.PK_CADLIC ORDER BY P.SEQUENCIAL DESC)) AS "
               "LIC_PNCP,\n"
               "  A.ANO AS ANO_CONTRATO, A.SACOP AS numinstrumentocontratual, A.ANO AS "
               "anoinstrumentocontratual,\n"
               "  A.CATEGPROCPNCP AS categoria, IIF(A.VIGENF IS NULL, 'S', 'N') AS vigenciaindeterminada,\n"
               "  A.VIGENI AS dataviginicio, A.VIGENF AS datavigfim, A.DTASSI AS dataassinatura,\n"
               "  COALESCE((SELECT FIRST 1 REPLACE(REPLACE(TRIM(P.LOCATION), 'contratos/', ''),\n"
               "                 'pncp-api/v1/orgaos', 'app/contratos')\n"
               "      FROM CONTRATOS_PNCP P WHERE P.FK_CONTRATOS = A.PK_CONTRATOS AND "
               "P.FK_CONTRATOSADITAMENTO IS NULL\n"
               "      ORDER BY P.SEQUENCIAL DESC), ") +
           publicacao("URL") +
           QStringLiteral(
               ") AS urlpublicacao,\n"
               "  IIF(A.TIPO_CONTRATO = 'R', 'R', 'D') AS recdes, COALESCE(A.EXIGARANTIA, 'N') AS garantia,\n"
               "  A.VALGARANTIA AS valorgarantia,\n"
               "  CASE A.EXIGARANTIA WHEN 'CA' THEN 1 WHEN 'TI' THEN 2 WHEN 'SE' THEN 3 WHEN 'FI' THEN 4 "
               "END\n"
               "    AS modalidadegarantia,\n"
               "  A.POSSUIBENSGARANTIA AS BENSGARANTIA, A.VALBENSGARANTIA AS valbensgarantia\n") +
           fromContrato() + condicoes(c, "A") + FiltroPagamento(c) + QStringLiteral("\nORDER BY 2, 3");
}

// Up to 2025: the first publication of any kind, its vehicle by name.
QString colunasPublicacaoAte2025() {
    const QString primeira = QStringLiteral(
        "(SELECT FIRST 1 Z.%1 FROM CONTRATOS_PUBLICACOES Z WHERE Z.CONTRATO = A.CODIGO ORDER BY Z.CODIGO)");
    return QStringLiteral(
               "  %1 AS DTPUBL,\n"
               "  CASE %2 WHEN '1' THEN 'DOU' WHEN '2' THEN 'Jornal de Grande Circulação Nacional'\n"
               "    WHEN '3' THEN 'Outros sites' WHEN '4' THEN 'Jornal de Grande Circulação "
               "Regional/Municipal'\n"
               "    WHEN '5' THEN 'DOE' WHEN '6' THEN 'Site da Administração Direta na Internet'\n"
               "    WHEN '7' THEN 'DOM' WHEN '8' THEN 'Quadro ou mural de acesso público'\n"
               "    WHEN '9' THEN 'DJE (Diário da Justiça Eletrônico)' ELSE '' END AS VEICPUB,\n"
               "  IIF(A.ORDEMCROTIPO = 4, 'S', 'N') AS OBRA")
        .arg(primeira.arg(QStringLiteral("DTPUB")), primeira.arg(QStringLiteral("VEICPUB")));
}

QString consulta2025(const TContextoLayout& c) {
    return QStringLiteral("SELECT DISTINCT\n") + colunasContrato() + colunasPublicacaoAte2025() +
           QStringLiteral(",\n  ") + NumeroPncpContrato("-") +
           QStringLiteral(" AS CONTRATO_PNCP, A.ANO AS ANO_CONTRATO\n") + fromContrato() + condicoes(c, "A") +
           FiltroPagamento(c) + QStringLiteral("\nORDER BY 2, 3");
}

// A covenant's party: F1 is the partner (CODIF), F2 the grantor (CODIF_CONC).
QString consultaConvenios(const TContextoLayout& c, int tipo) {
    QString documento, pessoa, condicao;
    const QString pessoaDe =
        QStringLiteral("CASE %1.CODTIP WHEN '01' THEN 'J' WHEN '02' THEN 'F' ELSE 'NIF' END");
    if (tipo == 2) {
        const QString parte = QStringLiteral("(C.TIPO BETWEEN 1 AND 3 OR C.TIPO = 8)");
        documento = QStringLiteral("IIF(%1, F1.AUDESP_NUMERO, F2.AUDESP_NUMERO)").arg(parte);
        pessoa = QStringLiteral("IIF(%1, %2, %3)").arg(parte, pessoaDe.arg("F1"), pessoaDe.arg("F2"));
        condicao = QStringLiteral(" AND C.TIPO <= 8 ");
    } else {
        documento = QStringLiteral(
            "CASE WHEN F1.INSMF = TABEMPRESA.CGC THEN F2.AUDESP_NUMERO\n"
            "       WHEN F2.INSMF = TABEMPRESA.CGC THEN F1.AUDESP_NUMERO ELSE F2.AUDESP_NUMERO END");
        pessoa = QStringLiteral(
                     "CASE WHEN F1.INSMF = TABEMPRESA.CGC THEN %1 WHEN F2.INSMF = TABEMPRESA.CGC THEN %2 "
                     "ELSE '' END")
                     .arg(pessoaDe.arg("F2"), pessoaDe.arg("F1"));
        condicao = QStringLiteral(" AND C.TIPO = 10 ");
    }
    return QStringLiteral(
               "SELECT DISTINCT C.DB, 'CNV' AS TABELA, CAST(C.CONVENIO AS VARCHAR(20)) AS CHAVE_REGISTRO,\n"
               "  C.CONVENIO, C.PROCESSO AS NPROLI, TABEMPRESA.CGC, TABEMPRESA.EMPRESA,\n"
               "  CASE WHEN COALESCE(C.PROCESSO, '') = '' THEN '00000'\n"
               "       WHEN POSITION('/' IN C.PROCESSO) = 0 THEN C.PROCESSO\n"
               "       ELSE SUBSTRING(C.PROCESSO FROM 1 FOR POSITION('/' IN C.PROCESSO) - 1) END,\n"
               "  CASE WHEN COALESCE(C.PROCESSO, '') = '' THEN '0000'\n"
               "       WHEN POSITION('/' IN C.PROCESSO) = 0 THEN CAST(C.ANO AS VARCHAR(4))\n"
               "       ELSE SUBSTRING(C.PROCESSO FROM POSITION('/' IN C.PROCESSO) + 1 FOR 4) END,\n"
               "  CAST(C.CONVENIO AS VARCHAR(20)), C.NUMCONV, C.NUMCONV_PADRAOTCE, %1, %2,\n"
               "  CAST(SUBSTRING(C.ESPECIF FROM 1 FOR 5000) AS VARCHAR(5000)), C.VALOR, C.DTVENC, %3,\n"
               "  (SELECT FIRST 1 D.AUDESP_NUMERO FROM CADCONV_RESPONSAVEL R\n"
               "     JOIN DESFOR D ON D.CODIF = R.CODIF AND D.DB = R.DB\n"
               "     WHERE R.CONVENIO = C.CONVENIO AND R.DB = C.DB AND R.TIPO = 'EF' ORDER BY R.CODIF),\n"
               "  IIF(EXISTS (SELECT 1 FROM CONTRATOS_SUBCONTRATO CS WHERE CS.FK_CONTRATOS = "
               "C.FK_CONTRATOS), 'S', 'N'),\n"
               "  L.MASCMOD, L.ANOMOD, L.CONTROLE_ATA_RP, IIF(L.CHAMADAPUB = 'S', 3, 1),\n  ")
               .arg(documento, pessoa, QString::number(tipo)) +
           Modalidade() +
           QStringLiteral(",\n  C.ID_ARQUIVO, C.ID_FX_ARQUIVO, C.ASSINATURADIGITAL, C.DTPUB, C.NOMEVEICPUB,\n"
                          "  IIF(C.NUMOBRA IS NOT NULL, 'S', 'N')\n"
                          "FROM CADCONV C\n"
                          "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = C.EMPRESA\n"
                          "JOIN DESFOR F1 ON F1.CODIF = C.CODIF AND F1.DB = C.DB\n"
                          "JOIN DESFOR F2 ON F2.CODIF = C.CODIF_CONC AND F2.DB = C.DB\n"
                          "LEFT JOIN CONTRATOS A ON A.PK_CONTRATOS = C.FK_CONTRATOS\n") +
           JuncoesLicitacao() + condicoes(c, "C") + condicao;
}

QString consulta2024(const TContextoLayout& c) {
    return QStringLiteral("SELECT DISTINCT\n") + colunasContrato() + colunasPublicacaoAte2025() +
           QStringLiteral("\n") + fromContrato() + condicoes(c, "A") + QStringLiteral("\nUNION ALL\n") +
           consultaConvenios(c, 2) + QStringLiteral("\nUNION ALL\n") + consultaConvenios(c, 3) +
           QStringLiteral("\nORDER BY 2, 3");
}

// Managers ("G"/"EF") or inspectors ("F"/"FC") of the row, as a count and one group each.
void pessoas(TFDQuery& q, TFDQuery& aux, IQelXmlSaxBuilder& x, bool gestores) {
    const bool contrato = Texto(q, "TABELA") == QLatin1String("CTR");
    if (contrato)
        aux.setSQL(QStringLiteral(
            "SELECT D.INSMF AS CPF FROM CONTRATOS_RESPONSAVEL R JOIN DESFOR D ON D.CODIF = R.CODIF\n"
            "WHERE R.NUMERO = :CHAVE AND R.DB = :DB AND R.TIPO = :TIPO AND R.CAD = 'C'\n"
            "ORDER BY R.CODIGO DESC"));
    else
        aux.setSQL(QStringLiteral(
            "SELECT D.AUDESP_NUMERO AS CPF FROM CADCONV_RESPONSAVEL R JOIN DESFOR D ON D.CODIF = R.CODIF\n"
            "WHERE R.CONVENIO = :CHAVE AND R.DB = :DB AND R.TIPO = :TIPO\n"
            "ORDER BY R.CODIF"));
    aux.ParamByName("CHAVE").setAsString(Texto(q, "CONTRATO"));
    aux.ParamByName("DB").setAsInteger(q.FieldByName("DB").AsInteger());
    aux.ParamByName("TIPO").setAsString(contrato ? (gestores ? QStringLiteral("G") : QStringLiteral("F"))
                                                 : (gestores ? QStringLiteral("EF") : QStringLiteral("FC")));
    aux.Open();
    const char* agp = gestores ? "agpgestor" : "agpfiscal";
    const char* cpf = gestores ? "cpfgestor" : "cpffiscal";
    Elemento(x, gestores ? "qtdegestor" : "qtdefiscal", QString::number(aux.RecordCount()));
    const auto grupo = [&](const QString& documento) {
        x.beginTag(QString::fromLatin1(agp));
        Elemento(x, cpf, documento);
        x.endTag();
    };
    if (aux.IsEmpty())
        grupo(QString());
    for (aux.First(); !aux.Eof(); aux.Next())
        grupo(Texto(aux, "CPF").remove(u'.').remove(u'-'));
    aux.Close();
}

// The contract's own portal document of the month: CTR_Dnn_Ckey.PDF.
void arquivoContrato(const TContextoLayout& c, TFDQuery& q, TSaidaRegistros& saida, IQelXmlSaxBuilder& x) {
    TFDQuery portal(c.conexao());
    portal.setSQL(QStringLiteral(
        "SELECT ID_CONTRATO, ARQUIVO FROM TRANSP_CONTRATOS\n"
        "WHERE DB = :DB AND CODIGO = :CODIGO AND EMPRESA = :EMPRESA\n"
        "  AND EXTRACT(MONTH FROM DT_REF_TCE) = :MES AND EXTRACT(YEAR FROM DT_REF_TCE) = :EXERCICIO\n"
        "ORDER BY ID_CONTRATO"));
    portal.ParamByName("DB").setAsInteger(q.FieldByName("DB").AsInteger());
    portal.ParamByName("CODIGO").setAsString(Texto(q, "CONTRATO"));
    portal.ParamByName("EMPRESA").setAsInteger(q.FieldByName("EMPRESA").AsInteger());
    ParametrosPeriodo(c, portal);
    DocumentoPortal(portal, saida, x,
                    Texto(q, "TABELA") + QStringLiteral("_D") + Base2(q) + QStringLiteral("_C") +
                        ChaveMembro(Texto(q, "CHAVE_REGISTRO")) + QStringLiteral(".PDF"));
}

// A covenant's document, by the run's attachment source (up to 2024).
void arquivoConvenio(const TContextoLayout& c, TFDQuery& q, TSaidaRegistros& saida, IQelXmlSaxBuilder& x,
                     const QString& membro) {
    switch (c.dados().anexos) {
    case TUsaAnexosCadObra::uaTrevant: {
        const TModoTrabalhoAssinaturaDigital modo = c.dados().modoAssinatura;
        if (Texto(q, "ASSINATURADIGITAL") != QLatin1String("S") ||
            modo == TModoTrabalhoAssinaturaDigital::AssinarVorm)
            return; // no element at all
        const qint64 id = q.FieldByName("ID_FX_ARQUIVO").AsLargeInt();
        if (id <= 0) {
            Elemento(x, "arquivo", QString());
            return;
        }
        const std::optional<QByteArray> conteudo = saida.baixaFluxo(id);
        if (!conteudo)
            return;
        Elemento(x, "arquivo", saida.guardaMembro(0, membro, *conteudo));
        return;
    }
    case TUsaAnexosCadObra::uaFileManager: {
        TDocumentoAnexo d;
        d.registro = RegistroAnexosConvenio(c, q);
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

int registro(const TContextoLayout& c, TFDQuery& q, TSaidaRegistros& saida) {
    IQelXmlSaxBuilder& x = saida.xml();
    const auto col = [&q](const char* coluna) { return Texto(q, coluna); };
    const auto trim = [](const QString& v) { return THelperString::Trim(v); };
    x.beginTag(QStringLiteral("RolContratos"));
    Elemento(x, "cnpj", THelperString::SemMascara(col("CGC")));
    if (c.desde(Desde2026)) {
        Elemento(x, "idcontratopncp", TextoCortado(col("CONTRATO_PNCP"), 28));
        Elemento(x, "idcontratacaopncp", TextoCortado(col("LIC_PNCP"), 28));
        Elemento(x, "tipo", col("TIPO_CONTRATO"));
        Elemento(x, "processo", FormataCampo("N", THelperString::SemMascara(trim(col("PROCESSO_ADM"))), 50));
        Elemento(x, "anoproc", trim(col("ANO_PROCESSO_ADM")));
        Elemento(x, "numinstrumentocontratual", TextoCortado(col("numinstrumentocontratual"), 20));
        Elemento(x, "anoinstrumentocontratual",
                 trim(FormataCampo("N", trim(col("anoinstrumentocontratual")), 4)));
        Elemento(x, "categoria", TextoCortado(col("categoria"), 2));
        Elemento(x, "tppessoa", col("TPPESSOA_CONTRATADO"));
        Elemento(x, "contratado", FormataCampo("N", col("CNPJ_CONTRATADO"), 14));
        Elemento(x, "objeto", col("OBJETO"));
        Elemento(x, "valini", FormataCampo("V", col("VALCON"), 11));
        Elemento(x, "vigenciaindeterminada", TextoCortado(col("vigenciaindeterminada"), 1));
        Elemento(x, "dataviginicio", FormataCampo("D", col("dataviginicio"), 10));
        Elemento(x, "datavigfim", FormataCampo("D", col("datavigfim"), 10));
        Elemento(x, "dataassinatura", FormataCampo("D", col("dataassinatura"), 10));
        Elemento(x, "datapub", FormataCampo("D", col("DTPUBL"), 10));
        Elemento(x, "localpub", col("VEICPUB"));
        Elemento(x, "urlpublicacao", TextoCortado(col("urlpublicacao"), 1024));
        Elemento(x, "recdes", TextoCortado(col("recdes"), 1));
        const QString garantia = TextoCortado(col("garantia"), 1);
        Elemento(x, "garantia", garantia);
        const bool comGarantia = trim(col("garantia")) == QLatin1String("S");
        const auto grupo = [&](const char* nome, const char* formato, const char* coluna) {
            Elemento(x, nome,
                     comGarantia ? FormataCampo(formato, col(coluna), formato[0] == 'V' ? 11 : 1)
                                 : QString());
        };
        grupo("valorgarantia", "V", "valorgarantia");
        grupo("modalidadegarantia", "S", "modalidadegarantia");
        grupo("bensgarantia", "S", "BENSGARANTIA");
        grupo("valbensgarantia", "V", "valbensgarantia");
        Elemento(x, "subcontrato", col("SUBCONTRATACAO"));
        arquivoContrato(c, q, saida, x);
        x.endTag();
        return 1;
    }

    const bool em2025 = c.em(Em2025);
    if (em2025)
        Elemento(x, "idcontratopncp", TextoCortado(col("CONTRATO_PNCP"), 28));
    Elemento(x, "processo", FormataCampo("N", THelperString::SemMascara(trim(col("PROCESSO_ADM"))), 16));
    Elemento(x, "anoproc", trim(col("ANO_PROCESSO_ADM")));
    Elemento(x, "contrato", col("CONTRATO_TCE"));
    if (em2025)
        Elemento(x, "anocontrato", trim(col("ANO_CONTRATO")));
    Elemento(x, "contratado", FormataCampo("N", col("CNPJ_CONTRATADO"), 14));
    Elemento(x, "tppessoa", col("TPPESSOA_CONTRATADO"));
    Elemento(x, "objeto", col("OBJETO"));
    Elemento(x, "valini", FormataCampo("V", col("VALCON"), 11));
    Elemento(x, "datavig", FormataCampo("D", col("VIGENF"), 10));
    Elemento(x, "datapub", FormataCampo("D", col("DTPUBL"), 10));
    Elemento(x, "localpub", col("VEICPUB"));
    if (!trim(col("CPF_GESTOR_CONTRATO")).isEmpty())
        pessoas(q, saida.auxiliar(), x, true);
    pessoas(q, saida.auxiliar(), x, false);
    const QString tipo = col("TIPO_CONTRATO");
    const bool contrato = tipo == QLatin1String("1");
    Elemento(x, "tipo", tipo);
    if (contrato) {
        Elemento(x, "instconv", FormataCampo("I", col("INSTCONV"), 16));
        const QString ano = col("ANOINSTCONV");
        Elemento(x, "anoinstconv", trim(ano).isEmpty() ? QStringLiteral("0000") : ano);
        const QString tp = col("TPINSTCONV");
        Elemento(x, "tpinstconv", trim(tp).isEmpty() ? QStringLiteral("0") : tp);
        const QString modalidade = col("MODALIDADE");
        if (!trim(modalidade).isEmpty())
            Elemento(x, "mod", modalidade);
        const QString arp = col("ARP");
        Elemento(x, "arp",
                 trim(arp).isEmpty() ? QStringLiteral("Não Aplicável") : FormataCampo("C", arp, 16));
    }
    const QString membro = col("TABELA") + QStringLiteral("_D") + Base2(q) + QStringLiteral("_C") +
                           ChaveMembro(col("CHAVE_REGISTRO")) + QStringLiteral(".PDF");
    if (contrato)
        arquivoContrato(c, q, saida, x);
    else
        arquivoConvenio(c, q, saida, x, membro);
    Elemento(x, "subcontrato", contrato ? col("SUBCONTRATACAO") : QString());
    Elemento(x, "obra", contrato ? col("OBRA") : QString());
    x.endTag();
    return 1;
}

} // namespace

const TDefinicaoLayout& LayoutRolContratos() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("RolContratos"), QStringLiteral("RolContratos.xml"),
                                           QStringLiteral("RolContratos"));
        l.legenda = QStringLiteral("ROL DE CONTRATOS");
        l.nomeSQL = QStringLiteral("RolContratos.xml");
        l.consulta = [](const TContextoLayout& c) {
            return c.desde(Desde2026) ? consulta2026(c) : c.em(Em2025) ? consulta2025(c) : consulta2024(c);
        };
        l.parametros = ParametrosPeriodo;
        l.detalhe = registro;
        l.arquivos = {{QStringLiteral("CONTRATOS"), QStringLiteral("Contratos.zip")}};
        l.valida = [](const TContextoLayout& c, TFDQuery& q) { return !ValidaRolContratos(c, q); };
        l.colunas = {"CGC",
                     "PROCESSO_ADM",
                     "ANO_PROCESSO_ADM",
                     "CONTRATO_TCE",
                     "CNPJ_CONTRATADO",
                     "TPPESSOA_CONTRATADO",
                     "OBJETO",
                     "VALCON",
                     "VIGENF",
                     "DTPUBL",
                     "VEICPUB",
                     "CPF_GESTOR_CONTRATO",
                     "TIPO_CONTRATO",
                     "INSTCONV",
                     "ANOINSTCONV",
                     "TPINSTCONV",
                     "MODALIDADE",
                     "ARP",
                     "TABELA",
                     "DB",
                     "CHAVE_REGISTRO",
                     "CONTRATO",
                     "CONTRATONUM",
                     "EMPRESA",
                     "SUBCONTRATACAO",
                     "OBRA",
                     "ID_ARQUIVO",
                     "ID_FX_ARQUIVO",
                     "ASSINATURADIGITAL"};
        return l;
    }();
    return d;
}
