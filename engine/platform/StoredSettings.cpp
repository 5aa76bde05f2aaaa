#include "engine/platform/StoredSettings.h"

#include <sqlite3.h>

#include <map>
#include <set>
#include <variant>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Outlives the store's reopening: it belongs to the platform, not to one data folder.
std::function<void()>& savedListener() {
    static std::function<void()> listener;
    return listener;
}

using Value = std::variant<int, float, std::string>;

struct Store {
    std::filesystem::path path;  // empty: in memory only
    sqlite3* db = nullptr;
    std::map<std::string, Value, std::less<>> values;
    std::set<std::string, std::less<>> dirty;
    bool clearAll = false;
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
    Statement(sqlite3* db, const char* sql) {
        ok = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt; }
    bool ok = false;

private:
    sqlite3_stmt* stmt = nullptr;
};

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Checks the schema and reads every row; false when the file is not a usable store.
bool loadFrom(sqlite3* db, std::map<std::string, Value, std::less<>>& out, std::string& why) {
    Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    if (!tables.ok) {
        why = sqlite3_errmsg(db);
        return false;
    }
    bool hasSettings = false;
    int tableCount = 0;
    int rc;
    while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
        ++tableCount;
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0));
        if (name && std::string_view(name) == "settings") hasSettings = true;
    }
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        return false;
    }
    if (!hasSettings) {
        if (tableCount > 0) {
            why = "it holds other tables than settings";
            return false;
        }
        if (!exec(db, "CREATE TABLE settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)")) {
            why = sqlite3_errmsg(db);
            return false;
        }
        return true;
    }
    Statement cols(db, "PRAGMA table_info(settings)");
    std::vector<std::string> names;
    while (cols.ok && sqlite3_step(cols.get()) == SQLITE_ROW) {
        const char* n = reinterpret_cast<const char*>(sqlite3_column_text(cols.get(), 1));
        names.emplace_back(n ? n : "");
    }
    if (names != std::vector<std::string>{"key", "kind", "value"}) {
        why = "the settings table has the wrong columns";
        return false;
    }
    Statement rows(db, "SELECT key, kind, value FROM settings");
    if (!rows.ok) {
        why = sqlite3_errmsg(db);
        return false;
    }
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
        const char* kind = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 1));
        if (!k || !kind) continue;
        std::string_view kv(kind);
        if (kv == "int") {
            out[k] = int(sqlite3_column_int64(rows.get(), 2));
        } else if (kv == "float") {
            out[k] = float(sqlite3_column_double(rows.get(), 2));
        } else if (kv == "string") {
            const char* s = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 2));
            out[k] = std::string(s ? s : "");
        } else {
            // Left untouched in the file; the game reads the default.
            Log::warning(std::string("settings: key '") + k + "' has the unknown kind '" + kind +
                         "'; ignored");
        }
    }
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

void moveAside(const std::filesystem::path& path) {
    std::error_code ec;
    auto aside = path;
    aside += ".corrupt";
    std::filesystem::rename(path, aside, ec);
    if (ec) std::filesystem::remove(path, ec);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        auto side = path;
        side += suffix;
        std::filesystem::remove(side, ec);
    }
}

sqlite3* openDb(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    // WAL with NORMAL sync: a killed process never leaves a half-written save, and a save
    // costs no fsync of its own (the log is synced at checkpoints).
    exec(db, "PRAGMA journal_mode = WAL");
    exec(db, "PRAGMA synchronous = NORMAL");
    return db;
}

}  // namespace

void StoredSettings::open(const std::filesystem::path& dataDir) {
    close();
    auto& s = st();
    s.path = dataDir / kFileName;
    s.db = openDb(s.path);
    std::string why;
    if (s.db && loadFrom(s.db, s.values, why)) return;
    if (!s.db) why = "it cannot be opened";
    sqlite3_close(s.db);
    s.db = nullptr;
    s.values.clear();
    moveAside(s.path);
    Log::error("settings: " + s.path.string() + " is unreadable (" + why + "); moved aside to " +
               s.path.filename().string() + ".corrupt, starting from defaults");
    s.db = openDb(s.path);
    std::map<std::string, Value, std::less<>> none;
    if (!s.db || !loadFrom(s.db, none, why)) {
        Log::error("settings: cannot create " + s.path.string() + "; progress will not be kept");
        sqlite3_close(s.db);
        s.db = nullptr;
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

bool StoredSettings::save() {
    auto& s = st();
    if (!s.db) {
        s.dirty.clear();
        s.clearAll = false;
        return s.path.empty();
    }
    if (!hasUnsavedChanges()) return true;
    auto fail = [&](const char* what) {
        Log::error(std::string("settings: saving to ") + s.path.string() + " failed (" + what +
                   "): " + sqlite3_errmsg(s.db));
        exec(s.db, "ROLLBACK");
        return false;
    };
    if (!exec(s.db, "BEGIN IMMEDIATE")) return fail("begin");
    if (s.clearAll && !exec(s.db, "DELETE FROM settings")) return fail("clear");
    Statement upsert(s.db, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?1, ?2, ?3)");
    Statement remove(s.db, "DELETE FROM settings WHERE key = ?1");
    if (!upsert.ok || !remove.ok) return fail("prepare");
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
        if (sqlite3_step(stmt) != SQLITE_DONE) return fail("write");
    }
    if (!exec(s.db, "COMMIT")) return fail("commit");
    s.dirty.clear();
    s.clearAll = false;
    if (savedListener()) savedListener()();
    return true;
}

void StoredSettings::setSavedListener(std::function<void()> listener) {
    savedListener() = std::move(listener);
}

}  // namespace engine
