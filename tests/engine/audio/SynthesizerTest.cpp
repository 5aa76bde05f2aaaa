// The synthesizer on small hand-made recipes: lengths, peaks, seeds, grains and loop seams.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Synthesizer.h"

using engine::SoundLayer;
using engine::SoundRecipe;
using engine::Synthesizer;
using engine::Waveform;

namespace {

// A single layer at a steady 440; what is not set here keeps the recipe's defaults, which each
// test then changes as it needs.
SoundRecipe recipe(Waveform wave, float length, uint32_t seed = 1) {
    SoundRecipe r;
    r.id = "test";
    r.length = length;
    r.seed = seed;
    SoundLayer l;
    l.wave = wave;
    l.freqFrom = l.freqTo = 440.f;
    r.layers.push_back(l);
    return r;
}

float peakOf(const std::vector<float>& s) {
    float p = 0.f;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

TEST(SynthesizerTest, EveryWaveformRendersItsLengthScaledToItsPeak) {
    for (Waveform w : {Waveform::Sine, Waveform::Triangle, Waveform::Square, Waveform::Saw, Waveform::Noise}) {
        SoundRecipe r = recipe(w, 0.25f);
        r.peak = 0.6f;
        // A resonant filter sweeping down alters the level differently for each waveform, so
        // reaching 0.6 in each case shows that the scaling comes after the filter.
        r.layers[0].filter = engine::FilterKind::Lowpass;
        r.layers[0].cutoffFrom = 4000.f;
        r.layers[0].cutoffTo = 300.f;
        r.layers[0].q = 8.f;
        engine::SoundBuffer b = Synthesizer::render(r);
        // At the default rate 0.25 s makes 0.25 * 44100 = 11025 samples.
        ASSERT_EQ(b.samples.size(), size_t(std::lround(0.25 * 44100))) << int(w);
        for (float x : b.samples) ASSERT_TRUE(std::isfinite(x));
        EXPECT_NEAR(peakOf(b.samples), 0.6f, 1e-5f) << int(w);
    }
}

TEST(SynthesizerTest, TheSameSeedGivesTheSameSamplesAndAnotherSeedOthers) {
    SoundRecipe r = recipe(Waveform::Noise, 0.1f, 5);
    auto a = Synthesizer::render(r).samples;
    auto b = Synthesizer::render(r).samples;
    r.seed = 6;
    auto c = Synthesizer::render(r).samples;
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(SynthesizerTest, ASilentRecipeStaysSilentAndANearNyquistPitchStaysFinite) {
    SoundRecipe r = recipe(Waveform::Saw, 0.1f);
    r.layers[0].gain = 0.f;
    // The peak of this layer is 0, and scaling by dividing through it would give NaN. The
    // comparison with exactly 0 catches that too, since NaN equals nothing.
    for (float x : Synthesizer::render(r).samples) ASSERT_EQ(x, 0.f);

    r = recipe(Waveform::Sine, 0.1f);
    r.sampleRate = 8000;
    // Half of the 8000 sample rate is 4000, so the pitch lies 1 below the limit and the random
    // vibrato works right at its edge.
    r.layers[0].freqFrom = r.layers[0].freqTo = 3999.f;
    r.layers[0].vibrato = {40.f, 24.f, engine::LfoShape::Random};
    engine::SoundBuffer b = Synthesizer::render(r);
    EXPECT_EQ(b.samples.size(), 800u);
    for (float x : b.samples) ASSERT_TRUE(std::isfinite(x));
}

TEST(SynthesizerTest, LayersSoundOnlyWithinTheirSpanAndGrainsRepeatWithin) {
    SoundRecipe r = recipe(Waveform::Sine, 1.f);
    // The layer covers 0.5 s to 0.75 s of the one-second sound, with grains of 0.01 s.
    r.layers[0].start = 0.5f;
    r.layers[0].length = 0.25f;
    r.layers[0].grain = 0.01f;
    r.layers[0].repeatMin = 0.02f;
    r.layers[0].repeatMax = 0.04f;
    r.layers[0].envelope = {0.001f, 0.f, 1.f, 0.001f};
    auto s = Synthesizer::render(r).samples;
    // A sum of squares is exactly 0 only if each sample in the range is 0, so it serves as a
    // strict test for silence.
    auto energy = [&](float from, float to) {
        double e = 0;
        for (size_t i = size_t(from * 44100); i < size_t(to * 44100); ++i) e += double(s[i]) * s[i];
        return e;
    };
    EXPECT_EQ(energy(0.f, 0.5f), 0.0);
    // Begins 0.01 s after the span, one grain length past its end.
    EXPECT_EQ(energy(0.76f, 1.f), 0.0);
    // Grains with gaps: separate bursts inside the span, silence between them.
    int bursts = 0;
    bool wasSilent = true;
    // Steps through the span in windows of 5 ms and counts each change from silence to sound. With
    // repeats at most 0.04 s apart, 0.25 s holds about six grains, so asking for four leaves
    // slack.
    for (float t = 0.5f; t < 0.75f; t += 0.005f) {
        bool isSilent = energy(t, t + 0.005f) == 0.0;
        if (wasSilent && !isSilent) ++bursts;
        wasSilent = isSilent;
    }
    EXPECT_GE(bursts, 4);
}

TEST(SynthesizerTest, ALoopRunsFromItsLastSampleIntoItsFirst) {
    SoundRecipe r = recipe(Waveform::Noise, 8.f, 3);
    r.isLoop = true;
    r.sampleRate = 22050;
    r.layers[0].filter = engine::FilterKind::Lowpass;
    r.layers[0].cutoffFrom = r.layers[0].cutoffTo = 500.f;
    r.layers[0].envelope = {0.f, 0.f, 1.f, 0.f};
    auto s = Synthesizer::render(r).samples;
    ASSERT_EQ(s.size(), 8u * 22050u);
    double stepSquares = 0;
    // Measures the usual step between neighbouring samples. The jump from the last sample to the
    // first may be at most about three times that, so a click at the seam fails whatever the
    // loudness of the noise.
    for (size_t i = 1; i < s.size(); ++i) stepSquares += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    const double rmsStep = std::sqrt(stepSquares / double(s.size() - 1));
    EXPECT_LT(std::fabs(s.front() - s.back()), 3.0 * rmsStep + 1e-3);
}

}  // namespace
