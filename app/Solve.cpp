/*
 * Searches the chosen level records and reports their balance. runSolve loads the content, select
 * turns the command-line names into solved LevelBalance entries, and the same list then feeds the
 * table, the JSON and the chart page. The solving all happens in select, so the report functions
 * only format results and can be called on a list from elsewhere. A level's result is either exact
 * or estimated from playouts, and the output marks which, with "~" in the table and isExact in the
 * JSON.
 */
#include "app/Solve.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/BalanceCharts.h"
#include "game/content/ContentFiles.h"
#include "game/content/DuelContent.h"
#include "game/content/GameContent.h"

namespace app {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// RANDOM leaves the switch for the shared return, so "coin" is also the answer for a value outside
// the enum.
const char* firstMoveName(game::FirstMoveEnum f) {
    switch (f) {
        case game::FirstMoveEnum::PLAYER:
            return "player";
        case game::FirstMoveEnum::AI:
            return "computer";
        case game::FirstMoveEnum::RANDOM:
            break;
    }
    return "coin";
}

const char* moverName(bool isPlayerFirst) {
    return isPlayerFirst ? "player first" : "computer first";
}

// A search problem comes first, since the other answers would mean nothing then. For a coin-flip
// level the text tells which first mover leaves a win open: winnable only when the player starts
// gives "player first", and "no" means neither start can be won.
std::string winnableText(const game::LevelBalance& b) {
    if (!b.problem.empty()) return "cannot search";
    // From playouts only a win seen is known, not one proven.
    if (!b.isExact()) return b.isWinnable() ? "~yes (seen)" : "~not seen";
    if (b.firstMove != game::FirstMoveEnum::RANDOM) return b.isWinnable() ? "yes" : "no";
    bool p = b.isWinnableWith(true), a = b.isWinnableWith(false);
    if (p && a) return "yes, both";
    if (p) return "player first";
    if (a) return "computer first";
    return "no";
}

// Takes a fraction, not a percentage: 0.1234 gives "12.3 %".
std::string percent(double share) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f %%", share * 100.);
    return buf;
}

// to_string brings its own minus, so only the plus is added: 3 gives "+3", 0 stays "0".
std::string signedNumber(int64_t v) {
    return (v > 0 ? "+" : "") + std::to_string(v);
}

// The share of the tree's winning sequences, "~" when it comes from playouts.
std::string shareText(const game::LevelBalance& b) {
    return (b.isExact() ? "" : "~") + percent(b.winShare());
}

// The first case stands for the level in the table. The pointer leads into `b` and is valid only
// as long as `b` is; it is null when there are no cases.
const game::CoinCase* shownCase(const game::LevelBalance& b) {
    return b.cases.empty() ? nullptr : &b.cases.front();
}

// Text that is too long is kept whole, so a long name pushes its row to the right and is not cut.
// `isRight` puts the spaces in front, for numbers.
std::string pad(const std::string& s, size_t width, bool isRight = false) {
    if (s.size() >= width) return s;
    return isRight ? std::string(width - s.size(), ' ') + s : s + std::string(width - s.size(), ' ');
}

// Levels in the order they were asked for. When `error` is set, the list holds only those solved
// before the bad argument and should not be reported.
struct Selection {
    std::vector<game::LevelBalance> levels;
    std::string error;
};

// A record named on the command line: a record name ("level_07"), a level number ("7") or a
// level file; a file outside the content needs the level it is played at. --level plays
// every chosen record at that level instead of the one it first appears at.
Selection select(const game::GameContent& content, const ProgramOptions& options, int64_t capacity) {
    Selection out;
    // Levels count from 1 and the list from 0, so the record at index 6 is played at level 7
    // unless --level says otherwise.
    auto add = [&](size_t index) {
        const game::LevelDataAsset& r = *content.levels[index];
        int level = options.solveLevel > 0 ? options.solveLevel : int(index) + 1;
        out.levels.push_back(game::LevelBalance::solve(r, game::LevelBalance::nameOf(r), level, capacity));
    };
    if (options.solveRecords.empty()) {
        for (size_t i = 0; i < content.levels.size(); ++i) add(i);
        return out;
    }
    for (const std::string& arg : options.solveRecords) {
        // Tried in turn as a record name, a number and a file, and the first match wins. An
        // argument given twice is solved and listed twice.
        std::optional<size_t> found;
        for (size_t i = 0; i < content.levels.size() && !found; ++i)
            if (game::LevelBalance::nameOf(*content.levels[i]) == arg) found = i;
        if (!found && !arg.empty() && std::all_of(arg.begin(), arg.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            // Six digits at most keep stoul from throwing on a huge number; a longer one becomes
            // 0, which the range check below refuses. "7" gives index 6.
            size_t n = arg.size() < 7 ? size_t(std::stoul(arg)) : 0;
            if (n >= 1 && n <= content.levels.size()) found = n - 1;
        }
        std::error_code ec;
        if (!found && fs::is_regular_file(arg, ec)) {
            // Both paths are made canonical, so a content file reached by a relative or roundabout
            // path is still recognised. It is then treated as that record and needs no --level.
            fs::path wanted = fs::weakly_canonical(arg, ec);
            for (size_t i = 0; i < content.levels.size() && !found; ++i) {
                fs::path own = content.assetsDir / "levels" / fs::path(content.levels[i]->sourceName).filename();
                if (fs::weakly_canonical(own, ec) == wanted) found = i;
            }
            if (!found) {
                // A file from outside has no place in the content's list, so no level can be
                // derived for it.
                if (options.solveLevel <= 0) {
                    out.error = arg + ": not one of the content's levels; give the level it is played at with --level N";
                    return out;
                }
                std::optional<std::string> text = game::ContentFiles::read(arg);
                // An unreadable file is added to the same error list as a parse error, so both
                // leave through the one check for a null record.
                game::ContentErrors errors;
                auto record = text ? game::DuelContent::parseLevel(*text, arg, errors) : nullptr;
                if (!text) errors.add(arg, "", "cannot be read");
                if (!record) {
                    out.error = errors.text();
                    return out;
                }
                out.levels.push_back(game::LevelBalance::solve(*record, fs::path(arg).stem().string(),
                                                               options.solveLevel, capacity));
                // The outside record is already in the list. Going on to add(*found) would read an
                // empty optional.
                continue;
            }
        }
        if (!found) {
            out.error = arg + ": no such level record (give a name like level_07, a level number from 1 to " +
                        std::to_string(content.levels.size()) + ", or a level file)";
            return out;
        }
        add(*found);
    }
    return out;
}

// The fields depend on isExact: margins and the greedy figures come only from an exact search,
// bestMarginSeen and playouts only from sampling. A reader should look at isExact first; winnable,
// winShare and the random win chance are there either way.
Json caseJson(const game::CoinCase& c) {
    Json j;
    j["firstMover"] = c.isPlayerFirst ? "player" : "computer";
    j["isExact"] = c.isExact;
    if (c.isExact) {
        const game::DuelValue& v = c.value;
        j["winnable"] = v.isWinnable;
        j["worstMargin"] = v.worstMargin;
        j["expectedMargin"] = v.expectedMargin;
        j["winChance"] = v.winChance;
        j["sequences"] = v.sequences;
        j["winningSequences"] = v.winningSequences;
        // The counts are doubles, and with no sequences the share is written as 0, not as the
        // result of 0 / 0.
        j["winShare"] = v.sequences > 0. ? v.winningSequences / v.sequences : 0.;
        j["greedy"] = {{"winChance", v.greedyWinChance},
                       {"worstMargin", v.greedyWorstMargin},
                       {"expectedMargin", v.greedyExpectedMargin}};
        j["random"] = {{"winChance", v.randomWinChance}};
    } else {
        // A margin of exactly 0 counts as a win. False here only means that no playout won.
        j["winnable"] = c.sample.bestMargin >= 0;
        j["bestMarginSeen"] = c.sample.bestMargin;
        j["playouts"] = c.sample.playouts;
        j["winShare"] = c.sample.winShare;
        j["random"] = {{"winChance", c.sample.randomWinChance}};
    }
    Json line = Json::array();
    for (const game::LineStep& s : c.line)
        line.push_back({{"deal", s.dealIdx + 1},
                        {"side", s.isPlayer ? "player" : "computer"},
                        {"card", s.card},
                        {"operation", s.operation},
                        {"chance", s.probability}});
    j["bestLine"] = line;
    j["finalPlayerNumber"] = c.finalPlayerNumber;
    j["finalAiNumber"] = c.finalAiNumber;
    return j;
}

// Averages up to `count` levels from `from`, stopping at the end of the list: with three levels, a
// request for the first five averages three. Each level weighs the same, however many sequences
// its tree has.
double meanShare(const std::vector<game::LevelBalance>& levels, size_t from, size_t count) {
    if (levels.empty() || count == 0) return 0.;
    double sum = 0.;
    size_t n = 0;
    for (size_t i = from; i < levels.size() && i < from + count; ++i, ++n) sum += levels[i].winShare();
    return n ? sum / double(n) : 0.;
}

}  // namespace

// Two picks in the first deal and one in the next, with operations "+5", "x2" by the computer and
// "-3", come out as "+5 [x2] | -3". The separator is chosen before `deal` moves on, because it
// depends on the step before.
std::string lineText(const std::vector<game::LineStep>& line) {
    std::string out;
    int deal = line.empty() ? 0 : line.front().dealIdx;
    for (const game::LineStep& s : line) {
        if (!out.empty()) out += s.dealIdx != deal ? " | " : " ";
        deal = s.dealIdx;
        out += s.isPlayer ? s.operation : "[" + s.operation + "]";
    }
    return out;
}

std::string solveTable(const std::vector<game::LevelBalance>& levels) {
    std::ostringstream t;
    t << pad("record", 10) << pad("level", 6, true) << "  " << pad("first", 9) << pad("winnable", 16)
      << pad("margin", 7, true) << pad("win share", 11, true) << pad("greedy", 16, true) << pad("random", 9, true)
      << pad("states", 9, true) << pad("ms", 8, true) << "  best line\n";
    size_t states = 0;
    double ms = 0.;
    for (const game::LevelBalance& b : levels) {
        states += b.states;
        ms += b.milliseconds;
        char time[32];
        std::snprintf(time, sizeof time, "%.1f", b.milliseconds);
        // Greedy figures exist only for an exact search; a sampled level shows "-" in place of a
        // misleading zero.
        std::string greedy = b.isExact() ? percent(b.greedyWinChance()) + " " + signedNumber(b.greedyWorstMargin()) : "-";
        const game::CoinCase* shown = shownCase(b);
        // The last column normally shows the best line of the first case. Without a case it
        // carries the problem text, and with more than one it names who moves first in the line
        // shown.
        std::string line = b.problem.empty() ? "" : b.problem;
        if (shown) {
            line = lineText(shown->line);
            if (b.cases.size() > 1) line = std::string("(") + moverName(shown->isPlayerFirst) + ") " + line;
        }
        t << pad(b.name, 10) << pad(std::to_string(b.level), 6, true) << "  " << pad(firstMoveName(b.firstMove), 9)
          << pad(winnableText(b), 16) << pad(b.cases.empty() ? "-" : signedNumber(b.bestMargin()), 7, true)
          << pad(shareText(b), 11, true) << pad(greedy, 16, true) << pad(percent(b.randomWinChance()), 9, true)
          << pad(std::to_string(b.states), 9, true) << pad(time, 8, true) << "  " << line << '\n';
    }
    char total[160];
    std::snprintf(total, sizeof total, "%zu levels, %zu states, %.1f ms", levels.size(), states, ms);
    t << total;
    // Fifteen levels are the least for which the first five and the last ten do not overlap.
    if (levels.size() >= 15) {
        t << "; win share " << percent(meanShare(levels, 0, 5)) << " over the first five, "
          << percent(meanShare(levels, levels.size() - 10, 10)) << " over the last ten";
    }
    t << '\n';
    return t.str();
}

// Unlike the table, which shows one line per level, this writes out each coin case in full. The
// derived values come from the same LevelBalance calls, so the two reports agree.
std::string solveJson(const std::vector<game::LevelBalance>& levels) {
    Json root;
    Json list = Json::array();
    size_t states = 0;
    double ms = 0.;
    for (const game::LevelBalance& b : levels) {
        states += b.states;
        ms += b.milliseconds;
        Json j;
        j["record"] = b.name;
        j["level"] = b.level;
        j["startNumber"] = b.startNumber;
        j["firstMove"] = firstMoveName(b.firstMove);
        if (!b.problem.empty()) j["problem"] = b.problem;
        j["isExact"] = b.isExact();
        j["winnable"] = b.isWinnable();
        // Names the first movers under which the level can be won, so an empty list means none of
        // its cases can.
        Json when = Json::array();
        for (const game::CoinCase& c : b.cases)
            if (b.isWinnableWith(c.isPlayerFirst)) when.push_back(c.isPlayerFirst ? "player" : "computer");
        j["winnableWhenFirst"] = when;
        j["bestMargin"] = b.bestMargin();
        j["winShare"] = b.winShare();
        j["winChance"] = b.winChance();
        j["greedyWinChance"] = b.greedyWinChance();
        j["greedyWorstMargin"] = b.greedyWorstMargin();
        j["randomWinChance"] = b.randomWinChance();
        j["states"] = b.states;
        j["milliseconds"] = b.milliseconds;
        Json cases = Json::array();
        for (const game::CoinCase& c : b.cases) cases.push_back(caseJson(c));
        j["cases"] = cases;
        list.push_back(j);
    }
    root["levels"] = list;
    // The summary is written for a list of any length, so its two groups may share levels: with
    // 12, they cover indexes 0 to 4 and 2 to 11. Below ten the start is held at 0, since the
    // unsigned subtraction would wrap.
    root["summary"] = {{"levels", levels.size()},
                       {"states", states},
                       {"milliseconds", ms},
                       {"firstFiveWinShare", meanShare(levels, 0, 5)},
                       {"lastTenWinShare", meanShare(levels, levels.size() >= 10 ? levels.size() - 10 : 0, 10)}};
    return root.dump(2) + "\n";
}

// Returns 0 when everything asked for was written and 1 on a content, selection or write error.
// The content must load without a single error, even when only an outside file is to be solved.
int runSolve(const ProgramOptions& options) {
    fs::path dir = options.assetsDir.empty() ? game::GameContent::defaultAssetsDir() : options.assetsDir;
    game::ContentErrors errors;
    game::GameContent content = game::GameContent::load(dir, errors);
    if (!errors.empty()) {
        std::cerr << errors.text() << "tallyfront solve: the content has errors\n";
        return 1;
    }
    Selection chosen = select(content, options, game::LevelBalance::gameArmyCapacity());
    if (!chosen.error.empty()) {
        std::cerr << "tallyfront solve: " << chosen.error << '\n';
        return 1;
    }
    // Printed before the files are written, so a bad output path does not cost the user the result
    // of the search.
    std::cout << solveTable(chosen.levels);
    auto write = [](const fs::path& file, const std::string& text) {
        // Binary mode keeps the line ends the same on every platform.
        std::ofstream f(file, std::ios::binary);
        f << text;
        // Closed before the test, because buffered text may fail to reach the disk only at this
        // point. A file that could not be opened is caught by the same test.
        f.close();
        if (!f) {
            std::cerr << "tallyfront solve: cannot write " << file.string() << '\n';
            return false;
        }
        return true;
    };
    // A failed JSON file ends the run, and the chart page is then not attempted.
    if (!options.solveJsonFile.empty() && !write(options.solveJsonFile, solveJson(chosen.levels))) return 1;
    if (!options.solveHtmlFile.empty() && !write(options.solveHtmlFile, balancePage(chosen.levels))) return 1;
    return 0;
}

}  // namespace app
