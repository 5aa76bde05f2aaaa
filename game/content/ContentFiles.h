// ContentFiles: reading the authored files under assets/.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

class ContentFiles {
public:
    // Files are read up to this size and one byte more.
    static constexpr size_t kMaxBytes = 1 << 20;
    // The whole file (cut one byte past kMaxBytes), or none when it cannot be read.
    static std::optional<std::string> read(const std::filesystem::path& path);
    // The *.json files directly in `dir`, in name order (none when it cannot be listed).
    static std::vector<std::filesystem::path> jsonFilesIn(const std::filesystem::path& dir);
};

}  // namespace game
