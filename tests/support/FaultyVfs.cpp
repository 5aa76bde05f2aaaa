/*
 * Wraps SQLite's default VFS so that writes, truncates and syncs can be made to fail with a chosen
 * code while other calls pass through. xOpen places a ShimFile in the memory SQLite supplies,
 * opens the real file behind it and installs the method table; later calls reach the real file
 * through inner(). The error code, the count and the VFS itself are statics shared by the process,
 * so only one FaultyVfs may exist at a time.
 */
#include "tests/support/FaultyVfs.h"

#include <sqlite3.h>

#include <cstring>

namespace testsupport {

namespace {

sqlite3_vfs* real = nullptr;
sqlite3_vfs shim;
int writeError = SQLITE_OK;
int failures = 0;

// base must come first: SQLite holds a pointer to it, and inner() casts that pointer back to the
// whole struct.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* inner;  // the real file, allocated right after this struct
};

sqlite3_file* inner(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->inner;
}

// Counts a refused call as it answers, so an operation must ask just once.
bool failing() {
    if (writeError == SQLITE_OK) return false;
    ++failures;
    return true;
}

int xClose(sqlite3_file* f) {
    return inner(f)->pMethods->xClose(inner(f));
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return inner(f)->pMethods->xRead(inner(f), buf, n, at);
}
// The refusal comes before the real file is touched, so a failed write leaves no partial data.
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    if (failing()) return writeError;
    return inner(f)->pMethods->xWrite(inner(f), buf, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (failing()) return writeError;
    return inner(f)->pMethods->xTruncate(inner(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    if (failing()) return writeError;
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return inner(f)->pMethods->xFileSize(inner(f), size);
}
int xLock(sqlite3_file* f, int lock) {
    return inner(f)->pMethods->xLock(inner(f), lock);
}
int xUnlock(sqlite3_file* f, int lock) {
    return inner(f)->pMethods->xUnlock(inner(f), lock);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return inner(f)->pMethods->xSectorSize(inner(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return inner(f)->pMethods->xShmMap(inner(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    inner(f)->pMethods->xShmBarrier(inner(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return inner(f)->pMethods->xFetch(inner(f), at, n, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    return inner(f)->pMethods->xUnfetch(inner(f), at, p);
}

const sqlite3_io_methods methods = {3,       xClose,       xRead,          xWrite,    xTruncate,
                                    xSync,   xFileSize,    xLock,          xUnlock,   xCheckReservedLock,
                                    xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock,
                                    xShmBarrier,  xShmUnmap,   xFetch,         xUnfetch};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<ShimFile*>(f);
    file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
    file->base.pMethods = nullptr;
    int rc = real->xOpen(real, name, file->inner, flags, outFlags);
    // SQLite calls xClose only on a file whose methods are set.
    if (file->inner->pMethods) file->base.pMethods = &methods;
    return rc;
}
// Deletes do not go through failing(), so a journal can be removed even while writes fail.
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return real->xDelete(real, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return real->xAccess(real, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return real->xFullPathname(real, name, n, out);
}

}  // namespace

FaultyVfs::FaultyVfs() {
    // Must run before the shim is registered, or the lookup would return the shim and its calls
    // would lead back to itself.
    real = sqlite3_vfs_find(nullptr);
    // The copy keeps the entries not replaced below, such as those for time and randomness.
    shim = *real;
    shim.zName = "faulty";
    // Room for both structs in one block: a 16-byte ShimFile and a real size of 120 would give 136
    // bytes, with the real file starting at byte 16.
    shim.szOsFile = int(sizeof(ShimFile)) + real->szOsFile;
    shim.pNext = nullptr;
    shim.xOpen = xOpen;
    shim.xDelete = xDelete;
    shim.xAccess = xAccess;
    shim.xFullPathname = xFullPathname;
    writeError = SQLITE_OK;
    failures = 0;
    sqlite3_vfs_register(&shim, 1);
}

FaultyVfs::~FaultyVfs() {
    sqlite3_vfs_unregister(&shim);
    // The shim and its method table are statics, so a connection still open can go on using them;
    // clearing the code lets its writes through.
    writeError = SQLITE_OK;
}

// The code is read on each call, so it also affects files already open.
void FaultyVfs::failWritesWith(int code) {
    writeError = code;
}

int FaultyVfs::failedWrites() const {
    return failures;
}

}  // namespace testsupport
