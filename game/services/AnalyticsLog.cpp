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
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    file().open(path, std::ios::out | std::ios::app);
    if (!file().is_open()) engine::Log::warning("Cannot open the analytics file " + path.string());
}

void AnalyticsLog::close() {
    if (file().is_open()) file().close();
}

void AnalyticsLog::writeLine(const std::string& json) {
    if (echoTo()) echoTo()(json);
    if (!file().is_open()) return;
    file() << json << '\n';
    file().flush();
}

void AnalyticsLog::setEcho(std::function<void(const std::string&)> echo) {
    echoTo() = std::move(echo);
}

}  // namespace game
