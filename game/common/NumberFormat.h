// Grouped decimal numbers as the game shows them ("#,0" patterns).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class NumberFormat {
public:
    // Digits in groups of three joined by `separator`: (1234567, " ") gives "1 234 567",
    // (-1200, " ") gives "-1 200", (3282050, ",") gives "3,282,050".
    static std::string grouped(int64_t value, std::string_view separator);
};

}  // namespace game
