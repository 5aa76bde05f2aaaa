// StoredSettings: the game's persistent key-value store. Values live in memory; save()
// writes every change since the last save in one SQLite transaction to
// <data dir>/settings.sqlite3.
//
// A save is never deleted. Only a file that opens and is proven damaged (not a database, a
// failed quick check, the wrong schema) is moved aside, to settings.sqlite3.corrupt or the
// first free settings.sqlite3.corrupt.N, and play goes on with whatever could still be read.
// A file that cannot be written (read-only folder or file, full disk) keeps its progress,
// which is played on; a file that cannot be read at all is left untouched. Either way the
// game says once that progress will not be saved.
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
    // The stored int when it lies in [minValue, maxValue]; otherwise the default, with one
    // warning that names the key (a missing key gives the default silently).
    static int getIntInRange(std::string_view key, int defaultValue, int minValue, int maxValue);
    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();

    // Writes all changes in one transaction; false when they did not reach the disk, in which
    // case they stay pending for the next save. The first failure of a run is logged, with
    // the reason; repeats are not.
    static bool save();
    // Changes not yet saved.
    static bool hasUnsavedChanges();
    // Whether saves reach the disk: an in-memory store, or a writable file whose latest save
    // worked. False after a failed save, on a read-only folder or an unreadable file.
    static bool isKeepingProgress();
    // The file of the store (empty in memory).
    static const std::filesystem::path& filePath();
    // Called after every save that wrote to the file (the browser then writes its storage
    // back); empty removes it.
    static void setSavedListener(std::function<void()> listener);
};

}  // namespace engine
