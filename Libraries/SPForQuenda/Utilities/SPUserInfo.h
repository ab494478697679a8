// What the payment service knows the device and the kit by: the terminal id it
// handed out, the client's random key, the MAC text and the IMEI and IMSI texts
// derived from the device hash, the user agent, the device model name and the
// kit version.
//
// Nothing is cached in the object: every getter reads the user defaults, the
// keychain or the platform each time. Values that must stay stable are stored in
// the standard user defaults ("tid", "macValue", "deviceInfo", "udid", "imei",
// "imsi"), each write saved to the disk at once. The random key is the client's
// secret towards the payment service; it lives in the keychain (account
// "randomKey"), never in the user defaults.
//
// When the MAC text cannot be read, the device hash is worked out from an empty
// MAC text and neither it nor the IMEI or IMSI derived from it are stored, so
// that a MAC read later gives the stable values.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"

class SPUserInfo : public NSObject {
    QD_CLASS(SPUserInfo, NSObject)
public:
    // Where the random key is kept in the keychain.
    static constexpr const char* kRandomKeyAccount = "randomKey";
    static constexpr const char* kKeychainService = "SPForQuenda";
    static constexpr const char* kKitVersion = "3.0.0";

    // The one instance of the process.
    static std::shared_ptr<SPUserInfo> share();

    // Forgets the terminal id and the random key (the service declared them invalid).
    void refreshTidAndKey();

    // The stored terminal id, or "".
    std::string tid();
    // Keeps the terminal id the service handed out, saved to the disk at once; the
    // id already stored causes no write.
    void updateTid(const std::string& tid);
    // The stored random key, or ten new random digits, stored first.
    std::string randomKey();
    // The stored MAC text, or the primary interface's hardware address
    // ("AA:BB:CC:DD:EE:FF"), stored first; nothing when it cannot be read.
    std::optional<std::string> macValue();
    // "Pvx/3.0.0 (iOS <version>;Darwin 10.0.0d3;<locale>;https;<w>*<h>;14;wifi|wwan;-1;-1)".
    std::string useragent();
    // The model name for the hardware model identifier (see the table in the .cpp);
    // an identifier the table does not know is stored and sent as it is.
    std::string deviceInfo();
    std::string iOSVersion();
    std::string spVersion() { return kKitVersion; }
    // The hardware model identifier ("iPad2,5").
    std::string getPlatform();
    // The stored "udid", or the MD5 of the MAC text followed by the bundle identifier.
    std::string uniqueDeviceIdentifier();
    // The first 15 characters of the device hash.
    std::string imei();
    // The device hash from character 25 on (7 characters).
    std::string imsi();

    // 32 lower-case hexadecimal digits of the MD5 of the text's UTF-8 bytes;
    // nothing for nothing or an empty text.
    static std::optional<std::string> stringFromMD5(const std::optional<std::string>& text);

private:
    SPUserInfo() = default;

    // The device hash and whether it rests on a real MAC text (and may be stored).
    std::pair<std::string, bool> deviceHash();
    // A stored text, or the derived one (stored when it is stable).
    std::string storedOrDerived(const std::string& key, size_t from, size_t count);
};
