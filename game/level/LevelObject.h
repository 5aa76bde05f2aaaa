// LevelObject: the root of a level template; stages the level and places the main camera.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class LevelObject : public engine::Cloneable<LevelObject> {
public:
    bool isRuntime = false;
    engine::Ref<engine::Transform> cameraLookAtObject;
    bool cameraFollowX = false;
    bool cameraFollowY = false;
    float cameraAddDist = 0.f;
    int settingsID = -1;

    void updateCameraLook(bool force);

protected:
    void onEnable() override;
    void start() override;
    void fixedUpdate() override;
    void remapRefs(engine::RefRemap& map) override;
};

}  // namespace game
