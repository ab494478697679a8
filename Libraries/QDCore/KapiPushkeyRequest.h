// The push key: 8 characters, obtained once per application version from the
// gateway ("kapi.push.device.register") and kept in the user defaults with the
// version. A stored key of another length counts as missing. When the gateway
// calls the device id invalid, a new device id is asked for, at most three times
// per launch.
#pragma once

#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"

class KapiPushkeyRequest : public NSObject {
    QD_CLASS(KapiPushkeyRequest, NSObject)
public:
    static constexpr const char* kPushKeyKey = "_QDSDK_PUSHKEY_";
    static constexpr const char* kPushKeyVersionKey = "_QDSDK_PUSHKEY_VERSION_";
    static constexpr size_t kPushKeyLength = 8;
    static constexpr const char* kRegisterMethod = "kapi.push.device.register";
    static constexpr const char* kInvalidDeviceIdCode = "ERROR_INVALID_DEVICE_ID";
    static constexpr int kMaxDeviceIdRetries = 3;

    // The key from memory, else from the user defaults (then kept in memory); nothing
    // unless it has 8 characters.
    static std::optional<std::string> getPushkey();
    static std::optional<std::string> getPushkeyForCurrentVersion();
    static void setPushKeyForCurrentVersion(const std::string& pushKey);
    // Device-id requests made after invalid-device-id answers in this launch.
    static int deviceIdRetries();

    // Nothing with a key for this version; else asks the gateway.
    void getPushkeyFromHttp();
    // Asks the gateway for a push key.
    void updatePushkeyFromHttp();
    // Asks the gateway for a new device id.
    void getDeviceIdFromHttp();
};
