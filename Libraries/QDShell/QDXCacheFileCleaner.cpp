/*
 * Measures the cache folders listed in a bundled property list and clears all caches once their
 * total reaches the limit. run only queues checkAndClear, which reads the list, resolves each
 * string entry under the first caches directory and adds up each folder with the recursive
 * sizeOfDirectoryWithPath.
 */
#include "QDXCacheFileCleaner.h"

#include "Libraries/QDShell/QDMemoryCache.h"
#include "Platform/RunLoop/DispatchQueue.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSFileManager.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/Storage/NSPropertyListSerialization.h"

void QDXCacheFileCleaner::run() {
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT), [] { checkAndClear(); });
}

// Entries whose attributes cannot be read are skipped instead of failing the whole sum; subfolders
// are added by recursion.
uint64_t QDXCacheFileCleaner::sizeOfDirectoryWithPath(const std::string& folder) {
    auto files = NSFileManager::defaultManager();
    auto entries = files->contentsOfDirectoryAtPath(folder);
    if (!entries) return 0;
    uint64_t total = 0;
    for (const std::string& entry : *entries) {
        const std::string item = path::join(folder, entry);
        auto attributes = files->attributesOfItemAtPath(item);
        if (!attributes) continue;
        const std::string type = (*attributes)[NSFileType].stringValue();
        if (type == NSFileTypeRegular) total += (*attributes)[NSFileSize].unsignedLongLongValue();
        else if (type == NSFileTypeDirectory) total += sizeOfDirectoryWithPath(item);
    }
    return total;
}

bool QDXCacheFileCleaner::checkAndClear() {
    auto bundle = NSBundle::mainBundle();
    auto list = bundle ? bundle->pathForResourceOfType(QDMemoryCache::kCacheFoldersResource,
                                                       QDMemoryCache::kCacheFoldersResourceType)
                       : std::nullopt;
    // Any missing piece (the bundle, the list file, an array in it, or a caches directory) ends
    // the check with false and clears nothing.
    if (!list) return false;
    auto folders = NSPropertyListSerialization::propertyListWithContentsOfFile(*list);
    if (!folders || !folders->isArray()) return false;
    auto caches = NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask);
    if (caches.empty()) return false;
    uint64_t total = 0;
    // Entries that are not strings are skipped.
    for (const Value& folder : *folders->arrayPtr())
        if (auto relative = folder.asString()) total += sizeOfDirectoryWithPath(path::join(caches[0], *relative));
    // The limit is inclusive: a total of exactly 105,906,176 bytes clears, while 100 MiB returns
    // false.
    if (total < kCacheSizeLimit) return false;
    QDMemoryCache::clearAllMemoryCache();
    return true;
}
