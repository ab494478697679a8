/*
 * Gives each preferences domain one shared Store and keeps those stores in a process-wide registry
 * keyed by domain. Every NSUserDefaults object for a domain points at the same Store. A Store
 * reads its file lazily on first use and collects changes in memory under its own mutex.
 * saveLocked writes them through StoredPropertyList. The registry is emptied when
 * ApplicationEnvironment's generation changes, so the next access builds fresh stores and reads
 * the files again. Where both locks are held, the registry mutex is taken before a store mutex.
 */
#include "NSUserDefaults.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "ApplicationEnvironment.h"
#include "Configuration.h"
#include "NSBundle.h"
#include "NSPathUtilities.h"
#include "NSPropertyListSerialization.h"
#include "StoredPropertyList.h"

QD_IMPLEMENT_CLASS(NSUserDefaults)

struct NSUserDefaults::Store {
    std::mutex mutex;
    // An empty path is a suite with a name that is not a plain file name; saveLocked then only
    // clears dirty.
    std::string path;  // empty: memory only
    bool loaded = false;
    bool dirty = false;
    // False while a file that could not be read, and could not be set aside, is in place.
    bool mayWrite = true;
    Dictionary values;
    Dictionary registered;

    // Caller holds mutex. loaded is set before reading, so a failed or absent file is tried once
    // per Store and values stay empty after a failure.
    void loadLocked() {
        if (loaded) return;
        loaded = true;
        if (path.empty()) return;
        auto stored = StoredPropertyList::load(path, NSUserDefaults::kMaxFileSize, "NSUserDefaults",
                                               [](const Value& root) { return root.isDictionary(); });
        mayWrite = stored.mayWrite;
        // The acceptRoot check above guarantees the root is a dictionary here, so dictionaryPtr()
        // is not null.
        if (stored.root) values = *stored.root->dictionaryPtr();
    }

    bool saveLocked() {
        if (!dirty) return true;
        if (path.empty()) {
            dirty = false;
            return true;
        }
        // mayWrite is false when an unreadable file could not be moved aside; dirty stays true so
        // the changes survive in memory.
        if (!mayWrite) {
            std::fprintf(stderr, "NSUserDefaults: %s could not be read and is kept; nothing is written over it\n",
                         path.c_str());
            return false;
        }
        Status st = StoredPropertyList::save(Value(values), path, NSUserDefaults::kMaxFileSize);
        if (!st) {
            std::fprintf(stderr, "NSUserDefaults: %s\n", st.error()->localizedDescription().c_str());
            return false;
        }
        // Cleared only after a successful write, so a failed save is retried by the next
        // synchronize.
        dirty = false;
        return true;
    }
};

namespace {

struct Registry {
    std::mutex mutex;
    // The ApplicationEnvironment generation the stores were built for; see refreshLocked.
    uint64_t generation = 0;
    // Keys are suite names, "\x01standard" for the standard domain, or "\x02" plus the name for
    // in-memory suites. plainFileName rejects bytes below 0x20, so these prefixed keys can never
    // equal a real suite name.
    std::map<std::string, std::shared_ptr<NSUserDefaults::Store>> stores;
    std::shared_ptr<NSUserDefaults> standard;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Caller holds r.mutex. A changed generation means the environment (for example the home folder)
// changed, so cached stores and paths are dropped unsaved.
void refreshLocked(Registry& r) {
    uint64_t g = ApplicationEnvironment::generation();
    if (r.generation != g) {
        r.generation = g;
        r.stores.clear();
        r.standard.reset();
    }
}

std::string preferencesPath(const std::string& name) {
    return path::join(path::join(NSHomeDirectory(), "Library/Preferences"), name + ".plist");
}

// Accepts a name usable as one file in Library/Preferences. A name is refused if it has no
// characters, is over 200 characters, starts with a dot (hidden, or "." and ".."), or contains a
// separator, NUL or control byte.
bool plainFileName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.front() == '.') return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// Caller holds r.mutex. The first call for a key creates the Store and fixes its path; later calls
// return that Store and ignore path.
std::shared_ptr<NSUserDefaults::Store> storeNamedLocked(Registry& r, const std::string& key, std::string path) {
    auto& slot = r.stores[key];
    if (!slot) {
        slot = std::make_shared<NSUserDefaults::Store>();
        slot->path = std::move(path);
    }
    return slot;
}

// Set values win over registered ones. The load must happen first, or a later lazy load would
// replace values.
const Value* lookupLocked(NSUserDefaults::Store& s, std::string_view key) {
    s.loadLocked();
    if (const Value* v = s.values.find(key)) return v;
    return s.registered.find(key);
}

}  // namespace

std::shared_ptr<NSUserDefaults> NSUserDefaults::standardUserDefaults() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    refreshLocked(r);
    if (!r.standard) {
        // Falls back to the fixed identifier when the bundle has none, or its identifier cannot be
        // a file name.
        std::string id = NSBundle::mainBundle()->bundleIdentifier().value_or("com.quenda.application");
        if (!plainFileName(id)) id = "com.quenda.application";
        auto defaults = std::make_shared<NSUserDefaults>();
        defaults->store_ = storeNamedLocked(r, "\x01standard", preferencesPath(id));
        Value languages = Configuration::valueForKeyPath("locale.languages");
        if (!languages.isArray()) languages = Value::array({"zh-Hans", "en"});
        std::string locale = Configuration::stringForKeyPath("locale.identifier", "zh_CN");
        {
            // The store lock is taken inside the registry lock; this is the registry-then-store
            // order.
            std::lock_guard storeLock(defaults->store_->mutex);
            defaults->store_->registered.set("AppleLanguages", languages.deepCopy());
            defaults->store_->registered.set("AppleLocale", Value(locale));
        }
        r.standard = defaults;
    }
    return r.standard;
}

void NSUserDefaults::resetStandardUserDefaults() {
    // Runs before taking r.mutex because synchronizeAll locks it too, and std::mutex is not
    // recursive.
    synchronizeAll();
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.stores.clear();
    r.standard.reset();
}

std::shared_ptr<NSUserDefaults> NSUserDefaults::initWithSuiteName(const std::string& suiteName) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    refreshLocked(r);
    // Each call returns a new object. Objects for the same suite name share one Store, so they see
    // each other's writes.
    auto defaults = std::make_shared<NSUserDefaults>();
    if (plainFileName(suiteName)) {
        defaults->store_ = storeNamedLocked(r, suiteName, preferencesPath(suiteName));
    } else {
        std::fprintf(stderr, "NSUserDefaults: the suite name is not a plain file name; it is kept in memory only\n");
        defaults->store_ = storeNamedLocked(r, "\x02" + suiteName, "");
    }
    return defaults;
}

bool NSUserDefaults::synchronizeAll() {
    std::vector<std::shared_ptr<Store>> stores;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        for (auto& [name, s] : r.stores) stores.push_back(s);
    }
    bool ok = true;
    for (auto& s : stores) {
        std::lock_guard lock(s->mutex);
        // saveLocked runs first so every store is attempted even after one fails.
        ok = s->saveLocked() && ok;
    }
    return ok;
}

Value NSUserDefaults::objectForKey(std::string_view key) const {
    if (!store_) return {};
    std::lock_guard lock(store_->mutex);
    const Value* v = lookupLocked(*store_, key);
    // A deep copy, so the caller cannot change stored containers.
    return v ? v->deepCopy() : Value();
}

std::optional<std::string> NSUserDefaults::stringForKey(std::string_view key) const {
    Value v = objectForKey(key);
    if (v.isString()) return v.stringValue();
    if (v.isNumber()) return v.description();
    return std::nullopt;
}

Value NSUserDefaults::arrayForKey(std::string_view key) const {
    Value v = objectForKey(key);
    return v.isArray() ? v : Value();
}

Value NSUserDefaults::dictionaryForKey(std::string_view key) const {
    Value v = objectForKey(key);
    return v.isDictionary() ? v : Value();
}

Value NSUserDefaults::dataForKey(std::string_view key) const {
    Value v = objectForKey(key);
    return v.isData() ? v : Value();
}

std::optional<std::vector<std::string>> NSUserDefaults::stringArrayForKey(std::string_view key) const {
    Value v = objectForKey(key);
    if (!v.isArray()) return std::nullopt;
    std::vector<std::string> out;
    for (const Value& e : *v.arrayPtr()) {
        if (!e.isString()) return std::nullopt;
        out.push_back(e.stringValue());
    }
    return out;
}

bool NSUserDefaults::boolForKey(std::string_view key) const {
    Value v = objectForKey(key);
    // Absent, data, date, array and dictionary values give false.
    return (v.isNumber() || v.isString()) && v.boolValue();
}

int64_t NSUserDefaults::integerForKey(std::string_view key) const {
    Value v = objectForKey(key);
    return v.isNumber() || v.isString() ? v.integerValue() : 0;
}

float NSUserDefaults::floatForKey(std::string_view key) const {
    Value v = objectForKey(key);
    return v.isNumber() || v.isString() ? v.floatValue() : 0.0f;
}

double NSUserDefaults::doubleForKey(std::string_view key) const {
    Value v = objectForKey(key);
    return v.isNumber() || v.isString() ? v.doubleValue() : 0.0;
}

void NSUserDefaults::setObjectForKey(const Value& value, const std::string& key) {
    if (!store_) return;
    // A nil value means removal, as the header documents.
    if (value.isNil()) return removeObjectForKey(key);
    if (!NSPropertyListSerialization::propertyListIsValid(value)) {
        std::fprintf(stderr, "NSUserDefaults: refused a value that is not a property list for the key \"%s\"\n", key.c_str());
        return;
    }
    // Validation and copying happen before locking, which keeps the store mutex held only for the
    // insert.
    Value copy = value.deepCopy();
    std::lock_guard lock(store_->mutex);
    // The file must be loaded before the set; otherwise a later first load would overwrite this
    // value with the file's contents.
    store_->loadLocked();
    store_->values.set(key, std::move(copy));
    store_->dirty = true;
}

void NSUserDefaults::removeObjectForKey(const std::string& key) {
    if (!store_) return;
    std::lock_guard lock(store_->mutex);
    store_->loadLocked();
    // Only an existing key marks the store dirty. A registered value for the key still answers
    // afterwards.
    if (store_->values.remove(key)) store_->dirty = true;
}

bool NSUserDefaults::synchronize() {
    if (!store_) return false;
    std::lock_guard lock(store_->mutex);
    store_->loadLocked();
    return store_->saveLocked();
}

void NSUserDefaults::registerDefaults(const Dictionary& defaults) {
    if (!store_) return;
    std::lock_guard lock(store_->mutex);
    // Entries that are not valid property lists are skipped silently. A key registered again
    // replaces the earlier value. The file is not loaded because registered values are never
    // persisted.
    for (const auto& [k, v] : defaults)
        if (NSPropertyListSerialization::propertyListIsValid(v)) store_->registered.set(k, v.deepCopy());
}

Dictionary NSUserDefaults::dictionaryRepresentation() const {
    Dictionary out;
    if (!store_) return out;
    std::lock_guard lock(store_->mutex);
    store_->loadLocked();
    // Registered values go in first so stored values overwrite them key by key.
    for (const auto& [k, v] : store_->registered) out.set(k, v.deepCopy());
    for (const auto& [k, v] : store_->values) out.set(k, v.deepCopy());
    return out;
}

std::string NSUserDefaults::persistentDomainPath() const { return store_ ? store_->path : std::string(); }
