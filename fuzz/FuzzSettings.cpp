// libFuzzer target for the stored-settings reader: the input is the whole settings file.
// Whatever it holds, opening reads what it can and sets a damaged file aside; then either the
// save works and reads back, or the file is left exactly as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/StoredSettings.h"

namespace fs = std::filesystem;

namespace {
// Made once per process and removed at its exit; never freed, so the exit handler can use it.
const fs::path& workDir() {
    static const fs::path* dir = [] {
        // Memory-backed when the system has it: every input is written, synced and read back.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "tallyfront-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        engine::Log::setStderrEnabled(false);
        std::atexit([] {
            std::error_code e;
            fs::remove_all(workDir(), e);
        });
        return new fs::path(pattern);
    }();
    return *dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dir = workDir();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove(e.path(), ec);
    {
        std::ofstream out(dir / engine::StoredSettings::kFileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    engine::StoredSettings::open(dir);
    // The keys of the game, read as the game reads them.
    engine::StoredSettings::getIntInRange("Level", 1, 1, 2147483647);
    engine::StoredSettings::getString("lastPlayedLevelDataLevels");
    engine::StoredSettings::getFloat("Volume");
    engine::StoredSettings::setInt("Level", 3);
    const bool saved = engine::StoredSettings::save();
    if (saved != engine::StoredSettings::isKeepingProgress()) __builtin_trap();
    engine::StoredSettings::close();
    if (saved) {
        // What was saved reads back.
        engine::StoredSettings::open(dir);
        if (engine::StoredSettings::getInt("Level") != 3) __builtin_trap();
        engine::StoredSettings::close();
    } else {
        // Nothing was saved, so nothing may be lost: the file is there as it came.
        std::ifstream in(dir / engine::StoredSettings::kFileName, std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (kept != std::string(reinterpret_cast<const char*>(data), size)) __builtin_trap();
    }
    return 0;
}
