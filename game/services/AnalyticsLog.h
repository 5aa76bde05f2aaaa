// AnalyticsLog: the analytics file: one JSON object per line, in order of the calls. Holds
// no wall-clock time, so the same headless run writes the same file.
#pragma once

#include <filesystem>
#include <string>

namespace game {

class AnalyticsLog {
public:
    static void open(const std::filesystem::path& path);
    static void close();
    // Appends one line (a complete JSON object) and flushes it.
    static void writeLine(const std::string& json);
};

}  // namespace game
