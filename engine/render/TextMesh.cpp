#include "engine/render/TextMesh.h"

#include "engine/core/ProcessState.h"

namespace engine {

namespace {
std::vector<TextMesh*> enabledTextMeshes;
ProcessState::Registrar resetTextMeshes([] { enabledTextMeshes.clear(); });
}  // namespace

const std::vector<TextMesh*>& TextMesh::allTextMeshes() {
    return enabledTextMeshes;
}

void TextMesh::onEnable() {
    enabledTextMeshes.push_back(this);
}
void TextMesh::onDisable() {
    std::erase(enabledTextMeshes, this);
}

}  // namespace engine
