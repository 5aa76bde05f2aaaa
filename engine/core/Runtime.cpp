/*
 * Creates the single runtime in boot(), drives it through frame() and takes it down in shutdown();
 * get() dereferences the instance, so it needs a boot() first. A behaviour gets its tick order
 * when registered, waits in startQueue while enabled but not started, and enters the sorted tick
 * lists after its start(). Leaving a list or the queue only makes a hole, and queued destroys wait
 * for the end of the frame, so hooks can switch off or destroy objects while a walk is under way.
 * Scene loads and coroutines are advanced from the same frame, at fixed places between the hooks.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/CoroutineScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneData.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/StoredSettings.h"

namespace engine {

namespace {
Runtime* instance = nullptr;

// Function-local, so that StartupHook objects can register during static initialisation. The list
// outlives a runtime while startupHooksRan does not: after another boot() the hooks run again.
std::vector<std::function<void()>>& startupHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

int64_t wallTicks() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr float kHeadlessFrame = 1.f / 60.f;
// A frame that took 2 s on the wall clock counts as 0.1 s of unscaled time.
constexpr float kMaxWallFrame = 0.1f;
// At timeScale 2 a frame of 0.1 s owes 0.2 s, ten steps of 0.02 s: eight run, and the 0.04 s left
// over is cut to 0.02 s.
constexpr int kMaxFixedSteps = 8;
}  // namespace

Runtime::Runtime(const RuntimeConfig& config)
    : cfg(config),
      scheduler(std::make_unique<CoroutineScheduler>()),
      sceneState(std::make_unique<detail::SceneState>()) {}

Runtime::~Runtime() = default;

Runtime& Runtime::boot(const RuntimeConfig& config) {
    if (instance) shutdown(true);
    instance = new Runtime(config);
    Runtime& rt = *instance;
    rt.bootWallTicks = rt.lastWallTicks = wallTicks();
    Random::initState(config.seed);
    Screen::setResolution(config.screenWidth, config.screenHeight);
    Screen::setDpi(config.screenDpi);
    Input::reset();

    auto& st = *rt.sceneState;
    // The persistent and asset scenes are kept out of loadedOrder, so a single-mode load, which
    // unloads what is listed there, passes them by.
    st.persistent = st.newScene("DontDestroyOnLoad", "", -1);
    st.persistent->live = true;
    st.persistent->persistent = true;
    st.assets = st.newScene("Assets", "", -1);
    st.assets->asset = true;
    detail::SceneData* untitled = st.newScene("Untitled", "", -1);
    untitled->live = true;
    st.loadedOrder.push_back(untitled);
    st.active = untitled;

    if (!config.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(config.dataDir, ec);
        if (ec) Log::error("Cannot create the data dir " + config.dataDir.string() + ": " + ec.message());
        // The last run's log stays readable beside this run's.
        std::filesystem::rename(config.dataDir / "log.txt", config.dataDir / "log.prev.txt", ec);
        // Must follow the rename, or the old log would no longer be there to move. The rename's
        // error is ignored, since a first run has no log.
        Log::openFile(config.dataDir / "log.txt");
        StoredSettings::open(config.dataDir);
    } else {
        StoredSettings::openInMemory();
    }
    return rt;
}

void Runtime::shutdown(bool saveSettings) {
    if (!instance) return;
    // The instance pointer stays set during teardown, because destroyRoots() and the hooks it runs
    // reach the runtime through get(). Saving comes afterwards, so settings written by those hooks
    // are included.
    instance->teardown();
    if (saveSettings) StoredSettings::save();
    StoredSettings::close();
    Log::closeFile();
    delete instance;
    instance = nullptr;
}

Runtime& Runtime::get() {
    return *instance;
}
bool Runtime::exists() {
    return instance != nullptr;
}

void Runtime::teardown() {
    // Modules hear of the shutdown while the scene objects still exist; the modules themselves are
    // freed last.
    for (auto& m : modules) m.instance->beforeShutdown();
    auto& st = *sceneState;
    st.asyncOps.clear();
    st.syncLoads.clear();
    // The persistent scene is destroyed last, so hooks in ordinary scenes can still reach its
    // objects.
    std::vector<detail::SceneData*> order = st.loadedOrder;
    order.push_back(st.persistent);
    for (detail::SceneData* s : order) s->destroyRoots();
    // Templates never ran hooks: free them directly.
    st.assets->roots.clear();
    st.loadedOrder.clear();
    st.active = nullptr;
    st.scenes.clear();
    destroyQueue.clear();
    modules.clear();
}

void Runtime::addStartupHook(std::function<void()> hook) {
    startupHooks().push_back(std::move(hook));
}

void Runtime::onSceneActivated() {
    if (startupHooksRan) return;
    startupHooksRan = true;
    for (auto& h : startupHooks()) h();
}

void Runtime::registerBehaviour(Behaviour* b) {
    // Orders start at 1, so 0 means not registered; a second call for the same behaviour changes
    // nothing.
    if (!b->ticks || b->tickOrder != 0) return;
    b->tickOrder = ++nextTickOrder;
    // Room in the lists for every behaviour there is, made while objects are being made: a
    // crowd coming to life later does not grow them mid-game.
    ++registeredTicks;
    // Doubling keeps reallocations rare: the first behaviour reserves room for at least 2 and, if
    // exactly that is given, the third for 6. It may happen during a walk, which goes by index and
    // not by iterator.
    for (TickList& list : tickLists)
        if (list.entries.capacity() < registeredTicks) list.entries.reserve(registeredTicks * 2);
}

void Runtime::unregisterBehaviour(Behaviour* b) {
    // Tells runStarts() that the behaviour whose start() is running is gone and must not be
    // touched again.
    if (starting == b) starting = nullptr;
    // Has to come before tickOrder is zeroed, because removeTick() finds the entries by that
    // order.
    leaveTicks(b);
    if (b->tickOrder != 0) --registeredTicks;
    b->tickOrder = 0;
    dequeueStart(b);
}

namespace {
constexpr uint8_t hookBit(int hook) {
    return uint8_t(1u << hook);
}
}  // namespace

void Runtime::joinTicks(Behaviour* b) {
    if (b->isTicking || b->tickOrder == 0) return;
    b->isTicking = true;
    // A set bit in unusedHooks keeps the behaviour out of that list: with bits 0 and 2 set, it
    // joins the update list alone.
    for (int h = 0; h < kHookCount; ++h)
        if (!(b->unusedHooks & hookBit(h))) insertTick(Hook(h), b);
}

void Runtime::leaveTicks(Behaviour* b) {
    if (!b->isTicking) return;
    b->isTicking = false;
    // An entry whose bit was set by the hook call itself is taken out by runHook(), not here.
    for (int h = 0; h < kHookCount; ++h)
        if (!(b->unusedHooks & hookBit(h))) removeTick(Hook(h), b);
}

void Runtime::insertTick(Hook hook, Behaviour* b) {
    std::vector<TickEntry>& e = tickLists[hook].entries;
    // The usual case, a newer behaviour than the last one listed. Holes keep their order value, so
    // the list stays sorted and this test and the searches work across them.
    if (e.empty() || e.back().order < b->tickOrder) {
        e.push_back({b->tickOrder, b});
        return;
    }
    auto it = std::lower_bound(e.begin(), e.end(), b->tickOrder,
                               [](const TickEntry& t, uint64_t order) { return t.order < order; });
    if (it != e.end() && it->order == b->tickOrder) {
        // Its own hole from when it left.
        it->behaviour = b;
        --tickLists[hook].holes;
        return;
    }
    // With orders 1, 2, 5 and the walk at index 2, order 3 goes in at index 2 and the cursor moves
    // to 3, still on order 5. The newcomer is then not visited in this walk.
    size_t at = size_t(it - e.begin());
    e.insert(it, {b->tickOrder, b});
    // A walk of this list goes on with the same member; one joining behind it is still visited.
    if (passHook == hook && at <= passCursor) ++passCursor;
}

void Runtime::removeTick(Hook hook, const Behaviour* b) {
    std::vector<TickEntry>& e = tickLists[hook].entries;
    auto it = std::lower_bound(e.begin(), e.end(), b->tickOrder,
                               [](const TickEntry& t, uint64_t order) { return t.order < order; });
    if (it == e.end() || it->behaviour != b) return;
    // Erasing instead would shift later entries under a running walk and make it skip one.
    it->behaviour = nullptr;
    ++tickLists[hook].holes;
}

void Runtime::queueStart(Behaviour* b) {
    // A startIndex of 0 or more means it is already waiting, so it can't be queued twice.
    if (b->started || b->startIndex >= 0) return;
    b->startIndex = int32_t(startQueue.size());
    startQueue.push_back(b);
}

void Runtime::onComponentEnabled(Component* c) {
    Behaviour* b = c->asBehaviour();
    if (!b) return;
    if (b->started) {
        joinTicks(b);
    } else {
        queueStart(b);
    }
}

void Runtime::dequeueStart(Behaviour* b) {
    if (b->startIndex < 0) return;
    // Nulling the place keeps the startIndex of those behind it true; runStarts() closes the gap.
    if (size_t(b->startIndex) < startQueue.size() && startQueue[size_t(b->startIndex)] == b)
        startQueue[size_t(b->startIndex)] = nullptr;
    b->startIndex = -1;
}

void Runtime::onComponentDisabled(Component* c) {
    Behaviour* b = c->asBehaviour();
    if (!b) return;
    dequeueStart(b);
    leaveTicks(b);
}

void Runtime::queueDestroy(Object* obj) {
    destroyQueue.emplace_back(obj);
}

void Runtime::destroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        // A destroy hook may itself destroy this object. The guard then reads null, and the object
        // must not be released a second time.
        Ref<GameObject> guard(go);
        go->runDestroyHooks();
        if (!guard) return;
        // Takes ownership from the parent or the scene first, so the object is already out of the
        // tree when its destructor runs.
        std::unique_ptr<GameObject> holder;
        if (Transform* p = go->transform()->parent()) {
            holder = p->releaseChild(go);
        } else if (go->sceneData) {
            holder = go->sceneData->releaseRoot(go);
        }
        holder.reset();
        return;
    }
    auto* c = dynamic_cast<Component*>(obj);
    if (!c) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::error("Destroying the Transform component is not permitted; destroy the game object instead");
        // The object lives on, so its mark is taken back.
        c->destroying = false;
        return;
    }
    GameObject* owner = c->gameObject();
    c->runDestroyHooks();
    if (owner) owner->removeComponent(c);
}

void Runtime::advanceClock() {
    float udt = kHeadlessFrame;
    int64_t now = wallTicks();
    if (!cfg.headless) {
        udt = std::min(float(now - lastWallTicks) * 1e-6f, kMaxWallFrame);
        // The time since boot() would be mostly loading, so the first frame gets the nominal
        // length.
        if (clk.frameCount == 0) udt = kHeadlessFrame;
    }
    // Also serves frame() as the start of this frame when it works out how long to sleep.
    lastWallTicks = now;
    clk.unscaledDeltaTime = udt;
    clk.deltaTime = udt * clk.timeScale;
    clk.unscaledTime += udt;
    clk.time += clk.deltaTime;
    clk.realtime = cfg.headless ? clk.unscaledTime : double(now - bootWallTicks) * 1e-6;
    ++clk.frameCount;
}

template <class F>
void Runtime::runHook(Hook hook, F&& f) {
    std::vector<TickEntry>& e = tickLists[hook].entries;
    const uint8_t bit = hookBit(hook);
    // One cursor serves all the hooks, so a walk must not be started inside another.
    passHook = hook;
    // By index: hooks may add members (insertTick() keeps the cursor on the same one).
    for (passCursor = 0; passCursor < e.size(); ++passCursor) {
        Behaviour* b = e[passCursor].behaviour;
        if (!b || !b->started || !b->isEnabled || !b->gameObject()->activeInHierarchy()) continue;
        // After this call b may be freed and the vector reallocated, so the entry is read anew and
        // compared with b before b is used.
        f(b);
        // Still there (not destroyed or switched off by its hook) and found not to use it.
        TickEntry& t = e[passCursor];
        if (t.behaviour == b && (b->unusedHooks & bit)) {
            t.behaviour = nullptr;
            ++tickLists[hook].holes;
        }
    }
    passHook = kHookCount;
}

void Runtime::runStarts() {
    if (startQueue.empty()) return;
    // Behaviours wait here from when they were last enabled; they start in creation order.
    std::erase(startQueue, nullptr);
    // Ids are unique and a behaviour waits here once, so a plain sort is exact (and, unlike
    // stable_sort, needs no scratch buffer from the heap).
    std::sort(startQueue.begin(), startQueue.end(),
              [](const Behaviour* a, const Behaviour* b) { return a->instanceId() < b->instanceId(); });
    // Sorting moved the entries; dequeueStart() needs the new places if a start() below disables
    // or destroys a behaviour still waiting.
    for (size_t i = 0; i < startQueue.size(); ++i) startQueue[i]->startIndex = int32_t(i);
    // Behaviours queued by a start() land beyond n and wait for the next frame.
    size_t n = startQueue.size();
    for (size_t i = 0; i < n && i < startQueue.size(); ++i) {
        Behaviour* b = startQueue[i];
        if (!b || !b->isEnabled || !b->gameObject()->activeInHierarchy()) continue;
        startQueue[i] = nullptr;
        // Unqueued and marked started before the call, so that one switched off and on again
        // inside its own start() joins the tick lists instead of queueing again.
        b->startIndex = -1;
        b->started = true;
        starting = b;
        b->start();
        // Unless start() switched it off or destroyed it.
        if (starting && b->enableCalled && !b->destroyHooksRun) joinTicks(b);
        starting = nullptr;
    }
    size_t w = 0;
    for (size_t r = 0; r < startQueue.size(); ++r) {
        if (!startQueue[r]) continue;
        // Closes the gaps and renumbers: from A, null, C the result is A, C, with C's startIndex
        // going from 2 to 1.
        startQueue[r]->startIndex = int32_t(w);
        startQueue[w++] = startQueue[r];
    }
    startQueue.resize(w);
}

void Runtime::runFixedSteps() {
    const double fdt = clk.fixedDeltaTime;
    clk.fixedAccumulator += clk.deltaTime;
    int steps = 0;
    // With steps of 0.02 s and frames of 1/60 s, the first frame runs no step and the next five
    // one each. The tolerance lets the sixth step count as due despite rounding; the tiny debt it
    // can leave is cleared below.
    while (clk.fixedAccumulator + 1e-6 >= fdt && steps < kMaxFixedSteps) {
        clk.fixedAccumulator -= fdt;
        ++steps;
        clk.fixedTime += fdt;
        clk.inFixedStep = true;
        runHook(kFixedUpdate, [](Behaviour* b) { b->fixedUpdate(); });
        for (size_t m = 0; m < modules.size(); ++m) modules[m].instance->fixedStep(float(fdt));
        clk.inFixedStep = false;
    }
    // A long stall does not pile up steps for later frames.
    if (steps == kMaxFixedSteps) clk.fixedAccumulator = std::min(clk.fixedAccumulator, fdt);
    if (clk.fixedAccumulator < 0) clk.fixedAccumulator = 0;
}

void Runtime::runDeferredDestroys() {
    // Hooks of destroyed objects may destroy more; those go in the same pass.
    for (size_t i = 0; i < destroyQueue.size(); ++i) {
        // Null when the object has died since it was queued, for example together with its parent
        // or through a second request.
        Object* obj = destroyQueue[i].get();
        if (obj) destroyNow(obj);
    }
    destroyQueue.clear();
}

// Runs at the end of the frame, when no walk is under way that erasing could upset.
void Runtime::compactTicks() {
    for (TickList& list : tickLists) {
        if (list.holes == 0) continue;
        std::erase_if(list.entries, [](const TickEntry& t) { return t.behaviour == nullptr; });
        list.holes = 0;
    }
}

void Runtime::frame() {
    inFrame = true;
    advanceClock();
    // By index, because a module's callback may create another module and so reallocate the
    // vector.
    for (size_t m = 0; m < modules.size(); ++m) modules[m].instance->pollEvents();
    Input::beginFrame();
    runStarts();
    runFixedSteps();
    runHook(kUpdate, [](Behaviour* b) { b->update(); });
    scheduler->resumeFrameWaits();
    for (size_t m = 0; m < modules.size(); ++m)
        modules[m].instance->animate(clk.deltaTime, clk.unscaledDeltaTime);
    SceneManager::advanceAsyncOperations();
    runHook(kLateUpdate, [](Behaviour* b) { b->lateUpdate(); });
    for (size_t m = 0; m < modules.size(); ++m) modules[m].instance->render();
    scheduler->resumeEndOfFrame();
    runDeferredDestroys();
    SceneManager::processPendingLoads();
    for (size_t m = 0; m < modules.size(); ++m) modules[m].instance->endFrame();
    compactTicks();
    inFrame = false;

    if (!cfg.headless && targetFps > 0) {
        // At 60 frames per second the budget is 16666 microseconds, from which the time since the
        // frame began is taken. The default target of -1 skips the sleep, as 0 does.
        int64_t budget = 1000000 / targetFps;
        int64_t spent = wallTicks() - lastWallTicks;
        if (spent < budget) std::this_thread::sleep_for(std::chrono::microseconds(budget - spent));
    }
}

void Runtime::runFrames(int count) {
    for (int i = 0; i < count && !quitRequested; ++i) frame();
}

void Runtime::runSeconds(float seconds) {
    // The margin keeps a sum of frame times that rounds a hair short from costing one more frame.
    double until = clk.unscaledTime + double(seconds) - 1e-9;
    while (clk.unscaledTime < until && !quitRequested) frame();
}

}  // namespace engine
