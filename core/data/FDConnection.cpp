/*
 * Manages attachments and transactions of a Firebird database, with ways to cancel a running
 * statement or give up on a server that does not answer. Open makes an attachment, or takes one
 * from a pool keyed by the login settings, and publishes it in the connection's Canal, through
 * which other threads cancel. A statement gets its transaction from transactionForStatement and
 * hands it back through statementDone, which ends an auto-started one. Close ends the transactions
 * and detaches on a helper thread with a time limit; on a time-out the helper keeps what it holds
 * and the loss is recorded. TransactionGuard and StatementDeadline build on these calls to bound a
 * unit of work and its waiting time.
 */
#include "core/data/FDConnection.h"

#include "core/data/DatabaseError.h"
#include "core/data/FbClient.h"
#include "core/data/Interrupcao.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <thread>
#include <vector>

#include <iberror.h>

using namespace Firebird;

// What another thread needs to cancel a connection's statement: its attachment, with a reference
// of its own, so that a cancel never reaches an attachment already let go.
struct TFDConnection::Canal {
    // Guards att: publica changes it on the connection's thread while cancela reads it from
    // another.
    std::mutex mutex;
    IAttachment* att = nullptr;
};

namespace {

std::mutex g_canaisLock;
// The list is built inside the first connection's constructor, so it also outlives connections
// that are static objects.
std::vector<std::shared_ptr<TFDConnection::Canal>>& canais() {
    static std::vector<std::shared_ptr<TFDConnection::Canal>> v;
    return v;
}

std::mutex g_abandonadosLock;
QStringList& abandonados() {
    static QStringList l;
    return l;
}

// Cancels the statement running on the canal's attachment, if any.
template <class Canal> void cancela(Canal& canal, int modo) {
    IAttachment* att = nullptr;
    {
        // The lock covers just the pointer and its extra reference. The cancel itself runs outside
        // it, so a slow one does not hold up publica, and so Close, on the same connection.
        const std::lock_guard g(canal.mutex);
        att = canal.att;
        if (att)
            att->addRef();
    }
    if (!att)
        return;
    FbClient::Status st;
    att->cancelOperation(&st, modo); // "nothing to cancel" is no failure here
    att->release();
}

// Cancels on every connection of the process (the list is copied: a cancel may wait on the server).
void cancelaTodas(int modo) {
    // The copied shared pointers keep the Canal objects alive even if their connections are
    // destroyed during the loop.
    std::vector<std::shared_ptr<TFDConnection::Canal>> todos;
    {
        const std::lock_guard g(g_canaisLock);
        todos = canais();
    }
    for (const auto& c : todos)
        cancela(*c, modo);
}

// Refuses what a stopped program would still send to the database.
void recusaSeInterrompido() {
    // Raised with isc_cancelled, so that kind() reports Cancelled, the same as for a statement the
    // engine stopped.
    if (Interrupcao::Pedida())
        throw EDatabaseError(Interrupcao::Motivo(), isc_cancelled);
}

} // namespace

TFDConnection::TFDConnection() : m_canal(std::make_shared<Canal>()) {
    UpdateActivity();
    const std::lock_guard g(g_canaisLock);
    canais().push_back(m_canal);
}

TFDConnection::~TFDConnection() {
    try {
        Close();
    } catch (...) {
        // A destructor never raises: an abandoned close is on record (FechamentosAbandonados).
    }
    // The holder is moved to the heap so that the helper thread drops it, and with it perhaps the
    // attachment. If the wait is abandoned, the thread still owns the holder and this destructor
    // can finish.
    if (m_shared) {
        // The last holder of a shared attachment detaches it, which may wait on a dead server too.
        auto ultimo = std::make_shared<std::shared_ptr<SharedAttachment>>(std::move(m_shared));
        comLimite([ultimo] { ultimo->reset(); });
    }
    {
        const std::lock_guard g(g_canaisLock);
        std::erase(canais(), m_canal);
    }
    publica(nullptr);
}

// The Canal takes a reference of its own, apart from the one behind m_att. A null argument just
// lets the old reference go, after which a cancel finds nothing to act on.
void TFDConnection::publica(IAttachment* att) {
    const std::lock_guard g(m_canal->mutex);
    if (m_canal->att)
        m_canal->att->release();
    m_canal->att = att;
    if (att)
        att->addRef();
}

void TFDConnection::CancelaTodas() {
    cancelaTodas(fb_cancel_raise);
}

// Uses the abort form of the cancel, which drops the connection instead of asking the server to
// stop the statement. The message rounds the limit down to whole seconds but shows at least 1, so
// 500 ms reads as 1 second.
void TFDConnection::DerrubaTodas() {
    cancelaTodas(fb_cancel_abort);
    const qint64 segundos = std::chrono::duration_cast<std::chrono::seconds>(LimiteFechamento()).count();
    FbClient::skipShutdownAtExit();
    const std::lock_guard g(g_abandonadosLock);
    abandonados() << QStringLiteral("O servidor não atendeu ao cancelamento em %1 segundo(s): as conexões com o "
                                    "banco de dados foram derrubadas, e o trabalho delas ainda não confirmado "
                                    "não foi gravado.")
                         .arg(std::max<qint64>(segundos, 1));
}

// Read again on each call. "2.5" gives 2500 ms; an unset variable, "abc", "0" or a negative number
// gives 30000 ms.
std::chrono::milliseconds TFDConnection::LimiteFechamento() {
    bool ok = false;
    const double s = qEnvironmentVariable("VORM_FECHA_CONEXAO_TEMPO").trimmed().toDouble(&ok);
    return std::chrono::milliseconds(ok && s > 0 ? qint64(s * 1000) : 30000);
}

QStringList TFDConnection::FechamentosAbandonados() {
    const std::lock_guard g(g_abandonadosLock);
    return abandonados();
}

// Runs fim on a thread of its own and waits for it. On a time-out the thread is left running, so
// fim must own what it uses and must not refer to the caller's locals or to this object. An
// exception leaving fim would end the process, as from any std::thread.
bool TFDConnection::comLimite(std::function<void()> fim) {
    struct Estado {
        std::mutex mutex;
        std::condition_variable cv;
        bool feito = false;
    };
    // Shared with the thread, because after a time-out this function returns while the thread may
    // still set feito.
    auto estado = std::make_shared<Estado>();
    std::thread t([estado, fim = std::move(fim)] {
        fim();
        const std::lock_guard g(estado->mutex);
        estado->feito = true;
        estado->cv.notify_all();
    });
    std::unique_lock l(estado->mutex);
    // The predicate covers a fim that ended before the wait began: feito is already true and no
    // notification is needed.
    if (estado->cv.wait_for(l, LimiteFechamento(), [&] { return estado->feito; })) {
        l.unlock();
        t.join();
        return true;
    }
    l.unlock();
    // The thread keeps what it holds: nothing it touches is freed under it.
    t.detach();
    const qint64 segundos = std::chrono::duration_cast<std::chrono::seconds>(LimiteFechamento()).count();
    const QString msg = QStringLiteral("O servidor não respondeu em %1 segundo(s) ao fechamento da conexão com o "
                                       "banco de dados \"%2\": a conexão foi abandonada, e o trabalho dela ainda "
                                       "não confirmado não foi gravado.")
                            .arg(std::max<qint64>(segundos, 1))
                            .arg(DatabaseName);
    // The abandoned thread may still be inside the client library, whose own ending would wait for
    // it.
    FbClient::skipShutdownAtExit();
    const std::lock_guard g(g_abandonadosLock);
    abandonados() << msg;
    return false;
}

QDateTime TFDConnection::LastActivity() const {
    std::lock_guard<std::mutex> g(m_activityLock);
    return m_lastActivity;
}

void TFDConnection::UpdateActivity() {
    std::lock_guard<std::mutex> g(m_activityLock);
    m_lastActivity = QDateTime::currentDateTime();
}

// One attachment and the connections that share it; the last one to let go detaches it.
class TFDConnection::SharedAttachment {
public:
    SharedAttachment(FbClient::Attachment att, std::string key)
        : m_att(std::move(att)), m_key(std::move(key)) {}
    IAttachment* attachment() const { return m_att.get(); }
    const std::string& key() const { return m_key; }
    // Whether the engine still answers on it (a lost server, a shut-down database do not).
    bool answers() const {
        // Asks the server by a ping, so the answer costs a round trip on a remote database.
        FbClient::Status st;
        m_att->ping(&st);
        return !st.failed();
    }

private:
    FbClient::Attachment m_att;
    std::string m_key;
};

namespace {

std::atomic<long> attachmentsMade{0};

// Commits, and rolls back what the engine would not commit; quiet either way.
void commitOrRollBack(ITransaction*& tra) {
    // The caller's pointer is emptied first, so nothing can use the transaction again, whatever
    // the commit brings. Until the release below, t still owns it and ends it on leaving.
    FbClient::Transaction t(std::exchange(tra, nullptr));
    if (!t)
        return;
    FbClient::Status st;
    t->commit(&st);
    if (!st.failed())
        t.release(); // committed: the engine let the interface go
}

// The attachments in use by shared connections, by what identifies them.
std::mutex sharedLock;
// Weak pointers let the pool find an attachment without keeping it alive: its life is set by the
// connections that hold it.
std::map<std::string, std::weak_ptr<TFDConnection::SharedAttachment>>& sharedAttachments() {
    static std::map<std::string, std::weak_ptr<TFDConnection::SharedAttachment>> m;
    return m;
}

} // namespace

long TFDConnection::AttachmentsMade() {
    return attachmentsMade.load();
}

QString TFDConnection::ClientRootDirectory() {
    return FbClient::rootDirectory();
}

// Covers the five settings attach() uses, so connections share only when they would log in alike.
// The null after each part keeps neighbours apart: user "AB" with password "C" would otherwise
// give the same key as "A" with "BC".
std::string TFDConnection::shareKey() const {
    std::string k;
    for (const QString* s : {&DatabaseName, &UserName, &Password, &CharacterSet, &RoleName}) {
        k += s->toStdString();
        k += '\0';
    }
    return k;
}

namespace {
// A database parameter block with the account (either part may be empty: the engine's default).
FbClient::Xpb accountDpb(FbClient::Status& st, const QString& user, const QString& password) {
    FbClient::Xpb dpb(FbClient::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
    st.check();
    if (!user.isEmpty())
        dpb->insertString(&st, isc_dpb_user_name, user.toUtf8().constData());
    if (!password.isEmpty())
        dpb->insertString(&st, isc_dpb_password, password.toUtf8().constData());
    return dpb;
}

FbClient::Attachment attachWith(FbClient::Status& st, const QString& path, const FbClient::Xpb& dpb) {
    FbClient::Attachment att(FbClient::provider()->attachDatabase(
        &st, path.toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st)));
    st.check();
    return att;
}
} // namespace

// Makes a new attachment, which the caller then owns. An empty character set or role is left out
// of the block, and the counter rises only once the engine has accepted the attachment.
IAttachment* TFDConnection::attach() const {
    FbClient::Status st;
    FbClient::Xpb dpb = accountDpb(st, UserName, Password);
    const QByteArray cs = CharacterSet.toUtf8(), role = RoleName.toUtf8();
    if (!cs.isEmpty())
        dpb->insertString(&st, isc_dpb_lc_ctype, cs.constData());
    if (!role.isEmpty())
        dpb->insertString(&st, isc_dpb_sql_role_name, role.constData());
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    FbClient::Attachment att = attachWith(st, DatabaseName, dpb);
    ++attachmentsMade;
    return att.release();
}

void TFDConnection::Open() {
    if (m_att)
        return;
    if (DatabaseName.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("Database name is missing"));
    if (!ShareAttachment) {
        // Close tells a shared attachment by m_shared being set. One left from an earlier shared
        // open would make it skip the detach of the private attachment made here.
        m_shared.reset();
        m_att = attach();
    } else {
        // The settings are public and may have changed since the last open, so the key is built
        // anew and compared with that of the kept attachment.
        const std::string key = shareKey();
        // The attachment kept from the last open, else the one another connection holds.
        if (m_shared && (m_shared->key() != key || !m_shared->answers()))
            m_shared.reset();
        if (!m_shared) {
            {
                // Held for the lookup alone: the ping that follows may wait on a server and would
                // block other connections' opens.
                const std::lock_guard g(sharedLock);
                const auto it = sharedAttachments().find(key);
                if (it != sharedAttachments().end())
                    m_shared = it->second.lock();
            }
            if (m_shared && !m_shared->answers())
                m_shared.reset();
        }
        if (!m_shared) {
            // Also replaces an entry whose attachment no longer answers, so later opens find the
            // new one. Connections still holding the old one keep it until they let go.
            m_shared = std::make_shared<SharedAttachment>(FbClient::Attachment(attach()), key);
            const std::lock_guard g(sharedLock);
            auto& pool = sharedAttachments();
            // Forget the entries of attachments nobody holds any more.
            std::erase_if(pool, [](const auto& e) { return e.second.expired(); });
            pool[key] = m_shared;
        }
        m_att = m_shared->attachment();
    }
    // From here on CancelOperation and CancelaTodas can reach this connection.
    publica(m_att);
    m_charsetId = FbClient::charsetId(CharacterSet);
    UpdateActivity();
}

void TFDConnection::Close() {
    if (!m_att)
        return;
    // Withdrawn before the final commit, so that a cancel sent from now on cannot stop it.
    publica(nullptr);
    // Work pending at disconnect is committed; a stopped program's work is rolled back.
    const bool desfaz = Interrupcao::Pedida();
    // The members are emptied before the wait, so the connection counts as closed even when Close
    // raises, and a second Close does nothing.
    ITransaction* leitura = std::exchange(m_read, nullptr);
    ITransaction* trabalho = std::exchange(m_tra, nullptr);
    m_explicit = false;
    // A shared attachment is kept for the next open; its holder detaches when the last connection
    // lets go.
    IAttachment* proprio = m_shared ? nullptr : m_att;
    m_att = nullptr;
    // Captures plain values and not this, since an abandoned thread may outlive the connection.
    // Both transactions end before the detach; for a shared attachment proprio is null and no
    // detach is made here.
    const bool fechou = comLimite([leitura, trabalho, proprio, desfaz]() mutable {
        commitOrRollBack(leitura);
        if (desfaz)
            FbClient::Transaction(std::exchange(trabalho, nullptr)).reset();
        else
            commitOrRollBack(trabalho);
        FbClient::Attachment(proprio).reset();
    });
    if (!fechou) {
        // Another open must not take the attachment the abandoned close still holds.
        if (m_shared) {
            // Kept for the rest of the process: the abandoned thread still works on this
            // attachment, and letting the last holder go would detach it, with the same endless
            // wait. Its pool entry goes as well, so the next open attaches afresh.
            static std::vector<std::shared_ptr<SharedAttachment>> retidos;
            static std::mutex retidosLock;
            const std::lock_guard g(retidosLock);
            retidos.push_back(std::move(m_shared));
            const std::lock_guard gp(sharedLock);
            std::erase_if(sharedAttachments(),
                          [&](const auto& e) { return e.second.lock() == retidos.back(); });
        }
        throw EDatabaseError(FechamentosAbandonados().constLast());
    }
}

// Opens on demand, so starting a transaction on a closed connection connects it first.
IAttachment* TFDConnection::attachment() {
    Open();
    return m_att;
}

ITransaction* TFDConnection::startTransaction() {
    FbClient::Status st;
    // With rec_version a read takes the latest committed version of a row instead of stopping at
    // an uncommitted change; with wait a write blocks on a locked row instead of failing at once.
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_wait};
    ITransaction* t = attachment()->startTransaction(&st, sizeof tpb, tpb);
    st.check();
    return t;
}

ITransaction* TFDConnection::readTransaction() {
    // Checked before the cached transaction is returned, so a stopped program opens no further
    // queries on it either.
    recusaSeInterrompido();
    if (m_read)
        return m_read;
    FbClient::Status st;
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_wait};
    m_read = attachment()->startTransaction(&st, sizeof tpb, tpb);
    st.check();
    return m_read;
}

void TFDConnection::StartTransaction() {
    // A transaction left open by earlier statements is adopted, not refused: it becomes explicit,
    // and the next Commit or Rollback ends that earlier work too.
    if (m_tra && m_explicit)
        throw EDatabaseError(QStringLiteral("Transaction is already active"));
    if (!m_tra)
        m_tra = startTransaction();
    m_explicit = true;
}

void TFDConnection::Commit() {
    if (!m_tra)
        return;
    // Raises with the transaction still open, so the work is left for Rollback or Close, which
    // undoes it once a stop was asked.
    recusaSeInterrompido();
    FbClient::Status st;
    m_tra->commit(&st);
    st.check(); // a transaction that would not commit stays open, for the caller to roll back
    m_tra = nullptr;
    m_explicit = false;
}

void TFDConnection::Rollback() {
    m_explicit = false;
    // There is no check for a stop here, unlike in Commit: undoing work must stay possible then.
    FbClient::Transaction(std::exchange(m_tra, nullptr)).reset();
}

void TFDConnection::commitQuietly() {
    m_explicit = false;
    commitOrRollBack(m_tra);
}

void TFDConnection::CancelOperation() {
    cancela(*m_canal, fb_cancel_raise);
}

void TFDConnection::WithdrawCancel() {
    if (!m_att)
        return;
    FbClient::Status st;
    // Disabling cancels discards a pending request. Enabling must follow, or later cancels on this
    // attachment would be ignored.
    m_att->cancelOperation(&st, fb_cancel_disable);
    st.clear();
    m_att->cancelOperation(&st, fb_cancel_enable);
}

// The flag tells statementDone whether this statement began the transaction. With AutoStop off,
// the first statement gets true and later ones, which join the open transaction, get false.
ITransaction* TFDConnection::transactionForStatement(bool* autoStarted) {
    *autoStarted = false;
    recusaSeInterrompido();
    if (!m_tra) {
        m_tra = startTransaction();
        *autoStarted = true;
    }
    return m_tra;
}

void TFDConnection::statementDone(bool autoStarted, bool failed) {
    // A joined or explicit transaction belongs to someone else, and a null m_tra means it was
    // already ended meanwhile.
    if (!autoStarted || m_explicit || !m_tra)
        return;
    if (failed) {
        // A failed statement in its own auto-started transaction leaves nothing behind.
        if (AutoStop)
            Rollback();
        return;
    }
    // Unlike commitQuietly, this raises when the engine refuses, so the caller learns that the
    // statement's work was not committed.
    if (AutoStop)
        Commit();
}

void TFDConnection::CreateDatabase(const QString& path, const QString& user, const QString& password,
                                   const QString& charset) {
    FbClient::Status st;
    FbClient::Xpb dpb = accountDpb(st, user, password);
    dpb->insertString(&st, isc_dpb_set_db_charset, charset.toUtf8().constData());
    // The same set serves twice: as the new database's default above, and here for this
    // attachment.
    dpb->insertString(&st, isc_dpb_lc_ctype, charset.toUtf8().constData());
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    dpb->insertInt(&st, isc_dpb_page_size, 8192);
    FbClient::Attachment att(FbClient::provider()->createDatabase(
        &st, path.toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st)));
    st.check();
    // Creating a database also leaves an attachment to it, which is ended here so that the new
    // file is not kept in use.
    att.endWith<&IAttachment::detach<FbClient::Wrapper>>();
}

void TFDConnection::DropDatabase(const QString& path, const QString& user, const QString& password) {
    FbClient::Status st;
    // The engine drops a database through an attachment to it, so a failed login raises here,
    // before anything is removed.
    FbClient::Attachment att = attachWith(st, path, accountDpb(st, user, password));
    att->dropDatabase(&st);
    if (!st.failed()) {
        att.release(); // a dropped database's attachment is gone with it
        return;
    }
    st.clear();
    att.endWith<&IAttachment::detach<FbClient::Wrapper>>();
}

// ---- guard and deadline ----

TransactionGuard::TransactionGuard(TFDConnection& connection, Pending pending) : m_connection(connection) {
    if (m_connection.InTransaction()) {
        if (pending == Pending::Join)
            return;
        // If this commit fails, the constructor raises and no guard exists, so the pending
        // transaction stays open for its owner to end.
        m_connection.Commit();
    }
    m_connection.StartTransaction();
    m_owns = true;
}

TransactionGuard::~TransactionGuard() {
    // Does nothing after a successful Commit or for a joined transaction, because m_owns is false
    // then.
    Rollback();
}

void TransactionGuard::Commit() {
    if (!m_owns)
        return;
    m_connection.Commit();
    // Cleared only after the commit succeeded, so that the destructor rolls back a transaction the
    // engine would not commit.
    m_owns = false;
}

void TransactionGuard::Rollback() {
    if (!m_owns)
        return;
    // Cleared first, so that the destructor does not try a second time.
    m_owns = false;
    m_connection.Rollback();
}

// One thread that sleeps until the deadline or until finish() stops it, and sends at most one
// cancel.
class StatementDeadline::Watcher {
public:
    Watcher(TFDConnection& connection, std::chrono::steady_clock::time_point deadline)
        : m_connection(connection), m_thread([this, deadline] {
              std::unique_lock<std::mutex> l(m_mutex);
              // False only when the time ran out without a stop. A deadline already past gives
              // that at once, unless finish() came first.
              if (!m_cv.wait_until(l, deadline, [this] { return m_stop; })) {
                  // Sent with m_mutex held, so finish() cannot get past its own lock while the
                  // cancel is on its way.
                  m_connection.CancelOperation();
                  m_fired = true;
              }
          }) {}
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;
    ~Watcher() { finish(); }

    bool finish() {
        // Joinable just the first time, so the destructor may call this again after Finish(), and
        // a repeated call returns the same answer.
        if (m_thread.joinable()) {
            {
                std::lock_guard<std::mutex> l(m_mutex);
                m_stop = true;
            }
            m_cv.notify_all();
            // After the join the cancel has been sent, so withdrawing it cannot come too early,
            // and m_fired can be read without the lock.
            m_thread.join();
            if (m_fired)
                m_connection.WithdrawCancel();
        }
        return m_fired;
    }

private:
    TFDConnection& m_connection;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_stop = false;
    bool m_fired = false;
    std::thread m_thread; // last: it starts once the rest is ready
};

StatementDeadline::StatementDeadline(TFDConnection& connection,
                                     std::chrono::steady_clock::time_point deadline)
    : m_watcher(std::make_unique<Watcher>(connection, deadline)) {}

// Defined here, where Watcher is complete, as unique_ptr needs to delete it. Watcher's own
// destructor stops and joins the thread.
StatementDeadline::~StatementDeadline() = default;

bool StatementDeadline::Finish() {
    return m_watcher->finish();
}
