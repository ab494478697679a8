// The registry of the sharing component (class methods, main thread): the sharer
// classes the application configures ("services" of the resource RLYSharers.plist),
// the authorised services (sharer id → sharer), the sharers' credentials in the
// keychain (service "RLY_AUTH_" + sharer id, account = the value's key), favourite
// and excluded sharers in the user defaults, the component's error values and its
// presentation styles.
//
// The state is made on the first call and lives for the process (it is rebuilt when
// ApplicationEnvironment's generation changes, so a test relaunch is a restart).
// Credential values are never logged.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Libraries/QDRelayer/Relayer/Core/RLYSharerProtocol.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/NSObject.h"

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
    using AuthorizedServices = std::map<std::string, std::shared_ptr<RLYSharerProtocol>>;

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
    // logoutOfService for every name under "services", in order.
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

private:
    struct State;
    static State& state();
    static std::string favoritesKey(int type);
};
