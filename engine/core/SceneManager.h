// SceneManager: scenes by build index, name and path, built by registered builder
// functions; single and additive loads, synchronous (done at the end of the frame) or
// asynchronous (built over several frames), unloads, the active scene and the
// persistent scene of objects kept across loads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// Handed to a scene builder: the builder splits its work into steps; an asynchronous
// load runs one step per frame, so its progress is honest.
class SceneBuild {
public:
    explicit SceneBuild(Scene s) : target(s) {}
    void step(std::function<void()> work) { steps.push_back(std::move(work)); }
    Scene scene() const { return target; }
    std::vector<std::function<void()>> takeSteps() { return std::move(steps); }

private:
    Scene target;
    std::vector<std::function<void()>> steps;
};

using SceneBuilder = std::function<void(SceneBuild&)>;

class SceneManager {
public:
    // Build settings: survive process resets, like a compiled game's scene list.
    static void registerScene(int buildIndex, std::string name, std::string path, SceneBuilder builder);
    static void clearRegisteredScenes();
    static int sceneCountInBuildSettings();
    // "" when no scene has that index.
    static std::string scenePathByBuildIndex(int buildIndex);

    // Loads at the end of the current frame.
    static void loadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void loadScene(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    // Builds over the following frames; null (with an error line) for an unknown scene.
    static std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view nameOrPath,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> unloadSceneAsync(Scene scene);
    static std::shared_ptr<AsyncOperation> unloadSceneAsync(int buildIndex);

    static Scene activeScene();
    static bool setActiveScene(Scene scene);
    // Loaded scenes in load order; the persistent scene is not counted.
    static int sceneCount();
    static Scene sceneAt(int index);
    static Scene getSceneByBuildIndex(int buildIndex);
    static Scene getSceneByName(std::string_view name);
    static Scene getSceneByPath(std::string_view path);
    // An empty loaded scene, made active when it is the only one.
    static Scene createScene(std::string name);

    // Moves the object's root into the persistent scene, which no single load replaces.
    static void dontDestroyOnLoad(GameObject* go);
    static Scene persistentScene();
    // Holds the asset library's templates: objects there never run hooks.
    static Scene assetScene();
    // While alive, new root objects go into `scene` instead of the active scene.
    class CreationScope {
    public:
        explicit CreationScope(Scene scene);
        ~CreationScope();
        CreationScope(const CreationScope&) = delete;
        CreationScope& operator=(const CreationScope&) = delete;

    private:
        int previous;
    };

    // Raised after the new scene's objects ran awake()/onEnable(), before their start().
    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();
    static Event<Scene, Scene>& activeSceneChanged();

    // Frame steps, called by the runtime.
    static void advanceAsyncOperations();
    static void processPendingLoads();
};

}  // namespace engine
