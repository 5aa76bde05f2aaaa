/*
 * Plays particle effects by name and reuses their copies. awake() turns each child with a particle
 * system into a record that holds the hidden original and a pool of prewarmed copies. SetAt()
 * finds the record, which places and starts a copy; the handler on that copy polls its system and,
 * once it has died down, has the copy pooled or destroyed. Records belong to the manager, so a
 * copy that outlives it destroys itself.
 */
#include "game/army/VFXManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace game {

namespace {
engine::ProcessState::Registrar resetManager([] { VFXManager::current = nullptr; });

// Stops and clears the effect with its children. A system at rest has nothing to stop or
// clear, so a finished or fresh copy is left as it is.
void stopAndClear(engine::ParticleSystem* ps, bool withChildren) {
    if (!ps || !ps->isAlive(withChildren)) return;
    ps->stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    ps->clear(true);
}
}  // namespace

VFXManagerVFX::VFXManagerVFX(engine::GameObject* child, VFXManager* manager) {
    vfxBaseObj = child;
    vfxBasePs = child->getComponentInChildren<engine::ParticleSystem>(true);
    child->setActive(false);
    // Sits on the original so that instantiate() gives each copy its own handler; setAt() then
    // fills in mainObj, usePool and the callback.
    auto* handler = child->addComponent<VFXManagerPSHandler>();
    handler->ps = vfxBasePs;
    handler->isWatchingChildren = child->getComponentsInChildren<engine::ParticleSystem>(true).size() > 1;
    handler->vfxManagerVFX = this;
    handler->manager = manager;
    handler->endCallback = [this](VFXManagerPSHandler* h) { onCopyFinished(h); };
    vfxManagerPSHandler = handler;
}

engine::GameObject* VFXManagerVFX::setAt(engine::Vec3 pos, bool usePool) {
    engine::GameObject* base = vfxBaseObj.get();
    if (!base) return nullptr;
    engine::GameObject* copy = nullptr;
    if (usePool) {
        // Copies destroyed from outside leave empty entries behind; they are skipped.
        while (!pool.empty() && !copy) {
            copy = pool.front().get();
            pool.erase(pool.begin());
        }
        if (copy) {
            // Callers may have rescaled the copy on its last use, as Character::kill() does, so it
            // goes back to the original's rotation and size.
            copy->transform()->setLocalRotation(base->transform()->localRotation());
            copy->transform()->setLocalScale(base->transform()->localScale());
        }
    }
    if (!copy) copy = engine::Object::instantiate(base);
    // Activation runs the handler's onEnable(), which puts off the first check, so the effect
    // isn't taken for finished before it plays.
    copy->setActive(true);
    copy->transform()->setPosition(pos);
    if (auto* handler = copy->getComponentInChildren<VFXManagerPSHandler>(true)) {
        handler->mainObj = copy;
        handler->endCallback = [this](VFXManagerPSHandler* h) { onCopyFinished(h); };
        handler->usePool = usePool;
        if (engine::ParticleSystem* ps = handler->ps.get()) {
            stopAndClear(ps, handler->isWatchingChildren);
            ps->play(true);
        }
    }
    return copy;
}

void VFXManagerVFX::onCopyFinished(VFXManagerPSHandler* handler) {
    if (!handler->usePool) {
        engine::Object::destroy(handler->mainObj.get());
        return;
    }
    // Hidden so that its update() stops; otherwise the next check would put the same copy in the
    // pool again.
    handler->gameObject()->setActive(false);
    stopAndClear(handler->ps.get(), handler->isWatchingChildren);
    if (handler->mainObj) pool.push_back(handler->mainObj);
}

void VFXManagerVFX::prewarm(int count) {
    engine::GameObject* base = vfxBaseObj.get();
    if (!base || count <= 0) return;
    pool.reserve(pool.size() + size_t(count));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = engine::Object::instantiate(base);
        for (engine::ParticleSystem* ps : copy->getComponentsInChildren<engine::ParticleSystem>(true)) {
            // The first full burst happens here, during awake(), and not in play; clearing leaves
            // the copy empty.
            ps->emit(ps->maxParticles);
            ps->clear(false);
        }
        pool.emplace_back(copy);
    }
}

void VFXManagerPSHandler::onEnable() {
    nextCheck = engine::Time::time() + kCheckInterval;
}

void VFXManagerPSHandler::update() {
    engine::ParticleSystem* system = ps.get();
    if (!system || engine::Time::time() < nextCheck) return;
    nextCheck = engine::Time::time() + kCheckInterval;
    if (system->isAlive(isWatchingChildren)) return;
    // The callback captures a bare pointer to a record the manager owns, so it may run only while
    // the manager exists.
    if (manager && endCallback) {
        endCallback(this);
    } else if (!manager) {
        // The effect's record went with its manager: nothing takes the copy back.
        engine::Object::destroy(mainObj ? mainObj.get() : gameObject());
    }
}

void VFXManagerPSHandler::remapRefs(engine::RefRemap& map) {
    // Points a copy's handler at the copy's own object and system. manager is left alone, as all
    // copies share it.
    map(mainObj);
    map(ps);
}

engine::GameObject* VFXManager::SetAt(const std::string& id, engine::Vec3 pos, bool usePool) {
    VFXManager* m = current.get();
    if (!m) return nullptr;
    auto it = m->vfxsData.find(id);
    if (it == m->vfxsData.end()) return nullptr;
    return it->second->setAt(pos, usePool);
}

engine::GameObject* VFXManager::SetAt(const std::string& id, engine::Vec3 pos) {
    return SetAt(id, pos, false);
}

engine::GameObject* VFXManager::SetWithPoolAt(const std::string& id, engine::Vec3 pos) {
    return SetAt(id, pos, true);
}

void VFXManager::awake() {
    current = this;
    engine::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* child = t->child(i)->gameObject();
        if (!child->getComponentInChildren<engine::ParticleSystem>(true)) continue;
        if (vfxsData.contains(child->name())) continue;
        // Held by shared_ptr, so its address stays fixed for the callbacks that capture it. With
        // equal child names the first one wins.
        auto fx = std::make_shared<VFXManagerVFX>(child, this);
        fx->prewarm(poolPrewarm);
        vfxsData.emplace(child->name(), std::move(fx));
    }
}

}  // namespace game
