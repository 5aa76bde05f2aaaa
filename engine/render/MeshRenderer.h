// MeshRenderer: draws a mesh with a material at its transform.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/OrderedRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Cloneable<MeshRenderer, Renderer> {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<const Mesh> m, std::shared_ptr<Material> material = nullptr);

    // Every enabled mesh renderer of an active object, in the order they were enabled.
    static const std::vector<MeshRenderer*>& allMeshRenderers();

    const std::shared_ptr<const Mesh>& mesh() const { return meshData; }
    void setMesh(std::shared_ptr<const Mesh> m) { meshData = std::move(m); }

    // Level of detail: the mesh's coarser version (Mesh::lowDetail) is drawn instead while the
    // mesh stands less than this fraction of the screen's height tall in a camera. 0: never.
    float lodScreenHeight() const { return lowDetailBelow; }
    void setLodScreenHeight(float value) { lowDetailBelow = value; }

    // The mesh's box through the transform; without a mesh an empty box at the position.
    Bounds bounds() const override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::shared_ptr<const Mesh> meshData;
    float lowDetailBelow = 0.f;
    RegistrySlot registrySlot;
};

}  // namespace engine
