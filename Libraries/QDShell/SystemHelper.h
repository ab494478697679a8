// Application-wide services without a screen (class methods): the addresses of the
// configuration services with their built-in values and per-key overrides, the
// application version, the client identification the version check sends, the
// activity beacon that reports starts and logins to the site, and the hook every
// page and configuration address passes. One shared instance exists only as the
// delegate of the beacon and the other requests.
//
// Hosts come from the configuration: hosts.mainWebBaseURL (the built-in addresses),
// hosts.mobileHomeBaseURL (the beacon), hosts.pushRegistrationBaseURL, hosts.siteDomain
// (the cookies the beacon drops) and shell.appStoreIdentifier (the store link).
//
// The beacon is repeated every 10 s until an attempt gets an answer; each attempt
// records event 3001 and deletes the cookies of ".m.<domain>" and ".<domain>" (the
// beacon server sets them afresh). Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"
#include "Platform/Runtime/Value.h"

class HTTPRequest;
class VOXRequest;

class SystemHelper : public NSObject {
    QD_CLASS(SystemHelper, NSObject)
public:
    static constexpr const char* kHomeCategoriesKey = "home_categories";
    static constexpr const char* kCheckVersionURLKey = "check_version_url";
    static constexpr const char* kRegisterPushNotificationKey = "register_push_notification";
    static constexpr const char* kRegisterSellerShopKey = "register_seller_shop";
    static constexpr const char* kConfigUpdateURLKey = "config_update_url";
    static constexpr const char* kHomeCategoriesPath = "/go/rgn/quenda4ipad/home10.php";
    static constexpr const char* kCheckVersionPath = "/go/rgn/quenda4iphone/checkversion_ipad.php";
    static constexpr const char* kRegisterPushNotificationPath = "/push/reg_client";
    // The user default that overrides an address: this prefix and the key.
    static constexpr const char* kOverridePrefix = "appconfig_";
    static constexpr const char* kBeaconPath = "/syscheck.htm";
    static constexpr int kBeaconEventId = 3001;
    static constexpr double kBeaconRetryDelay = 10.0;
    static constexpr const char* kSellerShopPrefix = "about:shopconfig?";
    static constexpr const char* kSynDeviceIdMethod = "kapi.push.device.synDeviceId";
    // The gateway's answer code for an unknown device id.
    static constexpr const char* kUnknownDeviceIdCode = "-9";
    // Sent as "udid" when the device has no hardware identifier.
    static constexpr const char* kMissingUdid = "1234567890";

    static std::shared_ptr<SystemHelper> sharedSystemHelper();

    // The override "appconfig_<key>" when it is a non-empty text, else the built-in
    // address of the key, else nothing.
    static std::optional<std::string> appConfigForKey(const std::string& key);
    static std::optional<std::string> appConfigURLForModule(const std::string& module) { return appConfigForKey(module); }
    // Every page and configuration address passes here before it is loaded (unchanged).
    static std::string tmsURL(const std::string& url) { return url; }
    // The main bundle's "CFBundleVersion" ("" when it has none).
    static std::string appVersion();
    // "client=" + Base64 of "app=…&udid=…&sysenv=…&ttid=…&appver=…&qdnick=…".
    static std::string userIdentifierString();

    // Sends the activity beacon for an action ("startup1", "startup", "qvlogin", "login1").
    static void statUserAction(const std::string& action);
    void sysCheckRequestSuccess(const std::shared_ptr<HTTPRequest>& request);
    // Also schedules the action again, kBeaconRetryDelay later, as the shared instance's
    // delayed "statUserAction:" (cancelPerformRequests on it drops the retries).
    void syscheckRequestFailed(const std::shared_ptr<HTTPRequest>& request);
    // "statUserAction:" performed on the shared instance: the class method.
    void retryStatUserAction(const std::string& action) { statUserAction(action); }

    // Fire-and-forget GET of the address with "data=" + Base64 of the dictionary's
    // "key=value" pairs joined by "&".
    static void sendDataToURL(const Value& data, const std::string& url);

    // ---- operations nothing in the application calls
    // A text "about:shopconfig?<digits>" is sent as {"shop_id": digits} to the
    // "register_seller_shop" override; NO for anything else or without the override.
    static bool registerSellerShop(const std::string& text);
    // Asks the application delegate to perform "fetchDeviceToken" when it answers to it.
    static void registerPushNotification();
    // The older push registration of a token over the gateway.
    static void registerPushNotification(const std::string& token);
    void deviceTokenRequestSuccess(const std::shared_ptr<VOXRequest>& request);
    void deviceTokenRequestFaild(const std::shared_ptr<VOXRequest>& request);
    // Loads the "config_update_url" override; its answer's members become overrides.
    static void updateAppConfigurations();
    void appConfigUpdateRequestFinished(const std::shared_ptr<HTTPRequest>& request);
    static bool isSupportQRCode();
    // The application's page in the application store.
    static std::string appUpdateURL();

    // The platform's legacy per-device identifier, which this platform does not have;
    // a device that has one is given it here (nothing puts the platform's answer back).
    static void setSystemDeviceIdentifier(std::optional<std::string> identifier);
};
