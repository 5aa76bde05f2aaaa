// GameContent: every authored record, loaded and validated once per process from assets/.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/SoundRecipe.h"
#include "game/content/ContentError.h"
#include "game/content/GameConfig.h"
#include "game/content/LevelObjectRecord.h"
#include "game/content/MapRecord.h"
#include "game/level/LevelDataAsset.h"
#include "game/level/SettingConfig.h"

namespace game {

struct GameContent {
    std::filesystem::path assetsDir;
    GameConfig config;
    std::vector<std::shared_ptr<const LevelDataAsset>> levels;
    std::vector<SettingConfig> themes;
    std::vector<LevelObjectRecord> levelObjects;
    std::vector<MapRecord> maps;
    std::vector<engine::SoundRecipe> sounds;

    // Loads everything below `assetsDir` (assets/ of the game) and runs every check.
    static GameContent load(const std::filesystem::path& assetsDir, ContentErrors& errors);
    // The content of this process; set by the program (or a test) once loaded.
    static const GameContent& get();
    static void set(GameContent content);
    static bool isLoaded();
    // The assets folder of the source tree or next to the program.
    static std::filesystem::path defaultAssetsDir();
};

}  // namespace game
