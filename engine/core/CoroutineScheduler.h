// Internal: runs the coroutines of behaviours at their resume points in the frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Coroutine.h"

namespace engine {

class Behaviour;

class CoroutineScheduler {
public:
    CoroutineScheduler() = default;
    ~CoroutineScheduler();
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    // Runs the routine up to its first wait.
    CoroutineHandle start(Behaviour* owner, Coroutine routine);
    void stop(CoroutineHandle handle);
    void stopAll(const Behaviour* owner);

    // Frame step 5: next frame, seconds, predicates and operations.
    void resumeFrameWaits();
    // Frame step 10.
    void resumeEndOfFrame();

    size_t runningCount() const;

private:
    struct Entry {
        uint64_t id;
        const Behaviour* owner;
        Coroutine::Handle handle;
        int64_t frame;
        bool running;
        bool dead;
    };
    void resume(uint64_t id);
    Entry* findEntry(uint64_t id);
    void kill(Entry& e);
    void compact();

    std::vector<Entry> entries;
    // The ids each resume pass walks, kept between frames so a pass allocates nothing.
    std::vector<uint64_t> frameWaitScratch;
    std::vector<uint64_t> endOfFrameScratch;
    uint64_t lastId = 0;
    int depth = 0;
};

}  // namespace engine
