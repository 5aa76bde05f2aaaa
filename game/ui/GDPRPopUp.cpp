#include "game/ui/GDPRPopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Application.h"
#include "engine/tween/ComponentTweens.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/common/SceneObjectHelper.h"
#include "game/content/GameContent.h"

namespace game {

namespace {
engine::ProcessState::Registrar resetConsent([] { GDPRPopUp::current = nullptr; });
constexpr float kFadeSeconds = 0.3f;

engine::CanvasGroup* groupOf(engine::GameObject* go) {
    auto* group = go->getComponent<engine::CanvasGroup>();
    return group ? group : go->addComponent<engine::CanvasGroup>();
}

// The address comes from the game's settings; the platform opens http(s) addresses only.
void openPrivacyPolicy() {
    engine::Application::openURL(GameContent::get().config.privacyPolicyUrl);
}
}  // namespace

void GDPRPopUp::Activate(bool animateFade, Callback closeCallback) {
    if (GDPRPopUp* p = current.get()) p->activate(animateFade, std::move(closeCallback));
}

void GDPRPopUp::Close(bool animateFade) {
    if (GDPRPopUp* p = current.get()) p->closeWindow(animateFade);
}

bool GDPRPopUp::IsActive() {
    return current && current->isActive;
}

void GDPRPopUp::awake() {
    current = this;
    for (const char* name : {"TermsOfServiceBtn", "PrivacyPolicyBtn"})
        if (auto* b = SceneObjectHelper::getChildComponentByName<engine::Button>(gameObject(), name))
            b->onClick().add(openPrivacyPolicy);
    acceptBtn = SceneObjectHelper::getChildComponentByName<engine::Button>(gameObject(), "AcceptBtn");
    if (acceptBtn) {
        acceptBtn->onClick().add([this] {
            Close(true);
            if (acceptBtn) acceptBtn->setEnabled(false);
        });
    }
    gameObject()->setActive(false);
}

void GDPRPopUp::activate(bool animateFade, Callback callback) {
    if (isActive) return;
    isActive = true;
    closeCallback = std::move(callback);
    if (animateFade) {
        engine::CanvasGroup* group = groupOf(gameObject());
        group->setAlpha(0.f);
        engine::tween::fade(group, 1.f, kFadeSeconds)
            .setEase(engine::tween::Ease::Linear)
            .setIgnoreTimeScale();
    }
    gameObject()->setActive(true);
    if (acceptBtn) acceptBtn->setEnabled(true);
}

void GDPRPopUp::closeWindow(bool animateFade) {
    if (!isActive || isClosing) return;
    isClosing = true;
    auto finish = [this] {
        Callback callback = std::move(closeCallback);
        closeCallback = nullptr;
        if (callback) callback();
    };
    if (!animateFade) {
        gameObject()->setActive(false);
        finish();
        isClosing = false;
        isActive = false;
        return;
    }
    engine::CanvasGroup* group = groupOf(gameObject());
    // A fade-in still running would fight the fade-out.
    engine::tween::killTarget(group);
    engine::tween::fade(group, 0.f, kFadeSeconds)
        .setEase(engine::tween::Ease::Linear)
        .setIgnoreTimeScale()
        .onComplete([this, group, finish] {
            engine::Ref<GDPRPopUp> self(this);
            finish();
            if (!self) return;
            group->setAlpha(1.f);
            gameObject()->setActive(false);
            isActive = false;
            isClosing = false;
        });
}

void GDPRPopUp::remapRefs(engine::RefRemap& map) {
    map(acceptBtn);
}

}  // namespace game
