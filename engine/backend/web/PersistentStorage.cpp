/*
 * Keeps a folder in the browser's IndexedDB through Emscripten's IDBFS. Mounting starts an
 * asynchronous load, whose outcome the script side records as a state; the C++ side only polls
 * that state, so nothing here blocks. Writing back is possible only once the load has succeeded.
 */
#include "engine/backend/web/PersistentStorage.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/core/Log.h"

// The state lives on the JavaScript side (Module.tallyfrontStorage), where the browser's
// callbacks arrive: "loading", then "ready" or "failed".
EM_JS(void, storageMount, (const char* dirText), {
    const dir = UTF8ToString(dirText);
    const st = Module.tallyfrontStorage = {state: "loading", why: "", dir: dir, busy: false, again: false, warned: false};
    const fail = (why) => {
        st.state = "failed";
        st.why = String(why);
    };
    try {
        // Made before IndexedDB is tried, so that the folder exists in memory even when mounting
        // fails. An error, such as for a folder that is already there, is ignored.
        FS.mkdirTree(dir);
    } catch (e) {
    }
    let hasIndexedDb = false;
    try {
        // In some browsers merely reading indexedDB throws when the page is denied storage.
        hasIndexedDb = typeof indexedDB !== "undefined" && indexedDB !== null;
    } catch (e) {
    }
    if (!hasIndexedDb) {
        fail("this browser gives the page no IndexedDB");
        return;
    }
    try {
        FS.mount(IDBFS, {}, dir);
    } catch (e) {
        fail(e);
        return;
    }
    FS.syncfs(true, (err) => {
        if (err) {
            fail(err && err.message ? err.message : err);
            return;
        }
        st.state = "ready";
    });
    const flush = () => {
        if (st.state === "ready") Module.tallyfrontSync();
    };
    window.addEventListener("pagehide", flush);
    document.addEventListener("visibilitychange", () => {
        if (document.visibilityState === "hidden") flush();
    });
    Module.tallyfrontSync = () => {
        if (st.state !== "ready") return;
        if (st.busy) {
            // However many syncs are asked for during a write, one more write follows and picks up
            // all their changes.
            st.again = true;
            return;
        }
        st.busy = true;
        FS.syncfs(false, (err) => {
            st.busy = false;
            if (err && !st.warned) {
                st.warned = true;
                console.warn("warning: the saved progress could not be written to the browser's storage (" +
                             (err.message || err) + "); it is kept until the page closes");
            }
            if (st.again) {
                // Cleared before the call, so that requests made during the new write are noted
                // again.
                st.again = false;
                Module.tallyfrontSync();
            }
        });
    };
});

// Before mount() this gives 0, the same as loading, so isSettled() stays false until a mount has
// been asked for.
EM_JS(int, storageState, (), {
    const st = Module.tallyfrontStorage;
    if (!st) return 0;
    return st.state === "ready" ? 1 : st.state === "failed" ? 2 : 0;
});

EM_JS(char*, storageFailure, (), {
    const st = Module.tallyfrontStorage;
    const text = st ? st.why : "";
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// Does nothing before a mount or after a failed one; a folder that never loaded is thus not
// written over what an earlier visit saved.
EM_JS(void, storageSync, (), {
    if (Module.tallyfrontSync) Module.tallyfrontSync();
});

namespace engine::web {

namespace {
// isSettled() is polled, so this keeps the warning to one for each mount.
bool isWarned = false;
}

void PersistentStorage::mount(const std::string& dir) {
    isWarned = false;
    storageMount(dir.c_str());
}

bool PersistentStorage::isSettled() {
    int state = storageState();
    if (state == 2 && !isWarned) {
        isWarned = true;
        Log::warning("Progress is kept only until the page closes: the browser's storage cannot be used (" +
                     failure() + ")");
    }
    return state != 0;
}

bool PersistentStorage::isPersistent() {
    return storageState() == 1;
}

std::string PersistentStorage::failure() {
    char* raw = storageFailure();
    std::string text = raw ? raw : "";
    std::free(raw);
    return text;
}

void PersistentStorage::sync() {
    storageSync();
}

}  // namespace engine::web
