// ScreensContent: the loading scene, the level-change fader template and the game scene's
// screens (HUD, result windows, revive popup, start screen, settings, consent, cover).
#pragma once

namespace engine {
class SceneBuild;
}

namespace game {

class AssetLibrary;

class ScreensContent {
public:
    static void buildTemplates(AssetLibrary& library);
    static void buildLoadingScene(engine::SceneBuild& build);
    // Into the scene being built.
    static void buildSceneObjects();
};

}  // namespace game
