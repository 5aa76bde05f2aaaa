#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const {
    return owner ? owner->transform() : nullptr;
}

const std::string& Component::name() const {
    static const std::string none;
    return owner ? owner->name() : none;
}

}  // namespace engine
