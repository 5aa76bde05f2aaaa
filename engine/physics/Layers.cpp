/*
 * Keeps the layer names and the collision matrix in one process-wide table, with one 32-bit mask
 * per layer. setCollision() writes both directions of a pair and raises the version only on a real
 * change, which tells the physics world when its filtering is out of date. Writes with a bad index
 * are logged and ignored, while lookups answer with an empty or negative result.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace engine {

namespace {

struct LayerTable {
    std::array<std::string, Layers::kCount> names;
    std::array<uint32_t, Layers::kCount> masks;
    uint32_t version = 0;

    LayerTable() {
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[Layers::kIgnoreRaycast] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        masks.fill(Layers::kAllLayers);
    }
};

// Built on first use, so static initialisers elsewhere can call Layers in any order.
LayerTable& table() {
    static LayerTable t;
    return t;
}

// The version keeps counting across resets so that a world never mistakes a fresh table for
// the one it last filtered with.
ProcessState::Registrar reset([] {
    // Saved first because the fresh table starts at version 0: a table at version 7 comes back as
    // 8.
    uint32_t v = table().version;
    table() = LayerTable();
    table().version = v + 1;
});

}  // namespace

void Layers::define(int layer, std::string name) {
    if (!isValid(layer)) {
        Log::error("Layer index out of range: " + std::to_string(layer));
        return;
    }
    table().names[size_t(layer)] = std::move(name);
}

int Layers::nameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (table().names[size_t(i)] == name) return i;
    return -1;
}

std::string Layers::layerToName(int layer) {
    return isValid(layer) ? table().names[size_t(layer)] : std::string();
}

uint32_t Layers::mask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    for (std::string_view n : names) {
        int layer = nameToLayer(n);
        if (layer >= 0) m |= 1u << layer;
    }
    return m;
}

void Layers::setCollision(int a, int b, bool collide) {
    if (!isValid(a) || !isValid(b)) {
        Log::error("Layer index out of range: " + std::to_string(isValid(a) ? b : a));
        return;
    }
    auto& masks = table().masks;
    // Both rows change together, so comparing row a alone is enough to detect a change; with a
    // equal to b both writes hit the same bit.
    uint32_t before = masks[size_t(a)];
    if (collide) {
        masks[size_t(a)] |= 1u << b;
        masks[size_t(b)] |= 1u << a;
    } else {
        masks[size_t(a)] &= ~(1u << b);
        masks[size_t(b)] &= ~(1u << a);
    }
    if (masks[size_t(a)] != before) ++table().version;
}

bool Layers::collides(int a, int b) {
    // Shifts row a so that bit b becomes the lowest one. The range checks come first, since a bad
    // index would overrun the table or the shift.
    return isValid(a) && isValid(b) && (table().masks[size_t(a)] >> b & 1u);
}

uint32_t Layers::collisionMask(int layer) {
    return isValid(layer) ? table().masks[size_t(layer)] : 0;
}

uint32_t Layers::version() {
    return table().version;
}

}  // namespace engine
