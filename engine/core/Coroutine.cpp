/*
 * Keeps the started coroutines and resumes them when their waits are over. A co_await stores its
 * wait in the coroutine's promise, and the two frame passes read it there and call resume() for
 * those that are due. Coroutine bodies can start and stop others while a pass runs, so passes hold
 * ids instead of entry pointers, and dead entries stay in the list until no resume is in progress.
 */
#include "engine/core/Coroutine.h"

#include <exception>

#include "engine/core/AsyncOperation.h"
#include "engine/core/CoroutineScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Returning normally sends the coroutine to its final suspend, so resume() then finds it done and
// removes it. One failing routine does not stop the pass.
void Coroutine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("Coroutine failed: ") + e.what());
    } catch (...) {
        Log::error("Coroutine failed with an unknown error");
    }
}

namespace detail {
void WaitAwaiter::await_suspend(Coroutine::Handle h) noexcept {
    CoroutineWait w = std::move(wait);
    // Turns the duration into a deadline, counted from the co_await and not from the making of the
    // awaiter: 0.5 s awaited at time 2.0 gives 2.5.
    if (w.kind == WaitKind::Seconds) w.until = double(Time::time()) + w.until;
    if (w.kind == WaitKind::SecondsRealtime) w.until = double(Time::unscaledTime()) + w.until;
    h.promise().wait = std::move(w);
}
}  // namespace detail

namespace {
// Frame times are sums of 1/60 s steps: a wait of 0.1 s must end on the sixth frame.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

using detail::WaitAwaiter;
using detail::WaitKind;

WaitAwaiter nextFrame() {
    return {{WaitKind::NextFrame, 0.0, {}, {}}};
}
WaitAwaiter waitForSeconds(float seconds) {
    return {{WaitKind::Seconds, double(seconds), {}, {}}};
}
WaitAwaiter waitForSecondsRealtime(float seconds) {
    return {{WaitKind::SecondsRealtime, double(seconds), {}, {}}};
}
WaitAwaiter endOfFrame() {
    return {{WaitKind::EndOfFrame, 0.0, {}, {}}};
}
WaitAwaiter waitUntil(std::function<bool()> predicate) {
    return {{WaitKind::Until, 0.0, std::move(predicate), {}}};
}
WaitAwaiter waitFor(std::shared_ptr<AsyncOperation> operation) {
    return {{WaitKind::Operation, 0.0, {}, std::move(operation)}};
}

CoroutineScheduler::~CoroutineScheduler() {
    for (auto& e : entries)
        if (e.handle) e.handle.destroy();
}

CoroutineHandle CoroutineScheduler::start(Behaviour* owner, Coroutine routine) {
    Coroutine::Handle h = routine.release();
    if (!h) return {};
    uint64_t id = ++lastId;
    // Recording the current frame keeps resumeFrameWaits() from resuming the routine again in the
    // frame it started in.
    entries.push_back({id, owner, h, Time::frameCount(), false, false});
    resume(id);
    // A routine that finished in its first run reports an empty handle, like a stopped one.
    return findEntry(id) ? CoroutineHandle{id} : CoroutineHandle{};
}

CoroutineScheduler::Entry* CoroutineScheduler::findEntry(uint64_t id) {
    for (auto& e : entries)
        if (e.id == id && !e.dead) return &e;
    return nullptr;
}

void CoroutineScheduler::kill(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    // A coroutine that stops itself is still executing, so its frame can't be destroyed here. The
    // entry is just marked dead, and resume() destroys the frame once the body suspends.
    if (!e.running && e.handle) {
        Coroutine::Handle h = e.handle;
        e.handle = {};
        h.destroy();
    }
}

void CoroutineScheduler::resume(uint64_t id) {
    Entry* e = findEntry(id);
    if (!e) return;
    e->running = true;
    e->handle.promise().wait = {};
    Coroutine::Handle h = e->handle;
    ++depth;
    h.resume();
    --depth;
    // The body may have started coroutines and so grown the list, which can leave the old pointer
    // dangling. The entry is searched again by id, without findEntry(), because that skips entries
    // killed during the run.
    e = nullptr;
    for (auto& x : entries) {
        if (x.id != id) continue;
        x.running = false;
        x.frame = Time::frameCount();
        if (x.dead || h.done()) {
            x.dead = true;
            x.handle = {};
            h.destroy();
        }
        break;
    }
    // Nested resumes leave the list uncompacted, since an outer call may still need its entry.
    if (depth == 0) compact();
}

void CoroutineScheduler::stop(CoroutineHandle handle) {
    if (Entry* e = findEntry(handle.id)) kill(*e);
    if (depth == 0) compact();
}

void CoroutineScheduler::stopAll(const Behaviour* owner) {
    for (auto& e : entries)
        if (e.owner == owner) kill(e);
    if (depth == 0) compact();
}

void CoroutineScheduler::resumeFrameWaits() {
    int64_t now = Time::frameCount();
    std::vector<uint64_t>& candidates = frameWaitScratch;
    candidates.clear();
    for (const auto& e : entries)
        if (!e.dead && !e.running && e.frame < now) candidates.push_back(e.id);
    // Each wait is checked just before its resume, so a resume earlier in this pass that
    // changes the world is seen by the checks after it.
    for (uint64_t id : candidates) {
        Entry* e = findEntry(id);
        if (!e || e->running) continue;
        Coroutine::Handle h = e->handle;
        const auto& w = h.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::Seconds:
                // With 1/60 s steps the sixth frame may sum to 0.099999, just under a deadline of
                // 0.1; the tolerance lowers the limit to 0.09999, so the wait ends there.
                ready = double(Time::time()) >= w.until - kTimeEpsilon;
                break;
            case WaitKind::SecondsRealtime:
                ready = double(Time::unscaledTime()) >= w.until - kTimeEpsilon;
                break;
            case WaitKind::Until:
                ready = !w.predicate || w.predicate();
                break;
            case WaitKind::Operation:
                ready = !w.operation || w.operation->isDone();
                break;
            // EndOfFrame waits are left to resumeEndOfFrame().
            default:
                break;
        }
        if (ready) resume(id);
    }
}

void CoroutineScheduler::resumeEndOfFrame() {
    std::vector<uint64_t>& due = endOfFrameScratch;
    due.clear();
    // There is no frame test here, so a routine started this frame can resume at its end.
    // Collecting the ids first means one that awaits endOfFrame() again waits for the next pass.
    for (auto& e : entries)
        if (!e.dead && !e.running && e.handle.promise().wait.kind == WaitKind::EndOfFrame)
            due.push_back(e.id);
    for (uint64_t id : due) resume(id);
}

size_t CoroutineScheduler::runningCount() const {
    size_t n = 0;
    for (const auto& e : entries)
        if (!e.dead) ++n;
    return n;
}

void CoroutineScheduler::compact() {
    // A dead entry that is still running stays, because resume() has yet to destroy its frame.
    std::erase_if(entries, [](const Entry& e) { return e.dead && !e.running; });
}

}  // namespace engine
