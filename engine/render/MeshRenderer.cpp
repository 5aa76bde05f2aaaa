/*
 * Keeps the enabled mesh renderers in an ordered registry and computes their world bounds. The box
 * comes from the mesh's stored bounds and the current transform at each call, so it follows
 * movement, but changed vertices count only after Mesh::recalculateBounds().
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/OrderedRegistry.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
OrderedRegistry<MeshRenderer> enabledRenderers;
ProcessState::Registrar resetRenderers([] { enabledRenderers.clear(); });
}  // namespace

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> m, std::shared_ptr<Material> material)
    : meshData(std::move(m)) {
    setSharedMaterial(std::move(material));
}

const std::vector<MeshRenderer*>& MeshRenderer::allMeshRenderers() {
    return enabledRenderers.list();
}

Bounds MeshRenderer::bounds() const {
    const Transform* t = transform();
    if (!meshData) return {t ? t->position() : Vec3(0.f), Vec3(0.f)};
    return meshData->bounds.transformed(t->localToWorldMatrix());
}

void MeshRenderer::onEnable() {
    enabledRenderers.add(this, registrySlot);
}
void MeshRenderer::onDisable() {
    enabledRenderers.remove(this, registrySlot);
}

}  // namespace engine
