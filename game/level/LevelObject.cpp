/*
 * Stages the main camera for the level being played. start() snaps it into place, then each
 * physics step eases it after the look-at object, which may move. Without that object or a main
 * camera nothing is adjusted.
 */
#include "game/level/LevelObject.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

void LevelObject::onEnable() {
    if (!isRuntime) gameObject()->setActive(false);
}

void LevelObject::start() {
    if (cameraAddDist > 0.f) {
        if (engine::Camera* cam = engine::Camera::main()) {
            engine::Transform* ct = cam->transform();
            // Done before the snap below, which turns the camera and so would change the direction
            // of "back".
            ct->setPosition(ct->position() - ct->forward() * cameraAddDist);
        }
    }
    updateCameraLook(true);
}

void LevelObject::fixedUpdate() {
    updateCameraLook(false);
}

void LevelObject::updateCameraLook(bool force) {
    if (!cameraLookAtObject) return;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Transform* ct = cam->transform();
    const engine::Vec3 target = cameraLookAtObject->position();
    const float step = engine::Time::fixedDeltaTime();

    if (cameraFollowX || cameraFollowY) {
        engine::Vec3 pos = ct->position();
        // An axis that is not followed keeps the camera's own value, and z is always kept, so the
        // distance set in start() survives.
        engine::Vec3 goal(cameraFollowX ? target.x : pos.x, cameraFollowY ? target.y : pos.y, pos.z);
        if (force) {
            ct->setPosition(goal);
        } else {
            // With a 0.02 s step, 24% of the remaining way is covered; the clamp stops a long step
            // from overshooting.
            float t = std::clamp(step * 12.f, 0.f, 1.f);
            ct->setPosition(engine::math::lerp(pos, goal, t));
        }
    }

    // Level with the ground, turned only slightly towards the target.
    float dx = (target.x - ct->position().x) * 0.03f;
    engine::Quat goalRot = engine::math::lookRotation(engine::Vec3(dx, 0.f, 5.f));
    if (force) {
        ct->setRotation(goalRot);
    } else {
        ct->setRotation(engine::math::rotateTowards(ct->rotation(), goalRot, 2.f * step));
    }
}

void LevelObject::remapRefs(engine::RefRemap& map) {
    map(cameraLookAtObject);
}

}  // namespace game
