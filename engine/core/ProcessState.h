// ProcessState: resets of process-lifetime statics, so that a test can simulate a fresh
// process. Every class with such statics registers one:
//   static engine::ProcessState::Registrar reset([] { current = nullptr; count = -1; });
#pragma once

#include <functional>

namespace engine {

class ProcessState {
public:
    static void registerReset(std::function<void()> reset);
    // Runs every registered reset, in registration order.
    static void reset();

    struct Registrar {
        explicit Registrar(std::function<void()> reset) { registerReset(std::move(reset)); }
    };
};

}  // namespace engine
