#include "Libraries/QDRelayer/Relayer/Core/RLY.h"

#include <algorithm>

#include "Platform/Device/Reachability.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/Keychain.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSPropertyListSerialization.h"
#include "Platform/Storage/NSUserDefaults.h"

QD_IMPLEMENT_CLASS(RLY)

struct RLY::State {
    uint64_t generation = 0;
    std::optional<std::vector<Class>> sharedServices;
    std::optional<AuthorizedServices> authorizedServices;
    std::optional<Value> sharers;
};

namespace {

// A sharer of the class of that name; nullptr for a name without a class or a class
// that is no sharer.
std::shared_ptr<RLYSharerProtocol> makeSharer(const std::string& className) {
    auto object = NSObjectCreateByName(className);
    return std::dynamic_pointer_cast<RLYSharerProtocol>(object);
}

std::vector<std::string> names(const Value& list) {
    std::vector<std::string> out;
    for (size_t i = 0; i < list.count(); ++i)
        if (list[i].isString()) out.push_back(list[i].stringValue());
    return out;
}

std::string authService(const std::string& sharerId) { return std::string(RLY::kAuthServicePrefix) + sharerId; }

}  // namespace

RLY::State& RLY::state() {
    static State s;
    uint64_t generation = ApplicationEnvironment::generation() + 1;  // 0 means "not made yet"
    if (s.generation != generation) {
        s = State{};
        s.generation = generation;
        registerSharedService();
    }
    return s;
}

void RLY::registerSharedService() {
    State& s = state();
    if (!s.sharedServices) s.sharedServices.emplace();
    for (const std::string& name : names(sharersDictionary()["services"])) {
        auto sharer = makeSharer(name);
        if (!sharer) continue;
        s.sharedServices->push_back(NSClassFromString(name));
        if (sharer->isAuthorized()) registerAuthorizedService(sharer);
    }
}

std::vector<Class> RLY::sharedService() { return state().sharedServices.value_or(std::vector<Class>()); }

void RLY::registerAuthorizedService(const std::shared_ptr<RLYSharerProtocol>& sharer) {
    if (!sharer) return;
    State& s = state();
    if (!s.authorizedServices) s.authorizedServices.emplace();
    (*s.authorizedServices)[sharer->sharerId()] = sharer;
}

void RLY::removeAuthorizedService(const std::string& sharerId) {
    State& s = state();
    if (!s.authorizedServices) return;
    auto it = s.authorizedServices->find(sharerId);
    if (it == s.authorizedServices->end()) return;
    auto sharer = it->second;
    s.authorizedServices->erase(it);
    sharer->setShouldAutoShare(false);
}

std::optional<RLY::AuthorizedServices> RLY::authorizedService() { return state().authorizedServices; }

std::optional<std::string> RLY::getAuthValueForKeyForSharer(const std::string& key, const std::string& sharerId) {
    return Keychain::passwordForAccountService(key, authService(sharerId));
}

void RLY::setAuthValueForKeyForSharer(const std::string& value, const std::string& key, const std::string& sharerId) {
    Keychain::setPasswordForAccountService(value, key, authService(sharerId));
}

void RLY::removeAuthValueForKeyForSharer(const std::string& key, const std::string& sharerId) {
    Keychain::deletePasswordForAccountService(key, authService(sharerId));
}

void RLY::logoutOfService(const std::string& className) {
    if (auto sharer = makeSharer(className)) sharer->logoutOfClass();
}

void RLY::logoutOfAll() {
    for (const std::string& name : names(sharersDictionary()["services"])) logoutOfService(name);
}

std::string RLY::favoritesKey(int type) { return NSString::stringWithFormat("%@%i", kFavoritesPrefix, type); }

std::vector<std::string> RLY::favoriteSharersForType(int type) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    std::optional<std::vector<std::string>> favorites = defaults->stringArrayForKey(favoritesKey(type));
    if (!favorites) {
        switch (type) {
        case RLYShareTypeURL:
        case RLYShareTypeText: favorites = {"RLYSina", "RLYDouban", "RLYRenRen", "RLYTencent"}; break;
        case RLYShareTypeImage: favorites = {"RLYSina", "RLYTencent"}; break;
        case RLYShareTypeFile: favorites = {"RLYMail"}; break;
        default: break;
        }
        setFavoritesForType(favorites, type);
    }
    Value excluded = defaults->dictionaryForKey(kExcludedKey);
    if (excluded.isNil()) return favorites.value_or(std::vector<std::string>());
    std::vector<std::string> filtered = favorites.value_or(std::vector<std::string>());
    std::erase_if(filtered, [&](const std::string& id) { return excluded.dictionaryPtr()->contains(id); });
    setFavoritesForType(filtered, type);
    return filtered;
}

void RLY::pushOnFavoritesForType(const std::string& sharerId, int type) {
    std::vector<std::string> favorites = favoriteSharersForType(type);
    std::erase(favorites, sharerId);
    favorites.insert(favorites.begin(), sharerId);
    if (favorites.size() > kMaxPushedFavorites) favorites.resize(kMaxPushedFavorites);
    setFavoritesForType(favorites, type);
}

void RLY::setFavoritesForType(const std::optional<std::vector<std::string>>& favorites, int type) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    if (!favorites) {
        defaults->removeObjectForKey(favoritesKey(type));
        return;
    }
    Array list;
    for (const auto& id : *favorites) list.emplace_back(id);
    defaults->setObjectForKey(Value(std::move(list)), favoritesKey(type));
}

Value RLY::getUserExclusions() {
    return NSUserDefaults::standardUserDefaults()->objectForKey(NSString::stringWithFormat("%@Exclusions", kFavoritesPrefix));
}

void RLY::setUserExclusions(const Value& exclusions) {
    NSUserDefaults::standardUserDefaults()->setObjectForKey(exclusions,
                                                            NSString::stringWithFormat("%@Exclusions", kFavoritesPrefix));
}

Value RLY::sharersDictionary() {
    State& s = state();
    if (!s.sharers) {
        s.sharers = Value();
        if (auto path = NSBundle::mainBundle()->pathForResourceOfType(kSharersResource, "plist")) {
            auto plist = NSPropertyListSerialization::propertyListWithContentsOfFile(*path);
            if (plist && plist->isDictionary()) s.sharers = *plist;
        }
    }
    return *s.sharers;
}

bool RLY::connected() {
    return Reachability::reachabilityForInternetConnection()->currentReachabilityStatus() != NotReachable;
}

int RLY::barStyleForName(std::string_view name) {
    if (name == "UIBarStyleBlack" || name == "UIBarStyleBlackOpaque") return 1;
    if (name == "UIBarStyleBlackTranslucent") return 2;
    return 0;
}

int RLY::modalPresentationStyleForName(std::string_view name) {
    if (name == "UIModalPresentationFullScreen") return 0;
    if (name == "UIModalPresentationPageSheet") return 1;
    if (name == "UIModalPresentationFormSheet") return 2;
    return 3;
}

int RLY::modalTransitionStyleForName(std::string_view name) {
    if (name == "UIModalTransitionStyleFlipHorizontal") return 1;
    if (name == "UIModalTransitionStyleCrossDissolve") return 2;
    if (name == "UIModalTransitionStylePartialCurl") return 3;
    return 0;
}
