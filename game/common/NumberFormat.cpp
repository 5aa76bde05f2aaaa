#include "game/common/NumberFormat.h"

namespace game {

std::string NumberFormat::grouped(int64_t value, std::string_view separator) {
    // Work on the magnitude as unsigned so the lowest 64-bit value keeps its digits.
    uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    size_t lead = digits.size() % 3;
    if (lead == 0) lead = 3;
    out.append(digits, 0, lead);
    for (size_t i = lead; i < digits.size(); i += 3) {
        out += separator;
        out.append(digits, i, 3);
    }
    return value < 0 ? "-" + out : out;
}

}  // namespace game
