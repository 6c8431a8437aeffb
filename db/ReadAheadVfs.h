#pragma once
// A file layer under the engine for connections that read most of a database once, in page order, as the
// engine's check does: the engine asks for one page at a time, which on a large file is one system call per
// page. This layer reads the database file in blocks instead. A read that continues where a block ends reads a
// block twice as long (up to 256 KiB), any other read only what it asks for, so that scattered reads never cost
// more than about twice what they ask. Journals and the other files pass straight through.
//
// Blocks are only kept while the connection holds a lock on the file, under which no other connection can
// change it, and are dropped when the lock is given up and whenever the connection writes or truncates.

namespace krm::db {

// The name to open a connection with (sqlite3_open_v2's zVfs); the layer is registered on the first call.
const char* readAheadVfsName();

} // namespace krm::db
