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

class VFXManager;
class VFXManagerPSHandler;

// One effect: its template child, its particle system, its watcher and its pool.
class VFXManagerVFX {
public:
    engine::Ref<engine::GameObject> vfxBaseObj;
    engine::Ref<engine::ParticleSystem> vfxBasePs;
    engine::Ref<VFXManagerPSHandler> vfxManagerPSHandler;
    // Finished copies ready for reuse, oldest first.
    std::vector<engine::Ref<engine::GameObject>> pool;

    // Takes `child` as the template: deactivates it and adds the watcher.
    VFXManagerVFX(engine::GameObject* child, VFXManager* manager);
    // Plays one copy at `pos` (world) and returns it.
    engine::GameObject* setAt(engine::Vec3 pos, bool usePool);
    engine::GameObject* setAt(engine::Vec3 pos) { return setAt(pos, false); }
    // The completion handler: a finished copy is destroyed or parked in the pool.
    void onCopyFinished(VFXManagerPSHandler* handler);
    // Parks `count` fresh copies in the pool, their particle buffers already grown, so that the
    // first bursts of a fight make no new objects.
    void prewarm(int count);
};

// Watches a playing copy and reports when its particles have died out.
class VFXManagerPSHandler : public engine::Cloneable<VFXManagerPSHandler> {
public:
    // Seconds between two looks at the particle system.
    static constexpr float kCheckInterval = 0.5f;

    engine::Ref<engine::GameObject> mainObj;
    engine::Ref<engine::ParticleSystem> ps;
    std::function<void(VFXManagerPSHandler*)> endCallback;
    // The effect record; valid while `manager` exists.
    VFXManagerVFX* vfxManagerVFX = nullptr;
    bool usePool = false;
    // More particle systems below `ps`: only then do the looks include children.
    bool isWatchingChildren = false;
    // The manager that owns the effect record.
    engine::Ref<VFXManager> manager;

protected:
    void onEnable() override;
    void update() override;
    void remapRefs(engine::RefRemap& map) override;

private:
    // Game time of the next look; the stepped watch runs from every activation.
    float nextCheck = 0.f;
};

class VFXManager : public engine::Cloneable<VFXManager> {
public:
    static inline engine::Ref<VFXManager> current;
    // Copies of every effect made at creation and parked in its pool; 0 fills pools on demand.
    int32_t poolPrewarm = 0;
    std::map<std::string, std::shared_ptr<VFXManagerVFX>, std::less<>> vfxsData;

    // The playing copy, or null without a manager or for an unknown id.
    static engine::GameObject* SetAt(const std::string& id, engine::Vec3 pos, bool usePool);
    static engine::GameObject* SetAt(const std::string& id, engine::Vec3 pos);
    static engine::GameObject* SetWithPoolAt(const std::string& id, engine::Vec3 pos);

protected:
    void awake() override;
};

}  // namespace game
