#pragma once
// The companions the engine opens beside a database, by the suffixes it adds to the database's path, and applies
// to it when it finds one: the rollback journal, and the log and index of the write-ahead mode (applied even to a
// file in rollback mode).

namespace krm::db {

inline constexpr char JournalSuffix[] = "-journal";
inline constexpr const char* CompanionSuffixes[] = { JournalSuffix, "-wal", "-shm" };

} // namespace krm::db
