// Light: a directional light shining along its transform's forward (+z) direction.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/OrderedRegistry.h"
#include "engine/math/Math.h"

namespace engine {

class Light : public Cloneable<Light> {
public:
    Light() { ticks = false; }

    // Every enabled light, in the order they were enabled.
    static const std::vector<Light*>& allLights();

    Color color() const { return lightColor; }
    void setColor(Color c) { lightColor = c; }
    float intensity() const { return lightIntensity; }
    void setIntensity(float value) { lightIntensity = value; }
    // The world direction the light travels in.
    Vec3 direction() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    // Its place among the enabled ones.
    RegistrySlot registrySlot;
    Color lightColor = Color::white();
    float lightIntensity = 1.f;
};

}  // namespace engine
