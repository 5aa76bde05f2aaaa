/*
 * Turns requests to load and unload scenes into work done at two points of the frame. A
 * synchronous load is built and activated whole in processPendingLoads(); an asynchronous one is
 * built piece by piece in advanceAsyncOperations(), which works on the front of its queue, so a
 * load whose activation is held back also holds up those behind it. Both end in activate(), which
 * makes the scene live, wakes its roots and announces it. The registered builders are static,
 * while the rest of the state belongs to the Runtime, so apart from registration and the queries
 * on Scene handles, a booted runtime is needed.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneData.h"
#include "engine/core/Transform.h"

namespace engine {

namespace detail {

void SceneData::addRoot(std::unique_ptr<GameObject> go, int index) {
    go->sceneData = this;
    // With three roots, index 1 inserts behind the first, while 3 or -1 appends.
    if (index < 0 || index >= int(roots.size())) {
        roots.push_back(std::move(go));
    } else {
        roots.insert(roots.begin() + index, std::move(go));
    }
}

// Hands ownership to the caller, or null if the object is not a root here. Its sceneData still
// names this scene until the caller changes it.
std::unique_ptr<GameObject> SceneData::releaseRoot(GameObject* go) {
    for (auto it = roots.begin(); it != roots.end(); ++it) {
        if (it->get() == go) {
            std::unique_ptr<GameObject> out = std::move(*it);
            roots.erase(it);
            return out;
        }
    }
    return nullptr;
}

int SceneData::rootIndex(const GameObject* go) const {
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i].get() == go) return int(i);
    return -1;
}

void SceneData::destroyRoots() {
    // A destroy hook may destroy or move other roots: walk a snapshot.
    std::vector<Ref<GameObject>> snapshot;
    snapshot.reserve(roots.size());
    // Refs read null once their object is destroyed, so a root that an earlier hook took down is
    // skipped. Roots that hooks add meanwhile are not walked; unloadNow() clears them afterwards.
    for (auto& r : roots) snapshot.emplace_back(r.get());
    for (auto& r : snapshot)
        if (GameObject* go = r.get()) Runtime::get().destroyNow(go);
}

SceneData* SceneState::find(int handle) const {
    if (handle == 0) return nullptr;
    for (const auto& s : scenes)
        if (s->handle == handle) return s.get();
    return nullptr;
}

SceneData* SceneState::newScene(std::string name, std::string path, int buildIndex) {
    auto s = std::make_unique<SceneData>();
    // Handles count up and are not reused, so one kept from an unloaded scene finds nothing
    // instead of a newer scene.
    s->handle = nextHandle++;
    s->name = std::move(name);
    s->path = std::move(path);
    s->buildIndex = buildIndex;
    scenes.push_back(std::move(s));
    // The records are held by pointer, so this address stays good when the vector grows.
    return scenes.back().get();
}

SceneData* SceneState::creationTarget() const {
    // An override whose scene is gone is passed over, and the active scene is used.
    if (SceneData* s = find(creationOverride)) return s;
    return active ? active : persistent;
}

}  // namespace detail

namespace {

struct BuildEntry {
    int index;
    std::string name;
    std::string path;
    SceneBuilder builder;
};

std::vector<BuildEntry>& buildSettings() {
    static std::vector<BuildEntry> entries;
    return entries;
}

const BuildEntry* findBuild(int index) {
    for (const auto& e : buildSettings())
        if (e.index == index) return &e;
    return nullptr;
}

// Paths are tried across all entries before names: an entry whose path is "Menu" wins over an
// earlier one that is merely named so.
const BuildEntry* findBuild(std::string_view nameOrPath) {
    for (const auto& e : buildSettings())
        if (e.path == nameOrPath) return &e;
    for (const auto& e : buildSettings())
        if (e.name == nameOrPath) return &e;
    return nullptr;
}

detail::SceneState& state() {
    return Runtime::get().scenes();
}

void setActive(detail::SceneState& st, detail::SceneData* s) {
    if (st.active == s) return;
    Scene previous(st.active ? st.active->handle : 0);
    // Set before the event, so a listener that asks for the active scene gets the new one. Handle
    // 0 stands for no scene on either side.
    st.active = s;
    st.activeChanged.raise(previous, Scene(s ? s->handle : 0));
}

void unloadNow(detail::SceneState& st, detail::SceneData* s) {
    // Taken off the list first, so that it can't be picked as its own successor: with A and B
    // loaded and A active, B becomes active.
    std::erase(st.loadedOrder, s);
    if (st.active == s) setActive(st, st.loadedOrder.empty() ? nullptr : st.loadedOrder.front());
    // Destroys while the scene is still marked live, since hooks run for objects of live scenes
    // only.
    s->destroyRoots();
    s->roots.clear();
    s->live = false;
    int handle = s->handle;
    // The record still exists here, so listeners can read the scene's name and path, though
    // isLoaded() is already false.
    st.unloaded.raise(Scene(handle));
    std::erase_if(st.scenes, [handle](const auto& p) { return p->handle == handle; });
}

void unloadAllExcept(detail::SceneState& st, const detail::SceneData* keep) {
    // A copy, because unloadNow() erases from loadedOrder.
    std::vector<detail::SceneData*> old = st.loadedOrder;
    for (detail::SceneData* s : old)
        if (s != keep) unloadNow(st, s);
}

void activate(detail::SceneState& st, detail::SceneData* s, LoadSceneMode mode) {
    // Must come before the roots wake, so that objects their awake() creates find a live scene and
    // wake at once.
    s->live = true;
    st.loadedOrder.push_back(s);
    // An additive load leaves the active scene alone, unless there is none.
    if (mode == LoadSceneMode::Single || !st.active) setActive(st, s);
    {
        // Objects that the new scene's awake() creates belong to the new scene.
        SceneManager::CreationScope scope{Scene(s->handle)};
        // An awake() may move a root out (dontDestroyOnLoad) or destroy one, which shifts the
        // list: walk a snapshot. Roots created meanwhile wake as they are made.
        std::vector<Ref<GameObject>> roots;
        roots.reserve(s->roots.size());
        for (const auto& root : s->roots) roots.emplace_back(root.get());
        for (const auto& root : roots)
            if (root) detail::ObjectAccess::activateLiveRecursive(root.get());
    }
    // Comes after the wake-up of all the roots, so listeners meet objects that have had their
    // awake().
    st.loaded.raise(Scene(s->handle), mode);
    Runtime::get().onSceneActivated();
}

// A new scene for build entry `e` (none: an empty scene) and the steps its builder asks for.
detail::SceneData* beginBuild(detail::SceneState& st, int buildIndex, const BuildEntry* e,
                              std::vector<std::function<void()>>& steps) {
    detail::SceneData* s = st.newScene(e ? e->name : std::string(), e ? e->path : std::string(), buildIndex);
    SceneManager::CreationScope scope{Scene(s->handle)};
    SceneBuild build{Scene(s->handle)};
    // The scene is not live yet, so what the builder creates does not wake until activate().
    if (e && e->builder) e->builder(build);
    // The steps are handed over without being run: buildNow() runs them in one go,
    // advanceAsyncOperations() one per call.
    steps = build.takeSteps();
    return s;
}

detail::SceneData* buildNow(detail::SceneState& st, const BuildEntry& e) {
    std::vector<std::function<void()>> steps;
    detail::SceneData* s = beginBuild(st, e.index, &e, steps);
    // The scope inside beginBuild() closed when it returned, so the steps need their own to create
    // objects in this scene.
    SceneManager::CreationScope scope{Scene(s->handle)};
    for (auto& step : steps) step();
    return s;
}

}  // namespace

// Remembers the previous override, so scopes can nest and must close in reverse order.
SceneManager::CreationScope::CreationScope(Scene scene) : previous(state().creationOverride) {
    state().creationOverride = scene.handle();
}
SceneManager::CreationScope::~CreationScope() {
    // A scope may still be open when the runtime is shut down; there is then nothing to restore.
    if (Runtime::exists()) state().creationOverride = previous;
}

void SceneManager::registerScene(int buildIndex, std::string name, std::string path, SceneBuilder builder) {
    auto& v = buildSettings();
    // Registering an index again replaces its entry. The sort then keeps lookups in index order,
    // so of two equal names the lower index is found.
    std::erase_if(v, [&](const BuildEntry& e) { return e.index == buildIndex; });
    v.push_back({buildIndex, std::move(name), std::move(path), std::move(builder)});
    std::sort(v.begin(), v.end(), [](const BuildEntry& a, const BuildEntry& b) { return a.index < b.index; });
}

void SceneManager::clearRegisteredScenes() {
    buildSettings().clear();
}

int SceneManager::sceneCountInBuildSettings() {
    return int(buildSettings().size());
}

std::string SceneManager::scenePathByBuildIndex(int buildIndex) {
    const BuildEntry* e = findBuild(buildIndex);
    return e ? e->path : std::string();
}

namespace {
void queueSync(const BuildEntry* e, LoadSceneMode mode, const std::string& what) {
    if (!e) {
        Log::error("Scene '" + what +
                   "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    detail::SceneOperation op;
    op.mode = mode;
    // Keeps the index and not the entry's address, because the list of entries may change before
    // the load is carried out.
    op.buildIndex = e->index;
    state().syncLoads.push_back(std::move(op));
}

std::shared_ptr<AsyncOperation> queueAsync(const BuildEntry* e, LoadSceneMode mode, const std::string& what) {
    if (!e) {
        Log::error("Scene '" + what +
                   "' couldn't be loaded because it has not been added to the build settings");
        return nullptr;
    }
    detail::SceneOperation op;
    op.mode = mode;
    op.buildIndex = e->index;
    op.op = std::make_shared<AsyncOperation>();
    // The operation is moved into the queue below, so the caller's share of the handle is taken
    // first.
    auto result = op.op;
    state().asyncOps.push_back(std::move(op));
    return result;
}
}  // namespace

void SceneManager::loadScene(int buildIndex, LoadSceneMode mode) {
    queueSync(findBuild(buildIndex), mode, "#" + std::to_string(buildIndex));
}

void SceneManager::loadScene(std::string_view nameOrPath, LoadSceneMode mode) {
    queueSync(findBuild(nameOrPath), mode, std::string(nameOrPath));
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return queueAsync(findBuild(buildIndex), mode, "#" + std::to_string(buildIndex));
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view nameOrPath,
                                                             LoadSceneMode mode) {
    return queueAsync(findBuild(nameOrPath), mode, std::string(nameOrPath));
}

std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(Scene scene) {
    auto& st = state();
    detail::SceneData* s = st.find(scene.handle());
    // A scene still being built is refused too, as it is not live before its activation.
    if (!s || !s->live || s->persistent || s->asset) {
        Log::error("Unload of a scene that is not loaded");
        return nullptr;
    }
    detail::SceneOperation op;
    op.kind = detail::SceneOperation::Kind::Unload;
    op.unloadHandle = s->handle;
    op.op = std::make_shared<AsyncOperation>();
    auto result = op.op;
    st.asyncOps.push_back(std::move(op));
    return result;
}

std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(int buildIndex) {
    // Looks among loaded scenes; without a match the empty handle leads to the logged error and a
    // null result.
    return unloadSceneAsync(getSceneByBuildIndex(buildIndex));
}

void SceneManager::advanceAsyncOperations() {
    auto& st = state();
    if (st.asyncOps.empty()) return;
    // This reference survives builders and steps that queue further operations: adding at the back
    // of a deque does not move its elements. It ends with pop_front().
    detail::SceneOperation& op = st.asyncOps.front();
    if (op.kind == detail::SceneOperation::Kind::Unload) {
        std::shared_ptr<AsyncOperation> handle = op.op;
        detail::SceneData* s = st.find(op.unloadHandle);
        st.asyncOps.pop_front();
        // An earlier operation may have unloaded the scene already. The request still completes,
        // so nobody waits on it forever.
        if (s && s->live) unloadNow(st, s);
        handle->currentProgress = 1.f;
        handle->done = true;
        handle->completed.raise(*handle);
        return;
    }
    const BuildEntry* e = findBuild(op.buildIndex);
    // The first call runs just the builder. A load with four steps thus takes five calls, and one
    // without steps can activate in its first.
    if (!op.scene) {
        op.scene = beginBuild(st, op.buildIndex, e, op.steps);
    } else if (op.nextStep < op.steps.size()) {
        CreationScope scope{Scene(op.scene->handle)};
        op.steps[op.nextStep++]();
    }
    // With four steps, two done give 0.45. A fully built scene shows 0.9 until it is activated.
    op.op->currentProgress = op.steps.empty() ? 0.9f : 0.9f * float(op.nextStep) / float(op.steps.size());
    if (op.nextStep < op.steps.size() || !op.op->activationAllowed) return;

    // Moved out and popped before any hook runs, so hooks and listeners see a queue without it.
    detail::SceneOperation done = std::move(op);
    st.asyncOps.pop_front();
    // The old scenes go only now, so they kept running while the new one was built.
    if (done.mode == LoadSceneMode::Single) unloadAllExcept(st, done.scene);
    done.op->currentProgress = 1.f;
    // Set before activation, so an awake() in the new scene sees the operation as done; the
    // completed event waits until the scene is awake.
    done.op->done = true;
    activate(st, done.scene, done.mode);
    done.op->completed.raise(*done.op);
}

void SceneManager::processPendingLoads() {
    auto& st = state();
    // Tests the queue anew each time round, so a load requested by an awake() or a listener in
    // this loop is carried out in the same frame.
    while (!st.syncLoads.empty()) {
        // Moved out first, because building may queue more loads and reallocate the vector.
        detail::SceneOperation op = std::move(st.syncLoads.front());
        st.syncLoads.erase(st.syncLoads.begin());
        const BuildEntry* e = findBuild(op.buildIndex);
        // The entry may have been unregistered since the request; the load is then dropped without
        // a message.
        if (!e) continue;
        // Unlike an asynchronous load, this unloads before building, so the builder does not find
        // the old scenes' objects.
        if (op.mode == LoadSceneMode::Single) unloadAllExcept(st, nullptr);
        detail::SceneData* s = buildNow(st, *e);
        activate(st, s, op.mode);
    }
}

Scene SceneManager::activeScene() {
    auto& st = state();
    return Scene(st.active ? st.active->handle : 0);
}

bool SceneManager::setActiveScene(Scene scene) {
    auto& st = state();
    detail::SceneData* s = st.find(scene.handle());
    if (!s || !s->live || s->persistent || s->asset) return false;
    setActive(st, s);
    return true;
}

int SceneManager::sceneCount() {
    return int(state().loadedOrder.size());
}

Scene SceneManager::sceneAt(int index) {
    auto& st = state();
    if (index < 0 || index >= int(st.loadedOrder.size())) return Scene();
    return Scene(st.loadedOrder[size_t(index)]->handle);
}

Scene SceneManager::getSceneByBuildIndex(int buildIndex) {
    // If a scene is loaded twice, the one loaded first is returned.
    for (auto* s : state().loadedOrder)
        if (s->buildIndex == buildIndex) return Scene(s->handle);
    return Scene();
}

Scene SceneManager::getSceneByName(std::string_view name) {
    for (auto* s : state().loadedOrder)
        if (s->name == name) return Scene(s->handle);
    return Scene();
}

Scene SceneManager::getSceneByPath(std::string_view path) {
    for (auto* s : state().loadedOrder)
        if (s->path == path) return Scene(s->handle);
    return Scene();
}

Scene SceneManager::createScene(std::string name) {
    auto& st = state();
    detail::SceneData* s = st.newScene(name, "", -1);
    // Live from the start, without a loaded event, and active only if no other scene is.
    s->live = true;
    st.loadedOrder.push_back(s);
    if (!st.active) setActive(st, s);
    return Scene(s->handle);
}

void SceneManager::dontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    auto& st = state();
    // The scene owns roots, not children, so for a child the whole tree above it moves along.
    GameObject* root = go->transform()->root()->gameObject();
    if (root != go)
        Log::warning("DontDestroyOnLoad only works for root GameObjects; keeping its root '" + root->name() +
                     "'");
    detail::SceneData* from = detail::ObjectAccess::sceneOf(root);
    if (from == st.persistent) return;
    // Has to be read before the move, since the persistent scene is live itself. A root from a
    // scene still being built is woken at the end instead of waiting for that scene.
    bool wasLive = detail::ObjectAccess::isLive(root);
    std::unique_ptr<GameObject> holder = from ? from->releaseRoot(root) : nullptr;
    if (!holder) return;
    st.persistent->addRoot(std::move(holder));
    detail::ObjectAccess::setScene(root, st.persistent);
    if (!wasLive) detail::ObjectAccess::activateLiveRecursive(root);
}

Scene SceneManager::persistentScene() {
    return Scene(state().persistent->handle);
}
Scene SceneManager::assetScene() {
    return Scene(state().assets->handle);
}

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
    return state().loaded;
}
Event<Scene>& SceneManager::sceneUnloaded() {
    return state().unloaded;
}
Event<Scene, Scene>& SceneManager::activeSceneChanged() {
    return state().activeChanged;
}

// Scene handle queries.

namespace {
detail::SceneData* dataOf(int handle) {
    // Without a runtime every handle counts as unknown, so a Scene kept past shutdown can still be
    // asked.
    return Runtime::exists() ? state().find(handle) : nullptr;
}
// name() and path() return references, so the answer for an unknown scene needs a string that
// outlives the call.
const std::string& emptyString() {
    static const std::string s;
    return s;
}
}  // namespace

bool Scene::isValid() const {
    return dataOf(sceneHandle) != nullptr;
}
bool Scene::isLoaded() const {
    detail::SceneData* s = dataOf(sceneHandle);
    return s && s->live;
}
const std::string& Scene::name() const {
    detail::SceneData* s = dataOf(sceneHandle);
    // The reference points into the record and ends with it; copy the name to keep it past an
    // unload.
    return s ? s->name : emptyString();
}
const std::string& Scene::path() const {
    detail::SceneData* s = dataOf(sceneHandle);
    return s ? s->path : emptyString();
}
int Scene::buildIndex() const {
    detail::SceneData* s = dataOf(sceneHandle);
    return s ? s->buildIndex : -1;
}
int Scene::rootCount() const {
    detail::SceneData* s = dataOf(sceneHandle);
    return s ? int(s->roots.size()) : 0;
}
// A copy of the list, so a caller may add or move roots while looping over it. The pointers do not
// own their objects and do not turn null when one is destroyed.
std::vector<GameObject*> Scene::rootGameObjects() const {
    std::vector<GameObject*> out;
    if (detail::SceneData* s = dataOf(sceneHandle))
        for (auto& r : s->roots) out.push_back(r.get());
    return out;
}

}  // namespace engine
