// LevelInfo: the level-number label ("Level 7").
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

namespace game {

class LevelInfo : public engine::Cloneable<LevelInfo> {
public:
    std::string levelPrefix = "Level ";
    // Added to the level counter: -1 on the win screen, which opens after the counter has
    // moved on to the next level, so that it names the level just won.
    int32_t levelOffset = 0;
    engine::Ref<engine::Text> levelTF;

protected:
    void awake() override;
    void start() override;
    void remapRefs(engine::RefRemap& map) override;
};

}  // namespace game
