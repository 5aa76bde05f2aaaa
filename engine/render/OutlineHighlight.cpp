#include "engine/render/OutlineHighlight.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
std::vector<OutlineHighlight*> enabledOutlines;
ProcessState::Registrar resetOutlines([] { enabledOutlines.clear(); });
}  // namespace

const std::vector<OutlineHighlight*>& OutlineHighlight::allOutlines() {
    return enabledOutlines;
}

void OutlineHighlight::refresh() {
    outlined.clear();
    if (!gameObject()) return;
    for (MeshRenderer* r : gameObject()->getComponentsInChildren<MeshRenderer>(true))
        outlined.emplace_back(r);
}

void OutlineHighlight::onEnable() {
    enabledOutlines.push_back(this);
    refresh();
}

void OutlineHighlight::onDisable() {
    std::erase(enabledOutlines, this);
}

void OutlineHighlight::remapRefs(RefRemap& map) {
    map(outlined);
}

}  // namespace engine
