/*
 * Holds the sharing framework's process-wide state and presents its screens. A per-launch State
 * holds the sharer classes, the authorized sharers and the sharers plist; it is rebuilt whenever
 * the application environment's generation changes. Credentials live in the keychain under a
 * service per sharer, and favorite sharers per share type live in the user defaults. A single
 * helper presents one modal screen at a time; a newer request waits as pending until the shown
 * screen is dismissed. Shares made offline are written to a list on disk with side files, and are
 * sent one by one once the network is reachable.
 */
#include "Libraries/QDRelayer/Relayer/Core/RLY.h"

#include <algorithm>

#include "Libraries/QDRelayer/Relayer/Core/RLYItem.h"
#include "Libraries/QDRelayer/Relayer/Core/RLYOfflineSharer.h"
#include "Platform/Device/Reachability.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/RunLoop/NSOperationQueue.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "Platform/Security/SecRandom.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/Keychain.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSFileManager.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/Storage/NSPropertyListSerialization.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"

// closeView and showPendingView are invoked below by these names, as the close button's action and
// as the delayed call.
QD_REGISTER_CLASS(RLY, b) {
    b.selector("closeView", &RLY::closeView);
    b.selector("showPendingView", &RLY::showPendingView);
    b.selector("viewWasDismissed", &RLY::viewWasDismissed);
    b.selector("hideCurrentViewController", &RLY::hideCurrentViewController);
    // The main screen forgets the bound accounts at a logout or a change of user.
    b.classSelector("logoutOfAll", &RLY::logoutOfAll);
}

// Per-generation state. The optionals tell "not loaded yet" apart from "loaded and empty"; a
// generation of 0 means the state was never built.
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
    // The dynamic cast yields nullptr for an object that does not implement RLYSharerProtocol.
    auto object = NSObjectCreateByName(className);
    return std::dynamic_pointer_cast<RLYSharerProtocol>(object);
}

// Keeps only the string entries, in their order.
std::vector<std::string> names(const Value& list) {
    std::vector<std::string> out;
    for (size_t i = 0; i < list.count(); ++i)
        if (list[i].isString()) out.push_back(list[i].stringValue());
    return out;
}

// Gives each sharer its own keychain service, so equal account keys of two sharers do not collide.
std::string authService(const std::string& sharerId) { return std::string(RLY::kAuthServicePrefix) + sharerId; }

}  // namespace

RLY::State& RLY::state() {
    static State s;
    // Adding 1 keeps environment generation 0 apart from a State that was never made: generation 0
    // is stored as 1.
    uint64_t generation = ApplicationEnvironment::generation() + 1;  // 0 means "not made yet"
    if (s.generation != generation) {
        // The generation is set before registering because registerSharedService calls state()
        // again. With the old generation still stored, that call would reset and register again
        // without end.
        s = State{};
        s.generation = generation;
        registerSharedService();
    }
    return s;
}

// Runs from state() for each new generation. Each listed class is instantiated to check that it is
// a sharer and whether it is already authorized.
void RLY::registerSharedService() {
    State& s = state();
    if (!s.sharedServices) s.sharedServices.emplace();
    for (const std::string& name : names(sharersDictionary()["services"])) {
        auto sharer = makeSharer(name);
        if (!sharer) continue;
        // Records the class. The probe instance is kept only when it is authorized.
        s.sharedServices->push_back(NSClassFromString(name));
        if (sharer->isAuthorized()) registerAuthorizedService(sharer);
    }
}

// An empty list when nothing has been registered.
std::vector<Class> RLY::sharedService() { return state().sharedServices.value_or(std::vector<Class>()); }

// Linear search over entries in insertion order; nullptr for an unknown id.
std::shared_ptr<RLYSharerProtocol> RLY::AuthorizedServices::at(const std::string& sharerId) const {
    for (const auto& [id, sharer] : entries_)
        if (id == sharerId) return sharer;
    return nullptr;
}

std::vector<std::string> RLY::AuthorizedServices::ids() const {
    std::vector<std::string> out;
    for (const auto& entry : entries_) out.push_back(entry.first);
    return out;
}

// An existing id keeps its position and gets the new sharer. A new id goes to the end, so ids()
// lists them in order of first registration.
void RLY::AuthorizedServices::set(const std::string& sharerId, std::shared_ptr<RLYSharerProtocol> sharer) {
    for (auto& entry : entries_)
        if (entry.first == sharerId) {
            entry.second = std::move(sharer);
            return;
        }
    entries_.emplace_back(sharerId, std::move(sharer));
}

// Returns the removed sharer so the caller can act on it; nullptr when the id is absent.
std::shared_ptr<RLYSharerProtocol> RLY::AuthorizedServices::remove(const std::string& sharerId) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->first == sharerId) {
            auto sharer = std::move(it->second);
            entries_.erase(it);
            return sharer;
        }
    return nullptr;
}

void RLY::registerAuthorizedService(const std::shared_ptr<RLYSharerProtocol>& sharer) {
    if (!sharer) return;
    State& s = state();
    if (!s.authorizedServices) s.authorizedServices.emplace();
    // Keyed by the sharer's own id, so a later authorized sharer with the same id replaces the
    // earlier one.
    s.authorizedServices->set(sharer->sharerId(), sharer);
}

void RLY::removeAuthorizedService(const std::string& sharerId) {
    State& s = state();
    if (!s.authorizedServices) return;
    // A removed sharer stops auto-sharing; an unknown id changes nothing.
    if (auto sharer = s.authorizedServices->remove(sharerId)) sharer->setShouldAutoShare(false);
}

// Returns a copy; changes to it do not reach the state. Nothing when no sharer was authorized in
// this generation.
std::optional<RLY::AuthorizedServices> RLY::authorizedService() { return state().authorizedServices; }

std::optional<std::string> RLY::getAuthValueForKeyForSharer(const std::string& key, const std::string& sharerId) {
    // key is the keychain account; the sharer's own service keeps keys of different sharers apart.
    return Keychain::passwordForAccountService(key, authService(sharerId));
}

void RLY::setAuthValueForKeyForSharer(const std::string& value, const std::string& key, const std::string& sharerId) {
    Keychain::setPasswordForAccountService(value, key, authService(sharerId));
}

void RLY::removeAuthValueForKeyForSharer(const std::string& key, const std::string& sharerId) {
    Keychain::deletePasswordForAccountService(key, authService(sharerId));
}

void RLY::logoutOfService(const std::string& className) {
    // A fresh instance performs the logout; a name that does not make a sharer is skipped.
    if (auto sharer = makeSharer(className)) sharer->logoutOfClass();
}

void RLY::logoutOfAll() {
    // Covers every service listed in the plist, authorized or not. The registered authorized
    // sharers are left in place.
    for (const std::string& name : names(sharersDictionary()["services"])) logoutOfService(name);
}

// The favorites prefix followed by the type in decimal, for example the prefix then "3" for type
// 3.
std::string RLY::favoritesKey(int type) { return NSString::stringWithFormat("%@%i", kFavoritesPrefix, type); }

std::vector<std::string> RLY::favoriteSharersForType(int type) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    std::optional<std::vector<std::string>> favorites = defaults->stringArrayForKey(favoritesKey(type));
    // With no stored list, the built-in defaults for the type are stored. An unknown type stores
    // nothing, because a nullopt list removes the key.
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
    // Excluded ids are the keys of the dictionary stored at kExcludedKey.
    Value excluded = defaults->dictionaryForKey(kExcludedKey);
    // Without exclusions the list is returned as is; an unknown type then gives an empty list.
    if (excluded.isNil()) return favorites.value_or(std::vector<std::string>());
    std::vector<std::string> filtered = favorites.value_or(std::vector<std::string>());
    std::erase_if(filtered, [&](const std::string& id) { return excluded.dictionaryPtr()->contains(id); });
    // Written back, so excluded sharers are removed from the stored favorites for good.
    setFavoritesForType(filtered, type);
    return filtered;
}

void RLY::pushOnFavoritesForType(const std::string& sharerId, int type) {
    // Read through favoriteSharersForType, so defaults and exclusions apply before the push.
    std::vector<std::string> favorites = favoriteSharersForType(type);
    std::erase(favorites, sharerId);
    // An id already present moves to the front instead of appearing twice: pushing B onto [A, B,
    // C] gives [B, A, C].
    favorites.insert(favorites.begin(), sharerId);
    // Cut from the end, which drops the ids pushed least recently.
    if (favorites.size() > kMaxPushedFavorites) favorites.resize(kMaxPushedFavorites);
    setFavoritesForType(favorites, type);
}

void RLY::setFavoritesForType(const std::optional<std::vector<std::string>>& favorites, int type) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    // A nullopt list clears the stored one, so the next read falls back to the defaults.
    if (!favorites) {
        defaults->removeObjectForKey(favoritesKey(type));
        return;
    }
    Array list;
    for (const auto& id : *favorites) list.emplace_back(id);
    defaults->setObjectForKey(Value(std::move(list)), favoritesKey(type));
}

Value RLY::getUserExclusions() {
    // Stored under the favorites prefix followed by "Exclusions".
    return NSUserDefaults::standardUserDefaults()->objectForKey(NSString::stringWithFormat("%@Exclusions", kFavoritesPrefix));
}

void RLY::setUserExclusions(const Value& exclusions) {
    NSUserDefaults::standardUserDefaults()->setObjectForKey(exclusions,
                                                            NSString::stringWithFormat("%@Exclusions", kFavoritesPrefix));
}

// Loaded once per generation. A missing plist, or one that is not a dictionary, is cached as an
// empty Value, so the file is not read again until the generation changes.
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
    // Any status other than NotReachable counts as connected.
    return Reachability::reachabilityForInternetConnection()->currentReachabilityStatus() != NotReachable;
}

int RLY::barStyleForName(std::string_view name) {
    // Maps plist names to UIBarStyle numbers; an unknown name gives 0, the default style.
    if (name == "UIBarStyleBlack" || name == "UIBarStyleBlackOpaque") return 1;
    if (name == "UIBarStyleBlackTranslucent") return 2;
    return 0;
}

int RLY::modalPresentationStyleForName(std::string_view name) {
    if (name == "UIModalPresentationFullScreen") return 0;
    if (name == "UIModalPresentationPageSheet") return 1;
    if (name == "UIModalPresentationFormSheet") return 2;
    // Any other name gives 3, the current-context style.
    return 3;
}

int RLY::modalTransitionStyleForName(std::string_view name) {
    if (name == "UIModalTransitionStyleFlipHorizontal") return 1;
    if (name == "UIModalTransitionStyleCrossDissolve") return 2;
    if (name == "UIModalTransitionStylePartialCurl") return 3;
    // Any other name gives 0, the cover-vertical style.
    return 0;
}

// ---------------------------------------------------------------- presenter

std::shared_ptr<RLY> RLY::currentHelper() {
    // Never destroyed: its operation queue is not waited for at exit.
    static auto* const helperHolder = new std::shared_ptr<RLY>(std::make_shared<RLY>());
    const auto& helper = *helperHolder;
    // A relaunch (a new home in tests) starts with no screen on show.
    uint64_t generation = ApplicationEnvironment::generation() + 1;
    // A new generation resets only the screen bookkeeping; the offline operation queue is kept.
    if (helper->screensGeneration_ != generation) {
        helper->screensGeneration_ = generation;
        helper->rootViewController_.reset();
        helper->currentView_.reset();
        helper->pendingView_.reset();
        helper->isDismissingView_ = false;
    }
    return helper;
}

void RLY::setRootViewController(const std::shared_ptr<UIViewController>& controller) {
    // Writes to the shared helper; the root is held weakly and locked when read.
    currentHelper()->rootViewController_ = controller;
}

// Walks the presented controllers from the root to the topmost one, which is where a new screen
// must be presented. Returns nullptr when the root has gone.
std::shared_ptr<UIViewController> RLY::getVozViewController() const {
    auto voz = rootViewController_.lock();
    while (voz && voz->presentedViewController()) voz = voz->presentedViewController();
    return voz;
}

void RLY::showViewController(const std::shared_ptr<UIViewController>& controller) {
    if (!controller) return;
    auto application = UIApplication::sharedApplication();
    auto window = application->keyWindow();
    // A key window above normal level is passed over for the first window at normal level. If
    // there is none, the root stays as it was.
    if (window && window->windowLevel() != UIWindowLevelNormal) {
        window = nullptr;
        for (const auto& candidate : application->windows())
            if (candidate->windowLevel() == UIWindowLevelNormal) {
                window = candidate;
                break;
            }
    }
    // The root becomes the controller that owns the window's first subview, reached as that
    // subview's next responder. Otherwise it keeps its earlier value.
    if (window && !window->subviews().empty())
        if (auto root = std::dynamic_pointer_cast<UIViewController>(window->subviews().front()->nextResponder()))
            rootViewController_ = root;
    // A sharer that shows its form again while it is on show stays (its form was replaced in place).
    if (controller == currentView_ && !isDismissingView_) return;
    // While a screen is on show or being dismissed, the newest request replaces any earlier
    // pending one.
    if (currentView_ || isDismissingView_) {
        // One screen at a time: this one follows when the screen on show has gone.
        pendingView_ = controller;
        // The current screen is dismissed only if no dismissal is already under way. The pending
        // screen is shown from viewWasDismissed.
        if (currentView_ && !isDismissingView_)
            if (auto presenting = currentView_->presentingViewController()) presenting->dismissModalViewControllerAnimated(true);
        return;
    }
    presentController(controller);
}

void RLY::presentController(const std::shared_ptr<UIViewController>& controller) {
    // Presented over the topmost controller. With none, the helper logs and leaves currentView_
    // and pendingView_ as they were.
    auto voz = getVozViewController();
    if (!voz) {
        fprintf(stderr, "RLY: no controller to present %s over\n", controller->className().c_str());
        return;
    }
    auto presentationStyle = UIModalPresentationStyle(modalPresentationStyle());
    auto transitionStyle = UIModalTransitionStyle(modalTransitionStyle());
    std::shared_ptr<UIViewController> presented;
    if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(controller)) {
        navigation->setModalPresentationStyle(presentationStyle);
        navigation->setModalTransitionStyle(transitionStyle);
        voz->presentModalViewControllerAnimated(navigation, true);
        navigation->navigationBar()->setBarStyle(UIBarStyle(barStyle()));
        presented = navigation;
    } else {
        // Any other controller is wrapped so that it gets a navigation bar. On iPad a close bar is
        // laid over the wrapper's view instead of styling the bar.
        auto wrapper = std::make_shared<UINavigationController>(controller);
        wrapper->setModalPresentationStyle(presentationStyle);
        wrapper->setModalTransitionStyle(transitionStyle);
        if (UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiomPad) {
            auto bar = std::make_shared<UIView>(CGRectMake(0, 0, kCloseBarWidth, kCloseBarHeight));
            bar->setBackgroundColor(UIColor::colorWithWhiteAlpha(229.0 / 255.0, 1));
            bar->setOpaque(true);
            auto close = UIButton::buttonWithType(UIButtonTypeCustom);
            close->setFrame(CGRectMake(kCloseButtonX, kCloseButtonY, kCloseButtonSide, kCloseButtonSide));
            close->setBackgroundImageForState(UIImage::imageNamed(kCloseImageName), UIControlStateNormal);
            // The button calls closeView on this helper by its registered name.
            close->addTargetActionForControlEvents(this, "closeView", UIControlEventTouchUpInside);
            bar->addSubview(close);
            wrapper->view()->addSubview(bar);
        } else {
            wrapper->navigationBar()->setBarStyle(UIBarStyle(barStyle()));
        }
        voz->presentModalViewControllerAnimated(wrapper, true);
        presented = wrapper;
    }
    // Holds the wrapper for a wrapped controller, so showViewController's same-screen check
    // matches only a navigation controller passed in directly.
    currentView_ = presented;
    // Cleared, since the screen now shown may be the pending one.
    pendingView_.reset();
}

void RLY::hideCurrentViewControllerAnimated(bool animated) {
    // Ignored while a dismissal is running or when nothing is on show.
    if (isDismissingView_ || !currentView_) return;
    isDismissingView_ = true;
    // currentView_ is emptied at once, so closeView does nothing until the next screen is shown.
    auto current = std::move(currentView_);
    bool onScreen = current->isViewLoaded() && current->view()->window();
    current->dismissModalViewControllerAnimated(animated);
    // A screen that never reached a window does not disappear: it has gone all the same.
    if (!onScreen) viewWasDismissed();
}

void RLY::closeView() {
    // Neither sets isDismissingView_ nor clears currentView_; both wait for viewWasDismissed.
    if (auto current = currentView_) current->dismissModalViewControllerAnimated(true);
}

void RLY::viewWasDismissed() {
    isDismissingView_ = false;
    currentView_.reset();
    // The pending screen is shown after kPendingViewDelay, from a later run-loop turn, instead of
    // inside this call.
    if (pendingView_) performSelectorWithObjectAfterDelay(self(), "showPendingView", Value(), kPendingViewDelay);
}

void RLY::showPendingView() {
    // Taken out first; if a screen is still on show, showViewController queues it again.
    if (auto pending = pendingView_) {
        pendingView_.reset();
        showViewController(pending);
    }
}

// ---------------------------------------------------------------- offline share queue

std::string RLY::offlineQueuePath() {
    auto caches = NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true);
    // Falls back to the home directory when no caches directory is found.
    std::string folder = path::join(caches.empty() ? NSHomeDirectory() : caches.front(), kOfflineQueueFolder);
    // Created on each call, so callers can write into it at once.
    AtomicFile::createPrivateDirectories(folder);
    return folder;
}

std::string RLY::offlineQueueListPath() { return path::join(offlineQueuePath(), kOfflineQueueListFile); }

std::optional<std::string> RLY::offlineQueueFilePathForUid(const std::string& uid) {
    // Rejects uids that could name another path: empty, ".", "..", any "/", or a NUL byte. For
    // example, "../x" gives nothing.
    if (uid.empty() || uid == "." || uid == ".." || uid.find('/') != std::string::npos ||
        uid.find('\0') != std::string::npos)
        return std::nullopt;
    return path::join(offlineQueuePath(), uid);
}

std::optional<Array> RLY::getOfflineQueueList() {
    // A missing file, or one that is not an array, gives nothing, which callers treat as an empty
    // queue.
    auto list = NSPropertyListSerialization::propertyListWithContentsOfFile(offlineQueueListPath());
    if (!list || !list->isArray()) return std::nullopt;
    return Array(*list->arrayPtr());
}

void RLY::saveOfflineQueueList(const Array& list) {
    auto status = NSPropertyListSerialization::writePropertyListToFile(Value(list), offlineQueueListPath());
    // A failure is only logged; the caller carries on as if the list were saved.
    if (!status) fprintf(stderr, "RLY: the offline queue could not be saved: %s\n", status.error()->localizedDescription().c_str());
}

void RLY::appendToOfflineQueueList(const Dictionary& entry) {
    // Read, append, write: the whole list file is rewritten for each new entry.
    Array list = getOfflineQueueList().value_or(Array());
    list.push_back(Value(entry));
    saveOfflineQueueList(list);
}

bool RLY::addToOfflineQueueForSharer(const std::shared_ptr<RLYItem>& item, const std::string& sharerId) {
    // A null item stores nothing and still reports success.
    if (!item) return true;
    // The sharer id, share type, seconds truncated to 32 bits and a random 32-bit number, all in
    // decimal, for example "RLYSina-2-1300000000-12345". The random part may be negative, giving
    // "--".
    std::string uid = NSString::stringWithFormat("%@-%i-%i-%i", sharerId, item->shareType(),
                                                 int32_t(NSDateTimeIntervalSince1970()),
                                                 int32_t(SecRandom::random32()));
    // A uid rejected as a file name, such as one from a sharer id containing "/", stores no side
    // file. The entry is still queued.
    if (auto side = offlineQueueFilePathForUid(uid)) {
        std::optional<Bytes> contents;
        // Only images (as JPEG at full quality) and files get side files; other types are carried
        // wholly in the item dictionary.
        if (item->shareType() == RLYShareTypeImage && item->image())
            contents = UIImageJPEGRepresentation(item->image().get(), 1.0);
        else if (item->shareType() == RLYShareTypeFile)
            contents = item->data();
        if (contents) AtomicFile::write(*side, std::span<const uint8_t>(contents->data(), contents->size()));
    }
    appendToOfflineQueueList(Dictionary{{"item", Value(item->dictionaryRepresentation())},
                                        {"sharer", Value(sharerId)},
                                        {"uid", Value(uid)}});
    return true;
}

void RLY::flushOfflineQueue() {
    // While offline the list stays on disk for a later flush.
    if (!connected()) return;
    auto list = getOfflineQueueList();
    if (!list) return;
    auto helper = currentHelper();
    // Made once and kept on the helper from then on.
    if (!helper->offlineQueue_) {
        helper->offlineQueue_ = std::make_shared<NSOperationQueue>();
        // One send at a time keeps the queued shares in their order.
        helper->offlineQueue_->setMaxConcurrentOperationCount(1);
    }
    for (const Value& entry : *list) {
        Value sharer = entry["sharer"];
        // Entries without a sharer id are skipped, and they are lost with the list file removed
        // below.
        if (!sharer.isString() || sharer.stringValue().empty()) continue;
        Value itemDictionary = entry["item"];
        // An item that is not a dictionary is rebuilt from an empty dictionary.
        auto item = RLYItem::itemFromDictionary(itemDictionary.isDictionary() ? *itemDictionary.dictionaryPtr()
                                                                              : Dictionary());
        Value uid = entry["uid"];
        // A missing or non-string uid is passed as an empty string.
        helper->offlineQueue_->addOperation(
            std::make_shared<RLYOfflineSharer>(item, sharer.stringValue(), uid.isString() ? uid.stringValue() : ""));
    }
    // The list is removed as soon as the operations are queued, before they have run.
    NSFileManager::defaultManager()->removeItemAtPath(offlineQueueListPath());
}
