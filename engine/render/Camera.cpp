/*
 * Keeps the enabled cameras in a registry and converts between world space and screen pixels.
 * onEnable and onDisable maintain the registry, which main() searches in order and allCameras()
 * copies and sorts. The conversions work from the transform's position and rotation, the field of
 * view and the current screen size, computed anew at each call, so a moved camera or resized
 * screen shows up at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/OrderedRegistry.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {
// Enabled cameras in enable order; entries leave in onDisable, which every destroy runs.
OrderedRegistry<Camera> enabledCameras;
ProcessState::Registrar resetCameras([] { enabledCameras.clear(); });

// Keeps the division by the view depth finite for points on the camera plane.
float safeDepth(float z) {
    // The sign survives the clamp: -1e-9 becomes -1e-7, so a point just behind the plane does not
    // jump to the front.
    constexpr float kMin = 1e-7f;
    if (std::fabs(z) >= kMin) return z;
    return z < 0 ? -kMin : kMin;
}
}  // namespace

Camera* Camera::main() {
    for (Camera* c : enabledCameras.list())
        if (c->gameObject()->compareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = enabledCameras.list();
    // A stable sort keeps the enable order among equal depths. It works on a copy, so the
    // registry's own order, which main() relies on, stays as it is.
    std::stable_sort(out.begin(), out.end(),
                     [](Camera* a, Camera* b) { return a->drawDepth < b->drawDepth; });
    return out;
}

void Camera::onEnable() {
    enabledCameras.add(this, registrySlot);
}
void Camera::onDisable() {
    enabledCameras.remove(this, registrySlot);
}

float Camera::aspect() const {
    return float(Screen::width()) / float(Screen::height());
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    return glm::inverse(math::trs(t->position(), t->rotation(), math::kOne));
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(fov * math::kDeg2Rad, aspect(), nearPlane, farPlane);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Transform* t = transform();
    Vec3 v = glm::inverse(t->rotation()) * (world - t->position());
    float tanHalf = std::tan(fov * 0.5f * math::kDeg2Rad);
    float z = safeDepth(v.z);
    float ndcX = v.x / (z * tanHalf * aspect());
    float ndcY = v.y / (z * tanHalf);
    // Returns the true v.z, not the clamped z, because screenToWorldPoint multiplies by it to undo
    // the division.
    return {(ndcX + 1.f) * 0.5f * float(Screen::width()), (ndcY + 1.f) * 0.5f * float(Screen::height()), v.z};
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
    const Transform* t = transform();
    float tanHalf = std::tan(fov * 0.5f * math::kDeg2Rad);
    float ndcX = screen.x / float(Screen::width()) * 2.f - 1.f;
    float ndcY = screen.y / float(Screen::height()) * 2.f - 1.f;
    Vec3 v(ndcX * screen.z * tanHalf * aspect(), ndcY * screen.z * tanHalf, screen.z);
    return t->position() + t->rotation() * v;
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    // Two points on one pixel, a unit of depth apart, differ by exactly the view direction through
    // that pixel.
    Vec3 origin = screenToWorldPoint(Vec3(screen, nearPlane));
    Vec3 further = screenToWorldPoint(Vec3(screen, nearPlane + 1.f));
    return {origin, math::normalized(further - origin)};
}

}  // namespace engine
