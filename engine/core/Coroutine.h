// Coroutines of behaviours, as C++20 coroutines.
//
//   engine::Coroutine Blinker::blink(int times) {
//       for (int i = 0; i < times; ++i) co_await engine::waitForSeconds(0.5f);
//   }
//   startCoroutine(blink(3));
//
// Write coroutines as member functions (or free functions) taking their arguments by
// value: a coroutine made from a temporary lambda would outlive the lambda's captures.
// A coroutine belongs to the behaviour that started it and dies with it, or when its
// game object is deactivated.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser toolchain's C++ library (LLVM 14) still keeps them in std::experimental.
#include <experimental/coroutine>
#endif
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

#if __has_include(<coroutine>)
namespace coro = std;
#else
namespace coro = std::experimental;
#endif

class AsyncOperation;

namespace detail {
enum class WaitKind : uint8_t { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until, Operation };

struct CoroutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0.0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
};
}  // namespace detail

class Coroutine {
public:
    struct promise_type {
        detail::CoroutineWait wait;

        Coroutine get_return_object() {
            return Coroutine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle(h) {}
    Coroutine(Coroutine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            reset();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { reset(); }

    // Hands the frame over to the scheduler.
    Handle release() { return std::exchange(handle, {}); }

private:
    void reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

// Identifies a started coroutine, for stopCoroutine().
struct CoroutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
// Common shape of every wait: always suspends and records what to wait for.
struct WaitAwaiter {
    CoroutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the next frame, after the updates.
detail::WaitAwaiter nextFrame();
// Resumes once `seconds` of scaled game time have passed.
detail::WaitAwaiter waitForSeconds(float seconds);
// Resumes once `seconds` of real time (unaffected by the time scale) have passed.
detail::WaitAwaiter waitForSecondsRealtime(float seconds);
// Resumes at the end of this frame, after rendering.
detail::WaitAwaiter endOfFrame();
// Resumes in the first later frame in which `predicate` holds.
detail::WaitAwaiter waitUntil(std::function<bool()> predicate);
// Resumes in the frame after the operation is done.
detail::WaitAwaiter waitFor(std::shared_ptr<AsyncOperation> operation);

}  // namespace engine
