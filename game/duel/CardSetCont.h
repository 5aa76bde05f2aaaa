// CardSetCont: one face of a card, with its free ("Normal") and blocked ("Blocked") looks.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class TextMesh;
}

namespace game {

class CardSetCont : public engine::Cloneable<CardSetCont> {
public:
    engine::Ref<engine::GameObject> normalStateCont;
    engine::Ref<engine::GameObject> blockedStateCont;
    engine::Ref<engine::TextMesh> normalStateCardTF;
    engine::Ref<engine::TextMesh> blockedStateCardTF;
    std::string curCardText;

    bool inited() const { return isInited; }
    void init();
    bool isBlocked() const { return blocked; }
    void setIsBlocked(bool value);
    // Writes the text to both labels when it differs from the last one. Labels longer than a
    // few characters are set smaller so that they stay on the card.
    void setCardText(const std::string& text);

protected:
    void awake() override;
    void remapRefs(engine::RefRemap& map) override;

private:
    bool blocked = false;
    bool isInited = false;
    // The labels' authored character sizes, for full-size short texts.
    float normalLabelSize = 1.f;
    float blockedLabelSize = 1.f;
};

}  // namespace game
