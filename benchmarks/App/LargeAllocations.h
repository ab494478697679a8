// Counts the process's large heap blocks (over 64 KB) as they are asked for: the
// memory a frame would page-fault in again once the allocator has given it back.
// Linking LargeAllocations.cpp into a program puts its counting malloc in front of
// the C library's (C++ operator new and the C libraries below us, cairo and pixman
// included, allocate through it).
#pragma once

#include <cstddef>
#include <cstdint>

namespace LargeAllocations {

inline constexpr size_t kThreshold = 64 * 1024;

struct Count {
    uint64_t blocks = 0;
    uint64_t bytes = 0;
};

// Blocks over the threshold since the program started.
Count sinceStart();

}  // namespace LargeAllocations
