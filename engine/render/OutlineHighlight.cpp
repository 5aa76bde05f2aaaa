/*
 * Keeps the enabled outlines in a registry and gathers the mesh renderers each one surrounds. The
 * gathered list is reused until the object structure's version changes, so calling refresh() often
 * costs little.
 */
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
    uint64_t version = GameObject::structureVersion();
    if (collectedVersion == version && collectedVersion != 0) return;
    collectedVersion = version;
    outlined.clear();
    if (!gameObject()) return;
    gameObject()->forEachComponentInChildren<MeshRenderer>(true, [&](MeshRenderer* r) { outlined.emplace_back(r); });
}

void OutlineHighlight::onEnable() {
    enabledOutlines.add(this, registrySlot);
    // Zero defeats the early return in refresh(), so enabling gathers the list anew even if the
    // version has not moved.
    collectedVersion = 0;
    refresh();
}

void OutlineHighlight::onDisable() {
    enabledOutlines.remove(this, registrySlot);
}

void OutlineHighlight::remapRefs(RefRemap& map) {
    map(outlined);
}

}  // namespace engine
