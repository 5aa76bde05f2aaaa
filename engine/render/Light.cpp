#include "engine/render/Light.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
std::vector<Light*> enabledLights;
ProcessState::Registrar resetLights([] { enabledLights.clear(); });
}  // namespace

const std::vector<Light*>& Light::allLights() {
    return enabledLights;
}

Vec3 Light::direction() const {
    return transform()->forward();
}

void Light::onEnable() {
    enabledLights.push_back(this);
}
void Light::onDisable() {
    std::erase(enabledLights, this);
}

}  // namespace engine
