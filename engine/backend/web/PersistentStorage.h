// PersistentStorage: a folder of the browser's file system kept in IndexedDB, for the stored
// settings and the analytics file. Mounting loads what an earlier visit left, which the
// browser does asynchronously: the program waits for isSettled() before it reads the folder.
// Every sync() writes the folder back, also asynchronously; the page's own hide events sync
// too. Where IndexedDB cannot be used (a private window, no quota) the folder lives in memory
// for this visit, with one warning, and the game stays playable.
#pragma once

#include <string>

namespace engine::web {

class PersistentStorage {
public:
    // Creates `dir`, mounts it over IndexedDB and starts loading it.
    static void mount(const std::string& dir);
    // Loading has finished or failed.
    static bool isSettled();
    // The folder is kept in IndexedDB (false until settled, and after a failure).
    static bool isPersistent();
    // Why the storage could not be used; empty when it can.
    static std::string failure();
    // Writes the folder back to IndexedDB; a sync asked for while one runs follows it.
    static void sync();
};

}  // namespace engine::web
