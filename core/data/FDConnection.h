#pragma once
#include <QDateTime>
#include <QString>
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
    void Close();
    // Creates an empty database file (dialect 3, default character set as given).
    static void CreateDatabase(const QString& path, const QString& user, const QString& password,
                               const QString& charset = QStringLiteral("WIN1252"));
    // Removes a database file through the engine (it must not be in use).
    static void DropDatabase(const QString& path, const QString& user, const QString& password);
    bool Connected() const { return m_att != nullptr; }
    // Attachments this process has made so far (shared ones count once).
    static long AttachmentsMade();
    void setConnected(bool on) { on ? Open() : Close(); }

    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_tra != nullptr; }

    QDateTime LastActivity() const;
    void UpdateActivity();

    // Used by queries: the transaction a statement runs in (started on demand) and its end.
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

private:
    Firebird::ITransaction* startTransaction();
    Firebird::IAttachment* attach() const;
    std::string shareKey() const;

    Firebird::IAttachment* m_att = nullptr;
    // The shared attachment this connection holds (also while closed, for the next open).
    std::shared_ptr<SharedAttachment> m_shared;
    Firebird::ITransaction* m_tra = nullptr;
    Firebird::ITransaction* m_read = nullptr;
    bool m_explicit = false;
    unsigned m_charsetId = 53;
    mutable std::mutex m_activityLock;
    QDateTime m_lastActivity;
};
