/*
 * Keeps the list of enabled text meshes: each adds itself in onEnable() and leaves in onDisable(),
 * passing its own registrySlot both times.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/OrderedRegistry.h"
#include "engine/core/ProcessState.h"

namespace engine {

namespace {
OrderedRegistry<TextMesh> enabledTextMeshes;
ProcessState::Registrar resetTextMeshes([] { enabledTextMeshes.clear(); });
}  // namespace

const std::vector<TextMesh*>& TextMesh::allTextMeshes() {
    return enabledTextMeshes.list();
}

void TextMesh::onEnable() {
    enabledTextMeshes.add(this, registrySlot);
}
void TextMesh::onDisable() {
    enabledTextMeshes.remove(this, registrySlot);
}

}  // namespace engine
