/*
 * Runs the in-game HUD: money and key readouts, and the restart and home buttons. awake finds the
 * readouts and registers for the game start; start hooks the buttons and hides them until that
 * callback arrives. They go again when a game finishes and return on a revive. Money is polled
 * every update, whereas keys change on screen only through updateKeys. The static calls go through
 * `current` and do nothing, or answer false, without a HUD.
 */
#include "game/ui/UIManager.h"
#include "game/common/CanvasOrders.h"
#include "game/common/GameSceneNames.h"
#include "game/content/GameScenes.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/RectTransformExtensions.h"
#include "game/common/SceneObjectHelper.h"
#include "game/level/GameController.h"
#include "game/level/GameSettings.h"
#include "game/ui/FadeEffectSceneLoad.h"
#include "game/ui/ScreenChangeOverlay.h"

namespace game {

namespace tw = engine::tween;

namespace {
engine::ProcessState::Registrar resetHud([] { UIManager::current = nullptr; });

constexpr const char* kMoneyPulseId = "MoneyAddAnim";

// A readout with its own canvas draws above the rest of the HUD.
void giveOwnCanvas(engine::GameObject* field) {
    auto* canvas = field->getOrAddComponent<engine::Canvas>();
    // The sorting order of a nested canvas counts only while it overrides its parent's sorting.
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(CanvasOrders::kHudReadouts);
}

void show(const engine::Ref<engine::Button>& b, bool isShown) {
    if (b) b->gameObject()->setActive(isShown);
}
}  // namespace

void UIManager::awake() {
    current = this;
    // The callback is held by GameController and may outlive this HUD, so it tests a Ref before
    // using it.
    engine::Ref<UIManager> self(this);
    GameController::AddOnGameStartedCallback([self] {
        if (self) self->onGameStarted();
    });

    moneyField = SceneObjectHelper::getChildByName(gameObject(), GameSceneNames::kMoneyField);
    if (engine::GameObject* field = moneyField.get()) {
        giveOwnCanvas(field);
        moneyTF = SceneObjectHelper::getChildComponentByName<engine::Text>(field, GameSceneNames::kMoneyTF);
        moneyIcon = SceneObjectHelper::getChildByName(field, GameSceneNames::kMoneyIcon);
        updateMoneyTF();
    }
    keysField = SceneObjectHelper::getChildByName(gameObject(), GameSceneNames::kKeysField);
    if (engine::GameObject* field = keysField.get()) {
        giveOwnCanvas(field);
        keysTF = SceneObjectHelper::getChildComponentByName<engine::Text>(field, GameSceneNames::kKeysTF);
        updateKeys();
    }
}

void UIManager::start() {
    ingameRestartBtn = SceneObjectHelper::getChildComponentByName<engine::Button>(
        gameObject(), GameSceneNames::kIngameRestartBtn);
    if (engine::Button* b = ingameRestartBtn.get()) {
        b->onClick().add([this] { onIngameRestartClick(); });
        // A restart button switched off in the scene stays off for the whole level.
        if (!b->gameObject()->activeInHierarchy()) {
            // With the reference dropped, the later show calls pass over the button, and its
            // rectangles stay out of the hit list below.
            ingameRestartBtn = nullptr;
        } else {
            b->gameObject()->setActive(false);
        }
    }
    ingameHomeBtn =
        SceneObjectHelper::getChildComponentByName<engine::Button>(gameObject(), GameSceneNames::kHomeBtn);
    if (engine::Button* b = ingameHomeBtn.get()) {
        b->onClick().add([this] { onIngameHomeClick(); });
        // Unlike the restart button, this one keeps its reference even if the scene had it
        // switched off, so it is shown once the game starts.
        b->gameObject()->setActive(false);
    }

    // Built after the restart button may have been dropped, so only buttons that can appear take
    // part in the hit test.
    mouseHitRectTransforms.clear();
    for (const auto* btn : {&ingameRestartBtn, &ingameHomeBtn}) {
        if (engine::Button* b = btn->get())
            RectTransformExtensions::appendDescendantRects(b->gameObject(), mouseHitRectTransforms);
    }
}

void UIManager::update() {
    updateMoneyTF();
}

void UIManager::onGameStarted() {
    show(ingameRestartBtn, true);
    show(ingameHomeBtn, true);
}

// The result is ignored: the buttons go after a win and a loss alike, and the click handlers below
// call this just to hide them.
void UIManager::onGameFinished(bool) {
    show(ingameRestartBtn, false);
    show(ingameHomeBtn, false);
}

void UIManager::onRevive() {
    show(ingameRestartBtn, true);
    show(ingameHomeBtn, true);
}

void UIManager::updateMoneyTF() {
    engine::Text* label = moneyTF.get();
    if (!label) return;
    std::string text = std::to_string(GameSettings::Money());
    // Runs every frame, so the label is touched only when the amount has changed.
    if (label->text() != text) label->setText(std::move(text));
}

// Not polled, so code that changes the number of keys has to call this for the label to follow.
void UIManager::updateKeys() {
    if (engine::Text* label = keysTF.get()) label->setText(std::to_string(GameSettings::NumKeys()));
}

bool UIManager::IsHudClick() {
    return current && current->isUIClick();
}

bool UIManager::isUIClick() const {
    return RectTransformExtensions::anyShownHitsMouse(mouseHitRectTransforms);
}

void UIManager::AnimateAddMoney() {
    if (UIManager* hud = current.get()) hud->animateAddMoney();
}

void UIManager::animateAddMoney() {
    engine::GameObject* icon = moneyIcon.get();
    if (!icon) return;
    // A pulse still running is finished first, so the new punch starts from the resting scale and
    // quick repeats do not pile up.
    tw::completeById(kMoneyPulseId, false);
    auto punch = [](engine::Transform* t) {
        // Drawn separately for icon and label, so the two swell by slightly different amounts,
        // between 0.1 and 0.17.
        const float strength = engine::Random::range(0.1f, 0.17f);
        tw::punchScale(t, engine::math::kOne * strength, 0.15f, 10, 1.f)
            .setEase(tw::Ease::Linear)
            .setId(kMoneyPulseId);
    };
    punch(icon->transform());
    if (engine::Text* label = moneyTF.get()) punch(label->transform());
}

// Gives the position of the money icon, not of the text, and the origin when there is no icon.
engine::Vec3 UIManager::getMoneyTfPos() const {
    const engine::GameObject* icon = moneyIcon.get();
    return icon ? icon->transform()->position() : engine::Vec3(0.f);
}

engine::Vec3 UIManager::getKeyFieldWorldPos() const {
    const engine::GameObject* field = keysField.get();
    const engine::Camera* camera = engine::Camera::main();
    if (!field || !camera) return engine::Vec3(0.f);
    engine::Vec3 screen = field->transform()->position();
    // The field's position is treated as a screen point, whose z is the distance from the camera;
    // the extra 5 puts the result that much deeper into the scene.
    screen.z += 5.f;
    return camera->screenToWorldPoint(screen);
}

void UIManager::onIngameRestartClick() {
    if (FadeEffectSceneLoad::IsFading()) return;
    // Hides both buttons at once, so neither can be pressed again while the restart is under way.
    onGameFinished(false);
    if (GameController* gc = GameController::current.get()) gc->restart(true);
}

void UIManager::onIngameHomeClick() {
    // The overlay is tested before anything changes, because FadeIn refuses a second transition:
    // the buttons would be hidden and no scene loaded.
    if (FadeEffectSceneLoad::IsFading() || ScreenChangeOverlay::IsActive) return;
    onGameFinished(false);
    engine::GameObject* fader = GameSettings::levelsChangeFader();
    ScreenChangeOverlay::FadeIn(
        [] {
            // Tweens are stopped before the load so that none keeps working on objects of the old
            // scene. The lambda captures nothing from the HUD, which belongs to that scene as
            // well.
            tw::killAll(false);
            engine::SceneManager::loadScene(GameScenes::kGame);
            ScreenChangeOverlay::FadeOut(nullptr);
        },
        fader);
}

void UIManager::remapRefs(engine::RefRemap& map) {
    map(moneyField);
    map(moneyTF);
    map(moneyIcon);
    map(keysField);
    map(keysTF);
    map(ingameRestartBtn);
    map(ingameHomeBtn);
    map(mouseHitRectTransforms);
}

}  // namespace game
