// Log: the engine log. Lines go to stderr (warnings and errors by default), to the log
// file in the data dir when one is open, and to every added sink (tests capture here).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void write(LogLevel level, std::string_view message);

    // Lines at or above this level reach stderr.
    static void setStderrLevel(LogLevel level);
    static void setStderrEnabled(bool enabled);
    // Appends every line to this file (one open file at a time); empty path closes it.
    static void openFile(const std::filesystem::path& path);
    static void closeFile();

    static int addSink(Sink sink);
    static void removeSink(int id);

    static const char* levelName(LogLevel level);
};

// Collects log lines while alive.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return captured; }
    bool contains(std::string_view text) const;
    int count(LogLevel level) const;
    int count(std::string_view text) const;
    void clear() { captured.clear(); }

private:
    int sinkId;
    std::vector<Line> captured;
};

}  // namespace engine
