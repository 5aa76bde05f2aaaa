// Renderer: the base of components that draw something with a material and occupy a box
// in the world.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Behaviour {
public:
    Renderer() { ticks = false; }
    // A copy shares the original's material but owns none: its material() makes its own.
    Renderer(const Renderer& o);

    // The material as assigned, possibly shared with other renderers; may be null.
    const std::shared_ptr<Material>& sharedMaterial() const { return shared; }
    // Assigns a shared material; a copy made by material() before is dropped.
    void setSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own material: on first use a copy of the shared one (a white lit
    // material when there is none) replaces it, so changes touch this renderer only.
    const std::shared_ptr<Material>& material();
    // Makes `m` this renderer's own material without copying it.
    void setMaterial(std::shared_ptr<Material> m);
    // Whether material() has made (or setMaterial() given) this renderer's own material.
    bool hasOwnMaterial() const { return isOwnMaterial; }

    // World-space box around what this renderer draws.
    virtual Bounds bounds() const = 0;

private:
    std::shared_ptr<Material> shared;
    bool isOwnMaterial = false;
};

}  // namespace engine
