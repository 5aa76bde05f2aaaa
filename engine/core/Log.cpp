/*
 * Sends each log line to stderr, an optional file and the registered sinks, all from write(),
 * which the level shortcuts call. The settings, file and sinks live in one shared LogState.
 * LogCapture registers a sink for its own lifetime and stores the lines it receives for later
 * queries.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace engine {

namespace {
struct LogState {
    LogLevel stderrLevel = LogLevel::Warning;
    bool stderrEnabled = true;
    std::ofstream file;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int lastSink = 0;
};
LogState& st() {
    // Built on the first call, so logging already works during the static initialisation of other
    // files.
    static LogState s;
    return s;
}
}  // namespace

const char* Log::levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string_view message) {
    auto& s = st();
    if (s.stderrEnabled && level >= s.stderrLevel) {
        std::cerr << levelName(level) << ": " << message << '\n';
    }
    if (s.file.is_open()) {
        s.file << levelName(level) << ": " << message << '\n';
        // Flushing after each line keeps the log readable up to the last message if the process
        // crashes.
        s.file.flush();
    }
    // Sinks may remove themselves while called.
    auto sinks = s.sinks;
    // The loop walks a copy: a sink added during the call first sees the next line, and one
    // removed during it may still get this one.
    for (auto& [id, sink] : sinks) sink(level, message);
}

void Log::info(std::string_view message) {
    write(LogLevel::Info, message);
}
void Log::warning(std::string_view message) {
    write(LogLevel::Warning, message);
}
void Log::error(std::string_view message) {
    write(LogLevel::Error, message);
}

void Log::setStderrLevel(LogLevel level) {
    st().stderrLevel = level;
}
void Log::setStderrEnabled(bool enabled) {
    st().stderrEnabled = enabled;
}

void Log::openFile(const std::filesystem::path& path) {
    auto& s = st();
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return;
    // Truncation drops whatever an earlier run left in the file.
    s.file.open(path, std::ios::out | std::ios::trunc);
    if (!s.file.is_open()) std::cerr << "warning: cannot open the log file " << path.string() << '\n';
}

void Log::closeFile() {
    if (st().file.is_open()) st().file.close();
}

int Log::addSink(Sink sink) {
    auto& s = st();
    int id = ++s.lastSink;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    std::erase_if(st().sinks, [id](const auto& p) { return p.first == id; });
}

LogCapture::LogCapture() {
    sinkId = Log::addSink([this](LogLevel level, std::string_view text) {
        // The text is copied because the view need not outlive the call.
        captured.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::removeSink(sinkId);
}

bool LogCapture::contains(std::string_view text) const {
    for (const auto& l : captured)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::count(LogLevel level) const {
    int n = 0;
    for (const auto& l : captured)
        if (l.level == level) ++n;
    return n;
}

// Counts lines, not occurrences: a line containing the text twice adds one.
int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (const auto& l : captured)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
