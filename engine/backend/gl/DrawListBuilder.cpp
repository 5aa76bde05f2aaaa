/*
 * Each frame, build resizes the list's camera passes, fills one per camera and then writes the
 * canvas vertices. Within a pass the matrices come first, because the steps that add meshes,
 * outlines, text and particles read them back from the pass for culling, depth and facing. Meshes,
 * outlines and blended items all append to one instance array, and their batches refer to it by
 * first index and count, so instances may only be added at its end. The bins, the text block and
 * the sorting lists are scratch storage kept between calls to save allocations, which makes one
 * builder unfit for overlapping builds.
 */
#include "engine/backend/gl/DrawListBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OutlineHighlight.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::gl {

namespace {

// The share of a particle's life over which it fades out, so that it does not pop.
constexpr float kParticleFade = 0.25f;
// Outline widths are given for a screen this many pixels wide.
constexpr float kReferenceWidth = 1080.f;

Vec3 rgb(Color c) {
    return {c.r, c.g, c.b};
}

// Layers outside 0 to 31 match no mask; the range test also keeps the shift below 32, past which
// it is undefined. With mask 8, layer 3 gives 8 >> 3 = 1 and passes, while layer 2 gives 2, whose
// low bit is clear.
bool isOnLayers(uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && ((mask >> uint32_t(layer)) & 1u) != 0;
}

// The six planes of a view-projection matrix in world space, with normals pointing inwards, so
// that a point inside has a non-negative distance to each plane.
struct Frustum {
    std::array<Vec4, 6> planes;

    explicit Frustum(const Mat4& viewProjection) {
        // GLM matrices are indexed by column first, so a row has to be gathered from the four
        // columns.
        auto row = [&](int i) {
            return Vec4(viewProjection[0][i], viewProjection[1][i], viewProjection[2][i],
                        viewProjection[3][i]);
        };
        Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        // Clip space keeps -w <= x <= w, and likewise for y and z. Each bound becomes the sum or
        // difference of the last row and that axis's row.
        planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        // Dividing by the normal's length turns plane values into world distances, which can then
        // be compared with a radius. The lower limit avoids a division by zero for a degenerate
        // matrix.
        for (Vec4& p : planes) p /= std::max(glm::length(Vec3(p)), 1e-12f);
    }

    // Rejects a sphere only when it lies wholly behind one plane. The test errs towards drawing: a
    // sphere just outside a corner can still pass, but one that reaches into the frustum is not
    // dropped.
    bool touchesSphere(const Vec3& centre, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// Whether the mesh's bounds under `model` reach into the frustum.
bool isVisible(const Frustum& frustum, const Mesh& mesh, const Mat4& model) {
    Vec3 centre = math::transformPoint(model, mesh.bounds.center);
    // The largest axis scale keeps the sphere around the box under uneven scaling. Extents of (1,
    // 2, 2) have length 3, and axis scales of 1, 2 and 1 then give a radius of 6.
    float scale =
        std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    return frustum.touchesSphere(centre, glm::length(mesh.bounds.extents) * scale);
}

// What a material contributes to an instance. In params, x carries the shading mode as a number, y
// and z the glow's offset and speed, and w a mark that addMeshes sets for glowing quads.
struct Look {
    Shading shading = Shading::Lit;
    BlendMode blend = BlendMode::Opaque;
    Vec4 color{1.f};
    Vec4 params{0.f};
};

// Without a material the result is the default opaque, lit white, with params left at zero.
Look lookOf(const Material* material) {
    Look look;
    if (!material) return look;
    Color c = material->color();
    look.color = c.toVec4();
    switch (material->kind()) {
        case MaterialKind::Lit:
            break;
        case MaterialKind::Unlit:
        case MaterialKind::Sky:
            look.shading = Shading::Unlit;
            break;
        case MaterialKind::Glow:
            look.shading = Shading::Glow;
            look.blend = BlendMode::Additive;
            look.params.y = material->getFloat("_BlendOffset");
            look.params.z = material->hasProperty("_SpeedMul") ? material->getFloat("_SpeedMul") : 1.f;
            break;
    }
    // A see-through colour moves an opaque look to alpha blending, and so into the depth-sorted
    // list. Glow is additive by now and stays so whatever its alpha.
    if (look.blend == BlendMode::Opaque && c.a < 0.999f) look.blend = BlendMode::Alpha;
    look.params.x = float(static_cast<int>(look.shading));
    return look;
}

// Each missing colour is derived from the one above it, so the order of the assignments matters. A
// top channel of 0.2 gives a horizon of 0.2 * 0.55 + 0.45 = 0.56 and a bottom of 0.56 * 0.85 =
// 0.476.
SkyGradient skyOf(const Material& m) {
    SkyGradient sky;
    Color top = m.hasProperty("_TopColor") ? m.getColor("_TopColor") : m.color();
    sky.top = rgb(top);
    sky.horizon = m.hasProperty("_HorizonColor") ? rgb(m.getColor("_HorizonColor"))
                                                 : glm::mix(sky.top, Vec3(1.f), 0.45f);
    sky.bottom = m.hasProperty("_BottomColor") ? rgb(m.getColor("_BottomColor")) : sky.horizon * 0.85f;
    sky.exponent = m.hasProperty("_Exponent") ? std::max(0.05f, m.getFloat("_Exponent")) : 1.f;
    return sky;
}

// Writes a glyph as two unindexed triangles that share the diagonal from the first corner to the
// third. Positions must arrive in the same corner order as the texture coordinates below, or the
// glyph is twisted.
void pushQuad(std::vector<TextVertex>& out, const std::array<Vec3, 4>& p, const GlyphQuad& q,
              const Vec4& color, const Vec4& outline, float outlineEdge) {
    // Corners: min-min, min-max, max-max, max-min.
    TextVertex a{p[0], {q.uvMin.x, q.uvMin.y}, color, outline, outlineEdge};
    TextVertex b{p[1], {q.uvMin.x, q.uvMax.y}, color, outline, outlineEdge};
    TextVertex c{p[2], {q.uvMax.x, q.uvMax.y}, color, outline, outlineEdge};
    TextVertex d{p[3], {q.uvMax.x, q.uvMin.y}, color, outline, outlineEdge};
    out.insert(out.end(), {a, b, c, a, c, d});
}

// The distance-field value at `share` of a line height outside the glyph's edge: the field
// falls by kOnEdge / kPadding per baked pixel, and a line is kBakeHeight pixels high.
float outlineEdgeFor(float share) {
    // Both constants restate FontAtlas.cpp's on-edge value of 128 as a share of 255, so they have
    // to change together with it.
    constexpr float kGlyphEdge = 128.f / 255.f;
    constexpr float kPerLine = FontAtlas::kBakeHeight * (128.f / float(FontAtlas::kPadding)) / 255.f;
    // kPerLine is about 4.016, so a share of 0.05 gives 0.502 - 0.201 = 0.301. The cap of 0.12 is
    // 4.8 baked pixels, just inside the padding of 5, and lands right above the floor of 0.02.
    return std::max(kGlyphEdge - std::clamp(share, 0.f, 0.12f) * kPerLine, 0.02f);
}

// Each vertex carries its position inside the shape and the shape's half size beside its screen
// position, so the outline can be worked out per pixel. In `shape`, x is the corner radius in
// pixels and y the UiShape as a number.
void pushUiQuad(std::vector<UiVertex>& out, const std::array<Vec2, 4>& p, const std::array<Vec2, 4>& local,
                const std::array<Vec2, 4>& uv, Vec2 halfSize, const Vec4& color, const Vec4& shape) {
    UiVertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {p[size_t(i)], local[size_t(i)], halfSize, uv[size_t(i)], color, shape};
    out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

}  // namespace

void DrawListBuilder::build(DrawList& out, int width, int height) {
    // At least one pixel each way, so that a zero-sized window cannot lead to a division by zero
    // in an aspect ratio.
    out.width = std::max(1, width);
    out.height = std::max(1, height);
    out.time = Time::time();
    std::vector<Camera*> cameras = Camera::allCameras();
    // Resizing rather than clearing keeps the passes that already exist, along with the capacity
    // of their vectors. With no cameras only the canvases are drawn.
    out.cameras.resize(cameras.size());
    for (size_t i = 0; i < cameras.size(); ++i) buildCamera(*cameras[i], i == 0, out.cameras[i]);
    buildUi(out);
}

void DrawListBuilder::buildCamera(const Camera& camera, bool isFirst, CameraPass& pass) {
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    pass.position = camera.transform()->position();

    CameraClearFlags flags = camera.clearFlags();
    pass.isClearingDepth = flags != CameraClearFlags::Nothing;
    // Only the first camera may clear the colour; a later one doing so would wipe what the earlier
    // ones drew.
    pass.isClearingColor =
        isFirst && (flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor);
    pass.clearColor = camera.backgroundColor();
    const std::shared_ptr<Material>& skybox = RenderSettings::skybox();
    pass.isDrawingSky = pass.isClearingColor && flags == CameraClearFlags::Skybox && skybox &&
                        skybox->kind() == MaterialKind::Sky;
    // A skybox material of another kind has no gradient to draw, so its plain colour replaces the
    // camera's background.
    if (pass.isClearingColor && flags == CameraClearFlags::Skybox && skybox && !pass.isDrawingSky)
        pass.clearColor = skybox->color();
    if (pass.isDrawingSky) pass.sky = skyOf(*skybox);

    pass.lighting.ambientSky = rgb(RenderSettings::ambientSkyColor());
    pass.lighting.ambientEquator = rgb(RenderSettings::ambientEquatorColor());
    pass.lighting.ambientGround = rgb(RenderSettings::ambientGroundColor());
    const std::vector<Light*>& lights = Light::allLights();
    // Only the first light in the list counts. Without lights the colour is black, which leaves
    // the ambient terms to light the scene.
    if (!lights.empty()) {
        pass.lighting.lightDirection = math::normalized(lights.front()->direction());
        pass.lighting.lightColor = rgb(lights.front()->color()) * lights.front()->intensity();
    } else {
        pass.lighting.lightColor = Vec3(0.f);
    }
    // Mode 0 means no fog, and the other fog fields then keep whatever an earlier frame left in
    // them.
    pass.fog.mode = 0;
    if (RenderSettings::fog()) {
        switch (RenderSettings::fogMode()) {
            case FogMode::Linear:
                pass.fog.mode = 1;
                break;
            case FogMode::Exponential:
                pass.fog.mode = 2;
                break;
            case FogMode::ExponentialSquared:
                pass.fog.mode = 3;
                break;
        }
        pass.fog.color = rgb(RenderSettings::fogColor());
        pass.fog.density = RenderSettings::fogDensity();
        pass.fog.start = RenderSettings::fogStartDistance();
        pass.fog.end = RenderSettings::fogEndDistance();
    }

    // The pass is reused from frame to frame, so its lists are emptied here, before the steps
    // below append to them.
    pass.instances.clear();
    pass.opaque.clear();
    pass.outlines.clear();
    pass.transparent.clear();
    pass.text.clear();
    pass.labels.clear();
    pass.particles.clear();
    pass.particleBatches.clear();
    addMeshes(camera, pass);
    addOutlines(camera, pass);
    addTextMeshes(camera, pass);
    addParticles(camera, pass);
}

// Looks for the bin that holds this mesh, then for a free one, and adds a bin only when both fail.
// The reference points into `bins` and may dangle after the next call, so callers push their
// instance at once and do not keep it.
DrawListBuilder::Bin& DrawListBuilder::binFor(const std::shared_ptr<const Mesh>& mesh) {
    for (Bin& b : bins)
        if (b.mesh == mesh) return b;
    // A bin left empty last frame takes the mesh, keeping its instance storage.
    for (Bin& b : bins) {
        if (!b.mesh) {
            b.mesh = mesh;
            return b;
        }
    }
    bins.push_back({mesh, {}});
    return bins.back();
}

// Opaque instances are gathered by mesh in the bins, and blended ones in a list sorted by depth.
// Both are then written to the pass, opaque first. It relies on every bin being empty of instances
// at the start, which the flushing here and in addOutlines ensures.
void DrawListBuilder::addMeshes(const Camera& camera, CameraPass& pass) {
    const Frustum frustum(pass.projection * pass.view);
    const uint32_t mask = camera.cullingMask();
    blended.clear();
    // A perspective projection has 0 in this element and an orthographic one has 1.
    const bool isPerspective = pass.projection[3][3] == 0.f;
    for (MeshRenderer* r : MeshRenderer::allMeshRenderers()) {
        // A pointer to the renderer's own shared pointer avoids touching the reference count. The
        // blended list keeps such pointers until the end of this method, so renderers must not
        // change their meshes meanwhile.
        const std::shared_ptr<const Mesh>* chosen = &r->mesh();
        if (!*chosen || (*chosen)->indices.empty() || !isOnLayers(mask, r->gameObject()->layer())) continue;
        const Mat4& model = r->transform()->localToWorldMatrix();
        if (!isVisible(frustum, **chosen, model)) continue;
        if (r->lodScreenHeight() > 0.f && (*chosen)->lowDetail && !(*chosen)->lowDetail->indices.empty()) {
            // The fraction of the screen's height the mesh's box stands tall at its depth.
            const Bounds& box = (*chosen)->bounds;
            float height = 2.f * box.extents.y * glm::length(Vec3(model[1]));
            float depth = std::fabs((pass.view * Vec4(math::transformPoint(model, box.center), 1.f)).z);
            // Clip space is 2 units high, hence the halving. A box 2 units tall at depth 10 with a
            // projection scale of 1.732 covers 2 * 1.732 / 20 = 0.173 of the screen, so a
            // threshold of 0.2 picks the low-detail mesh. Orthographic size does not depend on
            // depth.
            float fraction = isPerspective ? height * pass.projection[1][1] / (2.f * std::max(depth, 1e-4f))
                                           : height * pass.projection[1][1] * 0.5f;
            if (fraction < r->lodScreenHeight()) chosen = &(*chosen)->lowDetail;
        }
        const std::shared_ptr<const Mesh>& mesh = *chosen;
        Look look = lookOf(r->sharedMaterial().get());
        // The mark goes by the mesh's name, so a quad under another name does not get it.
        if (look.shading == Shading::Glow && mesh->name == "Quad") look.params.w = 1.f;
        if (look.blend == BlendMode::Opaque) {
            // Fully transparent alpha items are dropped by the branch below, but additive ones are
            // kept, as their alpha does not decide whether they show.
            binFor(mesh).instances.push_back({model, look.color, look.params});
        } else if (look.color.w > 0.f || look.blend == BlendMode::Additive) {
            float depth = (pass.view * Vec4(math::transformPoint(model, mesh->bounds.center), 1.f)).z;
            blended.push_back({depth, &mesh, look.blend, {model, look.color, look.params}});
        }
    }
    // A bin nobody used in this pass lets go of its mesh, so the builder does not keep unused
    // meshes alive. The others become one batch each, whose first index has to be read before
    // their instances are appended.
    for (Bin& b : bins) {
        if (b.instances.empty()) {
            b.mesh.reset();
            continue;
        }
        pass.opaque.push_back(
            {b.mesh, BlendMode::Opaque, uint32_t(pass.instances.size()), uint32_t(b.instances.size())});
        pass.instances.insert(pass.instances.end(), b.instances.begin(), b.instances.end());
        b.instances.clear();
    }
    // The largest view-space z goes first, which is the farthest item. The stable sort keeps items
    // at equal depth in renderer order, so they do not swap places between frames.
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Blended& a, const Blended& b) { return a.depth > b.depth; });
    // Only neighbours with the same mesh and blend mode are merged, since joining others would
    // break the depth order. Meshes A, A, B, A become three batches with counts 2, 1 and 1.
    for (const Blended& item : blended) {
        MeshBatch* last = pass.transparent.empty() ? nullptr : &pass.transparent.back();
        if (last && last->mesh == *item.mesh && last->blend == item.blend) {
            ++last->count;
        } else {
            pass.transparent.push_back({*item.mesh, item.blend, uint32_t(pass.instances.size()), 1});
        }
        pass.instances.push_back(item.instance);
    }
}

// Collects the visible renderers of one highlight in the bins, then empties the bins into a single
// draw before the next highlight, so that each keeps its own colour and width. It runs after
// addMeshes, which leaves the bins without instances.
void DrawListBuilder::addOutlines(const Camera& camera, CameraPass& pass) {
    const Frustum frustum(pass.projection * pass.view);
    const uint32_t mask = camera.cullingMask();
    // Scales widths with the screen: at 2160 pixels wide a width of 4 becomes 8 pixels.
    const float pixelsPerUnit = float(Screen::width()) / kReferenceWidth;
    for (OutlineHighlight* outline : OutlineHighlight::allOutlines()) {
        if (!outline->isActiveAndEnabled() || outline->width <= 0.f || outline->color.a <= 0.f) continue;
        for (const Ref<MeshRenderer>& ref : outline->renderers()) {
            MeshRenderer* r = ref.get();
            // The highlight's references may be empty or point to disabled renderers, so these
            // checks come before any use of the mesh.
            if (!r || !r->isActiveAndEnabled() || !r->mesh() || !isOnLayers(mask, r->gameObject()->layer()))
                continue;
            const Mat4& model = r->transform()->localToWorldMatrix();
            if (!isVisible(frustum, *r->mesh(), model)) continue;
            // Outline instances carry the centre of the mesh's bounds in params y, z and w, in the
            // mesh's own space, in place of a material's values.
            binFor(r->mesh()).instances.push_back(
                {model, outline->color.toVec4(), Vec4(0.f, r->mesh()->bounds.center)});
        }
        OutlineDraw draw{outline->color, outline->width * pixelsPerUnit, {}};
        for (Bin& b : bins) {
            if (b.instances.empty()) continue;
            draw.batches.push_back(
                {b.mesh, BlendMode::Alpha, uint32_t(pass.instances.size()), uint32_t(b.instances.size())});
            pass.instances.insert(pass.instances.end(), b.instances.begin(), b.instances.end());
            b.instances.clear();
        }
        if (!draw.batches.empty()) pass.outlines.push_back(std::move(draw));
    }
}

void DrawListBuilder::addTextMeshes(const Camera& camera, CameraPass& pass) {
    if (!font || !font->isLoaded()) return;
    const uint32_t mask = camera.cullingMask();
    // The rows of the view matrix's rotation are the camera's axes in world space.
    const Vec3 right(pass.view[0][0], pass.view[1][0], pass.view[2][0]);
    const Vec3 up(pass.view[0][1], pass.view[1][1], pass.view[2][1]);
    const Vec3 forward = glm::cross(right, up);
    for (TextMesh* t : TextMesh::allTextMeshes()) {
        if (t->text().empty() || !isOnLayers(mask, t->gameObject()->layer())) continue;
        TextStyle style;
        style.lineHeight = t->characterSize() * float(t->fontSize()) / 10.f;
        style.lineSpacing = t->lineSpacing();
        style.alignment = t->alignment();
        // `block` is shared scratch that each layout overwrites, so its quads are used up before
        // the next label.
        TextLayout::layout(*font, t->text(), style, block);
        if (block.quads.empty()) continue;
        // The anchor is the point of the block that sits at the transform's position.
        TextAlignment side = TextLayout::horizontalPart(t->anchor());
        float share = side == TextAlignment::Left ? 0.f : side == TextAlignment::Center ? 0.5f : 1.f;
        // Moves the block so that its anchor falls on the origin: a centred block 6 units wide
        // starts at x = -3.
        Vec2 offset(-block.width * share, TextLayout::blockTop(t->anchor(), 0.f, block.height));
        Mat4 m = t->transform()->localToWorldMatrix();
        if (t->isFacingCamera()) {
            // The camera's axes, scaled like the label, at the label's position: it reads upright on screen.
            const Vec3 scale = t->transform()->lossyScale();
            m = Mat4(Vec4(right * scale.x, 0.f), Vec4(up * scale.y, 0.f), Vec4(forward * scale.z, 0.f),
                     Vec4(t->transform()->position(), 1.f));
        }
        const Vec4 color = t->color().toVec4();
        const bool hasOutline = t->outlineWidth() > 0.f && t->outlineColor().a > 0.f;
        const Vec4 outline = hasOutline ? t->outlineColor().toVec4() : Vec4(0.f);
        const float outlineEdge = hasOutline ? outlineEdgeFor(t->outlineWidth()) : 1.f;
        for (const GlyphQuad& q : block.quads) {
            Vec2 a = q.min + offset, b = q.max + offset;
            // Labels that face the camera go to their own list, apart from text fixed in the
            // scene.
            pushQuad(t->isFacingCamera() ? pass.labels : pass.text,
                     {math::transformPoint(m, {a.x, a.y, 0.f}), math::transformPoint(m, {a.x, b.y, 0.f}),
                      math::transformPoint(m, {b.x, b.y, 0.f}), math::transformPoint(m, {b.x, a.y, 0.f})},
                     q, color, outline, outlineEdge);
        }
    }
}

// Alpha and additive particles share one array but need separate draws. The alpha ones go straight
// into the pass while the additive ones wait in a side list, to be appended as a second range.
void DrawListBuilder::addParticles(const Camera& camera, CameraPass& pass) {
    const uint32_t mask = camera.cullingMask();
    additiveParticles.clear();
    for (ParticleSystem* ps : ParticleSystem::allParticleSystems()) {
        if (ps->particles().empty() || !isOnLayers(mask, ps->gameObject()->layer())) continue;
        Color tint = ps->material ? ps->material->color() : Color::white();
        bool isAdditive = ps->material && ps->material->kind() == MaterialKind::Glow;
        std::vector<ParticleInstance>& target = isAdditive ? additiveParticles : pass.particles;
        for (const Particle& p : ps->particles()) {
            // Full strength until three quarters of the life, then a linear fall to zero: at age
            // 0.9 the factor is 0.1 / 0.25 = 0.4.
            float fade = math::clamp01((1.f - p.normalizedAge()) / kParticleFade);
            Vec4 color(p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a * fade);
            if (color.w <= 0.f || p.size <= 0.f) continue;
            target.push_back({Vec4(p.position, p.size), color});
        }
    }
    // The additive range starts where the alpha one ends, so both sizes are read before appending.
    // With 300 alpha and 50 additive particles, the batches start at 0 and 300.
    if (!pass.particles.empty())
        pass.particleBatches.push_back({BlendMode::Alpha, 0, uint32_t(pass.particles.size())});
    if (!additiveParticles.empty()) {
        pass.particleBatches.push_back(
            {BlendMode::Additive, uint32_t(pass.particles.size()), uint32_t(additiveParticles.size())});
        pass.particles.insert(pass.particles.end(), additiveParticles.begin(), additiveParticles.end());
    }
}

// Turns each graphic into screen-space triangles, appended in the canvas order so that later ones
// cover earlier ones. Graphics that are neither images nor text add nothing.
void DrawListBuilder::buildUi(DrawList& out) {
    out.ui.clear();
    for (const CanvasGraphic& item : Canvas::graphicsInDrawOrder()) {
        if (item.color.a <= 0.f) continue;
        const Vec4 color = item.color.toVec4();
        // The walk that listed the graphic has just laid its element out.
        RectTransform* rt = item.rect ? item.rect : item.graphic->rectTransform();
        const Rect rect = item.rect ? rt->laidOutRect() : rt->rect();
        // An empty rectangle shows nothing and would divide by zero below.
        if (rect.width <= 0.f || rect.height <= 0.f) continue;
        const std::array<Vec3, 4> c = item.rect ? rt->laidOutCorners() : rt->worldCorners();
        const Vec2 origin(c[0]);
        // ex and ey are the screen vectors for one unit along the rectangle's sides, so rotation
        // and scale are kept. A rectangle 200 units wide that spans 400 pixels has an ex of length
        // 2.
        const Vec2 ex = (Vec2(c[3]) - origin) / rect.width;
        const Vec2 ey = (Vec2(c[1]) - origin) / rect.height;
        const float pxPerUnitX = glm::length(ex), pxPerUnitY = glm::length(ey);
        if (pxPerUnitX <= 0.f || pxPerUnitY <= 0.f) continue;

        if (auto* image = dynamic_cast<Image*>(item.graphic)) {
            if (image->fillAmount() <= 0.f) continue;
            Vec2 half(rect.width * pxPerUnitX * 0.5f, rect.height * pxPerUnitY * 0.5f);
            Vec4 shape(0.f);
            switch (image->shape()) {
                case ImageShape::Rectangle:
                    break;
                case ImageShape::RoundedRectangle:
                    // The radius cannot exceed half the shorter side: on a bar of 300 by 40
                    // pixels, a radius of 30 becomes 20 and the ends are half circles.
                    shape.x = std::clamp(image->cornerRadius() * pxPerUnitX, 0.f, std::min(half.x, half.y));
                    break;
                case ImageShape::Circle:
                    shape.y = float(static_cast<int>(UiShape::Ellipse));
                    break;
            }
            // The fill cuts the whole shape off on the right, so a rounded bar keeps its left end.
            float fill = image->fillAmount();
            // The cut is in the shape's own pixels, measured from its centre. With a half width of
            // 100 and a fill of 0.25 it lies at -50, matching the far edge moved on screen, while
            // halfSize stays that of the whole shape.
            float cut = -half.x + 2.f * half.x * fill;
            Vec2 far = origin + ex * (rect.width * fill);
            Vec2 top = ey * rect.height;
            pushUiQuad(out.ui, {origin, origin + top, far + top, far},
                       {Vec2(-half.x, -half.y), Vec2(-half.x, half.y), Vec2(cut, half.y), Vec2(cut, -half.y)},
                       {Vec2(0.f), Vec2(0.f), Vec2(0.f), Vec2(0.f)}, half, color, shape);
        } else if (auto* text = dynamic_cast<Text*>(item.graphic)) {
            if (!font || !font->isLoaded() || text->text().empty()) continue;
            TextStyle style;
            style.lineHeight = float(text->fontSize());
            style.alignment = TextLayout::horizontalPart(text->alignment());
            style.boxWidth = rect.width;
            style.isWrapping = true;
            TextLayout::layout(*font, text->text(), style, block);
            float top = TextLayout::blockTop(text->alignment(), rect.height, block.height);
            const Vec4 shape(0.f, float(static_cast<int>(UiShape::Glyph)), 0.f, 0.f);
            // Maps a point of the text block to the screen: `top` places the block vertically in
            // the rectangle, and the axes then apply its rotation and scale.
            auto at = [&](float x, float y) { return origin + ex * x + ey * (y + top); };
            for (const GlyphQuad& q : block.quads) {
                pushUiQuad(
                    out.ui,
                    {at(q.min.x, q.min.y), at(q.min.x, q.max.y), at(q.max.x, q.max.y), at(q.max.x, q.min.y)},
                    {Vec2(0.f), Vec2(0.f), Vec2(0.f), Vec2(0.f)},
                    {Vec2(q.uvMin.x, q.uvMin.y), Vec2(q.uvMin.x, q.uvMax.y), Vec2(q.uvMax.x, q.uvMax.y),
                     Vec2(q.uvMax.x, q.uvMin.y)},
                    Vec2(0.f), color, shape);
            }
        }
    }
}

}  // namespace engine::gl
