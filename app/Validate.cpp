/*
 * Loads the content and, if that brings no errors, solves each level to find those that best play
 * cannot win. Loading errors end the command at once, since the search needs complete records.
 * Findings go to stderr one line per level, and the closing count of the content goes to stdout.
 * An unwinnable level changes the exit code only under --strict.
 */
#include "app/Validate.h"

#include <iostream>

#include "game/content/GameContent.h"
#include "game/solver/LevelBalance.h"

namespace app {

namespace {
// Why a level cannot be won whatever the player does, empty when it can.
std::string unwinnableReason(const game::LevelBalance& b) {
    if (!b.problem.empty()) return "cannot be searched: " + b.problem;
    // Playouts cannot prove a level lost; such a level is named but never an error.
    if (!b.isExact()) return "";
    if (b.isWinnable()) return "";
    // For a coin-flip level that one start can still win, the text names the other start: winnable
    // when the player begins gives "when the computer moves first".
    if (b.firstMove == game::FirstMoveEnum::RANDOM && (b.isWinnableWith(true) || b.isWinnableWith(false)))
        return std::string("cannot be won whatever the player does when the ") +
               (b.isWinnableWith(true) ? "computer" : "player") + " moves first";
    return "cannot be won whatever the player does";
}
}  // namespace

int runValidate(const ProgramOptions& options) {
    std::filesystem::path dir =
        options.validateDir.empty() ? game::GameContent::defaultAssetsDir() : options.validateDir;
    game::ContentErrors errors;
    game::GameContent content = game::GameContent::load(dir, errors);
    if (!errors.empty()) {
        std::cerr << errors.text();
        std::cerr << "tallyfront validate: " << errors.size() << " error(s) in " << dir.string() << '\n';
        return 1;
    }
    // A level that best play cannot win is legal content, but hardly what its author meant.
    const int64_t capacity = game::LevelBalance::gameArmyCapacity();
    // Counted in both modes, but only --strict turns the count into exit code 1.
    int unwinnable = 0;
    for (size_t i = 0; i < content.levels.size(); ++i) {
        const game::LevelDataAsset& record = *content.levels[i];
        game::LevelBalance b = game::LevelBalance::solve(record, game::LevelBalance::nameOf(record), int(i) + 1, capacity);
        // A level with a search problem must not stop here: it goes on to unwinnableReason, which
        // reports it and makes it count. Only a sampled level is passed over, even under --strict.
        if (b.problem.empty() && !b.isExact()) {
            std::cerr << record.sourceName
                      << ": warning: too large to search in full; whether it can be won is not known (level " << b.level
                      << ")\n";
            continue;
        }
        std::string why = unwinnableReason(b);
        if (why.empty()) continue;
        ++unwinnable;
        std::cerr << record.sourceName << ": " << (options.validateStrict ? "" : "warning: ") << why << " (level "
                  << b.level << ")\n";
    }
    if (options.validateStrict && unwinnable > 0) {
        std::cerr << "tallyfront validate: " << unwinnable << " level(s) cannot be won in " << dir.string() << '\n';
        return 1;
    }
    std::cout << "content OK: " << content.levels.size() << " levels, " << content.levelObjects.size()
              << " level objects, " << content.themes.size() << " themes, " << content.maps.size()
              << " maps\n";
    return 0;
}

}  // namespace app
