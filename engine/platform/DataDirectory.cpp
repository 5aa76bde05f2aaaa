/*
 * Takes the first folder source that is set and not empty, so an empty variable counts as unset;
 * the path is only computed, and nothing is created here.
 */
#include "engine/platform/DataDirectory.h"

#include <cstdlib>

namespace engine {

std::filesystem::path DataDirectory::resolve(const std::filesystem::path& override) {
    if (!override.empty()) return override;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::filesystem::path(xdg) / "tallyfront";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "tallyfront";
    return std::filesystem::current_path() / "tallyfront-data";
}

}  // namespace engine
