/*
 * Owns the per-user messaging store. It opens one coordinator for the current user in a private
 * folder under the caches directory, and hands out the main thread's context or a per-thread
 * context from a PerThreadContexts built on that coordinator. model_, coordinator_, contexts_ and
 * brackets_ are guarded by mutex_, and openStoreLocked opens the store lazily under that lock.
 * Other threads bracket a batch with beginDealCoreData and endDealCoreData so that their context
 * survives the saves inside the bracket.
 */
#include "XQMessengerKit/DataService/MessageStore/XQManagedObjectContextManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "Platform/ObjectStore/ObjectStoreError.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerStoreModel.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextException.h"
#include "XQMessengerKit/DataService/Utility/SharedPerLaunch.h"
#include "XQMessengerKit/DataService/Utility/Utils.h"

QD_IMPLEMENT_CLASS(XQManagedObjectContextManager)

namespace {

constexpr const char* kStoreFileName = "message.db";
constexpr const char* kBrokenSuffix = ".broken";
// The store file and its journal files are always handled together; the empty suffix stands for
// the store file itself.
constexpr const char* kJournalSuffixes[] = {"", "-wal", "-shm", "-journal"};

std::string cachesDirectory() {
    auto dirs = NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask);
    // The last directory found is used. If none is found the answer is empty, and opening the
    // store then stops without a log line.
    return dirs.empty() ? std::string() : dirs.back();
}

// The user's folder, private to the user (0700, narrowed when found wider).
void makePrivateFolder(const std::string& folder) {
    AtomicFile::createPrivateDirectories(std::filesystem::path(folder).parent_path().string());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;  // opening the store reports it
    // The umask or an existing folder can leave group or other bits set, so those are cleared
    // afterwards. Using lstat means a symlink standing in the folder's place is not changed.
    struct stat st {};
    if (::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 077) != 0)
        ::chmod(folder.c_str(), 0700);
}

// The store's files readable by the user only: the object store makes a new file
// 0600 (its journal files take the same mode); files found wider are narrowed.
void narrowStoreFiles(const std::string& path) {
    for (const char* suffix : kJournalSuffixes) {
        std::string file = path + suffix;
        struct stat st {};
        // lstat together with S_ISREG leaves symlinks and missing files alone; only regular files
        // that have group or other bits are set to 0600.
        if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
            ::chmod(file.c_str(), 0600);
    }
}

// Keeps a store that cannot be opened next to the new one, with its journals,
// replacing what an earlier failure left there.
void moveStoreAside(const std::string& path) {
    for (const char* suffix : kJournalSuffixes) {
        std::string from = path + suffix;
        std::string to = path + kBrokenSuffix + suffix;
        std::error_code ec;
        // The older broken copy is removed first so the rename can take its place, and errors are
        // ignored file by file. For example, message.db-wal becomes message.db.broken-wal. Because
        // of symlink_status, a dangling link counts as present and is moved too.
        std::filesystem::remove(to, ec);
        if (std::filesystem::exists(std::filesystem::symlink_status(from, ec))) std::filesystem::rename(from, to, ec);
    }
}

}  // namespace

std::shared_ptr<XQManagedObjectContextManager> XQManagedObjectContextManager::shareXQManagedObjectContextManager() {
    return sharedPerLaunch<XQManagedObjectContextManager>();
}

std::string XQManagedObjectContextManager::storeFolderNameForUserId(const std::string& userId) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(userId.size());
    for (size_t i = 0; i < userId.size(); ++i) {
        auto c = static_cast<unsigned char>(userId[i]);
        // Escapes path separators, the percent sign itself, control bytes and a leading dot; every
        // other byte is kept. Each escaped byte becomes % and two uppercase hex digits, high
        // nibble first. For example, "a/b" gives "a%2Fb" and ".x" gives "%2Ex", while a dot
        // anywhere else stays as it is.
        bool escape = c == '/' || c == '\\' || c == '%' || c < 0x20 || c == 0x7F || (i == 0 && c == '.');
        if (!escape) {
            out += char(c);
            continue;
        }
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

std::string XQManagedObjectContextManager::storePathForUserId(const std::string& userId) {
    return path::join(path::join(cachesDirectory(), storeFolderNameForUserId(userId)), kStoreFileName);
}

std::shared_ptr<NSManagedObjectModel> XQManagedObjectContextManager::managedObjectModel() {
    std::lock_guard lock(mutex_);
    if (!model_) model_ = MessengerStoreModel::sharedModel();
    return model_;
}

std::shared_ptr<NSPersistentStoreCoordinator> XQManagedObjectContextManager::persistentStoreCoordinator() {
    std::lock_guard lock(mutex_);
    return openStoreLocked();
}

// The caller must hold mutex_. Once coordinator_ is set it is returned unchanged, so the user id
// is read only on the first open after a reset.
std::shared_ptr<NSPersistentStoreCoordinator> XQManagedObjectContextManager::openStoreLocked() {
    if (coordinator_) return coordinator_;
    auto environment = DataEnvironment::sharedDataEnvironment();
    const std::string userId = environment->getUserId();
    if (userId.empty()) {
        // No store that every user would share: nothing is opened until there is a user.
        MessengerLog::log("userid is not correct when opening persistentStoreCoordinator");
        return nullptr;
    }
    if (!model_) model_ = MessengerStoreModel::sharedModel();
    if (!model_) {
        MessengerLog::log("managedObjectModel is nil when opening persistentStoreCoordinator");
        return nullptr;
    }
    const std::string caches = cachesDirectory();
    if (caches.empty()) return nullptr;
    const std::string folder = path::join(caches, storeFolderNameForUserId(userId));
    makePrivateFolder(folder);
    const std::string storePath = path::join(folder, kStoreFileName);

    auto coordinator = std::make_shared<NSPersistentStoreCoordinator>(model_);
    NSPersistentStoreOptions options;
    // These options let a store of an older schema version be migrated when it is opened.
    options.migratePersistentStoresAutomatically = true;
    options.inferMappingModelAutomatically = true;
    auto st = coordinator->addPersistentStoreAtPath(storePath, options);
    if (!st) {
        MessengerLog::logFormat("Unresolved error %@, %@", st.error()->description(), st.error()->userInfo());
        std::error_code ec;
        // A store that failed to open is moved aside only when the file has content; an empty or
        // missing file is simply opened again. If file_size fails, ec is set and nothing is moved.
        if (std::filesystem::file_size(storePath, ec) > 0 && !ec) moveStoreAside(storePath);
        auto again = coordinator->addPersistentStoreAtPath(storePath, options);
        if (!again) {
            MessengerLog::logFormat("Unresolved error2 %@, %@", again.error()->description(), again.error()->userInfo());
        }
    }
    // This runs whether or not the retry opened the store. The coordinator and contexts below are
    // kept either way, so no new open is attempted until resetManagedObjectContexts.
    narrowStoreFiles(storePath);
    environment->setDatabaseUserId(userId);
    coordinator_ = std::move(coordinator);
    contexts_ = std::make_shared<PerThreadContexts>(coordinator_);
    return coordinator_;
}

std::shared_ptr<PerThreadContexts> XQManagedObjectContextManager::perThreadContexts() {
    std::lock_guard lock(mutex_);
    if (!openStoreLocked()) return nullptr;
    return contexts_;
}

std::shared_ptr<NSManagedObjectContext> XQManagedObjectContextManager::mainThreadManagedObjectContext() {
    // Only the main thread gets the main context; any other caller gets nullptr, with no log line.
    if (!NSThread::isMainThread()) return nullptr;
    auto contexts = perThreadContexts();
    if (!contexts) {
        MessengerLog::log("persistentStoreCoordinator is nil when initing managedObjectContext");
        return nullptr;
    }
    return contexts->mainContext();
}

std::shared_ptr<NSManagedObjectContext> XQManagedObjectContextManager::managedObjectContext() {
    if (NSThread::isMainThread()) return mainThreadManagedObjectContext();
    auto contexts = perThreadContexts();
    if (!contexts) {
        MessengerLog::log("persistentStoreCoordinator is nil when initing managedObjectContext");
        return nullptr;
    }
    {
        // perThreadContexts has already released mutex_, so it is taken again here to read
        // brackets_ during the prune.
        std::lock_guard lock(mutex_);
        if (contexts->otherThreadContextCount() > kMaxOtherThreadContexts) {
            // Threads inside a bracket keep theirs: their batch holds objects of it.
            contexts->discardAllOtherThreadContexts(brackets_);
        }
    }
    return contexts->currentContext();
}

XQManagedObjectContextManager::SaveResult XQManagedObjectContextManager::saveCoreData() {
    SaveResult result;
    auto context = managedObjectContext();
    if (!context) {
        result.error = objectStoreError(ObjectStoreErrorCode::NoStore, "no messaging store is open");
    } else if (context->hasChanges()) {
        NSManagedObjectContextException::saveEx(context, &result.error);
    }
    if (result.error) {
        MessengerLog::logFormat("saveCoreData error %@", result.error->description());
        Utils::coreDataDebugError();
    }
    // Outside a bracket, the thread's context is dropped after every save, whether it succeeded or
    // not, so the next call on that thread gets a fresh context. On the main thread both steps do
    // nothing.
    result.insideBracket = isInsideBracket();
    if (!result.insideBracket) discardManagedObjectContextForOtherThread();
    return result;
}

void XQManagedObjectContextManager::beginDealCoreData() {
    // The main thread keeps its single context, so brackets apply only to other threads.
    if (NSThread::isMainThread()) return;
    std::lock_guard lock(mutex_);
    brackets_.insert(PerThreadContexts::currentThreadIdentity());
}

XQManagedObjectContextManager::SaveResult XQManagedObjectContextManager::endDealCoreData() {
    if (NSThread::isMainThread()) return {};
    {
        std::lock_guard lock(mutex_);
        // Leaving the bracket before saving makes saveCoreData treat the thread as outside it and
        // discard its context.
        brackets_.erase(PerThreadContexts::currentThreadIdentity());
    }
    return saveCoreData();
}

bool XQManagedObjectContextManager::isInsideBracket() const {
    if (NSThread::isMainThread()) return false;
    std::lock_guard lock(mutex_);
    return brackets_.contains(PerThreadContexts::currentThreadIdentity());
}

void XQManagedObjectContextManager::resetManagedObjectContexts() {
    std::shared_ptr<PerThreadContexts> contexts;
    std::shared_ptr<NSPersistentStoreCoordinator> coordinator;
    // The lock is declared after the two locals, so it is released before they are destroyed, and
    // the old coordinator and contexts are freed outside mutex_.
    std::lock_guard lock(mutex_);
    contexts.swap(contexts_);
    coordinator.swap(coordinator_);
    model_.reset();
}

void XQManagedObjectContextManager::discardManagedObjectContextForOtherThread() {
    if (NSThread::isMainThread()) return;
    std::shared_ptr<PerThreadContexts> contexts;
    {
        std::lock_guard lock(mutex_);
        // The pointer is copied under the lock and used after it, so the discard runs without
        // holding mutex_ even if a reset clears contexts_ meanwhile.
        contexts = contexts_;
    }
    if (contexts) contexts->discardCurrentThreadContext();
}

size_t XQManagedObjectContextManager::otherThreadContextCount() const {
    std::lock_guard lock(mutex_);
    return contexts_ ? contexts_->otherThreadContextCount() : 0;
}
