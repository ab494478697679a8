#include "Keychain.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "ApplicationEnvironment.h"
#include "AtomicFile.h"
#include "AtomicFileTesting.h"
#include "NSPropertyListSerialization.h"
#include "NSPathUtilities.h"
#include "StoredPropertyList.h"
#include "StorageCodecs.h"

namespace {

struct Item {
    std::string account, service, password;
};

struct KeychainState {
    std::mutex mutex;
    uint64_t generation = 0;
    std::string path;
    std::vector<Item> items;
    bool mayWrite = true;  // false while an unreadable file that could not be set aside is in place
    int batches = 0;       // open batches: changes wait for the outermost one to close
    std::optional<std::vector<Item>> undo;  // the items before the unwritten changes, restored if their write fails
    // Among the unwritten changes: the items deleted (they stay deleted when the write fails) and
    // whether any item was added or replaced.
    std::vector<std::pair<std::string, std::string>> deleted;
    bool stored = false;
    // Deletions the file could not be made to drop, recorded in a store of their own
    // (deletionRecordPath): their items are never read from the file again, and leave it at the
    // next write that succeeds.
    std::string recordPath;
    std::vector<std::pair<std::string, std::string>> forgotten;
    bool recordMayWrite = true;
};

// The largest keychain file read or written.
constexpr size_t kMaxFileSize = AtomicFile::kDefaultMaxRead;

KeychainState& keychainState() {
    static KeychainState s;
    return s;
}

// Items are stored as data so that any bytes survive the XML form.
Value data(const std::string& s) { return Value(storage_codecs::bytesOfText(s)); }
std::optional<std::string> text(const Value& v) {
    if (v.isData()) return std::string(reinterpret_cast<const char*>(v.dataPtr()->data()), v.dataPtr()->size());
    return std::nullopt;
}

Value recordRootOf(const std::vector<std::pair<std::string, std::string>>& keys) {
    Array root;
    for (const auto& [account, service] : keys)
        root.push_back(Value::dictionary({{"account", data(account)}, {"service", data(service)}}));
    return Value(std::move(root));
}

bool saveRecordLocked(KeychainState& s) {
    if (!s.recordMayWrite) return false;
    Status st = StoredPropertyList::save(recordRootOf(s.forgotten), s.recordPath, kMaxFileSize);
    if (!st) std::fprintf(stderr, "Keychain: %s\n", st.error()->localizedDescription().c_str());
    return bool(st);
}

// The file holds none of the recorded deletions any more: the record goes.
void dropRecordLocked(KeychainState& s) {
    if (s.forgotten.empty()) return;
    s.forgotten.clear();
    if (AtomicFileTesting::refuses("remove", s.recordPath) || (::unlink(s.recordPath.c_str()) != 0 && errno != ENOENT))
        saveRecordLocked(s);
}

void dropForgottenItemsLocked(KeychainState& s) {
    for (const auto& key : s.forgotten)
        std::erase_if(s.items, [&](const Item& i) { return i.account == key.first && i.service == key.second; });
}

bool writeLocked(KeychainState& s);
bool eraseFromFileLocked(KeychainState& s);

// Reads the record of deletions; the items it names are dropped, and taken out of the file
// when it can be changed now.
void loadRecordLocked(KeychainState& s) {
    s.forgotten.clear();
    s.recordPath = Keychain::deletionRecordPath();
    auto loaded = StoredPropertyList::load(s.recordPath, kMaxFileSize, "Keychain", [](const Value& root) { return root.isArray(); });
    s.recordMayWrite = loaded.mayWrite;
    if (loaded.root)
        for (const Value& e : *loaded.root->arrayPtr())
            if (auto account = text(e["account"]), service = text(e["service"]); account && service)
                s.forgotten.emplace_back(*account, *service);
    if (s.forgotten.empty()) return;
    dropForgottenItemsLocked(s);
    if (writeLocked(s) || eraseFromFileLocked(s)) dropRecordLocked(s);
}

// Loads the file when the home changed since the last access.
void refreshLocked(KeychainState& s) {
    uint64_t g = ApplicationEnvironment::generation();
    if (s.generation == g) return;
    s.generation = g;
    s.items.clear();
    s.undo.reset();  // what an open batch changed belonged to the other home
    s.deleted.clear();
    s.stored = false;
    s.path = Keychain::storePath();
    struct stat st {};
    if (::stat(s.path.c_str(), &st) == 0 && (st.st_mode & 077)) {
        ::chmod(s.path.c_str(), 0600);
        std::fprintf(stderr, "Keychain: narrowed the permissions of %s to 0600\n", s.path.c_str());
    }
    auto loaded = StoredPropertyList::load(s.path, kMaxFileSize, "Keychain", [](const Value& root) { return root.isArray(); });
    s.mayWrite = loaded.mayWrite;
    if (loaded.root)
        for (const Value& e : *loaded.root->arrayPtr()) {
            auto account = text(e["account"]), service = text(e["service"]), password = text(e["password"]);
            if (account && service && password) s.items.push_back({*account, *service, *password});
        }
    loadRecordLocked(s);
}

Value rootOf(const std::vector<Item>& items) {
    Array root;
    for (const Item& i : items)
        root.push_back(Value::dictionary({{"account", data(i.account)}, {"service", data(i.service)}, {"password", data(i.password)}}));
    return Value(std::move(root));
}

bool writeLocked(KeychainState& s) {
    if (!s.mayWrite) {
        std::fprintf(stderr, "Keychain: %s could not be read and is kept; nothing is written over it\n", s.path.c_str());
        return false;
    }
    Status st = StoredPropertyList::save(rootOf(s.items), s.path, kMaxFileSize);
    if (!st) std::fprintf(stderr, "Keychain: %s\n", st.error()->localizedDescription().c_str());
    return bool(st);
}

// Writes the items over the file where it lies: no new file, so no room is needed beyond what
// the larger file took. Not atomic: a crash midway leaves a damaged file, which the next start
// sets aside (and the secrets with it).
bool overwriteInPlaceLocked(KeychainState& s) {
    auto bytes = NSPropertyListSerialization::dataWithPropertyList(rootOf(s.items));
    if (!bytes) return false;
    if (AtomicFileTesting::refuses("overwrite", s.path)) return false;
    int fd = ::open(s.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes->size()) {
        ssize_t n = ::pwrite(fd, bytes->data() + done, bytes->size() - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += size_t(n);
    }
    ok = ok && ::ftruncate(fd, off_t(bytes->size())) == 0 && ::fsync(fd) == 0;
    return (::close(fd) == 0) && ok;
}

// Deletions whose write failed must still leave the file: a secret removed (the last user's login,
// at a logout or the next login) would come back at the next start. Rewrites the file in place,
// else removes it and writes the items that remain into the room that frees; answers whether the
// file no longer holds the deleted items.
bool eraseFromFileLocked(KeychainState& s) {
    struct stat st {};
    if (::lstat(s.path.c_str(), &st) != 0 && errno == ENOENT) return true;
    // A file that could not be read is kept as it is; none of its items was read from it either.
    if (!s.mayWrite) return false;
    if (overwriteInPlaceLocked(s)) {
        std::fprintf(stderr, "Keychain: %s rewritten where it lies, the deleted items taken out\n", s.path.c_str());
        return true;
    }
    if (AtomicFileTesting::refuses("remove", s.path) || ::unlink(s.path.c_str()) != 0) {
        std::fprintf(stderr, "Keychain: %s cannot be changed; it still holds deleted items\n", s.path.c_str());
        return false;
    }
    if (!s.items.empty() && !writeLocked(s))
        std::fprintf(stderr, "Keychain: %s removed; its other items are kept until the next write\n", s.path.c_str());
    return true;
}

// Called before a change: keeps the items a failed write restores (once for all changes of a batch).
void keepUndoLocked(KeychainState& s) {
    if (!s.undo) s.undo = s.items;
}

// Writes the unwritten changes, unless a batch is open. When the write fails, what was added or
// replaced is undone (never kept in memory as if stored), while what was deleted stays deleted
// and is taken out of the file as far as it can be. Answers whether the file holds the changes.
bool saveLocked(KeychainState& s) {
    if (s.batches > 0 || !s.undo) return true;
    auto undo = std::move(*s.undo);
    s.undo.reset();
    auto deleted = std::move(s.deleted);
    s.deleted.clear();
    const bool stored = std::exchange(s.stored, false);
    if (writeLocked(s)) {
        dropRecordLocked(s);
        return true;
    }
    s.items = std::move(undo);
    if (deleted.empty()) return false;
    for (const auto& key : deleted)
        std::erase_if(s.items, [&](const Item& i) { return i.account == key.first && i.service == key.second; });
    dropForgottenItemsLocked(s);  // an undone store of a recorded deletion brings nothing back
    if (eraseFromFileLocked(s)) {
        dropRecordLocked(s);
        return !stored;
    }
    // The file cannot be changed at all: the deletions are recorded beside it, so that they last.
    for (const auto& key : deleted)
        if (std::find(s.forgotten.begin(), s.forgotten.end(), key) == s.forgotten.end()) s.forgotten.push_back(key);
    if (!saveRecordLocked(s)) {
        std::fprintf(stderr, "Keychain: the deletions cannot be recorded either; the file still holds them\n");
        return false;
    }
    return !stored;
}

// Closes one batch: the outermost writes what the batches changed.
bool closeBatchLocked(KeychainState& s) {
    if (--s.batches > 0) return true;
    // A home changed meanwhile has its own items, read from its own file: nothing of the batch is left.
    if (s.generation != ApplicationEnvironment::generation()) {
        s.undo.reset();
        s.deleted.clear();
        s.stored = false;
    }
    return saveLocked(s);
}

}  // namespace

Keychain::Batch::Batch() {
    KeychainState& s = keychainState();
    std::lock_guard lock(s.mutex);
    ++s.batches;
}

Keychain::Batch::~Batch() {
    if (closed_) return;
    KeychainState& s = keychainState();
    std::lock_guard lock(s.mutex);
    closeBatchLocked(s);
}

bool Keychain::Batch::commit() {
    if (closed_) return true;
    closed_ = true;
    KeychainState& s = keychainState();
    std::lock_guard lock(s.mutex);
    return closeBatchLocked(s);
}

std::string Keychain::storePath() { return path::join(NSHomeDirectory(), "Library/Keychains/keychain.plist"); }

std::string Keychain::deletionRecordPath() {
    return path::join(NSHomeDirectory(), "Library/Preferences/keychain-deletions.plist");
}

bool Keychain::deletionsCanLast() {
    KeychainState& s = keychainState();
    std::lock_guard lock(s.mutex);
    refreshLocked(s);
    // The record, written as it stands (and taken away again when it records nothing).
    if (saveRecordLocked(s)) {
        if (s.forgotten.empty() && !AtomicFileTesting::refuses("remove", s.recordPath)) ::unlink(s.recordPath.c_str());
        return true;
    }
    // Else the file itself, rewritten as it stands (unless a batch has changes not yet written).
    return !s.undo && (writeLocked(s) || overwriteInPlaceLocked(s));
}

std::optional<std::string> Keychain::passwordForAccountService(const std::string& account, const std::string& service) {
    KeychainState& s = keychainState();
    std::lock_guard lock(s.mutex);
    refreshLocked(s);
    for (const Item& i : s.items)
        if (i.account == account && i.service == service) return i.password;
    return std::nullopt;
}

bool Keychain::setPasswordForAccountService(const std::string& password, const std::string& account,
                                            const std::string& service) {
    KeychainState& s = keychainState();
    std::lock_guard lock(s.mutex);
    refreshLocked(s);
    keepUndoLocked(s);
    bool found = false;
    for (Item& i : s.items)
        if (i.account == account && i.service == service) {
            i.password = password;
            found = true;
            break;
        }
    if (!found) s.items.push_back({account, service, password});
    s.stored = true;
    return saveLocked(s);
}

bool Keychain::deletePasswordForAccountService(const std::string& account, const std::string& service) {
    KeychainState& s = keychainState();
    std::lock_guard lock(s.mutex);
    refreshLocked(s);
    auto matches = [&](const Item& i) { return i.account == account && i.service == service; };
    if (std::none_of(s.items.begin(), s.items.end(), matches)) return false;
    keepUndoLocked(s);
    std::erase_if(s.items, matches);
    s.deleted.emplace_back(account, service);
    return saveLocked(s);
}
