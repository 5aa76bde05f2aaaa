/*
 * Measures the parent canvas once and, when it is narrow enough, lowers two groups of objects by
 * the same distance: direct children picked by name and the objects listed in addonOffsetObjects.
 * An object in both groups moves only once. Without a parent canvas nothing moves.
 */
#include "game/ui/MobileTopOffsetUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {
// Splits at commas, trims each piece and drops empty ones: "Top, ,Coins " gives "Top" and "Coins".
// Spaces inside a name stay.
std::vector<std::string> splitNames(const std::string& list) {
    std::vector<std::string> names;
    size_t from = 0;
    for (;;) {
        size_t at = list.find(',', from);
        std::string piece = list.substr(from, at == std::string::npos ? std::string::npos : at - from);
        size_t first = piece.find_first_not_of(" \t\r\n");
        size_t last = piece.find_last_not_of(" \t\r\n");
        if (first != std::string::npos) names.push_back(piece.substr(first, last - first + 1));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return names;
}

void moveDown(engine::GameObject* go, float d) {
    engine::Vec3 p = go->transform()->position();
    p.y -= d;
    go->transform()->setPosition(p);
}
}  // namespace

void MobileTopOffsetUI::start() {
    engine::Canvas* canvas = getComponentInParent<engine::Canvas>();
    if (!canvas) return;
    engine::Rect r = canvas->rectTransform()->rect();
    std::vector<std::string> names = splitNames(offsetObjectChildNames);
    // The height is tested first because it is the divisor. With the threshold at 0.5, a 1080 by
    // 2400 canvas gives 0.45 and is adjusted; exactly 0.5 is not.
    if (r.height <= 0.f || r.width / r.height >= minScreenAspectRatio) return;
    // moveDown works on world positions, so the canvas distance is multiplied by the canvas scale:
    // a height of 2000 at scale 0.5 gives 35.
    const float d = r.height * 0.035f * canvas->transform()->lossyScale().y;

    auto isListed = [&](const engine::GameObject* go) {
        return std::find(names.begin(), names.end(), go->name()) != names.end();
    };
    engine::Transform* self = transform();
    for (int i = 0; i < self->childCount(); ++i) {
        engine::GameObject* child = self->child(i)->gameObject();
        if (isListed(child)) moveDown(child, d);
    }
    for (const auto& ref : addonOffsetObjects) {
        engine::GameObject* go = ref.get();
        if (!go) continue;
        // The loop over the children has already moved this one; a second move would double its
        // offset.
        if (go->transform()->parent() == self && isListed(go)) continue;
        moveDown(go, d);
    }
}

void MobileTopOffsetUI::remapRefs(engine::RefRemap& map) {
    map(addonOffsetObjects);
}

}  // namespace game
