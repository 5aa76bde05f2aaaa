// GpuMeshCache: the vertex arrays of the meshes the renderer has drawn. A mesh is uploaded
// on first use and again when its vertex or index count changes; entries of meshes that no
// longer exist are freed by collect().
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace engine::gl {

struct GpuMesh {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
};

class GpuMeshCache {
public:
    // The first vertex attribute locations that take per-instance data (six vec4s).
    static constexpr unsigned kInstanceAttribute = 3;
    // The vertex colour's location, after the instance data.
    static constexpr unsigned kColorAttribute = kInstanceAttribute + 6;

    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    const GpuMesh& get(const std::shared_ptr<const Mesh>& mesh);
    // Frees the entries whose meshes were destroyed.
    void collect();

private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        size_t vertexCount = 0;
        size_t indexCount = 0;
        GpuMesh gpu;
    };
    static void upload(const Mesh& mesh, Entry& entry);
    static void release(Entry& entry);

    std::unordered_map<const Mesh*, Entry> entries;
};

}  // namespace engine::gl
