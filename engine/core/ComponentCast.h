// ComponentCast: the component lookups' type test. Whether a component class is a T is a fact
// about the class, so it is worked out once per class (by dynamic_cast) and then found by the
// component's dynamic type: a lookup costs a comparison or two per component instead of a
// dynamic_cast and the type-name comparisons under it.
#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"

namespace engine {

template <class T>
class ComponentCast {
public:
    // `c` as a T, or null.
    static T* from(Component* c) {
        if constexpr (std::is_same_v<T, Component>) {
            return c;
        } else if constexpr (!std::is_base_of_v<Component, T>) {
            return dynamic_cast<T*>(c);
        } else {
            const std::type_info* type = &typeid(*c);
            if (type == &typeid(T)) return static_cast<T*>(c);
            // A small table by type address; a clash only costs the dynamic_cast again.
            Slot& s = slots[(reinterpret_cast<uintptr_t>(type) >> 4) % kSlots];
            if (s.type != type) {
                s.type = type;
                s.isA = dynamic_cast<T*>(c) != nullptr;
            }
            return s.isA ? static_cast<T*>(c) : nullptr;
        }
    }

private:
    struct Slot {
        const std::type_info* type = nullptr;
        bool isA = false;
    };
    static constexpr uintptr_t kSlots = 31;
    static inline Slot slots[kSlots];
};

}  // namespace engine
