/*
 * Checks which level record and which template the store picks for a level number, how the choice
 * survives restarts and crashes, and how stored numbers are bounded. makeStore stands for a scene
 * load: the first store of a process lives on, so a test that changes the number of records must
 * restart the process, clear the template handle and make a store again. playLevel sets the level,
 * repeats that load and returns the zero-based record. restartProcess(true) is a clean exit, while
 * false loses what was not saved.
 */
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/StoredSettings.h"
#include "game/level/GameSettings.h"
#include "game/level/LevelObject.h"
#include "tests/support/TestRuntime.h"

using namespace engine;
using game::GameSettings;
using game::LevelDataAsset;

namespace {

class GameSettingsTest : public testsupport::EngineTest {
protected:
    void SetUp() override { makeStore(); }

    // A game-scene load: the first store of the process lives on, later ones only re-run
    // the level initialisation on it.
    void makeStore() {
        GameObject* go = GameObject::create("GameSettings");
        go->setActive(false);
        auto* gs = go->addComponent<GameSettings>();
        gs->CLEAR_SAVES = false;
        for (int i = 0; i < records; ++i) gs->levelDataRecords.push_back(std::make_shared<LevelDataAsset>());
        gs->levelsPrefabs.push_back(levelTemplate());
        go->setActive(true);
    }
    // Level initialisation stops without level templates: give it an empty one.
    GameObject* levelTemplate() {
        if (!tmpl) {
            SceneManager::CreationScope scope(SceneManager::assetScene());
            tmpl = GameObject::create("Level");
            tmpl->addComponent<game::LevelObject>();
        }
        return tmpl.get();
    }
    int playLevel(int level) {
        GameSettings::setCurLevel(level);
        makeStore();
        rt.frames(1);
        return GameSettings::CurOriginalLevelIdx() - 1;
    }

    int records = 40;
    Ref<GameObject> tmpl;
};

TEST_F(GameSettingsTest, FreshInstallPlaysTheAuthoredSequenceThenRandomRecordsWithoutRecentRepeats) {
    EXPECT_EQ(GameSettings::curLevel(), 1);
    EXPECT_EQ(GameSettings::numLevelsStart(), 0);
    EXPECT_EQ(GameSettings::CurOriginalLevelIdx(), 1);
    EXPECT_EQ(GameSettings::GetLevelStrAnalytics(), "level_1");
    EXPECT_EQ(StoredSettings::getInt("lastLevelDataSelectLevel"), 1);

    std::vector<int> picks;
    for (int level = 1; level <= 60; ++level) picks.push_back(playLevel(level));
    // Levels 1 to 40 take records 0 to 39 in order; from level 41 on, picks come from records 5 to
    // 39, so the first five are not drawn again.
    for (int level = 1; level <= 40; ++level) EXPECT_EQ(picks[size_t(level - 1)], level - 1);
    for (size_t i = 40; i < picks.size(); ++i) {
        EXPECT_GE(picks[i], 5);
        EXPECT_LT(picks[i], 40);
        // The bound i - 40 limits the comparison to earlier random picks: i = 42 is compared with
        // 41 and 40 and no further. Authored picks are not in the history, so repeating a recent
        // one of them is allowed.
        for (size_t back = 1; back <= 5 && back <= i - 40; ++back) EXPECT_NE(picks[i], picks[i - back]) << i;
    }
    // The stored history: 30 slots, oldest first, the newest pick last.
    std::string history = StoredSettings::getString("lastPlayedLevelDataLevels");
    std::vector<int> slots;
    std::stringstream ss(history);
    for (std::string piece; std::getline(ss, piece, ';');) slots.push_back(std::stoi(piece));
    ASSERT_EQ(slots.size(), 30u);
    EXPECT_EQ(slots.back(), picks.back());
    // The 20 random picks (levels 41 to 60) fill slots 10 to 29; slot 9 is still empty and reads
    // 0.
    EXPECT_EQ(slots[10], picks[40]);
    EXPECT_EQ(slots[9], 0);
    EXPECT_EQ(GameSettings::GetLevelStrAnalytics(), "level_" + std::to_string(picks.back() + 1));
}

TEST_F(GameSettingsTest, ALevelBeyondTheSequenceKeepsItsRecordOnRestartAndInANewProcess) {
    int first = playLevel(45);
    EXPECT_EQ(playLevel(45), first);
    rt.restartProcess(true);
    tmpl = nullptr;
    makeStore();
    EXPECT_EQ(GameSettings::CurOriginalLevelIdx() - 1, first);
    // A crash right after the choice loses the unflushed history: a fresh choice, never out of range.
    playLevel(46);
    rt.restartProcess(false);
    tmpl = nullptr;
    makeStore();
    int again = GameSettings::CurOriginalLevelIdx() - 1;
    EXPECT_GE(again, 5);
    EXPECT_LT(again, 40);
}

TEST_F(GameSettingsTest, FewRecordsNeverIndexOutside) {
    records = 7;
    rt.restartProcess(false);
    tmpl = nullptr;
    makeStore();
    std::set<int> seen;
    for (int level = 8; level < 30; ++level) {
        // Seven records leave 5 and 6 to draw from, fewer than the five recent picks to avoid, so
        // the rule against repeats must give way instead of finding nothing. Over 22 levels both
        // must turn up.
        int k = playLevel(level);
        ASSERT_GE(k, 5);
        ASSERT_LT(k, 7);
        seen.insert(k);
    }
    EXPECT_EQ(seen.size(), 2u);
    records = 3;
    rt.restartProcess(false);
    tmpl = nullptr;
    makeStore();
    // With three records the lower bound of 5 cannot hold, and the range falls back to 0 to 2.
    for (int level = 4; level < 10; ++level) {
        int k = playLevel(level);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 3);
    }
}

// A retry keeps its record and adds nothing to the history, however few records there are.
TEST_F(GameSettingsTest, ARetryKeepsItsRecordForEveryNumberOfRecords) {
    for (int count : {1, 3, 5, 6, 11, 40}) {
        SCOPED_TRACE(count);
        records = count;
        rt.restartProcess(false);
        tmpl = nullptr;
        makeStore();
        // count + 1 is the first level past the authored sequence, so this record is drawn. The
        // counts lie on both sides of 5, where the range changes.
        int first = playLevel(count + 1);
        std::string history = StoredSettings::getString("lastPlayedLevelDataLevels");
        for (int retry = 0; retry < 8; ++retry) EXPECT_EQ(playLevel(count + 1), first);
        EXPECT_EQ(StoredSettings::getString("lastPlayedLevelDataLevels"), history);
    }
}

// Later stores only re-run the level set-up on the living one; its templates repeat by loop.
TEST_F(GameSettingsTest, TemplatesRepeatByLoopAndLaterStoresRemoveThemselves) {
    GameSettings* living = GameSettings::instance.get();
    ASSERT_TRUE(living);
    // Templates are changed on the living store, because those of later stores are not used.
    living->levelsPrefabs.clear();
    {
        SceneManager::CreationScope scope(SceneManager::assetScene());
        for (const char* name : {"L0", "L1", "L2"}) {
            GameObject* t = GameObject::create(name);
            t->addComponent<game::LevelObject>();
            living->levelsPrefabs.emplace_back(t);
        }
    }
    struct Case {
        int level;
        std::string tmpl;
        int loop;
    };
    // With three templates, level 7 gives index (7 - 1) % 3 = 0, which is L0, and loop (7 - 1) / 3
    // + 1 = 3.
    for (const Case& c : {Case{3, "L2", 1}, Case{4, "L0", 2}, Case{7, "L0", 3}, Case{8, "L1", 3}}) {
        SCOPED_TRACE(c.level);
        playLevel(c.level);
        ASSERT_TRUE(GameSettings::CurLevelObject());
        EXPECT_EQ(GameSettings::CurLevelObject()->gameObject()->name().rfind(c.tmpl, 0), 0u);
        EXPECT_EQ(GameSettings::LevelsLoops(), c.loop);
        EXPECT_EQ(GameSettings::CurOriginalLevelIdx(), c.level);
        EXPECT_EQ(GameSettings::instance.get(), living);
        EXPECT_EQ(GameObject::findObjectsOfType<GameSettings>(), std::vector<GameSettings*>{living});
    }
}

TEST_F(GameSettingsTest, ABrokenHistoryStringLeavesSlotsEmpty) {
    // Both stored levels are 50, so the load counts as a retry and takes the newest history entry,
    // 9. The unreadable middle piece must neither stop the parsing nor shift that entry.
    StoredSettings::setString("lastPlayedLevelDataLevels", "7;x;9");
    StoredSettings::setInt("lastLevelDataSelectLevel", 50);
    StoredSettings::setInt("Level", 50);
    StoredSettings::save();
    rt.restartProcess(false);
    tmpl = nullptr;
    makeStore();
    EXPECT_EQ(GameSettings::CurOriginalLevelIdx() - 1, 9);
    EXPECT_TRUE(rt.log().contains("\"x\" is not a number"));
}

TEST_F(GameSettingsTest, MoneyAndKeysBoundsAndWriteThrough) {
    // Money stops at 0 and at the largest int: 2147483600 + 1000 would overflow and must yield
    // 2147483647. Keys have no such floor and go from 0 to -1.
    GameSettings::setMoney(50);
    GameSettings::AddMoney(-1000);
    EXPECT_EQ(GameSettings::Money(), 0);
    GameSettings::RemoveKey();
    EXPECT_EQ(GameSettings::NumKeys(), -1);
    GameSettings::setMoney(2147483600);
    GameSettings::AddMoney(1000);
    EXPECT_EQ(GameSettings::Money(), 2147483647);
    GameSettings::addLevelComplete();
    // Setters flush: a crash right after keeps them.
    rt.restartProcess(false);
    EXPECT_EQ(GameSettings::Money(), 2147483647);
    EXPECT_EQ(GameSettings::NumKeys(), -1);
    EXPECT_EQ(GameSettings::curLevel(), 2);
}

class NextFrameCaller : public Cloneable<NextFrameCaller> {
public:
    std::vector<int64_t> calledIn;

protected:
    void update() override {
        // The request is made in frame 2 alone, so a second entry in calledIn would mean a
        // repeated call. The lambda holds this, so the component must still exist in frame 3.
        if (Time::frameCount() == 2)
            GameSettings::InvokeNextFrame([this] { calledIn.push_back(Time::frameCount()); });
    }
};

TEST_F(GameSettingsTest, InvokeNextFrameCallsOnceInTheFollowingFrame) {
    auto* caller = GameObject::create("Caller")->addComponent<NextFrameCaller>();
    rt.frames(6);
    EXPECT_EQ(caller->calledIn, std::vector<int64_t>{3});
}

TEST_F(GameSettingsTest, LoopsCountTemplatesAndStaticsAnswerWithoutAnInstance) {
    EXPECT_EQ(GameSettings::LevelsLoops(), 1);
    // After this restart no store has been made, so the statics must give neutral answers, and the
    // callback is dropped: FAIL would be hit in the frames that follow.
    rt.restartProcess(false);
    EXPECT_EQ(GameSettings::LevelsLoops(), -1);
    EXPECT_EQ(GameSettings::CurLevelData(), nullptr);
    EXPECT_EQ(GameSettings::GetCurrentSettingAmbienceSoundID(), "");
    GameSettings::InvokeNextFrame([] { FAIL(); });
    rt.frames(2);
}

}  // namespace

namespace {

// Stored values outside what they can mean read as the default, with one warning each.
TEST_F(GameSettingsTest, StoredValuesAreReadThroughTheirRange) {
    struct Case {
        const char* key;
        std::function<void()> store;
        int (*read)();
        int expected;
    };
    // A value of another type counts as bad too: the string "7" does not become level 7, nor the
    // float 2.5 two keys.
    const std::vector<Case> cases = {
        {"Level", [] { StoredSettings::setInt("Level", -1); }, GameSettings::curLevel, 1},
        {"Level", [] { StoredSettings::setInt("Level", 0); }, GameSettings::curLevel, 1},
        {"Level", [] { StoredSettings::setString("Level", "7"); }, GameSettings::curLevel, 1},
        {"NumLevelsStart", [] { StoredSettings::setInt("NumLevelsStart", -5); }, GameSettings::numLevelsStart,
         0},
        {"x_NumMoney", [] { StoredSettings::setInt("x_NumMoney", -3); }, GameSettings::Money, 0},
        {"NumKeys", [] { StoredSettings::setFloat("NumKeys", 2.5f); }, GameSettings::NumKeys, 0},
    };
    // The value is saved before the kill, as the next process has to find it. The key is deleted
    // afterwards so that the next case meets a single bad value.
    for (const Case& c : cases) {
        c.store();
        ASSERT_TRUE(StoredSettings::save());
        rt.restartProcess(false);
        tmpl = nullptr;
        // Capturing starts before the store is made, so that one warning has to cover both the
        // store's own start and the read below.
        LogCapture log;
        makeStore();
        EXPECT_EQ(c.read(), c.expected) << c.key;
        EXPECT_EQ(log.count(std::string("key '") + c.key + "'"), 1) << c.key;
        StoredSettings::deleteKey(c.key);
        ASSERT_TRUE(StoredSettings::save());
    }
    // The edges are values, not faults.
    StoredSettings::setInt("Level", std::numeric_limits<int>::max());
    StoredSettings::setInt("NumKeys", -1);
    ASSERT_TRUE(StoredSettings::save());
    rt.restartProcess(false);
    tmpl = nullptr;
    makeStore();
    EXPECT_EQ(GameSettings::curLevel(), std::numeric_limits<int>::max());
    EXPECT_EQ(GameSettings::NumKeys(), -1);
    // One more level would overflow the counter, so it has to stay at the largest int.
    GameSettings::addLevelComplete();
    EXPECT_EQ(GameSettings::curLevel(), std::numeric_limits<int>::max());
}

}  // namespace
