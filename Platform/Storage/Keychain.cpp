#include "Keychain.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "ApplicationEnvironment.h"
#include "AtomicFile.h"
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

// Loads the file when the home changed since the last access.
void refreshLocked(KeychainState& s) {
    uint64_t g = ApplicationEnvironment::generation();
    if (s.generation == g) return;
    s.generation = g;
    s.items.clear();
    s.undo.reset();  // what an open batch changed belonged to the other home
    s.path = Keychain::storePath();
    struct stat st {};
    if (::stat(s.path.c_str(), &st) == 0 && (st.st_mode & 077)) {
        ::chmod(s.path.c_str(), 0600);
        std::fprintf(stderr, "Keychain: narrowed the permissions of %s to 0600\n", s.path.c_str());
    }
    auto loaded = StoredPropertyList::load(s.path, kMaxFileSize, "Keychain", [](const Value& root) { return root.isArray(); });
    s.mayWrite = loaded.mayWrite;
    if (!loaded.root) return;
    for (const Value& e : *loaded.root->arrayPtr()) {
        auto account = text(e["account"]), service = text(e["service"]), password = text(e["password"]);
        if (account && service && password) s.items.push_back({*account, *service, *password});
    }
}

bool writeLocked(KeychainState& s) {
    if (!s.mayWrite) {
        std::fprintf(stderr, "Keychain: %s could not be read and is kept; nothing is written over it\n", s.path.c_str());
        return false;
    }
    Array items;
    for (const Item& i : s.items)
        items.push_back(Value::dictionary({{"account", data(i.account)}, {"service", data(i.service)}, {"password", data(i.password)}}));
    Status st = StoredPropertyList::save(Value(std::move(items)), s.path, kMaxFileSize);
    if (!st) std::fprintf(stderr, "Keychain: %s\n", st.error()->localizedDescription().c_str());
    return bool(st);
}

// Called before a change: keeps the items a failed write restores (once for all changes of a batch).
void keepUndoLocked(KeychainState& s) {
    if (!s.undo) s.undo = s.items;
}

// Writes the unwritten changes, unless a batch is open; a failed write undoes them.
bool saveLocked(KeychainState& s) {
    if (s.batches > 0 || !s.undo) return true;
    auto undo = std::move(*s.undo);
    s.undo.reset();
    if (writeLocked(s)) return true;
    s.items = std::move(undo);
    return false;
}

}  // namespace

Keychain::Batch::Batch() {
    KeychainState& s = keychainState();
    std::lock_guard lock(s.mutex);
    ++s.batches;
}

Keychain::Batch::~Batch() {
    KeychainState& s = keychainState();
    std::lock_guard lock(s.mutex);
    if (--s.batches > 0) return;
    // A home changed meanwhile has its own items, read from its own file: nothing of the batch is left.
    if (s.generation != ApplicationEnvironment::generation()) s.undo.reset();
    saveLocked(s);
}

std::string Keychain::storePath() { return path::join(NSHomeDirectory(), "Library/Keychains/keychain.plist"); }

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
    return saveLocked(s);
}
