/*
 * Tests SPUserInfo, a shared instance that works out and caches device and session identifiers:
 * the terminal id and random key, a MAC-derived device hash with its imei and imsi slices, the
 * model name, the user agent and an MD5 helper. The random key is kept in the keychain, the other
 * values in the standard user defaults, and home->relaunch() reloads from disk to show what
 * persisted. Tests reach the singleton through share() and steer the device through Configuration
 * overrides.
 */
#include <fstream>
#include <set>
#include <sstream>

#include "KitTestSupport.h"
#include "Libraries/SPForQuenda/Utilities/SPUserInfo.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/Keychain.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

using SPUserInfoTest = KitTest;

std::shared_ptr<NSUserDefaults> defaults() { return NSUserDefaults::standardUserDefaults(); }

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Random keys are expected to be exactly ten ASCII digits.
bool isTenDigits(const std::string& s) {
    return s.size() == 10 && s.find_first_not_of("0123456789") == std::string::npos;
}

// The key is made on first request and reused, across relaunches too, until refreshTidAndKey
// clears the tid from the defaults and the key from the keychain; the next request makes a fresh
// key.
TEST_F(SPUserInfoTest, TerminalIdAndRandomKeyUntilRefreshed) {
    auto info = SPUserInfo::share();
    EXPECT_EQ(info.get(), SPUserInfo::share().get());
    EXPECT_EQ(info->tid(), "");

    std::string key = info->randomKey();
    EXPECT_TRUE(isTenDigits(key)) << key;
    EXPECT_EQ(info->randomKey(), key);
    home->relaunch();  // kept on the disk
    EXPECT_EQ(info->randomKey(), key);

    // The key is a secret: in the keychain, nowhere in the user defaults.
    EXPECT_EQ(Keychain::passwordForAccountService("randomKey", SPUserInfo::kKeychainService), key);
    EXPECT_FALSE(defaults()->objectForKey("randomKey"));
    defaults()->setObjectForKey(Value("T-1"), "tid");
    defaults()->synchronize();
    // Searches the raw defaults file after synchronize, so the key is shown to be absent on disk
    // and not only through the defaults API.
    EXPECT_EQ(fileText(defaults()->persistentDomainPath()).find(key), std::string::npos);
    EXPECT_EQ(info->tid(), "T-1");

    info->refreshTidAndKey();
    home->relaunch();
    EXPECT_EQ(info->tid(), "");
    EXPECT_FALSE(defaults()->objectForKey("tid"));
    EXPECT_FALSE(Keychain::passwordForAccountService("randomKey", SPUserInfo::kKeychainService));
    std::string next = info->randomKey();
    EXPECT_TRUE(isTenDigits(next));
    EXPECT_EQ(info->randomKey(), next);
}

TEST_F(SPUserInfoTest, RandomKeysUseEveryDigit) {
    // 40 keys of 10 digits: a generator stuck on a few digits would leave some out.
    std::set<char> seen;
    for (int i = 0; i < 40; ++i) {
        SPUserInfo::share()->refreshTidAndKey();
        for (char c : SPUserInfo::share()->randomKey()) seen.insert(c);
    }
    EXPECT_EQ(seen.size(), 10u);
}

// The udid is the MD5 hex of the MAC followed by the bundle identifier; imei is its first 15
// characters and imsi runs from index 25, the last 7 of the 32 hex digits.
TEST_F(SPUserInfoTest, DeviceHashAndItsPartsAreStoredOnce) {
    auto info = SPUserInfo::share();
    EXPECT_EQ(info->macValue(), "AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(defaults()->stringForKey("macValue"), "AA:BB:CC:DD:EE:FF");

    std::string udid = Digest::md5Hex(std::string("AA:BB:CC:DD:EE:FF") + kBundleIdentifier);
    EXPECT_EQ(info->uniqueDeviceIdentifier(), udid);
    EXPECT_EQ(defaults()->stringForKey("udid"), udid);
    EXPECT_EQ(info->imei(), udid.substr(0, 15));
    EXPECT_EQ(info->imsi(), udid.substr(25));
    EXPECT_EQ(info->imsi().size(), 7u);
    EXPECT_EQ(defaults()->stringForKey("imei"), udid.substr(0, 15));
    EXPECT_EQ(defaults()->stringForKey("imsi"), udid.substr(25));

    // Stored values stay, whatever the device says later.
    Configuration::setOverride("device.hardwareAddress", "11:22:33:44:55:66");
    home->relaunch();
    EXPECT_EQ(info->macValue(), "AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(info->uniqueDeviceIdentifier(), udid);
    // Each value is read from the defaults first, so an edited imei comes back as stored while
    // imsi keeps its own stored value.
    defaults()->setObjectForKey(Value("imei-kept"), "imei");
    EXPECT_EQ(info->imei(), "imei-kept");
    EXPECT_EQ(info->imsi(), udid.substr(25));
}

// Without a readable MAC, the udid falls back to the MD5 of the bundle identifier alone and the
// same slices are returned, but none of the four values is stored.
TEST_F(SPUserInfoTest, WithoutAReadableMacNothingDerivedIsStored) {
    withoutHardwareAddress();
    auto info = SPUserInfo::share();
    EXPECT_EQ(info->macValue(), std::nullopt);
    std::string fallback = Digest::md5Hex(kBundleIdentifier);
    EXPECT_EQ(info->uniqueDeviceIdentifier(), fallback);
    EXPECT_EQ(info->imei(), fallback.substr(0, 15));
    EXPECT_EQ(info->imsi(), fallback.substr(25));
    for (const char* key : {"macValue", "udid", "imei", "imsi"}) EXPECT_FALSE(defaults()->objectForKey(key)) << key;

    // Once the address can be read, the stable values are worked out and kept.
    Configuration::setOverride("device.hardwareAddress", "AA:BB:CC:DD:EE:FF");
    std::string udid = Digest::md5Hex(std::string("AA:BB:CC:DD:EE:FF") + kBundleIdentifier);
    // Asking for imei once the address is readable computes and stores the udid and the MAC as
    // well.
    EXPECT_EQ(info->imei(), udid.substr(0, 15));
    EXPECT_EQ(defaults()->stringForKey("udid"), udid);
    EXPECT_EQ(defaults()->stringForKey("macValue"), "AA:BB:CC:DD:EE:FF");
}

// Known machine strings map to fixed names and are not stored; an unknown one is returned as is
// and stored under deviceInfo.
TEST_F(SPUserInfoTest, ModelNames) {
    struct Case {
        const char* machine;
        const char* name;
        bool stored;
    };
    const Case cases[] = {
        {"iPad3,4", "new iPad", false}, {"iPad2,5", "iPad2", false},   {"iPad1,1", "iPad", false},
        {"x86_64", "Simulator", false}, {"iPhone1,2", "iPhone 3G", false}, {"iPhone2,1", "iPhone 3GS", false},
        {"iPod4,1", "iPod Touch 4G", false}, {"iPod5,1", "iPod5,1", true}, {"iPhone5,2", "iPhone5,2", true},
    };
    for (const Case& c : cases) {
        // Cleared each round so an identifier stored by an earlier row does not answer.
        defaults()->removeObjectForKey("deviceInfo");
        Configuration::setOverride("device.machine", c.machine);
        EXPECT_EQ(SPUserInfo::share()->getPlatform(), c.machine);
        EXPECT_EQ(SPUserInfo::share()->deviceInfo(), c.name) << c.machine;
        EXPECT_EQ(defaults()->objectForKey("deviceInfo").isString(), c.stored) << c.machine;
    }
    // A stored identifier is what later calls answer.
    Configuration::setOverride("device.machine", "iPad2,5");
    EXPECT_EQ(SPUserInfo::share()->deviceInfo(), "iPhone5,2");
}

// The user agent carries the locale, the key window's size (0*0 with no key window) and the
// network kind; NotReachable still reads as wwan.
TEST_F(SPUserInfoTest, UserAgent) {
    NSLocale::setCurrentLocaleIdentifier("zh_CN");
    Configuration::setOverride("device.systemVersion", "4.3");
    Reachability::setSimulatedStatus(ReachableViaWiFi);
    auto info = SPUserInfo::share();
    EXPECT_EQ(info->iOSVersion(), "4.3");
    EXPECT_EQ(info->spVersion(), "3.0.0");
    EXPECT_EQ(info->useragent(), "Pvx/3.0.0 (iOS 4.3;Darwin 10.0.0d3;zh_CN;https;0*0;14;wifi;-1;-1)");

    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 768, 1024));
    window->makeKeyAndVisible();
    EXPECT_EQ(info->useragent(), "Pvx/3.0.0 (iOS 4.3;Darwin 10.0.0d3;zh_CN;https;768*1024;14;wifi;-1;-1)");

    Reachability::setSimulatedStatus(ReachableViaWWAN);
    NSLocale::setCurrentLocaleIdentifier("en_US");
    EXPECT_EQ(info->useragent(), "Pvx/3.0.0 (iOS 4.3;Darwin 10.0.0d3;en_US;https;768*1024;14;wwan;-1;-1)");
    Reachability::setSimulatedStatus(NotReachable);
    EXPECT_NE(info->useragent().find(";14;wwan;"), std::string::npos);
}

TEST_F(SPUserInfoTest, StringFromMD5) {
    // Both no text and empty text give nullopt; otherwise the result is a lowercase 32-character
    // hex digest.
    EXPECT_EQ(SPUserInfo::stringFromMD5(std::nullopt), std::nullopt);
    EXPECT_EQ(SPUserInfo::stringFromMD5(""), std::nullopt);
    EXPECT_EQ(SPUserInfo::stringFromMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(SPUserInfo::stringFromMD5("中文"), "a7bac2239fcdcb3a067903d8077c4a07");
}

}  // namespace
