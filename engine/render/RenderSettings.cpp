/*
 * Keeps one process-wide set of sky, ambient and fog values behind static accessors. Each getter
 * and setter goes through st() to the same State, so a value set by one caller is what the next
 * reader gets. Values are stored as passed, without clamping.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/ProcessState.h"

namespace engine {

namespace {
// These initialisers are the defaults that reset() restores by assigning a fresh State{}, so a new
// setting needs its default here and nothing more in reset().
struct State {
    std::shared_ptr<Material> skybox;
    Color ambientSky{0.212f, 0.227f, 0.259f, 1.f};
    Color ambientEquator{0.114f, 0.125f, 0.133f, 1.f};
    Color ambientGround{0.047f, 0.043f, 0.035f, 1.f};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStart = 0.f;
    float fogEnd = 300.f;
};

// Built on the first call, so a setter that runs while other globals are still being constructed
// finds a finished State.
State& st() {
    static State s;
    return s;
}

ProcessState::Registrar resetSettings([] { RenderSettings::reset(); });
}  // namespace

// The reference is to the stored pointer itself, which a later setSkybox() or reset() changes;
// copy it to hold on to the present material.
const std::shared_ptr<Material>& RenderSettings::skybox() {
    return st().skybox;
}
void RenderSettings::setSkybox(std::shared_ptr<Material> material) {
    st().skybox = std::move(material);
}
Color RenderSettings::ambientSkyColor() {
    return st().ambientSky;
}
void RenderSettings::setAmbientSkyColor(Color c) {
    st().ambientSky = c;
}
Color RenderSettings::ambientEquatorColor() {
    return st().ambientEquator;
}
void RenderSettings::setAmbientEquatorColor(Color c) {
    st().ambientEquator = c;
}
Color RenderSettings::ambientGroundColor() {
    return st().ambientGround;
}
void RenderSettings::setAmbientGroundColor(Color c) {
    st().ambientGround = c;
}
bool RenderSettings::fog() {
    return st().fog;
}
void RenderSettings::setFog(bool enabled) {
    st().fog = enabled;
}
Color RenderSettings::fogColor() {
    return st().fogColor;
}
void RenderSettings::setFogColor(Color c) {
    st().fogColor = c;
}
FogMode RenderSettings::fogMode() {
    return st().fogMode;
}
void RenderSettings::setFogMode(FogMode mode) {
    st().fogMode = mode;
}
float RenderSettings::fogDensity() {
    return st().fogDensity;
}
void RenderSettings::setFogDensity(float density) {
    st().fogDensity = density;
}
float RenderSettings::fogStartDistance() {
    return st().fogStart;
}
void RenderSettings::setFogStartDistance(float distance) {
    st().fogStart = distance;
}
float RenderSettings::fogEndDistance() {
    return st().fogEnd;
}
void RenderSettings::setFogEndDistance(float distance) {
    st().fogEnd = distance;
}

void RenderSettings::reset() {
    st() = State{};
}

}  // namespace engine
