// StartScreen: the title overlay while the game scene starts, with the settings button
// (shown only once the consent marker "GDPRSET" is "OK"); until then it opens the consent
// popup when it starts.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace game {

class StartScreen : public engine::Cloneable<StartScreen> {
public:
    engine::Ref<engine::Button> settingsBtn;
    // Every rectangle under the start screen, inactive ones included, not its own.
    std::vector<engine::Ref<engine::RectTransform>> mouseHitRectTransforms;
    static inline engine::Ref<StartScreen> current;

    // Whether the pointer is over a shown element of the start screen.
    bool isUIClick() const;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void remapRefs(engine::RefRemap& map) override;
};

}  // namespace game
