/*
 * Reads operation texts such as "+50%" or "?s20" and works out what they do to two numbers.
 * effect() strips the "?", branches on the first character and returns changes, not new numbers,
 * which callers add with saturatingAdd(). Intermediate results are widened and then cut to the
 * 32-bit range. invalidReason() is the strict check of a text, while effect() answers unknown text
 * with no change.
 */
#include "game/duel/CardOperation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/duel/Card.h"

namespace game {

namespace {
// Held as 64-bit values so that comparisons happen before any narrowing.
constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

int32_t clamp32(int64_t v) {
    return int32_t(std::clamp(v, kMin, kMax));
}

// Single-precision product as the game computes percentages, rounded down.
int32_t floorPercent(int32_t value, int32_t n) {
    // 50 percent of 55 is 27.5 and gives 27; of -55 it gives -28. A float holds whole numbers
    // exactly only up to 16777216, so results for larger values can be slightly off, and changing
    // the type would change them.
    float r = float(value) * float(n) / 100.f;
    double f = std::floor(double(r));
    // 300 percent of 2000000000 is cut to 2147483647.
    return clamp32(int64_t(std::clamp(f, double(kMin), double(kMax))));
}

// C++ division rounds toward zero, so -7 / 2 gives -3 and is lowered to -4 here. The divisor must
// not be 0; effect() tests that first.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
}  // namespace

std::optional<int32_t> CardOperation::firstNumber(std::string_view body, bool* overflow) {
    // Signs and letters before the digits are skipped, so "-50%" yields 50 and the result is not
    // negative.
    if (overflow) *overflow = false;
    size_t i = 0;
    while (i < body.size() && !(body[i] >= '0' && body[i] <= '9')) ++i;
    if (i == body.size()) return std::nullopt;
    int64_t v = 0;
    for (; i < body.size() && body[i] >= '0' && body[i] <= '9'; ++i) {
        v = v * 10 + (body[i] - '0');
        // Tested after each digit, so v stays far below the 64-bit limit however long the run is.
        if (v > kMax) {
            if (overflow) *overflow = true;
            return std::nullopt;
        }
    }
    return int32_t(v);
}

// The result is a view into the caller's text and must not outlive it.
std::string_view CardOperation::body(std::string_view operation) {
    if (!operation.empty() && operation.front() == '?') operation.remove_prefix(1);
    return operation;
}

bool CardOperation::grantsExtraMoves(std::string_view operation) {
    std::string_view b = body(operation);
    return !b.empty() && b.front() == 'm';
}

int32_t CardOperation::saturatingAdd(int32_t a, int64_t b) {
    // Added in 64 bits first, so 2147483647 plus 1 stays at the limit.
    return clamp32(int64_t(a) + b);
}

CardUseData CardOperation::effect(std::string_view operation, int32_t n, int32_t p, int32_t o) {
    std::string_view b = body(operation);
    CardUseData d;
    // Covers empty cells and a lone "?", and allows back() and front() below.
    if (b.empty()) return d;
    const bool percent = b.back() == '%';
    const char c = b.front();
    if (c == 's') {
        // A plain steal takes no more than the opponent has: "s50" against 30 takes 30 and leaves
        // 0.
        int32_t take = percent ? floorPercent(o, n) : std::min(o, n);
        d.turnPlayerAddNumber = take;
        // Negated in 64 bits, because the lowest 32-bit value has no positive counterpart.
        d.opponentAddNumber = clamp32(-int64_t(take));
    } else if (c == '+') {
        d.turnPlayerAddNumber = percent ? floorPercent(p, n) : n;
    } else if (c == '-') {
        // Limited like a steal: "-50" against 30 changes it by -30.
        d.opponentAddNumber = clamp32(-int64_t(percent ? floorPercent(o, n) : std::min(o, n)));
    } else if (c == 'x' || c == 'X') {
        // The change is the product less the number itself: 10 with "x3" gives +20, and "x0" gives
        // -10. A "%" has no effect here.
        d.turnPlayerAddNumber = clamp32(int64_t(p) * (int64_t(n) - 1));
    } else if (c == '/') {
        // A divide by zero is rejected by the content checks; here it changes nothing.
        if (n != 0) d.opponentAddNumber = clamp32(floorDiv(o, n) - int64_t(o));
    }
    // Extra-moves cards arrive here with zero changes; Card::use() grants their moves.
    return d;
}

std::optional<std::string> CardOperation::invalidReason(std::string_view operation) {
    if (operation.empty()) return std::nullopt;
    const std::string quoted = "\"" + std::string(operation) + "\"";
    std::string_view b = body(operation);
    if (b.empty()) return quoted + " has no operation after \"?\"";
    const char c = b.front();
    // Only the multiply sign may be written in either case.
    if (std::string_view("+-xX/sm").find(c) == std::string_view::npos) {
        // Name the whole first character, also when it takes several UTF-8 bytes.
        size_t len = 1;
        while (len < b.size() && (static_cast<unsigned char>(b[len]) & 0xC0) == 0x80) ++len;
        std::string prefix(b.substr(0, len));
        std::string hint = c == 'S' ? " (steals are \"s\")" : c == 'M' ? " (extra moves are \"m\")" : "";
        return quoted + " has an unknown operation prefix \"" + prefix + "\"" + hint;
    }
    bool overflow = false;
    std::optional<int32_t> n = firstNumber(b, &overflow);
    // Asked before the missing number, since firstNumber() returns none in both cases.
    if (overflow) return quoted + " has a number beyond 32 bits";
    if (!n) return quoted + " has no number";
    size_t i = 1;
    while (i < b.size() && b[i] >= '0' && b[i] <= '9') ++i;
    // Digits must follow the prefix directly and only one "%" may come after them: "+5%" passes,
    // while "+a5" and "+5%x" are rejected although both contain a number.
    if (i == 1 || !(i == b.size() || (i + 1 == b.size() && b[i] == '%')))
        return quoted + " is not an operation, a number and an optional \"%\"";
    if (c == '/' && *n == 0) return quoted + " divides by zero";
    return std::nullopt;
}

}  // namespace game
