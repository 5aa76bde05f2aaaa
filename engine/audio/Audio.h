// Audio: the engine's sound, asked for by id. The game never sees a device.
//
//   Audio::start({AudioOutput::System});     // once, after the runtime has booted
//   Audio::loadSounds(recipes);              // synthesizes every sound
//   Audio::play("card_pick");                // one-shot effect
//   Audio::playAmbience("meadow_birds");     // looping bed, crossfades from the last one
//
// Without start() every call does nothing, so tests and tools stay silent.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace engine {

enum class AudioOutput {
    // No output; voices still run their course.
    Null,
    // The system's device through OpenAL; the null device when none opens.
    System,
    // The mix written to `wavPath`, following the game clock.
    WavFile,
};

struct AudioConfig {
    AudioOutput output = AudioOutput::Null;
    std::filesystem::path wavPath;
    // Nothing sounds for the whole run.
    bool isMuted = false;
    // Pitch variation of repeated effects; the engine's game random is left alone.
    uint32_t seed = 1;
};

class Audio {
public:
    // Effect voices (stolen by priority, then age) and the two ambience voices that crossfade.
    static constexpr int kEffectVoices = 16;
    static constexpr int kAmbienceVoices = 2;
    static constexpr float kAmbienceFadeSeconds = 1.5f;

    // Opens the output; false when it failed (the null device is used then).
    static bool start(const AudioConfig& config);
    static bool isStarted();
    // Renders every recipe and hands the buffers to the device (the null device, which nobody
    // hears, gets the lengths only). Returns the milliseconds it took.
    static double loadSounds(const std::vector<SoundRecipe>& recipes);
    static bool hasSound(std::string_view id);

    // Starts a one-shot; false when it was not played (unknown id, group off, throttled,
    // no voice free of higher priority).
    static bool play(std::string_view id);
    // The looping bed; "" or an unknown id fades the current one out. The same id goes on.
    static void playAmbience(std::string_view id);
    // The id of the bed asked for last ("" for none), also while its group is off.
    static std::string_view currentAmbience();
    static void setGroupOn(SoundGroup group, bool isOn);
    static bool isGroupOn(SoundGroup group);
    static void setGroupGain(SoundGroup group, float gain);
    static bool isMuted();
    // Voices that sound now, of all groups.
    static int activeVoices();
    // "OpenAL", "wav file", "null", or "" before start().
    static const char* deviceName();
};

}  // namespace engine
