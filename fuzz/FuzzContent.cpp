// libFuzzer targets for the content loaders: one program per file kind, chosen at build time
// by TALLYFRONT_FUZZ_KIND. Every input must end in a list of errors or a record, never a crash,
// a hang or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/content/ContentError.h"
#include "game/content/DuelContent.h"
#include "game/content/GameConfig.h"
#include "game/content/LevelFlowContent.h"
#include "game/content/MapContent.h"
#include "game/content/SoundContent.h"
#include "game/level/SettingConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    game::ContentErrors errors;
#if TALLYFRONT_FUZZ_KIND == 1
    game::DuelContent::parseLevel(text, "assets/levels/fuzz.json", errors);
#elif TALLYFRONT_FUZZ_KIND == 2
    game::MapContent::parseMap(text, "assets/maps/fuzz.json", errors);
#elif TALLYFRONT_FUZZ_KIND == 3
    game::LevelFlowContent::parseThemes(text, "assets/themes.json", errors);
#elif TALLYFRONT_FUZZ_KIND == 4
    std::vector<game::SettingConfig> themes(2);
    themes[0].settingID = 0;
    themes[1].settingID = 1;
    game::LevelFlowContent::parseLevelObjects(text, "assets/level_objects.json", themes, errors);
#elif TALLYFRONT_FUZZ_KIND == 5
    game::GameConfig::parse(text, "assets/game.json", errors);
#elif TALLYFRONT_FUZZ_KIND == 6
    game::SoundContent::parseSounds(text, "assets/sounds.json", errors);
#endif
    // Every message names its file.
    for (const auto& e : errors.all())
        if (e.file.empty()) __builtin_trap();
    return 0;
}
