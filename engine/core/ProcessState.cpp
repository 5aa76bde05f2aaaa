/*
 * Keeps the resets in a function-local static, so that registrars running during static
 * initialisation of other files find the list constructed.
 */
#include "engine/core/ProcessState.h"

#include <vector>

namespace engine {

namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

void ProcessState::registerReset(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

void ProcessState::reset() {
    for (auto& r : resets()) r();
}

}  // namespace engine
