// The solver's command end to end: the report read back field by field, the best bot playing
// the solver's line through the real game (physics included) against the solver's
// prediction, a 60-level campaign, and the validator's warning about a level nobody can win.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "tests/e2e/ProgramRunner.h"
#include "tests/support/TestRuntime.h"

namespace fs = std::filesystem;
using e2e::runProgram;
using Json = nlohmann::json;

namespace {

const std::regex kLevelLine(R"(level (\d+) \((level_\d+)\): (win|lose), player (-?\d+) vs (-?\d+), \d+\.\d s)");

struct Played {
    int level;
    std::string record;
    bool isWin;
    long player, ai;
};

std::vector<Played> playedLevels(const e2e::RunResult& r) {
    std::vector<Played> out;
    for (const auto& line : r.outLines()) {
        std::smatch m;
        if (std::regex_match(line, m, kLevelLine))
            out.push_back({std::stoi(m[1].str()), m[2].str(), m[3].str() == "win", std::stol(m[4].str()),
                           std::stol(m[5].str())});
    }
    return out;
}

Json solveJson(const std::vector<std::string>& args, const fs::path& file) {
    std::vector<std::string> all{"solve"};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back("--json");
    all.push_back(file.string());
    auto r = runProgram(all);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return Json::parse(e2e::readFile(file));
}

// The autoplay names a record "level_7" (its analytics name); the files are "level_07".
std::string fileName(const std::string& record) {
    int n = std::stoi(record.substr(record.find('_') + 1));
    char buf[32];
    std::snprintf(buf, sizeof buf, "level_%02d", n);
    return buf;
}

TEST(SolveTest, TheReportIsReadBackFieldByField) {
    testsupport::TempDir dir;
    auto r = runProgram({"solve", "--json", (dir.path() / "solve.json").string(), "--html",
                         (dir.path() / "solve.html").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A header, one row per level and the summary.
    ASSERT_EQ(r.outLines().size(), 42u) << r.out;
    EXPECT_NE(r.out.find("level_31"), std::string::npos);

    Json j = Json::parse(e2e::readFile(dir.path() / "solve.json"));
    const Json& levels = j.at("levels");
    ASSERT_EQ(levels.size(), 40u);
    const std::set<std::string> firstMoves{"player", "computer", "coin"};
    size_t states = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const Json& l = levels[i];
        SCOPED_TRACE(l.dump());
        EXPECT_EQ(l.at("record"), fileName("level_" + std::to_string(i + 1)));
        EXPECT_EQ(l.at("level"), int(i) + 1);
        EXPECT_EQ(l.at("startNumber"), std::min(1000, 10 * int(i + 1)));
        ASSERT_TRUE(firstMoves.count(l.at("firstMove").get<std::string>()));
        EXPECT_TRUE(l.at("isExact").get<bool>());
        EXPECT_TRUE(l.at("winnable").get<bool>());
        const Json& cases = l.at("cases");
        ASSERT_EQ(cases.size(), l.at("firstMove") == "coin" ? 2u : 1u);
        EXPECT_EQ(l.at("winnableWhenFirst").size(), cases.size());
        double shareSum = 0.;
        int64_t worst = INT64_MAX;
        for (const Json& c : cases) {
            EXPECT_TRUE(c.at("isExact").get<bool>());
            EXPECT_TRUE(c.at("winnable").get<bool>());
            double seq = c.at("sequences"), won = c.at("winningSequences"), share = c.at("winShare");
            EXPECT_GE(seq, 1.);
            EXPECT_GE(won, 0.);
            EXPECT_NEAR(share, won / seq, 1e-9);
            shareSum += share;
            int64_t margin = c.at("worstMargin");
            worst = std::min(worst, margin);
            EXPECT_GE(c.at("expectedMargin").get<double>(), double(margin) - 1e-9);
            EXPECT_GE(c.at("winChance").get<double>(), 1. - 1e-9);
            for (const char* bot : {"greedy", "random"}) {
                double chance = c.at(bot).at("winChance");
                EXPECT_GE(chance, 0.);
                EXPECT_LE(chance, 1. + 1e-9);
            }
            EXPECT_LE(c.at("greedy").at("worstMargin").get<int64_t>(), margin);
            // The line ends on the numbers it names; without chance on it, on the best margin.
            const Json& line = c.at("bestLine");
            ASSERT_FALSE(line.empty());
            EXPECT_EQ(line.front().at("side"), c.at("firstMover"));
            bool isCertain = true;
            for (const Json& s : line) {
                EXPECT_GE(s.at("deal").get<int>(), 1);
                EXPECT_FALSE(s.at("operation").get<std::string>().empty());
                EXPECT_GE(s.at("card").get<int>(), 0);
                isCertain = isCertain && s.at("chance").get<double>() == 1.;
            }
            int64_t lineMargin = c.at("finalPlayerNumber").get<int64_t>() - c.at("finalAiNumber").get<int64_t>();
            if (isCertain) {
                EXPECT_EQ(lineMargin, margin);
            }
        }
        EXPECT_EQ(l.at("bestMargin"), worst);
        EXPECT_NEAR(l.at("winShare").get<double>(), shareSum / double(cases.size()), 1e-9);
        EXPECT_GT(l.at("states").get<size_t>(), 0u);
        EXPECT_GE(l.at("milliseconds").get<double>(), 0.);
        states += l.at("states").get<size_t>();
    }
    // The shipped campaign gets harder: most pick sequences win at first, few at the end, and
    // no level is won by only a line in a thousand.
    EXPECT_GE(j.at("summary").at("firstFiveWinShare").get<double>(), 0.70);
    EXPECT_LE(j.at("summary").at("lastTenWinShare").get<double>(), 0.35);
    for (const Json& l : levels) EXPECT_GE(l.at("winShare").get<double>(), 0.001) << l.at("record");
    EXPECT_EQ(j.at("summary").at("levels"), 40);
    EXPECT_EQ(j.at("summary").at("states"), states);
    for (const char* k : {"milliseconds", "firstFiveWinShare", "lastTenWinShare"})
        EXPECT_TRUE(j.at("summary").at(k).is_number()) << k;

    std::string page = e2e::readFile(dir.path() / "solve.html");
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("<svg"), std::string::npos);

    auto bad = runProgram({"solve", "level_99"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("level_99: no such level record"), std::string::npos) << bad.err;
}

TEST(SolveTest, TheBestBotPlaysTheSolversLineAndTheFightGoesAsPredicted) {
    testsupport::TempDir dir;
    Json report = solveJson({}, dir.path() / "solve.json");
    auto run = runProgram({"--headless", "--autoplay", "40", "--bot", "best", "--seed", "11", "--data-dir",
                           (dir.path() / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto played = playedLevels(run);
    ASSERT_EQ(played.size(), 40u) << run.out;
    std::map<std::string, const Json*> byRecord;
    for (const Json& l : report.at("levels")) byRecord[l.at("record")] = &l;
    for (const Played& p : played) {
        SCOPED_TRACE("level " + std::to_string(p.level));
        const Json& l = *byRecord.at(fileName(p.record));
        // The real fight, soldiers and physics, ends as the two final numbers say.
        EXPECT_EQ(p.isWin, p.player >= p.ai);
        // Best play gets at least the margin the solver guarantees.
        EXPECT_TRUE(p.isWin);
        EXPECT_GE(p.player - p.ai, l.at("bestMargin").get<long>());
    }
}

TEST(SolveTest, TheBestBotWinsASixtyLevelCampaignSaveWhereTheCoinMakesALevelUnwinnable) {
    testsupport::TempDir dir;
    auto run = runProgram({"--headless", "--autoplay", "60", "--bot", "best", "--seed", "7", "--data-dir",
                           (dir.path() / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto played = playedLevels(run);
    ASSERT_EQ(played.size(), 60u) << run.out;
    for (const Played& p : played) {
        EXPECT_EQ(p.isWin, p.player >= p.ai) << "level " << p.level;
        if (p.isWin) continue;
        // Beyond the authored sequence a record plays at another start number; a loss is
        // allowed only where the solver finds a coin outcome that cannot be won there.
        Json j = solveJson({fileName(p.record), "--level", std::to_string(p.level)},
                           dir.path() / ("level" + std::to_string(p.level) + ".json"));
        const Json& l = j.at("levels").at(0);
        EXPECT_LT(l.at("winnableWhenFirst").size(), l.at("cases").size()) << "level " << p.level << ": " << l.dump();
    }
}

TEST(SolveTest, TheValidatorWarnsAboutALevelNobodyCanWin) {
    testsupport::TempDir dir;
    fs::copy(e2e::sourceAssets(), dir.path() / "assets", fs::copy_options::recursive);
    // +1 lies on +20: the player, moving first, must take +1 and leave +20 to the computer.
    std::ofstream(dir.path() / "assets" / "levels" / "level_03.json") << R"({"firstMove": "PLAYER", "deals": [
        {"sizeX": 2, "sizeY": 1, "cardsData": [{"cardOperation": "+20", "depth": 0},
                                               {"cardOperation": "+1", "depth": 1}]}]})";
    auto v = runProgram({"validate", (dir.path() / "assets").string()});
    EXPECT_EQ(v.exitCode, 0) << v.err;
    EXPECT_EQ(v.err, "assets/levels/level_03.json: warning: cannot be won whatever the player does (level 3)\n");
    auto strict = runProgram({"validate", "--strict", (dir.path() / "assets").string()});
    EXPECT_EQ(strict.exitCode, 1);
    EXPECT_NE(strict.err.find("assets/levels/level_03.json: cannot be won whatever the player does"),
              std::string::npos)
        << strict.err;
    auto shipped = runProgram({"validate", "--strict", e2e::sourceAssets().string()});
    EXPECT_EQ(shipped.exitCode, 0) << shipped.err;
    EXPECT_EQ(shipped.err, "");
}

}  // namespace
