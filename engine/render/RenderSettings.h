// RenderSettings: the render state shared by every camera: the sky, the hemisphere
// ambient light and the fog. Process-wide; scene builders set it up.
#pragma once

#include <memory>

#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    // Drawn behind cameras that clear to the skybox; null draws their background colour.
    static const std::shared_ptr<Material>& skybox();
    static void setSkybox(std::shared_ptr<Material> material);

    // Hemisphere ambient: light from above, from the horizon and from below.
    static Color ambientSkyColor();
    static void setAmbientSkyColor(Color c);
    static Color ambientEquatorColor();
    static void setAmbientEquatorColor(Color c);
    static Color ambientGroundColor();
    static void setAmbientGroundColor(Color c);

    static bool fog();
    static void setFog(bool enabled);
    static Color fogColor();
    static void setFogColor(Color c);
    static FogMode fogMode();
    static void setFogMode(FogMode mode);
    // Used by the exponential modes.
    static float fogDensity();
    static void setFogDensity(float density);
    // Distances from the camera where linear fog starts and becomes full.
    static float fogStartDistance();
    static void setFogStartDistance(float distance);
    static float fogEndDistance();
    static void setFogEndDistance(float distance);

    // Back to the defaults of a new process.
    static void reset();
};

}  // namespace engine
