/*
 * Turns a DrawList into GL calls. draw() brings the glyph texture up to date, clears the
 * framebuffer, runs drawCamera() for each camera in list order and lays the UI over the result.
 * The programs, buffers and counters live in State, which is there only between a successful
 * init() and shutdown(). Steps set the depth, blend and cull state they need and mostly do not
 * restore it, so a new step has to set its own. Batches hold ranges into buffers that are filled
 * once per pass, so the upload must precede their draws.
 */
#include "engine/backend/gl/GlRenderer.h"

#include "engine/backend/gl/GlApi.h"

#include <cstring>

#include "engine/backend/gl/GlProgram.h"
#include "engine/backend/gl/GpuMeshCache.h"

namespace engine::gl {

// The attribute offsets are counted from these layouts. A field added or padded would shift what
// the shaders read, so the build stops instead.
static_assert(sizeof(MeshInstance) == 24 * sizeof(float), "instance data is read as six vec4s");
static_assert(sizeof(ParticleInstance) == 8 * sizeof(float));
static_assert(sizeof(TextVertex) == 14 * sizeof(float));
static_assert(sizeof(UiVertex) == 16 * sizeof(float));
static_assert(GpuMeshCache::kColorAttribute == 9, "the mesh shader reads the vertex colour at location 9");

namespace {
// With a buffer bound, GL takes the pointer argument of glVertexAttribPointer as an offset in
// bytes into that buffer.
const void* byteOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Premultiplied colours throughout: alpha 0 adds, alpha 1 covers.
void blendPremultiplied() {
    glEnable(GL_BLEND);
    // The result is source + target * (1 - source alpha): a half-covering red, stored as (0.5, 0,
    // 0) with alpha 0.5, over white gives (1, 0.5, 0.5).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Replaces the whole store of the buffer, so draws already issued keep the data they were given.
// The buffer stays bound to GL_ARRAY_BUFFER, which drawParticles() relies on when it sets its
// attribute pointers afterwards.
template <class T>
void upload(GLuint buffer, const std::vector<T>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(T)), data.data(), GL_STREAM_DRAW);
}
}  // namespace

// The GL names start at 0, which the glDelete calls ignore, so a State that init() gives up
// halfway can be destroyed like a complete one. The destructor body runs first, then the mesh
// cache and the programs free their own objects; all of it needs the context current.
struct GlRenderer::State {
    GlProgram mesh, outline, sky, particle, text, ui;
    GpuMeshCache meshes;
    GLuint emptyArray = 0;
    GLuint instanceBuffer = 0;
    GLuint particleArray = 0, particleBuffer = 0;
    GLuint textArray = 0, textBuffer = 0;
    GLuint uiArray = 0, uiBuffer = 0;
    GLuint atlas = 0;
    // Generation and height of the atlas at its last full upload; uploadAtlas() compares them with
    // the font's to choose between a full and a partial one.
    int atlasGeneration = -1;
    int atlasHeight = 0;
    RenderStats stats;
    int64_t frame = 0;

    ~State() {
        GLuint arrays[] = {emptyArray, particleArray, textArray, uiArray};
        GLuint buffers[] = {instanceBuffer, particleBuffer, textBuffer, uiBuffer};
        glDeleteVertexArrays(4, arrays);
        glDeleteBuffers(4, buffers);
        if (atlas) glDeleteTextures(1, &atlas);
    }

    // A changed generation or height sends the whole atlas, because glTexSubImage2D cannot resize
    // a texture. Otherwise only the rows from `first` up to but not including `last` are sent, and
    // nothing when that range is empty.
    void uploadAtlas(FontAtlas& font) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, atlas);
        // The atlas has one byte per texel and no padding between rows; GL's default alignment of
        // 4 would misread widths that are not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        int first = 0, last = 0;
        font.takeDirtyRows(first, last);
        if (font.generation() != atlasGeneration || font.height() != atlasHeight) {
            atlasGeneration = font.generation();
            atlasHeight = font.height();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kWidth, atlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                         font.pixels().data());
        } else if (last > first) {
            // Rows 10 to 14 send four rows, read from byte 10 * kWidth onwards.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, FontAtlas::kWidth, last - first, GL_RED,
                            GL_UNSIGNED_BYTE, font.pixels().data() + size_t(first) * FontAtlas::kWidth);
        }
    }

    // Draws `batch.count` instances starting at `batch.first` of the instance buffer. OpenGL 3.3
    // and ES 3.0 have no draw call with a first instance, so the six instance attributes are
    // pointed at the batch's start instead. The caller must have filled the instance buffer and
    // made a program current.
    void drawInstanced(const MeshBatch& batch) {
        // Comes before the binds below, since an upload inside get() changes both the bound vertex
        // array and the bound array buffer.
        const GpuMesh& gpu = meshes.get(batch.mesh);
        glBindVertexArray(gpu.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // An instance takes 96 bytes, so a batch with first = 10 starts at byte 960, and its fifth
        // vec4, the colour at location 7, at 960 + 64 = 1024.
        size_t base = size_t(batch.first) * sizeof(MeshInstance);
        for (unsigned i = 0; i < 6; ++i)
            glVertexAttribPointer(GpuMeshCache::kInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE,
                                  sizeof(MeshInstance), byteOffset(base + i * 4 * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(batch.count));
        ++stats.drawCalls;
        stats.instances += int(batch.count);
        // 36 indices drawn for 5 instances count as 12 * 5 = 60 triangles.
        stats.triangles += int64_t(gpu.indexCount / 3) * batch.count;
    }

    // Acts on the current program, so `p` must be in use. Density, start and end travel as x, y
    // and z of one vector, the order fogFactor() reads them in. In mode 1, start 10 and end 30
    // leave (30 - 20) / 20 = 0.5 of the colour at distance 20.
    void setFog(GlProgram& p, const Fog& fog, const Vec3& cameraPosition) {
        p.set("uFogMode", fog.mode);
        p.set("uFogColor", fog.color);
        p.set("uFogParams", Vec3(fog.density, fog.start, fog.end));
        p.set("uCameraPosition", cameraPosition);
    }

    void drawCamera(const DrawList& list, const CameraPass& pass);
    void drawOutlines(const CameraPass& pass, const Mat4& viewProjection, Vec2 viewport);
    void drawParticles(const CameraPass& pass, const Mat4& viewProjection);
    void drawText(const CameraPass& pass, const Mat4& viewProjection,
                  const std::vector<TextVertex>& vertices);
    void drawUi(const DrawList& list);
};

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

// Everything is built into a local State that is handed over at the very end. When a shader fails,
// that State is dropped and `st` stays as it was.
bool GlRenderer::init(ShaderDialect dialect, std::string* error) {
    auto s = std::make_unique<State>();
    if (!s->mesh.build(dialect, Shaders::mesh(), "mesh", error) ||
        !s->outline.build(dialect, Shaders::outline(), "outline", error) ||
        !s->sky.build(dialect, Shaders::sky(), "sky", error) ||
        !s->particle.build(dialect, Shaders::particle(), "particle", error) ||
        !s->text.build(dialect, Shaders::text(), "text", error) ||
        !s->ui.build(dialect, Shaders::ui(), "ui", error))
        return false;

    // The core profile draws nothing without a bound vertex array. The sky takes no attributes, so
    // it binds this empty one.
    glGenVertexArrays(1, &s->emptyArray);
    glGenBuffers(1, &s->instanceBuffer);
    // What meshes without vertex colours read.
    glVertexAttrib4f(GpuMeshCache::kColorAttribute, 1.f, 1.f, 1.f, 1.f);

    glGenVertexArrays(1, &s->particleArray);
    glGenBuffers(1, &s->particleBuffer);
    glBindVertexArray(s->particleArray);
    glBindBuffer(GL_ARRAY_BUFFER, s->particleBuffer);
    // Divisor 1 steps the attribute once per particle rather than per vertex. The pointers are
    // left to drawParticles(), which sets them for each batch.
    for (unsigned a = 0; a < 2; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }

    glGenVertexArrays(1, &s->textArray);
    glGenBuffers(1, &s->textBuffer);
    glBindVertexArray(s->textArray);
    // glVertexAttribPointer records the buffer bound at that moment in the vertex array. Later
    // uploads refill the same buffer, so these pointers are set only once.
    glBindBuffer(GL_ARRAY_BUFFER, s->textBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                          byteOffset(offsetof(TextVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex), byteOffset(offsetof(TextVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                          byteOffset(offsetof(TextVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                          byteOffset(offsetof(TextVertex, outline)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                          byteOffset(offsetof(TextVertex, outlineEdge)));

    glGenVertexArrays(1, &s->uiArray);
    glGenBuffers(1, &s->uiBuffer);
    glBindVertexArray(s->uiArray);
    glBindBuffer(GL_ARRAY_BUFFER, s->uiBuffer);
    struct Attribute {
        int size;
        size_t offset;
    };
    // The index in this table is the attribute location in the UI vertex shader, so the order
    // matters. The sizes add up to the 16 floats of a UiVertex.
    const Attribute uiAttributes[] = {{2, offsetof(UiVertex, position)}, {2, offsetof(UiVertex, local)},
                                      {2, offsetof(UiVertex, halfSize)}, {2, offsetof(UiVertex, uv)},
                                      {4, offsetof(UiVertex, color)},    {4, offsetof(UiVertex, shape)}};
    for (unsigned a = 0; a < 6; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, uiAttributes[a].size, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              byteOffset(uiAttributes[a].offset));
    }
    glBindVertexArray(0);

    glGenTextures(1, &s->atlas);
    glBindTexture(GL_TEXTURE_2D, s->atlas);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // One zero texel makes the texture complete before a font is uploaded. Distance 0 lies far
    // outside a glyph's edge, so glyphs sampled from it get no fill.
    const uint8_t blank = 0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);

    // A sampler uniform holds a texture unit, here unit 0, and the program keeps the value, so it
    // need not be set again when drawing.
    for (GlProgram* p : {&s->text, &s->ui}) {
        p->use();
        p->set("uAtlas", 0);
    }
    st = std::move(s);
    return true;
}

void GlRenderer::shutdown() {
    st.reset();
}

// Before init() and after shutdown() this gives zeros. A reference obtained while State existed
// must not be kept past shutdown().
const RenderStats& GlRenderer::stats() const {
    static const RenderStats none;
    return st ? st->stats : none;
}

void GlRenderer::draw(const DrawList& list, FontAtlas* font) {
    if (!st) return;
    State& s = *st;
    s.stats = {};
    // Goes first so that text and UI drawn in this frame find their glyphs in the texture.
    if (font && font->isLoaded()) s.uploadAtlas(*font);

    glViewport(0, 0, list.width, list.height);
    glDisable(GL_SCISSOR_TEST);
    // Clockwise triangles are the front faces; gl_FrontFacing in the mesh shader follows this too.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
    // glClear obeys the write masks and the scissor test. The last frame may have ended with depth
    // writes off, as drawUi() leaves them, and the depth buffer would then keep its old contents.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    // Black before any camera draws (and all there is without a camera).
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    for (const CameraPass& pass : list.cameras) s.drawCamera(list, pass);
    s.drawUi(list);
    glBindVertexArray(0);

    // Dead meshes are looked for on every 300th draw, so their buffers can outlive them by that
    // many frames.
    if (++s.frame % 300 == 0) s.meshes.collect();
}

// The order matters: opaque meshes write depth first, then the blended steps test against it
// without writing. A camera that clears nothing draws over the picture and the depth of the
// cameras before it.
void GlRenderer::State::drawCamera(const DrawList& list, const CameraPass& pass) {
    if (pass.isClearingColor) {
        // An earlier camera may have left depth writes off, and the clear would then skip the
        // depth buffer.
        glDepthMask(GL_TRUE);
        glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else if (pass.isClearingDepth) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    const Mat4 viewProjection = pass.projection * pass.view;
    const Vec2 viewport(float(list.width), float(list.height));

    // Covers the whole viewport without testing or writing depth, so whatever follows in this pass
    // draws over it.
    if (pass.isDrawingSky) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        sky.use();
        sky.set("uInverseViewProjection", glm::inverse(viewProjection));
        sky.set("uTop", pass.sky.top);
        sky.set("uHorizon", pass.sky.horizon);
        sky.set("uBottom", pass.sky.bottom);
        sky.set("uExponent", pass.sky.exponent);
        glBindVertexArray(emptyArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
    }

    if (!pass.instances.empty()) {
        // One upload serves the opaque, outline and transparent batches, which all index into this
        // buffer. That is why the latter two sit inside this block.
        upload(instanceBuffer, pass.instances);
        mesh.use();
        mesh.set("uViewProjection", viewProjection);
        mesh.set("uAmbientSky", pass.lighting.ambientSky);
        mesh.set("uAmbientEquator", pass.lighting.ambientEquator);
        mesh.set("uAmbientGround", pass.lighting.ambientGround);
        mesh.set("uLightDirection", pass.lighting.lightDirection);
        mesh.set("uLightColor", pass.lighting.lightColor);
        mesh.set("uTime", list.time);
        setFog(mesh, pass.fog, pass.position);

        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        for (const MeshBatch& b : pass.opaque) drawInstanced(b);

        if (!pass.outlines.empty()) {
            drawOutlines(pass, viewProjection, viewport);
            // drawOutlines() leaves its own program current. The mesh program still has the
            // uniforms set above, so making it current again is enough.
            mesh.use();
        }

        if (!pass.transparent.empty()) {
            glEnable(GL_DEPTH_TEST);
            // Blended surfaces are hidden by nearer opaque ones but do not hide each other. They
            // blend in the order the list gives.
            glDepthMask(GL_FALSE);
            glEnable(GL_CULL_FACE);
            blendPremultiplied();
            for (const MeshBatch& b : pass.transparent) drawInstanced(b);
        }
    }

    if (!pass.text.empty()) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        blendPremultiplied();
        // Labels lie on the faces they annotate: win the depth tie.
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative values pull the text towards the viewer: the first scales with the slope of the
        // surface, the second is a small fixed step.
        glPolygonOffset(-1.f, -2.f);
        drawText(pass, viewProjection, pass.text);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    if (!pass.particles.empty()) drawParticles(pass, viewProjection);

    if (!pass.labels.empty()) {
        // Without the depth test, labels show even where scene geometry lies in front of them.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        blendPremultiplied();
        drawText(pass, viewProjection, pass.labels);
    }
}

// Serves both the text in the scene and the labels; the caller sets depth, blend and cull state
// beforehand. Three vertices in a row make a triangle. Each call refills the shared text buffer.
void GlRenderer::State::drawText(const CameraPass& pass, const Mat4& viewProjection,
                                 const std::vector<TextVertex>& vertices) {
    text.use();
    text.set("uViewProjection", viewProjection);
    setFog(text, pass.fog, pass.position);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glBindVertexArray(textArray);
    upload(textBuffer, vertices);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
    ++stats.drawCalls;
    stats.triangles += int64_t(vertices.size() / 3);
}

// Two draws per outline: the first writes only a mark into the stencil buffer, the second draws
// the widened mesh wherever that mark is absent, which leaves the rim. The depth test is off, so
// outlines also show through geometry in front. Needs the instance buffer already filled.
void GlRenderer::State::drawOutlines(const CameraPass& pass, const Mat4& viewProjection, Vec2 viewport) {
    outline.use();
    outline.set("uViewProjection", viewProjection);
    outline.set("uViewport", viewport);
    glEnable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    for (size_t i = 0; i < pass.outlines.size(); ++i) {
        const OutlineDraw& o = pass.outlines[i];
        if (i > 0 && i % 255 == 0) glClear(GL_STENCIL_BUFFER_BIT);
        // Marks run from 1 to 255, the range of an 8-bit stencil, and 0 stays free for unmarked
        // pixels. Outline 254 gets 255; outline 255 clears the buffer and starts again at 1, so no
        // old mark is mistaken for its own.
        const GLint ref = GLint(i % 255) + 1;
        // Mark the outlined renderers' pixels, then draw the grown hull around them.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glStencilFunc(GL_ALWAYS, ref, 0xff);
        // The last operation applies when the fragment passes, and with the depth test off each
        // fragment does, so the mark covers the whole silhouette.
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        // With width 0 the vertex shader leaves the vertices where they are.
        outline.set("uWidth", 0.f);
        for (const MeshBatch& b : o.batches) drawInstanced(b);

        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        blendPremultiplied();
        glDisable(GL_CULL_FACE);
        glStencilFunc(GL_NOTEQUAL, ref, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        outline.set("uWidth", o.width);
        outline.set("uColor", o.color.toVec4());
        for (const MeshBatch& b : o.batches) drawInstanced(b);
    }
    // Depth writes and culling remain off here; the steps that follow set both themselves.
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

void GlRenderer::State::drawParticles(const CameraPass& pass, const Mat4& viewProjection) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    blendPremultiplied();
    particle.use();
    particle.set("uViewProjection", viewProjection);
    // The first two rows of the view matrix are the camera's right and up axes in world space. glm
    // indexes the column first, so a row is read across [0], [1] and [2].
    particle.set("uCameraRight", Vec3(pass.view[0][0], pass.view[1][0], pass.view[2][0]));
    particle.set("uCameraUp", Vec3(pass.view[0][1], pass.view[1][1], pass.view[2][1]));
    setFog(particle, pass.fog, pass.position);
    glBindVertexArray(particleArray);
    upload(particleBuffer, pass.particles);
    for (const ParticleBatch& b : pass.particleBatches) {
        // A particle takes 32 bytes: a batch with first = 100 reads position and size from byte
        // 3200 and colour from byte 3216.
        size_t base = size_t(b.first) * sizeof(ParticleInstance);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), byteOffset(base));
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              byteOffset(base + 4 * sizeof(float)));
        // Both blend modes share one GL blend function; for additive particles the shader writes
        // alpha 0 instead.
        particle.set("uAdditive", b.blend == BlendMode::Additive ? 1 : 0);
        // The four corners come from gl_VertexID, and the strip makes two triangles per particle.
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(b.count));
        ++stats.drawCalls;
        stats.instances += int(b.count);
        stats.triangles += int64_t(b.count) * 2;
    }
}

// Positions are pixels of the whole framebuffer, whichever camera drew there. It is a single draw
// call without depth, so later vertices cover earlier ones.
void GlRenderer::State::drawUi(const DrawList& list) {
    if (list.ui.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    blendPremultiplied();
    ui.use();
    ui.set("uViewport", Vec2(float(list.width), float(list.height)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glBindVertexArray(uiArray);
    upload(uiBuffer, list.ui);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(list.ui.size()));
    ++stats.drawCalls;
    stats.triangles += int64_t(list.ui.size() / 3);
}

// Reads whatever framebuffer is bound and does not touch State. Rows are copied in reverse: with a
// height of 3, output row 0 is GL's row 2.
std::vector<uint8_t> GlRenderer::readPixels(int width, int height) const {
    std::vector<uint8_t> rows(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL returns the bottom row first.
    std::vector<uint8_t> out(rows.size());
    const size_t stride = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[size_t(y) * stride], &rows[size_t(height - 1 - y) * stride], stride);
    // Blending leaves varying alpha in the framebuffer; bytes 3, 7, 11 and so on are made opaque.
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

}  // namespace engine::gl
