// MobileTopOffsetUI: moves chosen UI elements down by 3.5 % of the canvas height on canvases
// narrower than a threshold, clearing the top edge of tall screens. Acts once, at start.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class MobileTopOffsetUI : public engine::Cloneable<MobileTopOffsetUI> {
public:
    // Comma-separated names of direct children to move; white space around a name is ignored.
    std::string offsetObjectChildNames;
    std::vector<engine::Ref<engine::GameObject>> addonOffsetObjects;
    // Acts only when canvas width / height is below this.
    float minScreenAspectRatio = 0.5f;

protected:
    void start() override;
    void remapRefs(engine::RefRemap& map) override;
};

}  // namespace game
