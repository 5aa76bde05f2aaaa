#include "game/duel/CardSetCont.h"

#include "engine/core/GameObject.h"
#include "game/common/SceneObjectHelper.h"

namespace game {

void CardSetCont::awake() { init(); }

void CardSetCont::init() {
    if (isInited) return;
    isInited = true;
    normalStateCont = SceneObjectHelper::getChildByName(gameObject(), "Normal");
    blockedStateCont = SceneObjectHelper::getChildByName(gameObject(), "Blocked");
    if (normalStateCont) normalStateCont->setActive(true);
    if (blockedStateCont) blockedStateCont->setActive(false);
}

void CardSetCont::setIsBlocked(bool value) {
    if (!isInited) init();
    if (blocked == value) return;
    blocked = value;
    if (normalStateCont) normalStateCont->setActive(!value);
    if (blockedStateCont) blockedStateCont->setActive(value);
}

void CardSetCont::setCardText(const std::string& text) {
    if (text == curCardText) return;
    curCardText = text;
}

void CardSetCont::remapRefs(engine::RefRemap& map) {
    map(normalStateCont);
    map(blockedStateCont);
}

}  // namespace game
