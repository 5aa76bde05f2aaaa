// UiLookup: finds the UI components of game objects without dynamic_cast in the hot walks
// of layout, drawing order and event routing. The kind of each component class is worked
// out once (by dynamic_cast) and then looked up by its dynamic type.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/GameObject.h"

namespace engine {

class RectTransform;
class Canvas;
class CanvasGroup;
class Graphic;
class Selectable;

class UiLookup {
public:
    enum class Kind : uint8_t { Other, RectTransform, Canvas, CanvasGroup, Graphic, Selectable };

    static Kind kindOf(const Component* c);

    // The first component of the object of kind T (one of the classes above), or null.
    template <class T>
    static T* find(const GameObject* go) {
        if (!go) return nullptr;
        for (const auto& c : go->components())
            if (kindOf(c.get()) == kindFor<T>()) return static_cast<T*>(c.get());
        return nullptr;
    }
    // The same at this object or the nearest one above it.
    template <class T>
    static T* findInParents(const GameObject* go) {
        for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (T* found = find<T>(t->gameObject())) return found;
        return nullptr;
    }

    template <class T>
    static constexpr Kind kindFor() {
        if constexpr (std::is_same_v<T, RectTransform>) return Kind::RectTransform;
        if constexpr (std::is_same_v<T, Canvas>) return Kind::Canvas;
        if constexpr (std::is_same_v<T, CanvasGroup>) return Kind::CanvasGroup;
        if constexpr (std::is_same_v<T, Graphic>) return Kind::Graphic;
        if constexpr (std::is_same_v<T, Selectable>) return Kind::Selectable;
        return Kind::Other;
    }
};

}  // namespace engine
