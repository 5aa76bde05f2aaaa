// BotChoice: how the autoplay's simple bots pick a card, free of the table, so that the
// autoplay and the solver's report share one rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace game {

// A free card as a bot sees it.
struct BotCardView {
    std::string_view operation;
    int32_t number = 0;
};

class BotChoice {
public:
    // The card that leaves the picker furthest ahead (the first of equals).
    static size_t greedy(const std::vector<BotCardView>& cards, int32_t own, int32_t opponent);
    // The card that leaves the picker furthest behind (the first of equals).
    static size_t worst(const std::vector<BotCardView>& cards, int32_t own, int32_t opponent);
};

}  // namespace game
