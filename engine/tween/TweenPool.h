// TweenPool: the tween records, in blocks that never move, so that references stay valid
// while callbacks create more. Slots are reused; a record's serial tells its lives apart.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/TweenRecord.h"

namespace engine::tween {

class TweenPool {
public:
    static constexpr uint32_t kBlock = 256;

    detail::TweenRecord* at(uint32_t slot) const {
        size_t b = slot / kBlock;
        return b < blocks.size() ? &blocks[b][slot % kBlock] : nullptr;
    }
    // A fresh record (its slot set), growing the pool when none is free.
    detail::TweenRecord& acquire();
    // Gives the record and the records nested in it back, reset to their defaults.
    void release(detail::TweenRecord& r);
    // Room for at least `count` records.
    void reserve(size_t count);

private:
    void grow();

    std::vector<std::unique_ptr<detail::TweenRecord[]>> blocks;
    std::vector<uint32_t> freeSlots;
};

}  // namespace engine::tween
