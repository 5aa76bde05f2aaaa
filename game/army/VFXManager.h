// VFXManager: plays one-shot particle effects by name at a world position, from copies of
// its child templates, optionally reusing finished copies from a pool.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class VFXManagerPSHandler;

// One effect: its template child, its particle system, its watcher and its pool.
class VFXManagerVFX {
public:
    engine::Ref<engine::GameObject> vfxBaseObj;
    engine::Ref<engine::ParticleSystem> vfxBasePs;
    engine::Ref<VFXManagerPSHandler> vfxManagerPSHandler;
    std::vector<engine::Ref<engine::GameObject>> pool;

    explicit VFXManagerVFX(engine::GameObject* child);
    engine::GameObject* setAt(engine::Vec3 pos, bool usePool);
    engine::GameObject* setAt(engine::Vec3 pos) { return setAt(pos, false); }
    void onCopyFinished(VFXManagerPSHandler* handler);
};

// Watches a playing copy and reports when its particles have died out.
class VFXManagerPSHandler : public engine::Cloneable<VFXManagerPSHandler> {
public:
    engine::Ref<engine::GameObject> mainObj;
    engine::Ref<engine::ParticleSystem> ps;
    std::function<void(VFXManagerPSHandler*)> endCallback;
    VFXManagerVFX* vfxManagerVFX = nullptr;
    bool usePool = false;

protected:
    void onEnable() override;
    void remapRefs(engine::RefRemap& map) override;

private:
    engine::Coroutine watch();
};

class VFXManager : public engine::Cloneable<VFXManager> {
public:
    static inline engine::Ref<VFXManager> current;
    std::map<std::string, std::shared_ptr<VFXManagerVFX>> vfxsData;

    static engine::GameObject* SetAt(const std::string& id, engine::Vec3 pos, bool usePool);
    static engine::GameObject* SetAt(const std::string& id, engine::Vec3 pos);
    static engine::GameObject* SetWithPoolAt(const std::string& id, engine::Vec3 pos);

protected:
    void awake() override;
};

}  // namespace game
