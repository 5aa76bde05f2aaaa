// OutlineHighlight: an outline drawn around every renderer below its object, in one colour
// and width. The backend draws it; the renderer list is collected by refresh(), so objects
// that show or hide parts of themselves call it when that changes.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

class Renderer;

class OutlineHighlight : public Cloneable<OutlineHighlight> {
public:
    OutlineHighlight() { ticks = false; }

    Color color() const { return outlineColor; }
    void setColor(Color c) { outlineColor = c; }
    // In screen pixels.
    float width() const { return outlineWidth; }
    void setWidth(float pixels) { outlineWidth = pixels; }

    // Re-collects the enabled renderers of active objects at and below this object.
    void refresh();
    // What the last refresh() found, in hierarchy order.
    const std::vector<Ref<Renderer>>& renderers() const { return collected; }

protected:
    void onEnable() override { refresh(); }
    void remapRefs(RefRemap& map) override;

private:
    Color outlineColor = Color::white();
    float outlineWidth = 4.f;
    std::vector<Ref<Renderer>> collected;
};

}  // namespace engine
