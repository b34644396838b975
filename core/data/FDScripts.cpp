/*
 * Runs maintenance on one Firebird database along two paths. Scripts and monitoring queries go
 * through the object's own connection, while backup, restore, sweep, validation and version
 * requests go to the service manager, attached anew for each call. setParamsConfig feeds both: it
 * splits the configured text into server, port and database for the services and copies the whole
 * text and the account to the connection, so it has to run again after a change to _paramsConfig.
 * A service request is built as a parameter block, started by executaServico and read line by line
 * until the server has no more output. Script and service errors gather in one text per kind of
 * work; service failures are also raised, while execScripts answers false.
 */
#include "core/data/FDScripts.h"

#include "core/data/DatabaseError.h"
#include "core/data/FbClient.h"
#include "core/data/LogDB.h"
#include "core/data/SqlScript.h"
#include "core/data/WorkFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <ibase.h>

#include <cstdio>

using namespace Firebird;

namespace {

// Builds one parameter block for the service manager. A start block must receive its action tag
// first, because the engine reads the tags after it according to that action. Each call checks its
// own status, so a rejected tag raises at once instead of giving an incomplete block.
struct Spb {
    FbClient::Xpb b;
    explicit Spb(unsigned kind) {
        FbClient::Status st;
        b.reset(FbClient::util()->getXpbBuilder(st.get(), kind, nullptr, 0));
        st.check();
    }
    void tag(unsigned char t) {
        FbClient::Status st;
        b->insertTag(st.get(), t);
        st.check();
    }
    void texto(unsigned char t, const QString& v) {
        FbClient::Status st;
        b->insertString(st.get(), t, v.toUtf8().constData());
        st.check();
    }
    void inteiro(unsigned char t, int v) {
        FbClient::Status st;
        b->insertInt(st.get(), t, v);
        st.check();
    }
    // Returns a deep copy: the pointer from getBuffer belongs to the builder, and the copy can
    // outlive it.
    QByteArray bytes() {
        FbClient::Status st;
        const unsigned n = b->getBufferLength(st.get());
        const unsigned char* p = b->getBuffer(st.get());
        st.check();
        return QByteArray(reinterpret_cast<const char*>(p), int(n));
    }
};

// The service manager attached with an account; detached when it goes.
class ServiceManager {
public:
    ServiceManager(const QString& nome, const QString& usuario, const QString& senha) {
        Spb spb(IXpbBuilder::SPB_ATTACH);
        spb.texto(isc_spb_user_name, usuario);
        spb.texto(isc_spb_password, senha);
        const QByteArray b = spb.bytes();
        FbClient::Status st;
        m_svc.reset(FbClient::provider()->attachServiceManager(
            st.get(), nome.toUtf8().constData(), unsigned(b.size()),
            reinterpret_cast<const unsigned char*>(b.constData())));
        st.check();
    }
    IService* operator->() { return m_svc.get(); }

    // One query of information items; the raw answer.
    QByteArray consulta(const QByteArray& itens) {
        QByteArray buf(16000, '\0');
        FbClient::Status st;
        m_svc->query(st.get(), 0, nullptr, unsigned(itens.size()),
                     reinterpret_cast<const unsigned char*>(itens.constData()), unsigned(buf.size()),
                     reinterpret_cast<unsigned char*>(buf.data()));
        st.check();
        return buf;
    }
    // The text answered to one item that answers a text (version, folder).
    QString textoInfo(unsigned char item) {
        const QByteArray buf = consulta(QByteArray(1, char(item)));
        const auto* p = reinterpret_cast<const unsigned char*>(buf.constData());
        if (p[0] != item)
            return {};
        const int n = int(isc_portable_integer(p + 1, 2));
        return QString::fromUtf8(buf.constData() + 3, n);
    }

private:
    FbClient::Service m_svc;
};

QString senhaAdministradorPadrao() {
    const QString v = LeVariavelAmbiente(QStringLiteral("VORM_SENHA_ADMIN_FB"));
    return v.isEmpty() ? QStringLiteral("rubyplank") : v;
}

// EDatabaseError hands over its text as a QString; other exceptions have what() read as UTF-8.
QString mensagemDe(const std::exception& e) {
    if (const auto* db = dynamic_cast<const EDatabaseError*>(&e))
        return db->message();
    return QString::fromStdString(e.what());
}

} // namespace

TFDScripts::TFDScripts() : _qrConsulta(&m_conexao), _qrAux(&m_conexao) {
    // applicationDirPath needs a running application object, so without one ClientLib stays empty.
    if (QCoreApplication::instance())
        _paramsConfig.ClientLib = QCoreApplication::applicationDirPath() + QStringLiteral("/fbclient.dll");
    _paramsConfig.Default_Password = senhaAdministradorPadrao();
    m_conexao.Name = QStringLiteral("FDScripts");
    setParamsConfig();
}

// An exception leaving a destructor can end the program, so a failed close is swallowed here.
TFDScripts::~TFDScripts() {
    try {
        m_conexao.Close();
    } catch (...) {
    }
}

// A blank text leaves vServer, vPort and vDatabase as they were but still blanks the connection's
// database name. The connection ends up closed, and the new values take effect at its next
// opening.
void TFDScripts::setParamsConfig() {
    const QString s = _paramsConfig.Server_Port_Database;
    if (!s.trimmed().isEmpty()) {
        // A backslash marks a Windows path, whose drive letter brings a colon of its own.
        // "C:\dados\a.fdb" has one colon and is a database alone; "srv/3051:C:\dados\a.fdb" has
        // two and is split. Without a backslash, exactly one colon splits, as in
        // "srv/3051:/dados/a.fdb".
        const int doisPontos = int(s.count(QLatin1Char(':')));
        const bool windows = s.contains(QLatin1Char('\\'));
        const bool divide = windows ? doisPontos >= 2 : doisPontos == 1;
        if (!divide) {
            // A database alone opens in-process, as the data layer does: no server to ask.
            vServer.clear();
            vDatabase = s;
        } else {
            // "server/port:database"; on this platform the database itself may hold "/", so the
            // server part is what comes before the first ":".
            const int dp = int(s.indexOf(QLatin1Char(':')));
            const QString servidor = s.left(dp);
            const int barra = int(servidor.indexOf(QLatin1Char('/')));
            vServer = (barra < 0 ? servidor : servidor.left(barra)).trimmed();
            // "srv/3051" gives server "srv" and port "3051". A server named without a port keeps
            // whatever vPort already holds, which is 3050 in a new object.
            if (barra >= 0)
                vPort = servidor.mid(barra + 1).trimmed();
            vDatabase = s.mid(dp + 1).trimmed();
        }
    }
    m_conexao.Close();
    m_conexao.DatabaseName = s;
    m_conexao.UserName = _paramsConfig.User_Name;
    m_conexao.Password = _paramsConfig.Password;
    m_conexao.CharacterSet = _paramsConfig.DefaultCharacter;
}

// Closes first, so that the test is a real attachment with the current settings and not one left
// from before. On success the connection stays open, and getVrsDB and getListaProcessosConectados
// rely on that. On failure it is closed, and the error is raised again only if asked for.
bool TFDScripts::testCnx(bool vMsgError) {
    try {
        m_conexao.Close();
        m_conexao.Open();
        return true;
    } catch (...) {
        m_conexao.Close();
        if (vMsgError)
            throw;
        return false;
    }
}

void TFDScripts::closeCnx() {
    m_conexao.Close();
}

// Joins messages with a carriage return, so "a" then "b" gives "a\rb". A blank message adds
// neither text nor separator.
void TFDScripts::acrescenta(QString& texto, const QString& mais) {
    if (mais.trimmed().isEmpty())
        return;
    if (!texto.isEmpty())
        texto += QLatin1Char('\r');
    texto += mais;
}

// Statement errors are caught inside the loop and numbered by line; the outer handler takes what
// stops the whole script, such as a failed opening. Without usaTransaction the result is true even
// when statements failed, so the caller has to look at pErrorScriptExec as well.
bool TFDScripts::execScripts(const QString& _sqls, int _nroScript, bool usaTransaction, bool logLigado,
                             const QString& logUsuarioSistema) {
    if (_sqls.trimmed().isEmpty())
        return true;
    FNroScriptExec = _nroScript;
    FScriptExec = _sqls;
    pErrorScriptExec.clear();
    try {
        if (!m_conexao.Connected())
            m_conexao.Open();
        // Both audit-log settings are optional to the script: if either call fails, the script
        // still runs and nothing is added to the error text.
        if (!logUsuarioSistema.trimmed().isEmpty()) {
            try {
                TLogDB::GetInstance(&m_conexao)->iniciaLog().logNomeUsuarioVorm(logUsuarioSistema);
            } catch (...) {
            }
        }
        if (!logLigado) {
            try {
                TLogDB::GetInstance(&m_conexao)->logDesligado();
            } catch (...) {
            }
        }
        // A transaction that is already open is taken over rather than started twice; the commit
        // or rollback at the end then covers its earlier work too.
        if (usaTransaction && !m_conexao.InTransaction())
            m_conexao.StartTransaction();
        int erros = 0;
        static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                               QRegularExpression::CaseInsensitiveOption);
        // Each search starts one character after the previous match, so a statement that occurs
        // twice is found at its second place the second time. Only the first 40 characters are
        // compared. With two line breaks before the match the line is 3; a statement not found
        // gets 0, and its message carries no line.
        qsizetype procura = 0;
        for (const QString& comando : SplitSqlScript(_sqls)) {
            // The line the statement starts on, so that the user finds what failed.
            const qsizetype pos = _sqls.indexOf(comando.trimmed().left(40), procura);
            if (pos >= 0)
                procura = pos + 1;
            const int linha = pos < 0 ? 0 : int(_sqls.left(pos).count(QLatin1Char('\n'))) + 1;
            try {
                // The script ends its own transactions where it says so.
                if (commit.match(comando.trimmed()).hasMatch()) {
                    if (m_conexao.InTransaction())
                        m_conexao.Commit();
                    if (usaTransaction)
                        m_conexao.StartTransaction();
                    continue;
                }
                TFDQuery q(&m_conexao);
                // Must come before ExecSQL, which sets the text and rebuilds the parameter list
                // under this flag; otherwise a ":NAME" inside a procedure body would be taken for
                // a parameter without a value.
                q.setParamCheck(false);
                q.ExecSQL(comando);
            } catch (const std::exception& e) {
                ++erros;
                acrescenta(pErrorScriptExec,
                           (linha > 0 ? QStringLiteral("Linha %1: ").arg(linha) : QString()) + mensagemDe(e));
            }
        }
        // Caught by this method's own handler, which adds the "Erro script" line after the
        // statement errors, rolls back and answers false.
        if (usaTransaction && m_conexao.InTransaction()) {
            if (erros > 0)
                throw EDatabaseError(QStringLiteral("Erro script %1").arg(_nroScript));
            m_conexao.Commit();
        }
        return true;
    } catch (const std::exception& e) {
        acrescenta(pErrorScriptExec, mensagemDe(e));
        if (usaTransaction && m_conexao.InTransaction()) {
            try {
                m_conexao.Rollback();
            } catch (...) {
            }
        }
        return false;
    }
}

// With no server the bare name reaches the service manager in-process; otherwise the result looks
// like "localhost/3050:service_mgr".
QString TFDScripts::nomeServiceManager() const {
    if (vServer.trimmed().isEmpty())
        return QStringLiteral("service_mgr");
    return vServer + QLatin1Char('/') + vPort + QStringLiteral(":service_mgr");
}

QString TFDScripts::LinhaProgresso(const QString& linha, bool mostraUsuario) const {
    QString l = linha;
    // Masks the working account and the administrator's, matching case exactly: "SYSDBA" becomes
    // "*****". An empty name is skipped because replacing an empty string would insert the mask at
    // every position.
    if (!mostraUsuario) {
        for (const QString& nome : {_paramsConfig.User_Name, _paramsConfig.Default_User_Name})
            if (!nome.isEmpty())
                l.replace(nome, QStringLiteral("*****"), Qt::CaseSensitive);
    }
    return l;
}

// Returns only when the service has ended, and closes the service attachment on the way out. An
// error is written to the text of its kind and raised again, so callers can clean up their files.
void TFDScripts::executaServico(Servico tipo, const QByteArray& spbStart, bool mostraUsuario,
                                QStringList* linhas) {
    QString& erro = tipo == Servico::Backup    ? pErrorBackupExec
                    : tipo == Servico::Restore ? pErrorRestoreExec
                                               : pErrorValidateExec;
    // Validation needs the database to itself: our own attachment would be in its way.
    if (tipo == Servico::Validacao)
        m_conexao.Close();
    try {
        ServiceManager svc(nomeServiceManager(), _paramsConfig.User_Name, _paramsConfig.Password);
        {
            FbClient::Status st;
            svc->start(st.get(), unsigned(spbStart.size()),
                       reinterpret_cast<const unsigned char*>(spbStart.constData()));
            st.check();
        }
        // Each query asks for one line of output; another item or a zero length means the service
        // has finished. The loop runs even when there is no list to fill, because reading to the
        // end is what makes this call wait, and the callers rename files straight after it. Lines
        // that are blank once trimmed are dropped without ending the loop.
        const QByteArray item(1, char(isc_info_svc_line));
        for (;;) {
            const QByteArray buf = svc.consulta(item);
            const auto* p = reinterpret_cast<const unsigned char*>(buf.constData());
            if (p[0] != isc_info_svc_line)
                break;
            const int n = int(isc_portable_integer(p + 1, 2));
            if (n == 0)
                break;
            const QString linha = QString::fromUtf8(buf.constData() + 3, n).trimmed();
            if (linhas && !linha.isEmpty())
                linhas->append(LinhaProgresso(linha, mostraUsuario));
        }
    } catch (const std::exception& e) {
        acrescenta(erro, mensagemDe(e));
        throw;
    }
}

// Answers false only for a blank path; every other failure is raised.
bool TFDScripts::execBackup(const QString& pathBackupFile, bool showUserNameMsgProgress,
                            QStringList* vMemoLines) {
    pErrorBackupExec.clear();
    if (pathBackupFile.trimmed().isEmpty())
        return false;
    const QString destino = pathBackupFile.trimmed();
    // Written under a temporary name when the target's folder is visible from here.
    const QFileInfo fi(destino);
    const bool local = fi.dir().exists();
    const QString parcial = local ? destino + QStringLiteral(".parcial") : destino;
    // Removes what an interrupted run may have left, so that the later existence test speaks of
    // this run alone.
    if (local)
        QFile::remove(parcial);
    Spb spb(IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_backup);
    spb.texto(isc_spb_dbname, vDatabase);
    spb.texto(isc_spb_bkp_file, parcial);
    spb.tag(isc_spb_verbose);
    try {
        executaServico(Servico::Backup, spb.bytes(), showUserNameMsgProgress, vMemoLines);
        if (local) {
            // The folder may exist here while the server writes to a disk of its own machine under
            // the same path. No partial file appears here then, and the backup is reported as
            // failed.
            if (!QFile::exists(parcial))
                throw EDatabaseError(QStringLiteral("O servidor não gravou a cópia de segurança: ") +
                                     destino);
            // std::rename replaces an existing file in one step on POSIX systems, where
            // QFile::rename would refuse to. The partial file sits in the target's folder, so the
            // move stays within one file system.
            if (std::rename(QFile::encodeName(parcial).constData(), QFile::encodeName(destino).constData()) !=
                0)
                throw EDatabaseError(QStringLiteral("Não foi possível gravar a cópia de segurança: ") +
                                     destino);
        }
    } catch (...) {
        if (local)
            QFile::remove(parcial);
        throw;
    }
    return true;
}

// When the database's folder is not visible from here, there is no temporary copy: the server
// restores straight over vDatabase. The replace option is what lets it overwrite an existing file.
bool TFDScripts::execRestore(const QString& pathBackupFile, bool showUserNameMsgProgress,
                             QStringList* vMemoLines) {
    pErrorRestoreExec.clear();
    if (pathBackupFile.trimmed().isEmpty())
        return false;
    const bool local = QFileInfo(vDatabase).dir().exists();
    const QString alvo = local ? vDatabase + QStringLiteral(".restaurando") : vDatabase;
    if (local)
        QFile::remove(alvo);
    Spb spb(IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_restore);
    spb.texto(isc_spb_bkp_file, pathBackupFile.trimmed());
    spb.texto(isc_spb_dbname, alvo);
    spb.inteiro(isc_spb_options, isc_spb_res_replace | isc_spb_res_use_all_space);
    // The leading zero turns a blank setting into 0, and then no page size is sent and the
    // backup's own applies. "8192" becomes "08192", read as 8192; text that is not a number also
    // gives 0.
    const int pagina = (QStringLiteral("0") + _paramsConfig.PageSize.trimmed()).toInt();
    if (pagina > 0)
        spb.inteiro(isc_spb_res_page_size, pagina);
    spb.tag(isc_spb_verbose);
    // Our own attachment must be gone before the file is replaced; one left open would go on
    // working on the old file after the rename.
    m_conexao.Close();
    try {
        executaServico(Servico::Restore, spb.bytes(), showUserNameMsgProgress, vMemoLines);
        if (local &&
            std::rename(QFile::encodeName(alvo).constData(), QFile::encodeName(vDatabase).constData()) != 0)
            throw EDatabaseError(QStringLiteral("Não foi possível substituir o banco de dados: ") +
                                 vDatabase);
    } catch (...) {
        if (local)
            QFile::remove(alvo);
        throw;
    }
    return true;
}

// Shares pErrorValidateExec and the validation kind with execAnalyze, so each clears the other's
// last error and both leave the connection closed.
bool TFDScripts::execSweep(bool showUserNameMsgProgress, QStringList* vMemoLines) {
    pErrorValidateExec.clear();
    Spb spb(IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_repair);
    spb.texto(isc_spb_dbname, vDatabase);
    spb.inteiro(isc_spb_options, isc_spb_rpr_sweep_db);
    executaServico(Servico::Validacao, spb.bytes(), showUserNameMsgProgress, vMemoLines);
    return true;
}

bool TFDScripts::execAnalyze(bool showUserNameMsgProgress, QStringList* vMemoLines) {
    pErrorValidateExec.clear();
    Spb spb(IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_repair);
    spb.texto(isc_spb_dbname, vDatabase);
    // The full option takes the check beyond page structures down to records. A true result says
    // that the service ran to its end; what it reported is in vMemoLines.
    spb.inteiro(isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full);
    executaServico(Servico::Validacao, spb.bytes(), showUserNameMsgProgress, vMemoLines);
    return true;
}

// Asks with the administrator's account, unlike getVrsFD, which uses the working one. Failure to
// attach is raised.
QString TFDScripts::getCaminhoFD() {
    ServiceManager svc(nomeServiceManager(), _paramsConfig.Default_User_Name, _paramsConfig.Default_Password);
    return svc.textoInfo(isc_info_svc_get_env);
}

void TFDScripts::FamiliaServidor(const QString& versao, TGetParams& p) {
    static const struct {
        const char *familia, *sigla, *cliente;
    } familias[] = {
        {"FireBird 1.0", "FB10", ""},
        {"FireBird 1.5", "FB15", ""},
        {"FireBird 2.0", "FB20", ""},
        {"FireBird 2.1", "FB21", ""},
        {"FireBird 2.5", "FB25", "2.5.9.27139"},
        {"FireBird 3.0", "FB30", ""},
        {"FireBird 4.0", "FB40", ""},
        {"FireBird 5.0", "FB50", "5.0.0.0"},
    };
    for (const auto& f : familias) {
        if (!versao.contains(QLatin1String(f.familia), Qt::CaseInsensitive))
            continue;
        p.GetDescFD = QString::fromLatin1(f.familia);
        p.GetSiglaFD = QString::fromLatin1(f.sigla);
        p.GetVrsFBClientRequired = QString::fromLatin1(f.cliente);
        if (p.GetSiglaFD == u"FB50" && versao.contains(QLatin1String("5."))) {
            const QString resto = versao.mid(versao.indexOf(QLatin1String("5.")));
            p.GetVrsFBClientRequired = resto.section(QLatin1Char(' '), 0, 0);
        }
        return;
    }
    // An unknown server takes the on-disk structure as its description and code. GetODS is filled
    // by getVrsDB, so these stay empty unless that ran before.
    p.GetDescFD = p.GetODS;
    p.GetSiglaFD = p.GetODS;
    p.GetVrsFBClientRequired.clear();
}

// Compares the whole text, so "11.2" gives "FireBird 2.5" and "FB25". A number not in the table is
// kept as its own code, and described as "FireBird OSD " plus the number.
void TFDScripts::FamiliaODS(const QString& ods, TGetParams& p) {
    static const struct {
        const char *ods, *familia, *sigla;
    } tabela[] = {
        {"10.0", "FireBird 1.0", "FB10"}, {"10.1", "FireBird 1.5", "FB15"}, {"11.0", "FireBird 2.0", "FB20"},
        {"11.1", "FireBird 2.1", "FB21"}, {"11.2", "FireBird 2.5", "FB25"}, {"12.2", "FireBird 3.0", "FB30"},
        {"13.0", "FireBird 4.0", "FB40"}, {"13.1", "FireBird 5.0", "FB50"},
    };
    p.GetODS = ods;
    for (const auto& t : tabela)
        if (ods == QLatin1String(t.ods)) {
            p.GetDescODS = QString::fromLatin1(t.familia);
            p.GetSiglaODS = QString::fromLatin1(t.sigla);
            return;
        }
    p.GetDescODS = QStringLiteral("FireBird OSD ") + ods;
    p.GetSiglaODS = ods;
}

// The fields are cleared first, so a failed attachment leaves no values from an earlier server.
// Without a user name the server is not contacted and the result is empty.
QString TFDScripts::getVrsFD() {
    _getParams.GetFD.clear();
    _getParams.GetDescFD.clear();
    _getParams.GetSiglaFD.clear();
    _getParams.GetVrsFBClientRequired.clear();
    if (_paramsConfig.User_Name.trimmed().isEmpty())
        return {};
    ServiceManager svc(nomeServiceManager(), _paramsConfig.User_Name, _paramsConfig.Password);
    _getParams.GetFD = svc.textoInfo(isc_info_svc_server_version);
    FamiliaServidor(_getParams.GetFD, _getParams);
    return _getParams.GetFD;
}

QString TFDScripts::getVrsDB() {
    _getParams.GetODS.clear();
    _getParams.GetDescODS.clear();
    _getParams.GetSiglaODS.clear();
    _getParams.GetPageSize.clear();
    _getParams.GetDescPageSize.clear();
    testCnx(true);
    try {
        _qrConsulta.Close();
        _qrConsulta.Open(QStringLiteral("SELECT I.MON$ODS_MAJOR AS ODS_MAJOR, I.MON$ODS_MINOR AS ODS_MINOR, "
                                        "I.MON$PAGE_SIZE AS PAGE_SIZE FROM MON$DATABASE I"));
    } catch (const std::exception&) {
        // A server without the monitoring tables fails both queries. That double failure is not
        // raised but read as structure 10.1 with pages of 4096, so the answer is "FireBird 1.5".
        try {
            _qrConsulta.Open(QStringLiteral("SELECT * FROM MON$DATABASE"));
        } catch (const std::exception&) {
            FamiliaODS(QStringLiteral("10.1"), _getParams);
            _getParams.GetPageSize = QStringLiteral("4096");
            _getParams.GetDescPageSize = QStringLiteral("Pag. 4096");
            return _getParams.GetDescODS;
        }
    }
    const QString ods = _qrConsulta.FieldByName("ODS_MAJOR").AsString() + QLatin1Char('.') +
                        _qrConsulta.FieldByName("ODS_MINOR").AsString();
    _getParams.GetPageSize = _qrConsulta.FieldByName("PAGE_SIZE").AsString();
    if (!_getParams.GetPageSize.trimmed().isEmpty())
        _getParams.GetDescPageSize = QStringLiteral("Pag. ") + _getParams.GetPageSize;
    _qrConsulta.Close();
    FamiliaODS(ods, _getParams);
    return _getParams.GetDescODS;
}

QString TFDScripts::getListaProcessosConectados() {
    // The monitoring tables keep one snapshot for a whole transaction; reconnecting gives a
    // current list.
    testCnx(true);
    // The suite's own programs: the main program, its script tool and this module. The
    // engine's own attachments (garbage collector, cache writer) are no processes of anyone.
    const QStringList programas{QStringLiteral("vorm8"), QStringLiteral("vormscript"), NomeExecutavel()};
    QStringList exclusoes;
    // Each program gets a parameter numbered by the values collected so far, P0, P1 and P2,
    // matched again by index further down. The CAST gives the parameter a type, which the engine
    // cannot infer inside LOWER.
    QVariantList valores;
    for (const QString& p : programas) {
        exclusoes << QStringLiteral("POSITION(LOWER(CAST(:P%1 AS VARCHAR(255))) IN "
                                    "LOWER(COALESCE(A.MON$REMOTE_PROCESS, ''))) > 0")
                         .arg(valores.size());
        valores << p;
    }
    // Drops the port: in "host/41234" the slash is at position 5, so 4 characters remain. Ports
    // differ between attachments, and with them DISTINCT would not merge one machine's rows, nor
    // would the comparison with our own address match. COALESCE keeps a null address from making
    // the condition unknown and losing the row.
    const QString endereco = QStringLiteral(
        "TRIM(CASE WHEN POSITION('/' IN COALESCE(A.MON$REMOTE_ADDRESS, '')) > 0 "
        "THEN SUBSTRING(A.MON$REMOTE_ADDRESS FROM 1 FOR POSITION('/' IN A.MON$REMOTE_ADDRESS) - 1) "
        "ELSE COALESCE(A.MON$REMOTE_ADDRESS, '') END)");
    // The same expression under alias M, so that the subquery reads our own attachment and not the
    // outer row.
    const QString meuEndereco = QString(endereco).replace(QStringLiteral("A.MON$"), QStringLiteral("M.MON$"));
    // Leaves out an attachment only when it comes from our address and runs one of the listed
    // programs; the same program on another machine is shown.
    const QString sql =
        QStringLiteral("SELECT FIRST 20 DISTINCT ") + endereco +
        QStringLiteral(
            " AS ENDERECO, COALESCE(A.MON$REMOTE_PROCESS, '') AS PROCESSO FROM MON$ATTACHMENTS A "
            "WHERE A.MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND A.MON$SYSTEM_FLAG = 0 AND NOT (") +
        endereco + QStringLiteral(" = (SELECT ") + meuEndereco +
        QStringLiteral(" FROM MON$ATTACHMENTS M WHERE M.MON$ATTACHMENT_ID = CURRENT_CONNECTION) AND (") +
        exclusoes.join(QStringLiteral(" OR ")) + QStringLiteral(")) ORDER BY 2, 1");
    QStringList linhas;
    try {
        _qrConsulta.Close();
        _qrConsulta.setSQL(sql);
        for (int i = 0; i < valores.size(); ++i)
            _qrConsulta.ParamByName(QStringLiteral("P%1").arg(i)).setValue(valores[i]);
        _qrConsulta.Open();
        for (; !_qrConsulta.Eof(); _qrConsulta.Next())
            linhas << (_qrConsulta.FieldByName("ENDERECO").AsString() + QLatin1Char(' ') +
                       _qrConsulta.FieldByName("PROCESSO").AsString())
                          .trimmed();
        _qrConsulta.Close();
    } catch (...) {
        _qrConsulta.Close();
        throw;
    }
    QString texto;
    for (const QString& l : linhas)
        texto += l + QLatin1Char('\r');
    // The query stops at 20 rows, so a full list may be cut short and ends with "...".
    if (linhas.size() == 20)
        texto += QStringLiteral("...");
    return texto;
}

// False means the user list came back empty. When the account already exists nothing is changed,
// its password included.
bool TFDScripts::verifFD_addUsrDB() {
    // The server's user list is read and kept with the administrator's account.
    TFDConnection adm;
    adm.DatabaseName = m_conexao.DatabaseName;
    adm.UserName = _paramsConfig.Default_User_Name;
    adm.Password = _paramsConfig.Default_Password;
    adm.CharacterSet = _paramsConfig.DefaultCharacter;
    adm.Open();
    TFDQuery q(&adm);
    q.Open(QStringLiteral("SELECT TRIM(SEC$USER_NAME) AS USERNAME FROM SEC$USERS"));
    if (q.IsEmpty())
        return false;
    // Names are stored in upper case unless quoted at creation, hence the upper-case search here
    // and the upper-case name in CREATE USER; the TRIM in the query removes the padding that would
    // defeat the comparison.
    const bool existe = q.Locate(QStringLiteral("USERNAME"), _paramsConfig.User_Name.toUpper());
    q.Close();
    if (!existe) {
        // User names and passwords cannot be parameters of CREATE USER: quoted, inner quotes doubled.
        QString nome = _paramsConfig.User_Name;
        QString senha = _paramsConfig.Password;
        nome.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        senha.replace(QLatin1Char('\''), QStringLiteral("''"));
        // Keeps a colon inside the password from being read as the start of a parameter.
        q.setParamCheck(false);
        q.ExecSQL(QStringLiteral("CREATE USER \"") + nome.toUpper() + QStringLiteral("\" PASSWORD '") +
                  senha + QStringLiteral("' FIRSTNAME '' MIDDLENAME '' LASTNAME ''"));
    }
    adm.Close();
    return true;
}
