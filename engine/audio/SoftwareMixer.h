// SoftwareMixer: a device of our own that follows the game clock. Without a file it is the
// null device: voices only run their course, so they end as they would on a speaker. With a
// file it mixes every voice (linear interpolation, pitch by resampling), runs a peak limiter
// over the sum and writes the mix as a WAV file. The same calls give the same file.
#pragma once

#include <filesystem>
#include <span>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/WavFile.h"

namespace engine {

class SoftwareMixer : public AudioDevice {
public:
    static constexpr int kOutputRate = 44100;
    // The limiter keeps the mix at or below this.
    static constexpr float kCeiling = 0.95f;

    // Empty path: the null device.
    explicit SoftwareMixer(std::filesystem::path wavPath = {});
    ~SoftwareMixer() override;

    const char* name() const override;
    bool open(int voiceCount, std::string* why) override;
    void close() override;
    int addBuffer(const SoundBuffer& buffer) override;
    void play(int voice, int buffer, float gain, float pitch, bool isLoop) override;
    void setGain(int voice, float gain) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setListenerGain(float gain) override { listenerGain = gain; }
    void advance(float seconds) override;
    bool isHeard() const override { return !wavPath.empty(); }

    // Mixes `out.size()` samples at the output rate (the limiter included) and moves on.
    void mix(std::span<float> out);

private:
    struct Voice {
        int buffer = -1;
        double position = 0;
        double step = 1;
        float gain = 1;
        bool isLoop = false;
        bool isPlaying = false;
    };
    void skip(size_t samples);

    std::filesystem::path wavPath;
    WavFile wav;
    std::vector<SoundBuffer> buffers;
    std::vector<Voice> voices;
    std::vector<float> scratch;
    float listenerGain = 1.f;
    float limiterGain = 1.f;
    double pendingSamples = 0;
};

}  // namespace engine
