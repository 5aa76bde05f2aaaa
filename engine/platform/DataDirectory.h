// DataDirectory: where the stored settings, the log and the analytics file live.
#pragma once

#include <filesystem>

namespace engine {

class DataDirectory {
public:
    // `override` when given, else $XDG_DATA_HOME/tallyfront, else ~/.local/share/tallyfront.
    static std::filesystem::path resolve(const std::filesystem::path& override = {});
};

}  // namespace engine
