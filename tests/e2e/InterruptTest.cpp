// The program stopped from outside: SIGTERM and SIGINT end an autoplay with the signal's code
// after saving, SIGKILL at any moment loses no won level, and what a killed run left behind
// (a torn analytics line, the last log) does not spoil the next one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <thread>

#include "tests/e2e/ProgramRunner.h"
#include "tests/support/TestRuntime.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> longAutoplay(const fs::path& data, int seed) {
    return {"--headless", "--autoplay", "100000",  "--seed", std::to_string(seed), "--data-dir",
            data.string()};
}

// The highest level the output says was won; 0 when none.
int lastWonLevel(const std::string& out) {
    static const std::regex line(R"(level (\d+) \(level_\d+\): win)");
    int last = 0;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
        last = std::max(last, std::stoi((*it)[1].str()));
    return last;
}

// "Level" as the file holds it (1 when absent) and the result of the integrity check.
std::pair<int, std::string> storedLevel(const fs::path& file) {
    std::pair<int, std::string> out{1, ""};
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "SELECT value FROM settings WHERE key = 'Level'",
            [](void* o, int, char** v, char**) {
                static_cast<std::pair<int, std::string>*>(o)->first = std::atoi(v[0]);
                return 0;
            },
            &out, nullptr);
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* o, int, char** v, char**) {
                static_cast<std::pair<int, std::string>*>(o)->second += v[0];
                return 0;
            },
            &out, nullptr);
    }
    sqlite3_close(db);
    return out;
}

// Waits until the output names a won level (or a second has passed).
void waitForAWin(const fs::path& out) {
    for (int i = 0; i < 200 && lastWonLevel(e2e::readFile(out)) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TEST(InterruptTest, TermAndIntEndAnAutoplayWithTheSignalsCodeAfterSaving) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        testsupport::TempDir dir;
        const fs::path out = dir.path() / "out.txt", err = dir.path() / "err.txt";
        pid_t pid = e2e::startProgram(longAutoplay(dir.path() / "data", 3), out, err);
        ASSERT_GT(pid, 0);
        waitForAWin(out);
        kill(pid, sig);
        EXPECT_EQ(e2e::waitForExit(pid), 128 + sig) << e2e::readFile(err);
        const std::string printed = e2e::readFile(out);
        EXPECT_NE(printed.find("played "), std::string::npos) << printed;
        EXPECT_NE(e2e::readFile(err).find("stopped by signal"), std::string::npos);
        auto [level, integrity] = storedLevel(dir.path() / "data" / "settings.sqlite3");
        EXPECT_GE(level, lastWonLevel(printed) + 1);
        EXPECT_GT(lastWonLevel(printed), 0);
        EXPECT_EQ(integrity, "ok");
    }
}

// Kills the autoplay at random moments, over and over, in one data folder: the stored level
// never falls below the level after the last win printed, and the file always checks out.
TEST(InterruptTest, KilledAutoplayNeverLosesAWonLevel) {
    testsupport::TempDir dir;
    const fs::path data = dir.path() / "data", file = data / "settings.sqlite3";
    const fs::path out = dir.path() / "out.txt", err = dir.path() / "err.txt";
    std::mt19937 rng(2024);
    int best = 1;
    int kills = 0;
    for (int round = 0; round < 60; ++round) {
        pid_t pid = e2e::startProgram(longAutoplay(data, round + 1), out, err);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(20000 + rng() % 200000));
        if (kill(pid, SIGKILL) == 0) ++kills;
        e2e::waitForExit(pid);
        auto [level, integrity] = storedLevel(file);
        EXPECT_EQ(integrity, "ok") << "round " << round;
        const int won = lastWonLevel(e2e::readFile(out));
        best = std::max(best, won + 1);
        EXPECT_GE(level, best) << "round " << round << "\n" << e2e::readFile(out);
        best = std::max(best, level);
        ASSERT_FALSE(fs::exists(data / "settings.sqlite3.corrupt")) << "round " << round;
    }
    EXPECT_EQ(kills, 60);
    // The kills did not stop progress.
    EXPECT_GT(best, 5);
}

// The biggest level the validator lets through is played out, and a stop request is heard
// within a frame or two while it runs.
TEST(InterruptTest, ALevelAtTheContentLimitsIsPlayedOutAndStopsOnRequest) {
    testsupport::TempDir dir;
    const fs::path assets = dir.path() / "assets";
    fs::copy(e2e::sourceAssets(), assets, fs::copy_options::recursive);
    for (const auto& e : fs::directory_iterator(assets / "levels")) fs::remove(e.path());
    const char* ops[] = {"+5", "-5", "x2", "/2", "+10", "s5", "+20%", "m1", "?+5", "-50%", "x3"};
    std::string level = R"({"firstMove": "PLAYER", "deals": [)";
    for (int d = 0; d < 6; ++d) {
        level += std::string(d ? "," : "") + R"({"sizeX": 8, "sizeY": 4, "cardsData": [)";
        for (int c = 0; c < 32; ++c)
            level += std::string(c ? "," : "") + R"({"cardOperation": ")" + ops[(d * 32 + c) % 11] +
                     R"(", "depth": )" + std::to_string(c % 3) + "}";
        level += "]}";
    }
    level += "]}";
    std::ofstream(assets / "levels" / "level_01.json") << level;
    auto played = e2e::runProgram({"--headless", "--autoplay", "1", "--assets", assets.string(), "--data-dir",
                                   (dir.path() / "data").string()});
    EXPECT_EQ(played.exitCode, 0) << played.err;
    EXPECT_NE(played.out.find("played 1 levels"), std::string::npos) << played.out;

    const fs::path out = dir.path() / "out.txt", err = dir.path() / "err.txt";
    pid_t pid = e2e::startProgram({"--headless", "--autoplay", "100", "--assets", assets.string(), "--data-dir",
                                   (dir.path() / "data").string()},
                                  out, err);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto asked = std::chrono::steady_clock::now();
    kill(pid, SIGTERM);
    EXPECT_EQ(e2e::waitForExit(pid), 128 + SIGTERM);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2));
}

// A save the program cannot open (here a folder where the file belongs, which holds even for
// root): the autoplay plays on, says once that progress will not be saved, leaves the save
// alone and ends with exit 1.
TEST(InterruptTest, AnAutoplayWhoseProgressCannotBeSavedFailsAndSaysWhy) {
    testsupport::TempDir dir;
    fs::create_directories(dir.path() / "settings.sqlite3" / "inside");
    auto r = e2e::runProgram({"--headless", "--autoplay", "1", "--data-dir", dir.path().string()});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.out.find("played 1 levels"), std::string::npos) << r.out;
    int said = 0;
    for (size_t at = r.err.find("progress will not be saved"); at != std::string::npos;
         at = r.err.find("progress will not be saved", at + 1))
        ++said;
    EXPECT_EQ(said, 1) << r.err;
    EXPECT_NE(r.err.find("the progress of this run was not saved"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_directory(dir.path() / "settings.sqlite3" / "inside"));
}

TEST(InterruptTest, ATornAnalyticsLineAndTheLastLogSurviveTheNextStart) {
    testsupport::TempDir dir;
    const fs::path data = dir.path() / "data";
    auto first = e2e::runProgram({"--headless", "--autoplay", "1", "--data-dir", data.string()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string firstLog = e2e::readFile(data / "log.txt");
    ASSERT_FALSE(firstLog.empty());
    // A run killed in the middle of writing an event.
    std::ofstream(data / "analytics.jsonl", std::ios::app) << "{\"client\":\"game-anal";
    auto second = e2e::runProgram({"--headless", "--autoplay", "1", "--data-dir", data.string()});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(e2e::readFile(data / "log.prev.txt"), firstLog);
    std::ifstream in(data / "analytics.jsonl");
    int torn = 0, lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        const bool isWhole = !line.empty() && line.front() == '{' && line.back() == '}';
        if (!isWhole) ++torn;
        EXPECT_TRUE(isWhole || line == "{\"client\":\"game-anal") << line;
    }
    EXPECT_EQ(torn, 1);
    EXPECT_GT(lines, 4);
}

}  // namespace
