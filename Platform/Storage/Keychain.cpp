#include "Keychain.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "ApplicationEnvironment.h"
#include "AtomicFile.h"
#include "NSPathUtilities.h"
#include "NSPropertyListSerialization.h"

namespace {

struct Item {
    std::string account, service, password;
};

struct KeychainState {
    std::mutex mutex;
    uint64_t generation = 0;
    std::string path;
    std::vector<Item> items;
};

KeychainState& keychainState() {
    static KeychainState s;
    return s;
}

// Items are stored as data so that any bytes survive the XML form.
Value data(const std::string& s) { return Value(Bytes(s.begin(), s.end())); }
std::optional<std::string> text(const Value& v) {
    if (v.isData()) return std::string(v.dataPtr()->begin(), v.dataPtr()->end());
    return std::nullopt;
}

// Loads the file when the home changed since the last access.
void refreshLocked(KeychainState& s) {
    uint64_t g = ApplicationEnvironment::generation();
    if (s.generation == g) return;
    s.generation = g;
    s.items.clear();
    s.path = Keychain::storePath();
    struct stat st {};
    if (::stat(s.path.c_str(), &st) != 0) return;
    if (st.st_mode & 077) {
        ::chmod(s.path.c_str(), 0600);
        std::fprintf(stderr, "Keychain: narrowed the permissions of %s to 0600\n", s.path.c_str());
    }
    auto plist = NSPropertyListSerialization::propertyListWithContentsOfFile(s.path);
    if (!plist || !plist->isArray()) {
        // Keep the unreadable file (still private) instead of overwriting it later.
        std::string aside = s.path + ".corrupt";
        ::rename(s.path.c_str(), aside.c_str());
        std::fprintf(stderr, "Keychain: %s is unreadable; moved to %s and starting empty\n", s.path.c_str(), aside.c_str());
        return;
    }
    for (const Value& e : *plist->arrayPtr()) {
        auto account = text(e["account"]), service = text(e["service"]), password = text(e["password"]);
        if (account && service && password) s.items.push_back({*account, *service, *password});
    }
}

bool saveLocked(KeychainState& s) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(s.path).parent_path();
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        fs::create_directories(dir.parent_path(), ec);
        ::mkdir(dir.c_str(), 0700);
    }
    Array items;
    for (const Item& i : s.items)
        items.push_back(Value::dictionary({{"account", data(i.account)}, {"service", data(i.service)}, {"password", data(i.password)}}));
    Status st = NSPropertyListSerialization::writePropertyListToFile(Value(std::move(items)), s.path, 0600);
    if (!st) std::fprintf(stderr, "Keychain: cannot write %s\n", s.path.c_str());
    return bool(st);
}

}  // namespace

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
    auto before = s.items;
    bool found = false;
    for (Item& i : s.items)
        if (i.account == account && i.service == service) {
            i.password = password;
            found = true;
            break;
        }
    if (!found) s.items.push_back({account, service, password});
    if (saveLocked(s)) return true;
    s.items = std::move(before);
    return false;
}

bool Keychain::deletePasswordForAccountService(const std::string& account, const std::string& service) {
    KeychainState& s = keychainState();
    std::lock_guard lock(s.mutex);
    refreshLocked(s);
    auto before = s.items;
    std::erase_if(s.items, [&](const Item& i) { return i.account == account && i.service == service; });
    if (s.items.size() == before.size()) return false;
    if (saveLocked(s)) return true;
    s.items = std::move(before);
    return false;
}
