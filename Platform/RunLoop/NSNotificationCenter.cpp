/*
 * Delivers notifications to observers kept in lists by name, where the empty name holds observers
 * of every name. Each entry gets a sequence number when it is added, under the center's lock. A
 * post collects the matching entries under the lock, sorts them into registration order and
 * delivers them outside it. Observers are held only weakly; entries whose observer has gone are
 * dropped after a post that ran into them. Removal marks entries as removed, so a post already
 * under way skips them.
 */
#include "Platform/RunLoop/NSNotificationCenter.h"

#include <algorithm>
#include <cstdio>

QD_IMPLEMENT_CLASS(NSNotificationCenter)

namespace {
// The object a block observer's token is.
class NSNotificationObserverToken final : public NSObject {
    QD_CLASS(NSNotificationObserverToken, NSObject)
};
}  // namespace
QD_IMPLEMENT_CLASS(NSNotificationObserverToken)

std::shared_ptr<NSNotificationCenter> NSNotificationCenter::defaultCenter() {
    static auto* center = new std::shared_ptr<NSNotificationCenter>(std::make_shared<NSNotificationCenter>());
    return *center;
}

bool NSNotificationCenter::senderMatches(const Value& filter, const Value& sender) {
    // A nil filter matches every sender.
    if (filter.isNil()) return true;
    switch (filter.kind()) {
    // Objects, dictionaries, arrays and data match only by identity: two separate dictionaries
    // with equal contents do not match. Other kinds, such as texts, match by value.
    case Value::Kind::Object: return sender.isObject() && sender.object() == filter.object();
    case Value::Kind::Dictionary: return sender.isDictionary() && sender.dictionaryPtr() == filter.dictionaryPtr();
    case Value::Kind::Array: return sender.isArray() && sender.arrayPtr() == filter.arrayPtr();
    case Value::Kind::Data: return sender.isData() && sender.dataPtr() == filter.dataPtr();
    default: return filter == sender;
    }
}

void NSNotificationCenter::add(std::shared_ptr<Entry> entry) {
    std::lock_guard lock(mutex_);
    // Assigned under the lock, so sequence numbers follow registration order across all the name
    // lists.
    entry->seq = nextSeq_++;
    byName_[entry->name].push_back(std::move(entry));
}

void NSNotificationCenter::addObserverSelectorNameObject(const std::shared_ptr<NSObject>& observer, std::string selector,
                                                         std::string name, Value object) {
    // A null observer or an empty selector registers nothing.
    if (!observer || selector.empty()) return;
    auto entry = std::make_shared<Entry>();
    // The raw pointer is the identity that removal looks for.
    entry->key = observer.get();
    entry->observer = observer;
    entry->selector = std::move(selector);
    entry->name = std::move(name);
    entry->object = std::move(object);
    add(std::move(entry));
}

void NSNotificationCenter::addObserver(const std::shared_ptr<NSObject>& observer, std::string name, Value object,
                                       Callback callback) {
    if (!observer || !callback) return;
    auto entry = std::make_shared<Entry>();
    entry->key = observer.get();
    entry->observer = observer;
    entry->callback = std::move(callback);
    entry->name = std::move(name);
    entry->object = std::move(object);
    add(std::move(entry));
}

std::shared_ptr<NSObject> NSNotificationCenter::addObserverForNameObjectUsingBlock(std::string name, Value object,
                                                                                  Callback block) {
    auto token = std::make_shared<NSNotificationObserverToken>();
    // Even for an empty block, a token is answered but nothing is registered.
    if (!block) return token;
    auto entry = std::make_shared<Entry>();
    // Keyed by the token, so passing the token to removeObserver removes this observer.
    entry->key = token.get();
    entry->observer = token;
    entry->token = token;
    entry->callback = std::move(block);
    entry->name = std::move(name);
    entry->object = std::move(object);
    add(std::move(entry));
    return token;
}

void NSNotificationCenter::removeObserver(const NSObject* observer) {
    if (!observer) return;
    // Declared before the lock guard, so removed entries are released after the mutex is unlocked.
    std::vector<std::shared_ptr<Entry>> removed;  // released outside the lock
    std::lock_guard lock(mutex_);
    for (auto it = byName_.begin(); it != byName_.end();) {
        auto& list = it->second;
        for (auto& e : list)
            if (e->key == observer) {
                // Marks the entry for any post that has already collected it, so that post skips
                // it.
                e->removed = true;
                removed.push_back(e);
            }
        std::erase_if(list, [&](const std::shared_ptr<Entry>& e) { return e->key == observer; });
        // An emptied name list is erased from the map.
        it = list.empty() ? byName_.erase(it) : std::next(it);
    }
}

void NSNotificationCenter::removeObserverNameObject(const NSObject* observer, std::string_view name, const Value& object) {
    if (!observer) return;
    std::vector<std::shared_ptr<Entry>> removed;
    std::lock_guard lock(mutex_);
    for (auto it = byName_.begin(); it != byName_.end();) {
        auto& list = it->second;
        // An empty name removes the observer from every name.
        if (name.empty() || it->first == name) {
            auto matches = [&](const std::shared_ptr<Entry>& e) {
                // The entry's registered object acts as the filter: an entry registered with a nil
                // object matches whatever object is given, so removing with object X also removes
                // it.
                return e->key == observer && (object.isNil() || senderMatches(e->object, object));
            };
            for (auto& e : list)
                if (matches(e)) {
                    e->removed = true;
                    removed.push_back(e);
                }
            std::erase_if(list, matches);
        }
        it = list.empty() ? byName_.erase(it) : std::next(it);
    }
}

size_t NSNotificationCenter::observerCount() const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    // Counts every entry, including those whose observer has gone but has not been pruned yet.
    for (auto& [name, list] : byName_) n += list.size();
    return n;
}

void NSNotificationCenter::postNotificationNameObjectUserInfo(std::string name, Value object, Value userInfo) {
    postNotification(NSNotification::notificationWithNameObjectUserInfo(std::move(name), std::move(object), std::move(userInfo)));
}

void NSNotificationCenter::postNotification(const std::shared_ptr<NSNotification>& notification) {
    if (!notification) return;
    std::vector<std::shared_ptr<Entry>> matched;
    {
        std::lock_guard lock(mutex_);
        auto collect = [&](std::string_view key) {
            auto it = byName_.find(key);
            if (it == byName_.end()) return;
            for (auto& e : it->second)
                if (senderMatches(e->object, notification->object())) matched.push_back(e);
        };
        collect(notification->name());
        // Observers of every name are added too; an empty name is collected only once, from the
        // any-name list.
        if (!notification->name().empty()) collect("");
    }
    // Registration order across the named and the any-name lists.
    std::sort(matched.begin(), matched.end(), [](auto& a, auto& b) { return a->seq < b->seq; });
    bool sawGone = false;
    // Delivery runs outside the lock, so observers can add, remove or post during a call.
    for (auto& e : matched) {
        // Skips entries removed after collection, including those removed by an earlier observer
        // of this same post.
        if (e->removed.load()) continue;
        if (e->observer.expired()) {
            sawGone = true;
            continue;
        }
        deliver(*e, notification);
    }
    if (sawGone) {
        // Forget observers that went away without removing themselves.
        std::vector<std::shared_ptr<Entry>> gone;
        std::lock_guard lock(mutex_);
        for (auto it = byName_.begin(); it != byName_.end();) {
            auto& list = it->second;
            for (auto& e : list)
                if (e->observer.expired()) gone.push_back(e);
            std::erase_if(list, [](const std::shared_ptr<Entry>& e) { return e->observer.expired(); });
            it = list.empty() ? byName_.erase(it) : std::next(it);
        }
    }
}

void NSNotificationCenter::deliver(Entry& entry, const std::shared_ptr<NSNotification>& notification) {
    // The observer is held for the length of the call.
    auto observer = entry.observer.lock();
    if (!observer) return;
    // A callback entry is called directly and the selector is not used.
    if (entry.callback) {
        entry.callback(notification);
        return;
    }
    bool ok = false;
    Value arg(notification);
    // The notification is the only argument; when the observer does not answer the selector, a
    // message goes to stderr.
    observer->performSelector(entry.selector, std::span<const Value>(&arg, 1), &ok);
    if (!ok)
        std::fprintf(stderr, "NSNotificationCenter: %s does not answer \"%s\"\n", observer->className().c_str(),
                     entry.selector.c_str());
}
