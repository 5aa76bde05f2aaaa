// Runtime: the frame loop and the owner of the engine's per-process state.
//
// One frame, in this order:
//  1. input for this frame
//  2. start() of behaviours that have not started and are active and enabled
//  3. due fixed steps (at most 8): fixedUpdate(), physics step, collision callbacks
//  4. update()
//  5. coroutines waiting for the next frame, seconds, predicates or operations
//  6. tweens and delayed calls
//  7. scene operations: asynchronous loads advance and activate, notifications
//  8. lateUpdate()
//  9. render (window mode)
// 10. coroutines waiting for the end of the frame
// 11. deferred destroys, then synchronous scene loads
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/core/RuntimeModule.h"

namespace engine {

class Behaviour;
class Component;
class Object;
class GameObject;
class CoroutineScheduler;
namespace detail {
struct SceneState;
}

struct RuntimeConfig {
    // Headless runs use the simulated clock: every frame advances exactly 1/60 s.
    bool headless = true;
    uint32_t seed = 1;
    // Where the stored settings and the log file live; empty keeps settings in memory only.
    std::filesystem::path dataDir;
    int screenWidth = 1080;
    int screenHeight = 1920;
    float screenDpi = 440.f;
};

class Runtime {
public:
    static Runtime& boot(const RuntimeConfig& config);
    // Tears everything down. With `saveSettings` (a clean exit) the stored settings are saved.
    static void shutdown(bool saveSettings = true);
    static Runtime& get();
    static bool exists();

    const RuntimeConfig& config() const { return cfg; }
    bool isHeadless() const { return cfg.headless; }

    // Runs one whole frame.
    void frame();
    void runFrames(int count);
    // Runs frames until at least `seconds` of unscaled time have passed.
    void runSeconds(float seconds);
    bool isInFrame() const { return inFrame; }

    void requestQuit() { quitRequested = true; }
    bool isQuitRequested() const { return quitRequested; }

    // The module of type M, created on first use.
    template <class M>
    M& module() {
        for (auto& m : modules)
            if (m.type == typeid(M)) return static_cast<M&>(*m.instance);
        auto created = std::make_unique<M>();
        M& ref = *created;
        modules.push_back({typeid(M), std::move(created)});
        return ref;
    }
    template <class M>
    M* findModule() {
        for (auto& m : modules)
            if (m.type == typeid(M)) return static_cast<M*>(m.instance.get());
        return nullptr;
    }

    // A static registration run once per process, after its first scene has loaded.
    static void addStartupHook(std::function<void()> hook);
    struct StartupHook {
        explicit StartupHook(std::function<void()> hook) { addStartupHook(std::move(hook)); }
    };

    // Wall-clock mode only: the frame pacing target (0 = as fast as possible).
    void setTargetFrameRate(int fps) { targetFps = fps; }
    int targetFrameRate() const { return targetFps; }

    CoroutineScheduler& coroutines() { return *scheduler; }
    detail::SceneState& scenes() { return *sceneState; }

    // Internal: called by objects and scenes.
    void registerBehaviour(Behaviour* b);
    void unregisterBehaviour(Behaviour* b);
    void queueStart(Behaviour* b);
    void dequeueStart(Behaviour* b);
    // Only behaviours that are active and enabled wait in the start queue or tick: a hidden
    // soldier costs the frame loop nothing.
    void onComponentEnabled(Component* c);
    void onComponentDisabled(Component* c);
    void queueDestroy(Object* obj);
    void destroyNow(Object* obj);
    void onSceneActivated();

    struct Clock {
        double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f;
        float timeScale = 1.f;
        double fixedAccumulator = 0;
        int64_t frameCount = 0;
        bool inFixedStep = false;
    };
    Clock& clock() { return clk; }

private:
    explicit Runtime(const RuntimeConfig& config);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The behaviours that get one hook each frame or step, in tick order, with holes where
    // members left (closed at the end of the frame).
    struct TickEntry {
        uint64_t order;
        Behaviour* behaviour;
    };
    struct TickList {
        std::vector<TickEntry> entries;
        size_t holes = 0;
    };
    enum Hook { kFixedUpdate, kUpdate, kLateUpdate, kHookCount };

    void advanceClock();
    void runStarts();
    void runFixedSteps();
    // Calls `f` on every member of the hook's list that is started, enabled and active.
    template <class F>
    void runHook(Hook hook, F&& f);
    // Enters or leaves the lists of the hooks the behaviour uses.
    void joinTicks(Behaviour* b);
    void leaveTicks(Behaviour* b);
    void insertTick(Hook hook, Behaviour* b);
    void removeTick(Hook hook, const Behaviour* b);
    void runDeferredDestroys();
    void compactTicks();
    void teardown();

    struct ModuleEntry {
        std::type_index type;
        std::unique_ptr<RuntimeModule> instance;
    };

    RuntimeConfig cfg;
    Clock clk;
    std::vector<ModuleEntry> modules;
    TickList tickLists[kHookCount];
    uint64_t nextTickOrder = 0;
    // Behaviours with a tick order.
    size_t registeredTicks = 0;
    // The hook whose list is being walked (kHookCount: none) and the walk's position in it.
    Hook passHook = kHookCount;
    size_t passCursor = 0;
    // The behaviour whose start() runs; cleared if it is destroyed meanwhile.
    Behaviour* starting = nullptr;
    std::vector<Behaviour*> startQueue;
    std::vector<Ref<Object>> destroyQueue;
    std::unique_ptr<CoroutineScheduler> scheduler;
    std::unique_ptr<detail::SceneState> sceneState;
    bool inFrame = false;
    bool quitRequested = false;
    bool startupHooksRan = false;
    int targetFps = -1;
    int64_t lastWallTicks = 0;
    int64_t bootWallTicks = 0;
};

}  // namespace engine
