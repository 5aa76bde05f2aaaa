#include "engine/physics/CollisionDispatch.h"

#include <array>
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
    constexpr size_t kInline = 8;
    std::array<Ref<Behaviour>, kInline> inlineReceivers;
    std::vector<Ref<Behaviour>> moreReceivers;
    size_t count = 0;
    for (const auto& c : target.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b) continue;
        if (count < kInline) {
            inlineReceivers[count] = b;
        } else {
            moreReceivers.emplace_back(b);
        }
        ++count;
    }
    Ref<GameObject> guard(&target);
    for (size_t i = 0; i < count; ++i) {
        if (!guard || !target.activeInHierarchy() || target.isDestroying()) return;
        Behaviour* b = i < kInline ? inlineReceivers[i].get() : moreReceivers[i - kInline].get();
        if (!b || b->isDestroying()) continue;
        b->onCollisionEnter(collision);
    }
}

}  // namespace engine
