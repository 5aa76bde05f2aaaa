/*
 * Plays sounds on voices that move only when advance() is called. It turns elapsed seconds into
 * whole output samples; with the WAV file open it mixes them chunk by chunk into the scratch
 * buffer and writes each chunk, otherwise skip() just moves the positions. A voice refers to its
 * sound by index, so play() has an effect only after open() has made the voices and addBuffer()
 * has stored the sound.
 */
#include "engine/audio/SoftwareMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr size_t kChunk = 1024;
// The limiter lets go over about 80 ms.
constexpr float kLimiterRelease = 1.f / (0.08f * float(SoftwareMixer::kOutputRate));
}  // namespace

SoftwareMixer::SoftwareMixer(std::filesystem::path path) : wavPath(std::move(path)) {}

SoftwareMixer::~SoftwareMixer() {
    close();
}

const char* SoftwareMixer::name() const {
    return wavPath.empty() ? "null" : "wav file";
}

bool SoftwareMixer::open(int voiceCount, std::string* why) {
    voices.assign(size_t(std::max(0, voiceCount)), Voice{});
    scratch.assign(kChunk, 0.f);
    if (!wavPath.empty() && !wav.open(wavPath, kOutputRate, why)) return false;
    return true;
}

void SoftwareMixer::close() {
    wav.close();
}

int SoftwareMixer::addBuffer(const SoundBuffer& buffer) {
    buffers.push_back(buffer);
    return int(buffers.size()) - 1;
}

void SoftwareMixer::play(int voice, int buffer, float gain, float pitch, bool isLoop) {
    if (voice < 0 || size_t(voice) >= voices.size() || buffer < 0 || size_t(buffer) >= buffers.size()) return;
    Voice& v = voices[size_t(voice)];
    v.buffer = buffer;
    v.position = 0;
    // Source samples per output sample: a 22050 Hz sound at pitch 1 steps by 0.5, at pitch 2 by 1.
    v.step = double(pitch) * double(buffers[size_t(buffer)].sampleRate) / double(kOutputRate);
    v.gain = gain;
    v.isLoop = isLoop;
    // An empty sound never starts, which also keeps skip() from taking a remainder by zero.
    v.isPlaying = buffers[size_t(buffer)].frameCount > 0;
}

void SoftwareMixer::setGain(int voice, float gain) {
    if (voice >= 0 && size_t(voice) < voices.size()) voices[size_t(voice)].gain = gain;
}

void SoftwareMixer::stop(int voice) {
    if (voice >= 0 && size_t(voice) < voices.size()) voices[size_t(voice)].isPlaying = false;
}

bool SoftwareMixer::isPlaying(int voice) const {
    return voice >= 0 && size_t(voice) < voices.size() && voices[size_t(voice)].isPlaying;
}

void SoftwareMixer::advance(float seconds) {
    // The fraction of a sample is carried over, so rounding does not make the sound drift from the
    // game clock. A call with 1/64 s gives 689.0625 samples: 689 now, and 0.0625 waits for the
    // next call.
    pendingSamples += double(std::max(0.f, seconds)) * kOutputRate;
    auto count = size_t(pendingSamples);
    pendingSamples -= double(count);
    if (!wav.isOpen()) {
        skip(count);
        return;
    }
    while (count > 0) {
        size_t n = std::min(count, kChunk);
        std::span<float> out(scratch.data(), n);
        mix(out);
        wav.write(out);
        count -= n;
    }
}

void SoftwareMixer::skip(size_t samples) {
    for (Voice& v : voices) {
        if (!v.isPlaying) continue;
        const double length = double(buffers[size_t(v.buffer)].frameCount);
        v.position += v.step * double(samples);
        if (v.position < length) continue;
        if (v.isLoop) {
            // One long step may pass the end several times: position 2300 in a loop of 1000
            // becomes 300.
            v.position = std::fmod(v.position, length);
        } else {
            v.isPlaying = false;
        }
    }
}

void SoftwareMixer::mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.f);
    for (Voice& v : voices) {
        if (!v.isPlaying) continue;
        const std::vector<float>& s = buffers[size_t(v.buffer)].samples;
        const size_t length = s.size();
        if (length == 0) continue;
        const double end = double(length);
        for (float& o : out) {
            auto i = size_t(v.position);
            float frac = float(v.position - double(i));
            // Past the last sample a loop blends into its first one; a one-shot holds its last
            // value.
            size_t next = i + 1 < length ? i + 1 : (v.isLoop ? 0 : i);
            o += (s[i] + (s[next] - s[i]) * frac) * v.gain;
            v.position += v.step;
            if (v.position >= end) {
                if (!v.isLoop) {
                    v.isPlaying = false;
                    break;
                }
                v.position -= end;
            }
        }
    }
    // Peak limiter: instant attack, smooth release; the sum never passes the ceiling.
    for (float& o : out) {
        o *= listenerGain;
        float level = std::fabs(o);
        float wanted = level > kCeiling ? kCeiling / level : 1.f;
        // With a level of 1.9 the gain drops to 0.5 at once, then climbs by 1/3528 per sample,
        // back to 1 after 1764. It is kept between calls, so chunk borders are not heard.
        limiterGain = std::min(wanted, std::min(1.f, limiterGain + kLimiterRelease));
        o *= limiterGain;
    }
}

}  // namespace engine
