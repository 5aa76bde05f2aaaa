// GameConfig: the settings of game.json.
#pragma once

#include <filesystem>
#include <string>

#include "game/content/ContentError.h"

namespace game {

struct GameConfig {
    static constexpr int kMaxAbTestVariants = 100;
    static constexpr size_t kMaxUrlLength = 2048;
    static constexpr size_t kMaxKeyLength = 256;

    // The store's erase-at-first-start switch; off in the shipped game so progress is kept.
    bool clearSaves = false;
    std::string abTestVersion = "1.0.0";
    std::string baseAnalyticsVersion = "8.8";
    int abTestVariants = 1;
    std::string privacyPolicyUrl = "https://example.com/privacy";
    // Attribution account settings: never written to a log or file.
    std::string attributionDevKey;
    std::string attributionAppId;
    bool attributionDebug = false;
    bool attributionConversionData = true;

    // Reads <assetsDir>/game.json; a missing file keeps the defaults.
    static GameConfig load(const std::filesystem::path& assetsDir, ContentErrors& errors);
    // Parses and checks the text of game.json; `file` names it in the messages.
    static GameConfig parse(const std::string& jsonText, const std::string& file, ContentErrors& errors);
};

}  // namespace game
