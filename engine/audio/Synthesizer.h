// Synthesizer: renders a SoundRecipe to mono PCM. Everything comes from the recipe and its
// seed, so the same recipe always gives the same samples.
#pragma once

#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace engine {

// Mono samples in [-1, 1].
struct SoundBuffer {
    std::vector<float> samples;
    // How many samples the sound lasts; set also when the samples were left out.
    size_t frameCount = 0;
    int sampleRate = 44100;
    bool isLoop = false;
};

class Synthesizer {
public:
    // round(length * sampleRate) samples scaled to the recipe's peak (silence stays silent).
    // A loop is rendered past its end and its tail crossfaded into its head, so the last
    // sample runs on into the first.
    static SoundBuffer render(const SoundRecipe& recipe);
    // The same buffer without its samples: length, rate and loop only (for a device nobody
    // hears, which only needs to know when a sound ends).
    static SoundBuffer measure(const SoundRecipe& recipe);
};

}  // namespace engine
