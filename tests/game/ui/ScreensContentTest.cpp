/*
 * Builds the game's real menu scenes through ScreensContent and checks that the screens find their
 * parts, fit different window shapes and respond to taps in the order a player meets them. Most
 * tests go through loadScreens, which registers the game scene as index 1 and loads it, and then
 * step the runtime `rt` by frames or seconds until animations have run. Tap checks first ask
 * isReachable, so a control that exists but lies under a cover, popup or backdrop counts as
 * blocked. Scene registrations and the browser launcher are global state, so the fixture resets
 * both after a test.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Screen.h"
#include "engine/platform/StoredSettings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ToggleButton.h"
#include "game/content/AssetLibrary.h"
#include "game/content/GameContent.h"
#include "game/content/ScreensContent.h"
#include "game/level/GameSettings.h"
#include "game/services/VibrationController.h"
#include "game/ui/FadeEffectConfig.h"
#include "game/ui/FadeEffectSceneLoad.h"
#include "game/ui/Fader.h"
#include "game/ui/FailScreen.h"
#include "game/ui/GDPRPopUp.h"
#include "game/ui/GameStartLoadingOverlay.h"
#include "game/ui/LoadingSceneController.h"
#include "game/ui/ReviveScreen.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/StartScreen.h"
#include "game/ui/UIManager.h"
#include "game/ui/WinScreen.h"
#include "tests/game/ui/ScreensFixtures.h"

using namespace engine;
using namespace game;

namespace {

class ScreensContentTest : public testsupport::EngineTest {
protected:
    // The tap test's launcher holds a reference to a local vector, so leaving it installed would
    // leave it pointing at a dead variable once that test returns.
    void TearDown() override {
        SceneManager::clearRegisteredScenes();
        Browser::setLauncher({});
    }

    // May be called repeatedly within one test: the window-shape loop registers index 1 again on
    // each pass and loads it over the previous scene. The two frames after the load let the scene
    // be built before a caller reads the static `current` pointers.
    void loadScreens() {
        SceneManager::registerScene(1, "game", "scenes/game", [](SceneBuild& b) {
            b.step([] { ScreensContent::buildSceneObjects(); });
        });
        SceneManager::loadScene(1);
        rt.frames(2);
    }

    // Whether a tap at the centre of `c` reaches it (nothing drawn above takes it).
    static bool isReachable(const Component* c) {
        // The raycast returns a single graphic, which may be a child of the control such as its
        // label or icon. The loop therefore climbs from the hit towards the root and accepts the
        // hit when it meets the control's own transform. If nothing is hit, it starts at null and
        // the answer is false.
        Graphic* hit = EventSystem::raycast(screenstest::centerOf(c));
        for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
            if (t == c->transform()) return true;
        return false;
    }

    // A missing Label child gives an empty string, so it fails a text comparison instead of
    // stopping the test. A Label that does exist must carry a Text, because its text is read
    // without a check.
    static std::string labelOf(const Component* c) {
        Transform* label = c->transform()->find("Label");
        return label ? label->gameObject()->getComponent<Text>()->text() : "";
    }
};

TEST_F(ScreensContentTest, TheLoadingSceneFillsItsBarAndOpensTheGameScene) {
    SceneManager::registerScene(0, "loading", "scenes/loading", ScreensContent::buildLoadingScene);
    SceneManager::registerScene(1, "game", "scenes/game", [](SceneBuild& b) {
        // The four empty steps lengthen the build, so the load passes through intermediate
        // progress. The marker is made in the last step, so finding it means the whole build has
        // run.
        for (int i = 0; i < 4; ++i) b.step([] {});
        b.step([] { GameObject::create("GameMarker"); });
    });
    SceneManager::loadScene(0);
    rt.frames(1);
    auto* loader = GameObject::findObjectOfType<LoadingSceneController>();
    ASSERT_TRUE(loader);
    ASSERT_TRUE(loader->progressFill);
    // The controller has to remember the full width before it empties the bar. After one frame the
    // remembered width is therefore large while the drawn width is 0.
    EXPECT_GT(loader->initProgressFillWidth, 100.f);
    EXPECT_FLOAT_EQ(loader->progressFill->rect().width, 0.f);
    ASSERT_TRUE(rt.runUntil([] { return GameObject::find("GameMarker") != nullptr; }, 2.f));
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 1);
}

TEST_F(ScreensContentTest, TheLevelChangeFaderTemplateCarriesItsBarAndHidesItOnLoad) {
    AssetLibrary library;
    {
        // Objects created while this scope lives go to the asset scene. The inner braces end it
        // early, so the settings holder and the fader made further down are not created as assets.
        SceneManager::CreationScope scope(SceneManager::assetScene());
        ScreensContent::buildTemplates(library);
    }
    GameObject* tmpl = library.levelsChangeFaderPrefab.get();
    ASSERT_TRUE(tmpl);
    EXPECT_FALSE(tmpl->activeSelf());
    EXPECT_TRUE(tmpl->getComponent<Canvas>());
    EXPECT_TRUE(tmpl->getComponent<CanvasGroup>());

    SceneManager::registerScene(1, "game", "scenes/game", [](SceneBuild& b) { b.step([] {}); });
    GameObject* holder = GameObject::create("Settings");
    // Switched off before GameSettings is added, so the component joins an inactive object. The
    // test needs it just to carry the template reference that the fade reads.
    holder->setActive(false);
    GameSettings::config = holder->addComponent<GameSettings>();
    GameSettings::config->levelsChangeFaderPrefab = tmpl;
    // The last argument is a rate: at 2 a full change of opacity takes 1 / 2 = 0.5 s, so the
    // limits of 2 s below leave ample room.
    FadeEffectSceneLoad::Fade("scenes/game", Color::black(), 2.f);
    auto* fader = GameObject::findObjectOfType<Fader>();
    ASSERT_TRUE(fader);
    ASSERT_TRUE(fader->progressFill);
    // The fill's parent is the whole bar, frame included, and that is the object that must
    // disappear, not just the fill. It is fetched now, while the fader is known to exist.
    Ref<GameObject> bar = fader->progressFill->transform()->parent()->gameObject();
    // The bar is checked as soon as isFadeIn is set, while the overlay is still on screen. Once
    // the fade has ended there would be no bar left to look at.
    ASSERT_TRUE(rt.runUntil([&] { return fader->isFadeIn; }, 2.f));
    EXPECT_FALSE(bar->activeSelf());
    ASSERT_TRUE(rt.runUntil([] { return !FadeEffectSceneLoad::IsFading(); }, 2.f));
}

TEST_F(ScreensContentTest, TheGameScreensAreFoundWhereTheirComponentsLookAndFitThePortraitScreen) {
    loadScreens();
    UIManager* hud = UIManager::current.get();
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->moneyTF && hud->moneyIcon && hud->keysTF);
    EXPECT_TRUE(hud->ingameRestartBtn && hud->ingameHomeBtn);
    EXPECT_FALSE(hud->ingameRestartBtn->gameObject()->activeSelf());
    ASSERT_TRUE(WinScreen::current && FailScreen::current && StartScreen::current);
    EXPECT_TRUE(StartScreen::current->settingsBtn);
    ReviveScreen* revive = ReviveScreen::current.get();
    ASSERT_TRUE(revive);
    EXPECT_TRUE(revive->button && revive->noThanksBtn && revive->progressBarObject);
    ASSERT_TRUE(SettingsPopup::current && GDPRPopUp::current);
    EXPECT_TRUE(GDPRPopUp::current->acceptBtn);
    EXPECT_TRUE(GameStartLoadingOverlay::IsActive);

    // Both result windows name their main button RestartBtn, so the label is what tells the win
    // window's button from the fail window's.
    auto restartOf = [](ResultWindow* w) {
        return w->transform()->find("RestartBtn")->gameObject()->getComponent<Button>();
    };
    EXPECT_EQ(labelOf(restartOf(WinScreen::current.get())), "Next level");
    EXPECT_EQ(labelOf(restartOf(FailScreen::current.get())), "Try again");
    // The level being played on the HUD; the win window, opened after the counter moved on,
    // names the level just won.
    auto levelText = [](const Component* c) {
        // LevelInfo is looked up directly under the given transform. The HUD has it under its
        // root, but the result windows keep it under Panel, which is why Panel is passed for them
        // below.
        return c->transform()->find("LevelInfo")->find("LevelTF")->gameObject()->getComponent<Text>()->text();
    };
    EXPECT_EQ(levelText(hud), "Level 1");
    // With the counter at 5, the fail window names level 5 and the win window names 5 - 1 = 4. The
    // counter has to be set before the windows are opened, since the texts are read right after
    // that.
    GameSettings::setCurLevel(5);
    WinScreen::Activate(false, nullptr);
    FailScreen::Activate(false, nullptr);
    rt.frames(1);
    EXPECT_EQ(levelText(WinScreen::current->transform()->find("Panel")), "Level 4");
    EXPECT_EQ(levelText(FailScreen::current->transform()->find("Panel")), "Level 5");
    WinScreen::Close(false);
    FailScreen::Close(false);

    // Every label is written on its plaque, in every screen, shown or not.
    EXPECT_EQ(screenstest::labelsOffTheirPlaque(), std::vector<std::string>{});

}

// At every window size from a wide desktop window to a very narrow phone, every control of
// every screen, opened, lies whole on the screen and big enough to tap.
TEST_F(ScreensContentTest, EveryControlOfEveryScreenFitsEveryWindowShape) {
    for (const screenstest::WindowSize& size : screenstest::windowSizes()) {
        // Adds the window size to the message of a failure inside this pass; without it the report
        // would not tell which shape broke.
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        // Set before the scene is loaded, so the screens are laid out for this size from the
        // start.
        Screen::setResolution(size.width, size.height);
        loadScreens();
        SettingsPopup::Activate(false, nullptr);
        WinScreen::Activate(false, nullptr);
        ReviveScreen::Activate();
        // Gives the three opened windows time to settle, so the rectangles are measured at rest
        // and not during an opening animation.
        rt.seconds(1.5f);
        // Guards against an empty pass: if no controls were found, the two list checks below would
        // succeed without having looked at anything. Passing true includes controls that are
        // currently hidden.
        EXPECT_GE(GameObject::findObjectsOfType<Selectable>(true).size(), 16u);
        // The smallest allowed side is 60 reference units times the canvas scale, so a canvas
        // scaled by 0.5 needs at least 30 pixels.
        EXPECT_EQ(screenstest::controlsOffScreen(), std::vector<std::string>{});
        EXPECT_EQ(screenstest::labelsOffTheirPlaque(), std::vector<std::string>{});
    }
}

TEST_F(ScreensContentTest, TheStartScreenGoesWithTheHudWhichTheMapHidesAndSortsAboveIt) {
    loadScreens();
    UIManager* hud = UIManager::current.get();
    StartScreen* start = StartScreen::current.get();
    ASSERT_TRUE(hud && start);
    EXPECT_EQ(start->transform()->parent(), hud->transform());
    // Names in draw order, where a later position means drawn on top. The list is a snapshot and
    // must be taken again after the HUD is switched off.
    auto drawn = [] {
        std::vector<std::string> names;
        for (const CanvasGraphic& g : Canvas::graphicsInDrawOrder())
            names.push_back(g.graphic->gameObject()->name());
        return names;
    };
    std::vector<std::string> names = drawn();
    // Gives the first position of a name, or the list's size if it is absent. Two graphics are
    // called Title while the cover is up; the first one drawn is the start screen's. A missing
    // Title would pass the two "greater" checks but fail the one against Loading.
    auto at = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    EXPECT_GT(at("Title"), at("MoneyTF"));
    EXPECT_GT(at("Title"), at("KeysTF"));
    EXPECT_LT(at("Title"), at("Loading")) << "below the start-up cover";

    // The start screen is a child of the HUD, so switching the HUD off must take its title and
    // tagline along, leaving the title that belongs to the cover.
    hud->gameObject()->setActive(false);
    names = drawn();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Title"), 1) << "the cover's title only";
    EXPECT_EQ(std::count(names.begin(), names.end(), "Tagline"), 0);
}

TEST_F(ScreensContentTest, AfterTheCoverTheHudWinAndSettingsFlowsWorkByTaps) {
    std::vector<std::string> opened;
    Browser::setLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    loadScreens();
    UIManager* hud = UIManager::current.get();
    hud->onGameStarted();
    // The cover takes every tap until the ads facade lets it go.
    EXPECT_FALSE(isReachable(hud->ingameHomeBtn.get()));
    GameStartLoadingOverlay::Deactivate();
    // Removal of the cover takes two frames after Deactivate, so a single frame would be too early
    // for the checks below.
    rt.frames(2);
    EXPECT_FALSE(GameStartLoadingOverlay::IsActive);
    // A first start asks for the consent first; accepting stores the marker that shows the gear.
    ASSERT_TRUE(GDPRPopUp::IsActive());
    EXPECT_FALSE(isReachable(hud->ingameHomeBtn.get()));
    // The gear depends on the stored consent marker, which is not there yet on a first start.
    EXPECT_FALSE(StartScreen::current->settingsBtn->gameObject()->activeSelf());
    // The waits of 0.4 s in this test outlast the popups' opening and closing animations, so taps
    // land on a popup that has settled.
    rt.seconds(0.4f);
    ASSERT_TRUE(isReachable(GDPRPopUp::current->acceptBtn.get()));
    screenstest::tap(rt, GDPRPopUp::current->acceptBtn.get());
    rt.seconds(0.4f);
    EXPECT_FALSE(GDPRPopUp::IsActive());
    EXPECT_EQ(StoredSettings::getString("GDPRSET"), "OK");
    EXPECT_TRUE(isReachable(hud->ingameHomeBtn.get()));
    // While the start screen is up its gear stands where the restart button does.
    rt.frames(1);
    EXPECT_TRUE(isReachable(StartScreen::current->settingsBtn.get()));

    WinScreen::Activate(true, nullptr);
    rt.seconds(0.4f);
    EXPECT_TRUE(isReachable(
        WinScreen::current->transform()->find("RestartBtn")->gameObject()->getComponent<Button>()));
    // The window's backdrop keeps taps off the HUD.
    EXPECT_FALSE(isReachable(hud->ingameHomeBtn.get()));
    WinScreen::Close(false);

    rt.frames(1);
    Button* settingsBtn = StartScreen::current->settingsBtn.get();
    // Checks the whole chain of parents, since the gear could be on itself while the start screen
    // or the HUD above it is off.
    ASSERT_TRUE(settingsBtn->gameObject()->activeInHierarchy());
    screenstest::tap(rt, settingsBtn);
    SettingsPopup* settings = SettingsPopup::current.get();
    ASSERT_TRUE(SettingsPopup::IsActive());
    rt.seconds(0.4f);
    EXPECT_TRUE(settings->soundsToggleBtn && settings->ambienceToggleBtn && settings->hapticToggleBtn);
    EXPECT_TRUE(settings->vibrateBtn);
    // The popup finds the old vibrate button but hides it during set-up, because the haptic switch
    // takes over its job.
    EXPECT_FALSE(settings->vibrateBtn->gameObject()->activeSelf());
    EXPECT_FALSE(settings->transform()->find("IOS_CONT")->gameObject()->activeSelf());
    ASSERT_TRUE(isReachable(settings->hapticToggleBtn.get()));
    // Vibration starts out on, so one tap turns it off.
    screenstest::tap(rt, settings->hapticToggleBtn.get());
    EXPECT_FALSE(VibrationController::VibrationOn());

    ASSERT_TRUE(isReachable(settings->privacyAndPolicyBtn.get()));
    // One tap starts two things: the settings close and the consent popup opens. After the wait
    // just the consent popup may be left.
    screenstest::tap(rt, settings->privacyAndPolicyBtn.get());
    rt.seconds(0.4f);
    EXPECT_FALSE(SettingsPopup::IsActive());
    ASSERT_TRUE(GDPRPopUp::IsActive());
    GDPRPopUp* consent = GDPRPopUp::current.get();
    Button* policy = consent->transform()->find("PrivacyPolicyBtn")->gameObject()->getComponent<Button>();
    ASSERT_TRUE(isReachable(policy));
    screenstest::tap(rt, policy);
    // Comparing the whole list also proves that the page was opened exactly once and that no
    // earlier tap in this flow opened one.
    EXPECT_EQ(opened, (std::vector<std::string>{GameContent::get().config.privacyPolicyUrl}));
    ASSERT_TRUE(isReachable(consent->acceptBtn.get()));
    screenstest::tap(rt, consent->acceptBtn.get());
    rt.seconds(0.4f);
    EXPECT_FALSE(GDPRPopUp::IsActive());
}

TEST_F(ScreensContentTest, OnATallScreenTheTopBarsClearTheEdge) {
    Screen::setResolution(1080, 2340);
    loadScreens();
    UIManager* hud = UIManager::current.get();
    auto gapToTop = [](const Component* c) {
        // World y grows upwards, so the gap to the top is the screen height minus the rectangle's
        // upper edge.
        return 2340.f - RectTransformExtensions::getWorldRect(c->getComponent<RectTransform>()).yMax();
    };
    // On a tall screen the bars move down by 3.5% of the height: 2340 * 0.035 = 81.9, so the
    // expected gap is 60 + 81.9 = 141.9 pixels.
    const float drop = 2340.f * 0.035f;
    EXPECT_NEAR(gapToTop(hud->moneyField->transform()), 60.f + drop, 0.01f);
    EXPECT_NEAR(gapToTop(hud->ingameHomeBtn.get()), 60.f + drop, 0.01f);
    EXPECT_NEAR(gapToTop(StartScreen::current->settingsBtn.get()), 60.f + drop, 0.01f);
}

}  // namespace
