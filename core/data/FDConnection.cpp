#include "core/data/FDConnection.h"

#include "core/data/DatabaseError.h"
#include "core/data/FbClient.h"

#include <atomic>
#include <map>

using namespace Firebird;

TFDConnection::TFDConnection() { UpdateActivity(); }

TFDConnection::~TFDConnection() {
    try {
        Close();
    } catch (...) {
        // A destructor never raises; the engine already reported the failure if anyone listened.
    }
    m_shared.reset();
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
    SharedAttachment(IAttachment* att, std::string key) : m_att(att), m_key(std::move(key)) {}
    ~SharedAttachment() {
        FbClient::Status st;
        m_att->detach(&st);
        if (st.failed()) {
            st.clear();
            m_att->release();
        }
    }
    SharedAttachment(const SharedAttachment&) = delete;
    SharedAttachment& operator=(const SharedAttachment&) = delete;
    IAttachment* attachment() const { return m_att; }
    const std::string& key() const { return m_key; }
    // Whether the engine still answers on it (a lost server, a shut-down database do not).
    bool answers() const {
        FbClient::Status st;
        m_att->ping(&st);
        return !st.failed();
    }

private:
    IAttachment* m_att;
    std::string m_key;
};

namespace {

std::atomic<long> attachmentsMade{0};

// The attachments in use by shared connections, by what identifies them.
std::mutex sharedLock;
std::map<std::string, std::weak_ptr<TFDConnection::SharedAttachment>>& sharedAttachments() {
    static std::map<std::string, std::weak_ptr<TFDConnection::SharedAttachment>> m;
    return m;
}

} // namespace

long TFDConnection::AttachmentsMade() {
    return attachmentsMade.load();
}

std::string TFDConnection::shareKey() const {
    std::string k;
    for (const QString* s : {&DatabaseName, &UserName, &Password, &CharacterSet, &RoleName}) {
        k += s->toStdString();
        k += '\0';
    }
    return k;
}

IAttachment* TFDConnection::attach() const {
    FbClient::Status st;
    IXpbBuilder* dpb = FbClient::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    st.check();
    const QByteArray user = UserName.toUtf8(), pass = Password.toUtf8(), cs = CharacterSet.toUtf8(),
                     role = RoleName.toUtf8();
    if (!user.isEmpty())
        dpb->insertString(&st, isc_dpb_user_name, user.constData());
    if (!pass.isEmpty())
        dpb->insertString(&st, isc_dpb_password, pass.constData());
    if (!cs.isEmpty())
        dpb->insertString(&st, isc_dpb_lc_ctype, cs.constData());
    if (!role.isEmpty())
        dpb->insertString(&st, isc_dpb_sql_role_name, role.constData());
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    const QByteArray path = DatabaseName.toUtf8();
    IAttachment* att = FbClient::provider()->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st),
                                                            dpb->getBuffer(&st));
    dpb->dispose();
    st.check();
    ++attachmentsMade;
    return att;
}

void TFDConnection::Open() {
    if (m_att)
        return;
    if (DatabaseName.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("Database name is missing"));
    if (!ShareAttachment) {
        m_shared.reset();
        m_att = attach();
    } else {
        const std::string key = shareKey();
        // The attachment kept from the last open, else the one another connection holds.
        if (m_shared && (m_shared->key() != key || !m_shared->answers()))
            m_shared.reset();
        if (!m_shared) {
            {
                const std::lock_guard g(sharedLock);
                const auto it = sharedAttachments().find(key);
                if (it != sharedAttachments().end())
                    m_shared = it->second.lock();
            }
            if (m_shared && !m_shared->answers())
                m_shared.reset();
        }
        if (!m_shared) {
            m_shared = std::make_shared<SharedAttachment>(attach(), key);
            const std::lock_guard g(sharedLock);
            auto& pool = sharedAttachments();
            // Forget the entries of attachments nobody holds any more.
            std::erase_if(pool, [](const auto& e) { return e.second.expired(); });
            pool[key] = m_shared;
        }
        m_att = m_shared->attachment();
    }
    m_charsetId = FbClient::charsetId(CharacterSet);
    UpdateActivity();
}

void TFDConnection::Close() {
    if (!m_att)
        return;
    FbClient::Status st;
    if (m_read) {
        m_read->commit(&st);
        if (st.failed()) {
            st.clear();
            m_read->release();
        }
        m_read = nullptr;
    }
    if (m_tra) {
        // Work pending at disconnect is committed.
        m_tra->commit(&st);
        if (st.failed()) {
            st.clear();
            m_tra->rollback(&st);
            st.clear();
        }
        m_tra = nullptr;
        m_explicit = false;
    }
    if (m_shared) {
        // Kept for the next open; the holder detaches when the last connection lets go.
        m_att = nullptr;
        return;
    }
    m_att->detach(&st);
    if (st.failed()) {
        st.clear();
        m_att->release();
    }
    m_att = nullptr;
}

IAttachment* TFDConnection::attachment() {
    Open();
    return m_att;
}

ITransaction* TFDConnection::startTransaction() {
    FbClient::Status st;
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_wait};
    ITransaction* t = attachment()->startTransaction(&st, sizeof tpb, tpb);
    st.check();
    return t;
}

ITransaction* TFDConnection::readTransaction() {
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
    if (m_tra && m_explicit)
        throw EDatabaseError(QStringLiteral("Transaction is already active"));
    if (!m_tra)
        m_tra = startTransaction();
    m_explicit = true;
}

void TFDConnection::Commit() {
    if (!m_tra)
        return;
    FbClient::Status st;
    m_tra->commit(&st);
    st.check();
    m_tra = nullptr;
    m_explicit = false;
}

void TFDConnection::Rollback() {
    if (!m_tra)
        return;
    FbClient::Status st;
    m_tra->rollback(&st);
    ITransaction* t = m_tra;
    m_tra = nullptr;
    m_explicit = false;
    if (st.failed()) {
        st.clear();
        t->release();
    }
}

void TFDConnection::commitQuietly() {
    if (!m_tra)
        return;
    FbClient::Status st;
    m_tra->commit(&st);
    if (st.failed()) {
        st.clear();
        m_tra->rollback(&st);
        if (st.failed()) {
            st.clear();
            m_tra->release();
        }
    }
    m_tra = nullptr;
    m_explicit = false;
}

ITransaction* TFDConnection::transactionForStatement(bool* autoStarted) {
    *autoStarted = false;
    if (!m_tra) {
        m_tra = startTransaction();
        *autoStarted = true;
    }
    return m_tra;
}

void TFDConnection::statementDone(bool autoStarted, bool failed) {
    if (!autoStarted || m_explicit || !m_tra)
        return;
    if (failed) {
        // A failed statement in its own auto-started transaction leaves nothing behind.
        if (AutoStop)
            Rollback();
        return;
    }
    if (AutoStop)
        Commit();
}

namespace {
IXpbBuilder* accountDpb(FbClient::Status& st, const QString& user, const QString& password) {
    IXpbBuilder* dpb = FbClient::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    st.check();
    if (!user.isEmpty())
        dpb->insertString(&st, isc_dpb_user_name, user.toUtf8().constData());
    if (!password.isEmpty())
        dpb->insertString(&st, isc_dpb_password, password.toUtf8().constData());
    return dpb;
}
} // namespace

void TFDConnection::CreateDatabase(const QString& path, const QString& user, const QString& password,
                                   const QString& charset) {
    FbClient::Status st;
    IXpbBuilder* dpb = accountDpb(st, user, password);
    dpb->insertString(&st, isc_dpb_set_db_charset, charset.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, charset.toUtf8().constData());
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    dpb->insertInt(&st, isc_dpb_page_size, 8192);
    IAttachment* att = FbClient::provider()->createDatabase(&st, path.toUtf8().constData(),
                                                            dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    st.check();
    att->detach(&st);
    st.check();
}

void TFDConnection::DropDatabase(const QString& path, const QString& user, const QString& password) {
    FbClient::Status st;
    IXpbBuilder* dpb = accountDpb(st, user, password);
    IAttachment* att = FbClient::provider()->attachDatabase(&st, path.toUtf8().constData(),
                                                            dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    st.check();
    att->dropDatabase(&st);
    if (st.failed()) {
        st.clear();
        att->detach(&st);
        st.check();
    }
}
