/*
 * Builds the SQL fragments, value conversions and record checks that contract layouts combine into
 * their own queries. The fragments are plain text tied together by fixed aliases: A for the
 * contract, TABEMPRESA for its entity, and the names JuncoesLicitacao adds for the bidding. A
 * caller joins the fragments, binds the period parameters and runs the query, then passes the open
 * row to a Valida function. Those read columns by name, so the query must supply them under the
 * names used here.
 */
#include "generators/layouts/familias/Contratos.h"

#include "generators/layouts/Contexto.h"

#include "core/data/FDQuery.h"
#include "core/text/FormataCampo.h"
#include "core/text/HelperString.h"
#include "core/text/TextHelpers.h"

namespace Contratos {

// Each join hangs on an alias of an earlier one, so the order must stay. A contract without a
// bidding keeps its row, with nulls in these tables.
QString JuncoesLicitacao() {
    return QStringLiteral("LEFT JOIN CADLICITACAO LA ON LA.PK_CADLICITACAO = A.FK_CADLICITACAO\n"
                          "LEFT JOIN CADLIC L ON L.PK_CADLIC = LA.FK_CADLIC\n"
                          "LEFT JOIN MODLICANO MLA ON MLA.PK_MODLICANO = LA.FK_MODLICANO\n"
                          "LEFT JOIN MODLIC ON MODLIC.PK_MODLIC = MLA.FK_MODLIC\n"
                          "LEFT JOIN TABEMPRESA EMPCADLIC ON EMPCADLIC.EMPRESA = L.EMPRESA\n");
}

// With '123/2024' the slash is at 4: the number is the 3 characters before it, '123', and the year
// the 4 from position 5, '2024'. Plain '123' keeps '123' and takes its year from the second
// argument.
QString ColunasProcesso(const QString& processo, const char* ano) {
    return QStringLiteral(
               "CASE WHEN COALESCE(%1, '') = '' THEN '00000'\n"
               "       WHEN POSITION('/' IN %1) = 0 THEN %1\n"
               "       ELSE SUBSTRING(%1 FROM 1 FOR POSITION('/' IN %1) - 1) END AS PROCESSO_ADM,\n"
               "  CASE WHEN COALESCE(%1, '') = '' THEN '0000'\n"
               "       WHEN POSITION('/' IN %1) = 0 THEN CAST(%2 AS VARCHAR(4))\n"
               "       ELSE SUBSTRING(%1 FROM POSITION('/' IN %1) + 1 FOR 4) END AS ANO_PROCESSO_ADM")
        .arg(processo, QString::fromLatin1(ano));
}

QString ColunasProcesso() {
    return QStringLiteral("  ") + ColunasProcesso(QStringLiteral("A.NPROLI"), "A.ANO");
}

QString SeparadorPncp(const TContextoLayout& c) {
    return c.desde(Desde2026) ? QStringLiteral("/") : QStringLiteral("-");
}

namespace {

// The control number kept on the record, else the one of its latest portal row of `tabela` that
// is published.
QString controlePncp(const QString& proprio, const QString& cnpjs, const char* tipo, const char* tabela,
                     const QString& doRegistro, const QString& separador, const QString& ano) {
    // The highest SEQUENCIAL is picked first and tested afterwards, so a latest row that is not
    // published gives null, not an older published number. Sequence 15 is padded to '000015'. A
    // null in any joined part makes the whole number null. The CNPJ list goes into COALESCE, so it
    // needs at least two expressions.
    return QStringLiteral("COALESCE(%1, (SELECT FIRST 1 IIF(P.SEQUENCIAL > 0 AND P.SITUACAO = '1',\n"
                          "      (SELECT FIRST 1 PC.NUMERO FROM PEGA_CNPJ(COALESCE(%2)) PC)\n"
                          "      || '%3' || LPAD(CAST(P.SEQUENCIAL AS VARCHAR(10)), 6, '0') || '%4' || "
                          "CAST(%5 AS VARCHAR(10)), NULL)\n"
                          "    FROM %6 P\n"
                          "    WHERE %7\n"
                          "    ORDER BY P.SEQUENCIAL DESC))")
        .arg(proprio, cnpjs, QString::fromLatin1(tipo), separador, ano, QString::fromLatin1(tabela),
             doRegistro);
}

} // namespace

QString IdPncpContrato(const TContextoLayout& c, const char* contrato, const char* cnpj,
                       const char* aditamento) {
    const QString a = QString::fromLatin1(contrato);
    QString doContrato = QStringLiteral("P.FK_CONTRATOS = %1.PK_CONTRATOS AND ").arg(a);
    // Without an amendment, rows that belong to amendments are shut out. With one, the contract's
    // own rows and that amendment's rows compete, and the highest sequence wins.
    doContrato += aditamento
                      ? QStringLiteral("(P.FK_CONTRATOSADITAMENTO IS NULL OR P.FK_CONTRATOSADITAMENTO = %1)")
                            .arg(QString::fromLatin1(aditamento))
                      : QStringLiteral("P.FK_CONTRATOSADITAMENTO IS NULL");
    return controlePncp(a + QStringLiteral(".ID_PNCP"),
                        QStringLiteral("P.CNPJ_ORGAO, P.CNPJ_CONTRATO, ") + QString::fromLatin1(cnpj), "-2-",
                        "CONTRATOS_PNCP", doContrato, SeparadorPncp(c), a + QStringLiteral(".ANO"));
}

QString NumeroPncpContrato(const TContextoLayout& c) {
    return IdPncpContrato(c, "A", "TABEMPRESA.CGC");
}

// Needs JuncoesLicitacao in the query for L and EMPCADLIC, and TABEMPRESA joined as well. When the
// contract has no bidding, L.PK_CADLIC is null and matches no portal row, so only the contract's
// own ID_PNCP_CONTRATACAO can give a value.
QString IdPncpContratacao(const TContextoLayout& c, const char* contrato) {
    return controlePncp(QString::fromLatin1(contrato) + QStringLiteral(".ID_PNCP_CONTRATACAO"),
                        QStringLiteral("EMPCADLIC.CGC, TABEMPRESA.CGC"), "-1-", "CADLIC_PNCP",
                        QStringLiteral("P.FK_CADLIC = L.PK_CADLIC"), SeparadorPncp(c),
                        QStringLiteral("L.ANO"));
}

// The first WHEN that holds decides, so the order of the tests is the priority: a contract with
// TIPOANU 2 that is also suspended in the period gets 4, not 5. The two halves differ in the last
// resort, 1 when signed in the month and 6 otherwise, and in code 5, which outside the signing
// month also needs an amendment closed within the period. A null signing date goes to the second
// half.
QString CodigoSituacao(bool exigeAno) {
    // Without the year, a contract signed in the same month of another year also counts as signed
    // in the month.
    const QString assinadoNoMes = exigeAno ? QStringLiteral("EXTRACT(MONTH FROM A.DTASSI) = :MES AND "
                                                            "EXTRACT(YEAR FROM A.DTASSI) = :EXERCICIO")
                                           : QStringLiteral("EXTRACT(MONTH FROM A.DTASSI) = :MES");
    // A suspension counts only when it both starts and ends inside the period.
    const QString suspenso =
        QStringLiteral("EXISTS (SELECT 1 FROM CONTRATOS_SUSPENSAO CS WHERE CS.FK_CONTRATOS = A.PK_CONTRATOS\n"
                       "             AND CS.DTINI >= :DTINI AND CS.DTFIM <= :DTFIM)");
    return QStringLiteral(
               "CASE WHEN %1 THEN\n"
               "    CASE WHEN A.TIPOANU = 1 THEN 3 WHEN A.TIPOANU = 3 THEN 2\n"
               "         WHEN %2 THEN 4\n"
               "         WHEN A.TIPOANU = 2 THEN 5 WHEN A.TIPO_INSTRU = 7 THEN 7\n"
               "         WHEN A.DTENCERRAMENTO IS NOT NULL THEN 8 ELSE 1 END\n"
               "  ELSE\n"
               "    CASE WHEN A.TIPOANU = 1 THEN 3 WHEN A.TIPOANU = 3 THEN 2\n"
               "         WHEN %2 THEN 4\n"
               "         WHEN A.TIPOANU = 2 AND EXISTS (SELECT 1 FROM CONTRATOSADITAMENTO AD\n"
               "             WHERE AD.FK_CONTRATOS = A.PK_CONTRATOS AND AD.DATAENCERRAMENTO >= :DTINI\n"
               "               AND AD.DATAENCERRAMENTO <= :DTFIM) THEN 5\n"
               "         WHEN A.TIPO_INSTRU = 7 THEN 7\n"
               "         WHEN A.DTENCERRAMENTO IS NOT NULL THEN 8 ELSE 6 END\n"
               "END")
        .arg(assinadoNoMes, suspenso);
}

// Two sources are tried for each code: the description in the joined table MODLIC and the short
// code in the column LA.MODLIC. A null description leaves the test to the short code, and a
// contract without a bidding matches nothing and gets ''. The first match wins.
QString Modalidade() {
    return QStringLiteral(
        "CASE WHEN MODLIC.DESCMODLEI LIKE '%CONCORR%' OR LA.MODLIC IN ('CON4', 'CON7') THEN '1'\n"
        "     WHEN MODLIC.DESCMODLEI LIKE '%TOMADA%' OR LA.MODLIC IN ('TOM3', 'TOM6') THEN '2'\n"
        "     WHEN MODLIC.DESCMODLEI LIKE '%CONVITE%' OR LA.MODLIC IN ('CCO2', 'CCO5') THEN '3'\n"
        "     WHEN MODLIC.DESCMODLEI LIKE '%CONCURSO%' OR LA.MODLIC = 'CS01' THEN '4'\n"
        "     WHEN MODLIC.DESCMODLEI LIKE '%PREGÃO ELETR%' OR LA.MODLIC = 'PE01' THEN '5'\n"
        "     WHEN MODLIC.DESCMODLEI LIKE '%PREGÃO PRESENCIAL%' OR LA.MODLIC = 'PP01' THEN '6'\n"
        "     WHEN MODLIC.DESCMODLEI LIKE '%LEIL%' OR LA.MODLIC = 'LEIL' THEN '7'\n"
        "     WHEN MODLIC.DESCMODLEI LIKE '%DISPENSA%' OR LA.MODLIC = 'DI01' THEN '8'\n"
        "     WHEN MODLIC.DESCMODLEI LIKE '%INEXIGIBILIDADE%' OR LA.MODLIC = 'IN01' THEN '9'\n"
        "     ELSE '' END");
}

QString FiltroAnulacao() {
    // Dates compared as dates: no annulment, or one from the period on that no reversal outdates.
    return QStringLiteral(" AND (A.DTANULA IS NULL OR (A.DTANULA >= :DTINI AND\n"
                          "      (A.DTESTORNOANULA IS NULL OR A.DTANULA >= A.DTESTORNOANULA))) ");
}

// Like FiltroAnulacao, the text opens with AND, so it can only follow a WHERE that already has a
// condition.
QString FiltroPagamento(const TContextoLayout& c) {
    return c.dados().somenteContratosPagamento ? QStringLiteral(" AND A.TIPO_CONTRATO = 'P' ") : QString();
}

// FindParam gives null for a name the text lacks, so one call serves queries with and without
// :EXERCICIO, such as both forms of CodigoSituacao. :DTINI and :DTFIM are not bound here and stay
// with the caller. An exercise that is not a number is bound as 0.
void ParametrosPeriodo(const TContextoLayout& c, TFDQuery& q) {
    if (TParam* p = q.FindParam("MES"))
        p->setAsInteger(c.mes());
    if (TParam* p = q.FindParam("EXERCICIO"))
        p->setAsInteger(c.exercicio().toInt());
}

// Both variants share the first columns, the joins and the base filter; the flag picks the
// remaining columns, the date rule and the sort. The caller must bind :DTINI and :DTFIM in either
// case.
QString ConsultaAgentes(const TContextoLayout& c, bool exonerados) {
    // The document goes to one of two columns by CODTIP: '02' fills cpfagente with identifier '1',
    // '01' fills cnpjagente with '2'. A different type also gets '2', but with both documents
    // null.
    QString s = QStringLiteral("SELECT TABEMPRESA.CGC AS cnpj, ") + NumeroPncpContrato(c) +
                QStringLiteral(" AS CONTRATO_PNCP,\n"
                               "  CASE CR.TIPO WHEN 'G' THEN 2 WHEN 'F' THEN 1 ELSE 3 END AS tipoagente,\n"
                               "  IIF(D.CODTIP = '02', '1', '2') AS identificadoragente,\n"
                               "  IIF(D.CODTIP = '02', D.INSMF, NULL) AS cpfagente,\n"
                               "  IIF(D.CODTIP = '01', D.INSMF, NULL) AS cnpjagente,\n");
    if (exonerados)
        s += QStringLiteral(
            "  CR.DATA_EXONERACAO AS dataexoneracao, CR.ATO_EXONERACAO AS exoneracao,\n"
            "  CR.DESCRICAO_EXONERACAO AS descricaoexoneracao, CR.ATO_NUMERO_EXONERACAO AS "
            "numeroexoneracao,\n"
            "  EXTRACT(YEAR FROM CR.DATA_EXONERACAO) AS anoexoneracao,\n"
            "  CR.DATAPUBL_EXONERACAO AS datapubliexoneracao, CR.LOCAL_EXONERACAO AS localexoneracao,\n"
            "  CR.URL_EXONERACAO AS urlexoneracao\n");
    else
        s += QStringLiteral(
            "  D.NOME AS nomeagente, CR.NATUREZA_CARGO AS naturezacargo,\n"
            "  TRIM(CR.DESC_NATUREZA_CARGO) AS descricaonatureza, CR.CLASS_FISCAL AS classificacaofiscal,\n"
            "  TRIM(CR.DESCRICAO_FISCAL) AS descricaofiscal, CR.CLASS_GESTOR AS classificacaogestor,\n"
            "  TRIM(CR.DESCRICAO_GESTOR) AS descricaogestor, CR.TIPO_ATO_DESIGNACAO AS designacao,\n"
            "  CR.DESCRICAO_DESIGNACAO AS descricaodesignacao, CR.PORT AS numerodesignacao,\n"
            "  EXTRACT(YEAR FROM CR.DATA_DESIGNACAO) AS anodesignacao,\n"
            "  CR.DATAPUBL_DESIGNACAO AS datadesignacao, CR.LOCAL_DESIGNACAO AS localdesignacao,\n"
            "  CR.URL_DESIGNACAO AS urldesignacao\n");
    // These are inner joins, so an agent is left out when its person, its contract, the contract's
    // supplier or the entity has no row.
    s += QStringLiteral("FROM CONTRATOS_RESPONSAVEL CR\n"
                        "JOIN DESFOR D ON D.CODIF = CR.CODIF\n"
                        "JOIN CONTRATOS A ON A.PK_CONTRATOS = CR.FK_CONTRATOS\n"
                        "JOIN DESFOR B ON B.CODIF = A.CODIF\n"
                        "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.EMPRESA\n") +
         JuncoesLicitacao() + QStringLiteral("WHERE (CR.TIPO = 'G' OR CR.TIPO = 'F') AND CR.CAD = 'C' ");
    if (exonerados)
        s += QStringLiteral(" AND CR.EXONERADO = 'S' ");
    s += c.porCodAudesp("TABEMPRESA");
    // January goes by the contract's signing date instead of the agent's own date, so with
    // exonerados it lists removals of any date on contracts signed in the period. In other months
    // the agent's date decides, whenever the contract was signed.
    if (c.janeiro())
        s += QStringLiteral(" AND A.DTASSI >= :DTINI AND A.DTASSI <= :DTFIM ");
    else if (exonerados)
        s += QStringLiteral(" AND CR.DATA_EXONERACAO >= :DTINI AND CR.DATA_EXONERACAO <= :DTFIM ");
    else
        s += QStringLiteral(" AND CR.DATA_DESIGNACAO >= :DTINI AND CR.DATA_DESIGNACAO <= :DTFIM ");
    // The positions 2 and 3 are CONTRATO_PNCP and tipoagente; a column inserted before them would
    // silently change the order.
    return s + FiltroPagamento(c) + FiltroAnulacao() +
           (exonerados ? QStringLiteral("\nORDER BY 2, 3") : QStringLiteral("\nORDER BY CR.CODIGO DESC"));
}

QString Texto(TFDQuery& q, const char* coluna) {
    return q.FieldByName(coluna).AsString();
}

// Must run once, on raw text: an ampersand that is already escaped would be escaped again. The
// copy is needed because replace changes the string in place.
QString ComAmp(const QString& texto) {
    QString t = texto;
    return t.replace(u'&', QStringLiteral("&amp;"));
}

// Reads PROCESSO_ADM, so the layout's query must include ColunasProcesso.
TElemento ElementoProcesso(int largura, TFaixas faixas) {
    // "N" drops what a mask would, so a trimmed text is enough.
    return {.nome = "processo",
            .formato = TFormato::N,
            .largura = largura,
            .coluna = "PROCESSO_ADM",
            .faixas = faixas,
            .mapeia = MapeiaApara};
}

// For example, '12.345/0001-90' becomes '12345/000190'.
QString SemPontoHifen(const QString& texto) {
    QString t = texto;
    return t.remove(u'.').remove(u'-');
}

QString Base2(TFDQuery& q) {
    return CopiaZerosEsquerda(Texto(q, "DB"), 2);
}

// A slash would read as a folder separator in a member name, so '15/2024' becomes '15_2024'. Keys
// that differ only in '/' against '_' end up with the same name.
QString ChaveMembro(const QString& chave) {
    QString k = chave;
    return k.replace(u'/', u'_');
}

namespace {

const QChar CR = u'\r';

bool vazio(const QString& s) {
    return s.isEmpty();
}

} // namespace

// The checks do not stop at the first failure, so one contract can leave several error rows in a
// single pass. The result is true when something failed, the reverse of AceitaAcao.
bool ValidaRolContratos(const TContextoLayout& c, TFDQuery& q) {
    const QString tipo = QStringLiteral("ROLCONTRATOS.xml");
    const QString contrato = Texto(q, "CONTRATO");
    const QString cauda = Texto(q, "CONTRATONUM") + CR + QStringLiteral("ENTIDADE: ") + Texto(q, "EMPRESA");
    bool falhou = false;
    // Writes one error row and sets the result. The flag only decides whether a blank stands
    // before the detailed number's label; the rest of the hint has the same shape in each message.
    const auto erro = [&](const QString& erro, const QString& lider, bool comEspaco) {
        c.erro(2, tipo, contrato, erro,
               lider + CR + QStringLiteral("CONTRATO CÓD: ") + contrato + CR +
                   (comEspaco ? QStringLiteral(" Nº DETALHADO DO CONTRATO: ")
                              : QStringLiteral("Nº DETALHADO DO CONTRATO: ")) +
                   cauda);
        falhou = true;
    };
    const QString publicacoes = QStringLiteral("CADASTRO DO CONTRATO >> ABA PUBLICAÇÕES. ");
    if (!DataValida(q.FieldByName("DTPUBL").AsDateTime()))
        erro(QStringLiteral("DATA DE PUBLICAÇÃO DO CONTRATO VAZIA"), publicacoes, false);
    if (!DataValida(q.FieldByName("VIGENF").AsDateTime()))
        erro(QStringLiteral("DATA DE VIGÊNCIA FINAL DO CONTRATO VAZIA"),
             QStringLiteral("CADASTRO DO CONTRATO. "), true);
    if (vazio(Texto(q, "VEICPUB")))
        erro(QStringLiteral("VEÍCULO DE PUBLICAÇÃO NO CONTRATO ESTÁ VAZIO!"), publicacoes, true);
    if (vazio(Texto(q, "CNPJ_CONTRATADO")))
        erro(QStringLiteral("CPF/CNPJ DO FORNECEDOR NO CONTRATO ESTÁ VAZIO!"),
             QStringLiteral("INFORME O NÚMERO DO DOCUMENTO NO FORNECEDOR DO CONTRATO. "), true);
    if (vazio(Texto(q, "CONTRATO_TCE")))
        erro(QStringLiteral("NÚMERO DO CONTRATO TCE-RO ESTÁ VAZIO!"),
             QStringLiteral(
                 "INFORME O NÚMERO DO CONTRATO TCE-RO NO CADASTRO DE CONTRATOS, ABA COMPLEMENTOS. "),
             true);
    if (vazio(Texto(q, "CPF_GESTOR_CONTRATO")))
        erro(QStringLiteral("CPF/CNPJ DO GESTOR RESPONSÁVEL NO CONTRATO ESTÁ VAZIO!"),
             QStringLiteral("INFORME O NÚMERO DO DOCUMENTO DO GESTOR DO CONTRATO. "), true);
    const QString processo = Texto(q, "PROCESSO_ADM");
    const QString ano = Texto(q, "ANO_PROCESSO_ADM");
    const QString erroProcesso = QStringLiteral("PROCESSO ADMINISTRATIVO NO CONTRATO ESTÁ VAZIO!");
    const QString liderProcesso =
        QStringLiteral("INFORME O NÚMERO DO PROCESSO ADMINISTRATIVO DO CONTRATO NO FORMATO 00000/0000. ");
    // ColunasProcesso turns a missing process into '00000' and '0000', so the placeholders are
    // tested along with empty text. Number and year are checked apart: a contract without a
    // process gets two rows with the same message, while '123/' fails only on the year.
    if (vazio(processo) || processo == QLatin1String("00000"))
        erro(erroProcesso, liderProcesso, true);
    if (vazio(ano) || ano == QLatin1String("0000"))
        erro(erroProcesso, liderProcesso, true);
    return falhou;
}

// No file column is tested here: each CTR row handed in is reported, so the caller must pass only
// rows whose PDF is missing. Rows of other tables are ignored and return false.
bool ValidaArquivoPortalContrato(const TContextoLayout& c, TFDQuery& q) {
    if (Texto(q, "TABELA") != QLatin1String("CTR"))
        return false;
    const QString portal =
        QStringLiteral("MÓDULO PRINCIPAL >> 02 - UTILITÁRIOS >> 02.11 - PORTAL DA TRANSPARÊNCIA >> "
                       "02.11.02 PORTAL DA TRANSPARÊNCIA ADMIN >> CONTRATOS ");
    const QString chave2 = Texto(q, "CHAVE2");
    QString solucao = portal + CR + QStringLiteral(" CONTRATO CÓDIGO: ") + chave2 + CR;
    // TERMO is read only in this branch, so queries for later periods can do without the column.
    if (c.ate(Em2025))
        solucao += QStringLiteral(" TERMO NÚMERO: ") + Texto(q, "TERMO") + CR;
    solucao += QStringLiteral(" Nº DETALHADO DO CONTRATO: ") + Texto(q, "CHAVE3") + CR +
               QStringLiteral(" ENTIDADE: ") + Texto(q, "EMPRESA") + CR + u' ' + portal;
    c.erro(3, QStringLiteral("ACOMPANHAMENTOCONTRATOS.xml"), chave2,
           QStringLiteral("\"ARQUIVO PDF\" NÃO FOI INFORMADO."), solucao);
    return true;
}

// Up to 2025 a covenant amendment can fail both checks and leave two rows, while other tables only
// go through the history check.
bool ValidaAditivo(const TContextoLayout& c, TFDQuery& q) {
    const QString tabela = Texto(q, "TABELA");
    // From 2026 only covenant amendments are checked, and only for their document.
    if (c.desde(Desde2026) && tabela != QLatin1String("CNV"))
        return false;
    const QString tipo = QStringLiteral("ACOMPANHAMENTOCONTRATOS.xml");
    // The word is set into the hints and made plural there by adding 'S', as in 'CONTRATOS'; a
    // table other than these two leaves it empty.
    const QString k = tabela == QLatin1String("CTR")   ? QStringLiteral("CONTRATO")
                      : tabela == QLatin1String("CNV") ? QStringLiteral("CONVÊNIO")
                                                       : QString();
    const QString chave2 = Texto(q, "CHAVE2");
    const QString termo = CR + QStringLiteral(" ") + k + QStringLiteral(" CÓDIGO: ") + chave2 + CR +
                          QStringLiteral(" TERMO NÚMERO: ") + Texto(q, "TERMO") + CR +
                          QStringLiteral(" Nº DETALHADO DO ") + k + QStringLiteral(": ") +
                          Texto(q, "CHAVE3") + CR + QStringLiteral(" ENTIDADE: ") + Texto(q, "EMPRESA");
    bool falhou = false;
    if (tabela == QLatin1String("CNV")) {
        const TUsaAnexosCadObra fonte = c.dados().anexos;
        // The attachment source decides which column must hold the file's id. With another source
        // there is no column to look at and the document check is skipped.
        const char* coluna = fonte == TUsaAnexosCadObra::uaTrevant       ? "ID_FX_ARQUIVO"
                             : fonte == TUsaAnexosCadObra::uaFileManager ? "ID_ARQUIVO"
                                                                         : nullptr;
        // The pointer must be tested first, since Texto would otherwise be called with a null
        // column name.
        if (coluna && THelperString::Trim(Texto(q, coluna)).isEmpty()) {
            c.erro(
                3, tipo, chave2, QStringLiteral("\"ARQUIVO PDF\" NÃO FOI INFORMADO."),
                QStringLiteral("CADASTRO DE ") + k + QStringLiteral("S >> ADITAMENTOS. ") + termo + CR +
                    QStringLiteral(" MÓDULO CONTAS => CADASTRO DE ") + k +
                    QStringLiteral("S => ABA ADITAMENTO => BOTÃO \"TCE RO ZI72 - Arquivos\" ") + CR +
                    QStringLiteral(" Utilizar FILESERVER OU TREVANT: Habilitará o botão acima para salvar os "
                                   "arquivos. "));
            falhou = true;
        }
    }
    if (c.ate(Em2025)) {
        const QString h = Texto(q, "TIPOHIST");
        if (h != QLatin1String("1") && h != QLatin1String("2") && h != QLatin1String("3")) {
            c.erro(4, tipo, chave2, QStringLiteral("TIPO DE HISTÓRICO DO ADITIVO É INVÁLIDO!"),
                   QStringLiteral("INFORME O TIPO DO HISTÓRICO NO CADASTRO DE ") + k +
                       QStringLiteral("S, ABA ADITAMENTOS. ") + termo);
            falhou = true;
        }
    }
    return falhou;
}

} // namespace Contratos
