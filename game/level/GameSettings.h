// GameSettings: the progress store. Keeps the level counter, money, keys and the level-data
// history in the stored settings, chooses the level object and the level data record for the
// current level, applies its theme and holds the game's content lists. The first instance of
// a process lives on across scene loads; later ones remove themselves.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "game/level/LevelDataAsset.h"
#include "game/level/SettingConfig.h"

namespace engine {
class Material;
}

namespace game {

class LevelObject;

class GameSettings : public engine::Cloneable<GameSettings> {
public:
    // Authored on the scene object.
    bool CLEAR_SAVES = true;
    engine::Ref<engine::GameObject> baseCard;
    std::vector<SettingConfig> settingsConfig;
    engine::Ref<engine::GameObject> levelsChangeFaderPrefab;
    std::vector<engine::Ref<engine::GameObject>> levelsPrefabs;
    std::vector<std::shared_ptr<const LevelDataAsset>> levelDataRecords;

    // The initial theme, captured once per process.
    std::shared_ptr<engine::Material> initSkyBoxMat;
    engine::Color initSkyColor, initEquatorColor, initGroundColor, initFogColor;

    engine::Ref<LevelObject> chosenLevelObject;
    std::shared_ptr<const LevelDataAsset> chosenLevelData;
    // 1-based position in levelDataRecords of the current record; 0 before the first choice.
    int chosenRecordNumber() const { return originalLevelIdx; }

    static inline bool isFirstRun{true};
    static inline engine::Ref<GameSettings> instance;
    static inline engine::Ref<GameSettings> config;
    // The template of the level-change overlay, or null without a configured store.
    static engine::GameObject* levelsChangeFader() {
        return config ? config->levelsChangeFaderPrefab.get() : nullptr;
    }
    static inline int lastLevelDataSelectLevel{-1};
    static inline std::array<int, 30> lastPlayedLevelDataLevels;
    static inline int startLevelRepeatsInLoop{5};
    static inline int numLevelsRepeatLevelBlocked{5};
    static inline int cachedCurLevel{-1};
    static inline int cachedNumLevelsStart{-1};
    static inline int cachedMoney{-1};
    static inline int cachedNumKeys{-1};
    static inline float inchesToCentimeters{2.54f};

    static int curLevel();
    static void setCurLevel(int value);
    static int numLevelsStart();
    static void setNumLevelsStart(int value);
    static void addLevelComplete();
    static int LevelsLoops();
    static int CurOriginalLevelIdx();
    static std::string GetLevelStrAnalytics();
    static std::shared_ptr<const LevelDataAsset> CurLevelData();
    static LevelObject* CurLevelObject();
    static int Money();
    static void setMoney(int value);
    static void AddMoney(int num);
    static void RemoveMoney(int num);
    static int NumKeys();
    static void setNumKeys(int value);
    static void AddKeys(int num);
    static void RemoveKey();
    static void GotoLevel(int level, bool noFade);
    void gotoLevel(int level);
    static std::string GetCurrentSettingAmbienceSoundID();
    // Calls `function` once, one frame later; nothing without a living instance.
    static void InvokeNextFrame(std::function<void()> function);
    static float ScreenPixelsPerCm();
    static bool active();

protected:
    void awake() override;

private:
    void firstStartWork();
    void initLevel();
    // The index into levelDataRecords for the current level counter.
    int chooseLevelData();
    void captureInitialTheme();
    void applyTheme(int settingsID);
    engine::Coroutine invokeNextFrameRoutine(std::function<void()> function);

    int originalLevelIdx = 0;
};

}  // namespace game
