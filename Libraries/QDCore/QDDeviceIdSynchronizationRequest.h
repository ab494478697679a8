// Uploads the system push token with the device environment
// ("kapi.push.device.synDeviceId", no user session needed).
#pragma once

#include <optional>
#include <string>

class QDDeviceIdSynchronizationRequest {
public:
    QDDeviceIdSynchronizationRequest() = delete;

    static constexpr const char* kSynchronizeMethod = "kapi.push.device.synDeviceId";
    static constexpr const char* kAppName = "quenda4iphone";
    static constexpr const char* kEnabledTypes = "5";
    // The gateway's answer when it does not know the device id: a new one is asked for.
    static constexpr const char* kUnknownDeviceCode = "-9";

    static void registerPushNotificationSystemEnvironment(const std::string& token,
                                                          const std::optional<std::string>& systemEnvironment);
};
