/*
 * Joins integers into text, writing the separator before each item except the first; an empty list
 * gives empty text.
 */
#include "game/common/ArrayTools.h"

namespace game {

std::string ArrayTools::join(const std::vector<int>& items, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += separator;
        out += std::to_string(items[i]);
    }
    return out;
}

}  // namespace game
