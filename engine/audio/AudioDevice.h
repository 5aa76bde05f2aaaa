// AudioDevice: where voices sound. The audio module decides what plays, on which voice and
// how loud; a device only plays it. Voices are numbered 0..voiceCount-1 and fixed at open.
#pragma once

#include <string>

#include "engine/audio/Synthesizer.h"

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual const char* name() const = 0;
    // False (with the reason) when the device cannot play.
    virtual bool open(int voiceCount, std::string* why) = 0;
    virtual void close() = 0;
    // Keeps a copy of the samples; returns the buffer's handle, or -1.
    virtual int addBuffer(const SoundBuffer& buffer) = 0;
    // Starts `buffer` on `voice` from its beginning, replacing whatever the voice played.
    virtual void play(int voice, int buffer, float gain, float pitch, bool isLoop) = 0;
    virtual void setGain(int voice, float gain) = 0;
    virtual void stop(int voice) = 0;
    virtual bool isPlaying(int voice) const = 0;
    // The listener's gain over every voice.
    virtual void setListenerGain(float gain) = 0;
    // Called once per frame with the frame's game time; devices without a clock of their own
    // (the file writer, the null device) play exactly this much.
    virtual void advance(float seconds) = 0;
    // False for a device nobody hears (the null device): it is given the sounds' lengths only.
    virtual bool isHeard() const { return true; }
    // After the first tap of the player: a browser keeps a page's sound suspended until then.
    virtual void resume() {}
};

}  // namespace engine
