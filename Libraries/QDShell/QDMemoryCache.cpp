/*
 * Implements a keyed cache of bounded capacity with first-in, first-out eviction, per-launch
 * registries of named and shared caches, and keyed archiving of whole caches and, in disk mode, of
 * single objects. cacheObjectForKey, removeObjectForKey and evictOldest keep map_ and keys_ in
 * step, with keys_ giving the eviction order. initWithName looks in the registry, then the archive
 * file, then makes a new cache. Named caches save on application notifications, on destruction and
 * through save. clearAllMemoryCache deletes listed folders under the caches directory and posts
 * start and finish or failure notifications.
 */
#include "QDMemoryCache.h"

#include <algorithm>
#include <map>

#include "Libraries/QDCore/QDLaunchValues.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSFileManager.h"
#include "Platform/Storage/NSKeyedArchiver.h"
#include "Platform/Storage/NSKeyedUnarchiver.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/Storage/NSPropertyListSerialization.h"
#include "Platform/UIKit/UIApplication.h"

QD_IMPLEMENT_CLASS(QDMemoryCache)

namespace {

// The registry of named caches and the shared caches, per launch.
struct MemoryCacheLaunchState {
    // Named caches by name. An entry whose use count is 1 is held only here and is dropped by
    // initWithCapacity.
    std::map<std::string, std::shared_ptr<QDMemoryCache>> registry;
    std::shared_ptr<QDMemoryCache> shared, image, largeImage;
};

QDLaunchValues<MemoryCacheLaunchState>& memoryCacheState() {
    // Never destroyed: caches are saved when the application terminates, not at process exit.
    static auto* state = new QDLaunchValues<MemoryCacheLaunchState>();
    return *state;
}

std::string cachesDirectory() { return NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask)[0]; }

// The name as one path component: percent-escaped, "/" included, and never "." or "..".
std::string archiveFileName(const std::string& name) {
    // Example: "." gives "%2E" and "a/b" gives "a%2Fb" (the third argument adds "/" to the escaped
    // characters), so no name can leave or split the archive folder.
    if (name == "." || name == "..") return name == "." ? "%2E" : "%2E%2E";
    return NSString::stringByAddingPercentEscapes(name, NSUTF8StringEncoding, "/");
}

std::shared_ptr<QDMemoryCache> sharedCacheOf(std::shared_ptr<QDMemoryCache> MemoryCacheLaunchState::*slot,
                                             unsigned capacity) {
    auto cache = memoryCacheState().with([&](MemoryCacheLaunchState& s) { return s.*slot; });
    if (cache) return cache;
    // Made outside with(), since initWithCapacity itself enters with(). The slot is checked again
    // so only the first cache installed is kept and returned.
    auto made = QDMemoryCache::initWithCapacity(capacity);
    return memoryCacheState().with([&](MemoryCacheLaunchState& s) {
        if (!(s.*slot)) s.*slot = made;
        return s.*slot;
    });
}

}  // namespace

// launch_ records the current home generation, which save later compares against.
QDMemoryCache::QDMemoryCache() : launch_(ApplicationEnvironment::generation()) {}

QDMemoryCache::~QDMemoryCache() {
    // Observers are not retained, so the notifications stop with the object.
    if (!archiveCopy_) save();
}

// ---------------------------------------------------------------- making caches

std::shared_ptr<QDMemoryCache> QDMemoryCache::initWithCapacity(unsigned capacity) {
    auto cache = std::make_shared<QDMemoryCache>();
    cache->capacity_ = capacity;
    // Observation starts here rather than in the constructor, so bare caches made by the
    // unarchiver observe only once initWithCoder runs.
    cache->observeApplication();
    // Named caches that only the registry holds are let go (and so archived).
    memoryCacheState().with([](MemoryCacheLaunchState& s) {
        // A use count of 1 means the registry is the only owner. Erasing the entry destroys the
        // cache, whose destructor archives it.
        std::erase_if(s.registry, [](const auto& entry) { return entry.second.use_count() == 1; });
    });
    return cache;
}

std::shared_ptr<QDMemoryCache> QDMemoryCache::initWithName(const std::string& name) {
    auto found = memoryCacheState().with([&](MemoryCacheLaunchState& s) {
        auto it = s.registry.find(name);
        return it == s.registry.end() ? nullptr : it->second;
    });
    if (found) return found;
    auto cache = memoryCacheFromArchivedFile(cacheFilePathForName(name));
    // A missing or unreadable archive gives a new empty cache of capacity 100.
    if (!cache) cache = init();
    cache->setName(name);
    return memoryCacheState().with([&](MemoryCacheLaunchState& s) {
        // emplace keeps an existing entry, so if the name was registered meanwhile, that cache is
        // returned instead of this one.
        auto [it, added] = s.registry.emplace(name, cache);
        return it->second;
    });
}

std::shared_ptr<QDMemoryCache> QDMemoryCache::sharedCache() {
    return sharedCacheOf(&MemoryCacheLaunchState::shared, kDefaultCapacity);
}

std::shared_ptr<QDMemoryCache> QDMemoryCache::sharedImageCache() {
    return sharedCacheOf(&MemoryCacheLaunchState::image, kDefaultCapacity);
}

std::shared_ptr<QDMemoryCache> QDMemoryCache::sharedLargeImageCache() {
    return sharedCacheOf(&MemoryCacheLaunchState::largeImage, kLargeImageCapacity);
}

void QDMemoryCache::observeApplication() {
    auto center = NSNotificationCenter::defaultCenter();
    // The callback holds only a weak pointer, so a notification arriving after the cache is gone
    // does nothing.
    std::weak_ptr<QDMemoryCache> weak = self<QDMemoryCache>();
    for (const char* name : {UIApplicationWillTerminateNotification, UIApplicationWillResignActiveNotification})
        center->addObserver(self(), name, Value(), [weak](const std::shared_ptr<NSNotification>& notification) {
            if (auto cache = weak.lock()) cache->saveCache(notification);
        });
}

// ---------------------------------------------------------------- files

std::shared_ptr<QDMemoryCache> QDMemoryCache::memoryCacheFromArchivedFile(const std::string& path) {
    auto archived = NSKeyedUnarchiver::unarchiveObjectWithFile(path);
    if (archived) {
        if (auto cache = archived->objectAs<QDMemoryCache>()) return cache;
    }
    auto files = NSFileManager::defaultManager();
    bool isDirectory = false;
    // A file that does not decode into a cache is removed so later launches do not retry it; a
    // directory at the path is left alone.
    if (files->fileExistsAtPath(path, &isDirectory) && !isDirectory) (void)files->removeItemAtPath(path);
    return nullptr;
}

std::string QDMemoryCache::cacheFilePathForName(const std::string& name) {
    return path::join(path::join(cachesDirectory(), kArchiveFolder), archiveFileName(name));
}

std::string QDMemoryCache::cacheDataFilePathForName(const std::string& name, const std::string& fileName) {
    // Example: name "a" and key "k" give <caches>/Caches/a_files/<upper-case MD5 hex of "k">.
    // Hashing gives every key a fixed-length file name.
    return path::join(cacheFilePathForName(name) + kDataFolderSuffix, md5HashString(Bytes(fileName.begin(), fileName.end())));
}

Bytes QDMemoryCache::md5Hash(const Bytes& data) { return Digest::md5(data); }

std::string QDMemoryCache::md5HashString(const Bytes& data) { return Digest::hex(md5Hash(data), true); }

std::string QDMemoryCache::dataFilePathForKey(const std::string& key) const {
    return cacheDataFilePathForName(name_.value_or(""), key);
}

// ---------------------------------------------------------------- reading and storing

Value QDMemoryCache::objectForKey(const std::string& key) const {
    // In disk mode map_ holds only markers, so the object is read back from its own file; a
    // missing or unreadable file gives nil.
    if (!dataSaveToDisk_) return map_.get(key);
    auto archived = NSKeyedUnarchiver::unarchiveObjectWithFile(dataFilePathForKey(key));
    return archived ? *archived : Value();
}

void QDMemoryCache::cacheObjectForKey(const Value& object, const std::string& key) {
    if (object.isNil()) return;
    // Removing first moves a re-stored key to the newest end of the eviction order and, in disk
    // mode, deletes its old file before the new one is written.
    if (map_.contains(key)) removeObjectForKey(key);
    Value stored = object;
    if (dataSaveToDisk_) {
        std::string file = dataFilePathForKey(key);
        std::string folder = file.substr(0, file.rfind('/'));
        // If the folder or archive write fails, nothing is stored, and any old entry for the key
        // is already gone.
        if (!NSFileManager::defaultManager()->createDirectoryAtPathWithIntermediateDirectories(folder, true).ok() ||
            !NSKeyedArchiver::archiveRootObjectToFile(object, file).ok())
            return;
        // Only the empty text stays in memory, as a marker that the object is on disk.
        stored = Value("");
    }
    map_.set(key, stored);
    // Example with capacity 2: storing a, b, c leaves keys b, c; a is evicted and, in disk mode,
    // its file deleted.
    if (std::find(keys_.begin(), keys_.end(), key) == keys_.end()) keys_.push_back(key);
    if (keys_.size() > capacity_) evictOldest();
}

void QDMemoryCache::removeObjectForKey(const std::string& key) {
    map_.remove(key);
    std::erase(keys_, key);
    if (dataSaveToDisk_) {
        std::string file = dataFilePathForKey(key);
        if (NSFileManager::defaultManager()->fileExistsAtPath(file)) (void)NSFileManager::defaultManager()->removeItemAtPath(file);
    }
}

void QDMemoryCache::removeAllObjects() {
    // Iterates over a copy because removeObjectForKey erases from keys_.
    for (const std::string& key : std::vector<std::string>(keys_)) removeObjectForKey(key);
    keys_.clear();
}

void QDMemoryCache::evictOldest() {
    // The key is copied before removal, since removeObjectForKey erases the very element that
    // front() refers to.
    if (!keys_.empty()) removeObjectForKey(std::string(keys_.front()));
}

void QDMemoryCache::setCapacity(unsigned capacity) {
    // Raising the capacity never evicts; lowering it to 0 empties the cache.
    if (capacity < capacity_)
        while (keys_.size() > capacity) evictOldest();
    capacity_ = capacity;
}

// ---------------------------------------------------------------- archiving

bool QDMemoryCache::save() {
    // Unnamed caches, and caches made in an earlier home generation, are never written.
    if (!name_ || launch_ != ApplicationEnvironment::generation()) return false;
    return saveToFile(cacheFilePathForName(*name_));
}

bool QDMemoryCache::saveToFile(const std::string& path) {
    std::string folder = path.substr(0, path.rfind('/'));
    if (!NSFileManager::defaultManager()->createDirectoryAtPathWithIntermediateDirectories(folder, true).ok()) return false;
    // A copy is archived, so that a cache can save itself while it goes.
    auto copy = std::make_shared<QDMemoryCache>();
    // The copy's destructor sees archiveCopy_ and skips save; the copy also starts no observers.
    copy->archiveCopy_ = true;
    copy->capacity_ = capacity_;
    copy->keys_ = keys_;
    copy->map_ = map_;
    copy->name_ = name_;
    copy->dataSaveToDisk_ = dataSaveToDisk_;
    return NSKeyedArchiver::archiveRootObjectToFile(Value(copy), path).ok();
}

void QDMemoryCache::encodeWithCoder(NSCoder& coder) const {
    coder.encodeIntegerForKey(capacity_, "cacheCapacity");
    Value keys = Value::array();
    for (const std::string& key : keys_) keys.addObject(Value(key));
    coder.encodeObjectForKey(keys, "keys");
    coder.encodeObjectForKey(Value(map_), "maps");
    if (name_) coder.encodeObjectForKey(Value(*name_), "name");
    coder.encodeBoolForKey(dataSaveToDisk_, "dataSaveToDisk");
}

bool QDMemoryCache::initWithCoder(NSCoder& coder) {
    Value capacity = coder.decodeObjectForKey("cacheCapacity");
    Value keys = coder.decodeObjectForKey("keys");
    Value map = coder.decodeObjectForKey("maps");
    Value name = coder.decodeObjectForKey("name");
    // Any wrong type, a negative capacity or a non-text key fails the decode, after which
    // memoryCacheFromArchivedFile deletes the file.
    if (!capacity.isNumber() || capacity.longLongValue() < 0 || !keys.isArray() || !map.isDictionary() ||
        !(name.isNil() || name.isString()))
        return false;
    std::vector<std::string> restoredKeys;
    for (const Value& key : *keys.arrayPtr()) {
        if (!key.isString()) return false;
        restoredKeys.push_back(key.stringValue());
    }
    // Capacities above UINT32_MAX are clamped to it rather than wrapped.
    capacity_ = unsigned(std::min<int64_t>(capacity.longLongValue(), UINT32_MAX));
    keys_ = std::move(restoredKeys);
    map_ = *map.deepCopy().dictionaryPtr();
    name_ = name.asString();
    dataSaveToDisk_ = coder.decodeBoolForKey("dataSaveToDisk");
    // A restored cache saves itself on the same notifications as one made by initWithCapacity.
    observeApplication();
    return true;
}

// ---------------------------------------------------------------- clearing the cache folders

void QDMemoryCache::clearAllMemoryCache() {
    auto center = NSNotificationCenter::defaultCenter();
    center->postNotificationNameObject(kWillStartClearAllNotification);
    bool failed = false;
    auto bundle = NSBundle::mainBundle();
    // Without the bundle or the resource, folders is nil, nothing is deleted and the finish
    // notification is posted.
    auto list = bundle ? bundle->pathForResourceOfType(kCacheFoldersResource, kCacheFoldersResourceType) : std::nullopt;
    auto folders = list ? NSPropertyListSerialization::propertyListWithContentsOfFile(*list) : Result<Value>(Value());
    if (folders && folders->isArray()) {
        auto files = NSFileManager::defaultManager();
        const std::string caches = cachesDirectory();
        for (const Value& folder : *folders->arrayPtr()) {
            auto relative = folder.asString();
            if (!relative) continue;
            std::string item = path::join(caches, *relative);
            // Missing folders are skipped. The first failed removal stops the loop, and failure is
            // posted instead of finish.
            if (files->fileExistsAtPath(item) && !files->removeItemAtPath(item).ok()) {
                failed = true;
                break;
            }
        }
    }
    center->postNotificationNameObject(failed ? kDidFailClearAllNotification : kDidFinishClearAllNotification);
}
