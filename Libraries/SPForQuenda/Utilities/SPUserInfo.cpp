/*
 * Implements the device and client identity getters on top of the standard user defaults, the
 * keychain and platform facts. Two small helpers read and write user-default texts: a stored empty
 * text counts as absent, and every write is synchronized at once. The device hash, the MD5 of the
 * MAC text and the bundle identifier, feeds the udid, IMEI and IMSI texts, which are stored only
 * when the MAC text was read. The random key is drawn from the system's cryptographic generator
 * and stays in the keychain until refreshTidAndKey deletes it.
 */
#include "SPUserInfo.h"

#include <cstdio>
#include <mutex>
#include <string_view>

#include "Platform/Device/DeviceFacts.h"
#include "Platform/Device/Reachability.h"
#include "Platform/Foundation/NSLocale.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Security/Digest.h"
#include "Platform/Security/SecRandom.h"
#include "Platform/Storage/Keychain.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIWindow.h"

QD_IMPLEMENT_CLASS(SPUserInfo)

namespace {

// User-default keys. In this file kRandomKeyKey is only removed, by refreshTidAndKey; the key
// itself is kept in the keychain.
constexpr const char* kTidKey = "tid";
constexpr const char* kRandomKeyKey = "randomKey";
constexpr const char* kMacKey = "macValue";
constexpr const char* kDeviceInfoKey = "deviceInfo";
constexpr const char* kUdidKey = "udid";
constexpr const char* kImeiKey = "imei";
constexpr const char* kImsiKey = "imsi";

constexpr size_t kRandomKeyLength = 10;

// An empty stored text counts as nothing, so callers derive and store the value again instead of
// returning "".
std::optional<std::string> stored(const char* key) {
    auto s = NSUserDefaults::standardUserDefaults()->stringForKey(key);
    if (s && s->empty()) return std::nullopt;
    return s;
}

// Each write is followed by synchronize, so the value reaches the disk at once rather than at the
// defaults' next save.
void store(const std::string& value, const char* key) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObjectForKey(Value(value), key);
    defaults->synchronize();
}

// Ten digits drawn uniformly from the cryptographic generator (bytes of 250 and
// more are drawn again, so that every digit is equally likely).
std::optional<std::string> drawRandomDigits() {
    std::string digits;
    uint8_t buffer[32];
    // A 32-byte buffer gives about 31 usable bytes on average, so one pass nearly always fills the
    // ten digits. For example, byte 247 gives digit 7 and byte 252 is skipped.
    while (digits.size() < kRandomKeyLength) {
        // A failing generator ends the draw with nothing rather than with a partial key.
        if (!SecRandom::copyBytes(sizeof buffer, buffer)) return std::nullopt;
        for (uint8_t b : buffer)
            if (b < 250 && digits.size() < kRandomKeyLength) digits += char('0' + b % 10);
    }
    return digits;
}

// Hardware model identifiers to model names, first match wins.
struct ModelName {
    bool prefix;  // the identifier begins with `identifier` (else: equals it)
    std::string_view identifier;
    const char* name;
};
// Exact entries name single identifiers, and prefix entries name a family ("iPhone3" covers
// "iPhone3,1" and "iPhone3,3"). deviceInfo takes the first entry that matches.
constexpr ModelName kModelNames[] = {
    {false, "iPhone1,1", "iPhone 1G"},   {false, "iPhone1,2", "iPhone 3G"},   {true, "iPhone2", "iPhone 3GS"},
    {true, "iPhone3", "iPhone 4"},       {true, "iPhone4", "iPhone 5"},       {false, "iPod1,1", "iPod Touch 1G"},
    {false, "iPod2,1", "iPod Touch 2G"}, {false, "iPod3,1", "iPod Touch 3G"}, {false, "iPod4,1", "iPod Touch 4G"},
    {true, "iPad1", "iPad"},             {true, "iPad2", "iPad2"},            {true, "iPad3", "new iPad"},
    {false, "x86_64", "Simulator"},
};

}  // namespace

std::shared_ptr<SPUserInfo> SPUserInfo::share() {
    static std::once_flag once;
    static std::shared_ptr<SPUserInfo> instance;
    // call_once makes concurrent first calls build a single instance. The instance is made with
    // new because the constructor is private.
    std::call_once(once, [] { instance = std::shared_ptr<SPUserInfo>(new SPUserInfo); });
    return instance;
}

// The key is removed both from the user defaults and from the keychain, where randomKey reads it,
// so the next randomKey call draws a new one.
void SPUserInfo::refreshTidAndKey() {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->removeObjectForKey(kRandomKeyKey);
    defaults->removeObjectForKey(kTidKey);
    defaults->synchronize();
    Keychain::deletePasswordForAccountService(kRandomKeyAccount, kKeychainService);
}

std::string SPUserInfo::tid() { return stored(kTidKey).value_or(""); }

void SPUserInfo::updateTid(const std::string& tid) {
    // An absent stored id differs from any text, so the first id is written; an id equal to the
    // stored one writes nothing.
    if (NSUserDefaults::standardUserDefaults()->stringForKey(kTidKey) != tid) store(tid, kTidKey);
}

std::string SPUserInfo::randomKey() {
    // An empty keychain entry is treated as missing and replaced by a fresh draw.
    if (auto key = Keychain::passwordForAccountService(kRandomKeyAccount, kKeychainService); key && !key->empty())
        return *key;
    auto key = drawRandomDigits();
    if (!key) {
        // Without a working generator there is no key to give; the next call tries again.
        std::fprintf(stderr, "SPUserInfo: the random generator failed; no client key\n");
        return "";
    }
    // The key is written before it is returned, so later calls return the same digits.
    Keychain::setPasswordForAccountService(*key, kRandomKeyAccount, kKeychainService);
    return *key;
}

std::optional<std::string> SPUserInfo::macValue() {
    // Once read, the MAC text is served from the defaults without querying the interface again.
    if (auto mac = stored(kMacKey)) return mac;
    auto mac = DeviceFacts::hardwareAddressText("en0");
    if (mac) store(*mac, kMacKey);
    return mac;
}

std::string SPUserInfo::useragent() {
    // "0*0" stands when the app has no key window. Otherwise the bounds are rounded: 320.0 by
    // 480.0 gives "320*480".
    std::string window = "0*0";
    if (auto key = UIApplication::sharedApplication()->keyWindow()) {
        CGSize size = key->bounds().size;
        window = NSString::stringWithFormat("%.0f*%.0f", size.width, size.height);
    }
    // Anything other than Wi-Fi reachability, including no network at all, is reported as "wwan".
    bool wifi = Reachability::reachabilityForLocalWiFi()->currentReachabilityStatus() == ReachableViaWiFi;
    return NSString::stringWithFormat("Pvx/%@ (%@;%@;%@;%@;%@;%@;%@;-1;-1)", spVersion(),
                                      NSString::stringWithFormat("%@ %@", "iOS", iOSVersion()), "Darwin 10.0.0d3",
                                      NSLocale::currentLocale()->localeIdentifier(), "https", window, "14",
                                      wifi ? "wifi" : "wwan");
}

std::string SPUserInfo::deviceInfo() {
    // Only identifiers the table does not know are stored, so a known model is matched again on
    // each call.
    if (auto name = stored(kDeviceInfoKey)) return *name;
    std::string platform = getPlatform();
    for (const ModelName& m : kModelNames)
        if (m.prefix ? NSString::hasPrefix(platform, m.identifier) : platform == m.identifier) return m.name;
    store(platform, kDeviceInfoKey);
    return platform;
}

std::string SPUserInfo::iOSVersion() { return DeviceFacts::systemVersion(); }

std::string SPUserInfo::getPlatform() { return DeviceFacts::machine(); }

std::pair<std::string, bool> SPUserInfo::deviceHash() {
    // A stored udid was written only from a real MAC text, so it is reported as stable.
    if (auto udid = stored(kUdidKey)) return {*udid, true};
    auto mac = macValue();
    std::string bundleIdentifier = NSBundle::mainBundle()->bundleIdentifier().value_or("");
    // With no MAC text the hash covers the bundle identifier alone; it is returned but not stored.
    std::string hash = Digest::md5Hex(mac.value_or("") + bundleIdentifier);
    if (mac) store(hash, kUdidKey);
    return {hash, mac.has_value()};
}

std::string SPUserInfo::uniqueDeviceIdentifier() { return deviceHash().first; }

std::string SPUserInfo::storedOrDerived(const std::string& key, size_t from, size_t count) {
    if (auto value = stored(key.c_str())) return *value;
    auto [hash, stable] = deviceHash();
    // The hash is 32 hex digits, so the IMEI takes characters 0 to 14 and the IMSI characters 25
    // to 31. The guard keeps substr from throwing when the start lies past the end.
    std::string value = from < hash.size() ? hash.substr(from, count) : std::string();
    // An unstable value is worked out again on each call until a MAC text can be read.
    if (stable) store(value, key.c_str());
    return value;
}

std::string SPUserInfo::imei() { return storedOrDerived(kImeiKey, 0, 15); }

std::string SPUserInfo::imsi() { return storedOrDerived(kImsiKey, 25, std::string::npos); }

std::optional<std::string> SPUserInfo::stringFromMD5(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    return Digest::md5Hex(*text);
}
