// The entry point of the device's identities and push registration. The start-up
// calls registerPush (device id, then push key and push token) and hands over the
// system's push token; login and logout bind the device to the user name; every
// gateway request takes its "deviceId" from getDeviceID (installServiceHooks).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/NSError.h"

class QDPushCenter : public NSObject {
    QD_CLASS(QDPushCenter, NSObject)
public:
    static std::shared_ptr<QDPushCenter> sharePushCenter();

    // The device-id flow, which leads to the push key and the system push registration.
    void registerPush();
    // Binds the device to a user name, or unbinds it with nothing.
    void updatePushDeviceWithUserName(const std::optional<std::string>& userName);
    // The stored 40-character device id, or nothing; never asks a server.
    std::optional<std::string> getDeviceID() const;
    // Uploads the token received before again, or asks the system for one (badge,
    // sound and alert).
    void fetchPushToken();
    // Keeps the token (lower-case hexadecimal text) and uploads it with the device
    // environment (model, system name and version written one after the other).
    void receivePushTokenFromApple(const std::string& token);
    std::optional<std::string> pushToken() const;
    void setFirstRun(bool firstRun) {}
    void receivePushTokenFromAppleWithError(const std::shared_ptr<NSError>& error) {}

    // Installs into the service client: the push device id, the hardware identifier,
    // the device-id fetch and the device update that login and logout ask for.
    static void installServiceHooks();
};
