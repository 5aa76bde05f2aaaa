// CardOperation: the parsed operation text of a card and its arithmetic, free of any
// scene object, so that the card, the computer player and the hints share one rule.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct CardUseData;

class CardOperation {
public:
    // The first run of decimal digits of `body`; none when there is none or it does not fit
    // a 32-bit integer.
    static std::optional<int32_t> firstNumber(std::string_view body, bool* overflow = nullptr);
    // `operation` with one leading "?" removed.
    static std::string_view body(std::string_view operation);
    // The changes for the picker (own number p) and the opponent (number o) of a card whose
    // text is `operation` and number n; zero changes for invalid data (a divide by 0).
    static CardUseData effect(std::string_view operation, int32_t n, int32_t p, int32_t o);
    // Whether the text grants extra moves when used ("m", case-sensitive, after one "?").
    static bool grantsExtraMoves(std::string_view operation);
    // a + b kept inside the 32-bit range.
    static int32_t saturatingAdd(int32_t a, int64_t b);
    // Why an authored text is not a valid operation (an empty text is a valid empty cell);
    // none when it is valid. Names the text itself, e.g. "\"/0\" divides by zero".
    static std::optional<std::string> invalidReason(std::string_view operation);
};

}  // namespace game
