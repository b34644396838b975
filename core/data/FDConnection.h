#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Firebird {
class IAttachment;
class ITransaction;
} // namespace Firebird

// Connection to a Firebird database: a local path opens the database in-process (embedded engine);
// "host:path" or "host/port:path" reaches a server with the same code.
// Defaults every connection of the module shares: all rows fetched, read-committed transactions that
// wait on locks, work pending at disconnect committed, last-activity stamp.
class TFDConnection {
public:
    TFDConnection();
    ~TFDConnection();
    TFDConnection(const TFDConnection&) = delete;
    TFDConnection& operator=(const TFDConnection&) = delete;

    QString DatabaseName;
    QString UserName;
    QString Password;
    QString CharacterSet = QStringLiteral("WIN1252");
    QString RoleName;
    QString Name; // component name
    // An auto-started transaction is committed after each statement; when false it waits for a
    // commit-on-close query, an explicit commit or the disconnect.
    bool AutoStop = true;
    // Connections of the data modules set this: those that open the same database with the same
    // account, character set and role then share one attachment, each with its own transactions, and
    // a closed one keeps the attachment for its next open while the object lives. Attaching costs
    // far more than any query the module runs (the embedded engine reads the file's header and
    // pages again every time), and the original's data modules each held one attachment for the
    // whole run. An attachment that no longer answers is replaced on the next open.
    bool ShareAttachment = false;

    void Open();
    // Commits the work pending (rolls it back once a stop was asked, Interrupcao.h) and lets the
    // attachment go. An attachment whose server no longer answers may leave that waiting forever:
    // it is given LimiteFechamento() and then abandoned, and Close raises saying so (the
    // destructor, which cannot raise, records it in FechamentosAbandonados()).
    void Close();
    // VORM_FECHA_CONEXAO_TEMPO (seconds), default 30.
    static std::chrono::milliseconds LimiteFechamento();
    // Messages of the closes abandoned so far in this process. A program with one should end
    // without the client library's own ending, which would wait for it (std::_Exit after its output).
    static QStringList FechamentosAbandonados();
    // Creates an empty database file (dialect 3, default character set as given).
    static void CreateDatabase(const QString& path, const QString& user, const QString& password,
                               const QString& charset = QStringLiteral("WIN1252"));
    // Removes a database file through the engine (it must not be in use).
    static void DropDatabase(const QString& path, const QString& user, const QString& password);
    bool Connected() const { return m_att != nullptr; }
    // Attachments this process has made so far (shared ones count once).
    static long AttachmentsMade();
    // The folder the Firebird client library takes as its root (its configuration, plugins and
    // messages), for tests that run the engine from a root of their own.
    static QString ClientRootDirectory();
    void setConnected(bool on) { on ? Open() : Close(); }

    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_tra != nullptr; }

    QDateTime LastActivity() const;
    void UpdateActivity();

    // Asks the engine to stop what this connection is running now; meant to be called from another
    // thread while the connection's own thread waits in a statement. That statement fails with an
    // error of kind DbErrorKind::Cancelled. With nothing running, or no attachment, nothing happens
    // now, but the engine may keep the request for the next statement: WithdrawCancel removes it.
    void CancelOperation();
    // Cancels what every connection of the process is running now (Interrupcao::Pede); callable
    // from any thread.
    static void CancelaTodas();
    // Drops every connection of the process at the client's end (what a server that does not
    // answer a cancel leaves): the statement waiting on one ends with a network error, and the
    // server rolls its work back. Recorded in FechamentosAbandonados(); callable from any thread.
    static void DerrubaTodas();
    // Withdraws a cancel that arrived after the statement it meant to stop had ended, so that it
    // cannot stop the next one. Call it from the connection's own thread.
    void WithdrawCancel();

    // Used by the data layer's queries: the transaction a statement runs in (started on demand) and its end.
    Firebird::ITransaction* transactionForStatement(bool* autoStarted);
    // Queries opened while no work is pending share one read-only read-committed transaction, kept
    // until the disconnect: it sees every commit as it lands, as a transaction per statement would,
    // without the engine writing its header and transaction pages twice for every SELECT. The engine
    // counts such a transaction as committed from its start, so it never holds back garbage collection.
    Firebird::ITransaction* readTransaction();
    void statementDone(bool autoStarted, bool failed);
    Firebird::IAttachment* attachment();
    unsigned charsetId() const { return m_charsetId; }
    // Ends the current transaction with a commit; errors are swallowed (closing queries of the
    // commit-on-close kind).
    void commitQuietly();

    class SharedAttachment;
    struct Canal;

private:
    Firebird::ITransaction* startTransaction();
    Firebird::IAttachment* attach() const;
    std::string shareKey() const;

    // Publishes the attachment to the cancel of CancelaTodas (from other threads).
    void publica(Firebird::IAttachment* att);
    // Runs `fim` (commit, detach) within LimiteFechamento(); false when it had to be abandoned.
    bool comLimite(std::function<void()> fim);

    Firebird::IAttachment* m_att = nullptr;
    std::shared_ptr<Canal> m_canal;
    // The shared attachment this connection holds (also while closed, for the next open).
    std::shared_ptr<SharedAttachment> m_shared;
    Firebird::ITransaction* m_tra = nullptr;
    Firebird::ITransaction* m_read = nullptr;
    bool m_explicit = false;
    unsigned m_charsetId = 53;
    mutable std::mutex m_activityLock;
    QDateTime m_lastActivity;
};

// One unit of work on a connection, ended on every way out. It starts a transaction, or joins the
// one the connection already has (explicit, or work pending from earlier statements), which then
// stays its owner's to end. Commit ends a transaction the guard started; leaving the scope without
// Commit rolls it back (an exception on its way through, an early return).
class TransactionGuard {
public:
    enum class Pending {
        Join,        // an open transaction is joined
        CommitFirst, // work already pending is committed first, so that a failure here never takes it along
    };
    explicit TransactionGuard(TFDConnection& connection, Pending pending = Pending::Join);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    // Commits the transaction the guard started (an engine error leaves it open, and rolled back
    // when the guard goes); nothing for a joined one.
    void Commit();
    // Rolls back now the transaction the guard started; nothing for a joined one.
    void Rollback();
    // Whether the guard started the transaction (and so ends it).
    bool Owns() const { return m_owns; }

private:
    TFDConnection& m_connection;
    bool m_owns = false;
};

// Puts a time limit on what a connection runs: once the deadline passes, a watcher thread cancels
// the statement the connection is running (TFDConnection::CancelOperation), which then fails with
// DbErrorKind::Cancelled. For waits the engine cannot limit per statement, such as a lock wait
// (a lock time-out is a setting of the whole transaction). The connection must stay open while
// the deadline watches.
class StatementDeadline {
public:
    StatementDeadline(TFDConnection& connection, std::chrono::steady_clock::time_point deadline);
    ~StatementDeadline();
    StatementDeadline(const StatementDeadline&) = delete;
    StatementDeadline& operator=(const StatementDeadline&) = delete;

    // Stops watching; true when the deadline passed and the cancel went out. A cancel that came as
    // the statement ended is withdrawn, so that it cannot stop the next statement instead.
    bool Finish();

private:
    class Watcher;
    std::unique_ptr<Watcher> m_watcher;
};
