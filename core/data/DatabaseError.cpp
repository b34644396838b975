#include "core/data/DatabaseError.h"

#include "core/data/FbClient.h" // the engine's types, which the error codes use

#include <iberror.h>

DbErrorKind EDatabaseError::kind() const {
    switch (m_code) {
    case isc_deadlock:
    case isc_update_conflict:
    case isc_lock_conflict:
        return DbErrorKind::Conflict;
    case isc_random:
        // How Firebird 3 can end a read-committed wait on a row once the transaction that held it
        // committed.
        return m_message.contains(QLatin1String("erased record")) ? DbErrorKind::Conflict
                                                                  : DbErrorKind::Other;
    case isc_unique_key_violation:
    case isc_no_dup:
        return DbErrorKind::DuplicateKey;
    case isc_cancelled:
        return DbErrorKind::Cancelled;
    case isc_io_error:
        // An I/O error of the engine's "lock" operation on the database file.
        return m_message.contains(QLatin1String("\"lock\" operation")) ? DbErrorKind::InUse
                                                                        : DbErrorKind::Other;
    case isc_no_priv:
        // "no permission for read-write access to database ..."; the same code refuses SQL privileges.
        return m_message.contains(QLatin1String("read-write access to database")) ? DbErrorKind::ReadOnly
                                                                                  : DbErrorKind::Other;
    default:
        return DbErrorKind::Other;
    }
}
