#include "game/level/GameSettings.h"

#include <type_traits>

namespace game {

int GameSettings::curLevel() { return {}; }

void GameSettings::setCurLevel(int value) { (void)value; }

int GameSettings::numLevelsStart() { return {}; }

void GameSettings::setNumLevelsStart(int value) { (void)value; }

void GameSettings::addLevelComplete() { }

int GameSettings::LevelsLoops() { return {}; }

int GameSettings::CurOriginalLevelIdx() { return {}; }

std::string GameSettings::GetLevelStrAnalytics() { return {}; }

std::shared_ptr<const LevelDataAsset> GameSettings::CurLevelData() { return {}; }

LevelObject* GameSettings::CurLevelObject() { return {}; }

int GameSettings::Money() { return {}; }

void GameSettings::setMoney(int value) { (void)value; }

void GameSettings::AddMoney(int num) { (void)num; }

void GameSettings::RemoveMoney(int num) { (void)num; }

int GameSettings::NumKeys() { return {}; }

void GameSettings::setNumKeys(int value) { (void)value; }

void GameSettings::AddKeys(int num) { (void)num; }

void GameSettings::RemoveKey() { }

void GameSettings::GotoLevel(int level, bool noFade) { (void)level; (void)noFade; }

void GameSettings::gotoLevel(int level) { (void)level; }

std::string GameSettings::GetCurrentSettingAmbienceSoundID() { return {}; }

void GameSettings::InvokeNextFrame(std::function<void()> function) { (void)function; }

float GameSettings::ScreenPixelsPerCm() { return {}; }

bool GameSettings::active() { return {}; }

void GameSettings::awake() { }

void GameSettings::firstStartWork() { }

void GameSettings::initLevel() { }

int GameSettings::chooseLevelData() { return {}; }

void GameSettings::captureInitialTheme() { }

void GameSettings::applyTheme(int settingsID) { (void)settingsID; }

engine::Coroutine GameSettings::invokeNextFrameRoutine(std::function<void()> function) { (void)function; return {}; }

}  // namespace game
