// The messaging store of the logged-in messaging user: its file, its
// coordinator, and one context per thread.
//
// The store is Library/Caches/<full messaging user id>/message.db (folder 0700,
// files 0600). The folder name is the id with "/", "\", "%", control characters
// and a leading "." percent-escaped, so no id can reach outside the Caches
// folder. Without a user id no store is opened: contexts are nil, fetches answer
// nothing and saves fail, and nothing is kept, so the first access after login
// opens that user's store. A file that cannot be opened or migrated is moved
// aside as "message.db.broken" (with its journal files) and an empty store is
// opened in its place.
//
// The main thread has one context; every other thread gets its own on first use
// and loses it at its next save outside a bracket (beginDealCoreData ...
// endDealCoreData), so a worker's next access starts afresh. Saves of other
// threads are merged into the main context on the main thread, where the
// fetched-results controllers follow them. When more than 10 other-thread
// contexts are kept, the next access of another thread drops them all except
// those of threads inside a bracket.
//
// One manager per launch, made again when the application's home changes or a
// relaunch is simulated (tests).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>

#include "Platform/ObjectStore/NSManagedObjectContext.h"
#include "Platform/ObjectStore/NSManagedObjectModel.h"
#include "Platform/ObjectStore/NSPersistentStoreCoordinator.h"
#include "Platform/ObjectStore/PerThreadContexts.h"

class XQManagedObjectContextManager : public NSObject {
    QD_CLASS(XQManagedObjectContextManager, NSObject)
public:
    static constexpr size_t kMaxOtherThreadContexts = 10;

    struct SaveResult {
        std::shared_ptr<NSError> error;  // nil when the save succeeded or there was nothing to save
        bool insideBracket = false;      // the calling thread is between beginDealCoreData and endDealCoreData
    };

    static std::shared_ptr<XQManagedObjectContextManager> shareXQManagedObjectContextManager();

    std::shared_ptr<NSManagedObjectModel> managedObjectModel();
    // Opens the current user's store on first use; nil without a user id.
    std::shared_ptr<NSPersistentStoreCoordinator> persistentStoreCoordinator();
    // The calling thread's context (the main context on the main thread); nil without a store.
    std::shared_ptr<NSManagedObjectContext> managedObjectContext();
    // The main thread's context; nil on other threads or without a store.
    std::shared_ptr<NSManagedObjectContext> mainThreadManagedObjectContext();

    // Saves the calling thread's context when it has changes; outside a bracket the
    // thread's context then ends. Failures are logged ("saveCoreData error ...").
    SaveResult saveCoreData();
    // Other threads only (nothing on the main thread): the thread's saves keep its
    // context until endDealCoreData, which ends the bracket and saves.
    void beginDealCoreData();
    SaveResult endDealCoreData();
    bool isInsideBracket() const;

    // Closes every context and the store; the next access opens the store of
    // whoever is then the user.
    void resetManagedObjectContexts();
    // Other threads only: forgets the calling thread's context.
    void discardManagedObjectContextForOtherThread();
    size_t otherThreadContextCount() const;

    // Where a user's store lives (the folder name escaped as described above).
    static std::string storeFolderNameForUserId(const std::string& userId);
    static std::string storePathForUserId(const std::string& userId);

private:
    std::shared_ptr<PerThreadContexts> perThreadContexts();
    std::shared_ptr<NSPersistentStoreCoordinator> openStoreLocked();

    mutable std::mutex mutex_;  // the fields below
    std::shared_ptr<NSManagedObjectModel> model_;
    std::shared_ptr<NSPersistentStoreCoordinator> coordinator_;
    std::shared_ptr<PerThreadContexts> contexts_;
    std::unordered_set<uint64_t> brackets_;  // threads inside a bracket
};
