/*
 * Builds the service addresses, the client identification and the activity beacon from
 * configuration keys, user defaults and device facts. Requests are sent with the shared instance
 * as delegate, so their answers come back through the selectors registered below. A beacon attempt
 * carries its action in the request's user info; both answer paths read it back, clear the site
 * cookies and record the attempt, and a failure reschedules the same action through the main run
 * loop. appConfigForKey resolves addresses, and a user default written by
 * appConfigUpdateRequestFinished takes precedence over the built-in value.
 */
#include "SystemHelper.h"

#include "Libraries/QDCore/KapiDeviceIdRequest.h"
#include "Libraries/QDCore/UIDevice+IdentifierAddition.h"
#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDUtility/QDVersion.h"
#include "Libraries/QDUtility/UIDeviceHardware.h"
#include "Platform/Device/AppStoreLinks.h"
#include "Platform/Device/DeviceFacts.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSHTTPCookieStorage.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIDevice.h"

// Each text is a selector that a request or the run loop performs on the shared instance.
// "statUserAction:" maps to the instance wrapper retryStatUserAction, which calls the static
// method.
QD_REGISTER_CLASS(SystemHelper, b) {
    b.selector("sysCheckRequestSuccess:", &SystemHelper::sysCheckRequestSuccess);
    b.selector("syscheckRequestFailed:", &SystemHelper::syscheckRequestFailed);
    b.selector("statUserAction:", &SystemHelper::retryStatUserAction);
    b.selector("deviceTokenRequestSuccess:", &SystemHelper::deviceTokenRequestSuccess);
    b.selector("deviceTokenRequestFaild:", &SystemHelper::deviceTokenRequestFaild);
    b.selector("appConfigUpdateRequestFinished:", &SystemHelper::appConfigUpdateRequestFinished);
}

namespace {

// Holds the identifier given through setSystemDeviceIdentifier and stays empty until that is
// called.
std::optional<std::string>& injectedSystemDeviceIdentifier() {
    static std::optional<std::string> identifier;
    return identifier;
}

std::string escapedUTF8(std::string_view text) {
    return NSString::stringByAddingPercentEscapesUsingEncoding(text, NSUTF8StringEncoding);
}

// Escaped for a query value: "&", "=", "+" and the other reserved characters as well, so
// that a nick or a value cannot end its parameter or add another.
std::string escapedQueryValue(std::string_view text) {
    return NSString::stringByAddingPercentEscapes(text, NSUTF8StringEncoding, NSString::kURLReservedCharacters);
}

// The system device id, escaped, when the device has a non-empty one.
std::optional<std::string> systemDeviceIdentifier() {
    // An injected identifier wins, and the device is asked only when there is none; an empty
    // answer from either source counts as none.
    std::optional<std::string> id = injectedSystemDeviceIdentifier();
    if (!id) id = UIDevice::currentDevice()->uniqueIdentifier();
    if (!id || id->empty()) return std::nullopt;
    return escapedUTF8(*id);
}

// A missing global identifier becomes an empty text, so the beacon and the identification still
// carry their parameter.
std::string globalDeviceIdentifier() { return IdentifierAddition::uniqueGlobalDeviceIdentifier().value_or(""); }

// "<system name>-<system version>@<hardware model>", escaped.
std::string environmentText() {
    return escapedUTF8(DeviceFacts::systemName() + "-" + DeviceFacts::systemVersion() + "@" + UIDeviceHardware().platform());
}

std::string mobileHomeBaseURL() { return Configuration::stringForKeyPath("hosts.mobileHomeBaseURL"); }

// Appends with "&" when the address already has a query and with "?" otherwise: "/p" gives
// "/p?data=…" and "/p?a=1" gives "/p?a=1&data=…".
std::string withQueryPart(const std::string& url, const std::string& part) {
    return url + (NSString::containsString(url, "?") ? "&" : "?") + part;
}

// Reads the action that statUserAction stored under "act"; it is empty when the request or the
// entry is missing, so the answer can still be recorded.
std::string actionOfBeacon(const std::shared_ptr<HTTPRequest>& request) {
    return request ? request->userInfo()["act"].asString().value_or("") : std::string();
}

// What every answer of the beacon does: the site's cookies go, the attempt is recorded.
void beaconDidEnd(const std::string& action, int statusCode) {
    std::string domain = Configuration::stringForKeyPath("hosts.siteDomain");
    auto cookies = NSHTTPCookieStorage::sharedHTTPCookieStorage();
    cookies->deleteCookiesForDomain(".m." + domain);
    cookies->deleteCookiesForDomain("." + domain);
    // Each attempt, answered or failed, is tracked once: the address holds the beacon path with
    // only the action, and the status code goes as text.
    QDUserTrack::trackPageEventIdArg1Arg2Arg3(Value(SystemHelper::sharedSystemHelper()), SystemHelper::kBeaconEventId,
                                              mobileHomeBaseURL() + SystemHelper::kBeaconPath + "?clt_act=" + action,
                                              std::to_string(statusCode), "");
}

std::shared_ptr<HTTPRequest> plainGetRequest(const std::string& url) {
    return HTTPRequest::requestWithURL(NSURL::URLWithString(url));
}

}  // namespace

std::shared_ptr<SystemHelper> SystemHelper::sharedSystemHelper() {
    // Created on the first call and kept for the program's lifetime, so every request gets this
    // same instance as its delegate.
    static auto shared = std::make_shared<SystemHelper>();
    return shared;
}

void SystemHelper::setSystemDeviceIdentifier(std::optional<std::string> identifier) {
    injectedSystemDeviceIdentifier() = std::move(identifier);
}

// ---------------------------------------------------------------- addresses and identification

std::optional<std::string> SystemHelper::appConfigForKey(const std::string& key) {
    // A non-empty override wins, while an empty stored text falls through to the built-in address.
    // Example: with no "appconfig_check_version_url" default, the key "check_version_url" gives
    // mainWebBaseURL + "/go/rgn/quenda4iphone/checkversion_ipad.php".
    auto override = NSUserDefaults::standardUserDefaults()->stringForKey(kOverridePrefix + key);
    if (override && !override->empty()) return override;
    const std::string web = Configuration::stringForKeyPath("hosts.mainWebBaseURL");
    if (key == kHomeCategoriesKey) return web + kHomeCategoriesPath;
    if (key == kCheckVersionURLKey) return web + kCheckVersionPath;
    if (key == kRegisterPushNotificationKey)
        return Configuration::stringForKeyPath("hosts.pushRegistrationBaseURL") + kRegisterPushNotificationPath;
    // Keys without a built-in address here, such as "register_seller_shop" and
    // "config_update_url", resolve only through an override.
    return std::nullopt;
}

std::string SystemHelper::appVersion() {
    auto bundle = NSBundle::mainBundle();
    return bundle ? bundle->objectForInfoDictionaryKey("CFBundleVersion").asString().value_or("") : std::string();
}

std::string SystemHelper::userIdentifierString() {
    // The app name depends only on the idiom: pad devices report "quenda4ipad" and every other
    // idiom reports "quenda4iphone".
    const bool pad = UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiomPad;
    // Only the nick gets reserved-character escaping, and the environment is percent-escaped; the
    // other values go as they are. The whole text is then Base64-encoded, so it travels as one
    // parameter value.
    std::string identification = std::string("app=") + (pad ? "quenda4ipad" : "quenda4iphone") +
                                 "&udid=" + globalDeviceIdentifier() + "&sysenv=" + environmentText() +
                                 "&ttid=" + VOX::wapTTID() + "&appver=" + VOX::getAppVersion() +
                                 "&qdnick=" + escapedQueryValue(VOX::userNick());
    return "client=" + Base64::encode(identification);
}

// ---------------------------------------------------------------- the activity beacon

void SystemHelper::statUserAction(const std::string& action) {
    // With a system identifier, imei carries it and imsi carries the global identifier; without
    // one, imei carries the global identifier and no imsi is added. Example: system "A" and global
    // "G" give "imei=A…&imsi=G", while no system id gives "imei=G".
    auto systemId = systemDeviceIdentifier();
    const std::string global = globalDeviceIdentifier();
    std::string url = mobileHomeBaseURL() + kBeaconPath + "?ttid=" + VOX::wapTTID() + "&imei=" + systemId.value_or(global) +
                      "&clt_act=" + action + "&env=" + environmentText();
    if (systemId) url += "&imsi=" + global;
    // Only the "qvlogin" action adds the nick, escaped, under "qdnike".
    if (action == "qvlogin") url += "&qdnike=" + escapedQueryValue(VOX::userNick());
    auto request = plainGetRequest(url);
    // The action travels in the user info, so both answer handlers, and through them the retry,
    // know which action this attempt was.
    request->setUserInfo(Value::dictionary({{"act", Value(action)}}));
    // The shared instance is the delegate, so the registered selectors reach the one object this
    // class keeps.
    request->setDelegate(sharedSystemHelper());
    request->setDidFinishSelector("sysCheckRequestSuccess:");
    request->setDidFailSelector("syscheckRequestFailed:");
    request->startAsynchronous();
}

void SystemHelper::sysCheckRequestSuccess(const std::shared_ptr<HTTPRequest>& request) {
    // A null request is recorded with an empty action and status 0.
    beaconDidEnd(actionOfBeacon(request), request ? request->responseStatusCode() : 0);
}

void SystemHelper::syscheckRequestFailed(const std::shared_ptr<HTTPRequest>& request) {
    std::string action = actionOfBeacon(request);
    beaconDidEnd(action, request ? request->responseStatusCode() : 0);
    // Reschedules the same action on the shared instance. The registered "statUserAction:" lands
    // in retryStatUserAction, which sends a fresh beacon, so this repeats every kBeaconRetryDelay
    // seconds for as long as attempts fail.
    NSRunLoop::mainRunLoop()->performSelectorAfterDelay(sharedSystemHelper(), "statUserAction:", Value(action),
                                                        kBeaconRetryDelay);
}

// ---------------------------------------------------------------- fire-and-forget data

void SystemHelper::sendDataToURL(const Value& data, const std::string& url) {
    std::vector<std::string> pairs;
    // Non-dictionary data gives no pairs. Each key and value is escaped for a query before
    // joining, and a value that is not text is sent as its description; e.g. {"shop_id": "42"}
    // becomes "shop_id=42" before Base64.
    if (data.isDictionary())
        for (const auto& [key, value] : *data.dictionaryPtr())
            pairs.push_back(escapedQueryValue(key) + "=" + escapedQueryValue(value.asString().value_or(value.description())));
    std::string encoded = Base64::encode(NSString::componentsJoinedByString(pairs, "&"));
    // The request is started without a delegate, so nothing here sees its answer.
    plainGetRequest(withQueryPart(url, "data=" + encoded))->startAsynchronous();
}

bool SystemHelper::registerSellerShop(const std::string& text) {
    auto address = appConfigForKey(kRegisterSellerShopKey);
    // Without an override there is no address, because appConfigForKey has no built-in one for
    // this key.
    if (!address || address->empty()) return false;
    const std::string_view prefix = kSellerShopPrefix;
    // The text must be strictly longer than the prefix, which keeps the shop id non-empty, and
    // every remaining character must be a digit. Example: "about:shopconfig?123" sends shop_id
    // "123", while "about:shopconfig?12a" returns false.
    if (text.size() <= prefix.size() || !NSString::hasPrefix(text, prefix)) return false;
    std::string shopId = text.substr(prefix.size());
    if (shopId.find_first_not_of("0123456789") != std::string::npos) return false;
    sendDataToURL(Value::dictionary({{"shop_id", Value(shopId)}}), *address);
    return true;
}

// ---------------------------------------------------------------- older push registration

void SystemHelper::registerPushNotification() {
    // The delegate is reached as an NSObject so its selectors can be queried; a delegate that is
    // not an NSObject, or that lacks "fetchDeviceToken", is left alone.
    auto delegate = std::dynamic_pointer_cast<NSObject>(UIApplication::sharedApplication()->delegate());
    if (delegate && delegate->respondsToSelector("fetchDeviceToken")) delegate->performSelector("fetchDeviceToken");
}

void SystemHelper::registerPushNotification(const std::string& token) {
    auto request = KAPIRequest::requestWithMethod(kSynDeviceIdMethod);
    request->addVoxParam(Value("1.0"), "v");
    request->setNeedsUserSession(false);
    auto deviceId = KapiDeviceIdRequest::getDeviceId();
    // A missing device id or bundle identifier is sent as an empty Value rather than dropped,
    // whereas the model and nick below are added only when non-empty.
    request->addParam(deviceId ? Value(*deviceId) : Value(), "deviceId");
    request->addParam(Value(token), "device_token");
    auto bundle = NSBundle::mainBundle();
    auto bundleId = bundle ? bundle->bundleIdentifier() : std::nullopt;
    request->addParam(bundleId ? Value(*bundleId) : Value(), "app");
    if (std::string model = UIDeviceHardware().platformString(); !model.empty()) request->addParam(Value(model), "sysenv");
    request->addParam(Value(VOX::getAppVersion()), "appver");
    if (std::string nick = VOX::userNick(); !nick.empty()) request->addParam(Value(nick), "qdnick");
    request->addParam(Value("5"), "enabled_types");
    auto udid = IdentifierAddition::uniqueGlobalDeviceIdentifier();
    // Without a global identifier, the fixed kMissingUdid text is sent.
    request->addParam(Value(udid.value_or(kMissingUdid)), "udid");
    request->setDelegate(sharedSystemHelper());
    request->setRequestDidFinishSelector("deviceTokenRequestSuccess:");
    request->setRequestDidFailedSelector("deviceTokenRequestFaild:");
    request->sendRequest();
}

void SystemHelper::deviceTokenRequestSuccess(const std::shared_ptr<VOXRequest>&) {}

void SystemHelper::deviceTokenRequestFaild(const std::shared_ptr<VOXRequest>& request) {
    // Only the unknown-device-id answer starts a device-id refresh over HTTP; other errors and a
    // null request are ignored, and the registration itself is not repeated here.
    auto error = request ? request->responseError() : nullptr;
    if (error && error->code() == std::optional<std::string>(kUnknownDeviceIdCode))
        std::make_shared<KapiDeviceIdRequest>()->updateDeviceIdFromHttp();
}

// ---------------------------------------------------------------- overrides from a server

void SystemHelper::updateAppConfigurations() {
    auto address = appConfigForKey(kConfigUpdateURLKey);
    // Runs only when "appconfig_config_update_url" holds a non-empty address.
    if (!address || address->empty()) return;
    auto request = plainGetRequest(*address);
    request->setDelegate(sharedSystemHelper());
    request->setDidFinishSelector("appConfigUpdateRequestFinished:");
    request->startAsynchronous();
}

void SystemHelper::appConfigUpdateRequestFinished(const std::shared_ptr<HTTPRequest>& request) {
    if (!request) return;
    auto document = JSON::parse(request->responseData());  // UTF-8 only
    // A body that is not a JSON object changes nothing.
    if (!document || !document->isDictionary()) return;
    auto defaults = NSUserDefaults::standardUserDefaults();
    // Each member is stored as "appconfig_" + its name, so a member "check_version_url" overrides
    // that address at the next appConfigForKey call. Members that later answers omit are not
    // removed.
    for (const auto& [member, value] : *document->dictionaryPtr()) defaults->setObjectForKey(value, kOverridePrefix + member);
    defaults->synchronize();
}

// ---------------------------------------------------------------- device and store

bool SystemHelper::isSupportQRCode() {
    // Versions below 3.1 answer false before the model is looked at.
    if (QDVersion::compare(DeviceFacts::systemVersion(), "3.1") == NSOrderedAscending) return false;
    const std::string model = UIDeviceHardware().platform();
    // The first character outside the letters of the three family names marks where the model
    // number starts, and its leading integer is the major number. Example: "iPhone3,1" gives 3, so
    // true; "iPod3,1" gives 3, so false. A model with no such character gives 0.
    const size_t digits = model.find_first_not_of("iPhoneiPodiPad");
    const int64_t major = digits == std::string::npos ? 0 : text::leadingInteger(std::string_view(model).substr(digits));
    if (NSString::hasPrefix(model, "iPhone")) return major > 1;
    if (NSString::hasPrefix(model, "iPod")) return major > 3;
    if (NSString::hasPrefix(model, "iPad")) return major > 1;
    // Any other family answers false.
    return false;
}

std::string SystemHelper::appUpdateURL() {
    return AppStoreLinks::storePageURL(Configuration::stringForKeyPath("shell.appStoreIdentifier"));
}
