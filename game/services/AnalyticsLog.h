// AnalyticsLog: the analytics file: one JSON object per line, in order of the calls. Holds
// no wall-clock time, so the same headless run writes the same file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace game {

class AnalyticsLog {
public:
    static void open(const std::filesystem::path& path);
    static void close();
    // Appends one line (a complete JSON object) and flushes it.
    static void writeLine(const std::string& json);
    // Also hands every line written to `echo` (the browser's console); empty stops that.
    static void setEcho(std::function<void(const std::string&)> echo);
};

}  // namespace game
