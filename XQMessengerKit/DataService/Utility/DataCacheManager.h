// The messaging module's keyed object cache: objects by key in memory, a
// first-in-first-out queue of at most kMaxQueueLength keys beside an unbounded
// keyed store, persisted on request (doSave) as keyed archives in the standard
// user defaults and restored when the manager is made.
//
// One shared manager per process; it is made again when the application's home
// changes or a relaunch is simulated (ApplicationEnvironment::generation()), so
// that a restart reads what was saved. Objects must be archivable (property-list
// values or NSCoding objects); an archive that is missing, corrupt or of another
// shape restores as empty.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Runtime/NSObject.h"

inline constexpr const char* UD_KEY_DATA_CACHE_KEYS = "UD_KEY_DATA_CACHE_KEYS";
inline constexpr const char* UD_KEY_DATA_CACHE_QUEUE_KEYS = "UD_KEY_DATA_CACHE_QUEUE_KEYS";
inline constexpr const char* UD_KEY_DATA_CACHE_OBJECTS = "UD_KEY_DATA_CACHE_OBJECTS";

class DataCacheManager : public NSObject {
    QD_CLASS(DataCacheManager, NSObject)
public:
    static constexpr size_t kMaxQueueLength = 20;

    static std::shared_ptr<DataCacheManager> sharedManager();
    // A manager with the persisted state restored.
    DataCacheManager();

    // Stores object under key (an existing entry for the key is removed first) and
    // appends the key to keys(). An empty key or a nil or null object is ignored.
    void addObjectForKey(const Value& object, const std::string& key);
    // The same into the queue; past kMaxQueueLength keys the oldest entry goes.
    void addObjectToQueueForKey(const Value& object, const std::string& key);
    Value getCachedObjectByKey(std::string_view key) const;
    bool hasObjectInCacheByKey(std::string_view key) const;
    // Removes the object and the first occurrence of the key in each key list.
    void removeObjectInCacheByKey(std::string_view key);

    // Writes the three archives to the user defaults and synchronizes them.
    void doSave();
    // Empties everything, persisted copy included.
    void clearAllCache();
    // Reads the persisted state (missing or unreadable parts are empty).
    void restore();

    static bool isValidKey(std::string_view key) { return !key.empty(); }

    std::vector<std::string> keys() const;
    std::vector<std::string> queueKeys() const;
    Dictionary cachedObjects() const;

private:
    // With the lock held.
    void removeEntry(std::string_view key);
    void insertLocked(const Value& object, const std::string& key, std::vector<std::string>& list);
    static void removeKeyFromKeyArray(std::string_view key, std::vector<std::string>& array);
    void saveLocked();

    mutable std::mutex mutex_;
    std::vector<std::string> keys_;
    std::vector<std::string> queueKeys_;
    Dictionary cachedObjects_;
};
