/*
 * Gives each thread its own context on the shared coordinator. The main thread gets mainContext_,
 * created on first use. Every other thread gets an entry of others_, keyed by a per-thread
 * identity and guarded by mutex_. Each non-main context reports its saves through an observer, and
 * mergeIntoMainContext moves that event to the main thread before merging it into the main
 * context. Contexts live until one of the discard methods removes them.
 */
#include "Platform/ObjectStore/PerThreadContexts.h"

#include <atomic>

#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/NSThread.h"

QD_IMPLEMENT_CLASS(PerThreadContexts)

uint64_t PerThreadContexts::currentThreadIdentity() {
    // Identities start at 1, are assigned on a thread's first call and are never reused in the
    // process.
    static std::atomic<uint64_t> next{1};
    thread_local const uint64_t id = next.fetch_add(1);
    return id;
}

PerThreadContexts::MainThread PerThreadContexts::MainThread::mainRunLoop() {
    return {[] { return NSThread::isMainThread(); },
            [](std::function<void()> fn) { NSRunLoop::mainRunLoop()->post(std::move(fn)); }};
}

PerThreadContexts::PerThreadContexts(std::shared_ptr<NSPersistentStoreCoordinator> coordinator, MainThread mainThread)
    : coordinator_(std::move(coordinator)), main_(std::move(mainThread)) {}

PerThreadContexts::~PerThreadContexts() = default;

std::shared_ptr<NSManagedObjectContext> PerThreadContexts::mainContext() {
    // Other threads get null, and mainContext_ is touched only on the main thread, so it needs no
    // lock.
    if (!main_.isMainThread()) return nullptr;
    if (!mainContext_) mainContext_ = std::make_shared<NSManagedObjectContext>(coordinator_);
    return mainContext_;
}

std::shared_ptr<NSManagedObjectContext> PerThreadContexts::currentContext() {
    if (main_.isMainThread()) return mainContext();
    std::lock_guard lock(mutex_);
    auto& slot = others_[currentThreadIdentity()];
    if (!slot) {
        slot = std::make_shared<NSManagedObjectContext>(coordinator_);
        // The observer holds a weak pointer, so it does not keep this object alive; once this
        // object is destroyed, saves are no longer merged.
        std::weak_ptr<PerThreadContexts> weak = weakSelf<PerThreadContexts>();
        slot->addDidSaveObserver([weak](const NSManagedObjectContext::DidSaveEvent& event) {
            if (auto self = weak.lock()) self->mergeIntoMainContext(event);
        });
    }
    return slot;
}

void PerThreadContexts::discardCurrentThreadContext() {
    if (main_.isMainThread()) return;
    std::shared_ptr<NSManagedObjectContext> dropped;  // released outside the lock
    std::lock_guard lock(mutex_);
    auto it = others_.find(currentThreadIdentity());
    if (it == others_.end()) return;
    dropped = std::move(it->second);
    others_.erase(it);
}

// keep holds identities as returned by currentThreadIdentity.
void PerThreadContexts::discardAllOtherThreadContexts(const std::unordered_set<uint64_t>& keep) {
    std::vector<std::shared_ptr<NSManagedObjectContext>> dropped;  // released outside the lock
    std::lock_guard lock(mutex_);
    for (auto it = others_.begin(); it != others_.end();) {
        if (keep.contains(it->first)) {
            ++it;
            continue;
        }
        dropped.push_back(std::move(it->second));
        it = others_.erase(it);
    }
}

size_t PerThreadContexts::otherThreadContextCount() const {
    std::lock_guard lock(mutex_);
    return others_.size();
}

void PerThreadContexts::mergeIntoMainContext(const NSManagedObjectContext::DidSaveEvent& event) {
    // Events from contexts of another coordinator are ignored.
    if (event.coordinator != coordinator_) return;
    // Off the main thread the event is copied into a closure and handled again on the main thread.
    if (!main_.isMainThread()) {
        std::weak_ptr<PerThreadContexts> weak = weakSelf<PerThreadContexts>();
        main_.performOnMain([weak, event] {
            if (auto self = weak.lock()) self->mergeIntoMainContext(event);
        });
        return;
    }
    // Without a main context nothing holds objects to bring up to date.
    if (mainContext_) mainContext_->mergeChangesFromContextDidSaveNotification(event);
}
