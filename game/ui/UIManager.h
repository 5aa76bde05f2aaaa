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
    std::vector<engine::Ref<engine::RectTransform>> mouseHitRectTransforms;

    static inline engine::Ref<UIManager> current;

    void onGameStarted();
    void onGameFinished(bool isWin);
    void onRevive();
    void updateMoneyTF();
    void updateKeys();
    static bool IsUIClick();
    bool isUIClick() const;
    static void AnimateAddMoney();
    void animateAddMoney();
    engine::Vec3 getMoneyTfPos() const;
    engine::Vec3 getKeyFieldWorldPos() const;
    void onIngameRestartClick();
    void onIngameHomeClick();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void remapRefs(engine::RefRemap& map) override;
};

}  // namespace game
