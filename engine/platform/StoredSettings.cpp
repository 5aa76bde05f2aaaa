#include "engine/platform/StoredSettings.h"

#include <sqlite3.h>

#include <climits>
#include <map>
#include <set>
#include <variant>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Outlives the store's reopening: it belongs to the platform, not to one data folder.
std::function<void()>& savedListener() {
    static std::function<void()> listener;
    return listener;
}

void notifySaved() {
    if (savedListener()) savedListener()();
}

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

struct Store {
    fs::path path;          // empty: in memory only
    sqlite3* db = nullptr;  // the writable connection; null while saves cannot reach the file
    Values values;
    std::set<std::string, std::less<>> dirty;
    bool clearAll = false;
    // The file holds progress that was read but cannot be written now (read-only folder or
    // file, full disk): each save tries to open it for writing again.
    bool mayReopen = false;
    // The latest save failed; its message was given.
    bool isSaveFailing = false;
};

Store& st() {
    static Store s;
    return s;
}

const char* kindOf(const Value& v) {
    switch (v.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt; }
    bool ok() const { return rc == SQLITE_OK; }
    int rc = SQLITE_OK;

private:
    sqlite3_stmt* stmt = nullptr;
};

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Only these say that the bytes of the file are bad; every other failure (permissions, full
// disk, I/O errors, locks) says nothing about the save itself.
bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// What reading a file found.
struct ReadResult {
    enum Kind { Ok, Damaged, Unreadable } kind = Ok;
    std::string why;
};

ReadResult failure(sqlite3* db, int rc) {
    return {isDamage(rc) ? ReadResult::Damaged : ReadResult::Unreadable,
            db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

ReadResult damaged(std::string why) {
    return {ReadResult::Damaged, std::move(why)};
}

std::string columnText(sqlite3_stmt* stmt, int col) {
    const unsigned char* t = sqlite3_column_text(stmt, col);
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(stmt, col))) : "";
}

// One row into `out`; a value whose stored type does not fit its kind is left out with a
// warning, so the game reads the key's default.
void readRow(sqlite3_stmt* rows, Values& out) {
    if (sqlite3_column_type(rows, 0) != SQLITE_TEXT || sqlite3_column_type(rows, 1) != SQLITE_TEXT) return;
    std::string key = columnText(rows, 0);
    std::string kind = columnText(rows, 1);
    const int type = sqlite3_column_type(rows, 2);
    auto skip = [&](const std::string& why) {
        Log::warning("settings: key '" + key + "' " + why + "; it reads as its default");
    };
    if (kind == "int") {
        if (type != SQLITE_INTEGER) return skip("holds no integer");
        sqlite3_int64 v = sqlite3_column_int64(rows, 2);
        if (v < INT_MIN || v > INT_MAX) return skip("holds " + std::to_string(v) + ", beyond 32 bits");
        out[key] = int(v);
    } else if (kind == "float") {
        if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return skip("holds no number");
        out[key] = float(sqlite3_column_double(rows, 2));
    } else if (kind == "string") {
        if (type != SQLITE_TEXT) return skip("holds no text");
        out[key] = columnText(rows, 2);
    } else {
        // Left untouched in the file.
        skip("has the unknown kind '" + kind + "'");
    }
}

// Checks the schema and the pages and reads every row it can into `out`. A file without
// tables is a fresh store.
ReadResult readStore(sqlite3* db, Values& out, bool& isFresh) {
    Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    if (!tables.ok()) return failure(db, tables.rc);
    bool hasSettings = false;
    int tableCount = 0;
    int rc;
    while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
        ++tableCount;
        if (columnText(tables.get(), 0) == "settings") hasSettings = true;
    }
    if (rc != SQLITE_DONE) return failure(db, rc);
    isFresh = tableCount == 0;
    if (isFresh) return {};
    if (!hasSettings || tableCount > 1) return damaged("it holds other tables than settings");
    {
        Statement cols(db, "PRAGMA table_info(settings)");
        if (!cols.ok()) return failure(db, cols.rc);
        std::vector<std::string> names;
        while ((rc = sqlite3_step(cols.get())) == SQLITE_ROW) names.push_back(columnText(cols.get(), 1));
        if (rc != SQLITE_DONE) return failure(db, rc);
        if (names != std::vector<std::string>{"key", "kind", "value"})
            return damaged("the settings table has the wrong columns");
    }
    {
        Statement rows(db, "SELECT key, kind, value FROM settings");
        if (!rows.ok()) return failure(db, rows.rc);
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) readRow(rows.get(), out);
        // What was read before a bad page stays in `out`.
        if (rc != SQLITE_DONE) return failure(db, rc);
    }
    Statement check(db, "PRAGMA quick_check");
    if (!check.ok()) return failure(db, check.rc);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return failure(db, rc);
    std::string verdict = columnText(check.get(), 0);
    if (verdict != "ok") return damaged("the quick check says: " + verdict);
    return {};
}

sqlite3* openConnection(const std::string& name, int flags, int& rc) {
    sqlite3* db = nullptr;
    rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    return db;
}

bool makeSchema(sqlite3* db) {
    return exec(db, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)") ==
           SQLITE_OK;
}

// A writable connection to `path`, creating the file only when `create`; null with the
// reason when the file cannot be written. `rc` tells a damaged file from one merely out of
// reach.
sqlite3* openWritable(const fs::path& path, bool create, std::string& why, int& rc) {
    sqlite3* db = openConnection(path.string(), SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0), rc);
    if (!db) {
        why = sqlite3_errstr(rc);
        return nullptr;
    }
    // SQLite quietly falls back to reading a file it may not write.
    if (sqlite3_db_readonly(db, "main") == 1) {
        rc = SQLITE_READONLY;
        why = "the file is read-only";
        sqlite3_close(db);
        return nullptr;
    }
    // WAL with NORMAL sync: a killed process never leaves a half-written save, and a save costs
    // no fsync of its own (the log is synced at checkpoints). These first writes also show
    // whether the folder takes the log, the disk has room and the pages writing touches are sound.
    // A file system without shared memory keeps the rollback journal; that is no fault.
    rc = exec(db, "PRAGMA journal_mode = WAL");
    if (!isDamage(rc)) rc = exec(db, "PRAGMA synchronous = NORMAL");
    if (!isDamage(rc)) rc = makeSchema(db) ? exec(db, "BEGIN IMMEDIATE") : sqlite3_extended_errcode(db);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        sqlite3_close(db);
        return nullptr;
    }
    exec(db, "ROLLBACK");
    return db;
}

sqlite3* openWritable(const fs::path& path, bool create, std::string& why) {
    int rc;
    return openWritable(path, create, why, rc);
}

// Reads `path` through the first connection that can: read-write, read-only, and read-only
// without locks (a read-only folder where the lock files cannot be made).
ReadResult readFile(const fs::path& path, Values& out) {
    std::string uri = "file:";
    for (char c : path.string()) {
        if (c == '%' || c == '?' || c == '#')
            uri += c == '%' ? "%25" : c == '?' ? "%3f" : "%23";
        else
            uri += c;
    }
    struct Mode {
        std::string name;
        int flags;
    };
    const Mode modes[] = {{path.string(), SQLITE_OPEN_READWRITE},
                          {path.string(), SQLITE_OPEN_READONLY},
                          {uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}};
    ReadResult last{ReadResult::Unreadable, "it cannot be opened"};
    for (const Mode& mode : modes) {
        int rc;
        sqlite3* db = openConnection(mode.name, mode.flags, rc);
        if (!db) {
            last = failure(nullptr, rc);
            continue;
        }
        Values values;
        bool isFresh = false;
        ReadResult r = readStore(db, values, isFresh);
        sqlite3_close(db);
        if (r.kind == ReadResult::Unreadable) {
            last = r;
            continue;
        }
        out = std::move(values);
        return r;
    }
    return last;
}

// The first name beside `path` that nothing uses yet.
fs::path freeAsideName(const fs::path& path) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        fs::path aside = path;
        aside += n == 1 ? ".corrupt" : ".corrupt." + std::to_string(n);
        fs::path wal = aside;
        wal += "-wal";
        if (!fs::exists(fs::symlink_status(aside, ec)) && !fs::exists(fs::symlink_status(wal, ec)))
            return aside;
    }
}

// Renames the damaged file (and its log) aside; never removes a save. False with the reason
// when the rename fails, the file then staying where it is.
bool moveAside(const fs::path& path, fs::path& aside, std::string& why) {
    aside = freeAsideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-journal"}) {
        fs::path side = path, sideAside = aside;
        side += suffix;
        sideAside += suffix;
        if (fs::exists(side, ec)) fs::rename(side, sideAside, ec);
    }
    // The shared-memory index is rebuilt from the files; a stale one must not meet a new file.
    fs::path shm = path;
    shm += "-shm";
    fs::remove(shm, ec);
    return true;
}

void markAllDirty(Store& s) {
    for (const auto& [key, value] : s.values) s.dirty.insert(key);
}

const char* kNotSaved = "progress will not be saved";

// Sets the damaged file aside and starts a fresh one holding what could be read.
void replaceDamaged(Store& s, const std::string& why) {
    fs::path aside;
    std::string moveWhy;
    const std::string kept = s.values.empty() ? "starting from defaults"
                                              : "playing on with the " + std::to_string(s.values.size()) +
                                                    " values that could be read";
    if (!moveAside(s.path, aside, moveWhy)) {
        Log::error("settings: " + s.path.string() + " is damaged (" + why + ") and cannot be moved aside (" +
                   moveWhy + "); it is left as it is, " + kept + ", and " + kNotSaved);
        return;
    }
    Log::error("settings: " + s.path.string() + " is damaged (" + why + "); moved aside to " +
               aside.filename().string() + ", " + kept);
    std::string createWhy;
    s.db = openWritable(s.path, true, createWhy);
    if (!s.db) {
        Log::error("settings: cannot create " + s.path.string() + " (" + createWhy + "); " + kNotSaved);
        return;
    }
    markAllDirty(s);
}

}  // namespace

void StoredSettings::open(const fs::path& dataDir) {
    close();
    auto& s = st();
    s.path = dataDir / kFileName;
    std::error_code ec;
    const bool exists = fs::exists(s.path, ec) || ec;
    std::string why;
    if (!exists) {
        s.db = openWritable(s.path, true, why);
        if (!s.db) {
            // Nothing on disk to lose: a later save may find room or a writable folder.
            s.mayReopen = true;
            Log::error("settings: cannot create " + s.path.string() + " (" + why + "); " + kNotSaved);
        }
        return;
    }
    ReadResult r = readFile(s.path, s.values);
    switch (r.kind) {
        case ReadResult::Unreadable:
            // Writing now would put defaults over progress that may still be there.
            Log::error("settings: " + s.path.string() + " cannot be read (" + r.why +
                       "); it is left untouched, play starts from defaults and " + kNotSaved);
            return;
        case ReadResult::Damaged:
            replaceDamaged(s, r.why);
            save();
            return;
        case ReadResult::Ok:
            break;
    }
    int rc;
    s.db = openWritable(s.path, false, why, rc);
    if (!s.db && isDamage(rc)) {
        // Readable, but writing meets bad pages.
        replaceDamaged(s, why);
        save();
        return;
    }
    if (!s.db) {
        s.mayReopen = true;
        Log::error("settings: " + s.path.string() + " cannot be written (" + why +
                   "); playing on with the progress it holds, but " + kNotSaved);
    }
}

void StoredSettings::openInMemory() {
    close();
}

void StoredSettings::close() {
    auto& s = st();
    if (s.db) sqlite3_close(s.db);
    s = Store{};
}

namespace {
// The value of `key` when it is stored as a T.
template <class T>
const T* lookup(std::string_view key) {
    auto& v = st().values;
    auto it = v.find(key);
    return it == v.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

int StoredSettings::getInt(std::string_view key, int defaultValue) {
    const int* i = lookup<int>(key);
    return i ? *i : defaultValue;
}

int StoredSettings::getIntInRange(std::string_view key, int defaultValue, int minValue, int maxValue) {
    auto& v = st().values;
    auto it = v.find(key);
    if (it == v.end()) return defaultValue;
    const int* i = std::get_if<int>(&it->second);
    if (i && *i >= minValue && *i <= maxValue) return *i;
    Log::warning("settings: key '" + std::string(key) + "' holds " +
                 (i ? std::to_string(*i) : std::string("a ") + kindOf(it->second)) + ", not an integer from " +
                 std::to_string(minValue) + " to " + std::to_string(maxValue) + "; using " +
                 std::to_string(defaultValue));
    return defaultValue;
}

float StoredSettings::getFloat(std::string_view key, float defaultValue) {
    const float* f = lookup<float>(key);
    return f ? *f : defaultValue;
}

std::string StoredSettings::getString(std::string_view key, std::string_view defaultValue) {
    const std::string* s = lookup<std::string>(key);
    return s ? *s : std::string(defaultValue);
}

namespace {
void put(std::string_view key, Value v) {
    auto& s = st();
    s.values.insert_or_assign(std::string(key), std::move(v));
    s.dirty.emplace(key);
}
}  // namespace

void StoredSettings::setInt(std::string_view key, int value) {
    put(key, value);
}
void StoredSettings::setFloat(std::string_view key, float value) {
    put(key, value);
}
void StoredSettings::setString(std::string_view key, std::string_view value) {
    put(key, std::string(value));
}

bool StoredSettings::hasKey(std::string_view key) {
    return st().values.find(key) != st().values.end();
}

void StoredSettings::deleteKey(std::string_view key) {
    auto& s = st();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty.emplace(key);
}

void StoredSettings::deleteAll() {
    auto& s = st();
    s.values.clear();
    s.dirty.clear();
    s.clearAll = true;
}

bool StoredSettings::hasUnsavedChanges() {
    return st().clearAll || !st().dirty.empty();
}

bool StoredSettings::isKeepingProgress() {
    const auto& s = st();
    return s.path.empty() || (s.db && !s.isSaveFailing);
}

const fs::path& StoredSettings::filePath() {
    return st().path;
}

namespace {

// One transaction with every pending change; the SQLite result code.
int writeChanges(Store& s, const char*& step) {
    step = "begin";
    int rc = exec(s.db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    step = "clear";
    if (s.clearAll && (rc = exec(s.db, "DELETE FROM settings")) != SQLITE_OK) return rc;
    step = "prepare";
    Statement upsert(s.db, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?1, ?2, ?3)");
    if (!upsert.ok()) return upsert.rc;
    Statement remove(s.db, "DELETE FROM settings WHERE key = ?1");
    if (!remove.ok()) return remove.rc;
    step = "write";
    for (const auto& key : s.dirty) {
        auto it = s.values.find(key);
        sqlite3_stmt* stmt = it == s.values.end() ? remove.get() : upsert.get();
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        if (it != s.values.end()) {
            const Value& v = it->second;
            sqlite3_bind_text(stmt, 2, kindOf(v), -1, SQLITE_STATIC);
            if (auto* i = std::get_if<int>(&v)) {
                sqlite3_bind_int64(stmt, 3, *i);
            } else if (auto* f = std::get_if<float>(&v)) {
                sqlite3_bind_double(stmt, 3, double(*f));
            } else {
                const auto& str = std::get<std::string>(v);
                sqlite3_bind_text(stmt, 3, str.data(), int(str.size()), SQLITE_TRANSIENT);
            }
        }
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) return rc;
    }
    step = "commit";
    return exec(s.db, "COMMIT");
}

}  // namespace

bool StoredSettings::save() {
    auto& s = st();
    if (s.path.empty()) {
        s.dirty.clear();
        s.clearAll = false;
        return true;
    }
    if (!hasUnsavedChanges()) return s.db && !s.isSaveFailing;
    if (!s.db && s.mayReopen) {
        std::error_code ec;
        std::string why;
        s.db = openWritable(s.path, !fs::exists(s.path, ec), why);
        if (s.db) {
            // What the file already holds is what was read at the start; write the rest.
            Log::warning("settings: " + s.path.string() + " can be written again");
            s.mayReopen = false;
        }
    }
    if (!s.db) return false;
    const char* step = "";
    int rc = writeChanges(s, step);
    if (rc == SQLITE_OK) {
        s.dirty.clear();
        s.clearAll = false;
        if (s.isSaveFailing) Log::warning("settings: saved to " + s.path.string() + " again");
        s.isSaveFailing = false;
        notifySaved();
        return true;
    }
    // The connection's message may already be reset by SQLite's own rollback.
    const std::string message = sqlite3_errcode(s.db) == rc ? sqlite3_errmsg(s.db) : sqlite3_errstr(rc);
    exec(s.db, "ROLLBACK");
    if (isDamage(rc)) {
        // Damaged while playing: the values in memory are whole; put them in a fresh file.
        sqlite3_close(s.db);
        s.db = nullptr;
        replaceDamaged(s, message);
        if (!s.db) return false;
        rc = writeChanges(s, step);
        if (rc == SQLITE_OK) {
            s.dirty.clear();
            s.clearAll = false;
            s.isSaveFailing = false;
            notifySaved();
            return true;
        }
        exec(s.db, "ROLLBACK");
    }
    if (!s.isSaveFailing)
        Log::error("settings: saving to " + s.path.string() + " failed (" + step + ": " + message +
                   "); the last good save is kept and the next save tries again");
    s.isSaveFailing = true;
    return false;
}

void StoredSettings::setSavedListener(std::function<void()> listener) {
    savedListener() = std::move(listener);
}

}  // namespace engine
