#include "game/content/ArmyContent.h"

#include <type_traits>

namespace game {

void ArmyContent::buildTemplates(AssetLibrary& library) { (void)library; }

void ArmyContent::buildSceneObjects(const AssetLibrary& library) { (void)library; }

}  // namespace game
