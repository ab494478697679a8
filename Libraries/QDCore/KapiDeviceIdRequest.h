// The gateway device id: 40 characters, obtained once per application version
// ("kapi.sys.createDeviceId") and kept in the keychain (account and service
// "_QDSDK_DEVECEID_"), with the version it was obtained for in the user defaults.
// A stored id of another length counts as missing. Once the device id is known,
// the flow goes on to the push key and the push token.
//
// One object per flow; it keeps itself alive while its request is out. Runs on
// the main thread; the answers arrive there.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"

class KapiDeviceIdRequest : public NSObject {
    QD_CLASS(KapiDeviceIdRequest, NSObject)
public:
    static constexpr const char* kDeviceIdKey = "_QDSDK_DEVECEID_";
    static constexpr const char* kDeviceIdVersionKey = "_QDSDK_DEVECEID_VERSION_";
    static constexpr size_t kDeviceIdLength = 40;
    static constexpr const char* kCreateDeviceIdMethod = "kapi.sys.createDeviceId";
    // Sent in place of a hardware identifier the device cannot give.
    static constexpr const char* kMissingIdentifier = "1234567890";

    // The device id from memory, else from the keychain (then kept in memory); nothing
    // unless it has 40 characters.
    static std::optional<std::string> getDeviceId();
    // getDeviceId when it was obtained for the current application version.
    static std::optional<std::string> getDeviceIdForCurrentVersion();
    // Keeps the id in memory, in the keychain and (a copy) in the user defaults, with the version.
    static void setDeviceIdForCurrentVersion(const std::string& deviceId);

    // With a device id for this version: on to the push key and token; else asks the gateway.
    void getDeviceIdFromHttp();
    // Asks the gateway for a device id; a 40-character answer is kept and the flow goes on.
    void updateDeviceIdFromHttp();
    // The push-key flow, then the push token.
    void getPushKeyAndPushToken();

    std::string platform() const;
    // The display name of the machine ("iPad1,1" is "iPad").
    std::string platformString() const;
    static std::string platformStringForMachine(const std::string& machine);
    std::optional<std::string> macaddress() const;
};

// The new-device flag sent with a device-id request ("new_devices"): the start-up sets it.
void QDSetNewDeviceFlag(int flag);
int QDIsNewDevice();
