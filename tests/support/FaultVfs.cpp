/*
 * Wraps SQLite's default VFS in one that passes file operations on to it, but counts writes and
 * syncs and can refuse growth or kill the process there. install() registers a copy of the real
 * VFS with its own xOpen, which gives each file the methods table below; those functions reach the
 * real file through real(). The limits and the counter are shared by all files opened this way.
 * Close connections before uninstall(), because xOpen needs realVfs.
 */
#include "support/FaultVfs.h"

#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs faultVfs;
qint64 spaceBudget = -1;
qint64 killAt = 0;
qint64 writes = 0;

struct FaultFile
{
    // Must stay first: SQLite holds a pointer to this member, and real() casts it back to the
    // whole struct.
    sqlite3_file base;
    sqlite3_file* real; // follows this struct in the same allocation
};

sqlite3_file* real(sqlite3_file* f)
{
    return reinterpret_cast<FaultFile*>(f)->real;
}

// Called before the real write or sync, so the one that reaches killAt never gets to the file.
void countWrite()
{
    ++writes;
    if (killAt > 0 && writes >= killAt)
        ::kill(::getpid(), SIGKILL);
}

int xClose(sqlite3_file* f)
{
    return real(f)->pMethods->xClose(real(f));
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off)
{
    return real(f)->pMethods->xRead(real(f), p, n, off);
}
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off)
{
    countWrite();
    if (spaceBudget >= 0) {
        sqlite3_int64 size = 0;
        real(f)->pMethods->xFileSize(real(f), &size);
        // Only bytes past the current end cost space: with size 4096, writing 4096 bytes at 2048
        // grows the file by 2048, while rewriting existing pages gives zero or less and passes
        // even on a full disk.
        const sqlite3_int64 growth = off + n - size;
        if (growth > 0) {
            if (growth > spaceBudget)
                return SQLITE_FULL;
            spaceBudget -= growth;
        }
    }
    return real(f)->pMethods->xWrite(real(f), p, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags)
{
    countWrite();
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int level)
{
    return real(f)->pMethods->xLock(real(f), level);
}
int xUnlock(sqlite3_file* f, int level)
{
    return real(f)->pMethods->xUnlock(real(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f)
{
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
// Memory-mapped pages would bypass xWrite: none are offered.
int xFetch(sqlite3_file*, sqlite3_int64, int, void** p)
{
    *p = nullptr;
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file*, sqlite3_int64, void*)
{
    return SQLITE_OK;
}

const sqlite3_io_methods methods = {
    3, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl,
    xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch, xUnfetch,
};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* f = reinterpret_cast<FaultFile*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    const int rc = realVfs->xOpen(realVfs, name, f->real, flags, outFlags);
    // With null methods SQLite takes the file as not open and does not call xClose on it.
    f->base.pMethods = rc == SQLITE_OK && f->real->pMethods ? &methods : nullptr;
    return rc;
}

} // namespace

FaultVfs& FaultVfs::install()
{
    static FaultVfs instance;
    // Registering twice would make sqlite3_vfs_find return the wrapper itself, and xOpen would
    // then call itself without end.
    if (!realVfs) {
        realVfs = sqlite3_vfs_find(nullptr);
        faultVfs = *realVfs;
        faultVfs.zName = "ostrel-falhas";
        // SQLite allocates this many bytes per file: FaultFile, then the real VFS's own file
        // object.
        faultVfs.szOsFile = int(sizeof(FaultFile)) + realVfs->szOsFile;
        faultVfs.xOpen = xOpen;
        faultVfs.pNext = nullptr;
        sqlite3_vfs_register(&faultVfs, 1);
    }
    spaceBudget = -1;
    killAt = 0;
    writes = 0;
    return instance;
}

void FaultVfs::uninstall()
{
    if (!realVfs)
        return;
    sqlite3_vfs_unregister(&faultVfs);
    sqlite3_vfs_register(realVfs, 1);
    realVfs = nullptr;
}

void FaultVfs::setSpaceLeft(qint64 bytes)
{
    spaceBudget = bytes;
}

qint64 FaultVfs::spaceLeft() const
{
    return spaceBudget;
}

void FaultVfs::killAtWrite(qint64 n)
{
    // Turned into an absolute count: after 10 writes, n = 3 gives 13, so two more pass and the
    // third kills.
    killAt = n > 0 ? writes + n : 0;
}

qint64 FaultVfs::writesSoFar() const
{
    return writes;
}
