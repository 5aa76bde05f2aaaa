#include "engine/render/OutlineHighlight.h"

#include "engine/core/GameObject.h"
#include "engine/core/OrderedRegistry.h"
#include "engine/core/ProcessState.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
OrderedRegistry<OutlineHighlight> enabledOutlines;
ProcessState::Registrar resetOutlines([] { enabledOutlines.clear(); });
}  // namespace

const std::vector<OutlineHighlight*>& OutlineHighlight::allOutlines() {
    return enabledOutlines.list();
}

void OutlineHighlight::refresh() {
    outlined.clear();
    if (!gameObject()) return;
    for (MeshRenderer* r : gameObject()->getComponentsInChildren<MeshRenderer>(true))
        outlined.emplace_back(r);
}

void OutlineHighlight::onEnable() {
    enabledOutlines.add(this, registrySlot);
    refresh();
}

void OutlineHighlight::onDisable() {
    enabledOutlines.remove(this, registrySlot);
}

void OutlineHighlight::remapRefs(RefRemap& map) {
    map(outlined);
}

}  // namespace engine
