#include "engine/physics/CollisionDispatch.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"

namespace engine {

namespace {
// Receiver lists keep their storage between calls; it holds no Refs outside a call.
std::vector<Ref<Behaviour>> spareReceivers = [] {
    std::vector<Ref<Behaviour>> list;
    list.reserve(16);
    return list;
}();
}  // namespace

Transform* Collision::transform() const {
    return gameObject ? gameObject->transform() : nullptr;
}

void CollisionDispatch::send(GameObject& target, const Collision& collision) {
    // Handlers may add or remove components: call the ones present now, while they live.
    // The spare list is taken for the call, so a send nested in a handler builds its own.
    std::vector<Ref<Behaviour>> receivers = std::move(spareReceivers);
    receivers.clear();
    for (const auto& c : target.components())
        if (auto* b = c->asBehaviour()) receivers.emplace_back(b);
    Ref<GameObject> guard(&target);
    for (const Ref<Behaviour>& ref : receivers) {
        if (!guard || !target.activeInHierarchy() || target.isDestroying()) break;
        Behaviour* b = ref.get();
        if (!b || b->isDestroying()) continue;
        b->onCollisionEnter(collision);
    }
    receivers.clear();
    spareReceivers = std::move(receivers);
}

}  // namespace engine
