// LevelObject: the root of a level template; stages the level and places the main camera.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class LevelObject : public engine::Cloneable<LevelObject> {
public:
    // Set by the progress store on the copy it plays; level objects left in the scene by
    // its author never play.
    bool isRuntime = false;
    // What the main camera turns to and may follow.
    engine::Ref<engine::Transform> cameraLookAtObject;
    bool cameraFollowX = false;
    bool cameraFollowY = false;
    // Above 0: the main camera moves back this far along its view when the level starts.
    float cameraAddDist = 0.f;
    // The level theme (SettingConfig::settingID).
    int settingsID = -1;

    // Snaps the main camera to its goal with `force`; otherwise eases towards it by one
    // physics step.
    void updateCameraLook(bool force);

protected:
    void onEnable() override;
    void start() override;
    void fixedUpdate() override;
    void remapRefs(engine::RefRemap& map) override;
};

}  // namespace game
