// Hexes and areas: the stored states, the unlock rules, the flip and the click bounce.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/StoredSettings.h"
#include "game/map/MapHex.h"
#include "game/map/MapHexesArea.h"
#include "tests/game/map/MapTestSupport.h"
#include "tests/support/TestRuntime.h"

using namespace engine;
using game::MapHex;
using game::MapHexesArea;
using maptest::fight;
using maptest::hex;
using maptest::scenery;
using maptest::shown;
using maptest::stored;

namespace {

// Three areas in a row: Meadow opens by itself, Woods and Hills wait for the one before.
game::MapRecord threeAreas() {
    return maptest::map(
        "Vale",
        {
            maptest::area("Meadow", false,
                          {fight("m1", 0, 0, {"m2"}), fight("m2", 1, 0), scenery("m3", 2, 0)}, {"m1"},
                          {"Woods"}),
            maptest::area("Woods", true, {fight("w1", 0, 1, {"w2"}), fight("w2", 1, 1), scenery("w3", 2, 1)},
                          {"w1"}, {"Hills"}),
            maptest::area("Hills", true, {fight("h1", 0, 2), fight("h2", 1, 2)}, {}, {}),
        });
}

class MapHexTest : public testsupport::EngineTest {
protected:
    GameObject* open(const game::MapRecord& def) {
        root = maptest::instantiate(def);
        rt.frames(1);
        return root.get();
    }
    MapHex* h(const std::string& id) { return hex(root.get(), id); }
    MapHexesArea* a(const std::string& name) { return maptest::areaOf(root.get(), name); }

    Ref<GameObject> root;
};

TEST_F(MapHexTest, StoredStatesRestoreAfterARestartWithoutWritingOrUnlocking) {
    StoredSettings::setInt("m1", 2);  // Meadow: one hex stored, the others never reached
    StoredSettings::setInt("w1", 2);  // Woods: every hex stored complete
    StoredSettings::setInt("w2", 2);
    StoredSettings::setInt("w3", 2);
    StoredSettings::setInt("h1", 1);  // Hills: unlocked, available, and a value no version wrote
    StoredSettings::setInt("h2", 7);
    rt.restartProcess();

    open(threeAreas());
    rt.frames(2);
    EXPECT_FALSE(StoredSettings::hasUnsavedChanges());
    EXPECT_EQ(stored("m2"), -1);
    EXPECT_EQ(stored("h1"), 1);

    // A hex stored complete shows complete and leaves its neighbour alone.
    EXPECT_TRUE(h("m1")->isComplete);
    EXPECT_EQ(shown(h("m1")), "C");
    EXPECT_FALSE(h("m2")->isAvailable);
    EXPECT_EQ(shown(h("m2")), "-");
    EXPECT_EQ(shown(h("m3")), "-");
    // One stored hex opens the area; the rest stay as they were, so it cannot complete yet.
    EXPECT_FALSE(a("Meadow")->isLocked);
    EXPECT_FALSE(a("Meadow")->isCompleted);

    // An area stored complete is completed but does not open the next one: that one restores
    // from its own keys.
    EXPECT_TRUE(a("Woods")->isCompleted);
    EXPECT_FALSE(a("Woods")->isLocked);
    EXPECT_TRUE(h("h1")->isAvailable);
    EXPECT_FALSE(h("h1")->isLocked);
    EXPECT_EQ(shown(h("h1")), "U");
    EXPECT_FALSE(h("h2")->isAvailable);
    EXPECT_EQ(shown(h("h2")), "-");
    EXPECT_FALSE(a("Hills")->isLocked);
    EXPECT_FALSE(h("m1")->isFlipping());
}

TEST_F(MapHexTest, AFreshMapOpensItsDefaultAreaAndTheRulesCarryOnFromThere) {
    open(threeAreas());
    // Opened by itself at load, without flips, writing 0 for its hexes and 1 for its first hex.
    EXPECT_FALSE(a("Meadow")->isLocked);
    EXPECT_EQ(stored("m1"), 1);
    EXPECT_EQ(stored("m2"), 0);
    EXPECT_EQ(stored("m3"), 0);
    EXPECT_EQ(shown(h("m1")), "U");
    EXPECT_EQ(shown(h("m2")), "L");
    EXPECT_EQ(shown(h("m3")), "-");  // scenery waits for its area
    EXPECT_FALSE(h("m1")->isFlipping());
    EXPECT_TRUE(a("Woods")->isLocked);
    EXPECT_EQ(stored("w1"), -1);

    h("m1")->setComplete(false);
    EXPECT_EQ(stored("m1"), 2);
    EXPECT_EQ(stored("m2"), 1);
    EXPECT_TRUE(h("m2")->isFlipping());
    rt.frames(1);
    EXPECT_FALSE(a("Meadow")->isCompleted);

    h("m2")->setComplete(false);
    rt.frames(1);
    // The area completes in the next frame: its scenery completes with a flip from the
    // unlocked look (the unavailable one goes at once), then Woods opens with flips.
    EXPECT_TRUE(a("Meadow")->isCompleted);
    EXPECT_EQ(stored("m3"), 2);
    EXPECT_EQ(shown(h("m3")), "CU");
    EXPECT_TRUE(h("m3")->isFlipping());
    EXPECT_FALSE(a("Woods")->isLocked);
    EXPECT_EQ(stored("w1"), 1);
    EXPECT_EQ(stored("w2"), 0);
    EXPECT_EQ(stored("w3"), 0);
    EXPECT_TRUE(h("w1")->isFlipping());
    rt.seconds(1.f);
    EXPECT_EQ(shown(h("m3")), "C");
    EXPECT_EQ(shown(h("w1")), "U");
    EXPECT_EQ(shown(h("w2")), "L");
    EXPECT_TRUE(a("Hills")->isLocked);
}

TEST_F(MapHexTest, OpeningAnAreaWithoutFirstHexesUnlocksItsFirstHexInChildOrder) {
    open(threeAreas());
    a("Hills")->unlock(false);
    EXPECT_FALSE(a("Hills")->isLocked);
    EXPECT_FALSE(h("h1")->isLocked);
    EXPECT_EQ(stored("h1"), 1);
    EXPECT_TRUE(h("h2")->isAvailable);
    EXPECT_TRUE(h("h2")->isLocked);
    EXPECT_EQ(stored("h2"), 0);
}

TEST_F(MapHexTest, CompletingAHexUnlocksNeighboursInAClosedAreaWhileTheAreaStaysClosed) {
    game::MapRecord def = threeAreas();
    def.areas[0].hexes[1].nextMapHexes = {"h2"};
    open(def);
    h("m1")->setComplete(true);
    h("m2")->setComplete(true);
    EXPECT_FALSE(h("h2")->isLocked);
    EXPECT_EQ(stored("h2"), 1);
    EXPECT_TRUE(a("Hills")->isLocked);
    EXPECT_FALSE(h("h1")->isAvailable);
}

TEST_F(MapHexTest, AnOpenAreaWithoutFightHexesCompletesInItsFirstFrame) {
    game::MapRecord def = threeAreas();
    def.areas.insert(def.areas.begin(), maptest::area("Shore", false, {scenery("s1", 0, -1, "water")}));
    open(def);
    rt.frames(1);
    EXPECT_TRUE(a("Shore")->isCompleted);
    EXPECT_EQ(stored("s1"), 2);
}

// A hex that notes what was stored for another hex at the moment it is unlocked.
class ProbeHex : public Cloneable<ProbeHex, MapHex> {
public:
    std::string watched;
    std::vector<int> seen;
    void unlock(bool force) override {
        MapHex::unlock(force);
        seen = {stored(watched), stored(saveID)};
    }
};

// A hex object as the content builds one: four state children and a trigger collider.
template <class H>
H* makeHex(Transform* parent, const std::string& id) {
    GameObject* go = GameObject::create("Hex " + id, parent);
    for (const char* state : {"CompleteState", "UnlockedState", "LockedState", "UnavailableState"})
        GameObject::create(state, go->transform());
    go->addComponent<BoxCollider>()->setIsTrigger(true);
    H* hex = go->addComponent<H>();
    hex->isFightHex = true;
    hex->saveID = id;
    return hex;
}

TEST_F(MapHexTest, CompletingWritesEachNeighboursUnlockBeforeItsOwnComplete) {
    GameObject* tmpl = nullptr;
    {
        SceneManager::CreationScope scope(SceneManager::assetScene());
        tmpl = GameObject::create("Area");
        MapHex* won = makeHex<MapHex>(tmpl->transform(), "won");
        ProbeHex* left = makeHex<ProbeHex>(tmpl->transform(), "left");
        ProbeHex* right = makeHex<ProbeHex>(tmpl->transform(), "right");
        left->watched = right->watched = "won";
        won->nextMapHexes = {left, right};
    }
    GameObject* copy = Object::instantiate(tmpl);
    auto* won = maptest::named<MapHex>(copy, "Hex won");
    won->unlock(true);
    won->setComplete(false);
    for (const char* id : {"Hex left", "Hex right"}) {
        auto* probe = maptest::named<ProbeHex>(copy, id);
        EXPECT_EQ(probe->seen, (std::vector<int>{1, 1})) << id;
    }
    EXPECT_EQ(stored("won"), 2);
}

TEST_F(MapHexTest, ASecondFlipFinishesTheFirstBeforeItStarts) {
    open(threeAreas());
    MapHex* hx = h("w1");
    Transform* unavailable = hx->unavailableState->transform();
    Transform* locked = hx->lockedState->transform();
    const Quat lockedRot = locked->localRotation();
    const Vec3 lockedScale = locked->localScale();

    hx->setAvailable(false);
    EXPECT_EQ(shown(hx), "L-");
    EXPECT_NEAR(locked->localScale().y, 0.0001f, 1e-6f);
    rt.frames(3);
    hx->unlock(false);
    // The first flip jumped to its end: old child hidden, both children back as they were.
    EXPECT_FALSE(hx->unavailableState->activeSelf());
    EXPECT_LT(math::angle(unavailable->localRotation(), math::identity()), 0.01f);
    EXPECT_LT(math::angle(locked->localRotation(), lockedRot), 0.01f);
    EXPECT_NEAR(locked->localScale().y, lockedScale.y, 1e-5f);
    EXPECT_EQ(shown(hx), "UL");
    EXPECT_TRUE(hx->isFlipping());

    rt.seconds(0.3f);
    EXPECT_EQ(shown(hx), "UL");  // the second flip lasts 0.455 to 0.595 s
    rt.seconds(0.4f);
    EXPECT_FALSE(hx->isFlipping());
    EXPECT_EQ(shown(hx), "U");
    EXPECT_LT(math::angle(locked->localRotation(), lockedRot), 0.01f);
    EXPECT_NEAR(hx->unlockedState->transform()->localScale().y, 1.f, 1e-5f);
}

TEST_F(MapHexTest, TheClickBounceIgnoresASecondCallAndFinishesARunningFlip) {
    open(threeAreas());
    MapHex* hx = h("m2");
    hx->unlock(false);
    ASSERT_TRUE(hx->isFlipping());
    const float y = hx->transform()->position().y;

    int firstEnded = 0, secondEnded = 0;
    hx->animateClick([&] { ++firstEnded; });
    EXPECT_FALSE(hx->isFlipping());
    EXPECT_EQ(shown(hx), "U");
    EXPECT_TRUE(MapHex::isAnyMapHexAnimatingClick());
    EXPECT_NEAR(hx->transform()->position().y, -4.f, 1e-4f);
    hx->animateClick([&] { ++secondEnded; });

    rt.seconds(0.2f);
    EXPECT_GT(hx->transform()->position().y, -4.f);
    EXPECT_TRUE(hx->isClickAnim);
    rt.seconds(0.25f);
    EXPECT_FALSE(hx->isClickAnim);
    EXPECT_FALSE(MapHex::isAnyMapHexAnimatingClick());
    EXPECT_NEAR(hx->transform()->position().y, y, 1e-4f);
    EXPECT_EQ(firstEnded, 1);
    rt.seconds(1.f);
    EXPECT_EQ(secondEnded, 0);

    // With the bounce over, a new one runs.
    hx->animateClick([&] { ++secondEnded; });
    rt.seconds(0.5f);
    EXPECT_EQ(secondEnded, 1);
}

TEST_F(MapHexTest, HexesJoinTheListOfAllHexesAndLeaveItWhenDestroyed) {
    open(threeAreas());
    EXPECT_EQ(MapHex::AllMapHexes.size(), 8u);
    EXPECT_EQ(a("Meadow")->hexes.size(), 3u);
    EXPECT_EQ(h("m1")->hexesArea.get(), a("Meadow"));
    EXPECT_EQ(h("m1")->clickColliders.size(), 1u);
    Object::destroy(root.get());
    rt.frames(1);
    EXPECT_TRUE(MapHex::AllMapHexes.empty());
}

}  // namespace
