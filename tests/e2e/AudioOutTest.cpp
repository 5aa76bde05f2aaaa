// The game heard end to end: a headless autoplay writes its mix with --audio-out, and the test
// listens to the file: loudness per 100 ms window, and where the charge and the fanfare start
// (found by matching their rendered samples against the mix).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/audio/Synthesizer.h"
#include "engine/platform/StoredSettings.h"
#include "game/content/GameContent.h"
#include "game/content/SoundContent.h"
#include "game/services/GameSounds.h"
#include "tests/e2e/ProgramRunner.h"
#include "tests/engine/backend/TestDisplay.h"
#include "tests/support/TestRuntime.h"

namespace fs = std::filesystem;

namespace {

// Divides evenly by 60 and by 10: a frame is 735 samples and a window 4410, so neither grid drifts
// against the clock.
constexpr int kRate = 44100;
// Samples per frame of the simulated clock: every sound starts on this grid.
constexpr size_t kFrame = kRate / 60;
constexpr size_t kWindow = kRate / 10;

// Expects 16-bit samples right after a plain 44-byte header, with the sample rate at byte 24. A
// shorter file fails the test and gives an empty mix; the explicit return is needed because EXPECT
// does not stop the function.
std::vector<float> readMix(const fs::path& file) {
    std::string bytes = e2e::readFile(file);
    EXPECT_GE(bytes.size(), 44u) << file;
    if (bytes.size() < 44) return {};
    uint32_t rate = 0;
    std::memcpy(&rate, bytes.data() + 24, 4);
    EXPECT_EQ(rate, uint32_t(kRate));
    std::vector<float> s((bytes.size() - 44) / 2);
    for (size_t i = 0; i < s.size(); ++i) {
        int16_t v;
        std::memcpy(&v, bytes.data() + 44 + 2 * i, 2);
        s[i] = float(v) / 32767.f;
    }
    return s;
}

// Window i covers the samples from i * 4410 on, which is what slice() relies on. A partial window
// at the end is dropped: 90405 samples give 20 windows.
std::vector<double> windowRms(const std::vector<float>& s) {
    std::vector<double> out;
    for (size_t at = 0; at + kWindow <= s.size(); at += kWindow) {
        double sum = 0;
        for (size_t i = at; i < at + kWindow; ++i) sum += double(s[i]) * s[i];
        out.push_back(std::sqrt(sum / double(kWindow)));
    }
    return out;
}

struct Match {
    size_t at = 0;
    double correlation = 0;
};

// Where `sound` sits in `mix`: the start with the best normalised correlation.
Match find(const std::vector<float>& mix, const std::vector<float>& sound) {
    // Stays at position 0 with correlation 0 when nothing correlates positively, when the sound is
    // longer than the mix, or when rendered() returned no samples.
    Match best;
    double soundNorm = 0;
    for (float x : sound) soundNorm += double(x) * x;
    soundNorm = std::sqrt(soundNorm);
    for (size_t grid = 0; grid + sound.size() <= mix.size(); grid += kFrame) {
        // Tries two samples either side of each frame start, so 733 to 737 around 735. This allows
        // for small offsets while testing 5 positions per 735 rather than all of them. At grid 0
        // the search begins at 0, since subtracting would wrap the unsigned value.
        for (size_t at = grid > 2 ? grid - 2 : 0; at <= grid + 2 && at + sound.size() <= mix.size(); ++at) {
            double dot = 0, norm = 0;
            for (size_t i = 0; i < sound.size(); ++i) {
                dot += double(mix[at + i]) * sound[i];
                norm += double(mix[at + i]) * mix[at + i];
            }
            // Dividing by the energy of both stretches makes the score independent of volume: a
            // scaled copy gives 1, and other sounds mixed over it usually lower that. A silent
            // stretch counts as 0 instead of dividing by zero.
            double c = norm > 0 ? dot / (std::sqrt(norm) * soundNorm) : 0;
            if (c > best.correlation) best = {at, c};
        }
    }
    return best;
}

// Renders the sound afresh from the source assets, so the reference follows any edit to its
// recipe. An unknown id fails the test and returns no samples, which find() scores as 0.
std::vector<float> rendered(std::string_view id) {
    game::GameContent content;
    game::ContentErrors errors;
    game::SoundContent::loadSounds(e2e::sourceAssets(), content, errors);
    for (const auto& r : content.sounds)
        if (r.id == id) return engine::Synthesizer::render(r).samples;
    ADD_FAILURE() << "no sound " << id;
    return {};
}

// Takes a copy because nth_element reorders it. With an even count the upper middle value is
// returned: 1, 2, 3, 4 gives 3.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Both ends round down to whole windows, so a slice from sample 50000 starts at window 11, which
// is sample 48510. Ends past the data are clamped, and a reversed range gives an empty slice.
std::vector<double> slice(const std::vector<double>& v, size_t fromSample, size_t toSample) {
    size_t a = std::min(v.size(), fromSample / kWindow), b = std::min(v.size(), toSample / kWindow);
    return std::vector<double>(v.begin() + std::ptrdiff_t(a), v.begin() + std::ptrdiff_t(std::max(a, b)));
}

class AudioOutTest : public ::testing::Test {
protected:
    // One level by the greedy bot; the same seed and options every time.
    std::vector<float> play(const fs::path& dataDir, std::vector<std::string> extra = {}) {
        // The mix lies inside the run's own data folder, so each run that must start fresh needs a
        // different dataDir.
        const fs::path file = dataDir / "mix.wav";
        std::vector<std::string> args = {"--headless", "--autoplay", "1", "--seed", "7",
                                         "--data-dir", dataDir.string(), "--audio-out", file.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        auto r = e2e::runProgram(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("ALSA"), std::string::npos) << r.err;
        return readMix(file);
    }
    testsupport::TempDir dir;
};

TEST_F(AudioOutTest, ALevelSoundsThroughDuelAndFightRisesAtTheClashAndEndsWithTheFanfare) {
    const std::vector<float> mix = play(dir.path() / "full");
    ASSERT_GT(mix.size(), size_t(5 * kRate));
    const Match charge = find(mix, rendered(game::GameSounds::kCharge));
    const Match fanfare = find(mix, rendered(game::GameSounds::kWinFanfare));
    EXPECT_GT(charge.correlation, 0.5);
    EXPECT_GT(fanfare.correlation, 0.7);
    // Fatal, because the slices below need this order. A gap of over one second also leaves the
    // clash slice, which starts half a second after the charge, at least five windows.
    ASSERT_LT(charge.at + kRate, fanfare.at) << "the fight lasts a while before the win";

    const std::vector<double> rms = windowRms(mix);
    // Skips the first second, so the opening of the level does not count towards the duel's level.
    const auto duel = slice(rms, kRate, charge.at);
    const auto fight = slice(rms, charge.at, fanfare.at);
    const auto clash = slice(rms, charge.at + kRate / 2, fanfare.at);
    const auto win = slice(rms, fanfare.at, fanfare.at + kRate);
    // An empty slice would let the loops below pass without checking anything, and its median
    // would be 0.
    ASSERT_FALSE(duel.empty() || fight.empty() || clash.empty() || win.empty());
    for (double w : duel) EXPECT_GT(w, 0.005) << "a silent window in the duel";
    for (double w : fight) EXPECT_GT(w, 0.005) << "a silent window in the fight";
    const double duelLevel = median(duel);
    // The clash is the loudest stretch: its typical window, not only its peak, beats the duel's.
    EXPECT_GT(median(clash), 2.0 * duelLevel);
    EXPECT_GT(*std::max_element(clash.begin(), clash.end()), 3.0 * duelLevel);
    EXPECT_GT(median(win), 2.0 * duelLevel);

    // The same run writes the same file.
    EXPECT_EQ(play(dir.path() / "again"), mix);
}

TEST_F(AudioOutTest, WithTheSoundSwitchOffOnlyTheAmbienceRemainsAndMuteIsSilent) {
    const std::vector<float> full = play(dir.path() / "full");
    const fs::path off = dir.path() / "off";
    fs::create_directories(off);
    engine::StoredSettings::open(off);
    // Written by the test process into the folder that play() then hands to the program, so the
    // run starts with the switch already stored as off. It has to be saved and closed before that
    // run.
    engine::StoredSettings::setInt(game::GameSounds::kSoundOnKey, 0);
    ASSERT_TRUE(engine::StoredSettings::save());
    engine::StoredSettings::close();
    const std::vector<float> ambience = play(off);
    // Fatal, because the window-by-window comparison below indexes both runs with the same i.
    ASSERT_EQ(ambience.size(), full.size()) << "the same game, only quieter";
    // The same search finds the fanfare with more than 0.7 when the effects are on.
    EXPECT_LT(find(ambience, rendered(game::GameSounds::kWinFanfare)).correlation, 0.2);
    const auto fullRms = windowRms(full);
    const auto bedRms = windowRms(ambience);
    const auto bed = slice(bedRms, 2 * kRate, ambience.size());
    for (double w : bed) EXPECT_GT(w, 0.005) << "the ambience plays on";
    // The effects only ever added to the bed.
    for (size_t i = 0; i < bedRms.size(); ++i) EXPECT_LE(bedRms[i], 1.1 * fullRms[i] + 1e-3) << "window " << i;
    EXPECT_LT(*std::max_element(bedRms.begin(), bedRms.end()),
              0.5 * *std::max_element(fullRms.begin(), fullRms.end()));

    // Muting must zero the samples without shortening the file. A stored 0 decodes to exactly 0.f,
    // so the comparison needs no tolerance.
    const std::vector<float> muted = play(dir.path() / "muted", {"--mute"});
    EXPECT_EQ(muted.size(), full.size());
    EXPECT_TRUE(std::all_of(muted.begin(), muted.end(), [](float s) { return s == 0.f; }));
}

// The samples of a WAV file of 32-bit floats, any channel count, found by its chunks.
std::vector<float> readFloatWav(const fs::path& file) {
    const std::string bytes = e2e::readFile(file);
    std::vector<float> out;
    uint16_t bits = 0;
    // Chunks start after the 12-byte RIFF header, each with a 4-byte id and a 4-byte size before
    // its data. The bit depth is at offset 14 of the "fmt " data; if that chunk does not come
    // before "data", bits stays 0 and the result is empty.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        const std::string id = bytes.substr(at, 4);
        if (id == "fmt " && at + 8 + 16 <= bytes.size()) std::memcpy(&bits, bytes.data() + at + 8 + 14, 2);
        if (id == "data") {
            if (bits != 32) break;
            // The size in the header may exceed what the file holds, so the copy is limited to the
            // bytes present, in whole floats.
            const size_t n = std::min<size_t>(size, bytes.size() - at - 8) / 4;
            out.resize(n);
            std::memcpy(out.data(), bytes.data() + at + 8, n * 4);
            break;
        }
        // Chunks are padded to an even length: a size of 5 advances by 14 bytes, not 13.
        at += 8 + size + (size & 1);
    }
    return out;
}

// A person at the window hears the game: OpenAL Soft, told to play into its wave-file
// backend, records what the window's sound device gets.
TEST(WindowSoundTest, TheWindowSoundsThroughTheSystemsOpenAl) {
    backendtest::TestDisplay display;
    std::string why;
    if (!getenv("DISPLAY") && !display.startPrivate(&why)) GTEST_SKIP() << "no X display: " << why;
    testsupport::TempDir dir;
    const fs::path heard = dir.path() / "heard.wav";
    const fs::path conf = dir.path() / "alsoft.conf";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the program starts.
    std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << heard.string() << "\n";
    // ALSOFT_CONF makes OpenAL Soft read the file above, and software rendering lets the window
    // open without a graphics card. Leak reports are off because in a sanitizer build they would
    // change the exit code.
    auto r = e2e::runProgram({"--window", "270x480", "--max-frames", "240", "--data-dir", (dir.path() / "data").string()},
                             {"ALSOFT_CONF=" + conf.string(), "LIBGL_ALWAYS_SOFTWARE=1", "ASAN_OPTIONS=detect_leaks=0"});
    // A machine that cannot open a window skips the test; any other non-zero exit fails it.
    if (r.err.find("cannot open a window") != std::string::npos) GTEST_SKIP() << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    if (e2e::readFile(dir.path() / "data" / "log.txt").find("audio: no sound device") != std::string::npos)
        GTEST_SKIP() << "this OpenAL has no wave-file backend";
    EXPECT_EQ(r.err.find("ALSA"), std::string::npos) << r.err;
    const std::vector<float> s = readFloatWav(heard);
    ASSERT_GT(s.size(), size_t(kRate)) << "the device wrote less than a second";
    // The level's ambience by the end of the run.
    double sum = 0;
    // The last 22050 floats, with the channels left interleaved, since the RMS does not depend on
    // their order.
    const size_t last = std::min(s.size(), size_t(kRate) / 2);
    for (size_t i = s.size() - last; i < s.size(); ++i) sum += double(s[i]) * s[i];
    EXPECT_GT(std::sqrt(sum / double(last)), 0.005);
}

}  // namespace
