// Test support (header only, include "Support/Memory/HeapPeak.h"): the highest amount
// of live heap memory while a test runs, across all threads, from the sanitizer's
// allocation hooks. Available in AddressSanitizer and ThreadSanitizer builds only.
//
//   if (!HeapPeak::available()) GTEST_SKIP();
//   HeapPeak peak;                 // measures from here
//   ... work ...
//   EXPECT_LE(peak.growth(), limit);
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QD_HEAP_PEAK_HOOKS 1
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc)(const volatile void*, size_t),
                                              void (*free)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

class HeapPeak {
public:
    static bool available() { return installed(); }

    HeapPeak() {
        start_ = live().load();
        peak().store(start_);
    }
    // The highest live heap since construction, above what was live then, in bytes.
    size_t growth() const {
        const int64_t top = peak().load();
        return top > start_ ? size_t(top - start_) : 0;
    }

private:
    // Blocks allocated before the hooks went in are not counted, so the measure starts
    // with the program (the hooks are installed by a static initializer).
    static std::atomic<int64_t>& live() {
        static std::atomic<int64_t> bytes{0};
        return bytes;
    }
    static std::atomic<int64_t>& peak() {
        static std::atomic<int64_t> bytes{0};
        return bytes;
    }
#ifdef QD_HEAP_PEAK_HOOKS
    static void onMalloc(const volatile void*, size_t size) {
        const int64_t now = live().fetch_add(int64_t(size)) + int64_t(size);
        int64_t top = peak().load(std::memory_order_relaxed);
        while (now > top && !peak().compare_exchange_weak(top, now)) {
        }
    }
    static void onFree(const volatile void* p) { live().fetch_sub(int64_t(__sanitizer_get_allocated_size(p))); }
    static bool installed() {
        static const bool done = __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree) != 0;
        return done;
    }
#else
    static bool installed() { return false; }
#endif
    int64_t start_ = 0;
};

namespace heap_peak_detail {
[[maybe_unused]] inline const bool kInstalledAtStart = HeapPeak::available();
}
