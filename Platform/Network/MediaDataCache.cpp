/*
 * Keeps byte blobs on disk, one file per non-empty key under a cache folder, each file named by
 * the MD5 hex digest of its key. Every public operation first rejects an empty key, then takes
 * mutex_, so stores, reads, renames and removals on the shared instance run one at a time. The
 * folder path is recomputed on each call. Filesystem calls use error_code overloads, so failures
 * show as false, nullopt or nothing rather than as exceptions.
 */
#include "Platform/Network/MediaDataCache.h"

#include <filesystem>

#include "Platform/Security/Digest.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/NSPathUtilities.h"

namespace fs = std::filesystem;

QD_IMPLEMENT_CLASS(MediaDataCache)

std::shared_ptr<MediaDataCache> MediaDataCache::sharedDataCache() {
    static const auto shared = std::make_shared<MediaDataCache>();
    return shared;
}

std::string MediaDataCache::storagePath() const {
    auto caches = NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask);
    // With no caches directory found, entries go under the temporary directory instead.
    return path::join(caches.empty() ? NSTemporaryDirectory() : caches.front(), "MediaDataCache");
}

std::string MediaDataCache::pathForKey(std::string_view key) const {
    return path::join(storagePath(), Digest::md5Hex(key));
}

bool MediaDataCache::storeDataForKey(const Bytes& data, std::string_view key) {
    if (key.empty() || data.size() > kMaxEntryBytes) return false;
    std::lock_guard lock(mutex_);
    // Recreated on each store, since clearDisk removes the whole folder.
    AtomicFile::createPrivateDirectories(storagePath());
    return AtomicFile::write(pathForKey(key), std::span<const uint8_t>(data.data(), data.size())).ok();
}

std::optional<Bytes> MediaDataCache::dataForKey(std::string_view key) const {
    if (key.empty()) return std::nullopt;
    std::lock_guard lock(mutex_);
    auto data = AtomicFile::read(pathForKey(key), kMaxEntryBytes);
    if (!data) return std::nullopt;
    return std::move(*data);
}

bool MediaDataCache::hasDataForKey(std::string_view key) const {
    if (key.empty()) return false;
    std::lock_guard lock(mutex_);
    std::error_code ec;
    return fs::is_regular_file(pathForKey(key), ec);
}

bool MediaDataCache::changeDataKeyToNewKey(std::string_view oldKey, std::string_view newKey) {
    if (oldKey.empty() || newKey.empty()) return false;
    // Renaming a key to itself succeeds only when that key already holds data.
    if (oldKey == newKey) return hasDataForKey(oldKey);
    std::lock_guard lock(mutex_);
    std::error_code ec;
    // Fails, leaving newKey untouched, when oldKey has no file.
    fs::rename(pathForKey(oldKey), pathForKey(newKey), ec);
    return !ec;
}

void MediaDataCache::removeDataForKey(std::string_view key) {
    if (key.empty()) return;
    std::lock_guard lock(mutex_);
    std::error_code ec;
    fs::remove(pathForKey(key), ec);
}

void MediaDataCache::clearDisk() {
    std::lock_guard lock(mutex_);
    std::error_code ec;
    fs::remove_all(storagePath(), ec);
}
