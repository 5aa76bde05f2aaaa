// AsyncOperation: the progress of a scene load or unload that runs over several frames.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"

namespace engine {

class AsyncOperation {
public:
    // 0..1; a load holds at 0.9 while activation is not allowed.
    float progress() const { return currentProgress; }
    bool isDone() const { return done; }
    bool allowSceneActivation() const { return activationAllowed; }
    void setAllowSceneActivation(bool v) { activationAllowed = v; }

    // Raised once, when the operation is done.
    Event<AsyncOperation&> completed;

private:
    friend class SceneManager;
    float currentProgress = 0.f;
    bool done = false;
    bool activationAllowed = true;
};

// co_await on an operation resumes the coroutine in the frame after it is done.
inline detail::WaitAwaiter operator co_await(std::shared_ptr<AsyncOperation> op) {
    return waitFor(std::move(op));
}

}  // namespace engine
