#include "engine/tween/TweenPool.h"

namespace engine::tween {

using detail::SequenceItem;
using detail::TweenRecord;

TweenRecord& TweenPool::acquire() {
    if (freeSlots.empty()) grow();
    uint32_t slot = freeSlots.back();
    freeSlots.pop_back();
    return *at(slot);
}

void TweenPool::release(TweenRecord& r) {
    for (SequenceItem& it : r.items)
        if (it.child) release(*it.child);
    uint32_t slot = r.slot;
    // Keeps the item list's room for the next sequence.
    std::vector<SequenceItem> items = std::move(r.items);
    items.clear();
    r = TweenRecord();
    r.items = std::move(items);
    r.slot = slot;
    r.root = &r;
    freeSlots.push_back(slot);
}

void TweenPool::reserve(size_t count) {
    while (blocks.size() * kBlock < count) grow();
}

void TweenPool::grow() {
    uint32_t first = uint32_t(blocks.size() * kBlock);
    blocks.push_back(std::make_unique<TweenRecord[]>(kBlock));
    freeSlots.reserve(freeSlots.size() + kBlock);
    // Lowest slots first, so runs are easy to follow in a debugger.
    for (uint32_t i = kBlock; i-- > 0;) {
        blocks.back()[i].slot = first + i;
        freeSlots.push_back(first + i);
    }
}

}  // namespace engine::tween
