// SoundContent: assets/sounds.json, one synthesizer recipe per sound id, checked like the
// other content: every field in its range, the ids the game plays present, every theme's
// ambience a loop of at least kMinAmbienceSeconds.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/SoundRecipe.h"
#include "game/content/ContentError.h"

namespace game {

struct GameContent;
struct SettingConfig;

class SoundContent {
public:
    static constexpr float kMinAmbienceSeconds = 8.f;

    // Reads <assetsDir>/sounds.json (after the themes) into content.sounds.
    static void loadSounds(const std::filesystem::path& assetsDir, GameContent& content,
                           ContentErrors& errors);
    // Parses and checks one file's text; `file` names it in the messages.
    static std::vector<engine::SoundRecipe> parseSounds(const std::string& jsonText, const std::string& file,
                                                        ContentErrors& errors);
    // The game's ids and the themes' ambience ids against the parsed recipes.
    static void checkIds(const std::vector<engine::SoundRecipe>& sounds, const std::string& file,
                         const std::vector<SettingConfig>& themes, ContentErrors& errors);
};

}  // namespace game
