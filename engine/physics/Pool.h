// Pool: fixed-size slots in chunks, reused through a free list (internal to engine/physics).
// Bodies made one after another sit side by side, as Bullet's loops over them like.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::detail {

// Slots fit a T; make<U>() builds any type that fits (a btCollisionObject in a btRigidBody's slot).
template <class T, size_t kChunk = 256>
class Pool {
public:
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    template <class U = T, class... Args>
    U* make(Args&&... args) {
        static_assert(sizeof(U) <= sizeof(Slot) && alignof(U) <= alignof(Slot));
        if (freeSlots.empty()) grow();
        Slot* s = freeSlots.back();
        freeSlots.pop_back();
        return ::new (static_cast<void*>(s->bytes)) U(std::forward<Args>(args)...);
    }

    // Destroys through the pointer's (virtual, where it matters) destructor.
    template <class U>
    void free(U* p) {
        if (!p) return;
        void* whole;
        if constexpr (std::is_polymorphic_v<U>) {
            whole = dynamic_cast<void*>(p);
        } else {
            whole = p;
        }
        p->~U();
        freeSlots.push_back(static_cast<Slot*>(whole));
    }

private:
    struct alignas(alignof(T) > 16 ? alignof(T) : 16) Slot {
        unsigned char bytes[sizeof(T)];
    };

    void grow() {
        chunks.push_back(std::make_unique<Slot[]>(kChunk));
        Slot* base = chunks.back().get();
        // Room for every slot, so that free() never allocates.
        freeSlots.reserve(chunks.size() * kChunk);
        // Handed out in address order.
        for (size_t i = kChunk; i-- > 0;) freeSlots.push_back(base + i);
    }

    std::vector<std::unique_ptr<Slot[]>> chunks;
    std::vector<Slot*> freeSlots;
};

}  // namespace engine::detail
