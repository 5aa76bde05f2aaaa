/*
 * Checks how a camera maps between world and screen, and which cameras the engine reports for the
 * current scene. Two tests project points to pixels and back, first against values worked out by
 * hand, then as round trips through a tilted camera at several resolutions. The other two change
 * tags, enabled state and active state between queries, so a lookup has to reflect the scene as it
 * is now.
 */
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "tests/support/TestRuntime.h"

using namespace engine;

namespace {

class CameraTest : public testsupport::EngineTest {
protected:
    // The tag is in place before the camera component is added, but the depth is set afterwards,
    // so sorting has to honour a depth changed on an existing camera.
    Camera* makeCamera(const char* name, bool isMain, float depth = 0.f) {
        GameObject* go = GameObject::create(name);
        if (isMain) go->setTag("MainCamera");
        auto* cam = go->addComponent<Camera>();
        cam->setDepth(depth);
        return cam;
    }
};

void expectNear(const Vec3& a, const Vec3& b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, ProjectsKnownPointsLeftHandedWithOriginBottomLeft) {
    Camera* cam = makeCamera("Cam", true);
    cam->setFieldOfView(90.f);
    // 1080x1920: tan(45°) = 1 vertically, 0.5625 horizontally.
    const std::pair<Vec3, Vec3> cases[] = {
        {{0, 0, 10}, {540, 960, 10}},        {{0, 10, 10}, {540, 1920, 10}},
        {{5.625f, 0, 10}, {1080, 960, 10}},  {{-5.625f, -10, 10}, {0, 0, 10}},
        {{2.8125f, 5, 20}, {675, 1200, 20}},
    };
    // In the last case the half height at depth 20 is 20, so y = 5 gives 960 + 5/20 * 960 = 1200;
    // the half width is 11.25, so x gives 540 + 2.8125/11.25 * 540 = 675.
    for (const auto& [world, screen] : cases) {
        SCOPED_TRACE(testing::Message() << world.x << "," << world.y << "," << world.z);
        expectNear(cam->worldToScreenPoint(world), screen, 1e-3f);
        expectNear(cam->screenToWorldPoint(screen), world, 1e-4f);
    }
    // Turned to look along +x, the camera's right is -z.
    cam->transform()->setEulerAngles({0, 90, 0});
    Vec3 s = cam->worldToScreenPoint({10, 0, -1});
    EXPECT_GT(s.x, 540.f);
    EXPECT_NEAR(s.z, 10.f, 1e-4f);
}

TEST_F(CameraTest, WorldPointProjectedAndCastBackHitsItself) {
    Camera* cam = makeCamera("Cam", true);
    cam->setFieldOfView(47.f);
    cam->setNearClipPlane(0.5f);
    cam->transform()->setPosition({3, 25, -40});
    cam->transform()->setEulerAngles({32, -12, 4});
    const Vec3 points[] = {{0, 0, 0}, {-12, 1, -30}, {20, -3, 15}, {0.5f, 0.5f, -38}, {-40, 10, 100}};
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{540, 960}}) {
        // The camera is not touched after a resize, so its projection has to pick up the new
        // aspect by itself.
        Screen::setResolution(w, h);
        for (const Vec3& p : points) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " " << p.x << "," << p.y << "," << p.z);
            Vec3 s = cam->worldToScreenPoint(p);
            Vec3 toPoint = p - cam->transform()->position();
            // Screen z is the depth along the view direction, not the straight-line distance.
            EXPECT_NEAR(s.z, glm::dot(toPoint, cam->transform()->forward()), 1e-3f);
            expectNear(cam->screenToWorldPoint(s), p, 2e-3f);

            Ray ray = cam->screenPointToRay(Vec2(s));
            EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
            // The ray starts on the near plane, 0.5 ahead of the camera, not at the camera itself.
            EXPECT_NEAR(glm::dot(ray.origin - cam->transform()->position(), cam->transform()->forward()),
                        0.5f, 1e-4f);
            Vec3 fromOrigin = p - ray.origin;
            float along = glm::dot(fromOrigin, ray.direction);
            EXPECT_GT(along, 0.f);
            // What is left after removing the part along the ray is the point's distance from the
            // ray.
            EXPECT_LT(glm::length(fromOrigin - ray.direction * along), 2e-3f);
        }
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMain) {
    Camera* untagged = makeCamera("Untagged", false);
    Camera* disabled = makeCamera("Disabled", true);
    disabled->setEnabled(false);
    Camera* inactive = makeCamera("Inactive", true);
    inactive->gameObject()->setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);

    Camera* first = makeCamera("First", true);
    Camera* second = makeCamera("Second", true);
    EXPECT_EQ(Camera::main(), first);
    // The tag counts at the time of the query.
    first->gameObject()->setTag("Untagged");
    EXPECT_EQ(Camera::main(), second);
    first->gameObject()->setTag("MainCamera");
    Object::destroyImmediate(second->gameObject());
    EXPECT_EQ(Camera::main(), first);
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    inactive->gameObject()->setActive(true);
    EXPECT_EQ(Camera::main(), inactive);
    EXPECT_NE(untagged, nullptr);
}

TEST_F(CameraTest, AllCamerasAreTheEnabledOnesByDepth) {
    Camera* high = makeCamera("High", false, 5.f);
    Camera* low = makeCamera("Low", true, -1.f);
    Camera* mid1 = makeCamera("Mid1", false, 0.f);
    Camera* off = makeCamera("Off", false, -10.f);
    off->setEnabled(false);
    Camera* mid2 = makeCamera("Mid2", false, 0.f);
    // Off would sort first at -10 if disabled cameras counted; the two at depth 0 keep their
    // creation order.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{low, mid1, mid2, high}));
}

}  // namespace
