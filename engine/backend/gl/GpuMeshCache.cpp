/*
 * Keeps GL buffers for meshes, keyed by the address of the mesh. get() returns the entry for
 * drawing and uploads first when it is new or out of date, while collect() frees the entries whose
 * mesh has died. The entries hold weak pointers, so the cache does not keep a mesh alive.
 * Uploading, collecting and destroying all need the GL context current.
 */
#include "engine/backend/gl/GpuMeshCache.h"

#include "engine/backend/gl/GlApi.h"

#include <vector>

namespace engine::gl {

GpuMeshCache::~GpuMeshCache() {
    for (auto& [key, entry] : entries) release(entry);
}

const GpuMesh& GpuMeshCache::get(const std::shared_ptr<const Mesh>& mesh) {
    // Creates an empty entry on first sight, whose vertex array 0 triggers the upload below.
    // `mesh` must not be null. The returned reference stays good until collect() erases the entry.
    Entry& entry = entries[mesh.get()];
    // The same address may be a new mesh after the old one died.
    bool isStale = entry.mesh.owner_before(mesh) || mesh.owner_before(entry.mesh) || entry.mesh.expired();
    if (entry.gpu.vertexArray == 0 || isStale || entry.vertexCount != mesh->positions.size() ||
        entry.indexCount != mesh->indices.size()) {
        entry.mesh = mesh;
        upload(*mesh, entry);
    }
    return entry.gpu;
}

void GpuMeshCache::collect() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.mesh.expired()) {
            release(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuMeshCache::upload(const Mesh& mesh, Entry& entry) {
    GpuMesh& g = entry.gpu;
    // A repeated upload reuses the GL objects and only replaces their contents.
    if (g.vertexArray == 0) {
        glGenVertexArrays(1, &g.vertexArray);
        glGenBuffers(1, &g.vertexBuffer);
        glGenBuffers(1, &g.indexBuffer);
    }
    // Vertex colours only where the mesh has them; other meshes read the renderer's constant white.
    const bool hasColors = !mesh.colors.empty();
    // Position 3, normal 3 and uv 2 make 8 floats, a stride of 32 bytes; a colour adds 4 and makes
    // it 48.
    const size_t floats = hasColors ? 12 : 8;
    std::vector<float> data;
    data.reserve(mesh.positions.size() * floats);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        // Lists shorter than the positions are filled up, so that each vertex has the same layout.
        Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0.f, 1.f, 0.f);
        Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.f);
        const Vec3& p = mesh.positions[i];
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        if (!hasColors) continue;
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
        data.insert(data.end(), {c.r, c.g, c.b, c.a});
    }
    // Must be bound before the index buffer, because that binding is stored in the vertex array.
    glBindVertexArray(g.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = GLsizei(floats * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    if (hasColors) {
        glEnableVertexAttribArray(kColorAttribute);
        glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(8 * sizeof(float)));
    } else {
        // The array may have had colours in an earlier upload.
        glDisableVertexAttribArray(kColorAttribute);
    }
    // Enabled here without pointers; drawInstanced() in the renderer sets those before each draw.
    for (unsigned a = kInstanceAttribute; a < kInstanceAttribute + 6; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    entry.vertexCount = mesh.positions.size();
    entry.indexCount = mesh.indices.size();
    g.indexCount = int(mesh.indices.size());
}

void GpuMeshCache::release(Entry& entry) {
    GpuMesh& g = entry.gpu;
    if (g.vertexArray) glDeleteVertexArrays(1, &g.vertexArray);
    if (g.vertexBuffer) glDeleteBuffers(1, &g.vertexBuffer);
    if (g.indexBuffer) glDeleteBuffers(1, &g.indexBuffer);
    // Zeroed names make a second release do nothing.
    g = {};
}

}  // namespace engine::gl
