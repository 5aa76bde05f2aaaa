/*
 * Keeps content faults in the order they were added, duplicates included, and renders each as one
 * line.
 */
#include "game/content/ContentError.h"

namespace game {

std::string ContentError::message() const {
    std::string m = file;
    // A fault of the whole file has no field, which gives "a.json: reason" without an empty part
    // in the middle.
    if (!field.empty()) m += ": " + field;
    return m + ": " + reason;
}

void ContentErrors::add(std::string file, std::string field, std::string reason) {
    list.push_back({std::move(file), std::move(field), std::move(reason)});
}

std::string ContentErrors::text() const {
    std::string out;
    for (const auto& e : list) out += e.message() + "\n";
    return out;
}

bool ContentErrors::contains(const std::string& fragment) const {
    for (const auto& e : list)
        if (e.message().find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace game
