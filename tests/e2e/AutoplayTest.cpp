// The program end to end: headless autoplay through taps only, resume, determinism, and the
// command line's refusals.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "tests/e2e/ProgramRunner.h"
#include "tests/support/TestRuntime.h"

namespace fs = std::filesystem;
using e2e::runProgram;

namespace {

// Matches a line such as "level 3 (level_03): win, player 12 vs 5, 14.2 s", where the player part
// may be absent. levelLines() reads group 1, the level, and group 3, the result.
const std::regex kLevelLine(
    R"(level (\d+) \(level_(\d+)\): (win|lose)(, player -?\d+ vs -?\d+)?, \d+\.\d s)");
const std::regex kSummary(R"(played (\d+) levels: (\d+) won, (\d+) lost)");

struct LevelLine {
    int level;
    bool win;
};

// Lines that do not match in full are skipped, so a change in the printed format shows up as too
// few results. Callers therefore check the count before indexing.
std::vector<LevelLine> levelLines(const e2e::RunResult& r) {
    std::vector<LevelLine> out;
    for (const auto& line : r.outLines()) {
        std::smatch m;
        if (std::regex_match(line, m, kLevelLine))
            out.push_back({std::stoi(m[1].str()), m[3].str() == "win"});
    }
    return out;
}

// Progress lives in `dir`: a second call with the same folder continues the first run, and a new
// folder starts at level 1.
std::vector<std::string> autoplay(const fs::path& dir, int levels, const char* bot, const char* seed = "7") {
    return {"--headless", "--autoplay", std::to_string(levels), "--bot",     bot,
            "--seed",     seed,         "--data-dir",           dir.string()};
}

TEST(AutoplayTest, GreedyBotPlaysTwelveLevelsWithTheMapAfterEveryWin) {
    testsupport::TempDir dir;
    auto r = runProgram(autoplay(dir.path(), 12, "greedy"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto lines = levelLines(r);
    ASSERT_EQ(lines.size(), 12u) << r.out;
    EXPECT_EQ(lines.front().level, 1);
    // A win goes on to the next level, a loss retries the same one.
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].level, lines[i - 1].level + (lines[i - 1].win ? 1 : 0)) << r.out;
    std::smatch m;
    // Kept in a named string because the match results point into it. The twelve lines found above
    // guarantee that there is a last line.
    std::string last = r.outLines().back();
    ASSERT_TRUE(std::regex_match(last, m, kSummary)) << last;
    EXPECT_EQ(m[1].str(), "12");
    std::string log = e2e::readFile(dir.path() / "log.txt");
    // Checked apart from the exit code, since a run can log an error and still exit with 0.
    EXPECT_EQ(log.find("error:"), std::string::npos) << log;
    std::string analytics = e2e::readFile(dir.path() / "analytics.jsonl");
    EXPECT_NE(analytics.find("\"name\":\"level_finish\""), std::string::npos);
}

TEST(AutoplayTest, WorstBotLosesAndRetriesTheSameLevel) {
    testsupport::TempDir dir;
    auto r = runProgram(autoplay(dir.path(), 5, "worst"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto lines = levelLines(r);
    ASSERT_EQ(lines.size(), 5u) << r.out;
    bool retried = false;
    // One loss followed by the same level number is enough; the greedy test checks the step
    // between every pair of levels.
    for (size_t i = 1; i < lines.size(); ++i)
        if (!lines[i - 1].win && lines[i].level == lines[i - 1].level) retried = true;
    EXPECT_TRUE(retried) << r.out;
}

TEST(AutoplayTest, ASecondRunContinuesWhereTheFirstStopped) {
    testsupport::TempDir dir;
    auto first = runProgram(autoplay(dir.path(), 3, "greedy"));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    auto a = levelLines(first);
    ASSERT_EQ(a.size(), 3u);
    // Another seed, so the second run is not a replay of the first and the shared folder is what
    // links them. If the first ended by winning level 3, this one must open with level 4; after a
    // loss, with level 3 again.
    auto second = runProgram(autoplay(dir.path(), 2, "greedy", "8"));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    auto b = levelLines(second);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(b.front().level, a.back().level + (a.back().win ? 1 : 0)) << first.out << second.out;
}

TEST(AutoplayTest, OneSeedGivesTheSameRunLineForLine) {
    // Two folders, because in a shared one the second run would continue from the first's progress
    // and differ. Comparing the whole output also covers the printed durations, so these must come
    // out the same in both runs.
    testsupport::TempDir one, two;
    auto r1 = runProgram(autoplay(one.path(), 4, "random", "42"));
    auto r2 = runProgram(autoplay(two.path(), 4, "random", "42"));
    ASSERT_EQ(r1.exitCode, 0) << r1.err;
    EXPECT_EQ(r1.out, r2.out);
    EXPECT_EQ(e2e::readFile(one.path() / "analytics.jsonl"), e2e::readFile(two.path() / "analytics.jsonl"));
}

TEST(CommandLineTest, BadArgumentsExitWithTwoAndTheUsage) {
    // Naming the type of the first element lets the compiler deduce the list for the others. The
    // cases are an unknown option, two unknown values, a negative count, a zero limit, a number
    // too large for 64 bits and a log path whose folder does not exist.
    for (std::vector<std::string> args : {std::vector<std::string>{"--bogus"},
                                          {"--bot", "clever"},
                                          {"--screen", "wide"},
                                          {"--autoplay", "-3"},
                                          {"--max-frames", "0"},
                                          {"--max-frames", "99999999999999999999"},
                                          {"--analytics-log", "/nonexistent-tallyfront/a/b.jsonl"}}) {
        auto r = runProgram(args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        // A refusal prints the usage to the error output, while the requested help below goes to
        // standard output and exits with 0.
        EXPECT_NE(r.err.find("Usage"), std::string::npos) << r.err;
        // A short message: no bound hundreds of digits long.
        EXPECT_EQ(r.err.find("0000000000000000000000"), std::string::npos) << r.err;
    }
    auto help = runProgram({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--autoplay"), std::string::npos);
}

TEST(CommandLineTest, InvalidContentIsRefusedWithFileAndField) {
    testsupport::TempDir dir;
    // Works on a copy, so the source assets stay unchanged for the other tests and for the last
    // check here.
    fs::copy(e2e::sourceAssets(), dir.path() / "assets", fs::copy_options::recursive);
    fs::path level = dir.path() / "assets" / "levels" / "level_07.json";
    std::string text = e2e::readFile(level);
    // Finds the first "/2" in the file, which has to be the first card of the first deal for the
    // expected message to name deals[0].cardsData[0]. The assertion stops the test if the level no
    // longer contains one.
    size_t at = text.find("\"/2\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 4, "\"/0\"");
    std::ofstream(level) << text;

    auto v = runProgram({"validate", (dir.path() / "assets").string()});
    EXPECT_EQ(v.exitCode, 1);
    EXPECT_NE(v.err.find("level_07.json: deals[0].cardsData[0].cardOperation: \"/0\" divides by zero"),
              std::string::npos)
        << v.err;
    // Playing must refuse the same content as validating does, with exit 1 rather than the 2 used
    // for bad arguments.
    auto run = runProgram({"--headless", "--autoplay", "1", "--assets", (dir.path() / "assets").string(),
                           "--data-dir", (dir.path() / "data").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("divides by zero"), std::string::npos) << run.err;
    // The unedited assets pass, so the failures above come from the changed card.
    auto ok = runProgram({"validate", e2e::sourceAssets().string()});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
}

}  // namespace

namespace {

// Moves on by one character after each hit, so overlapping occurrences count too: "aa" is found
// twice in "aaa".
int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(AutoplayTest, ThirtyLevelsWithTheWorstBotInTheMixKeepTheRecordsStraight) {
    testsupport::TempDir dir;
    auto greedy = runProgram(autoplay(dir.path(), 25, "greedy"));
    ASSERT_EQ(greedy.exitCode, 0) << greedy.err;
    // Read before the next run, because each start begins a new log.txt.
    EXPECT_EQ(e2e::readFile(dir.path() / "log.txt").find("error:"), std::string::npos);
    auto worst = runProgram(autoplay(dir.path(), 5, "worst"));
    ASSERT_EQ(worst.exitCode, 0) << worst.err;
    EXPECT_EQ(e2e::readFile(dir.path() / "log.txt").find("error:"), std::string::npos);

    auto lines = levelLines(greedy);
    auto more = levelLines(worst);
    // The analytics file collects both runs, so their results are joined to compare with its
    // totals: 25 + 5 = 30.
    lines.insert(lines.end(), more.begin(), more.end());
    ASSERT_EQ(lines.size(), 30u);
    int wins = 0, losses = 0;
    for (const auto& l : lines) (l.win ? wins : losses)++;
    EXPECT_GT(wins, 0);
    EXPECT_GT(losses, 0);

    // Every level started and finished once in the analytics, in order; the build line first.
    std::string analytics = e2e::readFile(dir.path() / "analytics.jsonl");
    // rfind with position 0 can match only at the very start, so this tests the beginning of the
    // file without searching the rest.
    EXPECT_EQ(analytics.rfind("{\"client\":\"game-analytics\",\"type\":\"build\",\"build\":\"8.8.1\"}", 0),
              0u);
    EXPECT_EQ(countOf(analytics, "\"name\":\"level_start\""), 30);
    EXPECT_EQ(countOf(analytics, "\"result\":\"win\""), wins);
    EXPECT_EQ(countOf(analytics, "\"result\":\"lose\""), losses);
    EXPECT_EQ(countOf(analytics, "\"result\":\"leave\""), 0);
    // Wins are written as 100 and losses as 100.0. The comma in the pattern keeps the two apart,
    // since without it this count would include the losses.
    EXPECT_EQ(countOf(analytics, "\"progress\":100,"), wins);
    EXPECT_EQ(countOf(analytics, "\"progress\":100.0,"), losses);
    EXPECT_EQ(countOf(analytics, "\"status\":\"start\""), 30);
    EXPECT_EQ(analytics.find("local-dev-key"), std::string::npos);
}

}  // namespace
