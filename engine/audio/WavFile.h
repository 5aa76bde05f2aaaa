// WavFile: writes 16-bit mono PCM to a RIFF WAVE file as it comes; the sizes in the header
// are filled in when the file is closed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

class WavFile {
public:
    WavFile() = default;
    ~WavFile();
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    bool open(const std::filesystem::path& path, int sampleRate, std::string* why);
    // Samples in [-1, 1]; beyond that they are clipped.
    void write(std::span<const float> samples);
    void close();
    bool isOpen() const { return file != nullptr; }

private:
    std::FILE* file = nullptr;
    int rate = 44100;
    uint32_t sampleCount = 0;
    bool isFailed = false;
};

}  // namespace engine
