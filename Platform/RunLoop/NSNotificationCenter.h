// The notification centre. Observers are called synchronously on the posting
// thread, in the order they were added; the centre may be used from any thread.
//
// - A name of "" observes every name; a nil sender filter observes every sender.
//   Senders are compared by identity: objects, dictionaries, arrays and data by
//   the instance; texts and numbers (which have no identity here) by value.
// - Observers are not retained: an observer that has gone away is skipped and
//   forgotten. Block observers are kept until their token is removed.
// - An observer removed during a delivery (by another observer or another thread)
//   is not called afterwards; observers added during a delivery get the next post.
// - No lock is held while observers run, so they may post, add and remove.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/RunLoop/NSNotification.h"
#include "Platform/Runtime/NSObject.h"

class NSNotificationCenter final : public NSObject {
    QD_CLASS(NSNotificationCenter, NSObject)
public:
    using Callback = std::function<void(const std::shared_ptr<NSNotification>&)>;

    static std::shared_ptr<NSNotificationCenter> defaultCenter();

    // Calls the observer's registered selector with the notification.
    void addObserverSelectorNameObject(const std::shared_ptr<NSObject>& observer, std::string selector, std::string name,
                                       Value object = {});
    // Calls back for an observer object (removable with removeObserver(observer)).
    void addObserver(const std::shared_ptr<NSObject>& observer, std::string name, Value object, Callback callback);
    // A block observer; remove it with removeObserver(token).
    [[nodiscard]] std::shared_ptr<NSObject> addObserverForNameObjectUsingBlock(std::string name, Value object,
                                                                               Callback block);

    // Every registration of an observer (or block token), for every name.
    void removeObserver(const NSObject* observer);
    void removeObserver(const std::shared_ptr<NSObject>& observer) { removeObserver(observer.get()); }
    // Registrations of the observer for the name ("" = every name) and sender (nil = every sender).
    void removeObserverNameObject(const NSObject* observer, std::string_view name, const Value& object = {});
    void removeObserverNameObject(const std::shared_ptr<NSObject>& observer, std::string_view name,
                                  const Value& object = {}) {
        removeObserverNameObject(observer.get(), name, object);
    }

    void postNotification(const std::shared_ptr<NSNotification>& notification);
    void postNotificationNameObject(std::string name, Value object = {}) {
        postNotificationNameObjectUserInfo(std::move(name), std::move(object), {});
    }
    void postNotificationNameObjectUserInfo(std::string name, Value object, Value userInfo);

    // Number of registrations (for tests and diagnostics).
    size_t observerCount() const;

    // Sender identity as the centre compares it.
    static bool senderMatches(const Value& filter, const Value& sender);

private:
    struct Entry {
        uint64_t seq = 0;
        const NSObject* key = nullptr;  // the observer or token, for removal
        std::weak_ptr<NSObject> observer;
        std::shared_ptr<NSObject> token;  // block observers: kept until removed
        std::string selector;
        Callback callback;
        std::string name;
        Value object;
        std::atomic<bool> removed{false};
    };
    void add(std::shared_ptr<Entry> entry);
    void deliver(Entry& entry, const std::shared_ptr<NSNotification>& notification);

    mutable std::mutex mutex_;
    uint64_t nextSeq_ = 1;
    std::map<std::string, std::vector<std::shared_ptr<Entry>>, std::less<>> byName_;  // "" = every name
};
