#include "db/ReadAheadVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

namespace krm::db {
namespace {

// Small enough that a block is still in the processor's cache when its pages are copied out of it.
constexpr sqlite3_int64 LongestBlock = 256 << 10;

struct Block {
    sqlite3_int64 start = 0;
    sqlite3_int64 length = 0; // 0: holds nothing
    std::unique_ptr<char[]> bytes; // LongestBlock bytes once used, never cleared

    unsigned long long lastUse = 0;

    bool holds(sqlite3_int64 offset, int amount) const
    {
        return length > 0 && offset >= start && offset + amount <= start + length;
    }
};

struct FileState {
    bool readsAhead = false; // the database file itself; journals are read as they are
    int lockLevel = SQLITE_LOCK_NONE;
    sqlite3_int64 fileSize = -1; // while locked; -1 not yet asked
    // A few blocks, so that the reads of one run through the file survive the scattered reads between them.
    std::array<Block, 4> blocks;
    unsigned long long uses = 0;

    void drop()
    {
        for (Block& block : blocks)
            block.length = 0;
        fileSize = -1;
    }
};

// The engine's file handle: the methods, then the state, then the file of the layer underneath.
struct ReadAheadFile {
    sqlite3_file base;
    FileState* state;
};

constexpr size_t RealFileOffset
    = (sizeof(ReadAheadFile) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

ReadAheadFile* ours(sqlite3_file* file)
{
    return reinterpret_cast<ReadAheadFile*>(file);
}

sqlite3_file* real(sqlite3_file* file)
{
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + RealFileOffset);
}

sqlite3_vfs* realVfs(sqlite3_vfs* vfs)
{
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

// The same method of the layer underneath, for the methods this layer leaves as they are.
template <typename Pointer> struct Forward;

template <typename Result, typename... Arguments> struct Forward<Result (*)(sqlite3_file*, Arguments...)> {
    template <Result (*sqlite3_io_methods::*Method)(sqlite3_file*, Arguments...)>
    static Result call(sqlite3_file* file, Arguments... arguments)
    {
        sqlite3_file* under = real(file);
        return (under->pMethods->*Method)(under, arguments...);
    }
};

template <typename Result, typename... Arguments> struct Forward<Result (*)(sqlite3_vfs*, Arguments...)> {
    template <Result (*sqlite3_vfs::*Method)(sqlite3_vfs*, Arguments...)>
    static Result call(sqlite3_vfs* vfs, Arguments... arguments)
    {
        return (realVfs(vfs)->*Method)(realVfs(vfs), arguments...);
    }
};

template <typename Struct, typename Type> Type memberType(Type Struct::*);

template <auto Method> constexpr auto forwarded = &Forward<decltype(memberType(Method))>::template call<Method>;

constexpr auto readThrough = forwarded<&sqlite3_io_methods::xRead>;

int fileRead(sqlite3_file* file, void* into, int amount, sqlite3_int64 offset)
{
    FileState& state = *ours(file)->state;
    if (!state.readsAhead || state.lockLevel == SQLITE_LOCK_NONE || amount <= 0 || amount > LongestBlock)
        return readThrough(file, into, amount, offset);
    for (Block& block : state.blocks) {
        if (block.holds(offset, amount)) {
            std::memcpy(into, block.bytes.get() + (offset - block.start), static_cast<size_t>(amount));
            block.lastUse = ++state.uses;
            return SQLITE_OK;
        }
    }
    sqlite3_file* under = real(file);
    if (state.fileSize < 0 && under->pMethods->xFileSize(under, &state.fileSize) != SQLITE_OK) {
        state.fileSize = -1;
        return readThrough(file, into, amount, offset);
    }
    // A read past the end is the layer underneath's to answer (short, zero-filled).
    if (offset + amount > state.fileSize)
        return readThrough(file, into, amount, offset);

    // A read where a block ends continues a run: the block is replaced by one twice as long.
    Block* target = nullptr;
    sqlite3_int64 length = amount;
    for (Block& block : state.blocks) {
        if (block.length > 0 && block.start + block.length == offset) {
            target = &block;
            length = std::min(std::max<sqlite3_int64>(2 * block.length, amount), LongestBlock);
            break;
        }
    }
    if (!target) {
        target = &*std::min_element(state.blocks.begin(), state.blocks.end(),
            [](const Block& a, const Block& b) { return a.lastUse < b.lastUse; });
    }
    length = std::max<sqlite3_int64>(std::min(length, state.fileSize - offset), amount);
    target->length = 0;
    if (!target->bytes) {
        target->bytes.reset(new (std::nothrow) char[LongestBlock]);
        if (!target->bytes)
            return readThrough(file, into, amount, offset);
    }
    if (under->pMethods->xRead(under, target->bytes.get(), static_cast<int>(length), offset) != SQLITE_OK)
        return readThrough(file, into, amount, offset);
    target->start = offset;
    target->length = length;
    target->lastUse = ++state.uses;
    std::memcpy(into, target->bytes.get(), static_cast<size_t>(amount));
    return SQLITE_OK;
}

int fileWrite(sqlite3_file* file, const void* from, int amount, sqlite3_int64 offset)
{
    ours(file)->state->drop();
    sqlite3_file* under = real(file);
    return under->pMethods->xWrite(under, from, amount, offset);
}

int fileTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    ours(file)->state->drop();
    sqlite3_file* under = real(file);
    return under->pMethods->xTruncate(under, size);
}

// Blocks are dropped whenever the connection takes a lock from none or gives every lock up: between the two
// another connection may have changed the file.
int fileLock(sqlite3_file* file, int level)
{
    FileState& state = *ours(file)->state;
    sqlite3_file* under = real(file);
    const int rc = under->pMethods->xLock(under, level);
    if (rc == SQLITE_OK) {
        if (state.lockLevel == SQLITE_LOCK_NONE)
            state.drop();
        state.lockLevel = level;
    }
    return rc;
}

int fileUnlock(sqlite3_file* file, int level)
{
    FileState& state = *ours(file)->state;
    sqlite3_file* under = real(file);
    if (level == SQLITE_LOCK_NONE)
        state.drop();
    const int rc = under->pMethods->xUnlock(under, level);
    if (rc == SQLITE_OK)
        state.lockLevel = level;
    return rc;
}

int fileClose(sqlite3_file* file)
{
    sqlite3_file* under = real(file);
    const int rc = under->pMethods->xClose(under);
    delete ours(file)->state;
    ours(file)->state = nullptr;
    return rc;
}

const sqlite3_io_methods Methods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    forwarded<&sqlite3_io_methods::xSync>,
    forwarded<&sqlite3_io_methods::xFileSize>,
    fileLock,
    fileUnlock,
    forwarded<&sqlite3_io_methods::xCheckReservedLock>,
    forwarded<&sqlite3_io_methods::xFileControl>,
    forwarded<&sqlite3_io_methods::xSectorSize>,
    forwarded<&sqlite3_io_methods::xDeviceCharacteristics>,
    forwarded<&sqlite3_io_methods::xShmMap>,
    forwarded<&sqlite3_io_methods::xShmLock>,
    forwarded<&sqlite3_io_methods::xShmBarrier>,
    forwarded<&sqlite3_io_methods::xShmUnmap>,
    forwarded<&sqlite3_io_methods::xFetch>,
    forwarded<&sqlite3_io_methods::xUnfetch>,
};

int vfsOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    ReadAheadFile* handle = ours(file);
    handle->base.pMethods = nullptr;
    handle->state = nullptr;
    sqlite3_file* under = real(file);
    const int rc = realVfs(vfs)->xOpen(realVfs(vfs), name, under, flags, outFlags);
    if (!under->pMethods)
        return rc;
    // The layer underneath must offer what is forwarded to it.
    handle->state = new (std::nothrow) FileState();
    if (!handle->state || under->pMethods->iVersion < 3) {
        under->pMethods->xClose(under);
        delete handle->state;
        handle->state = nullptr;
        return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
    }
    handle->state->readsAhead = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    handle->base.pMethods = &Methods;
    return rc;
}

sqlite3_vfs g_vfs {};

void registerVfs()
{
    sqlite3_vfs* under = sqlite3_vfs_find(nullptr);
    g_vfs.iVersion = 2;
    g_vfs.szOsFile = static_cast<int>(RealFileOffset) + under->szOsFile;
    g_vfs.mxPathname = under->mxPathname;
    g_vfs.zName = "krm-read-ahead";
    g_vfs.pAppData = under;
    g_vfs.xOpen = vfsOpen;
    g_vfs.xDelete = forwarded<&sqlite3_vfs::xDelete>;
    g_vfs.xAccess = forwarded<&sqlite3_vfs::xAccess>;
    g_vfs.xFullPathname = forwarded<&sqlite3_vfs::xFullPathname>;
    g_vfs.xDlOpen = forwarded<&sqlite3_vfs::xDlOpen>;
    g_vfs.xDlError = forwarded<&sqlite3_vfs::xDlError>;
    g_vfs.xDlSym = forwarded<&sqlite3_vfs::xDlSym>;
    g_vfs.xDlClose = forwarded<&sqlite3_vfs::xDlClose>;
    g_vfs.xRandomness = forwarded<&sqlite3_vfs::xRandomness>;
    g_vfs.xSleep = forwarded<&sqlite3_vfs::xSleep>;
    g_vfs.xCurrentTime = forwarded<&sqlite3_vfs::xCurrentTime>;
    g_vfs.xGetLastError = forwarded<&sqlite3_vfs::xGetLastError>;
    g_vfs.xCurrentTimeInt64 = under->iVersion >= 2 ? forwarded<&sqlite3_vfs::xCurrentTimeInt64> : nullptr;
    if (!g_vfs.xCurrentTimeInt64)
        g_vfs.iVersion = 1;
    sqlite3_vfs_register(&g_vfs, 0);
}

} // namespace

const char* readAheadVfsName()
{
    static std::once_flag registered;
    std::call_once(registered, registerVfs);
    return g_vfs.zName;
}

} // namespace krm::db
