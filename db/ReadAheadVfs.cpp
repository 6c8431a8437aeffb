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

int readThrough(sqlite3_file* file, void* into, int amount, sqlite3_int64 offset)
{
    sqlite3_file* under = real(file);
    return under->pMethods->xRead(under, into, amount, offset);
}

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

int fileSync(sqlite3_file* file, int flags)
{
    sqlite3_file* under = real(file);
    return under->pMethods->xSync(under, flags);
}

int fileSize(sqlite3_file* file, sqlite3_int64* size)
{
    sqlite3_file* under = real(file);
    return under->pMethods->xFileSize(under, size);
}

int fileCheckReservedLock(sqlite3_file* file, int* reserved)
{
    sqlite3_file* under = real(file);
    return under->pMethods->xCheckReservedLock(under, reserved);
}

int fileControl(sqlite3_file* file, int op, void* argument)
{
    sqlite3_file* under = real(file);
    return under->pMethods->xFileControl(under, op, argument);
}

int fileSectorSize(sqlite3_file* file)
{
    sqlite3_file* under = real(file);
    return under->pMethods->xSectorSize(under);
}

int fileDeviceCharacteristics(sqlite3_file* file)
{
    sqlite3_file* under = real(file);
    return under->pMethods->xDeviceCharacteristics(under);
}

int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** mapped)
{
    sqlite3_file* under = real(file);
    return under->pMethods->xShmMap(under, region, size, extend, mapped);
}

int fileShmLock(sqlite3_file* file, int offset, int n, int flags)
{
    sqlite3_file* under = real(file);
    return under->pMethods->xShmLock(under, offset, n, flags);
}

void fileShmBarrier(sqlite3_file* file)
{
    sqlite3_file* under = real(file);
    under->pMethods->xShmBarrier(under);
}

int fileShmUnmap(sqlite3_file* file, int deleteFlag)
{
    sqlite3_file* under = real(file);
    return under->pMethods->xShmUnmap(under, deleteFlag);
}

int fileFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pages)
{
    sqlite3_file* under = real(file);
    return under->pMethods->xFetch(under, offset, amount, pages);
}

int fileUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page)
{
    sqlite3_file* under = real(file);
    return under->pMethods->xUnfetch(under, offset, page);
}

const sqlite3_io_methods Methods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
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

int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir)
{
    return realVfs(vfs)->xDelete(realVfs(vfs), name, syncDir);
}

int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* result)
{
    return realVfs(vfs)->xAccess(realVfs(vfs), name, flags, result);
}

int vfsFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out)
{
    return realVfs(vfs)->xFullPathname(realVfs(vfs), name, size, out);
}

void* vfsDlOpen(sqlite3_vfs* vfs, const char* name)
{
    return realVfs(vfs)->xDlOpen(realVfs(vfs), name);
}

void vfsDlError(sqlite3_vfs* vfs, int size, char* message)
{
    realVfs(vfs)->xDlError(realVfs(vfs), size, message);
}

void (*vfsDlSym(sqlite3_vfs* vfs, void* library, const char* symbol))(void)
{
    return realVfs(vfs)->xDlSym(realVfs(vfs), library, symbol);
}

void vfsDlClose(sqlite3_vfs* vfs, void* library)
{
    realVfs(vfs)->xDlClose(realVfs(vfs), library);
}

int vfsRandomness(sqlite3_vfs* vfs, int size, char* out)
{
    return realVfs(vfs)->xRandomness(realVfs(vfs), size, out);
}

int vfsSleep(sqlite3_vfs* vfs, int microseconds)
{
    return realVfs(vfs)->xSleep(realVfs(vfs), microseconds);
}

int vfsCurrentTime(sqlite3_vfs* vfs, double* now)
{
    return realVfs(vfs)->xCurrentTime(realVfs(vfs), now);
}

int vfsGetLastError(sqlite3_vfs* vfs, int size, char* message)
{
    return realVfs(vfs)->xGetLastError(realVfs(vfs), size, message);
}

int vfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now)
{
    return realVfs(vfs)->xCurrentTimeInt64(realVfs(vfs), now);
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
    g_vfs.xDelete = vfsDelete;
    g_vfs.xAccess = vfsAccess;
    g_vfs.xFullPathname = vfsFullPathname;
    g_vfs.xDlOpen = vfsDlOpen;
    g_vfs.xDlError = vfsDlError;
    g_vfs.xDlSym = vfsDlSym;
    g_vfs.xDlClose = vfsDlClose;
    g_vfs.xRandomness = vfsRandomness;
    g_vfs.xSleep = vfsSleep;
    g_vfs.xCurrentTime = vfsCurrentTime;
    g_vfs.xGetLastError = vfsGetLastError;
    g_vfs.xCurrentTimeInt64 = under->iVersion >= 2 ? vfsCurrentTimeInt64 : nullptr;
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
