/*
 * Puts a Fader on a full overlay object, copies the scene name, colour and rate into it and starts
 * it. The static areWeFading flag is the lock between fades: Fade sets it, and the Fader releases
 * it through DoneFading when it finishes.
 */
#include "game/ui/FadeEffectSceneLoad.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/common/CanvasOrders.h"
#include "game/level/GameSettings.h"
#include "game/ui/Fader.h"

namespace game {

namespace {
engine::ProcessState::Registrar resetFade([] { FadeEffectSceneLoad::areWeFading = false; });
}  // namespace

engine::GameObject* FadeEffectSceneLoad::buildOverlay() {
    engine::GameObject* prefab = GameSettings::levelsChangeFader();
    if (prefab) {
        engine::GameObject* copy = engine::Object::instantiate(prefab);
        copy->setActive(true);
        copy->addComponent<Fader>();
        // The prefab may already carry a CanvasGroup, so one is added only when it is absent.
        copy->getOrAddComponent<engine::CanvasGroup>();
        return copy;
    }
    engine::GameObject* go = engine::GameObject::create("Fader");
    go->addComponent<engine::Canvas>()->setSortingOrder(CanvasOrders::kTransition);
    go->addComponent<Fader>();
    go->addComponent<engine::CanvasGroup>();
    go->addComponent<engine::Image>();
    return go;
}

void FadeEffectSceneLoad::Fade(const std::string& scene, engine::Color col, float multiplier) {
    if (areWeFading) {
        engine::Log::info("Already Fading");
        return;
    }
    engine::GameObject* overlay = buildOverlay();
    Fader* fader = overlay->getComponent<Fader>();
    // The fields go in before begin(), which applies the colour at once and starts the routine
    // that reads the rate. A multiplier of 2 gives half a second each way.
    fader->fadeScene = scene;
    fader->fadeDamp = multiplier;
    fader->fadeColor = col;
    fader->start = true;
    areWeFading = true;
    fader->begin();
}

}  // namespace game
