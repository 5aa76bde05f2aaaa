/*
 * Checks how scene transitions are timed and cleaned up: the loading scene with its bar, the
 * start-up cover, the fade that reloads a scene and the screen-change overlay. The tests step the
 * runtime in frames of 1/60 s, note Time::frameCount() when something happens and compare the
 * differences. TransitionsTest registers a small game scene whose builder counts its builds and
 * notes the frame, and derived fixtures replace what its last step creates. Objects that vanish
 * during a step are watched through Ref, which reads as empty once they are destroyed.
 */
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/level/GameSettings.h"
#include "game/services/APIManager.h"
#include "game/ui/FadeEffectConfig.h"
#include "game/ui/FadeEffectSceneLoad.h"
#include "game/ui/Fader.h"
#include "game/ui/GameStartLoadingOverlay.h"
#include "game/ui/LoadingSceneController.h"
#include "game/ui/ScreenChangeOverlay.h"
#include "tests/game/ui/ScreensFixtures.h"

using namespace engine;
using game::FadeEffectSceneLoad;
using game::GameStartLoadingOverlay;
using game::LoadingSceneController;
using game::ScreenChangeOverlay;

namespace {

// A bar "Fill" of 600 units inside "ProgressFill", growing to the right.
RectTransform* addBar(GameObject* parent) {
    // The bar is centred and measures 600 x 40. The fill's anchors stretch from the bar's bottom
    // to its top with no extra height, so it is 40 high, while both x anchors sit on the left edge
    // and its width is its own 600. With the pivot on that edge too, changing the width moves just
    // the right end.
    GameObject* bar = uitest::makeElement("ProgressFill", parent->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                          {0.5f, 0.5f}, {0, 0}, {600, 40})
                          ->gameObject();
    return uitest::makeElement("Fill", bar->transform(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {600, 0});
}

class TransitionsTest : public testsupport::EngineTest {
protected:
    // The registered builder captures the fixture's `this`, so it must not outlive the test.
    void TearDown() override { SceneManager::clearRegisteredScenes(); }

    // Scene 1 "game": `steps` build steps and a marker root; counts its builds.
    void registerGameScene(int steps = 5) {
        // `steps` is copied into the builder because the scene is built after this function has
        // returned; the counters are reached through `this`.
        SceneManager::registerScene(1, "game", "scenes/game", [this, steps](SceneBuild& b) {
            ++gameBuilds;
            gameBuildFrame = Time::frameCount();
            // Empty steps stretch the build so that progress can be watched while it runs. The
            // scene's content comes last, so seeing it means the build is complete.
            for (int i = 0; i < steps; ++i) b.step([] {});
            b.step([this] { buildGameScene(); });
        });
    }
    // Hook for derived fixtures to put other objects into the game scene. It runs as the last
    // build step, after the build has been counted.
    virtual void buildGameScene() { GameObject::create("GameMarker"); }

    int gameBuilds = 0;
    // Stays -1 until the first build, which the tests use to ask whether loading has begun. A
    // later build overwrites it.
    int64_t gameBuildFrame = -1;
};

// The parameter is the controller's loadSceneAsync: true for loading in the background, false for
// loading at once.
class LoadingSceneTest : public TransitionsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LoadingSceneTest, LoadsTheGameSceneFromTheTenthFrameWithTheBarFromTwentyPercentUp) {
    const bool isAsync = GetParam();
    registerGameScene(8);
    SceneManager::registerScene(0, "loading", "scenes/loading", [isAsync](SceneBuild& b) {
        b.step([isAsync] {
            GameObject* ui = uitest::makeCanvas("UI")->gameObject();
            addBar(ui);
            GameObject* loader = GameObject::create("Loader");
            // The mode is set in the same build step that adds the controller, so it is in place
            // long before the tenth frame, when it matters.
            loader->addComponent<LoadingSceneController>()->loadSceneAsync = isAsync;
        });
    });
    SceneManager::loadScene(0);
    rt.frames(1);
    auto* loader = GameObject::find("Loader")->getComponent<LoadingSceneController>();
    ASSERT_TRUE(loader->progressFill);
    // The controller keeps the full width of 600 and then sets the fill to 0; the height must stay
    // at the bar's 40.
    EXPECT_FLOAT_EQ(loader->initProgressFillWidth, 600.f);
    EXPECT_FLOAT_EQ(loader->progressFill->rect().width, 0.f);
    EXPECT_FLOAT_EQ(loader->progressFill->rect().height, 40.f);

    int64_t tenthFrame = -1;
    float lastFraction = 0.f;
    std::vector<float> fractions;
    // The loader goes away together with its scene. This reference tells when the raw `loader`
    // pointer may no longer be read.
    Ref<LoadingSceneController> alive(loader);
    // The limit of 120 frames, two seconds of game time, ends the loop if the scene never opens;
    // the assertion after the loop then reports it.
    for (int i = 0; i < 120 && SceneManager::activeScene().buildIndex() != 1; ++i) {
        // With nine frames counted, the step that follows runs the tenth, so its number is the
        // current one plus 1.
        if (loader->numElapsedFrames == 9) tenthFrame = Time::frameCount() + 1;
        rt.frames(1);
        // Has to come straight after the step and before the bar is read, since that step may have
        // destroyed the loader.
        if (!alive) break;
        float f = loader->progressFill->rect().width / loader->initProgressFillWidth;
        if (gameBuildFrame >= 0) {
            // Once the build has begun, the bar shows at least a fifth of its width, 0.2 * 600 =
            // 120 units, and never shrinks. The small tolerance absorbs float rounding.
            EXPECT_GE(f, 0.2f - 1e-5f);
            EXPECT_GE(f, lastFraction);
            fractions.push_back(f);
        }
        lastFraction = f;
    }
    ASSERT_EQ(SceneManager::activeScene().buildIndex(), 1);
    // The controller's frame counter keeps running past the tenth frame, so a single build shows
    // that it does not ask for the scene again.
    EXPECT_EQ(gameBuilds, 1);
    EXPECT_TRUE(GameObject::find("GameMarker"));
    EXPECT_FALSE(GameObject::find("Loader"));
    if (isAsync) {
        // 0.1 s of game time after the tenth frame: six frames of 1/60 s.
        EXPECT_EQ(gameBuildFrame - tenthFrame, 6);
        ASSERT_FALSE(fractions.empty());
        // The background load must visibly move the bar, not leave it at its starting fraction
        // until the scene opens.
        EXPECT_GT(fractions.back(), fractions.front());
    } else {
        // Loading at once has no waiting time: the scene is built in the tenth frame itself. The
        // bar is not required to show progress here.
        EXPECT_EQ(gameBuildFrame, tenthFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, LoadingSceneTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Async" : "AtOnce"; });

TEST_F(TransitionsTest, LoadingSceneWithoutABarStillLoads) {
    registerGameScene(1);
    SceneManager::registerScene(0, "loading", "scenes/loading", [](SceneBuild& b) {
        // The scene has no ProgressFill at all, so the controller must accept a missing bar and
        // still count its frames and load.
        b.step([] { GameObject::create("Loader")->addComponent<LoadingSceneController>(); });
    });
    SceneManager::loadScene(0);
    ASSERT_TRUE(rt.runUntil([] { return SceneManager::activeScene().buildIndex() == 1; }, 2.f));
}

class CoverTest : public TransitionsTest {
protected:
    // Puts the cover into the game scene in place of the marker, so loading that scene is what
    // brings it up.
    void buildGameScene() override { GameObject::create("Cover")->addComponent<GameStartLoadingOverlay>(); }
};

TEST_F(CoverTest, CoverHidesTheFirstLoadOnlyAndGoesTwoFramesAfterDeactivate) {
    registerGameScene(0);
    GameStartLoadingOverlay::Deactivate();  // nothing to remove yet
    SceneManager::loadScene(1);
    rt.frames(2);
    Ref<GameObject> cover = GameObject::find("Cover");
    ASSERT_TRUE(cover);
    EXPECT_TRUE(GameStartLoadingOverlay::IsActive);
    // Showing the cover uses up the first run. That is what keeps it away on the second load
    // further down.
    EXPECT_FALSE(GameStartLoadingOverlay::IsFirstRun);
    EXPECT_EQ(GameStartLoadingOverlay::current->gameObject(), cover.get());

    GameStartLoadingOverlay::Deactivate();
    // A repeated call must neither shorten nor restart the removal: the cover is still there after
    // one frame and gone after two, counted from the first call.
    GameStartLoadingOverlay::Deactivate();
    rt.frames(1);
    EXPECT_TRUE(cover);
    EXPECT_TRUE(GameStartLoadingOverlay::IsActive);
    rt.frames(1);
    EXPECT_FALSE(cover);
    EXPECT_FALSE(GameStartLoadingOverlay::IsActive);

    // A second load within the same process builds the cover again, but it never becomes active
    // and its object is gone by the second frame.
    SceneManager::loadScene(1);
    rt.frames(1);
    EXPECT_FALSE(GameStartLoadingOverlay::IsActive);
    rt.frames(1);
    EXPECT_FALSE(GameObject::find("Cover"));

    // A new process shows it again.
    rt.restartProcess();
    // The restart begins with fresh process state, so the scene is registered again before it can
    // be loaded.
    registerGameScene(0);
    SceneManager::loadScene(1);
    rt.frames(1);
    EXPECT_TRUE(GameObject::find("Cover"));
    EXPECT_TRUE(GameStartLoadingOverlay::IsActive);
}

class AdsCoverTest : public TransitionsTest {
protected:
    void buildGameScene() override {
        GameObject::create("Cover")->addComponent<GameStartLoadingOverlay>();
        GameObject::create("APIManager")->addComponent<game::APIManager>();
    }
};

// The ads facade's start is what removes the cover, two frames later.
TEST_F(AdsCoverTest, TheCoverGoesTwoFramesAfterTheAdsFacadeStarts) {
    registerGameScene(0);
    SceneManager::loadScene(1);
    rt.frames(1);
    Ref<GameObject> cover = GameObject::find("Cover");
    ASSERT_TRUE(cover);
    // Checked before the loop to be sure that the facade has not started yet; otherwise the frame
    // of its start could not be observed.
    Ref<game::APIManager> ads = GameObject::find("APIManager")->getComponent<game::APIManager>();
    ASSERT_FALSE(ads->hasStarted());
    int64_t startedIn = -1;
    for (int i = 0; i < 10 && cover; ++i) {
        rt.frames(1);
        // Notes the first frame in which the facade is seen as started; the test on startedIn
        // keeps later frames from overwriting it.
        if (startedIn < 0 && ads->hasStarted()) startedIn = Time::frameCount();
        if (cover) {
            EXPECT_TRUE(GameStartLoadingOverlay::IsActive);
        }
    }
    ASSERT_GE(startedIn, 0);
    EXPECT_FALSE(cover);
    // Gone in the second frame, counting the one in which the facade started.
    EXPECT_EQ(Time::frameCount() - startedIn, 1);
}

class SceneFadeTest : public TransitionsTest {
protected:
    // Starts with the game scene already built once. The listener is added after that load, so
    // loadedFrame stays -1 until the fade's own reload.
    void SetUp() override {
        registerGameScene(4);
        SceneManager::loadScene(1);
        rt.frames(1);
        loadedListener = SceneManager::sceneLoaded().add(
            [this](Scene, LoadSceneMode) { loadedFrame = Time::frameCount(); });
    }
    void TearDown() override {
        // The listener captures `this` and would otherwise be called on a destroyed fixture at the
        // next scene load.
        SceneManager::sceneLoaded().remove(loadedListener);
        TransitionsTest::TearDown();
    }
    // Gives null when no fade is running. It looks for the component because the overlay's object
    // name depends on whether a template is used.
    static game::Fader* fader() {
        auto all = GameObject::findObjectsOfType<game::Fader>();
        return all.empty() ? nullptr : all.front();
    }

    int loadedListener = 0;
    int64_t loadedFrame = -1;
};

TEST_F(SceneFadeTest, FadesToBlackInHalfASecondReloadsAndClearsInHalfASecond) {
    const int64_t start = Time::frameCount();
    FadeEffectSceneLoad::Fade("scenes/game", Color::black(), 2.f);
    ASSERT_TRUE(FadeEffectSceneLoad::IsFading());
    Ref<GameObject> overlay = GameObject::find("Fader");
    ASSERT_TRUE(overlay);
    // The overlay must live in the persistent scene, because the reload would otherwise destroy it
    // halfway through the fade.
    EXPECT_EQ(overlay->scene(), SceneManager::persistentScene());
    EXPECT_EQ(overlay->getComponent<Image>()->color(), Color::black());
    auto* group = overlay->getComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);

    // A second fade is refused and builds nothing.
    FadeEffectSceneLoad::Fade("scenes/game", Color::white(), 2.f);
    EXPECT_TRUE(rt.log().contains("Already Fading"));
    EXPECT_EQ(GameObject::findObjectsOfType<game::Fader>().size(), 1u);

    int64_t blackFrame = -1, clearFrame = -1;
    while (overlay && Time::frameCount() - start < 200) {
        rt.frames(1);
        // `group` belongs to the overlay, so the loop must leave before reading it once the
        // overlay is gone.
        if (!overlay) break;
        EXPECT_TRUE(FadeEffectSceneLoad::IsFading());
        float a = group->alpha();
        if (blackFrame < 0 && a >= 1.f) blackFrame = Time::frameCount();
        // The opacity is also 0 at the very start, so a clear screen counts only after the scene
        // has loaded.
        if (clearFrame < 0 && loadedFrame >= 0 && a <= 0.f) clearFrame = Time::frameCount();
    }
    EXPECT_FALSE(overlay);
    EXPECT_FALSE(FadeEffectSceneLoad::IsFading());
    // One build from SetUp and one from the fade; the refused fade must not add a third.
    EXPECT_EQ(gameBuilds, 2);
    EXPECT_TRUE(GameObject::find("GameMarker"));

    // 30 frames of 1/60 s each way.
    EXPECT_EQ(blackFrame - start, 30);
    EXPECT_GT(loadedFrame, blackFrame);
    EXPECT_EQ(clearFrame - loadedFrame, 30);
    // The overlay goes one frame after it was clear.
    EXPECT_EQ(Time::frameCount(), clearFrame + 1);
}

TEST_F(SceneFadeTest, TheTemplateOverlayFillsItsBarFromTwentyPercentAndHidesConfiguredObjects) {
    GameObject* tmpl;
    {
        // Keeps the template in the asset scene, so the reload of the game scene does not destroy
        // it. The scope ends before the settings holder is made.
        SceneManager::CreationScope scope(SceneManager::assetScene());
        tmpl = GameObject::create("LevelsChangeFader");
        tmpl->addComponent<Canvas>()->setSortingOrder(1000);
        tmpl->addComponent<Image>();
        RectTransform* fill = addBar(tmpl);
        // Lists the fill's parent, so the whole bar is hidden after loading and not just its
        // filled part.
        tmpl->addComponent<game::FadeEffectConfig>()->objectToHideOnSceneLoad = {
            fill->transform()->parent()->gameObject()};
        // The template itself stays off; the overlay made from it has to be switched on by the
        // fade, which is checked below.
        tmpl->setActive(false);
    }
    GameObject* settingsHolder = GameObject::create("Settings");
    settingsHolder->setActive(false);
    auto* settings = settingsHolder->addComponent<game::GameSettings>();
    settings->levelsChangeFaderPrefab = tmpl;
    game::GameSettings::config = settings;

    FadeEffectSceneLoad::Fade("scenes/game", Color::white(), 2.f);
    game::Fader* f = fader();
    ASSERT_TRUE(f);
    Ref<GameObject> overlay = f->gameObject();
    EXPECT_EQ(overlay->name(), "LevelsChangeFader");
    EXPECT_TRUE(overlay->activeSelf());
    // The template was built without a CanvasGroup, so the fade must have added one in order to
    // change the opacity.
    ASSERT_TRUE(overlay->getComponent<CanvasGroup>());
    EXPECT_EQ(f->bg->color(), Color::white());
    ASSERT_TRUE(f->progressFill);
    EXPECT_FLOAT_EQ(f->initProgressFillWidth, 600.f);
    EXPECT_FLOAT_EQ(f->progressFill->rect().width, 0.f);
    Ref<GameObject> bar = f->progressFill->transform()->parent()->gameObject();

    std::vector<float> widths;
    while (loadedFrame < 0 && widths.size() < 200) {
        rt.frames(1);
        // Widths are recorded from the moment loading starts. The first one is therefore the
        // starting fraction, 0.2 * 600 = 120, and not the empty bar shown while the screen
        // darkens.
        if (f->startedLoading) widths.push_back(f->progressFill->rect().width);
    }
    ASSERT_GE(widths.size(), 2u);
    EXPECT_FLOAT_EQ(widths.front(), 0.2f * 600.f);
    for (size_t i = 1; i < widths.size(); ++i) EXPECT_GE(widths[i], widths[i - 1]);
    // When the scene has loaded, the bar has been filled to its full 600 and then hidden, so the
    // last progress is not left hanging.
    EXPECT_FLOAT_EQ(f->progressFill->rect().width, 600.f);
    EXPECT_FALSE(bar->activeSelf());
    ASSERT_TRUE(rt.runUntil([&] { return !overlay; }, 2.f));
    EXPECT_FALSE(FadeEffectSceneLoad::IsFading());
}

TEST_F(SceneFadeTest, AnUnknownSceneClearsTheScreenAgain) {
    // No scene has this name, so no load will ever finish. The fade must still give the screen
    // back and not stay black, and the build count stays at the one from SetUp.
    FadeEffectSceneLoad::Fade("scenes/nowhere", Color::black(), 4.f);
    Ref<GameObject> overlay = GameObject::find("Fader");
    ASSERT_TRUE(rt.runUntil([&] { return !overlay; }, 2.f));
    EXPECT_FALSE(FadeEffectSceneLoad::IsFading());
    EXPECT_EQ(gameBuilds, 1);
}

class OverlayTest : public TransitionsTest {
protected:
    // Gives null when no overlay is held, which is also the case as soon as a fade-out has begun.
    static CanvasGroup* overlayGroup() {
        auto* f = ScreenChangeOverlay::curFader.get();
        return f ? f->canvasGroup.get() : nullptr;
    }
};

TEST_F(OverlayTest, FadeInCallsItsTaskOneFrameAfterFullCoverAndRefusesASecond) {
    int tasks = 0, refusedTasks = 0;
    int64_t start = Time::frameCount(), fullFrame = -1, taskFrame = -1;
    ScreenChangeOverlay::FadeIn(
        [&] {
            ++tasks;
            taskFrame = Time::frameCount();
        },
        nullptr);
    ASSERT_TRUE(ScreenChangeOverlay::IsActive);
    Ref<GameObject> overlay = GameObject::find("ScreenChangeOverlay");
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->scene(), SceneManager::persistentScene());
    EXPECT_EQ(overlay->getComponent<Image>()->color(), Color::clear());
    CanvasGroup* group = overlayGroup();
    ASSERT_TRUE(group);
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);

    for (int i = 0; i < 60 && tasks == 0; ++i) {
        rt.frames(1);
        // Notes the first frame at full opacity. The task must run in the next one, so the covered
        // screen has had a frame of its own before the task's work starts.
        if (fullFrame < 0 && group->alpha() >= 1.f) fullFrame = Time::frameCount();
    }
    EXPECT_EQ(tasks, 1);
    EXPECT_EQ(taskFrame, fullFrame + 1);
    // The default duration is 0.4 s, or 24 frames; the tolerance of three frames accepts a task
    // between frames 21 and 27.
    EXPECT_NEAR(float(taskFrame - start) / 60.f, 0.4f, 3.f / 60.f);

    // Covered: the overlay stays, the transition is still under way.
    rt.frames(5);
    EXPECT_TRUE(overlay);
    EXPECT_TRUE(ScreenChangeOverlay::IsActive);
    ScreenChangeOverlay::FadeIn([&] { ++refusedTasks; }, nullptr);
    EXPECT_TRUE(rt.log().contains("Already Fading"));
    // Waits well past a complete fade, to show that the refused task was dropped and not merely
    // postponed.
    rt.seconds(1.f);
    EXPECT_EQ(refusedTasks, 0);
    EXPECT_EQ(tasks, 1);
}

TEST_F(OverlayTest, FadeOutCallsItsHandlerOnceAfterTheTransitionHasEnded) {
    // With no transition under way there is nothing to fade out, so the handler must not be
    // called; it fails the test if it is.
    ScreenChangeOverlay::FadeOut([] { FAIL() << "no transition"; });
    bool covered = false;
    ScreenChangeOverlay::FadeIn([&] { covered = true; }, nullptr, 0.2f);
    ASSERT_TRUE(rt.runUntil([&] { return covered; }, 1.f));
    // Taken before FadeOut, because that call lets go of curFader at once although the object is
    // still fading.
    Ref<GameObject> overlay = ScreenChangeOverlay::curFader->gameObject();

    int handled = 0;
    // Starts as true, so the later check passes only if the handler ran and found the transition
    // already ended.
    bool wasActiveInHandler = true;
    ScreenChangeOverlay::FadeOut([&] {
        ++handled;
        wasActiveInHandler = ScreenChangeOverlay::IsActive;
    });
    EXPECT_FALSE(ScreenChangeOverlay::curFader);
    // The guard stays up during the fade-out, so no other transition can begin over it. It is
    // lowered just before the handler runs, which lets a handler start the next transition.
    EXPECT_TRUE(ScreenChangeOverlay::IsActive);
    ASSERT_TRUE(rt.runUntil([&] { return handled > 0; }, 1.f));
    EXPECT_FALSE(wasActiveInHandler);
    rt.frames(1);
    EXPECT_FALSE(overlay);
    // Half a second more, to catch a handler that would be called again after the overlay has
    // gone.
    rt.seconds(0.5f);
    EXPECT_EQ(handled, 1);
}

TEST_F(OverlayTest, AHandlerThatStartsANewTransitionKeepsItGuarded) {
    int secondTasks = 0;
    // The end handler starts a new transition while the old one is finishing. The old one must not
    // lower the guard after its handler returns, or the new transition would run unprotected and
    // the third call below would be accepted.
    ScreenChangeOverlay::FadeInOut([] {}, Color::black(),
                                   [&] { ScreenChangeOverlay::FadeIn([&] { ++secondTasks; }, nullptr); });
    ASSERT_TRUE(rt.runUntil([&] { return secondTasks > 0; }, 3.f));
    EXPECT_TRUE(ScreenChangeOverlay::IsActive);
    ScreenChangeOverlay::FadeIn([] {}, nullptr);
    EXPECT_TRUE(rt.log().contains("Already Fading"));
}

TEST_F(OverlayTest, OverlaysFromTemplatesAndTheTaskSurviveASceneLoad) {
    registerGameScene(0);
    GameObject* withCanvas;
    GameObject* withoutCanvas;
    {
        SceneManager::CreationScope scope(SceneManager::assetScene());
        withCanvas = GameObject::create("CanvasFader");
        // A template with its own Canvas can serve as the overlay itself; one without has to be
        // placed inside a default overlay panel. The two templates cover both cases.
        withCanvas->addComponent<Canvas>();
        withCanvas->setActive(false);
        withoutCanvas = GameObject::create("Picture");
        withoutCanvas->setActive(false);
    }
    int ended = 0;
    // The task replaces the active scene in the middle of the transition, so the overlay and its
    // pending end handler must not depend on that scene.
    ScreenChangeOverlay::FadeInOut([] { SceneManager::loadScene(1); }, withCanvas, [&] { ++ended; });
    Ref<GameObject> overlay = GameObject::find("CanvasFader");
    ASSERT_TRUE(overlay);
    // The fader component sits on the copy of the template, and no default panel is created next
    // to it.
    EXPECT_TRUE(overlay->getComponent<ScreenChangeOverlay::ScreenChangeOverlayFader>());
    EXPECT_FALSE(GameObject::find("ScreenChangeOverlay"));
    ASSERT_TRUE(rt.runUntil([&] { return ended == 1; }, 2.f));
    EXPECT_EQ(gameBuilds, 1);
    EXPECT_FALSE(ScreenChangeOverlay::IsActive);

    ScreenChangeOverlay::FadeIn([] {}, Color::black(), withoutCanvas, 0.4f);
    GameObject* panel = GameObject::find("ScreenChangeOverlay");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getComponent<Image>()->color(), Color::black());
    // Without a Canvas the picture becomes a child of the default panel, which still takes the
    // requested black as its background.
    EXPECT_TRUE(panel->transform()->find("Picture"));
}

}  // namespace
