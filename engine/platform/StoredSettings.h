// StoredSettings: the game's persistent key-value store. Values live in memory; save()
// writes every change since the last save in one SQLite transaction to
// <data dir>/settings.sqlite3. A file that cannot be read is moved aside to
// settings.sqlite3.corrupt (one error line) and the game starts from defaults.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class StoredSettings {
public:
    static constexpr const char* kFileName = "settings.sqlite3";

    // Loads <dataDir>/settings.sqlite3, creating it when missing.
    static void open(const std::filesystem::path& dataDir);
    // A store that never touches the disk.
    static void openInMemory();
    // Forgets the values without saving.
    static void close();

    // A missing key, or a key of another kind, gives the default.
    static int getInt(std::string_view key, int defaultValue = 0);
    static float getFloat(std::string_view key, float defaultValue = 0.f);
    static std::string getString(std::string_view key, std::string_view defaultValue = "");
    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();

    // Writes all changes in one transaction; false (with an error line) when that failed,
    // in which case the changes stay pending for the next save.
    static bool save();
    // Changes not yet saved.
    static bool hasUnsavedChanges();
    // Called after every save that wrote to the file (the browser then writes its storage
    // back); empty removes it.
    static void setSavedListener(std::function<void()> listener);
};

}  // namespace engine
