// The registry of the sharing component (class methods, main thread): the sharer
// classes the application configures ("services" of the resource RLYSharers.plist),
// the authorised services (sharer id → sharer), the sharers' credentials in the
// keychain (service "RLY_AUTH_" + sharer id, account = the value's key), favourite
// and excluded sharers in the user defaults, the component's error values and its
// presentation styles.
//
// The one instance of the class, currentHelper(), is the component's presenter: it
// shows the component's screens modally over whatever the application shows, one at
// a time; a screen asked for while another is up (or going) waits and follows 0.02 s
// after the first has gone. It also keeps the operation queue of the offline share
// queue, whose class methods keep items shared while offline in the caches folder
// ("RLY/RLYOfflineQueue.plist" and a side file per picture or file) until a flush.
//
// The state is made on the first call and lives for the process (it is rebuilt when
// ApplicationEnvironment's generation changes, so a test relaunch is a restart; the
// presenter then has no screen on show). Credential values are never logged.
#pragma once

#include <map>
#include <utility>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Libraries/QDRelayer/Relayer/Core/RLYSharerProtocol.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/NSObject.h"

class NSOperationQueue;
class RLYItem;
class UIViewController;

// Notifications of the component (default centre).
inline constexpr const char* kRLYServiceAuthorizedNotification = "SERVICE_AUTHORIZED";          // object: sharer id
inline constexpr const char* kRLYSharedNotification = "SharedNotification";                     // object: dictionary
inline constexpr const char* kRLYSendDidStartNotification = "RLYSendDidStartNotification";      // object: sharer
inline constexpr const char* kRLYSendDidFinishNotification = "RLYSendDidFinish";
inline constexpr const char* kRLYSendDidFailedNotification = "RLYSendDidFailed";
inline constexpr const char* kRLYSendDidFailWithErrorNotification = "RLYSendDidFailWithError";
inline constexpr const char* kRLYSendDidCancelNotification = "RLYSendDidCancel";

// Share types of an item.
enum RLYShareType : int { RLYShareTypeUndefined = 0, RLYShareTypeURL = 1, RLYShareTypeText = 2, RLYShareTypeImage = 3, RLYShareTypeFile = 4 };

class RLY : public NSObject {
    QD_CLASS(RLY, NSObject)
public:
    // Sharer id → sharer, in the order of registration (a sharer registered again under
    // its id keeps the id's place).
    class AuthorizedServices {
    public:
        using Entry = std::pair<std::string, std::shared_ptr<RLYSharerProtocol>>;
        size_t size() const { return entries_.size(); }
        bool empty() const { return entries_.empty(); }
        size_t count(const std::string& sharerId) const { return at(sharerId) ? 1 : 0; }
        // The sharer registered under the id, or nothing.
        std::shared_ptr<RLYSharerProtocol> at(const std::string& sharerId) const;
        std::vector<std::string> ids() const;
        std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
        std::vector<Entry>::const_iterator end() const { return entries_.end(); }
        void set(const std::string& sharerId, std::shared_ptr<RLYSharerProtocol> sharer);
        // The removed sharer, or nothing.
        std::shared_ptr<RLYSharerProtocol> remove(const std::string& sharerId);

    private:
        std::vector<Entry> entries_;
    };

    static constexpr const char* kErrorDomain = "relayer";
    static constexpr int kErrorCode = 1;
    static constexpr const char* kSharersResource = "RLYSharers";  // .plist among the resources
    static constexpr const char* kAuthServicePrefix = "RLY_AUTH_";
    static constexpr const char* kFavoritesPrefix = "RLY_FAVS_";
    static constexpr const char* kExcludedKey = "RLYExcluded";
    static constexpr size_t kMaxPushedFavorites = 3;
    // The styles the component's screens are configured with.
    static constexpr const char* kBarStyleName = "UIBarStyleDefault";
    static constexpr const char* kModalPresentationStyleName = "UIModalPresentationFormSheet";
    static constexpr const char* kModalTransitionStyleName = "UIModalTransitionStyleCoverVertical";

    // Appends every configured sharer class that exists, in the resource's order, and
    // registers each one whose fresh instance is authorised. Runs once on first use.
    static void registerSharedService();
    static std::vector<Class> sharedService();
    // Stores the sharer under its id, replacing an earlier one.
    static void registerAuthorizedService(const std::shared_ptr<RLYSharerProtocol>& sharer);
    // Switches auto-share off for the registered sharer and drops it; nothing for an unknown id.
    static void removeAuthorizedService(const std::string& sharerId);
    // Nothing until the first registration.
    static std::optional<AuthorizedServices> authorizedService();

    static std::optional<std::string> getAuthValueForKeyForSharer(const std::string& key, const std::string& sharerId);
    static void setAuthValueForKeyForSharer(const std::string& value, const std::string& key, const std::string& sharerId);
    static void removeAuthValueForKeyForSharer(const std::string& key, const std::string& sharerId);

    // The logout of the sharer class of that name (nothing for a name without a sharer class).
    static void logoutOfService(const std::string& className);
    // logoutOfService for every name under "services", in order. The main screen calls it by
    // name ("logoutOfAll", a class selector) at a logout and a change of user.
    static void logoutOfAll();

    // Favourite sharer ids for a share type: the stored list, else the type's defaults
    // (stored); sharers the user excluded are removed and the result stored.
    static std::vector<std::string> favoriteSharersForType(int type);
    // Moves (or inserts) the id to the front and keeps at most 3.
    static void pushOnFavoritesForType(const std::string& sharerId, int type);
    // Nothing clears the stored list.
    static void setFavoritesForType(const std::optional<std::vector<std::string>>& favorites, int type);
    static Value getUserExclusions();
    static void setUserExclusions(const Value& exclusions);

    // The sharers resource: "services" and "actions" (nil when missing or unreadable).
    static Value sharersDictionary();

    // Domain "relayer", code 1, the formatted message as localised description.
    template <class... A>
    static std::shared_ptr<NSError> error(std::string_view format, const A&... arguments) {
        return NSError::make(kErrorDomain, kErrorCode, NSString::stringWithFormat(format, arguments...));
    }

    // Whether the general internet connection is reachable.
    static bool connected();

    static int barStyle() { return barStyleForName(kBarStyleName); }
    static int modalPresentationStyle() { return modalPresentationStyleForName(kModalPresentationStyleName); }
    static int modalTransitionStyle() { return modalTransitionStyleForName(kModalTransitionStyleName); }
    static int barStyleForName(std::string_view name);
    static int modalPresentationStyleForName(std::string_view name);
    static int modalTransitionStyleForName(std::string_view name);

    // ---- presenter
    static constexpr double kPendingViewDelay = 0.02;
    static constexpr double kCloseBarWidth = 540, kCloseBarHeight = 44;
    static constexpr double kCloseButtonX = 500, kCloseButtonY = 10, kCloseButtonSide = 24;
    static constexpr const char* kCloseImageName = "image_close";

    // The presenter, made on the first call.
    static std::shared_ptr<RLY> currentHelper();
    // The controller screens are presented over (found again at each show).
    static void setRootViewController(const std::shared_ptr<UIViewController>& controller);
    // Presents the controller modally over the topmost presented controller, or keeps
    // it until the screen on show has gone. A navigation controller is presented as it
    // is; any other controller inside a navigation controller of its own, which on a
    // tablet carries a 540 × 44 bar with a close button. The controller on show asked
    // for again stays as it is.
    void showViewController(const std::shared_ptr<UIViewController>& controller);
    void hideCurrentViewController() { hideCurrentViewControllerAnimated(true); }
    // Dismisses the screen on show; ignored while a dismissal is under way.
    void hideCurrentViewControllerAnimated(bool animated);
    // The close button: the screen on show dismisses itself.
    void closeView();
    // Every screen of the component calls this when its view has disappeared.
    void viewWasDismissed();
    void showPendingView();
    // The topmost controller presented over the root controller.
    std::shared_ptr<UIViewController> getVozViewController() const;

    std::shared_ptr<UIViewController> rootViewController() const { return rootViewController_.lock(); }
    const std::shared_ptr<UIViewController>& currentView() const { return currentView_; }
    const std::shared_ptr<UIViewController>& pendingView() const { return pendingView_; }
    bool isDismissingView() const { return isDismissingView_; }
    const std::shared_ptr<NSOperationQueue>& offlineQueue() const { return offlineQueue_; }

    // ---- offline share queue (main thread)
    static constexpr const char* kOfflineQueueFolder = "RLY";
    static constexpr const char* kOfflineQueueListFile = "RLYOfflineQueue.plist";

    // The caches folder's "RLY" (made when missing).
    static std::string offlineQueuePath();
    static std::string offlineQueueListPath();
    // The side file named by an entry's unique id; nothing unless the id is a plain
    // file name (the list file is outside input: no other file is ever touched).
    static std::optional<std::string> offlineQueueFilePathForUid(const std::string& uid);
    // The entries of the list file; nothing without a readable list.
    static std::optional<Array> getOfflineQueueList();
    static void saveOfflineQueueList(const Array& list);
    // Appends one entry {"item", "sharer", "uid"} to the list file.
    static void appendToOfflineQueueList(const Dictionary& entry);
    // Keeps the item (and its picture or file) for the sharer; answers YES.
    static bool addToOfflineQueueForSharer(const std::shared_ptr<RLYItem>& item, const std::string& sharerId);
    // Online: sends every queued entry quietly, one after another, from the presenter's
    // operation queue, and removes the list file. An entry whose send does not finish
    // comes back into the list.
    static void flushOfflineQueue();

private:
    struct State;
    static State& state();
    static std::string favoritesKey(int type);
    void presentController(const std::shared_ptr<UIViewController>& controller);

    std::weak_ptr<UIViewController> rootViewController_;
    std::shared_ptr<UIViewController> currentView_;
    std::shared_ptr<UIViewController> pendingView_;
    bool isDismissingView_ = false;
    std::shared_ptr<NSOperationQueue> offlineQueue_;
    uint64_t screensGeneration_ = 0;
};
