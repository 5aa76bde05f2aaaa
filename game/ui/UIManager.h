// UIManager: the in-game HUD: money and keys readouts and the restart and home buttons,
// shown while a level is played.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class Text;
class Button;
class RectTransform;
}  // namespace engine

namespace game {

class UIManager : public engine::Cloneable<UIManager> {
public:
    engine::Ref<engine::GameObject> moneyField;
    engine::Ref<engine::Text> moneyTF;
    engine::Ref<engine::GameObject> moneyIcon;
    engine::Ref<engine::GameObject> keysField;
    engine::Ref<engine::Text> keysTF;
    engine::Ref<engine::Button> ingameRestartBtn;
    engine::Ref<engine::Button> ingameHomeBtn;
    // Every rectangle under the two buttons, not their own.
    std::vector<engine::Ref<engine::RectTransform>> mouseHitRectTransforms;

    static inline engine::Ref<UIManager> current;

    // Shows both buttons; registered with the level flow, which calls it when the level starts.
    void onGameStarted();
    // Hides both buttons, won or lost.
    void onGameFinished(bool isWin);
    void onRevive();
    // The stored balance; the label is only assigned when its text differs.
    void updateMoneyTF();
    void updateKeys();
    // Whether the pointer is over the content of a shown HUD button; false without a HUD.
    static bool IsHudClick();
    bool isUIClick() const;
    static void AnimateAddMoney();
    // Punches the money icon and label; a pulse still running jumps to its end first.
    void animateAddMoney();
    // The money icon's world position, or zero without one.
    engine::Vec3 getMoneyTfPos() const;
    // The point 5 units in front of the main camera at the keys field's screen position.
    engine::Vec3 getKeyFieldWorldPos() const;
    // Ignored while a scene fade runs; otherwise restarts the level in game.
    void onIngameRestartClick();
    // Ignored while a scene fade or a screen change runs; otherwise covers the screen and
    // reloads the game scene.
    void onIngameHomeClick();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void remapRefs(engine::RefRemap& map) override;
};

}  // namespace game
