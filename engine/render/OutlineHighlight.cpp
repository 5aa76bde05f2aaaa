#include "engine/render/OutlineHighlight.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

void OutlineHighlight::refresh() {
    collected.clear();
    if (!gameObject()) return;
    for (Renderer* r : gameObject()->getComponentsInChildren<Renderer>(false))
        if (r->enabled()) collected.emplace_back(r);
}

void OutlineHighlight::remapRefs(RefRemap& map) {
    map(collected);
}

}  // namespace engine
