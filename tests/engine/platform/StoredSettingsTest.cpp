/*
 * Exercises a SQLite-backed settings store against restarts, kills in mid-save, damaged files,
 * failing writes and missing permissions. The damage tests write or copy in a file, harm it while
 * the store is closed, open it, then check the values, the log lines and the files left on disk.
 * The store is reached through global calls without an object, so each directory must be closed
 * before the next is opened. Some results are read back through a separate SQLite connection, so
 * that they do not rest on the store's own word. Child processes take the kills and the loss of
 * rights in place of the test runner.
 */
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/StoredSettings.h"
#include "tests/support/FaultyVfs.h"
#include "tests/support/TestRuntime.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

TEST(StoredSettingsTest, ValuesSurviveASimulatedRestart) {
    testsupport::TestRuntime rt;
    StoredSettings::setInt("Level", 7);
    StoredSettings::setFloat("Volume", 0.25f);
    StoredSettings::setString("GDPRSET", "OK");
    StoredSettings::setInt("Gone", 1);
    StoredSettings::deleteKey("Gone");
    EXPECT_TRUE(StoredSettings::save());
    StoredSettings::setInt("Unsaved", 3);
    // A crash loses what was not saved; a clean exit saves.
    rt.restartProcess(false);
    EXPECT_EQ(StoredSettings::getInt("Level"), 7);
    EXPECT_FLOAT_EQ(StoredSettings::getFloat("Volume"), 0.25f);
    EXPECT_EQ(StoredSettings::getString("GDPRSET"), "OK");
    EXPECT_FALSE(StoredSettings::hasKey("Gone"));
    EXPECT_FALSE(StoredSettings::hasKey("Unsaved"));
    StoredSettings::setInt("Unsaved", 3);
    rt.restartProcess(true);
    EXPECT_EQ(StoredSettings::getInt("Unsaved"), 3);
    // Another kind than asked for reads as the default.
    EXPECT_EQ(StoredSettings::getInt("GDPRSET", -1), -1);
    // Clearing and then setting before the same save must leave the later key alone in the store.
    StoredSettings::deleteAll();
    StoredSettings::setInt("After", 1);
    rt.restartProcess(true);
    EXPECT_FALSE(StoredSettings::hasKey("Level"));
    EXPECT_EQ(StoredSettings::getInt("After"), 1);
}

TEST(StoredSettingsTest, KeysAreDataNotSql) {
    testsupport::TempDir dir;
    StoredSettings::open(dir.path());
    // Pasted into a statement, the quote would end the literal and the rest would run as SQL. The
    // key has to come back as plain text, and so does the value with both kinds of quote.
    const std::string nasty = "x'); DROP TABLE settings; --";
    StoredSettings::setString(nasty, "v'\"");
    ASSERT_TRUE(StoredSettings::save());
    StoredSettings::close();
    StoredSettings::open(dir.path());
    EXPECT_EQ(StoredSettings::getString(nasty), "v'\"");
    StoredSettings::close();
}

// Saves in a loop until killed: every save sets a counter and a text derived from it.
[[noreturn]] void saveForever(const fs::path& dir) {
    StoredSettings::open(dir);
    for (int i = 1;; ++i) {
        // The three values all follow from i, so a mix of two saves shows up as a mismatch. For i
        // = 7 they are 7, a text of 107 times 'h', and -7.
        StoredSettings::setInt("counter", i);
        StoredSettings::setString("text", std::string(size_t(100 + i % 50), char('a' + i % 26)));
        StoredSettings::setInt("mirror", -i);
        StoredSettings::save();
    }
}

TEST(StoredSettingsTest, KilledWhileSavingLeavesSomeCompleteSave) {
    testsupport::TempDir dir;
    // A fixed seed repeats the same series of delays in every run, though the point a kill hits
    // still depends on scheduling.
    std::mt19937 rng(12345);
    int lastCounter = 0;
    for (int round = 0; round < 50; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child never comes back from this call, so the checks below run in the parent alone.
        if (pid == 0) saveForever(dir.path());
        // Waits 2000 to 21999 microseconds, so the kill falls at a different stage of the child's
        // work from round to round.
        usleep(2000 + rng() % 20000);
        kill(pid, SIGKILL);
        int status = 0;
        // Reaping the child first makes sure it is dead and its file locks are gone before the
        // parent opens the same file.
        waitpid(pid, &status, 0);

        testing::internal::CaptureStderr();
        StoredSettings::open(dir.path());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("unreadable"), std::string::npos) << "round " << round << ": " << err;
        int counter = StoredSettings::getInt("counter", 0);
        // Zero means that no save has been completed yet, which is a valid outcome of an early
        // kill.
        if (counter > 0) {
            EXPECT_EQ(StoredSettings::getInt("mirror", 0), -counter) << "round " << round;
            EXPECT_EQ(StoredSettings::getString("text"),
                      std::string(size_t(100 + counter % 50), char('a' + counter % 26)))
                << "round " << round;
        }
        lastCounter = counter;
        // Closed before the next fork: an SQLite connection must not be carried over into a child
        // process.
        StoredSettings::close();
        EXPECT_FALSE(fs::exists(dir.path() / "settings.sqlite3.corrupt"));
    }
    // Without this the test could pass with every kill landing before the first save. One
    // completed save in an earlier round is enough, since the rounds share the directory.
    EXPECT_GT(lastCounter, 0);
}

// A store in `dir` holding "Level" = `level`, closed again.
void writeLevel(const fs::path& dir, int level) {
    StoredSettings::open(dir);
    StoredSettings::setInt("Level", level);
    // The second value in the file; the test that counts what could be read from a damaged file
    // expects these two.
    StoredSettings::setString("Name", std::string(3000, 'n'));
    // A failed ASSERT returns from this helper only, which is why it has to be a void function.
    ASSERT_TRUE(StoredSettings::save());
    StoredSettings::close();
}

// What the file says, read straight through SQLite: "Level" and the integrity check.
struct OnDisk {
    // Stays -1 when the file cannot be opened, the table cannot be queried or the row is missing,
    // so it never passes for a saved level.
    int level = -1;
    std::string integrity;
};
OnDisk readDisk(const fs::path& file) {
    OnDisk out;
    sqlite3* db = nullptr;
    // Opened read-only, so that looking at the file can neither create nor change it.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "SELECT value FROM settings WHERE key = 'Level'",
            [](void* o, int, char** v, char**) {
                static_cast<OnDisk*>(o)->level = v[0] ? std::atoi(v[0]) : -1;
                return 0;
            },
            &out, nullptr);
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* o, int, char** v, char**) {
                // The check yields one row for each problem, so the texts are joined; a sound
                // database yields the single row "ok".
                static_cast<OnDisk*>(o)->integrity += v[0] ? v[0] : "";
                return 0;
            },
            &out, nullptr);
    }
    // Needed after a failed open too, because SQLite usually hands out a handle even then; closing
    // null does nothing.
    sqlite3_close(db);
    return out;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<fs::path> asideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt") != std::string::npos) out.push_back(e.path());
    // Directory iteration has no fixed order.
    std::sort(out.begin(), out.end());
    return out;
}

struct CorruptCase {
    const char* name;
    // A plain function pointer, so the lambdas given here cannot capture anything and get the file
    // as their argument.
    void (*spoil)(const fs::path& file);
    // GoogleTest finds this when it prints a parameter and shows the name instead of raw bytes.
    friend void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }
};

class CorruptFileTest : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptFileTest, IsMovedAsideUnderAFreshNameEveryTime) {
    testsupport::TempDir dir;
    fs::path file = dir.path() / StoredSettings::kFileName;
    // Two damaged starts in a row: the second never overwrites the first one's copy.
    for (int round = 1; round <= 2; ++round) {
        // The store is closed again on return, so the spoiler works on a file that nobody holds
        // open.
        writeLevel(dir.path(), 30 + round);
        GetParam().spoil(file);
        // Starts after the good save, so the counts below cover the damaged open and what follows
        // it.
        engine::LogCapture log;
        StoredSettings::open(dir.path());
        EXPECT_EQ(log.count(LogLevel::Error), 1) << round;
        EXPECT_TRUE(log.contains("is damaged")) << round;
        const std::string aside = round == 1 ? "settings.sqlite3.corrupt" : "settings.sqlite3.corrupt.2";
        EXPECT_TRUE(log.contains("moved aside to " + aside)) << round;
        EXPECT_TRUE(fs::exists(dir.path() / aside)) << round;
        // One copy after the first round and two after the second: a reused name would leave the
        // count at one.
        EXPECT_EQ(asideFiles(dir.path()).size(), size_t(round));
        // The fresh file works.
        StoredSettings::setInt("Level", 2);
        EXPECT_TRUE(StoredSettings::save());
        StoredSettings::close();
        // Reopening makes the value come from the file instead of from memory.
        StoredSettings::open(dir.path());
        EXPECT_EQ(StoredSettings::getInt("Level"), 2);
        StoredSettings::close();
    }
}

// The cases go from bytes that are no database at all to sound databases with the wrong contents.
// Cutting the file to 100 bytes keeps just the SQLite header and drops the page contents behind
// it.
INSTANTIATE_TEST_SUITE_P(
    Spoilt, CorruptFileTest,
    ::testing::Values(CorruptCase{"RandomBytes",
                                  [](const fs::path& f) {
                                      std::ofstream out(f, std::ios::binary | std::ios::trunc);
                                      std::mt19937 rng(7);
                                      for (int i = 0; i < 8192; ++i) out.put(char(rng()));
                                  }},
                      CorruptCase{"Truncated", [](const fs::path& f) { fs::resize_file(f, 100); }},
                      CorruptCase{"WrongSchema",
                                  [](const fs::path& f) {
                                      // Removed first so that SQLite builds a new, valid file;
                                      // only its table differs from what the store expects.
                                      fs::remove(f);
                                      sqlite3* db = nullptr;
                                      sqlite3_open(f.c_str(), &db);
                                      sqlite3_exec(db, "CREATE TABLE settings(a, b)", nullptr, nullptr,
                                                   nullptr);
                                      sqlite3_close(db);
                                  }},
                      CorruptCase{"OtherTables",
                                  [](const fs::path& f) {
                                      fs::remove(f);
                                      sqlite3* db = nullptr;
                                      sqlite3_open(f.c_str(), &db);
                                      // A valid database again, this time without a settings
                                      // table.
                                      sqlite3_exec(db, "CREATE TABLE scores(x)", nullptr, nullptr, nullptr);
                                      sqlite3_close(db);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Found by fuzzing: a file that reads and passes the quick check, but whose pages fail once
// written to, is damaged too: set aside, and the game saves again.
TEST(StoredSettingsTest, FileDamagedWhereWritingTouchesIsSetAside) {
    testsupport::TempDir dir;
    // Works on a copy, since the open moves the damaged file aside and the one in the source tree
    // must stay.
    fs::copy_file(fs::path(TALLYFRONT_SOURCE_DIR) / "fuzz/corpus/settings/damaged-where-written.sqlite3",
                  dir.path() / StoredSettings::kFileName);
    engine::LogCapture log;
    StoredSettings::open(dir.path());
    EXPECT_TRUE(log.contains("is damaged")) << (log.lines().empty() ? "" : log.lines().front().text);
    EXPECT_TRUE(fs::exists(dir.path() / "settings.sqlite3.corrupt"));
    StoredSettings::setInt("Level", 4);
    EXPECT_TRUE(StoredSettings::save());
    EXPECT_TRUE(StoredSettings::isKeepingProgress());
    StoredSettings::close();
    // Confirms through SQLite that the save reached a new, readable file under the usual name.
    EXPECT_EQ(readDisk(dir.path() / StoredSettings::kFileName).level, 4);
}

// A file that opens and reads but fails the quick check: set aside, and play goes on with
// the values that could be read, which reach a fresh file.
TEST(StoredSettingsTest, DamagedButReadableFileKeepsWhatCouldBeRead) {
    testsupport::TempDir dir;
    fs::path file = dir.path() / StoredSettings::kFileName;
    writeLevel(dir.path(), 31);
    {
        // The primary key's index no longer matches the table.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // Lets the statements below edit the schema table, which SQLite otherwise refuses.
        sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
        // Creates an empty table for the sake of its root page, which the index is pointed to
        // next.
        sqlite3_exec(db, "CREATE TABLE pad(x)", nullptr, nullptr, nullptr);
        // This index is the one SQLite makes by itself for the primary key. Its root now leads to
        // a page without entries while the table keeps its rows, so a plain scan still finds them
        // and a check of index against table fails.
        sqlite3_exec(db,
                     "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master WHERE "
                     "name = 'pad') WHERE name = 'sqlite_autoindex_settings_1'",
                     nullptr, nullptr, nullptr);
        // Drops only the schema entry. A regular DROP TABLE would free the page that the index now
        // uses.
        sqlite3_exec(db, "DELETE FROM sqlite_master WHERE name = 'pad'", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    engine::LogCapture log;
    StoredSettings::open(dir.path());
    // Still the value from the damaged file, not the default 0 or a value from an empty store.
    EXPECT_EQ(StoredSettings::getInt("Level"), 31);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("quick check"));
    EXPECT_TRUE(log.contains("playing on with the 2 values that could be read"));
    EXPECT_TRUE(fs::exists(dir.path() / "settings.sqlite3.corrupt"));
    // A changed value tells the fresh file apart from a mere copy of the old one.
    StoredSettings::setInt("Level", 32);
    EXPECT_TRUE(StoredSettings::save());
    StoredSettings::close();
    OnDisk disk = readDisk(file);
    EXPECT_EQ(disk.level, 32);
    EXPECT_EQ(disk.integrity, "ok");
    log.clear();
    // A second open without an error shows that the damage was dealt with once and did not travel
    // into the new file.
    StoredSettings::open(dir.path());
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    StoredSettings::close();
}

TEST(StoredSettingsTest, WrongStoredValuesReadAsTheirDefaults) {
    testsupport::TempDir dir;
    writeLevel(dir.path(), 5);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir.path() / StoredSettings::kFileName).c_str(), &db), SQLITE_OK);
        // Each row gives key, kind and value. 2147483648 is one more than a 32-bit int can hold;
        // the next four values do not fit their kind, and 'matrix' is no kind the store knows.
        // 'Fine' is the good one: a whole number is accepted as a float.
        sqlite3_exec(db,
                     "INSERT INTO settings VALUES('Big', 'int', 2147483648), ('Text', 'int', 'seven'),"
                     "('Blob', 'int', x'0102'), ('Real', 'float', 'x'), ('Str', 'string', 5),"
                     "('Odd', 'matrix', 1), ('Fine', 'float', 2)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    engine::LogCapture log;
    StoredSettings::open(dir.path());
    EXPECT_EQ(StoredSettings::getInt("Big", -7), -7);
    EXPECT_EQ(StoredSettings::getInt("Text", -7), -7);
    EXPECT_EQ(StoredSettings::getInt("Blob", -7), -7);
    EXPECT_EQ(StoredSettings::getFloat("Real", -7.f), -7.f);
    EXPECT_EQ(StoredSettings::getString("Str", "d"), "d");
    EXPECT_EQ(StoredSettings::getFloat("Fine"), 2.f);
    // One for each of the six bad rows, Big, Text, Blob, Real, Str and Odd. 'Odd' is counted
    // although no call here asks for it.
    EXPECT_EQ(log.count(LogLevel::Warning), 6);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    // The range a meaning allows.
    log.clear();
    // The stored 5 lies within 1 to 100 and is returned; against 6 to 100 it gives way to the
    // default 1. A text and a missing key end in the default as well.
    EXPECT_EQ(StoredSettings::getIntInRange("Level", 1, 1, 100), 5);
    EXPECT_EQ(StoredSettings::getIntInRange("Level", 1, 6, 100), 1);
    EXPECT_EQ(StoredSettings::getIntInRange("Name", 1, 1, 100), 1);
    EXPECT_EQ(StoredSettings::getIntInRange("Missing", 3, 1, 100), 3);
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.contains("'Level' holds 5, not an integer from 6 to 100; using 1"));
    StoredSettings::close();
}

// A full disk or a failing drive: the last good save stays, the failure is said once, and
// the next save point tries again.
TEST(StoredSettingsFaultTest, FailedWritesKeepTheLastGoodSave) {
    for (int code : {SQLITE_FULL, SQLITE_IOERR_WRITE}) {
        SCOPED_TRACE(code);
        testsupport::TempDir dir;
        fs::path file = dir.path() / StoredSettings::kFileName;
        // Set up before the store opens its file, because SQLite ties a connection to its VFS at
        // that moment.
        testsupport::FaultyVfs vfs;
        // The good save is made while writes still work; it is the one that must outlast the
        // failures.
        writeLevel(dir.path(), 30);
        StoredSettings::open(dir.path());
        engine::LogCapture log;
        vfs.failWritesWith(code);
        // Three failing saves in a row, so that the single error below proves the message is not
        // repeated.
        for (int level = 31; level <= 33; ++level) {
            StoredSettings::setInt("Level", level);
            // Big enough to leave the page cache.
            StoredSettings::setString("Filler" + std::to_string(level), std::string(20000, 'f'));
            EXPECT_FALSE(StoredSettings::save());
            EXPECT_FALSE(StoredSettings::isKeepingProgress());
        }
        // Guards against a test that proves nothing: the faults must really have been hit.
        EXPECT_GT(vfs.failedWrites(), 0);
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_TRUE(log.contains("the last good save is kept"));
        EXPECT_TRUE(StoredSettings::hasUnsavedChanges());
        // Killed while the disk is full.
        StoredSettings::close();
        vfs.failWritesWith(SQLITE_OK);
        EXPECT_EQ(readDisk(file).level, 30);
        EXPECT_EQ(readDisk(file).integrity, "ok");
        EXPECT_TRUE(asideFiles(dir.path()).empty());

        // Room again: the pending changes reach the file at the next save.
        StoredSettings::open(dir.path());
        // Back to 30: the levels 31 to 33 lived in memory only and went with the close.
        EXPECT_EQ(StoredSettings::getInt("Level"), 30);
        vfs.failWritesWith(code);
        StoredSettings::setInt("Level", 34);
        EXPECT_FALSE(StoredSettings::save());
        vfs.failWritesWith(SQLITE_OK);
        log.clear();
        // Nothing is set between the failed save and this one, so the 34 that reaches the file
        // must have been kept as pending.
        EXPECT_TRUE(StoredSettings::save());
        EXPECT_TRUE(StoredSettings::isKeepingProgress());
        EXPECT_TRUE(log.contains("again"));
        StoredSettings::close();
        EXPECT_EQ(readDisk(file).level, 34);
    }
}

// Runs `body` in a child process that, when the tests run as root, gives up root's right to
// ignore permissions. `body` returns what went wrong, or "".
std::string withoutRoot(const fs::path& dir, const std::function<std::string()>& body) {
    // The child has its own copy of memory, so the result text can only come back through this
    // pipe.
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string result;
        if (geteuid() == 0) {
            // Ownership is handed over while the process is still root, because it could not do so
            // later. The new owner can then change the permissions inside the body.
            for (const auto& e : fs::recursive_directory_iterator(dir))
                if (chown(e.path().c_str(), 65534, 65534) != 0) result = "chown failed";
            // The order matters: the group goes before the user, since a process that has given up
            // root may no longer change its group.
            if (chown(dir.c_str(), 65534, 65534) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                result = "cannot drop root";
        }
        // Skipped when the setup failed; as root the body would ignore the permissions and prove
        // nothing.
        if (result.empty()) result = body();
        if (!result.empty() && write(fds[1], result.data(), result.size()) < 0) _exit(2);
        // Leaves without running exit handlers or the rest of the test program, which belong to
        // the parent.
        _exit(0);
    }
    // While the parent held its own write end open, the read loop below would never see the end of
    // the data.
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    // Reading to the end comes before the wait: a child blocked on a full pipe would otherwise
    // never exit.
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that crashed may have sent nothing, which would look like success, so its exit
    // status is added to the text.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " (the child process failed)";
    return out;
}

struct AccessCase {
    const char* name;
    // Takes the right away; `dir` holds a save with level 31.
    void (*restrict)(const fs::path& dir);
    // 31 where the file can still be read, and 1, the default passed by the test, where it cannot.
    int expectedLevel;  // what play goes on with
    const char* message;
    friend void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }
};

class AccessTest : public ::testing::TestWithParam<AccessCase> {};

// The save survives a folder or file the game may not write or read, and the message is true.
TEST_P(AccessTest, SaveSurvivesAndTheMessageIsTrue) {
    testsupport::TempDir dir;
    fs::path file = dir.path() / StoredSettings::kFileName;
    writeLevel(dir.path(), 31);
    const AccessCase c = GetParam();
    // Failures are gathered as text instead of with EXPECT, because a failure recorded in the
    // child would be lost when it exits.
    std::string failure = withoutRoot(dir.path(), [&]() -> std::string {
        c.restrict(dir.path());
        engine::LogCapture log;
        StoredSettings::open(dir.path());
        std::string why;
        if (StoredSettings::getInt("Level", 1) != c.expectedLevel)
            why += "plays level " + std::to_string(StoredSettings::getInt("Level", 1)) + "; ";
        if (log.count(LogLevel::Error) != 1 || !log.contains(c.message) ||
            !log.contains("progress will not be saved"))
            why += "log: " + (log.lines().empty() ? std::string("nothing") : log.lines().front().text) + "; ";
        // Two attempts, so that an error line repeated at every save would push the count below
        // over one.
        for (int level = 32; level <= 33; ++level) {
            StoredSettings::setInt("Level", level);
            if (StoredSettings::save()) why += "a save claims success; ";
        }
        if (StoredSettings::isKeepingProgress()) why += "claims to keep progress; ";
        if (log.count(LogLevel::Error) != 1) why += "more than one error line; ";
        StoredSettings::close();
        return why;
    });
    EXPECT_EQ(failure, "");
    // The folder comes first, because the file cannot be reached without search permission on it.
    // The rights are also needed for reading the save back.
    fs::permissions(dir.path(), fs::perms::owner_all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readDisk(file).level, 31);
    EXPECT_EQ(readDisk(file).integrity, "ok");
    EXPECT_TRUE(asideFiles(dir.path()).empty());
}

// A read-only folder blocks saving even though the file itself is writable, since SQLite has to
// create its journal beside it. Write permission alone does not let a process reach files in a
// folder, so the last case ends like an unreadable file.
INSTANTIATE_TEST_SUITE_P(
    Restricted, AccessTest,
    ::testing::Values(
        AccessCase{"ReadOnlyFolder",
                   [](const fs::path& d) { fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec); },
                   31, "cannot be written"},
        AccessCase{"ReadOnlyFile",
                   [](const fs::path& d) { fs::permissions(d / StoredSettings::kFileName, fs::perms::owner_read); },
                   31, "cannot be written"},
        AccessCase{"UnreadableFile",
                   [](const fs::path& d) { fs::permissions(d / StoredSettings::kFileName, fs::perms::none); }, 1,
                   "cannot be read"},
        AccessCase{"UnreadableFolder",
                   [](const fs::path& d) { fs::permissions(d, fs::perms::owner_write); }, 1,
                   "cannot be read"}),
    [](const auto& info) { return std::string(info.param.name); });

// A damaged file that cannot be renamed stays where it is: never deleted.
TEST(StoredSettingsFaultTest, DamagedFileInAReadOnlyFolderIsNeverDeleted) {
    testsupport::TempDir dir;
    fs::path file = dir.path() / StoredSettings::kFileName;
    {
        // The inner scope closes the stream, so the bytes are in the file before the store opens
        // it.
        std::ofstream out(file, std::ios::binary);
        out << "not a database, but somebody's bytes";
    }
    std::string failure = withoutRoot(dir.path(), [&]() -> std::string {
        // Renaming needs write permission on the folder, so moving the file aside must fail while
        // reading it still works.
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
        engine::LogCapture log;
        StoredSettings::open(dir.path());
        StoredSettings::setInt("Level", 2);
        std::string why;
        if (StoredSettings::save()) why += "a save claims success; ";
        if (!log.contains("cannot be moved aside") || !log.contains("left as it is")) why += "wrong message; ";
        StoredSettings::close();
        return why;
    });
    EXPECT_EQ(failure, "");
    fs::permissions(dir.path(), fs::perms::owner_all);
    // Compares the whole content, so a file that was emptied or replaced under the same name would
    // fail here too.
    EXPECT_EQ(readAll(file), "not a database, but somebody's bytes");
}

}  // namespace
