// ArmyContent: soldier templates and the armies' scene objects (both armies with their
// formations and bases, "FightCamera", the fight mode with "WinVFX", the effect manager).
#pragma once

namespace game {

class AssetLibrary;

class ArmyContent {
public:
    static void buildTemplates(AssetLibrary& library);
    // Into the scene being built.
    static void buildSceneObjects(const AssetLibrary& library);
};

}  // namespace game
