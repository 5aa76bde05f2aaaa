/*
 * Loads authored files into memory up to a size limit and lists the JSON files of a folder in a
 * repeatable order.
 */
#include "game/content/ContentFiles.h"

#include <algorithm>
#include <fstream>

namespace game {

std::optional<std::string> ContentFiles::read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // One byte past the limit is enough for the reader to refuse the file.
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    std::string text(ec ? kMaxBytes + 1 : size_t(std::min<uintmax_t>(size, kMaxBytes) + 1), '\0');
    // Asking for a byte more than the file holds normally ends in end-of-file, which also sets the
    // fail bit, so only bad() counts as a read error here.
    in.read(text.data(), std::streamsize(text.size()));
    if (in.bad()) return std::nullopt;
    text.resize(size_t(in.gcount()));
    return text;
}

std::vector<std::filesystem::path> ContentFiles::jsonFilesIn(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no specified order.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace game
