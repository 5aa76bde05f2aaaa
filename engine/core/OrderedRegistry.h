// OrderedRegistry: the live members of some kind (enabled renderers, say) in the order they
// joined, with removal in constant time. A member remembers its place in a RegistrySlot; a
// removed one leaves a hole, closed up before the list is next read or once holes are half
// of it, so a crowd switching off one by one costs no scan of the list each time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A member's place in its registry. Copies of a member start outside any registry.
struct RegistrySlot {
    int32_t index = -1;

    RegistrySlot() = default;
    RegistrySlot(const RegistrySlot&) {}
    RegistrySlot& operator=(const RegistrySlot&) { return *this; }
};

template <class T>
class OrderedRegistry {
public:
    void add(T* member, RegistrySlot& slot) {
        if (holes * 2 > members.size()) compact();
        slot.index = int32_t(members.size());
        members.push_back(member);
        slots.push_back(&slot);
    }

    void remove(T* member, RegistrySlot& slot) {
        size_t i = size_t(slot.index);
        if (slot.index >= 0 && i < members.size() && members[i] == member) {
            members[i] = nullptr;
            slots[i] = nullptr;
            ++holes;
        }
        slot.index = -1;
    }

    // The members in joining order, without holes.
    const std::vector<T*>& list() {
        compact();
        return members;
    }

    // Members keep their stale slots, which remove() tells from live ones.
    void clear() {
        members.clear();
        slots.clear();
        holes = 0;
    }

private:
    void compact() {
        if (holes == 0) return;
        size_t w = 0;
        for (size_t r = 0; r < members.size(); ++r) {
            if (!members[r]) continue;
            slots[r]->index = int32_t(w);
            members[w] = members[r];
            slots[w] = slots[r];
            ++w;
        }
        members.resize(w);
        slots.resize(w);
        holes = 0;
    }

    std::vector<T*> members;
    std::vector<RegistrySlot*> slots;
    size_t holes = 0;
};

}  // namespace engine
