#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>

#include "engine/platform/StoredSettings.h"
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
    StoredSettings::deleteAll();
    StoredSettings::setInt("After", 1);
    rt.restartProcess(true);
    EXPECT_FALSE(StoredSettings::hasKey("Level"));
    EXPECT_EQ(StoredSettings::getInt("After"), 1);
}

TEST(StoredSettingsTest, KeysAreDataNotSql) {
    testsupport::TempDir dir;
    StoredSettings::open(dir.path());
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
        StoredSettings::setInt("counter", i);
        StoredSettings::setString("text", std::string(size_t(100 + i % 50), char('a' + i % 26)));
        StoredSettings::setInt("mirror", -i);
        StoredSettings::save();
    }
}

TEST(StoredSettingsTest, KilledWhileSavingLeavesSomeCompleteSave) {
    testsupport::TempDir dir;
    std::mt19937 rng(12345);
    int lastCounter = 0;
    for (int round = 0; round < 50; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) saveForever(dir.path());
        usleep(2000 + rng() % 20000);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        testing::internal::CaptureStderr();
        StoredSettings::open(dir.path());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("unreadable"), std::string::npos) << "round " << round << ": " << err;
        int counter = StoredSettings::getInt("counter", 0);
        if (counter > 0) {
            EXPECT_EQ(StoredSettings::getInt("mirror", 0), -counter) << "round " << round;
            EXPECT_EQ(StoredSettings::getString("text"),
                      std::string(size_t(100 + counter % 50), char('a' + counter % 26)))
                << "round " << round;
        }
        lastCounter = counter;
        StoredSettings::close();
        EXPECT_FALSE(fs::exists(dir.path() / "settings.sqlite3.corrupt"));
    }
    EXPECT_GT(lastCounter, 0);
}

struct CorruptCase {
    const char* name;
    void (*spoil)(const fs::path& file);
    friend void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }
};

class CorruptFileTest : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptFileTest, IsMovedAsideAndTheStartUsesDefaults) {
    testsupport::TempDir dir;
    fs::path file = dir.path() / StoredSettings::kFileName;
    StoredSettings::open(dir.path());
    StoredSettings::setInt("Level", 12);
    ASSERT_TRUE(StoredSettings::save());
    StoredSettings::close();
    GetParam().spoil(file);

    engine::LogCapture log;
    StoredSettings::open(dir.path());
    EXPECT_EQ(StoredSettings::getInt("Level", 1), 1);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("settings.sqlite3.corrupt"));
    EXPECT_TRUE(fs::exists(dir.path() / "settings.sqlite3.corrupt"));
    // The fresh file works.
    StoredSettings::setInt("Level", 2);
    EXPECT_TRUE(StoredSettings::save());
    StoredSettings::close();
    StoredSettings::open(dir.path());
    EXPECT_EQ(StoredSettings::getInt("Level"), 2);
    StoredSettings::close();
}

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
                                      sqlite3_exec(db, "CREATE TABLE scores(x)", nullptr, nullptr, nullptr);
                                      sqlite3_close(db);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
