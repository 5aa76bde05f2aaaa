// Camera: a perspective view of the scene. Left-handed like the rest of the engine: the
// camera looks along its transform's +z, with +y up and +x to the right on screen.
// Screen points are in pixels of the current screen size, origin bottom-left.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/OrderedRegistry.h"
#include "engine/math/Math.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Cloneable<Camera> {
public:
    Camera() { ticks = false; }

    // The first enabled camera tagged "MainCamera" in the loaded scenes, or null.
    static Camera* main();
    // Every enabled camera, by depth (lowest first, equal depths in the order they were enabled).
    static std::vector<Camera*> allCameras();

    // Vertical field of view in degrees.
    float fieldOfView() const { return fov; }
    void setFieldOfView(float degrees) { fov = degrees; }
    float nearClipPlane() const { return nearPlane; }
    void setNearClipPlane(float distance) { nearPlane = distance; }
    float farClipPlane() const { return farPlane; }
    void setFarClipPlane(float distance) { farPlane = distance; }
    // Drawing order among cameras: higher depths draw later, over lower ones.
    float depth() const { return drawDepth; }
    void setDepth(float value) { drawDepth = value; }
    CameraClearFlags clearFlags() const { return clear; }
    void setClearFlags(CameraClearFlags flags) { clear = flags; }
    Color backgroundColor() const { return background; }
    void setBackgroundColor(Color c) { background = c; }
    // Layers this camera draws: bit n stands for layer n.
    uint32_t cullingMask() const { return mask; }
    void setCullingMask(uint32_t value) { mask = value; }

    // Screen width / height.
    float aspect() const;

    // World to camera space (+z forward); the transform's scale is ignored.
    Mat4 worldToCameraMatrix() const;
    // Camera space to clip space, depth mapped to -1..1 (OpenGL's range).
    Mat4 projectionMatrix() const;

    // x, y in pixels (origin bottom-left); z is the depth along the view direction.
    Vec3 worldToScreenPoint(const Vec3& world) const;
    // The inverse of worldToScreenPoint: z is the depth along the view direction.
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    // A ray from the near plane through the screen point (pixels, origin bottom-left).
    Ray screenPointToRay(Vec2 screen) const;
    Ray screenPointToRay(const Vec3& screen) const { return screenPointToRay(Vec2(screen)); }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    // Its place among the enabled ones.
    RegistrySlot registrySlot;
    float fov = 60.f;
    float nearPlane = 0.3f;
    float farPlane = 1000.f;
    float drawDepth = 0.f;
    CameraClearFlags clear = CameraClearFlags::Skybox;
    Color background{0.19f, 0.3f, 0.47f, 1.f};
    uint32_t mask = 0xffffffffu;
};

}  // namespace engine
