/*
 * Keeps a keyed object dictionary and two key lists, keys_ for plain entries and queueKeys_ for a
 * bounded queue, all guarded by one mutex. A key sits in at most one list, because every insert
 * first removes the key from both lists and from the dictionary. restore decodes three keyed
 * archives from the standard user defaults, and saveLocked writes them back. Callers must call
 * doSave for changes to persist.
 */
#include "XQMessengerKit/DataService/Utility/DataCacheManager.h"

#include <algorithm>
#include <cstdio>

#include "Platform/Storage/NSKeyedArchiver.h"
#include "Platform/Storage/NSKeyedUnarchiver.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "XQMessengerKit/DataService/Utility/SharedPerLaunch.h"

QD_IMPLEMENT_CLASS(DataCacheManager)

namespace {

// Returns an empty Value when the key holds no data. It also returns one when the data will not
// decode, and only that case is logged.
Value unarchive(const std::shared_ptr<NSUserDefaults>& defaults, const char* key) {
    Value data = defaults->dataForKey(key);
    if (!data.isData()) return {};
    auto result = NSKeyedUnarchiver::unarchiveObjectWithData(*data.dataPtr());
    if (!result) {
        std::fprintf(stderr, "DataCacheManager: the saved %s cannot be read; starting empty\n", key);
        return {};
    }
    return *result;
}

// Drops non-string and empty entries, so restored lists hold only keys that isValidKey accepts.
std::vector<std::string> stringsOf(const Value& array) {
    std::vector<std::string> out;
    if (!array.isArray()) return out;
    for (const Value& v : *array.arrayPtr()) {
        if (const std::string* s = v.stringPtr(); s && !s->empty()) out.push_back(*s);
    }
    return out;
}

Value arrayOf(const std::vector<std::string>& strings) {
    Array out;
    out.reserve(strings.size());
    for (const auto& s : strings) out.emplace_back(s);
    return Value(std::move(out));
}

}  // namespace

std::shared_ptr<DataCacheManager> DataCacheManager::sharedManager() { return sharedPerLaunch<DataCacheManager>(); }

DataCacheManager::DataCacheManager() { restore(); }

void DataCacheManager::restore() {
    auto defaults = NSUserDefaults::standardUserDefaults();
    std::vector<std::string> keys = stringsOf(unarchive(defaults, UD_KEY_DATA_CACHE_KEYS));
    std::vector<std::string> queue = stringsOf(unarchive(defaults, UD_KEY_DATA_CACHE_QUEUE_KEYS));
    // Keeps the newest kMaxQueueLength keys: 25 saved keys lose their first 5. The dictionary is
    // not trimmed with them.
    if (queue.size() > kMaxQueueLength) queue.erase(queue.begin(), queue.end() - kMaxQueueLength);
    Value objects = unarchive(defaults, UD_KEY_DATA_CACHE_OBJECTS);

    // Decoding runs without the lock, and the results are swapped in under it in one step.
    std::lock_guard guard(mutex_);
    keys_ = std::move(keys);
    queueKeys_ = std::move(queue);
    cachedObjects_ = objects.isDictionary() ? *objects.dictionaryPtr() : Dictionary();
}

void DataCacheManager::removeKeyFromKeyArray(std::string_view key, std::vector<std::string>& array) {
    auto it = std::find(array.begin(), array.end(), key);
    if (it != array.end()) array.erase(it);
}

// Caller holds mutex_. The key is cleared from both lists, so re-adding it with the other add call
// moves it between the lists.
void DataCacheManager::removeEntry(std::string_view key) {
    cachedObjects_.remove(key);
    removeKeyFromKeyArray(key, keys_);
    removeKeyFromKeyArray(key, queueKeys_);
}

void DataCacheManager::addObjectForKey(const Value& object, const std::string& key) {
    if (!isValidKey(key) || object.isNilOrNull()) return;
    std::lock_guard guard(mutex_);
    insertLocked(object, key, keys_);
}

void DataCacheManager::addObjectToQueueForKey(const Value& object, const std::string& key) {
    if (!isValidKey(key) || object.isNilOrNull()) return;
    std::lock_guard guard(mutex_);
    insertLocked(object, key, queueKeys_);
    if (queueKeys_.size() > kMaxQueueLength) {
        // Copied because removeEntry erases the element that front() refers to, and a view of it
        // would dangle. One eviction is enough, since each insert adds at most one key and the
        // list starts at no more than 20.
        std::string oldest = queueKeys_.front();
        removeEntry(oldest);
    }
}

void DataCacheManager::insertLocked(const Value& object, const std::string& key, std::vector<std::string>& list) {
    // Removing first puts the key at the end of the list, counting as newest, and never leaves it
    // listed twice.
    removeEntry(key);
    list.push_back(key);
    cachedObjects_.set(key, object);
}

Value DataCacheManager::getCachedObjectByKey(std::string_view key) const {
    if (!isValidKey(key)) return {};
    std::lock_guard guard(mutex_);
    return cachedObjects_.get(key);
}

// An entry never holds nil, since both add calls reject nil or null objects, so nil here means
// absent.
bool DataCacheManager::hasObjectInCacheByKey(std::string_view key) const { return !getCachedObjectByKey(key).isNil(); }

void DataCacheManager::removeObjectInCacheByKey(std::string_view key) {
    if (!isValidKey(key)) return;
    std::lock_guard guard(mutex_);
    removeEntry(key);
}

void DataCacheManager::doSave() {
    std::lock_guard guard(mutex_);
    saveLocked();
}

void DataCacheManager::saveLocked() {
    auto defaults = NSUserDefaults::standardUserDefaults();
    auto keys = NSKeyedArchiver::archivedDataWithRootObject(arrayOf(keys_));
    auto queue = NSKeyedArchiver::archivedDataWithRootObject(arrayOf(queueKeys_));
    auto objects = NSKeyedArchiver::archivedDataWithRootObject(Value(cachedObjects_));
    // When the dictionary as a whole fails to archive, each object is tried alone and only those
    // that archive are kept.
    if (!objects) {
        // Leave out what cannot be archived rather than losing every object.
        Dictionary archivable;
        for (const auto& [key, object] : cachedObjects_) {
            if (NSKeyedArchiver::archivedDataWithRootObject(object)) {
                archivable.set(key, object);
            } else {
                std::fprintf(stderr, "DataCacheManager: an object cannot be archived and is not saved\n");
            }
        }
        objects = NSKeyedArchiver::archivedDataWithRootObject(Value(std::move(archivable)));
    }
    // A part that failed to archive is not written, so the defaults keep that part's previous
    // value.
    if (keys) defaults->setObjectForKey(Value(std::move(*keys)), UD_KEY_DATA_CACHE_KEYS);
    if (queue) defaults->setObjectForKey(Value(std::move(*queue)), UD_KEY_DATA_CACHE_QUEUE_KEYS);
    if (objects) defaults->setObjectForKey(Value(std::move(*objects)), UD_KEY_DATA_CACHE_OBJECTS);
    defaults->synchronize();
}

void DataCacheManager::clearAllCache() {
    std::lock_guard guard(mutex_);
    keys_.clear();
    queueKeys_.clear();
    cachedObjects_.clear();
    // Writing the emptied state replaces the persisted copy too.
    saveLocked();
}

std::vector<std::string> DataCacheManager::keys() const {
    std::lock_guard guard(mutex_);
    return keys_;
}

std::vector<std::string> DataCacheManager::queueKeys() const {
    std::lock_guard guard(mutex_);
    return queueKeys_;
}

Dictionary DataCacheManager::cachedObjects() const {
    std::lock_guard guard(mutex_);
    return cachedObjects_;
}
