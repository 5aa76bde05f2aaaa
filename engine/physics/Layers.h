// Layers: the 32 named physics layers and the matrix of which layers collide.
// Process settings: the game names its layers and sets the matrix at start.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    // Built-in layer that queries skip unless asked for by mask.
    static constexpr int kIgnoreRaycast = 2;
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);

    // Names a layer (an empty name clears it). Built in: 0 "Default", 1 "TransparentFX",
    // 2 "Ignore Raycast", 4 "Water", 5 "UI".
    static void define(int layer, std::string name);
    // The lowest layer with this name, or -1.
    static int nameToLayer(std::string_view name);
    // Empty for unnamed or out-of-range layers.
    static std::string layerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static uint32_t mask(std::initializer_list<std::string_view> names);

    // Every pair of layers collides until the game says otherwise; the matrix is symmetric.
    static void setCollision(int a, int b, bool collide);
    static bool collides(int a, int b);
    // The layers that `layer` collides with; 0 for out-of-range layers.
    static uint32_t collisionMask(int layer);

    // Increases with every change of the matrix, so the physics world knows to refilter.
    static uint32_t version();

    static bool isValid(int layer) { return layer >= 0 && layer < kCount; }
};

}  // namespace engine
