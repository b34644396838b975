/*
 * Runs a private Firebird server for tests, with its configuration, security database, locks and
 * data under one temporary root. The constructor finds the program, picks a port, prepares the
 * root with isql and starts the server, returning only when the port answers or a step fails.
 * After that criaBanco creates and fills databases and conecta opens them, both through the
 * server's address with this run's password. The port, the password and the root are shared by
 * these steps, so they must be set before the configuration is written.
 */
#include "support/ServidorFirebird.h"

#include "core/data/SqlScript.h"
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* const kBiblioteca = "/usr/lib/x86_64-linux-gnu/firebird/3.0";

// Tries one TCP connection to the loopback interface and drops it at once; it shows that the
// server listens, not that a login works.
bool aceitaConexao(int porta) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

} // namespace

QString ServidorFirebird::binario() {
    const QString env = qEnvironmentVariable("VORM_FIREBIRD_SERVER");
    // The environment variable comes first, so it can override an installed server; when unset it
    // is empty and skipped.
    for (const QString& c : {env, QStringLiteral("/usr/sbin/firebird"),
                             QStringLiteral("/usr/local/libexec/vorm-firebird/firebird")})
        if (!c.isEmpty() && QFileInfo(c).isExecutable())
            return c;
    return {};
}

int ServidorFirebird::portaLivre() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the system choose a free port, which getsockname then reads back. The socket is
    // closed before returning, so that the server can bind that number.
    a.sin_port = 0;
    socklen_t n = sizeof a;
    // Stays 0 when bind or getsockname fails, and the constructor stops on 0.
    int porta = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        porta = ntohs(a.sin_port);
    ::close(s);
    return porta;
}

QString ServidorFirebird::servidor() const {
    return QStringLiteral("127.0.0.1/%1").arg(m_porta);
}

QString ServidorFirebird::endereco(const QString& caminho) const {
    return servidor() + QLatin1Char(':') + caminho;
}

// Runs a script through the isql-fb program and reports success; on failure m_falha holds the
// reason. An empty `banco` starts it with no database, for a script that creates its own.
bool ServidorFirebird::isql(const QString& banco, const QString& script, const QStringList& extra) {
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (programa.isEmpty()) {
        m_falha = QStringLiteral("isql-fb não encontrado (pacote firebird3.0-utils)");
        return false;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points isql at the private root, so it reads the firebird.conf written there and not the
    // installed one. The lock and temporary folders match those the server gets later.
    env.insert(QStringLiteral("FIREBIRD"), m_raiz.path());
    env.insert(QStringLiteral("FIREBIRD_LOCK"), m_raiz.filePath(QStringLiteral("lock")));
    env.insert(QStringLiteral("FIREBIRD_TMP"), m_raiz.filePath(QStringLiteral("tmp")));
    p.setProcessEnvironment(env);
    p.start(programa, QStringList{QStringLiteral("-q")} + extra +
                          (banco.isEmpty() ? QStringList{} : QStringList{banco}));
    p.write(script.toUtf8());
    // Closing the input marks the end of the script; without it isql would wait for more until the
    // timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
        p.kill();
        m_falha = QStringLiteral("isql-fb falhou: ") +
                  QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
        return false;
    }
    // A zero exit code is not enough: text on the error stream also counts as failure.
    const QByteArray saida = p.readAllStandardError();
    if (!saida.trimmed().isEmpty()) {
        m_falha = QStringLiteral("isql-fb: ") + QString::fromLocal8Bit(saida);
        return false;
    }
    return true;
}

// Builds the root in the order its users need: folders and engine files, then the configuration,
// then the security database, which isql creates by reading that configuration. It runs before the
// server starts.
bool ServidorFirebird::prepara() {
    if (!m_raiz.isValid()) {
        m_falha = QStringLiteral("pasta temporária não criada");
        return false;
    }
    QDir raiz(m_raiz.path());
    raiz.mkpath(QStringLiteral("lock"));
    raiz.mkpath(QStringLiteral("tmp"));
    raiz.mkpath(QStringLiteral("dados"));
    // The engine's plugins and messages come from the installed engine. The character sets'
    // library must be a real file under this root: the engine refuses it through a link.
    for (const char* item : {"plugins", "UDF", "firebird.msg", "plugins.conf"}) {
        // Items the installed engine lacks are skipped, so no dangling link is left in the root.
        const QString origem = QStringLiteral("%1/%2").arg(QLatin1String(kBiblioteca), QLatin1String(item));
        if (QFileInfo::exists(origem))
            QFile::link(origem, raiz.filePath(QLatin1String(item)));
    }
    raiz.mkpath(QStringLiteral("intl"));
    QFile::copy(QStringLiteral("%1/intl/libfbintl.so").arg(QLatin1String(kBiblioteca)),
                raiz.filePath(QStringLiteral("intl/libfbintl.so")));
    const QString seguranca = raiz.filePath(QStringLiteral("security3.fdb"));
    QFile conf(raiz.filePath(QStringLiteral("firebird.conf")));
    if (!conf.open(QIODevice::WriteOnly)) {
        m_falha = QStringLiteral("firebird.conf não gravado");
        return false;
    }
    // The port replaces %1 in two places: port 40001 also gives the IPC name vorm_teste_40001,
    // which keeps servers running side by side apart. SecurityDatabase must name the file that the
    // isql calls below create, and Srp is set for server, client and user manager alike because
    // the administrator is created with that plugin.
    conf.write(QStringLiteral("RemoteServicePort = %1\n"
                              "RemoteBindAddress = 127.0.0.1\n"
                              "SecurityDatabase = %2\n"
                              "ServerMode = Super\n"
                              "AuthServer = Srp\n"
                              "AuthClient = Srp\n"
                              "UserManager = Srp\n"
                              "WireCrypt = Enabled\n"
                              "IpcName = vorm_teste_%1\n"
                              "DatabaseAccess = Full\n")
                   .arg(m_porta)
                   .arg(seguranca)
                   .toUtf8());
    conf.close();
    QFile aliases(raiz.filePath(QStringLiteral("databases.conf")));
    aliases.open(QIODevice::WriteOnly);
    // The alias leads to the same file as SecurityDatabase, so both names reach one security
    // database.
    aliases.write(("security.db = " + seguranca + "\n").toUtf8());
    aliases.close();
    // The security database holds the administrator with this run's password only.
    return isql(QString(), QStringLiteral("create database '%1' user SYSDBA;\n").arg(seguranca)) &&
           isql(seguranca,
                QStringLiteral("create user SYSDBA password '%1' using plugin Srp;\ncommit;\n").arg(m_senha),
                {QStringLiteral("-user"), QStringLiteral("SYSDBA")});
}

ServidorFirebird::ServidorFirebird() {
    // The letter t and eight digits, padded with zeros: 4211 gives t00004211. Having no quote, it
    // fits between the quotes of the create user statement.
    m_senha = QStringLiteral("t%1").arg(QRandomGenerator::global()->generate() % 100000000u, 8, 10,
                                        QLatin1Char('0'));
    const QString programa = binario();
    if (programa.isEmpty()) {
        m_falha = QStringLiteral("servidor Firebird não encontrado (scripts/install-deps.sh o instala)");
        return;
    }
    m_porta = portaLivre();
    if (m_porta == 0 || !prepara())
        return;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), m_raiz.path());
    env.insert(QStringLiteral("FIREBIRD_LOCK"), m_raiz.filePath(QStringLiteral("lock")));
    env.insert(QStringLiteral("FIREBIRD_TMP"), m_raiz.filePath(QStringLiteral("tmp")));
    m_processo.setProcessEnvironment(env);
    m_processo.setWorkingDirectory(m_raiz.path());
    // Both output streams go to servidor.log, which is read back if the server never answers.
    m_processo.setProcessChannelMode(QProcess::MergedChannels);
    m_processo.setStandardOutputFile(m_raiz.filePath(QStringLiteral("servidor.log")));
    // Gone with the test process, whatever way that ends.
    m_processo.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_processo.start(programa, {});
    // This only confirms that the process exists; the loop below waits until it accepts
    // connections.
    if (!m_processo.waitForStarted(5000)) {
        m_falha = QStringLiteral("servidor não iniciou: ") + m_processo.errorString();
        return;
    }
    QElapsedTimer t;
    t.start();
    while (!aceitaConexao(m_porta)) {
        // Stops early if the process has ended, and otherwise after ten seconds; the log then goes
        // into the message.
        if (m_processo.state() != QProcess::Running || t.elapsed() > 10000) {
            QFile log(m_raiz.filePath(QStringLiteral("servidor.log")));
            log.open(QIODevice::ReadOnly);
            m_falha = QStringLiteral("servidor não atendeu na porta %1: %2")
                          .arg(m_porta)
                          .arg(QString::fromLocal8Bit(log.readAll()));
            return;
        }
        QThread::msleep(20);
    }
}

ServidorFirebird::~ServidorFirebird() {
    // Covers a server that was never started, after an early return of the constructor, and one
    // that has already ended.
    if (m_processo.state() == QProcess::NotRunning)
        return;
    // Nothing of a test server needs keeping: it is stopped at once.
    m_processo.kill();
    // Waits for the process to end before the members are destroyed.
    m_processo.waitForFinished(5000);
}

std::unique_ptr<TFDConnection> ServidorFirebird::conecta(const QString& caminho) const {
    auto c = std::make_unique<TFDConnection>();
    c->DatabaseName = endereco(caminho);
    c->UserName = usuario();
    c->Password = m_senha;
    c->Open();
    return c;
}

// Creates a database under the root's dados folder, runs the schema scripts and then `script`, and
// returns the plain path, without the server prefix, as conecta expects it.
QString ServidorFirebird::criaBanco(const QString& relativo, const QStringList& pastasDdl,
                                    const QString& script) const {
    const QString caminho = QDir(m_raiz.filePath(QStringLiteral("dados"))).filePath(relativo);
    // `relativo` may contain subfolders, which must exist before the server creates the file.
    QDir().mkpath(QFileInfo(caminho).path());
    TFDConnection::CreateDatabase(endereco(caminho), usuario(), m_senha);
    auto c = conecta(caminho);
    // Folders run in the order given and the files of each by name, so names must put a table
    // before what depends on it.
    for (const QString& pasta : pastasDdl) {
        QDir dir(QDir(TempDatabase::dbSourceDir()).filePath(pasta));
        for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile arquivo(dir.filePath(f));
            arquivo.open(QIODevice::ReadOnly);
            RunSqlScript(*c, QString::fromUtf8(arquivo.readAll()));
        }
    }
    // Runs last because its statements may need the tables the folders created.
    if (!script.isEmpty())
        RunSqlScript(*c, script);
    // The database is left with no connection from here; callers open their own with conecta.
    c->Close();
    return caminho;
}
