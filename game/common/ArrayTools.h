// Small list helpers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"

namespace game {

class ArrayTools {
public:
    // An item at a uniformly drawn position; the list must not be empty.
    template <class T>
    static const T& getRandomItem(const std::vector<T>& items) {
        return items[size_t(engine::Random::range(0, int(items.size())))];
    }
    // The items in decimal, in order, separated by `separator`: (-1, -1, 7) with ";" gives "-1;-1;7".
    static std::string join(const std::vector<int>& items, std::string_view separator);
    // Removes and returns the last item; none, with the list unchanged, when it is empty.
    template <class T>
    static std::optional<T> pop(std::vector<T>& items) {
        if (items.empty()) return std::nullopt;
        T last = std::move(items.back());
        items.pop_back();
        return last;
    }
};

}  // namespace game
