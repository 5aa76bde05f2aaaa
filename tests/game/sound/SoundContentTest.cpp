// assets/sounds.json: the shipped recipes render cleanly and cover every sound the game plays
// and every theme's ambience; bad records are refused with file and field.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Synthesizer.h"
#include "game/content/GameContent.h"
#include "game/content/LevelFlowContent.h"
#include "game/content/SoundContent.h"

using namespace game;

namespace {

// The themes are loaded as well as the sounds because the number of loops found is compared with
// the number of themes at the end. A load error stops the test at once, before a half-filled list
// is rendered.
TEST(SoundContentTest, EveryShippedRecipeRendersItsLengthWithoutNaNClippingOrAClickAtTheLoop) {
    GameContent content;
    ContentErrors errors;
    LevelFlowContent::loadThemes(GameContent::defaultAssetsDir(), content, errors);
    SoundContent::loadSounds(GameContent::defaultAssetsDir(), content, errors);
    ASSERT_TRUE(errors.empty()) << errors.text();
    int loops = 0;
    for (const engine::SoundRecipe& r : content.sounds) {
        SCOPED_TRACE(r.id);
        engine::SoundBuffer b = engine::Synthesizer::render(r);
        // The sample count is rounded, not truncated. A length of 0.7 held as a float is slightly
        // under 0.7, so at 1000 samples a second truncation would give 699 where rounding gives
        // 700.
        ASSERT_EQ(b.samples.size(), size_t(std::lround(double(r.length) * r.sampleRate)));
        float peak = 0.f;
        double squares = 0, stepSquares = 0;
        for (size_t i = 0; i < b.samples.size(); ++i) {
            const float s = b.samples[i];
            // A NaN has to be caught sample by sample: std::max(peak, NaN) compares false and
            // keeps the old peak, so the peak checks below would never see it.
            ASSERT_TRUE(std::isfinite(s)) << "sample " << i;
            peak = std::max(peak, std::fabs(s));
            squares += double(s) * s;
            // Sums the squared steps between neighbours. The first sample has no predecessor, so
            // there is one step fewer than samples, which is why the mean below divides by size()
            // - 1.
            if (i > 0) stepSquares += double(s - b.samples[i - 1]) * (s - b.samples[i - 1]);
        }
        // Kept apart from the next check, whose tolerance would let a recipe with peak 1 reach
        // 1.0001 and clip.
        EXPECT_LE(peak, 1.f);
        EXPECT_NEAR(peak, r.peak, 1e-4f);
        // The peak alone would accept one spike in silence, so the loudness over the whole length
        // is measured too.
        EXPECT_GT(std::sqrt(squares / double(b.samples.size())), 0.01) << "nearly silent";
        if (!r.isLoop) continue;
        ++loops;
        EXPECT_GE(r.length, SoundContent::kMinAmbienceSeconds);
        // The seam is a step like any other of the sound, not a click.
        const double rmsStep = std::sqrt(stepSquares / double(b.samples.size() - 1));
        // When a loop wraps, the last sample is followed by the first. With a typical step of 0.01
        // the jump may be at most 0.031; the added 0.001 keeps very smooth sounds, whose steps are
        // near zero, from failing on a tiny difference.
        EXPECT_LE(std::fabs(b.samples.back() - b.samples.front()), 3.0 * rmsStep + 1e-3);
    }
    // This ties one loop to each theme by count alone. Adding a loop without a theme, or a theme
    // that reuses another's loop, changes only one side and fails here.
    EXPECT_EQ(loops, int(content.themes.size()));
}

TEST(SoundContentTest, BadRecordsAreNamedByFileAndField) {
    const char* layer = R"("layers": [{"wave": "sine"}])";
    // Supplies a valid id and length so that a case spells out only the field it breaks. The
    // fields follow a trailing comma, so they must not be empty. The fixed length of 1 second is
    // also what makes the looping case too short.
    auto record = [&](const std::string& fields) {
        return std::string(R"({"sounds": [{"id": "a", "length": 1, )") + fields + "}]}";
    };
    // Each row pairs a JSON text with part of the message it must produce. Rows that need a
    // missing id, a second record or a broken outer structure are written out in full, since the
    // helper cannot express them.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{", "s.json: is not valid JSON"},
        {R"({"sound": []})", "s.json: sounds: is missing"},
        {R"({"sounds": [{"length": 1, "layers": [{"wave": "sine"}]}]})", "sounds[0].id: is missing"},
        {record(std::string(R"("group": "music", )") + layer), "sounds[0].group: \"music\" is not one of effects, ambience"},
        {record(std::string(R"("loop": true, )") + layer), "sounds[0].length: a loop must last at least 8 seconds"},
        {record(std::string(R"("peak": 1.5, )") + layer), "sounds[0].peak: must be a number from 0.01 to 1, not 1.5"},
        {record(R"("layers": [])"), "sounds[0].layers: must hold at least one layer"},
        {record(R"("layers": [{"wave": "sine", "freq": [440, 30000]}])"), "sounds[0].layers[0].freq: must be a number or [from, to] from 1 to 22050"},
        {record(R"("layers": [{"wave": "noise", "filter": "lowpass"}])"), "sounds[0].layers[0].cutoff: is missing (the layer has a filter)"},
        {record(R"("layers": [{"wave": "sine", "every": [0.5, 0.1], "grain": 0.1}])"), "sounds[0].layers[0].every: must be [shortest, longest] gap"},
        {record(R"("layers": [{"wave": "sine", "tremolo": {"rate": 5, "depth": 2}}])"), "sounds[0].layers[0].tremolo.depth: must be a number from 0 to 1, not 2"},
        {record(R"("layers": [{"wave": "sine", "volume": 1}])"), "sounds[0].layers[0]: \"volume\" is not a known field"},
        {R"({"sounds": [{"id": "a", "length": 1, "layers": [{"wave": "sine"}]}, {"id": "a", "length": 1, "layers": [{"wave": "sine"}]}]})",
         "sounds[1].id: \"a\" is used by an earlier sound"},
    };
    // The error list is new for every row, so a message left by an earlier row cannot satisfy a
    // later one.
    for (const auto& [json, message] : cases) {
        ContentErrors errors;
        SoundContent::parseSounds(json, "s.json", errors);
        EXPECT_TRUE(errors.contains(message)) << json << "\n" << errors.text();
    }
}

// The roles are swapped on purpose: the effect loops and the ambience does not. Both records are
// valid by themselves, and only the check against the game's ids and the themes can refuse them.
TEST(SoundContentTest, TheGamesIdsAndEveryThemesAmbienceMustBeThere) {
    ContentErrors errors;
    auto sounds = SoundContent::parseSounds(
        R"({"sounds": [{"id": "card_pick", "length": 8, "loop": true, "layers": [{"wave": "noise"}]},
                       {"id": "wind", "length": 1, "layers": [{"wave": "noise"}]}]})",
        "assets/sounds.json", errors);
    // The same error list goes on to checkIds, so it must be empty here for the messages below to
    // be that call's own.
    ASSERT_TRUE(errors.empty()) << errors.text();
    std::vector<SettingConfig> themes(2);
    themes[0].ambienceSoundID = "wind";
    themes[1].ambienceSoundID = "";
    SoundContent::checkIds(sounds, "assets/sounds.json", themes, errors);
    EXPECT_TRUE(errors.contains("assets/sounds.json: sounds: \"card_pick\" must not loop")) << errors.text();
    EXPECT_TRUE(errors.contains("assets/sounds.json: sounds: has no \"clash\" (the game plays it)")) << errors.text();
    EXPECT_TRUE(errors.contains(
        "assets/themes.json: themes[0].ambienceSoundID: \"wind\" is not an ambience loop of assets/sounds.json"))
        << errors.text();
    EXPECT_FALSE(errors.contains("themes[1]"));
}

}  // namespace
