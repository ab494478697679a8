/*
 * Queries and prunes the download cache's store on disk. clearCachedDataSinceNow walks the storage
 * folder and passes each entry's name to clearCachedResponsesInDirectorySinceNow, which deletes
 * regular files modified before now plus the interval; both hold the cache's access lock and stop
 * at the first listing or removal failure.
 */
#include "DownloadCache+QDAdditions.h"

#include <sys/stat.h>

#include <filesystem>
#include <mutex>

#include "Platform/Foundation/NSDate.h"
#include "Platform/Network/DownloadCache.h"
#include "Platform/Storage/NSPathUtilities.h"

namespace fs = std::filesystem;

namespace DownloadCacheAdditions {

namespace {

Status cannotList(const std::string& folder) {
    return NSError::make(kTraverseFailed, 0, "Listing cache directory failed at path '" + folder + "'");
}

Status cannotRemove(const std::string& folder) {
    return NSError::make(kRemoveFailed, 0, "Failed to remove cached data at path '" + folder + "'");
}

}  // namespace

bool cacheExistsForRequest(const DownloadCache& cache, const HTTPRequest& request) {
    // A request without a URL never has a cached answer; otherwise the stored-data path for that
    // URL decides.
    return request.url() && cache.pathToCachedResponseDataForURL(*request.url()).has_value();
}

Status clearCachedDataSinceNow(DownloadCache& cache, double interval) {
    std::lock_guard lock(cache.accessLock());
    std::string root = cache.storagePath();
    std::error_code ec;
    fs::directory_iterator entries(root, ec);
    if (ec) return cannotList(root);
    for (const auto& entry : entries) {
        // Only the entry's name is passed; entries that are not folders are then skipped by the
        // callee's directory check.
        Status st = clearCachedResponsesInDirectorySinceNow(cache, entry.path().filename().string(), interval);
        if (!st) return st;
    }
    return Ok{};
}

Status clearCachedResponsesInDirectorySinceNow(DownloadCache& cache, const std::string& directory, double interval) {
    std::lock_guard lock(cache.accessLock());
    std::string folder = path::join(cache.storagePath(), directory);
    std::error_code ec;
    // An empty name, one with a slash, or one that is not a folder under the root returns success
    // with nothing removed, so deletion stays one level inside the store.
    if (directory.empty() || directory.find('/') != std::string::npos || !fs::is_directory(folder, ec)) return Ok{};
    // With interval -3600 the limit is an hour ago: a file written two hours ago is removed, one
    // written ten minutes ago is kept.
    double limit = NSDateTimeIntervalSince1970() + interval;
    fs::directory_iterator files(folder, ec);
    if (ec) return cannotList(folder);
    for (const auto& file : files) {
        struct stat info {};
        // Entries that cannot be stat'ed or are not regular files, such as sub-folders, are
        // skipped rather than counted as failures.
        if (stat(file.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        double written = double(info.st_mtim.tv_sec) + double(info.st_mtim.tv_nsec) / 1e9;
        if (written >= limit) continue;
        if (!fs::remove(file.path(), ec) || ec) return cannotRemove(folder);
    }
    return Ok{};
}

}  // namespace DownloadCacheAdditions
