#include "game/level/GameController.h"

#include <type_traits>

namespace game {

bool GameController::GameFinished() { return {}; }

void GameController::AddOnGameStartedCallback(Callback callback) { (void)callback; }

void GameController::StartGame() { }

void GameController::OnCancelRevive() { }

void GameController::Revive() { }

bool GameController::ShowInterstitial(Callback interstitialEndCalback, const std::string& placement) { (void)interstitialEndCalback; (void)placement; return {}; }

bool GameController::ShowInterstitial(const std::string& placement) { (void)placement; return {}; }

std::string GameController::getLevelStr() { return {}; }

void GameController::init() { }

void GameController::onWin(float winFSDelay) { (void)winFSDelay; }

void GameController::onFail(float showFSDelay) { (void)showFSDelay; }

void GameController::continueOnFail(float showFSDelay) { (void)showFSDelay; }

void GameController::restart(bool isIngameRestart) { (void)isIngameRestart; }

void GameController::releaseRestart(bool isIngameRestart) { (void)isIngameRestart; }

void GameController::onFailScreenContinueClick() { }

void GameController::onFSClose() { }

void GameController::awake() { }

void GameController::start() { }

void GameController::onDestroy() { }

engine::Coroutine GameController::leaveCheck() { return {}; }

}  // namespace game
