// Internal: the scene records behind Scene handles and SceneManager.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {
class GameObject;
}

namespace engine::detail {

struct SceneData {
    int handle = 0;
    int buildIndex = -1;
    std::string name;
    std::string path;
    std::vector<std::unique_ptr<GameObject>> roots;
    // Hooks run for objects of live scenes only.
    bool live = false;
    // The persistent and asset scenes have records like the others but stay out of loadedOrder,
    // and requests to unload or activate them are refused.
    bool persistent = false;
    bool asset = false;

    void addRoot(std::unique_ptr<GameObject> go, int index = -1);
    std::unique_ptr<GameObject> releaseRoot(GameObject* go);
    int rootIndex(const GameObject* go) const;
    // Destroys every root now, hooks included.
    void destroyRoots();
};

// A queued load or unload. Synchronous loads leave op empty and use just mode and buildIndex.
struct SceneOperation {
    enum class Kind { Load, Unload } kind = Kind::Load;
    LoadSceneMode mode = LoadSceneMode::Single;
    int buildIndex = -1;
    std::shared_ptr<AsyncOperation> op;
    // Null until the first advance, which runs the builder; from then on the scene is being built
    // but not live.
    SceneData* scene = nullptr;
    std::vector<std::function<void()>> steps;
    size_t nextStep = 0;
    // A handle, not a pointer, since the scene may be gone when its turn comes.
    int unloadHandle = 0;
};

struct SceneState {
    std::vector<std::unique_ptr<SceneData>> scenes;
    // Not owned, in loading order; the front one takes over when the active scene is unloaded.
    std::vector<SceneData*> loadedOrder;
    SceneData* active = nullptr;
    SceneData* persistent = nullptr;
    SceneData* assets = nullptr;
    // Set by CreationScope. Handles start at 1, so 0 means no override.
    int creationOverride = 0;
    int nextHandle = 1;
    std::deque<SceneOperation> asyncOps;
    std::vector<SceneOperation> syncLoads;
    Event<Scene, LoadSceneMode> loaded;
    Event<Scene> unloaded;
    Event<Scene, Scene> activeChanged;

    SceneData* find(int handle) const;
    SceneData* newScene(std::string name, std::string path, int buildIndex);
    SceneData* creationTarget() const;
};

// Lets the scene code reach the internals of game objects.
struct ObjectAccess {
    static void activateLiveRecursive(GameObject* go);
    static bool isLive(const GameObject* go);
    static SceneData* sceneOf(const GameObject* go);
    static void setScene(GameObject* go, SceneData* s);
};

}  // namespace engine::detail
