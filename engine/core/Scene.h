// Scene: a handle to a loaded (or loading) scene. Handles stay safe to hold after the
// scene is unloaded; they then report !isValid().
#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : sceneHandle(handle) {}

    bool isValid() const;
    bool isLoaded() const;
    const std::string& name() const;
    const std::string& path() const;
    int buildIndex() const;
    int handle() const { return sceneHandle; }
    int rootCount() const;
    std::vector<GameObject*> rootGameObjects() const;

    bool operator==(const Scene& o) const { return sceneHandle == o.sceneHandle; }

private:
    int sceneHandle = 0;
};

}  // namespace engine
