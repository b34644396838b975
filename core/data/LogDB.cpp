/*
 * Sends the session's context and free-text entries to the database's audit-log procedures over
 * the caller's connection. Context, ignored tables and entries all end in ExecutaComParametros,
 * and each is skipped while the connection is closed. The constructor opens a closed connection
 * that has a database name and then runs iniciaLog; with a connection that is already open, the
 * caller has to call iniciaLog. The public log methods return the same object so that calls can be
 * chained.
 */
#include "core/data/LogDB.h"

#include "core/data/EvCriptografa.h"
#include "core/data/FDConnection.h"
#include "core/data/FDScripts.h"
#include "core/data/FDQuery.h"
#include "core/data/IniFile.h"
#include "core/data/WorkFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <stdexcept>

#include <arpa/inet.h>
#include <netdb.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

// NomeAcaoLogDB indexes this table with the enum's numeric value and no range check, so the order
// here must follow TAcaoLogDB and a new action needs its name at the same position.
const char* const kNomesAcao[] = {"INCLUIU",  "ALTEROU",  "EXCLUIU",  "EXECUTOU", "ENTROU",
                                  "SAIU",     "SQL",      "ERRO",     "MSG",      "BACKUP",
                                  "IMPLANTA", "REIMPL",   "ACESSO",   "TERMO",    "AUTORIZA",
                                  "LAYOUT",   "INCORPDE", "DESINCDE", "DESINCLE", "TABDEF"};

QString caminhoExecutavel() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Without an application object Qt cannot give the path, so the kernel's link to the running
    // program is resolved instead.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// The last IPv4 address the host name resolves to; "" when it does not resolve.
QString enderecoIPv4(const QByteArray& host) {
    // Asking for IPv4 makes the cast to sockaddr_in below valid, and asking for one socket type
    // avoids getting the same address once per type.
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* lista = nullptr;
    if (getaddrinfo(host.constData(), nullptr, &hints, &lista) != 0 || !lista)
        return QString();
    QString ultimo;
    for (addrinfo* p = lista; p; p = p->ai_next) {
        char texto[INET_ADDRSTRLEN] = {};
        const auto* sa = reinterpret_cast<const sockaddr_in*>(p->ai_addr);
        if (inet_ntop(AF_INET, &sa->sin_addr, texto, sizeof texto))
            ultimo = QString::fromLatin1(texto);
    }
    freeaddrinfo(lista);
    return ultimo;
}

// Gives "name (address)", the name alone when it does not resolve, and "" when the system gives no
// host name.
QString computador() {
    char nome[256] = {};
    QString host;
    // The last byte is held back from the call and stays zero, so a name cut to fit is still
    // terminated.
    if (gethostname(nome, sizeof nome - 1) == 0)
        host = QString::fromLocal8Bit(nome);
    const QString endereco = host.isEmpty() ? QString() : enderecoIPv4(host.toLocal8Bit());
    if (!host.isEmpty() && !endereco.isEmpty())
        return host + QStringLiteral(" (") + endereco + QLatin1Char(')');
    return host.isEmpty() ? endereco : host;
}

// The suite's logs kept the account name in a 20-character buffer.
QString usuarioSO() {
    // The strings of the passwd record live in this buffer, so it must last until pw_name has been
    // copied.
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* r = nullptr;
    if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &r) != 0 || !r || !r->pw_name)
        return QStringLiteral("Unknown");
    const QString nome = QString::fromLocal8Bit(r->pw_name);
    // Twenty characters with the terminator leave 19 for the name: one of 19 is kept, one of 20 is
    // reported as "Unknown" instead of being cut.
    if (nome.isEmpty() || nome.size() > 19)
        return QStringLiteral("Unknown");
    return nome;
}

// A missing file, section or key reads as "TERMINAL", while a key present with nothing after "="
// gives "".
QString tipoConexao() {
    const QString pasta = LocalizaPastaIni(QStringLiteral("vorm.ini"), false);
    return TIniFile(QDir(pasta).filePath(QStringLiteral("vorm.ini")))
        .ReadString(QStringLiteral("VORM"), QStringLiteral("Tipo"), QStringLiteral("TERMINAL"));
}

// The server's own version text, as the maintenance runner asks its services for it with the
// connection's server, port, database and account; "" without an account.
QString versaoServidor(TFDConnection& conexao) {
    if (conexao.UserName.trimmed().isEmpty())
        return QString();
    try {
        TFDScripts scripts;
        scripts._paramsConfig.Server_Port_Database = conexao.DatabaseName;
        scripts._paramsConfig.User_Name = conexao.UserName;
        scripts._paramsConfig.Password = conexao.Password;
        scripts.setParamsConfig();
        return scripts.getVrsFD();
    } catch (const std::exception&) {
        // A server that does not tell its version still gets the rest of the context.
        return QString();
    }
}

// Connection number on the server, the client's tax number and the server's time, scrambled with
// the audit-log key and split across CH1 (200) and CH2 (255).
std::pair<QString, QString> identidadeConexao(TFDConnection& conexao) {
    TFDQuery q(&conexao);
    q.Open(QStringLiteral("SELECT CURRENT_CONNECTION AS CNX, CAST(CURRENT_TIMESTAMP AS VARCHAR(30)) AS AGORA "
                          "FROM RDB$DATABASE"));
    QString texto = q.FieldByName(u"CNX").AsString() + QLatin1Char('|');
    // Copied before Close because the same query object is reused for the next select. A failure
    // of this first select is not caught here and reaches the caller of iniciaLog.
    const QString agora = q.FieldByName(u"AGORA").AsString();
    q.Close();
    try {
        q.Open(QStringLiteral("SELECT FIRST 1 CGC FROM CADCLI"));
        if (!q.IsEmpty())
            texto += q.FieldByName(u"CGC").AsString();
        q.Close();
    } catch (const std::exception&) {
        // A database without the client record still identifies the connection.
    }
    // The separator is added even when no tax number was found, so the text keeps its three
    // fields: connection 57 without a client gives "57||" and then the time.
    texto += QLatin1Char('|') + agora;
    QString cifrado =
        TEvCriptografa(chaveCriptografia(ChaveCriptografia::LogAuditoria)).TextToCriptoHex(texto);
    // Quotes go before the split, so the lengths below count only characters that are kept. A text
    // of 300 gives 200 and 100, one of up to 200 leaves the second part empty, and what lies
    // beyond 455 is dropped.
    cifrado.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
    return {cifrado.left(200), cifrado.mid(200, 255)};
}

} // namespace

QString NomeAcaoLogDB(TAcaoLogDB acao) {
    return QLatin1String(kNomesAcao[static_cast<int>(acao)]);
}

// Compares in upper case, so ".dll" in any letter case counts, anywhere in the file name.
// "/opt/app/prog" gives "N"; "//server/share/prog" gives "S".
QString SessaoWeb(const QString& caminhoExecutavel) {
    const QString caminho = caminhoExecutavel.toUpper();
    const QString nome = QFileInfo(caminho).fileName();
    // "\\server\share" on Windows; "//server/share" is the same path written with "/".
    const bool rede = caminho.contains(QLatin1String("\\\\")) || caminho.startsWith(QLatin1String("//"));
    return (nome.contains(QLatin1String(".DLL")) || rede) ? QStringLiteral("S") : QStringLiteral("N");
}

void SetSQLText(TFDQuery* query, const QString& texto) {
    if (query)
        query->setSQL(texto);
}

// Names and values are paired by position. The size check comes before any work on the database,
// and an error from the statement passes on to the caller.
void ExecutaComParametros(TFDConnection& conexao, const QString& sql, const QStringList& nomes,
                          const QVariantList& valores) {
    if (nomes.size() != valores.size())
        throw std::runtime_error("Quantidade de parametros e valores diferente.");
    TFDQuery q(&conexao);
    q.setSQL(sql);
    for (int i = 0; i < nomes.size(); ++i) {
        const QVariant& v = valores[i];
        QVariant tipado;
        // Integers of every width are bound as 64-bit and both floating types as double, so the
        // parameter type does not depend on which C++ type the caller used.
        switch (v.typeId()) {
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            tipado = v.toLongLong();
            break;
        case QMetaType::Float:
        case QMetaType::Double:
            tipado = v.toDouble();
            break;
        case QMetaType::Bool:
            tipado = v.toBool();
            break;
        default:
            // A QVariant without a value stays null, which is how addTextoLog passes a missing
            // table; any other type is bound as its text.
            tipado = v.isNull() ? QVariant() : QVariant(v.toString());
            break;
        }
        q.ParamByName(nomes[i]).setValue(tipado);
    }
    q.ExecSQL();
    q.Close();
}

// Each call builds a new object, so two calls with one connection give two independent loggers.
std::shared_ptr<ILogDB> TLogDB::GetInstance(TFDConnection* conexao) {
    if (!conexao)
        throw std::runtime_error("Obrigado informar a conexão!!!");
    return std::shared_ptr<ILogDB>(new TLogDB(conexao));
}

TLogDB::TLogDB(TFDConnection* conexao) : FConexaoFD(conexao) {
    if (!conexao)
        throw std::runtime_error("Obrigado informar a conexão!!!");
    // A closed connection without a database name is left closed; the logger then does nothing
    // until someone opens it.
    if (!conexao->Connected() && !conexao->DatabaseName.trimmed().isEmpty()) {
        conexao->Open();
        iniciaLog();
    }
}

// Asked again on every call, so a logger starts or stops working as its connection opens or
// closes.
bool TLogDB::ativo() const {
    return FConexaoFD && FConexaoFD->Connected();
}

// An empty value is still sent, and a database error reaches the caller, unlike in listaIgnorados.
void TLogDB::contexto(const QString& chave, const QString& valor) {
    if (!ativo())
        return;
    ExecutaComParametros(*FConexaoFD, QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO(:CHAVE, :VALOR)"),
                         {QStringLiteral("CHAVE"), QStringLiteral("VALOR")}, {chave, valor.trimmed()});
}

void TLogDB::listaIgnorados(const QString& tabela) {
    if (!ativo())
        return;
    try {
        ExecutaComParametros(*FConexaoFD,
                             QStringLiteral("EXECUTE PROCEDURE EXEC_SESSION_EXCEPT_TABLES(:TABELA)"),
                             {QStringLiteral("TABELA")}, {tabela});
    } catch (const std::exception&) {
        // The log keeps recording those tables; nothing else depends on it.
    }
}

// Each item is a separate statement, so an error part-way leaves the earlier ones sent and the
// later ones not.
ILogDB& TLogDB::iniciaLog() {
    if (!ativo())
        return *this;
    const QString caminho = caminhoExecutavel();
    contexto(QStringLiteral("SESSION_WEB"), SessaoWeb(caminho));
    contexto(QStringLiteral("SESSION_PROCESSO_CAM"), caminho);
    contexto(QStringLiteral("SESSION_PROCESSO_NOME"), QFileInfo(caminho).fileName());
    contexto(QStringLiteral("SESSION_PROCESSO_VRS"), QStringLiteral(VORM_VERSION));
    contexto(QStringLiteral("SESSION_COMPUTADOR"), computador());
    contexto(QStringLiteral("SESSION_TIPOCNX"), tipoConexao());
    contexto(QStringLiteral("SESSION_USER_SO"), usuarioSO());
    contexto(QStringLiteral("SESSION_CONECTADO_FB"), versaoServidor(*FConexaoFD));
    const QString so = QSysInfo::prettyProductName();
    // The prefix takes 11 of the 255 characters. logAddHeaderLog sends the same key, so a caller's
    // own header must be sent after iniciaLog or this one follows it.
    if (!so.isEmpty())
        contexto(QStringLiteral("SESSION_ADD_HEADER_LOG"), (QStringLiteral("Versão SO: ") + so).left(255));
    // Both parts come from one encrypted text and belong together; a second call would encrypt a
    // new time.
    const auto [ch1, ch2] = identidadeConexao(*FConexaoFD);
    contexto(QStringLiteral("CH1"), ch1);
    contexto(QStringLiteral("CH2"), ch2);
    return *this;
}

// Nothing is remembered in the object: a call made while the connection is closed is lost, not
// repeated when it opens.
ILogDB& TLogDB::logLigado() {
    contexto(QStringLiteral("SESSION_LOG"), QStringLiteral("S"));
    return *this;
}

ILogDB& TLogDB::logDesligado() {
    contexto(QStringLiteral("SESSION_LOG"), QStringLiteral("N"));
    return *this;
}

ILogDB& TLogDB::logNomeUsuarioVorm(const QString& ANomeUsuarioVorm) {
    contexto(QStringLiteral("SESSION_USER"), ANomeUsuarioVorm);
    return *this;
}

ILogDB& TLogDB::logCpfUsuarioVorm(const QString& ACpfUsuarioVorm) {
    contexto(QStringLiteral("SESSION_CPF"), ACpfUsuarioVorm);
    return *this;
}

ILogDB& TLogDB::logAddHeaderLog(const QString& ATexto) {
    contexto(QStringLiteral("SESSION_ADD_HEADER_LOG"), ATexto);
    return *this;
}

ILogDB& TLogDB::addTabelaIgnoraLog(const QString& ATabela) {
    listaIgnorados(ATabela.trimmed());
    return *this;
}

// A leading "-" marks a removal: "CADCLI" is sent as "-CADCLI". A blank name is sent as empty
// text, and a name that already starts with "-" sends nothing.
ILogDB& TLogDB::removeTabelaIgnoraLog(const QString& ATabela) {
    const QString tabela = ATabela.trimmed();
    if (tabela.isEmpty())
        listaIgnorados(QString(QLatin1String("")));
    else if (!tabela.startsWith(QLatin1Char('-')))
        listaIgnorados(QLatin1Char('-') + tabela);
    return *this;
}

ILogDB& TLogDB::addTextoLog(const QString& ATexto, int ADB) {
    return addTextoLog(ATexto, TAcaoLogDB::MSG, ADB);
}

// The empty table name given here ends as a null parameter in the overload below.
ILogDB& TLogDB::addTextoLog(const QString& ATexto, TAcaoLogDB AAcao, int ADB) {
    return addTextoLog(ATexto, AAcao, QString(), ADB);
}

// Blank text writes no entry. The table name is trimmed and put in upper case, so " cadcli " is
// logged as "CADCLI".
ILogDB& TLogDB::addTextoLog(const QString& ATexto, TAcaoLogDB AAcao, const QString& ATabela, int ADB) {
    const QString texto = ATexto.trimmed();
    if (texto.isEmpty() || !ativo())
        return *this;
    const QString tabela = ATabela.trimmed().toUpper();
    // The values must stay in the order of the names, since they are matched by position only.
    ExecutaComParametros(
        *FConexaoFD, QStringLiteral("EXECUTE PROCEDURE ADDLOG(:TEXTOLOG, :ACAO, :TABELA, :DB)"),
        {QStringLiteral("TEXTOLOG"), QStringLiteral("ACAO"), QStringLiteral("TABELA"), QStringLiteral("DB")},
        {texto, NomeAcaoLogDB(AAcao), tabela.isEmpty() ? QVariant() : QVariant(tabela), ADB});
    return *this;
}
