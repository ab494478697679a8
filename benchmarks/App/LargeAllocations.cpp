/*
 * Puts counting versions of the C allocation functions in front of the C library's: each request
 * over kThreshold adds one to a process-wide block count and its requested size to a byte count,
 * and is then forwarded to the matching __libc_ function, while sinceStart reads both counters. A
 * request is counted before it is made, so one that fails still counts, and with relaxed ordering
 * the two figures may be read at slightly different moments.
 */
#include "LargeAllocations.h"

#include <atomic>
#include <cerrno>
#include <cstdint>

// The C library's own entry points, which ours forward to.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

std::atomic<uint64_t> blocks{0};
std::atomic<uint64_t> bytes{0};

inline void note(size_t size) {
    if (size > LargeAllocations::kThreshold) {
        blocks.fetch_add(1, std::memory_order_relaxed);
        bytes.fetch_add(size, std::memory_order_relaxed);
    }
}

}  // namespace

LargeAllocations::Count LargeAllocations::sinceStart() {
    return {blocks.load(std::memory_order_relaxed), bytes.load(std::memory_order_relaxed)};
}

extern "C" {

void* malloc(size_t size) {
    note(size);
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    // Counts nothing when size is zero or count times size would overflow size_t (count SIZE_MAX,
    // size 2), yet still forwards the call.
    if (size && count <= SIZE_MAX / size) note(count * size);
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) {
    // The new size is counted whole, even when the block only grows a little.
    note(size);
    return __libc_realloc(block, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    // An alignment that is not a power of two or not a multiple of the pointer size is refused
    // before anything is counted.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    note(size);
    void* block = __libc_memalign(alignment, size);
    if (!block) return ENOMEM;
    *out = block;
    return 0;
}

void* aligned_alloc(size_t alignment, size_t size) {
    note(size);
    return __libc_memalign(alignment, size);
}

void* memalign(size_t alignment, size_t size) {
    note(size);
    return __libc_memalign(alignment, size);
}

}  // extern "C"
