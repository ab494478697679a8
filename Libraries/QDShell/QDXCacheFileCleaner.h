// The once-per-launch check of how much the cache folders hold. run() returns at once
// and, on a global background queue, adds up the folders named by the resource list
// "memoryCachePath" (relative to Library/Caches); at 101 MiB or more it calls
// QDMemoryCache::clearAllMemoryCache on that same thread (its notifications are posted
// there). Sizes come from the file attributes: regular files count their size, folders
// their contents, links and anything else nothing. Nothing is reported.
#pragma once

#include <cstdint>
#include <string>

class QDXCacheFileCleaner {
public:
    static constexpr uint64_t kCacheSizeLimit = 101ull * 1024 * 1024;  // 105,906,176 bytes

    static void run();
    // The bytes under a folder (0 when it is no readable folder).
    static uint64_t sizeOfDirectoryWithPath(const std::string& path);
    // The check run() queues, on the calling thread; answers whether it cleared.
    static bool checkAndClear();
};
