/*
 * Keeps the same text on a free and a blocked label, so that a change of state only has to switch
 * which of the two child objects is active. init() finds the children and reads the authored label
 * sizes; both setters call it first if needed, so they work before awake() has run. A child or
 * label that is not found stays null and is skipped.
 */
#include "game/duel/CardSetCont.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "game/common/GameSceneNames.h"
#include "game/common/SceneObjectHelper.h"

namespace game {

namespace {
// Texts up to this many characters show at the authored size.
constexpr int kFullSizeChars = 4;

// Counts UTF-8 characters by leaving out continuation bytes (10xxxxxx): "×10" takes four bytes but
// counts as 3.
int codePoints(const std::string& text) {
    int n = 0;
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

void writeLabel(engine::TextMesh* label, const std::string& text, float fullSize) {
    if (!label) return;
    const int n = codePoints(text);
    // Six characters get 4/6 of the authored size, which keeps the text about as wide as four.
    // Scaling starts from the authored size, so repeated changes do not add up.
    label->setCharacterSize(n > kFullSizeChars ? fullSize * float(kFullSizeChars) / float(n) : fullSize);
    label->setText(text);
}
}  // namespace

void CardSetCont::awake() {
    init();
}

void CardSetCont::init() {
    // A second run would read an already shrunk label as the authored size and show the free look
    // again.
    if (isInited) return;
    isInited = true;
    normalStateCont = SceneObjectHelper::getChildByName(gameObject(), GameSceneNames::kFreeLook);
    blockedStateCont = SceneObjectHelper::getChildByName(gameObject(), GameSceneNames::kBlockedLook);
    if (normalStateCont) {
        normalStateCont->setActive(true);
        normalStateCardTF = SceneObjectHelper::getChildComponentByName<engine::TextMesh>(
            normalStateCont.get(), GameSceneNames::kCardText);
        if (normalStateCardTF) normalLabelSize = normalStateCardTF->characterSize();
    }
    if (blockedStateCont) {
        blockedStateCont->setActive(false);
        blockedStateCardTF = SceneObjectHelper::getChildComponentByName<engine::TextMesh>(
            blockedStateCont.get(), GameSceneNames::kCardText);
        if (blockedStateCardTF) blockedLabelSize = blockedStateCardTF->characterSize();
    }
}

void CardSetCont::setIsBlocked(bool value) {
    if (!isInited) init();
    if (blocked == value) return;
    blocked = value;
    if (normalStateCont) normalStateCont->setActive(!value);
    if (blockedStateCont) blockedStateCont->setActive(value);
}

void CardSetCont::setCardText(const std::string& text) {
    if (!isInited) init();
    if (text == curCardText) return;
    curCardText = text;
    writeLabel(normalStateCardTF.get(), text, normalLabelSize);
    writeLabel(blockedStateCardTF.get(), text, blockedLabelSize);
}

void CardSetCont::remapRefs(engine::RefRemap& map) {
    map(normalStateCont);
    map(blockedStateCont);
    map(normalStateCardTF);
    map(blockedStateCardTF);
}

}  // namespace game
