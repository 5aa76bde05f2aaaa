/*
 * Keeps the enabled lights in an ordered registry that onEnable and onDisable maintain, and reads
 * a light's direction from its transform at each call, so turning the object turns the light.
 */
#include "engine/render/Light.h"

#include "engine/core/OrderedRegistry.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
OrderedRegistry<Light> enabledLights;
ProcessState::Registrar resetLights([] { enabledLights.clear(); });
}  // namespace

const std::vector<Light*>& Light::allLights() {
    return enabledLights.list();
}

Vec3 Light::direction() const {
    return transform()->forward();
}

void Light::onEnable() {
    enabledLights.add(this, registrySlot);
}
void Light::onDisable() {
    enabledLights.remove(this, registrySlot);
}

}  // namespace engine
