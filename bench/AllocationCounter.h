// Counts heap allocations of the whole program (operator new is replaced in AllocationCounter.cpp),
// so benchmarks can show that a steady frame allocates nothing.
#pragma once

#include <cstdint>

namespace bench {

int64_t allocationCount();

}  // namespace bench
