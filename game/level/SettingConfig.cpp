/*
 * Fills a theme from the look of the scene as it stands, for use while authoring.
 */
#include "game/level/SettingConfig.h"

#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/common/GameSceneNames.h"
#include "game/common/SceneObjectHelper.h"

namespace game {

// The change flags are left alone, so a grabbed colour takes effect only once its flag is set,
// while a grabbed sky box applies without one. If the fog object or its material is absent, the
// earlier fog colour stays.
void SettingConfig::grabTheme() {
    using engine::RenderSettings;
    skyBox = RenderSettings::skybox();
    fogColor = RenderSettings::fogColor();
    skyColor = RenderSettings::ambientSkyColor();
    equatorColor = RenderSettings::ambientEquatorColor();
    groundColor = RenderSettings::ambientGroundColor();
    if (engine::GameObject* fog = SceneObjectHelper::getSceneObjectByName(GameSceneNames::kVerticalFog)) {
        auto* renderer = fog->getComponent<engine::Renderer>();
        if (renderer && renderer->sharedMaterial()) verticalFogColor = renderer->sharedMaterial()->color();
    }
}

}  // namespace game
