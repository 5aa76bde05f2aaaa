/*
 * Sends each JSON line first to an optional echo function and then to one append-mode file. Both
 * live in function-local statics shared by all callers, and the echo stays set across open() and
 * close().
 */
#include "game/services/AnalyticsLog.h"

#include <fstream>

#include "engine/core/Log.h"

namespace game {

namespace {
std::ofstream& file() {
    static std::ofstream f;
    return f;
}
std::function<void(const std::string&)>& echoTo() {
    static std::function<void(const std::string&)> echo;
    return echo;
}
}  // namespace

void AnalyticsLog::open(const std::filesystem::path& path) {
    close();
    if (path.empty()) return;
    // A run killed in the middle of a line left it torn: this run's events start on a fresh one.
    bool isTorn = false;
    // Opened at the end, so tellg() gives the size; a missing or empty file has no last byte to
    // test.
    if (std::ifstream old(path, std::ios::binary | std::ios::ate); old && old.tellg() > 0) {
        old.seekg(-1, std::ios::end);
        isTorn = old.get() != '\n';
    }
    file().open(path, std::ios::out | std::ios::app);
    if (!file().is_open()) {
        engine::Log::warning("Cannot open the analytics file " + path.string());
        return;
    }
    if (isTorn) file() << '\n';
}

void AnalyticsLog::close() {
    if (file().is_open()) file().close();
}

void AnalyticsLog::writeLine(const std::string& json) {
    // The echo gets its line even when no file is open.
    if (echoTo()) echoTo()(json);
    if (!file().is_open()) return;
    file() << json << '\n';
    // Flushed per line, so lines already written survive if the process is killed later.
    file().flush();
}

void AnalyticsLog::setEcho(std::function<void(const std::string&)> echo) {
    echoTo() = std::move(echo);
}

}  // namespace game
