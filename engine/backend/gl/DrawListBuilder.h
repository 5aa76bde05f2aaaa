// DrawListBuilder: turns the scene data of engine/render and engine/ui into a DrawList.
//
// Cameras draw by depth into the whole screen. The first one clears the colour (the sky
// gradient when it clears to the skybox and RenderSettings has a Sky material, else its
// background colour) and the depth; later ones clear the depth only, so they draw over the
// earlier ones; clear flags Depth clear the depth only and Nothing clears nothing. Each
// camera draws the renderers on the layers of its culling mask that its frustum touches:
// opaque ones grouped by mesh (one instanced draw per mesh), outlines, then blended ones
// back to front, 3D text and particles. The overlay canvases follow, back to front.
//
// Sky materials read "_TopColor" (else "_Color"), "_HorizonColor", "_BottomColor" and
// "_Exponent"; glow materials pulse by "_BlendOffset" and "_SpeedMul" (1 when unset).
#pragma once

#include <memory>
#include <vector>

#include "engine/backend/gl/DrawList.h"
#include "engine/backend/gl/FontAtlas.h"
#include "engine/backend/gl/TextLayout.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine

namespace engine::gl {

class DrawListBuilder {
public:
    // Without a loaded font, text is left out.
    explicit DrawListBuilder(FontAtlas* font = nullptr) : font(font) {}

    // Fills `out` (reusing its storage) for a screen of width x height pixels.
    void build(DrawList& out, int width, int height);

private:
    struct Bin {
        // None: free for the next mesh.
        std::shared_ptr<const Mesh> mesh;
        std::vector<MeshInstance> instances;
    };
    struct Blended {
        float depth;
        const std::shared_ptr<const Mesh>* mesh;
        BlendMode blend;
        MeshInstance instance;
    };

    void buildCamera(const Camera& camera, bool isFirst, CameraPass& pass);
    void addMeshes(const Camera& camera, CameraPass& pass);
    void addOutlines(const Camera& camera, CameraPass& pass);
    void addTextMeshes(const Camera& camera, CameraPass& pass);
    void addParticles(const Camera& camera, CameraPass& pass);
    void buildUi(DrawList& out);
    Bin& binFor(const std::shared_ptr<const Mesh>& mesh);

    FontAtlas* font;
    TextBlock block;
    std::vector<Bin> bins;
    std::vector<Blended> blended;
    std::vector<ParticleInstance> additiveParticles;
};

}  // namespace engine::gl
