// LevelInfo: the level-number label ("Level 7").
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

namespace game {

class LevelInfo : public engine::Cloneable<LevelInfo> {
public:
    std::string levelPrefix = "Level ";
    engine::Ref<engine::Text> levelTF;

protected:
    void awake() override;
    void start() override;
    void remapRefs(engine::RefRemap& map) override;
};

}  // namespace game
