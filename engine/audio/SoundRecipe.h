// SoundRecipe: how the synthesizer makes one sound: a few layers of oscillator or noise, each
// with a pitch sweep, an envelope, an optional filter and slow modulations, mixed and scaled
// to a peak. A layer with a repeat interval is a grain played again and again at random
// moments (chirps, croaks, rustles).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };
enum class FilterKind { None, Lowpass, Highpass, Bandpass };
enum class LfoShape { Sine, Random };
enum class SoundGroup { Effects, Ambience };

// A slow modulation: a sine or a smooth random curve of `rate` Hz.
struct SoundLfo {
    float rate = 0.f;
    float depth = 0.f;
    LfoShape shape = LfoShape::Sine;
};

struct SoundEnvelope {
    float attack = 0.005f;
    float decay = 0.f;
    float sustain = 1.f;
    float release = 0.01f;
};

struct SoundLayer {
    Waveform wave = Waveform::Sine;
    // Seconds from the sound's start; length <= 0 runs to the sound's end.
    float start = 0.f;
    float length = 0.f;
    float gain = 1.f;
    // Pitch in Hz, swept exponentially from freqFrom to freqTo over one grain.
    float freqFrom = 440.f;
    float freqTo = 440.f;
    SoundEnvelope envelope;
    FilterKind filter = FilterKind::None;
    float cutoffFrom = 1000.f;
    float cutoffTo = 1000.f;
    float q = 0.707f;
    // Cutoff modulation, depth in octaves.
    SoundLfo cutoffLfo;
    // Pitch modulation, depth in semitones.
    SoundLfo vibrato;
    // Amplitude modulation, depth 0..1.
    SoundLfo tremolo;
    // Grains: when repeatMax > 0, grains of `grain` seconds start at random gaps in
    // [repeatMin, repeatMax] over the layer; each grain's pitch and gain vary by the jitters.
    float grain = 0.f;
    float repeatMin = 0.f;
    float repeatMax = 0.f;
    float freqJitter = 0.f;
    float gainJitter = 0.f;
};

struct SoundRecipe {
    std::string id;
    SoundGroup group = SoundGroup::Effects;
    float length = 0.5f;
    int sampleRate = 44100;
    // The rendered sound is scaled so that its largest sample is this.
    float peak = 0.8f;
    // Playback gain on top of the peak.
    float gain = 1.f;
    bool isLoop = false;
    uint32_t seed = 1;
    // Higher wins a voice when all are busy.
    int priority = 1;
    // At most this many voices play the sound at once; a new play takes the oldest one.
    int maxVoices = 4;
    // A play sooner than this after the last one is dropped.
    float minInterval = 0.f;
    // Each play varies its pitch by up to this fraction.
    float pitchJitter = 0.f;
    std::vector<SoundLayer> layers;
};

}  // namespace engine
