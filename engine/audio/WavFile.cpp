/*
 * Streams samples to disk without knowing the total beforehand. open() writes a header with zero
 * sizes to hold its place, write() appends and counts, and close() goes back to put in the real
 * sizes. The destructor closes too.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {
void putU32(uint8_t* at, uint32_t v) {
    // Shifting puts the low byte first on any machine, as WAVE requires.
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}
void putU16(uint8_t* at, uint16_t v) {
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
}
std::array<uint8_t, 44> header(int sampleRate, uint32_t samples) {
    std::array<uint8_t, 44> h{};
    std::memcpy(h.data(), "RIFF", 4);
    // The size leaves out the first 8 of the 44 header bytes: 100 samples give 236 here and 200
    // for the data.
    putU32(h.data() + 4, 36 + samples * 2);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    putU32(h.data() + 16, 16);
    putU16(h.data() + 20, 1);  // PCM
    putU16(h.data() + 22, 1);  // mono
    putU32(h.data() + 24, uint32_t(sampleRate));
    putU32(h.data() + 28, uint32_t(sampleRate) * 2);
    putU16(h.data() + 32, 2);
    putU16(h.data() + 34, 16);
    std::memcpy(h.data() + 36, "data", 4);
    putU32(h.data() + 40, samples * 2);
    return h;
}
}  // namespace

WavFile::~WavFile() {
    close();
}

bool WavFile::open(const std::filesystem::path& path, int sampleRate, std::string* why) {
    close();
    file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (why) *why = "cannot write " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    rate = sampleRate;
    sampleCount = 0;
    isFailed = false;
    auto h = header(sampleRate, 0);
    std::fwrite(h.data(), 1, h.size(), file);
    return true;
}

void WavFile::write(std::span<const float> samples) {
    if (!file || isFailed) return;
    std::array<uint8_t, 2048> bytes;
    size_t i = 0;
    while (i < samples.size()) {
        size_t n = std::min(samples.size() - i, bytes.size() / 2);
        for (size_t k = 0; k < n; ++k) {
            float s = std::clamp(samples[i + k], -1.f, 1.f);
            // Full scale maps to 32767 on both sides, so -1 becomes -32767.
            putU16(bytes.data() + 2 * k, uint16_t(int16_t(std::lrint(s * 32767.f))));
        }
        if (std::fwrite(bytes.data(), 2, n, file) != n) {
            // Later writes are ignored; close() still records the batches written whole.
            isFailed = true;
            Log::error("audio: writing the sound file failed; it ends here");
            return;
        }
        sampleCount += uint32_t(n);
        i += n;
    }
}

void WavFile::close() {
    if (!file) return;
    auto h = header(rate, sampleCount);
    // If seeking fails the header is skipped, as it would land after the samples.
    if (std::fseek(file, 0, SEEK_SET) == 0) std::fwrite(h.data(), 1, h.size(), file);
    std::fclose(file);
    file = nullptr;
}

}  // namespace engine
