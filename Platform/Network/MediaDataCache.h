// The data downloader's disk cache: bytes by text key (a URL, or a made-up key for
// data that has no address yet), kept in Library/Caches/MediaDataCache under the
// current home as one file per key, named by the MD5 of the key, so that no key
// can name a path. A key can be renamed, which moves its bytes to the new key.
// Nothing expires; entries stay until removed or the folder is cleared.
//
// Safe from any thread. The folder follows the home (read on every call).
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Runtime/NSObject.h"

class MediaDataCache final : public NSObject {
    QD_CLASS(MediaDataCache, NSObject)
public:
    static std::shared_ptr<MediaDataCache> sharedDataCache();
    MediaDataCache() = default;

    // storeData:forKey: — replaces what the key held. An empty key stores nothing.
    bool storeDataForKey(const Bytes& data, std::string_view key);
    std::optional<Bytes> dataForKey(std::string_view key) const;
    bool hasDataForKey(std::string_view key) const;
    // changeDataKey:toNewKey: — the bytes of oldKey now answer to newKey (replacing
    // what newKey held); nothing happens when oldKey holds nothing.
    bool changeDataKeyToNewKey(std::string_view oldKey, std::string_view newKey);
    void removeDataForKey(std::string_view key);
    void clearDisk();

    std::string storagePath() const;

    // The largest entry kept (voice and pictures are far smaller).
    static constexpr size_t kMaxEntryBytes = size_t(64) << 20;

private:
    std::string pathForKey(std::string_view key) const;

    mutable std::mutex mutex_;
};
