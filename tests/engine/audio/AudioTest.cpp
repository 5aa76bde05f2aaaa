// The audio module on the null device and the WAV writer: voice limits and stealing, groups,
// mute, the ambience crossfade, and the written mix.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/Audio.h"
#include "engine/audio/SoftwareMixer.h"
#include "tests/support/TestRuntime.h"

using engine::Audio;
using engine::SoundGroup;
using engine::SoundRecipe;

namespace {

// Builds a one-layer square tone of constant pitch. The defaults of 16 voices and no interval keep
// a sound's own limits out of the way in tests about the shared voices.
SoundRecipe sound(const char* id, float length, int priority, int maxVoices = 16, float minInterval = 0.f) {
    SoundRecipe r;
    r.id = id;
    r.length = length;
    r.sampleRate = 8000;
    r.priority = priority;
    r.maxVoices = maxVoices;
    r.minInterval = minInterval;
    engine::SoundLayer l;
    l.wave = engine::Waveform::Square;
    l.freqFrom = l.freqTo = 220.f;
    l.envelope = {0.f, 0.f, 1.f, 0.f};
    r.layers.push_back(l);
    return r;
}

SoundRecipe loop(const char* id) {
    SoundRecipe r = sound(id, 8.f, 1);
    r.group = SoundGroup::Ambience;
    r.isLoop = true;
    return r;
}

class AudioTest : public testsupport::EngineTest {
protected:
    // Each start loads the same set again, so a test can switch devices midway. The set is built
    // around contrasts: priorities 0, 1 and 5, "pair" with at most two voices, "tick" with a 0.1 s
    // interval, and two loops as ambience beds.
    void start(engine::AudioConfig config = {}) {
        ASSERT_TRUE(Audio::start(config));
        Audio::loadSounds({sound("low", 1.f, 1), sound("high", 1.f, 5), sound("lowest", 1.f, 0),
                           sound("pair", 1.f, 1, 2), sound("tick", 0.05f, 1, 4, 0.1f), loop("wind"),
                           loop("surf")});
    }
};

TEST_F(AudioTest, VoicesAreLimitedAndTakenByPriority) {
    start();
    // Fills the effect voices with priority 1, so that "high" (5) stands above them and "lowest"
    // (0) below.
    for (int i = 0; i < Audio::kEffectVoices; ++i) ASSERT_TRUE(Audio::play("low")) << i;
    EXPECT_EQ(Audio::activeVoices(), Audio::kEffectVoices);
    // All voices busy: a higher priority takes one, a lower one gets none.
    EXPECT_TRUE(Audio::play("high"));
    EXPECT_FALSE(Audio::play("lowest"));
    // The count has not grown, so "high" replaced a playing voice instead of adding one.
    EXPECT_EQ(Audio::activeVoices(), Audio::kEffectVoices);
    EXPECT_FALSE(Audio::play("unknown"));
    // One-shots free their voices when they end.
    rt.seconds(1.1f);
    EXPECT_EQ(Audio::activeVoices(), 0);
}

TEST_F(AudioTest, ASoundKeepsToItsOwnVoiceLimitAndRetriggerInterval) {
    start();
    // The third call succeeds too although two voices are the limit: the sound is started and the
    // count stays at 2.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Audio::play("pair"));
    EXPECT_EQ(Audio::activeVoices(), 2);
    EXPECT_TRUE(Audio::play("tick"));
    // One of the four voices "tick" may have is in use, so it is the interval of 0.1 s that
    // refuses this call, not the voice limit.
    EXPECT_FALSE(Audio::play("tick"));
    rt.seconds(0.12f);
    EXPECT_TRUE(Audio::play("tick"));
}

TEST_F(AudioTest, GroupsTurnOffTheirVoicesAndMuteSilencesEverything) {
    start();
    Audio::playAmbience("wind");
    Audio::play("low");
    EXPECT_EQ(Audio::activeVoices(), 2);
    Audio::setGroupOn(SoundGroup::Effects, false);
    // The effect voice is gone without the clock moving, while the ambience below is given 0.4 s
    // before its voice is counted.
    EXPECT_EQ(Audio::activeVoices(), 1);
    EXPECT_FALSE(Audio::play("low"));
    Audio::setGroupOn(SoundGroup::Ambience, false);
    rt.seconds(0.4f);
    EXPECT_EQ(Audio::activeVoices(), 0);
    // Back on: the bed of the current theme comes back.
    Audio::setGroupOn(SoundGroup::Ambience, true);
    EXPECT_EQ(Audio::activeVoices(), 1);

    engine::AudioConfig muted;
    muted.isMuted = true;
    // Starts the device anew within the same test. When muted, play reports false and a bed takes
    // no voice.
    start(muted);
    EXPECT_TRUE(Audio::isMuted());
    EXPECT_FALSE(Audio::play("high"));
    Audio::playAmbience("surf");
    EXPECT_EQ(Audio::activeVoices(), 0);
}

TEST_F(AudioTest, AmbienceCrossfadesToANewBedAndKeepsTheSameOneGoing) {
    start();
    Audio::playAmbience("wind");
    rt.seconds(2.f);
    Audio::playAmbience("surf");
    // During the crossfade the old and the new bed hold a voice each; the old one gives its voice
    // back once the fade time is over.
    EXPECT_EQ(Audio::activeVoices(), 2);
    rt.seconds(Audio::kAmbienceFadeSeconds + 0.1f);
    EXPECT_EQ(Audio::activeVoices(), 1);
    // Asking for the bed that already plays neither restarts a fade nor takes a second voice.
    Audio::playAmbience("surf");
    EXPECT_EQ(Audio::activeVoices(), 1);
    // A one-shot is no bed; an unknown or empty id fades the bed out.
    Audio::playAmbience("low");
    rt.seconds(Audio::kAmbienceFadeSeconds + 0.1f);
    EXPECT_EQ(Audio::activeVoices(), 0);
    Audio::playAmbience("wind");
    // Follows the start of "wind" with no frame between, so a bed that has hardly begun must fade
    // out as well.
    Audio::playAmbience("");
    rt.seconds(Audio::kAmbienceFadeSeconds + 0.1f);
    EXPECT_EQ(Audio::activeVoices(), 0);
}

// Reads a mono 16-bit file with the plain 44-byte header, taking each field from its fixed offset:
// channels at 22, rate at 24, bits at 34, data size at 40. The fields are copied in the machine's
// own byte order, so this expects a little-endian host. A file shorter than the header fails the
// check and gives no samples.
std::vector<int16_t> readWav(const std::filesystem::path& path, uint32_t* rate) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GE(bytes.size(), 44u);
    if (bytes.size() < 44) return {};
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
    uint16_t channels, bits;
    uint32_t dataSize;
    std::memcpy(&channels, bytes.data() + 22, 2);
    std::memcpy(rate, bytes.data() + 24, 4);
    std::memcpy(&bits, bytes.data() + 34, 2);
    std::memcpy(&dataSize, bytes.data() + 40, 4);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(dataSize, bytes.size() - 44);
    std::vector<int16_t> samples(dataSize / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
}

TEST_F(AudioTest, TheWrittenMixFollowsTheGameClockAndTheLimiterHoldsManyVoices) {
    const auto file = rt.dataDir() / "mix.wav";
    engine::AudioConfig config;
    config.output = engine::AudioOutput::WavFile;
    config.wavPath = file;
    start(config);
    EXPECT_STREQ(Audio::deviceName(), "wav file");
    // Half a second of silence at 60 frames a second comes first, so the file shows whether sound
    // begins at the right frame.
    rt.frames(30);
    for (int i = 0; i < Audio::kEffectVoices; ++i) Audio::play("low");
    rt.frames(30);
    // Starting another device closes the file.
    Audio::start({});
    uint32_t rate = 0;
    std::vector<int16_t> s = readWav(file, &rate);
    EXPECT_EQ(rate, uint32_t(engine::SoftwareMixer::kOutputRate));
    // Each frame must write exactly 735 samples, 60 * 735 = 44100 in all. The voices started after
    // 30 frames, so sample 30 * 735 = 22050 divides the silent part from the loud one.
    ASSERT_EQ(s.size(), 60u * 735u);
    int quietPeak = 0, loudPeak = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        int& peak = i < 30 * 735 ? quietPeak : loudPeak;
        peak = std::max(peak, std::abs(int(s[i])));
    }
    EXPECT_EQ(quietPeak, 0);
    // The lower bound shows that the voices really reached the file; without it a silent mix would
    // pass the ceiling check below.
    EXPECT_GT(loudPeak, 20000);
    // The extra 1 leaves room for rounding to whole sample values.
    EXPECT_LE(loudPeak, int(std::lround(engine::SoftwareMixer::kCeiling * 32767.f)) + 1);
}

TEST_F(AudioTest, AnUnwritableFileFallsBackToTheNullDevice) {
    engine::AudioConfig config;
    config.output = engine::AudioOutput::WavFile;
    config.wavPath = rt.dataDir() / "no" / "such" / "dir" / "mix.wav";
    // The parent directories do not exist, so the file cannot be opened. Start reports false but
    // still leaves a working null device behind, with a line in the log.
    EXPECT_FALSE(Audio::start(config));
    EXPECT_STREQ(Audio::deviceName(), "null");
    EXPECT_TRUE(rt.log().contains("audio: cannot write"));
}

}  // namespace
