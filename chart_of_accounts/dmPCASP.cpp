/*
 * Checks that the databases are recent enough and answers chart-of-accounts questions that depend
 * on the client's system and exercise. Conexao serves the tables filtered by client, while
 * ConexaoPCASP serves the reference tables and is closed again after use. The constructor ties two
 * client datasets to queries whose connection and SQL are set just before opening, so the values
 * in force at that moment apply. The client context has to be installed before these queries run,
 * and PCASP_OBJ set before RETORNA_FILTRO_PCASP, or std::logic_error is thrown.
 */
#include "chart_of_accounts/dmPCASP.h"

#include "core/data/ConvertError.h"
#include "core/data/FDConnection.h"
#include "core/frmAppException.h"
#include "core/text/SistemaTCE.h"

#include <stdexcept>

TdmPCASP* dmPCASP = nullptr;

namespace {

// Throws instead of returning null, so callers use the reference without a check.
IContextoTCE& contexto() {
    IContextoTCE* c = ContextoTCE();
    if (!c)
        throw std::logic_error("Chart-of-accounts data module used before the client context was installed");
    return *c;
}

// Surrounding spaces are accepted, but empty text is an error and does not count as zero.
int inteiro(const QString& texto) {
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError::invalidInteger(texto);
    return v;
}

// A literal for a SQL text handed to callers: inner quotes doubled.
QString literal(const QString& valor) {
    return QLatin1Char('\'') + QString(valor).replace('\'', "''") + '\'';
}

// Does nothing for a null or already closed connection, so callers need not know its state.
void desconecta(TFDConnection* conexao) {
    if (conexao && conexao->Connected())
        conexao->Close();
}

const QString aspasEventos = QStringLiteral("\"Eventos Contábeis\"");

} // namespace

TdmPCASP::TdmPCASP() {
    QrValidaCatec.Name = QStringLiteral("QrValidaCatec");
    SQLCDSCONPLA_TCE.Name = QStringLiteral("SQLCDSCONPLA_TCE");
    CdsValidaCatec.Name = QStringLiteral("CdsValidaCatec");
    // Opening CdsValidaCatec fires BeforeOpen, which gives the provider query its connection and
    // SQL before rows are fetched. The handlers capture this, so they stay bound to the object
    // constructed here.
    CdsValidaCatec.setProvider(&QrValidaCatec);
    CdsValidaCatec.BeforeOpen = [this](TClientDataSet&) { QrValidaCatecBeforeOpen(); };
    CDSCONPLA_TCE.Name = QStringLiteral("CDSCONPLA_TCE");
    CDSCONPLA_TCE.setProvider(&SQLCDSCONPLA_TCE);
    CDSCONPLA_TCE.BeforeOpen = [this](TClientDataSet&) { SQLCDSCONPLA_TCEBeforeOpen(); };
    for (TClientDataSet* cds : {&CdsValidaCatec, &CDSCONPLA_TCE})
        cds->OnReconcileError = [](TClientDataSet&, const QString& erro) { TrataErroReconcile(erro); };
}

// Without a handler the text is dropped; the caller's return value still tells the outcome.
void TdmPCASP::avisa(const QString& texto, TipoMensagem tipo) {
    if (Mensagem)
        Mensagem(texto, tipo);
}

void TdmPCASP::QrValidaCatecBeforeOpen() {
    QrValidaCatec.setConnection(Conexao);
    // The coalesce makes a null excluido count as 'N', so such rows stay in. The client filter is
    // asked for with AND because a WHERE already stands before it.
    QrValidaCatec.setSQL(QStringLiteral("select catec, nome, TIPO_CAT from tabcatec where valido = 'S' and "
                                        "coalesce(excluido, 'N') <> 'S' ") +
                         contexto().FiltraDB(QString(), QStringLiteral("AND")));
}

void TdmPCASP::SQLCDSCONPLA_TCEBeforeOpen() {
    SQLCDSCONPLA_TCE.setConnection(Conexao);
    // No condition comes before the client filter here, so it is asked for with WHERE.
    SQLCDSCONPLA_TCE.setSQL(QStringLiteral("SELECT * FROM CONPLA_TCE ") +
                            contexto().FiltraDB(QString(), QStringLiteral("WHERE")));
}

// Two checks have to pass: script 18618 or later in VERSAO and, if UsaPCASP() holds, NROVERSAO
// 2623 or later in the PCASP database. A failed first check skips the second. MSG set to false
// silences only the message about an old PCASP version; the script message and the one sent after
// an exception go out regardless.
bool TdmPCASP::TABDEF_OK_PCASP(bool MSG) {
    bool ok = true;
    TFDQuery aux(Conexao);
    aux.Open(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    const int script = aux.FieldByName(u"NROSCRIPT").AsInteger();
    if (script <= 18617) {
        avisa(
            QStringLiteral("Para utilizar essa versão do contas será necessário ATUALIZAR O TABDEF no mínimo "
                           "para o script 18618 !\rO script atual do seu banco de dados é ") +
                QString::number(script) + QStringLiteral(".\rO módulo será finalizado."),
            TipoMensagem::Aviso);
        ok = false;
    }

    if (ok && UsaPCASP()) {
        TFDQuery pcasp(ConexaoPCASP);
        try {
            // A fresh attachment, so the version read is the current one.
            desconecta(ConexaoPCASP);
            if (ConexaoPCASP)
                ConexaoPCASP->Open();
            pcasp.Open(QStringLiteral("select * from versao"));
            const int versao = pcasp.FieldByName(u"NROVERSAO").AsInteger();
            if (versao <= 2622) {
                ok = false;
                if (MSG)
                    avisa(QStringLiteral("Para utilizar esse módulo! É necessário ATUALIZAR OS ") +
                              aspasEventos +
                              QStringLiteral(
                                  " no mínimo para a Versão 8.21.0.2623 !\rA versão atual é 8.21.0.") +
                              QString::number(versao) + QStringLiteral(".\rO módulo será finalizado!"),
                          TipoMensagem::Aviso);
            }
            pcasp.Close();
            desconecta(ConexaoPCASP);
        } catch (const std::exception&) {
            // A failure to open or read the PCASP database is treated like an outdated one: a
            // message and a false result. The disconnect has its own try so that an error in
            // closing does not keep the message from being sent.
            pcasp.Close();
            try {
                desconecta(ConexaoPCASP);
            } catch (const std::exception&) {
            }
            avisa(QStringLiteral("Para utilizar a versão desse módulo! É necessário ATUALIZAR O ") +
                      aspasEventos +
                      QStringLiteral(" no mínimo para a Versão 8.21.0. 2623 !\rO módulo será finalizado!"),
                  TipoMensagem::Informacao);
            ok = false;
        }
    }
    aux.Close();
    return ok;
}

QString TdmPCASP::RETORNA_FILTRO_PCASP(const QString& Tipo, const QString& tpfiltro, const QString& Codigo,
                                       const QString& _FichaReceitaDedutora) {
    desconecta(ConexaoPCASP);
    if (!PCASP_OBJ)
        throw std::logic_error("RETORNA_FILTRO_PCASP: the chart-of-accounts service is not set");
    const int niveis = PCASP_OBJ->QtdeNiveis();
    int largura = 8;
    // Number of leading characters of the dotless revenue code that form the lookup key. From 8 to
    // 11 levels the 2018 plan is two shorter: 11 levels give 14 here and 16 in the other branch.
    // Other level counts give 8 in both.
    if (PCASP_OBJ->UtilizaPlano2018())
        largura = niveis == 11 ? 14 : niveis == 10 ? 12 : niveis == 9 ? 10 : 8;
    else
        largura = niveis == 11 ? 16 : niveis == 10 ? 14 : niveis == 9 ? 12 : niveis == 8 ? 10 : 8;

    QString resultado;
    TFDQuery pcasp(ConexaoPCASP);
    try {
        const QString exercicio = contexto().Cliente().MEXER;
        const QString codigo = QString(Codigo).remove(QLatin1Char('.'));
        if (Tipo == QLatin1String("R") && !Codigo.trimmed().isEmpty()) {
            pcasp.setSQL(
                QStringLiteral("select * from tabreceita where codre = :CODRE and uf = :UF and ano = :ANO "));
            pcasp.ParamByName(u"CODRE").setValue(codigo.left(largura));
            pcasp.ParamByName(u"UF").setValue(PCASP_OBJ->GetUF_RECEITA());
            pcasp.ParamByName(u"ANO").setValue(exercicio);
            pcasp.Open();
            // An empty result set reads as blank text, so the choices below fall through to an
            // empty filter.
            const auto campo = [&](const char* nome) {
                return pcasp.IsEmpty() ? QString() : pcasp.FieldByName(QString::fromLatin1(nome)).AsString();
            };
            if (tpfiltro == QLatin1String("V")) {
                if (inteiro(contexto().ExercicioCadCli()) >= 2023 &&
                    Codigo.startsWith(QLatin1String("1321.04")) &&
                    _FichaReceitaDedutora.startsWith(QLatin1String("9910")))
                    resultado = QStringLiteral(" /*CONTA*/ LIKE '46511%' ");
                else if (!campo("filtro_variacao").trimmed().isEmpty())
                    resultado = campo("filtro_variacao");
                else if (!campo("conta_variacao").trimmed().isEmpty())
                    resultado = QStringLiteral("/*CONTA*/ LIKE ") + literal(campo("conta_variacao")) + ' ';
            } else if (tpfiltro == QLatin1String("C")) {
                if (!campo("filtro_competen").trimmed().isEmpty())
                    resultado = campo("filtro_competen");
                else if (!campo("conta_competen").trimmed().isEmpty())
                    resultado = QStringLiteral("/*CONTA*/ LIKE ") + literal(campo("conta_competen")) + ' ';
            }
        } else if (Tipo == QLatin1String("D") && !Codigo.trimmed().isEmpty()) {
            const bool codigoCompleto = SistemaSIGAP() || SistemaSIMAM() || SistemaSICAP() ||
                                        SistemaAPLIC() || SistemaSIAP_AL() || SistemaSIAPC();
            // Outside the listed systems the key is the first eight characters plus "00", so
            // 3390300105 is looked up as 3390300100.
            const QString chave = codigoCompleto ? codigo : codigo.left(8) + QStringLiteral("00");
            pcasp.setSQL(
                QStringLiteral("select * from TABCATEC where CATEC = :CATEC and uf = :UF and ano = :ANO "));
            pcasp.ParamByName(u"CATEC").setValue(chave);
            pcasp.ParamByName(u"UF").setValue(PCASP_OBJ->GetUF_DESPESA());
            pcasp.ParamByName(u"ANO").setValue(exercicio);
            pcasp.Open();
            const char* coluna = tpfiltro == QLatin1String("ED")   ? "EMPENHO_DEBITO"
                                 : tpfiltro == QLatin1String("EC") ? "EMPENHO_CREDITO"
                                 : tpfiltro == QLatin1String("DD") ? "CONTA_VARIACAO"
                                 : tpfiltro == QLatin1String("CD") ? "CONTA_COMPETEN"
                                                                   : nullptr;
            if (coluna && !pcasp.IsEmpty())
                resultado = pcasp.FieldByName(QString::fromLatin1(coluna)).AsString();
        }
    } catch (const std::exception&) {
        resultado.clear();
        avisa(QStringLiteral("Não foi possível retornar o filtro do PCASP."), TipoMensagem::Informacao);
    }
    pcasp.Close();
    // The connection is closed after success and failure alike, and an error in closing is ignored
    // so that the result found above is still returned.
    try {
        desconecta(ConexaoPCASP);
    } catch (const std::exception&) {
    }
    return resultado;
}

// The first rule that holds decides. Years are converted only behind a matching system test, so a
// non-integer exercise raises EConvertError only when such a rule is reached. Some rules read
// MEXER and others ExercicioCadCli, so a change of year has to keep the right source.
bool TdmPCASP::Usa_Fonro() {
    IContextoTCE& c = contexto();
    const QString exercicio = c.Cliente().MEXER;
    if (SistemaAPLIC() && (UsaPCASP() || exercicio == QLatin1String("2013")))
        return true;
    // The parameter can turn this on for any system but cannot turn it off: a value other than "S"
    // just passes on to the rules below.
    if (RetornaParametro && RetornaParametro(QStringLiteral("CONTAS"), QStringLiteral("HABIL_FONRO")) == "S")
        return true;
    if (SistemaSIGAP() || SistemaECONTAS_PA() || SistemaSIAPC())
        return true;
    if (SistemaSAGRES_PI() && inteiro(exercicio) >= 2020)
        return true;
    if (SistemaSAGRES_PE() && inteiro(exercicio) >= 2021)
        return true;
    if (SistemaSAGRES_SE() || SistemaSIM())
        return true;
    if (SistemaSIAP_AL() && inteiro(c.ExercicioCadCli()) > 2021)
        return true;
    // This bound is exclusive, so the rule starts with 2023, while the >= 2020 test above includes
    // 2020 itself.
    return SistemaSICOM_MG() && inteiro(c.ExercicioCadCli()) > 2022;
}

// Outside SistemaAPLIC the answer is false without a query. Otherwise the level "M" is required
// together with either a dotac other than 0 or a credito of "OR"; a null dotac is read as 0 and
// does not qualify by itself.
bool TdmPCASP::AtivaNivelDetalha(const QString& varFicha) {
    if (!SistemaAPLIC())
        return false;
    IContextoTCE& c = contexto();
    TFDQuery aux(Conexao);
    aux.Open(QStringLiteral("SELECT TCEMT_NIVELDETALHA as nivel FROM CADCLI ") +
             c.FiltraDB(QString(), QStringLiteral("WHERE")));
    // The level is copied out before aux is closed, because the same query object then runs the
    // second SELECT.
    const QString nivel = aux.FieldByName(u"nivel").AsString();
    aux.Close();
    aux.setSQL(QStringLiteral("SELECT Coalesce(dotac, 0) dotac, credito FROM desdis where ficha = :FICHA ") +
               c.FiltraDB(QString(), QStringLiteral("AND")));
    aux.ParamByName(u"FICHA").setValue(varFicha);
    aux.Open();
    return nivel == QLatin1String("M") && (aux.FieldByName(u"dotac").AsString() != QLatin1String("0") ||
                                           aux.FieldByName(u"credito").AsString() == QLatin1String("OR"));
}
