// The process-wide state every service call needs: the app key and signing
// material, the channel id, the user's sessions, the server-adjusted clock, the
// service endpoints and the addresses of the payment pages. Class methods only;
// the values live from start to exit. Deployment values (endpoints, the secret,
// the signing material) come from the configuration file ("serviceClient.*",
// "keys.gatewayAppKey"), never from code.
//
// Strings that are unset read as "" (the payment client signature as nullopt).
// Everything runs on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/Value.h"

class KAPIRequest;
class NSNotification;

class VOX {
public:
    VOX() = delete;

    // ---- configured at start-up
    static std::string appKey();
    // The open-platform app secret (32 lower-case letters and digits).
    static std::string secretCode();
    // The two enciphered 32-byte signing blocks; read only by the request signatures.
    static Bytes signingBlock1();
    static Bytes signingBlock2();

    // ---- endpoints
    // The open platform: "<openPlatformURL>/router/rest".
    static std::string voxAPIURL();
    // The gateway: "<gatewayURL>/rest/api3.do".
    static std::string wapAPIURL();
    // The payment site's base URL (scheme and host, no trailing slash).
    static std::string coinwellHost();
    // Host names (no scheme) of the mobile web site and the mobile search site.
    static std::string wapSiteHost();
    static std::string wapSearchHost();

    // ---- app version: the value set, else the bundle's "CFBundleVersion"
    static std::string getAppVersion();
    static void setAppVersion(std::optional<std::string> version);

    // ---- login values
    static std::string session();
    static void setSession(std::optional<std::string> value);
    static std::string wapSID();
    static void setWapSID(std::optional<std::string> value);
    static std::string wapECode();
    static void setWapECode(std::optional<std::string> value);
    static std::string userId();
    static void setUserId(std::optional<std::string> value);
    static std::string userNick();
    // Also tells usage tracking of the new account ("" when logged out).
    static void setUserNick(std::optional<std::string> value);

    // The channel id. A value holding "@" gives the part before the first "@" to usage
    // tracking as its channel; nullopt clears the tracking channel; a value without "@"
    // leaves it alone; the value already stored changes nothing.
    static std::string wapTTID();
    static void setWapTTID(std::optional<std::string> value);

    static bool VOXSessionEnabled();
    static void setVOXSessionEnabled(bool enabled);

    // (session non-empty or sessions disabled) and wapSID non-empty and userNick non-empty.
    static bool isLoggedIn();
    // Clears session, wapSID, userNick and wapECode in this order; userId and wapTTID stay.
    static void clearSession();

    // ---- server-adjusted clock
    // Now plus the server-time offset (whole seconds).
    static Date timestamp();
    static int32_t serverTimeOffset();
    static void setServerTimeOffset(int32_t seconds);
    // Started by the application's did-finish-launching notification: fetches the server
    // time once, retrying every 2.0 s while the device is offline.
    static void appDidFinishLaunching(const std::shared_ptr<NSNotification>& notification);
    static void fetchServerTimeInterval();
    // The fetch's answer: "t" (milliseconds since 1970, text or number) of the data object.
    static void serverTimeRequestFinished(const std::shared_ptr<KAPIRequest>& request);
    // Name of the notification that starts the fetch.
    static constexpr const char* kApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";

    // Asks the shell's device-id request to fetch a device id.
    static void getDeviceID();

    // ---- payment pages
    // "&" followed by the value given, or nullopt; an empty value clears it.
    static std::optional<std::string> coinwellClientSignature();
    static void setCoinwellClientSignature(const std::optional<std::string>& value);
    // Addresses of the payment pages. Trade numbers are percent-escaped (URL-reserved
    // characters included), so that they cannot add query parameters.
    static std::string tradePayURL(const std::string& tradeNo);
    static std::string confirmGoodsURL(const std::string& tradeNo);
    static std::string batchPayURL(const std::vector<std::string>& tradeNos);

    // Registers for the did-finish-launching notification (done by the first use of VOX).
    static void initialize();
};

// Hands VOX the app key and the two enciphered signing blocks (copies, replacing
// earlier values). Called once during start-up.
void QDSDKConfigureApp(const std::string& appKey, const Bytes& signingBlock1, const Bytes& signingBlock2);
// QDSDKConfigureApp with the deployment values of the configuration file.
void QDSDKConfigureAppFromConfiguration();
