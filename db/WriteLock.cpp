#include "db/WriteLock.h"

namespace krm::db {

WriteLock::WriteLock(const QString& hostPath, const OpenOptions& options)
    : WriteLock(Database::open(hostPath, options))
{
}

WriteLock::WriteLock(Database&& database)
    : m_database(std::move(database))
    , m_hold(m_database)
{
}

} // namespace krm::db
