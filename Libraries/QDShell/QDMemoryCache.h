// A small keyed object cache of fixed capacity with first-in, first-out eviction. It
// holds its objects in memory or, in disk mode, archives each object to a file of its
// own and keeps only a marker (the empty text). Objects are property-list values or
// objects that archive themselves (NSCoding).
//
// Named caches are shared through a registry (one name, one cache) and archived as a
// whole, with the keyed archiver, when the application resigns active or terminates
// and when they go: Library/Caches/Caches/<name percent-escaped into one path
// component>; a disk-mode object is in "<archive path>_files/<upper-case MD5 hex of
// the key>". A named cache comes back from its archive in a later run; an archive that
// cannot be read is deleted and the cache starts empty. A cache saves only into the
// home of the launch that made it. The unnamed shared caches are never archived.
//
// A removed key leaves the eviction order, so it neither takes capacity nor is listed.
//
// clearAllMemoryCache deletes the cache folders the resource list "memoryCachePath"
// names (relative to Library/Caches), on the calling thread, posting its notifications
// there. Everything else is for the main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/NSObject.h"
#include "Platform/Runtime/Value.h"
#include "Platform/Storage/NSCoder.h"

class NSNotification;

class QDMemoryCache : public NSObject, public NSCoding {
    QD_CLASS(QDMemoryCache, NSObject)
public:
    static constexpr unsigned kDefaultCapacity = 100;
    static constexpr unsigned kLargeImageCapacity = 10;
    static constexpr const char* kArchiveFolder = "Caches";
    static constexpr const char* kDataFolderSuffix = "_files";
    static constexpr const char* kCacheFoldersResource = "memoryCachePath";
    static constexpr const char* kCacheFoldersResourceType = "plist";
    static constexpr const char* kWillStartClearAllNotification = "NOTIFICATION_WILL_START_CLEAR_ALL_CACHE";
    static constexpr const char* kDidFinishClearAllNotification = "NOTIFICATION_DID_FINISH_CLEAR_ALL_CACHE";
    static constexpr const char* kDidFailClearAllNotification = "NOTIFICATION_DID_CLEAR_ALL_CACHE_FAILED";

    // A bare cache of capacity 100 that observes nothing (the unarchiver fills it).
    QDMemoryCache();
    ~QDMemoryCache() override;

    // A new cache (capacity 100, or as given) that saves itself when the application
    // resigns active or terminates; making one also lets the registry drop the named
    // caches nobody else holds.
    static std::shared_ptr<QDMemoryCache> init() { return initWithCapacity(kDefaultCapacity); }
    static std::shared_ptr<QDMemoryCache> initWithCapacity(unsigned capacity);
    // The registry's cache of that name, else the one archived under it, else a new one.
    static std::shared_ptr<QDMemoryCache> initWithName(const std::string& name);
    static std::shared_ptr<QDMemoryCache> cacheWithName(const std::string& name) { return initWithName(name); }
    static std::shared_ptr<QDMemoryCache> sharedCache();
    static std::shared_ptr<QDMemoryCache> sharedImageCache();
    static std::shared_ptr<QDMemoryCache> sharedLargeImageCache();

    static void clearAllMemoryCache();
    // The cache archived in the file; nothing (and the file deleted) when it cannot be read.
    static std::shared_ptr<QDMemoryCache> memoryCacheFromArchivedFile(const std::string& path);
    static std::string cacheFilePathForName(const std::string& name);
    static std::string cacheDataFilePathForName(const std::string& name, const std::string& fileName);
    static Bytes md5Hash(const Bytes& data);
    // 32 upper-case hexadecimal characters.
    static std::string md5HashString(const Bytes& data);

    // In disk mode the object read from the key's file; nil when there is none.
    Value objectForKey(const std::string& key) const;
    // Stores the object last in the eviction order and evicts the first key when the
    // capacity is passed. Nothing happens for a nil object; in disk mode, nothing when
    // the object cannot be archived.
    void cacheObjectForKey(const Value& object, const std::string& key);
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    // The keys in eviction order (the oldest first).
    std::vector<std::string> allKeys() const { return keys_; }
    unsigned cacheCapacity() const { return capacity_; }
    // Evicts the oldest keys beyond a lower capacity.
    void setCapacity(unsigned capacity);

    // Archives a named cache to its file; NO without a name or when writing fails.
    bool save();
    bool saveToFile(const std::string& path);
    void saveCache(const std::shared_ptr<NSNotification>& notification) { save(); }

    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> name) { name_ = std::move(name); }
    bool dataSaveToDisk() const { return dataSaveToDisk_; }
    void setDataSaveToDisk(bool onDisk) { dataSaveToDisk_ = onDisk; }

    void encodeWithCoder(NSCoder& coder) const override;
    bool initWithCoder(NSCoder& coder) override;

private:
    void observeApplication();
    void evictOldest();
    std::string dataFilePathForKey(const std::string& key) const;

    unsigned capacity_ = kDefaultCapacity;
    std::vector<std::string> keys_;
    Dictionary map_;
    std::optional<std::string> name_;
    bool dataSaveToDisk_ = false;
    uint64_t launch_ = 0;         // the home generation the cache was made in
    bool archiveCopy_ = false;    // a copy made only to be archived
};
