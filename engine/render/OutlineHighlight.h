// OutlineHighlight: draws a coloured outline around the union of the mesh renderers below
// its object (itself included), so that a group of tiles reads as one highlighted area.
// The renderers are collected when it is enabled, and again at a refresh() once components or
// children anywhere have come or gone since (GameObject::structureVersion()); the window
// backend draws the outline over the scene, `width` screen pixels wide.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/OrderedRegistry.h"
#include "engine/math/Math.h"

namespace engine {

class MeshRenderer;

class OutlineHighlight : public Cloneable<OutlineHighlight> {
public:
    OutlineHighlight() { ticks = false; }

    // Every enabled outline of an active object, in the order they were enabled.
    static const std::vector<OutlineHighlight*>& allOutlines();

    Color color{1.f, 0.84f, 0.25f, 1.f};
    // In pixels of a 1080 pixels wide screen, scaled with the screen's width like the
    // overlay canvases.
    float width = 6.f;

    // Collects again the mesh renderers below the object, inactive ones included (they
    // are drawn only while active and enabled), unless nothing could have changed them.
    void refresh();
    const std::vector<Ref<MeshRenderer>>& renderers() const { return outlined; }

protected:
    void onEnable() override;
    void onDisable() override;
    void remapRefs(RefRemap& map) override;

private:
    // Its place among the enabled ones.
    RegistrySlot registrySlot;
    std::vector<Ref<MeshRenderer>> outlined;
    // GameObject::structureVersion() when `outlined` was gathered; 0: never (or a copy).
    uint64_t collectedVersion = 0;
};

}  // namespace engine
