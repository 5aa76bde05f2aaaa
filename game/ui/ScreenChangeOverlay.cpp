#include "game/ui/ScreenChangeOverlay.h"

#include <type_traits>

namespace game {

void ScreenChangeOverlay::ScreenChangeOverlayFader::startFadeIn(Callback onEnd) { (void)onEnd; }

void ScreenChangeOverlay::ScreenChangeOverlayFader::startFadeOut(Callback onEnd) { (void)onEnd; }

void ScreenChangeOverlay::ScreenChangeOverlayFader::update() { }

void ScreenChangeOverlay::FadeIn(Callback taskMethod, engine::GameObject* faderPrefab) { (void)taskMethod; (void)faderPrefab; }

void ScreenChangeOverlay::FadeIn(Callback taskMethod, engine::Color col, engine::GameObject* faderPrefab, float duration) { (void)taskMethod; (void)col; (void)faderPrefab; (void)duration; }

void ScreenChangeOverlay::FadeIn(Callback taskMethod, engine::GameObject* faderPrefab, float duration) { (void)taskMethod; (void)faderPrefab; (void)duration; }

void ScreenChangeOverlay::FadeOut(Callback onFadeOutEnd) { (void)onFadeOutEnd; }

void ScreenChangeOverlay::FadeOut(Callback onFadeOutEnd, float duration) { (void)onFadeOutEnd; (void)duration; }

void ScreenChangeOverlay::FadeInOut(Callback taskMethod, engine::Color col, engine::GameObject* faderPrefab, Callback onFadeOutEnd, float fadeInDuration, float fadeOutDuration) { (void)taskMethod; (void)col; (void)faderPrefab; (void)onFadeOutEnd; (void)fadeInDuration; (void)fadeOutDuration; }

void ScreenChangeOverlay::FadeInOut(Callback taskMethod, engine::Color col, Callback onFadeOutEnd) { (void)taskMethod; (void)col; (void)onFadeOutEnd; }

void ScreenChangeOverlay::FadeInOut(Callback taskMethod, engine::GameObject* faderPrefab, Callback onFadeOutEnd) { (void)taskMethod; (void)faderPrefab; (void)onFadeOutEnd; }

void ScreenChangeOverlay::endOfTransition() { }

void ScreenChangeOverlay::ScreenChangeOverlayFader::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
