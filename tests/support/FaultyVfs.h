// FaultyVfs: an SQLite VFS over the default one that fails writes on request, as a full disk
// or a failing drive would. While installed it is the default VFS of the process.
#pragma once

namespace testsupport {

class FaultyVfs {
public:
    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Every later write, truncate and sync fails with this SQLite code (SQLITE_FULL,
    // SQLITE_IOERR_WRITE...); SQLITE_OK lets them through again.
    void failWritesWith(int code);
    // Writes that failed so far.
    int failedWrites() const;
};

}  // namespace testsupport
