/*
 * Drives the in-game HUD through its life: readouts, buttons that appear only during play, taps on
 * them, and the home and restart paths. Each test builds the HUD in code, then calls the manager's
 * game events or injects pointer input, and runs frames where the engine needs them. The manager,
 * the scene fade flag, the screen overlay and the registered scenes are reached through static
 * state, so tests that raise the fade flag also end the fade, and the fixture clears the scenes.
 */
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenEngine.h"
#include "game/level/GameController.h"
#include "game/level/GameSettings.h"
#include "game/ui/FadeEffectSceneLoad.h"
#include "game/ui/ScreenChangeOverlay.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui/ScreensFixtures.h"

using namespace engine;
using game::UIManager;
using screenstest::button;
using screenstest::panel;

namespace {

// The HUD as the game scene lays it out, on its own canvas, with an event system.
UIManager* buildHud(bool isRestartActive = true) {
    screenstest::makeEventSystem();
    GameObject* hud = uitest::makeCanvas("HUD")->gameObject();
    // The HUD stays inactive until its children and the manager are in place, so that the manager
    // wakes on a complete hierarchy. Its references and texts can be read as soon as this function
    // returns, without running a frame.
    hud->setActive(false);
    // The readouts draw above the buttons: they must not take their taps.
    GameObject* money = panel("MoneyFiled", hud);
    panel("MoneyTF", money)->addComponent<Text>()->setRaycastTarget(false);
    panel("MoneyIcon", money)->addComponent<Image>()->setRaycastTarget(false);
    GameObject* keys = panel("KeysField", hud);
    panel("KeysTF", keys)->addComponent<Text>()->setRaycastTarget(false);
    button("IngameRestartBtn", hud, 100, 1600)->gameObject()->setActive(isRestartActive);
    button("HomeBtn", hud, 700, 1600);
    auto* ui = hud->addComponent<UIManager>();
    hud->setActive(true);
    return ui;
}

// A reference the manager left empty counts as not shown. Only the button's own active flag is
// read, not that of its parents.
bool shown(const Ref<Button>& b) {
    return b && b->gameObject()->activeSelf();
}

class HudTest : public testsupport::EngineTest {
protected:
    // A registered scene builder may capture a test's local variables by reference, so it must not
    // outlive the test.
    void TearDown() override { SceneManager::clearRegisteredScenes(); }
};

TEST_F(HudTest, ReadoutsShowTheStoredCountsAndDrawAboveTheHud) {
    // The counts are stored before the HUD is built because the first readings are checked without
    // running a frame.
    game::GameSettings::setMoney(250);
    game::GameSettings::setNumKeys(3);
    UIManager* ui = buildHud();
    EXPECT_EQ(UIManager::current.get(), ui);
    EXPECT_EQ(ui->moneyTF->text(), "250");
    EXPECT_EQ(ui->keysTF->text(), "3");
    for (GameObject* field : {ui->moneyField.get(), ui->keysField.get()}) {
        auto* canvas = field->getComponent<Canvas>();
        ASSERT_TRUE(canvas);
        EXPECT_TRUE(canvas->overrideSorting());
        EXPECT_EQ(canvas->sortingOrder(), 2);
    }
    game::GameSettings::AddMoney(5);
    // The readout is checked one frame after the change, not in the same call.
    rt.frames(1);
    EXPECT_EQ(ui->moneyTF->text(), "255");
    EXPECT_EQ(ui->getMoneyTfPos(), ui->moneyIcon->transform()->position());
}

TEST_F(HudTest, ButtonsShowOnlyWhilePlaying) {
    UIManager* ui = buildHud();
    rt.frames(1);
    // The builder leaves both buttons active, so it is the manager that has hidden them by now.
    EXPECT_FALSE(shown(ui->ingameRestartBtn));
    EXPECT_FALSE(shown(ui->ingameHomeBtn));
    ui->onGameStarted();
    EXPECT_TRUE(shown(ui->ingameRestartBtn));
    EXPECT_TRUE(shown(ui->ingameHomeBtn));
    ui->onGameFinished(true);
    EXPECT_FALSE(shown(ui->ingameRestartBtn));
    EXPECT_FALSE(shown(ui->ingameHomeBtn));
    // A revive brings back what the finish hid, without a second onGameStarted.
    ui->onRevive();
    EXPECT_TRUE(shown(ui->ingameRestartBtn));
    EXPECT_TRUE(shown(ui->ingameHomeBtn));
}

TEST_F(HudTest, UiClicksAreTheButtonsContentWhileShown) {
    // With no HUD built yet, the question must still be answerable, and the answer is no.
    EXPECT_FALSE(UIManager::IsHudClick());
    UIManager* ui = buildHud();
    rt.frames(1);
    // Each button's label, not the buttons' own rectangles.
    ASSERT_EQ(ui->mouseHitRectTransforms.size(), 2u);
    for (const auto& r : ui->mouseHitRectTransforms) EXPECT_EQ(r->gameObject()->name(), "Label");

    // The pointer rests on the home button while that button is hidden, so position alone must not
    // count as a HUD click.
    Input::injectPointerMove(screenstest::centerOf(ui->ingameHomeBtn.get()));
    rt.frames(1);
    EXPECT_FALSE(UIManager::IsHudClick());
    ui->onGameStarted();
    // The pointer has not moved and no frame has run: showing the buttons is enough to change the
    // answer.
    EXPECT_TRUE(UIManager::IsHudClick());
    // This point is far from both buttons, which are placed at y 1600.
    Input::injectPointerMove({540, 200});
    rt.frames(1);
    EXPECT_FALSE(UIManager::IsHudClick());
}

TEST_F(HudTest, ARestartButtonOffInTheSceneStaysOffAndOutOfTheHitList) {
    UIManager* ui = buildHud(false);
    // The object is looked up through the hierarchy because the manager's own reference stays
    // empty for a button that was inactive at the start.
    GameObject* restart = ui->transform()->find("IngameRestartBtn")->gameObject();
    rt.frames(1);
    EXPECT_FALSE(ui->ingameRestartBtn);
    ASSERT_EQ(ui->mouseHitRectTransforms.size(), 1u);
    // The one remaining entry is the label under the home button, so its parent is compared.
    EXPECT_EQ(ui->mouseHitRectTransforms[0]->transform()->parent(), ui->ingameHomeBtn->transform());
    ui->onGameStarted();
    EXPECT_FALSE(restart->activeSelf());
    EXPECT_TRUE(shown(ui->ingameHomeBtn));
}

TEST_F(HudTest, RestartIsIgnoredWhileASceneFadeRunsAndOtherwiseRestartsTheLevel) {
    GameObject* flowGo = GameObject::create("GameController");
    // The controller is kept inactive so that it serves only as the target of the restart, and it
    // is made current by hand on the next lines.
    flowGo->setActive(false);
    auto* flow = flowGo->addComponent<game::GameController>();
    game::GameController::current = flow;
    UIManager* ui = buildHud();
    rt.frames(1);
    ui->onGameStarted();
    game::FadeEffectSceneLoad::areWeFading = true;
    screenstest::tap(rt, ui->ingameRestartBtn.get());
    // The buttons staying visible is the sign that the tap was dropped; an accepted restart hides
    // them, as the second tap shows.
    EXPECT_TRUE(shown(ui->ingameRestartBtn));
    EXPECT_TRUE(shown(ui->ingameHomeBtn));
    game::FadeEffectSceneLoad::DoneFading();
    screenstest::tap(rt, ui->ingameRestartBtn.get());
    EXPECT_FALSE(shown(ui->ingameRestartBtn));
    EXPECT_FALSE(shown(ui->ingameHomeBtn));
    // The level flow took it as an in-game restart: the map is skipped and the reload begun.
    EXPECT_TRUE(game::GameController::SkipMapShowThisTime);
    EXPECT_TRUE(flow->isSceneChanging);
}

TEST_F(HudTest, HomeCoversTheScreenReloadsTheGameSceneAndUncovers) {
    int builds = 0;
    // The builder counts its runs. The test ends with two: the load below and the reload caused by
    // the home button.
    SceneManager::registerScene(1, "game", "scenes/game", [&](SceneBuild& b) {
        ++builds;
        b.step([] { buildHud(); });
    });
    SceneManager::loadScene(1);
    rt.frames(2);
    UIManager* ui = UIManager::current.get();
    ui->onGameStarted();

    // Guarded while a scene fade runs.
    game::FadeEffectSceneLoad::areWeFading = true;
    // The handler is called directly so that its own guard is tested, whatever the input path
    // would do with a tap.
    ui->onIngameHomeClick();
    EXPECT_FALSE(game::ScreenChangeOverlay::IsActive);
    EXPECT_TRUE(shown(ui->ingameHomeBtn));
    game::FadeEffectSceneLoad::DoneFading();

    screenstest::tap(rt, ui->ingameHomeBtn.get());
    ASSERT_TRUE(game::ScreenChangeOverlay::IsActive);
    EXPECT_FALSE(shown(ui->ingameHomeBtn));
    EXPECT_FALSE(shown(ui->ingameRestartBtn));
    // A second press while the overlay covers the screen is ignored, not refused.
    ui->onIngameHomeClick();
    EXPECT_FALSE(rt.log().contains("Already Fading"));

    // The Ref is taken before the reload and tests false once the old manager is destroyed, which
    // proves that the HUD found afterwards is a new one.
    Ref<UIManager> first(ui);
    ASSERT_TRUE(rt.runUntil([] { return !game::ScreenChangeOverlay::IsActive; }, 3.f));
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(first);
    ASSERT_TRUE(UIManager::current);
    // The new HUD has not been told that a game started, so its buttons are hidden again.
    EXPECT_FALSE(shown(UIManager::current->ingameHomeBtn));
    EXPECT_TRUE(GameObject::findObjectsOfType<game::ScreenChangeOverlay::ScreenChangeOverlayFader>().empty());
}

TEST_F(HudTest, ASecondMoneyPulseFinishesTheFirstAtOnce) {
    UIManager* ui = buildHud();
    Transform* icon = ui->moneyIcon->transform();
    Transform* label = ui->moneyTF->transform();
    ui->animateAddMoney();
    rt.frames(3);
    EXPECT_NE(icon->localScale(), Vec3(1.f));
    ui->animateAddMoney();
    // No frame has run since the second call, so the scales were put back to 1 inside it.
    // Otherwise the new pulse would begin from a half-grown icon, and repeated pulses could leave
    // it at the wrong size.
    EXPECT_EQ(icon->localScale(), Vec3(1.f));
    EXPECT_EQ(label->localScale(), Vec3(1.f));
    EXPECT_TRUE(tween::isTweening("MoneyAddAnim"));
    rt.seconds(0.3f);
    EXPECT_FALSE(tween::isTweening("MoneyAddAnim"));
    EXPECT_NEAR(icon->localScale().x, 1.f, 1e-5f);
}

TEST_F(HudTest, KeyFieldPointSitsFiveUnitsInFrontOfTheMainCamera) {
    UIManager* ui = buildHud();
    // Without a main camera there is nothing to project through, and the result is the zero
    // vector.
    EXPECT_EQ(ui->getKeyFieldWorldPos(), Vec3(0.f));
    GameObject* camGo = GameObject::create("Main");
    camGo->setTag("MainCamera");
    camGo->transform()->setPosition({0, 10, -20});
    Camera* cam = camGo->addComponent<Camera>();
    Vec3 p = ui->getKeyFieldWorldPos();
    // The dot product with the forward axis gives the depth along the view, not the straight
    // distance. A field away from the screen centre is more than 5 units from the camera, yet its
    // depth is still 5.
    EXPECT_NEAR(glm::dot(p - camGo->transform()->position(), camGo->transform()->forward()), 5.f, 1e-3f);
    // Projecting the point back must land on the key field within half a pixel, which checks the
    // sideways placement that the depth leaves open.
    Vec3 back = cam->worldToScreenPoint(p);
    Vec3 field = ui->keysField->transform()->position();
    EXPECT_NEAR(back.x, field.x, 0.5f);
    EXPECT_NEAR(back.y, field.y, 0.5f);
}

}  // namespace
