// One context per thread over one coordinator: the main thread's context, and
// for every other thread its own, made on first use. Every save of another
// thread's context is merged into the main context on the main thread (posted
// to the main run loop when the save happens elsewhere), so that main-thread
// fetched-results controllers follow the workers' saves.
//
// Threads are told apart by an identity that is never reused, so a new thread
// never finds a finished thread's context. Create it with std::make_shared.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "Platform/ObjectStore/NSManagedObjectContext.h"

class PerThreadContexts : public NSObject {
    QD_CLASS(PerThreadContexts, NSObject)
public:
    // How to reach the main thread: whether the caller is on it, and how to run
    // a call there later (in order, without waiting).
    struct MainThread {
        std::function<bool()> isMainThread;
        std::function<void(std::function<void()>)> performOnMain;
        // The process's main thread and its main run loop.
        static MainThread mainRunLoop();
    };

    explicit PerThreadContexts(std::shared_ptr<NSPersistentStoreCoordinator> coordinator,
                               MainThread mainThread = MainThread::mainRunLoop());
    ~PerThreadContexts() override;

    const std::shared_ptr<NSPersistentStoreCoordinator>& coordinator() const { return coordinator_; }
    bool isMainThread() const { return main_.isMainThread(); }
    // The main thread's context, made on first use; nullptr off the main thread.
    std::shared_ptr<NSManagedObjectContext> mainContext();
    // The calling thread's context: the main context on the main thread.
    std::shared_ptr<NSManagedObjectContext> currentContext();
    // Forgets the calling thread's own context (nothing on the main thread).
    void discardCurrentThreadContext();
    // Forgets every other thread's context, except those of the threads in keep.
    void discardAllOtherThreadContexts(const std::unordered_set<uint64_t>& keep = {});
    size_t otherThreadContextCount() const;
    // The calling thread's identity (never reused by a later thread).
    static uint64_t currentThreadIdentity();

    // Merges another context's save into the main context: at once on the main
    // thread, else queued to it. Saves of other stores are ignored.
    void mergeIntoMainContext(const NSManagedObjectContext::DidSaveEvent& event);

private:
    std::shared_ptr<NSPersistentStoreCoordinator> coordinator_;
    MainThread main_;
    std::shared_ptr<NSManagedObjectContext> mainContext_;
    mutable std::mutex mutex_;
    std::unordered_map<uint64_t, std::shared_ptr<NSManagedObjectContext>> others_;
};
