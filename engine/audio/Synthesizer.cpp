/*
 * Renders a recipe by adding its layers into one float buffer, then closing the loop and scaling
 * to the peak. Each layer has its own noise generator and becomes either one grain or a scatter of
 * them. A grain is cut into short blocks: pitch, cutoff, tremolo and envelope are worked out per
 * block, and an inner loop chosen once per grain makes the samples. Phase, filter and noise state
 * pass from block to block, so the sound runs on across the borders. Noise draws happen in a fixed
 * order; one draw more or less changes all later random values of that layer.
 */
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kHalfPi = 1.57079632679f;
// Modulations and filter coefficients are updated once per block.
constexpr int kBlock = 64;

// xorshift32: small, fast and the same everywhere.
struct Noise {
    uint32_t state;
    // A state of zero would stay zero for ever, so seed 0 is replaced by a fixed constant.
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // [-1, 1)
    float bipolar() { return float(int32_t(next())) * (1.f / 2147483648.f); }
    // [0, 1)
    float unit() { return float(next() >> 8) * (1.f / 16777216.f); }
    float range(float a, float b) { return a + (b - a) * unit(); }
};

// Sine of one turn, phase in [0, 1): a parabola per half turn with one correction step
// (error below 0.1%).
float turnSine(float phase) {
    const bool isFirstHalf = phase < 0.5f;
    const float u = isFirstHalf ? phase * 2.f : phase * 2.f - 1.f;
    // For phase 0.125, u is 0.25, p is 0.75 and the corrected value 0.7078, against a true sine of
    // 0.7071.
    const float p = 4.f * u * (1.f - u);
    const float y = 0.225f * (p * p - p) + p;
    return isFirstHalf ? y : -y;
}

// A smooth random curve: random points `1 / rate` apart, eased between.
struct SlowRandom {
    // Starting at t = 1 makes the first call draw a target at once, so the curve leaves from 0.
    float from = 0.f, to = 0.f, t = 1.f;
    float value(float rate, float dt, Noise& noise) {
        t += rate * dt;
        // A loop, since one step may pass several points when the rate is high. The old target
        // becomes the new start, which keeps the curve unbroken.
        while (t >= 1.f) {
            t -= 1.f;
            from = to;
            to = noise.bipolar();
        }
        float s = t * t * (3.f - 2.f * t);
        return from + (to - from) * s;
    }
};

struct Lfo {
    // Keeps a pointer to the settings, so the layer must outlive the Lfo.
    explicit Lfo(const SoundLfo& c) : cfg(&c) {}
    const SoundLfo* cfg;
    float phase = 0.f;
    SlowRandom random;
    // -1..1
    float advance(float dt, Noise& noise) {
        // An idle modulation returns before it draws any noise, so it does not shift the random
        // values that follow.
        if (cfg->depth == 0.f || cfg->rate <= 0.f) return 0.f;
        if (cfg->shape == LfoShape::Random) return random.value(cfg->rate, dt, noise);
        phase += cfg->rate * dt;
        phase -= std::floor(phase);
        return turnSine(phase);
    }
};

// RBJ cookbook biquad, transposed direct form II.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    // Replaces the coefficients but leaves z1 and z2 alone, so the cutoff can move between blocks
    // without restarting the filter.
    void set(FilterKind kind, float cutoff, float q, float rate) {
        // Keeps the cutoff below half the sample rate: at 44100 Hz it stops at 19845 Hz. The floor
        // on q below prevents a division by zero.
        cutoff = std::clamp(cutoff, 10.f, rate * 0.45f);
        float w = kTwoPi * cutoff / rate;
        float cw = std::cos(w), alpha = std::sin(w) / (2.f * std::max(q, 0.05f));
        float n0 = 0, n1 = 0, n2 = 0;
        switch (kind) {
            case FilterKind::Lowpass: n0 = n2 = (1 - cw) / 2; n1 = 1 - cw; break;
            case FilterKind::Highpass: n0 = n2 = (1 + cw) / 2; n1 = -(1 + cw); break;
            case FilterKind::Bandpass: n0 = alpha; n1 = 0; n2 = -alpha; break;
            case FilterKind::None: n0 = 1 + alpha; break;
        }
        float d0 = 1 + alpha;
        b0 = n0 / d0; b1 = n1 / d0; b2 = n2 / d0;
        a1 = -2 * cw / d0; a2 = (1 - alpha) / d0;
    }
    float process(float x) {
        float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Level of the envelope at `t` seconds into a grain of `length` seconds.
float envelopeAt(const SoundEnvelope& e, float t, float length) {
    // With attack 0.1, decay 0.1 and sustain 0.5, the level at 0.15 s is 0.75, halfway down from 1
    // to 0.5.
    float level;
    if (e.attack > 0.f && t < e.attack) {
        level = t / e.attack;
    } else if (e.decay > 0.f && t < e.attack + e.decay) {
        level = 1.f + (e.sustain - 1.f) * (t - e.attack) / e.decay;
    } else {
        level = e.sustain;
    }
    float releaseStart = length - e.release;
    // The release multiplies the level instead of replacing it, so a grain too short to finish its
    // attack or decay still fades to zero at its end.
    if (e.release > 0.f && t > releaseStart) level *= std::max(0.f, (length - t) / e.release);
    return level;
}

// One block of samples of waveform W; the phase wraps by subtraction (a step stays below one
// turn: pitches stay below half the sample rate).
// The step of a saw or square, smoothed over one sample on each side, so that its edges do not
// fold back below the sample rate as harsh partials.
float polyBlep(float t, float dt) {
    // Just after the edge the correction runs from -1 to 0, just before it from 0 to 1. Subtracted
    // from a saw, it brings both sides of the jump to 0. A dt of 0 enters neither branch, so
    // nothing is divided by it.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}

// Adds to `out` instead of overwriting it, so that grains and layers sum. Waveform and filter use
// are template arguments, which keeps those choices out of the loop over the samples. The envelope
// moves in a straight line by envStep.
template <Waveform W, bool IsFiltered>
void renderBlock(float* out, size_t count, float& phaseIo, float step, float amp, float env, float envStep,
                 Biquad& filterIo, Noise& noiseIo) {
    // Locals, so that the stores to `out` (floats too) do not force them back to memory.
    float phase = phaseIo;
    Biquad f = filterIo;
    Noise noise = noiseIo;
    for (size_t k = 0; k < count; ++k) {
        float s;
        if constexpr (W == Waveform::Noise) {
            s = noise.bipolar();
        } else {
            if constexpr (W == Waveform::Sine) {
                s = turnSine(phase);
            } else if constexpr (W == Waveform::Triangle) {
                s = phase < 0.5f ? 4.f * phase - 1.f : 3.f - 4.f * phase;
            } else if constexpr (W == Waveform::Square) {
                // A square also jumps at half a turn. Shifting the phase by half puts that falling
                // edge at 0, where polyBlep() expects it, and its correction gets the opposite
                // sign.
                const float half = phase < 0.5f ? phase + 0.5f : phase - 0.5f;
                s = (phase < 0.5f ? 1.f : -1.f) + polyBlep(phase, step) - polyBlep(half, step);
            } else {
                s = 2.f * phase - 1.f - polyBlep(phase, step);
            }
            phase += step;
            if (phase >= 1.f) phase -= 1.f;
        }
        if constexpr (IsFiltered) s = f.process(s);
        out[k] += s * amp * env;
        env += envStep;
    }
    phaseIo = phase;
    filterIo = f;
    noiseIo = noise;
}

using BlockFn = void (*)(float*, size_t, float&, float, float, float, float, Biquad&, Noise&);

template <bool IsFiltered>
BlockFn blockFor(Waveform w) {
    switch (w) {
        case Waveform::Sine: return renderBlock<Waveform::Sine, IsFiltered>;
        case Waveform::Triangle: return renderBlock<Waveform::Triangle, IsFiltered>;
        case Waveform::Square: return renderBlock<Waveform::Square, IsFiltered>;
        case Waveform::Saw: return renderBlock<Waveform::Saw, IsFiltered>;
        case Waveform::Noise: return renderBlock<Waveform::Noise, IsFiltered>;
    }
    // Reached only by a value outside the enum.
    return renderBlock<Waveform::Noise, IsFiltered>;
}

// Adds one grain of `layer` at sample `first`, `count` samples long.
void renderGrain(const SoundLayer& layer, float pitchScale, float gain, size_t first, size_t count,
                 float rate, Noise& noise, std::vector<float>& out) {
    if (first >= out.size()) return;
    // The length is taken after this cut, so a grain that meets the end of the buffer squeezes its
    // sweep and release into what is left and still fades out.
    count = std::min(count, out.size() - first);
    const float dt = 1.f / rate;
    const float length = float(count) * dt;
    const float blockDt = float(kBlock) * dt;
    Lfo cutoffLfo(layer.cutoffLfo), vibrato(layer.vibrato), tremolo(layer.tremolo);
    Biquad filter;
    const bool isFiltered = layer.filter != FilterKind::None;
    const bool isPitchMoving = layer.freqFrom != layer.freqTo || layer.vibrato.depth != 0.f;
    const bool isCutoffMoving = layer.cutoffFrom != layer.cutoffTo || layer.cutoffLfo.depth != 0.f;
    // Sweeps are exponential: octaves per grain.
    const float freqOctaves = layer.freqFrom > 0.f ? std::log2(layer.freqTo / layer.freqFrom) : 0.f;
    // From 1000 to 4000 Hz is 2 octaves, so halfway along the grain the cutoff is 2000 Hz. A start
    // of 0 gets no sweep, as the ratio would divide by zero.
    const float cutoffOctaves = layer.cutoffFrom > 0.f ? std::log2(layer.cutoffTo / layer.cutoffFrom) : 0.f;
    // Staying under half a turn also keeps the two ranges in polyBlep() from overlapping. At 44100
    // Hz the pitch is capped at 21609 Hz.
    const float maxStep = 0.49f;
    const BlockFn block = isFiltered ? blockFor<true>(layer.wave) : blockFor<false>(layer.wave);
    float phase = 0.f;
    // This step holds for the whole grain unless the pitch moves.
    float step = std::min(maxStep, layer.freqFrom * pitchScale * dt);
    if (isFiltered) filter.set(layer.filter, layer.cutoffFrom, layer.q, rate);
    for (size_t i = 0; i < count; i += kBlock) {
        const float t = float(i) * dt;
        const float along = length > 0.f ? t / length : 0.f;
        // Noise has no pitch, so its vibrato is not advanced and a random one draws nothing.
        if (isPitchMoving && layer.wave != Waveform::Noise) {
            const float vib = vibrato.advance(blockDt, noise);
            const float freq =
                layer.freqFrom * pitchScale * std::exp2(freqOctaves * along + vib * layer.vibrato.depth / 12.f);
            step = std::min(maxStep, freq * dt);
        }
        if (isFiltered && isCutoffMoving) {
            const float mod = cutoffLfo.advance(blockDt, noise);
            const float cutoff = layer.cutoffFrom * std::exp2(cutoffOctaves * along + mod * layer.cutoffLfo.depth);
            filter.set(layer.filter, cutoff, layer.q, rate);
        }
        const float trem = tremolo.advance(blockDt, noise);
        // Tremolo only lowers the level: at depth 0.5 the factor runs from 0.5 to 1, with 0.75 in
        // the middle.
        const float amp = gain * (1.f - layer.tremolo.depth * 0.5f * (1.f - trem));
        const size_t n = std::min<size_t>(kBlock, count - i);
        const float envFrom = envelopeAt(layer.envelope, t, length);
        const float envTo = envelopeAt(layer.envelope, t + float(n) * dt, length);
        // The envelope is exact at both ends of the block and linear between them. The last block
        // may be shorter, hence the division by n and not by kBlock.
        block(out.data() + first + i, n, phase, step, amp, envFrom, (envTo - envFrom) / float(n),
              filter, noise);
    }
}

void renderLayer(const SoundLayer& layer, uint32_t seed, float rate, std::vector<float>& out) {
    Noise noise(seed);
    const size_t start = size_t(std::max(0.f, layer.start) * rate);
    if (start >= out.size()) return;
    const size_t span =
        layer.length > 0.f ? std::min(out.size() - start, size_t(layer.length * rate)) : out.size() - start;
    // Without a repeat, one grain fills the whole span and the layer's `grain` and jitters are
    // ignored.
    if (layer.repeatMax <= 0.f || layer.grain <= 0.f) {
        renderGrain(layer, 1.f, layer.gain, start, span, rate, noise, out);
        return;
    }
    const size_t grain = std::max<size_t>(1, size_t(layer.grain * rate));
    // The first grain starts anywhere from 0 to repeatMax, not after repeatMin.
    float at = noise.range(0.f, layer.repeatMax);
    while (true) {
        size_t first = start + size_t(at * rate);
        // Only a grain's start is held to the layer's span: one that begins just before the end
        // rings on past it, up to the end of the buffer.
        if (first >= start + span) break;
        float pitch = 1.f + layer.freqJitter * noise.bipolar();
        // Jitter only makes a grain quieter, while the pitch above goes both ways: a freqJitter of
        // 0.1 gives 0.9 to 1.1.
        float gain = layer.gain * (1.f - layer.gainJitter * noise.unit());
        renderGrain(layer, pitch, gain, first, grain, rate, noise, out);
        // The gap counts from the grain's end: grains of 0.1 s with gaps of 0.3 to 0.5 s start 0.4
        // to 0.6 s apart.
        at += layer.grain + noise.range(layer.repeatMin, std::max(layer.repeatMin, layer.repeatMax));
    }
}

}  // namespace

SoundBuffer Synthesizer::measure(const SoundRecipe& recipe) {
    SoundBuffer buffer;
    buffer.sampleRate = std::clamp(recipe.sampleRate, 8000, 96000);
    buffer.isLoop = recipe.isLoop;
    // render() takes its length from here too, so a sound lasts equally long with or without
    // samples.
    buffer.frameCount = size_t(std::lround(std::max(0.f, recipe.length) * float(buffer.sampleRate)));
    return buffer;
}

SoundBuffer Synthesizer::render(const SoundRecipe& recipe) {
    SoundBuffer buffer = measure(recipe);
    const float rate = float(buffer.sampleRate);
    const size_t length = buffer.frameCount;
    // A loop renders past its end; that tail is crossfaded into the head.
    const size_t fade = recipe.isLoop ? std::min<size_t>(size_t(0.5f * rate), length / 4) : 0;
    std::vector<float> mix(length + fade, 0.f);
    // The layer's index goes into its seed, so layers with equal settings get different noise, and
    // reordering layers changes the sound.
    for (size_t i = 0; i < recipe.layers.size(); ++i)
        renderLayer(recipe.layers[i], recipe.seed * 2654435761u + uint32_t(i) * 40503u + 1u, rate, mix);

    if (fade > 0) {
        for (size_t i = 0; i < fade; ++i) {
            float w = (float(i) + 0.5f) / float(fade) * kHalfPi;
            // The tail follows the loop's last sample, so a head that begins as almost pure tail
            // joins up with it. Squared, the two weights add up to 1, which keeps the loudness of
            // unrelated signals even.
            mix[i] = mix[i] * std::sin(w) + mix[length + i] * std::cos(w);
        }
        mix.resize(length);
    }
    float peak = 0.f;
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    // Measured after the crossfade, which can change the largest sample. Silence would divide by
    // zero and is left as it is, as is an infinite peak.
    if (peak > 0.f && std::isfinite(peak)) {
        float scale = std::clamp(recipe.peak, 0.f, 1.f) / peak;
        for (float& s : mix) s *= scale;
    }
    buffer.samples = std::move(mix);
    return buffer;
}

}  // namespace engine
