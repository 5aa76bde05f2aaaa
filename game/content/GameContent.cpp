/*
 * Gathers the authored records into one GameContent and holds the copy this process plays from.
 * load builds and returns a value without storing it; set stores it, and from then on get and
 * isLoaded see it. The registered reset empties the store, after which get falls back to an empty
 * content.
 */
#include "game/content/GameContent.h"

#include <optional>

#include "engine/core/ProcessState.h"
#include "game/content/DuelContent.h"
#include "game/content/LevelFlowContent.h"
#include "game/content/MapContent.h"
#include "game/content/SoundContent.h"

namespace game {

namespace {
std::optional<GameContent>& loaded() {
    static std::optional<GameContent> c;
    return c;
}
engine::ProcessState::Registrar resetContent([] { loaded().reset(); });
}  // namespace

GameContent GameContent::load(const std::filesystem::path& assetsDir, ContentErrors& errors) {
    GameContent c;
    c.assetsDir = assetsDir;
    c.config = GameConfig::load(assetsDir, errors);
    DuelContent::loadLevels(assetsDir, c, errors);
    // Before the level objects, whose settingsID is checked against content.themes.
    LevelFlowContent::loadThemes(assetsDir, c, errors);
    LevelFlowContent::loadLevelObjects(assetsDir, c, errors);
    MapContent::loadMaps(assetsDir, c, errors);
    SoundContent::loadSounds(assetsDir, c, errors);
    return c;
}

const GameContent& GameContent::get() {
    static const GameContent empty;
    return loaded() ? *loaded() : empty;
}

void GameContent::set(GameContent content) {
    loaded() = std::move(content);
}

bool GameContent::isLoaded() {
    return loaded().has_value();
}

std::filesystem::path GameContent::defaultAssetsDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    std::vector<fs::path> candidates;
    if (!ec) {
        // build/<preset>/app/tallyfront -> the source tree's assets/.
        for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
            candidates.push_back(p / "assets");
    }
    candidates.push_back(fs::current_path(ec) / "assets");
    candidates.push_back(fs::path(TALLYFRONT_SOURCE_DIR) / "assets");
    // The first folder holding game.json wins, so the folders nearest the program come before the
    // working directory and the source tree.
    for (const auto& c : candidates)
        if (fs::exists(c / "game.json", ec)) return c;
    return fs::path(TALLYFRONT_SOURCE_DIR) / "assets";
}

}  // namespace game
