// ContentFiles: reading the authored files under assets/.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

class ContentFiles {
public:
    // The whole file, or none when it cannot be opened.
    static std::optional<std::string> read(const std::filesystem::path& path);
    // The *.json files directly in `dir`, in name order (none when it cannot be listed).
    static std::vector<std::filesystem::path> jsonFilesIn(const std::filesystem::path& dir);
};

}  // namespace game
