// OpenAlDevice: the system's sound output through OpenAL (OpenAL Soft on the desktop, the
// browser's Web Audio under Emscripten). One source per voice, one buffer per sound, core
// AL/ALC calls only. The only file that includes OpenAL.
#pragma once

#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class OpenAlDevice : public AudioDevice {
public:
    OpenAlDevice() = default;
    ~OpenAlDevice() override;

    const char* name() const override { return "OpenAL"; }
    bool open(int voiceCount, std::string* why) override;
    void close() override;
    int addBuffer(const SoundBuffer& buffer) override;
    void play(int voice, int buffer, float gain, float pitch, bool isLoop) override;
    void setGain(int voice, float gain) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setListenerGain(float gain) override;
    // The device plays on its own clock.
    void advance(float) override {}
    void resume() override;

private:
    void* device = nullptr;
    void* context = nullptr;
    std::vector<unsigned> sources;
    std::vector<unsigned> buffers;
};

}  // namespace engine
