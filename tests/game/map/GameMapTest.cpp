// The map over a level: opening and hiding the level, the pending completion, click
// routing, the map switch and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/StoredSettings.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/level/GameController.h"
#include "game/level/GameSettings.h"
#include "game/map/GameMap.h"
#include "game/map/GameMapsManager.h"
#include "game/map/MapClickTutorial.h"
#include "game/ui/ScreenChangeOverlay.h"
#include "tests/game/map/MapTestSupport.h"
#include "tests/support/TestRuntime.h"

using namespace engine;
using game::GameMap;
using game::GameMapsManager;
using game::MapHex;
using maptest::fight;
using maptest::scenery;
using maptest::shown;
using maptest::stored;

namespace {

// One open area: two playable fight hexes, a locked one and scenery.
game::MapRecord field(const std::string& prefix) {
    // Hex 1 names hex 3 as its successor, so completing "a1" brings the stored state of "a3" to 1,
    // which the first-opening test checks. The closing list holds hexes 1 and 2, the two that can
    // be clicked from the start; hex 3 stays locked until then.
    return maptest::map(prefix,
                        {maptest::area("Field", false,
                                       {fight(prefix + "1", 0, 0, {prefix + "3"}), fight(prefix + "2", 1, 0),
                                        fight(prefix + "3", 0, 1), scenery(prefix + "4", 1, 1)},
                                       {prefix + "1", prefix + "2"})});
}

// A map of one area with one fight hex: completing it completes the map.
game::MapRecord single(const std::string& id) {
    // The fight hex takes the map's id as its save id and the scenery hex adds an "s", so
    // single("x") has the keys "x" and "xs". Two such maps therefore never share a key in the
    // stored settings.
    return maptest::map(id, {maptest::area("Only", false, {fight(id, 0, 0), scenery(id + "s", 1, 0)})});
}

// A full-screen UI element under `parent`: inactive and blocking, or active and see-through.
void addScreenImage(Transform* parent, const std::string& name, bool isActive, bool isRaycastTarget) {
    // The element gets a canvas of its own, which stays active; the flag at the end applies to the
    // element alone.
    GameObject* canvas = GameObject::create(name + "Canvas", parent);
    canvas->addComponent<Canvas>();
    auto* rect = GameObject::create(name, canvas->transform())->addComponent<RectTransform>();
    // Anchors at both corners with a size delta of zero stretch the element over its whole canvas,
    // so a tap at any screen position falls on it.
    rect->setAnchors({0.f, 0.f}, {1.f, 1.f});
    rect->setSizeDelta({0.f, 0.f});
    rect->gameObject()->addComponent<Image>()->setRaycastTarget(isRaycastTarget);
    rect->gameObject()->setActive(isActive);
}

// Fixture for tests that run the map on top of a level. The order is useMaps, then openOverLevel,
// then about 0.4 s of waiting in tests that click, because clicks are ignored while the pending
// completion is outstanding.
class GameMapTest : public testsupport::EngineTest {
protected:
    // Replaces the templates and registers the scenes again. It has to run before openOverLevel,
    // which loads the level by build index and counts on the registration.
    void useMaps(const std::vector<game::MapRecord>& defs) {
        templates.clear();
        for (const auto& s : defs) templates.emplace_back(maptest::buildTemplate(s));
        maptest::registerScenes(templates);
    }
    // The level is loaded, then its controller opens the map over it.
    void openOverLevel(int level = 3) {
        // The default of 3 keeps clear of the first-time completion: with level 2 on a fresh
        // install the map completes its first fight hex by itself, which would disturb the other
        // tests.
        game::GameSettings::setCurLevel(level);
        SceneManager::loadScene(1);
        rt.frames(1);
        GameMapsManager::Open(false);
        // After this frame the map exists, but its pending completion has not run yet; tests use
        // that gap to look at the state before it.
        rt.frames(1);
    }
    // Looks up the current map on each call, so after a map switch it gives the new one. MapHex
    // pointers taken from h() earlier belong to the old map and must be fetched again.
    GameMap* map() const { return GameMap::current.get(); }
    MapHex* h(const std::string& id) const { return maptest::hex(map()->gameObject(), id); }
    // Aims 0.1 above the hex's origin, at its top, through the map's kept camera. It needs an open
    // map, and the point is good only as long as neither camera nor hex moves.
    Vec2 screenPoint(const MapHex* hex, Vec3 offset = Vec3(0.f, 0.1f, 0.f)) const {
        return Vec2(
            GameMapsManager::current->camera->worldToScreenPoint(hex->transform()->position() + offset));
    }
    // What the overlay does once it covers the screen.
    void coverScreen() {
        // A close already under way gets 0.6 s to finish through the overlay. If the map is still
        // there afterwards, it is hidden and unloaded directly, so the helper works whether or not
        // a close was started. The two frames let the unload finish.
        rt.runUntil([] { return !GameMapsManager::current; }, 0.6f);
        if (GameMapsManager::current) GameMapsManager::current->hideAndUnload();
        rt.frames(2);
    }

    // The order here is the order of play: with x and y, map index 0 is x and index 1 is y.
    std::vector<Ref<GameObject>> templates;
};

// The level is not unloaded when the map opens: its root objects are switched off and the map
// scene is loaded beside it and made active.
TEST_F(GameMapTest, OpeningHidesTheLevelAndShowsTheMapOverItFarAway) {
    useMaps({field("a")});
    openOverLevel();
    EXPECT_FALSE(GameMapsManager::isLoadingMap);
    Scene mapScene = SceneManager::getSceneByBuildIndex(2);
    ASSERT_TRUE(mapScene.isLoaded());
    EXPECT_EQ(SceneManager::activeScene(), mapScene);

    // find() skips inactive objects, so null means hidden rather than destroyed. The closing test
    // finds the same five names again.
    for (const char* name : {"Main Camera", "Directional Light", "GameController", "UIManager", "CoinFlip"})
        EXPECT_EQ(GameObject::find(name), nullptr) << name;
    // The manager remembers what it switched off, one entry for each name above, so closing can
    // switch the same objects on again.
    EXPECT_EQ(GameMapsManager::current->deactivatedObjects.size(), 5u);
    for (GameObject* root : mapScene.rootGameObjects()) {
        if (root->getComponent<EventSystem>()) {
            EXPECT_FALSE(root->activeSelf());
        }
        if (root->name() == "GameMapsManager") {
            EXPECT_EQ(root->transform()->position(), Vec3(1000.f, 0.f, 0.f));
        }
    }

    Camera* cam = GameMapsManager::current->camera.get();
    ASSERT_NE(cam, nullptr);
    // The camera is taken out of the map's hierarchy, so it survives when a map switch destroys
    // the old map.
    EXPECT_EQ(cam->transform()->parent(), nullptr);
    // Without the main camera tag it cannot be taken for the level's camera, which Camera::main()
    // has to return again after closing.
    EXPECT_EQ(cam->gameObject()->tag(), "Untagged");
    EXPECT_NEAR(cam->transform()->position().x, 1000.f, 1e-3f);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{cam});
    EXPECT_EQ(map()->mapHexes.size(), 4u);
    EXPECT_EQ(map()->mapHexesAreas.size(), 1u);
    EXPECT_EQ(map()->transform()->parent(), GameMapsManager::current->transform());
}

// Walks one map through the conditions that swallow a click, in the order they arise: pending
// completion, UI on top, unplayable hexes, another hex's bounce, and closing. Each tap at a1 would
// count if its condition were missing.
TEST_F(GameMapTest, OnlyAReleaseOverAPlayableFightHexIsAClickAndOnlyWhenNothingElseHolds) {
    game::MapRecord def = field("a");
    useMaps({});
    // The template is built by hand here instead of by useMaps, because the two screen images must
    // be part of it before the scenes are registered.
    GameObject* tmpl = maptest::buildTemplate(def);
    {
        // While the scope lives, new objects go to the asset scene instead of the active one. The
        // inner block ends it before the level is loaded.
        SceneManager::CreationScope scope(SceneManager::assetScene());
        addScreenImage(tmpl->transform(), "Blocker", false, true);
        addScreenImage(tmpl->transform(), "Decor", true, false);
    }
    templates = {tmpl};
    maptest::registerScenes(templates);
    openOverLevel();

    std::vector<std::string> blocking;
    // "Blocker" is listed although it is inactive, and "Decor" is missing although it is active:
    // the list is chosen by raycast target, and whether an entry is active matters only at the
    // moment of the click.
    for (const auto& r : map()->mouseHitRectTransforms) blocking.push_back(r->gameObject()->name());
    EXPECT_EQ(blocking, (std::vector<std::string>{"TitleBar", "Blocker"}));

    MapHex* a1 = h("a1");
    MapHex* a2 = h("a2");
    // Both points are computed once and reused, which works because the camera stands still
    // throughout this test.
    const Vec2 at1 = screenPoint(a1), at2 = screenPoint(a2);

    // While the pending completion has not run.
    rt.tap(at1);
    EXPECT_TRUE(map()->isBusyInitPendings);
    EXPECT_FALSE(a1->isClickAnim);
    rt.seconds(0.4f);
    EXPECT_FALSE(map()->isBusyInitPendings);

    // Over an active UI element of the map.
    GameObject* blocker = maptest::named<RectTransform>(map()->gameObject(), "Blocker")->gameObject();
    blocker->setActive(true);
    rt.tap(at1);
    EXPECT_FALSE(a1->isClickAnim);
    blocker->setActive(false);

    // Locked, scenery, and the sea around the map.
    rt.tap(screenPoint(h("a3")));
    rt.tap(screenPoint(h("a4")));
    rt.tap({5.f, 5.f});
    // Checks all three taps at once: none started a bounce, and none recorded a hex id as the one
    // being played.
    EXPECT_FALSE(MapHex::isAnyMapHexAnimatingClick());
    EXPECT_EQ(GameMap::curActiveMapHexSaveID, "");

    // A press alone is nothing; its release counts wherever the press began.
    Input::injectPointerDown({5.f, 5.f});
    rt.frames(2);
    Input::injectPointerMove(at2);
    rt.frames(1);
    EXPECT_FALSE(a2->isClickAnim);
    Input::injectPointerUp(at2);
    rt.frames(1);
    EXPECT_TRUE(a2->isClickAnim);
    EXPECT_EQ(GameMap::curActiveMapHexSaveID, "a2");

    // During another hex's bounce.
    rt.tap(at1);
    EXPECT_FALSE(a1->isClickAnim);
    // The bounce lasts less than 0.45 s and the map starts closing when it ends, so the next tap
    // meets a closing map rather than a bouncing hex.
    rt.seconds(0.45f);
    EXPECT_FALSE(a2->isClickAnim);
    EXPECT_TRUE(GameMapsManager::IsMapClosing());

    // While closing.
    rt.tap(at1);
    EXPECT_FALSE(a1->isClickAnim);
    EXPECT_EQ(GameMap::curActiveMapHexSaveID, "a2");
}

// Overlapping hexes are told apart by hit distance, and by their order in mapHexes when the
// distances are equal.
TEST_F(GameMapTest, TheNearestHitWinsAndATieGoesToTheEarlierHex) {
    useMaps({field("a")});
    openOverLevel();
    rt.seconds(0.4f);
    MapHex* a1 = h("a1");
    MapHex* a2 = h("a2");
    Camera* cam = GameMapsManager::current->camera.get();
    const Vec2 at1 = screenPoint(a1);

    // a2 lifted halfway towards the camera along the ray through a1.
    Ray ray = cam->screenPointToRay(at1);
    const Vec3 top1 = a1->transform()->position() + Vec3(0.f, 0.1f, 0.f);
    // Puts the top of a2, its position plus 0.1, on the ray four direction lengths before the top
    // of a1. The last term takes the 0.1 off again, since setPosition sets the origin and not the
    // top.
    a2->transform()->setPosition(top1 - ray.direction * 4.f - Vec3(0.f, 0.1f, 0.f));
    rt.tap(at1);
    EXPECT_TRUE(a2->isClickAnim);
    EXPECT_FALSE(a1->isClickAnim);
    rt.seconds(0.5f);

    // Same place, same distance: the earlier of mapHexes.
    coverScreen();
    // The second opening creates the map afresh, so a2 is back in its cell and the pointers a1 and
    // a2 are stale; from here on the hexes are looked up again.
    openOverLevel();
    rt.seconds(0.4f);
    h("a2")->transform()->setPosition(h("a1")->transform()->position());
    rt.tap(screenPoint(h("a1")));
    EXPECT_TRUE(h("a1")->isClickAnim);
    EXPECT_FALSE(h("a2")->isClickAnim);
}

// Follows the one-time sequence: the first frame stores a pending id, about 0.4 s later that hex
// completes, and the hint appears within a further 0.8 s.
TEST_F(GameMapTest, TheFirstOpeningCompletesTheFirstFightHexAndShowsTheHintOncePerInstall) {
    useMaps({field("a")});
    openOverLevel(2);
    auto* hint = game::MapClickTutorial::current.get();
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->gameObject()->activeSelf());
    // The map's first frame ran at the end of openOverLevel's load... the next frame is its first.
    rt.frames(1);
    // The flag is written in the same frame as the pending id and stays in the settings; it is
    // what stops a second pass on the later opening at level 2.
    EXPECT_EQ(StoredSettings::getInt("WasFirstLevelComplete"), 1);
    EXPECT_EQ(StoredSettings::getString("GameMapHexCompletedSaveID"), "a1");
    // The two waits bracket the delay: still incomplete after 0.35 s, complete by 0.45 s.
    rt.seconds(0.35f);
    EXPECT_FALSE(h("a1")->isComplete);
    rt.seconds(0.1f);
    EXPECT_TRUE(h("a1")->isComplete);
    EXPECT_TRUE(h("a1")->isFlipping());
    EXPECT_FALSE(StoredSettings::hasKey("GameMapHexCompletedSaveID"));
    EXPECT_EQ(stored("a3"), 1);
    EXPECT_FALSE(hint->isActive);
    rt.seconds(0.8f);
    EXPECT_TRUE(hint->isActive);
    EXPECT_TRUE(hint->gameObject()->activeSelf());
    // Activating a hint that is already showing leaves it showing.
    game::MapClickTutorial::Activate();
    EXPECT_TRUE(hint->isActive);

    // A click on a fight hex puts the hint away; a second one finds it hidden.
    rt.tap(screenPoint(h("a2")));
    EXPECT_FALSE(hint->isActive);
    EXPECT_FALSE(hint->gameObject()->activeSelf());
    game::MapClickTutorial::OnFightHexClick();
    EXPECT_FALSE(hint->gameObject()->activeSelf());
    coverScreen();

    // Level 2 again (a lost level reloads it): no second pass.
    openOverLevel(2);
    // Two seconds is well past the 0.45 s and 0.8 s the first pass needed, so a repeated pass
    // would have shown itself by now.
    rt.seconds(2.f);
    EXPECT_FALSE(game::MapClickTutorial::current->isActive);
    // The click on a2 alone completes nothing; that takes a reported win.
    EXPECT_FALSE(h("a2")->isComplete);
}

// The id of the clicked hex is held statically, so it outlives the unloaded map and a reloaded
// level. OnWin turns it into the stored pending id, which the next opening consumes.
TEST_F(GameMapTest, AWonLevelCompletesItsHexOnTheNextOpeningEvenWithALostLevelBetween) {
    useMaps({field("a")});
    openOverLevel();
    rt.seconds(0.4f);
    rt.tap(screenPoint(h("a2")));
    rt.seconds(0.45f);
    coverScreen();
    EXPECT_EQ(GameMap::curActiveMapHexSaveID, "a2");
    EXPECT_FALSE(SceneManager::getSceneByBuildIndex(2).isValid());

    // A lost level: reloaded without the map and without OnWin.
    SceneManager::loadScene(1);
    rt.frames(2);
    EXPECT_EQ(GameMap::curActiveMapHexSaveID, "a2");

    // Then won.
    GameMap::OnWin();
    EXPECT_EQ(GameMap::curActiveMapHexSaveID, "");
    EXPECT_EQ(StoredSettings::getString("GameMapHexCompletedSaveID"), "a2");
    // OnWin saves at once, so the win is kept even if the process ends before the map is opened
    // again.
    EXPECT_FALSE(StoredSettings::hasUnsavedChanges());
    // With no current hex a second win does nothing; in particular it does not overwrite the
    // pending "a2" with an empty id.
    GameMap::OnWin();
    EXPECT_EQ(StoredSettings::getString("GameMapHexCompletedSaveID"), "a2");

    openOverLevel();
    // Stored state 1 is an open hex and 2 a completed one. Right after loading a2 is still at 1,
    // because the completion waits for its delay.
    EXPECT_EQ(stored("a2"), 1);
    rt.frames(1);
    rt.seconds(0.4f);
    EXPECT_TRUE(h("a2")->isComplete);
    EXPECT_EQ(stored("a2"), 2);
    EXPECT_EQ(GameMap::GetPendingCompleteMapHexSaveID(), "");
}

TEST_F(GameMapTest, APendingIdOfNoHexIsConsumedWithoutEffect) {
    useMaps({field("a")});
    StoredSettings::setString("GameMapHexCompletedSaveID", "elsewhere");
    openOverLevel();
    rt.seconds(0.5f);
    // The key is removed even when no hex matches; otherwise the same unknown id would be tried at
    // each opening.
    EXPECT_FALSE(StoredSettings::hasKey("GameMapHexCompletedSaveID"));
    for (const auto& hx : map()->mapHexes) EXPECT_FALSE(hx->isComplete) << hx->saveID;
}

// Two maps of one area each are enough to see the index go from 0 to 1 and wrap back to 0. Manager
// and camera are the same objects throughout, while the map object is replaced at each switch.
TEST_F(GameMapTest, CompletingTheLastAreaFliesToTheNextTemplateAndThenBackToTheFirst) {
    useMaps({single("x"), single("y")});
    StoredSettings::setString("GameMapHexCompletedSaveID", "x");
    openOverLevel();
    GameMapsManager* manager = GameMapsManager::current.get();
    Camera* cam = manager->camera.get();
    // A Ref turns false once its object is destroyed, which lets the test see when the old map
    // goes away.
    Ref<GameObject> first(map()->gameObject());
    const Vec3 camStart = cam->transform()->position();
    ASSERT_TRUE(rt.runUntil([&] { return map()->mapCompleted; }, 1.f));
    EXPECT_EQ(stored("x"), 2);
    // Completing the area also stores its scenery hex as completed, though it has nothing to
    // fight.
    EXPECT_EQ(stored("xs"), 2);

    // Brackets the pause of about one second before the switch: nothing has changed at 0.95 s, and
    // the new map is there at 1.05 s.
    rt.seconds(0.95f);
    EXPECT_EQ(map()->gameObject(), first.get());
    EXPECT_FALSE(GameMapsManager::isMapIslandsChanging);
    rt.seconds(0.1f);
    ASSERT_NE(map()->gameObject(), first.get());
    EXPECT_TRUE(GameMapsManager::isMapIslandsChanging);
    EXPECT_EQ(GameMapsManager::curGameMapIdx(), 1);
    EXPECT_EQ(StoredSettings::getInt("curGameMapIdx"), 1);
    // The finished map's keys are erased at the switch. Since the maps repeat, it would otherwise
    // come back already completed.
    EXPECT_FALSE(StoredSettings::hasKey("x"));
    EXPECT_FALSE(StoredSettings::hasKey("xs"));
    EXPECT_FALSE(StoredSettings::hasUnsavedChanges());
    EXPECT_EQ(map()->transform()->parent(), manager->transform());
    // The offset grows by 100 with each switch and does not follow the index: the next switch
    // returns to index 0 but places the map at 200.
    EXPECT_EQ(map()->transform()->localPosition(), Vec3(100.f, 0.f, 0.f));
    EXPECT_EQ(manager->currentGameMap.get(), map());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->activeInHierarchy());
    // The new map's own camera is gone; the kept one flies to where it stood.
    EXPECT_EQ(map()->getComponentInChildren<Camera>(true), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{cam});
    const Vec3 camEnd = camStart + Vec3(100.f, 0.f, 0.f);
    // At 0.6 s the camera is between both ends and the old map still exists; by 1.3 s it has
    // arrived and the old map is destroyed.
    rt.seconds(0.6f);
    EXPECT_GT(glm::length(cam->transform()->position() - camStart), 1.f);
    EXPECT_GT(glm::length(cam->transform()->position() - camEnd), 0.01f);
    EXPECT_TRUE(first);
    rt.seconds(0.7f);
    EXPECT_FALSE(GameMapsManager::isMapIslandsChanging);
    EXPECT_LT(glm::length(cam->transform()->position() - camEnd), 1e-3f);
    EXPECT_FALSE(first);

    // The new map opened its default area by itself; the last template goes back to the first.
    EXPECT_EQ(stored("y"), 1);
    h("y")->setComplete(false);
    ASSERT_TRUE(rt.runUntil([&] { return map()->mapCompleted; }, 1.f));
    rt.seconds(1.05f);
    EXPECT_EQ(GameMapsManager::curGameMapIdx(), 0);
    EXPECT_EQ(StoredSettings::getInt("curGameMapIdx"), 0);
    EXPECT_FALSE(StoredSettings::hasKey("y"));
    EXPECT_EQ(maptest::hex(map()->gameObject(), "x")->saveID, "x");
    EXPECT_EQ(map()->transform()->localPosition(), Vec3(200.f, 0.f, 0.f));
    rt.seconds(1.3f);
    EXPECT_LT(glm::length(cam->transform()->position() - (camStart + Vec3(200.f, 0.f, 0.f))), 1e-3f);

    // A report from a map that is no longer on screen changes nothing.
    GameMap* stale = map();
    maptest::hex(map()->gameObject(), "x")->setComplete(false);
    // No frame runs between this point and the checks, so the switch due a second later cannot be
    // mistaken for an effect of the null report.
    ASSERT_TRUE(rt.runUntil([&] { return map()->mapCompleted; }, 1.f));
    GameMapsManager::OnGameMapComplete(nullptr);
    EXPECT_EQ(map(), stale);
    EXPECT_EQ(GameMapsManager::curGameMapIdx(), 0);
}

TEST_F(GameMapTest, AStoredIndexBeyondTheTemplatesShowsTheFirstMapAndIsStoredAgain) {
    useMaps({field("a"), field("b")});
    // Index 5 with two templates is out of range. It is stored before the restart, so the opening
    // has to take it from the settings, and the templates are registered again after it.
    StoredSettings::setInt("curGameMapIdx", 5);
    rt.restartProcess();
    useMaps({field("a"), field("b")});
    openOverLevel();
    ASSERT_NE(map(), nullptr);
    EXPECT_NE(maptest::hex(map()->gameObject(), "a1"), nullptr);
    EXPECT_EQ(GameMapsManager::curGameMapIdx(), 0);
    EXPECT_EQ(StoredSettings::getInt("curGameMapIdx"), 0);
    EXPECT_TRUE(rt.log().contains("curGameMapIdx 5"));
}

// The level comes back through the overlay: the map stays until the screen is covered, then the
// map scene goes and the remembered objects are switched on.
TEST_F(GameMapTest, ClosingHidesAndUnloadsTheMapAndShowsTheLevelAgain) {
    useMaps({field("a")});
    openOverLevel();
    rt.seconds(0.4f);
    GameMapsManager::Close();
    GameMapsManager::Close();
    EXPECT_TRUE(GameMapsManager::IsMapClosing());
    // The second close never reached the overlay.
    EXPECT_FALSE(rt.log().contains("Already Fading"));
    // Nothing more happens until the overlay has covered the screen (0.4 s).
    rt.seconds(0.3f);
    // 0.3 s is short of the 0.4 s cover, so the map is still present and the level still hidden.
    ASSERT_TRUE(GameMapsManager::current);
    EXPECT_EQ(GameObject::find("GameController"), nullptr);

    Scene game = SceneManager::getSceneByBuildIndex(1);
    ASSERT_TRUE(rt.runUntil([] { return !GameMapsManager::current; }, 1.f));
    EXPECT_EQ(SceneManager::activeScene(), game);
    for (const char* name : {"Main Camera", "Directional Light", "GameController", "UIManager", "CoinFlip"})
        EXPECT_NE(GameObject::find(name), nullptr) << name;
    EXPECT_EQ(Camera::main(), GameObject::find("Main Camera")->getComponent<Camera>());
    EXPECT_FALSE(SceneManager::getSceneByBuildIndex(2).isValid());
    EXPECT_FALSE(GameMap::current);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_TRUE(game.isLoaded());
}

// A close while another cover is still fading out waits for it instead of being refused.
TEST_F(GameMapTest, ACloseDuringAnotherScreenChangeClosesOnceThatEnds) {
    useMaps({field("a")});
    openOverLevel();
    rt.seconds(0.4f);
    game::ScreenChangeOverlay::FadeInOut([] {}, Color::black(), nullptr);
    // After 0.5 s the first overlay is past its 0.4 s cover and fading out, so it is still active
    // when Close is called.
    rt.seconds(0.5f);
    ASSERT_TRUE(game::ScreenChangeOverlay::IsActive);
    GameMapsManager::Close();
    EXPECT_TRUE(GameMapsManager::IsMapClosing());
    // The limit leaves room for the rest of the running fade and for a complete cover by the close
    // itself.
    ASSERT_TRUE(rt.runUntil([] { return !GameMapsManager::current; }, 2.f));
    EXPECT_FALSE(rt.log().contains("Already Fading"));
    EXPECT_FALSE(SceneManager::getSceneByBuildIndex(2).isValid());
    EXPECT_NE(GameObject::find("GameController"), nullptr);
}

TEST_F(GameMapTest, AMapOpenedFromTheGameReloadsTheGameSceneWhenItUnloads) {
    useMaps({field("a")});
    openOverLevel();
    Scene before = SceneManager::getSceneByBuildIndex(1);
    GameMapsManager::Open(true);
    EXPECT_TRUE(GameMapsManager::wasOpenFromGame);
    rt.frames(1);
    // The level plus two map scenes: the map opened by openOverLevel is still loaded when the
    // second one arrives.
    ASSERT_EQ(SceneManager::sceneCount(), 3);
    // Skips the overlay and goes straight to what it would trigger.
    GameMapsManager::current->hideAndUnload();
    rt.frames(3);
    EXPECT_FALSE(GameMapsManager::wasOpenFromGame);
    Scene after = SceneManager::getSceneByBuildIndex(1);
    EXPECT_TRUE(after.isLoaded());
    // The handles differ, so the level scene was loaded anew and not just shown again. The earlier
    // handle is kept for this comparison.
    EXPECT_FALSE(after == before);
}

TEST_F(GameMapTest, TheFacadesDoNothingWithoutAMap) {
    GameMapsManager::Close();
    GameMapsManager::OnGameMapComplete(nullptr);
    game::MapClickTutorial::Activate();
    game::MapClickTutorial::OnFightHexClick();
    EXPECT_FALSE(GameMapsManager::IsMapClosing());
    EXPECT_FALSE(GameMap::IsActive());
    EXPECT_EQ(GameMap::GetPendingCompleteMapHexSaveID(), "");
    // Without a map scene in the build there is nothing to wait for.
    SceneManager::clearRegisteredScenes();
    GameMapsManager::Open(false);
    EXPECT_FALSE(GameMapsManager::isLoadingMap);
    EXPECT_TRUE(rt.log().contains("build index 2"));
}

}  // namespace
