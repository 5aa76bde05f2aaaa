#include "engine/physics/CollisionDispatch.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"

namespace engine {

Transform* Collision::transform() const {
    return gameObject ? gameObject->transform() : nullptr;
}

void CollisionDispatch::send(GameObject& target, const Collision& collision) {
    // Handlers may add or remove components: call the ones present now, while they live.
    std::vector<Ref<Behaviour>> receivers;
    for (const auto& c : target.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
    Ref<GameObject> guard(&target);
    for (const Ref<Behaviour>& r : receivers) {
        if (!guard || !target.activeInHierarchy() || target.isDestroying()) return;
        Behaviour* b = r.get();
        if (!b || b->isDestroying()) continue;
        b->onCollisionEnter(collision);
    }
}

}  // namespace engine
