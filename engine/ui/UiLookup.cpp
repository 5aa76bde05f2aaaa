#include "engine/ui/UiLookup.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

UiLookup::Kind UiLookup::kindOf(const Component* c) {
    // Facts about classes: they hold for the life of the program, across simulated processes.
    // A program has a few dozen component classes, so a flat list beats a hash map here.
    static std::vector<std::pair<const std::type_info*, Kind>> kinds;
    const std::type_info* type = &typeid(*c);
    for (const auto& [known, kind] : kinds)
        if (known == type) return kind;
    Kind kind = Kind::Other;
    if (dynamic_cast<const RectTransform*>(c)) {
        kind = Kind::RectTransform;
    } else if (dynamic_cast<const Canvas*>(c)) {
        kind = Kind::Canvas;
    } else if (dynamic_cast<const CanvasGroup*>(c)) {
        kind = Kind::CanvasGroup;
    } else if (dynamic_cast<const Graphic*>(c)) {
        kind = Kind::Graphic;
    } else if (dynamic_cast<const Selectable*>(c)) {
        kind = Kind::Selectable;
    }
    kinds.emplace_back(type, kind);
    return kind;
}

}  // namespace engine
