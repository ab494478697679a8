// Binds the device to the logged-in user name for push messages
// ("kapi.push.device.update"), or unbinds it with no name. A name already bound
// is not sent again. Without a push key or a device id, the missing one is
// fetched instead and nothing is bound this time.
#pragma once

#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"

class KapiPushdeviceUpdateRequest : public NSObject {
    QD_CLASS(KapiPushdeviceUpdateRequest, NSObject)
public:
    static constexpr const char* kUserNameKey = "_QDSDK_USERNAME_";
    static constexpr const char* kUpdateMethod = "kapi.push.device.update";
    static constexpr const char* kInvalidPushKeyCode = "ERROR_INVALID_PUSH_KEY";
    static constexpr const char* kDeviceNotFoundCode = "ERROR_DEVICE_NOT_FOUND";
    static constexpr const char* kInvalidDeviceIdCode = "ERROR_INVALID_DEVICE_ID";

    const std::optional<std::string>& userName() const { return userName_; }
    void setUserName(std::optional<std::string> name) { userName_ = std::move(name); }
    // The name last bound ("_QDSDK_USERNAME_"), nothing when none or empty.
    std::optional<std::string> getLastUserName() const;

    void updatePushDeviceByUserName(const std::optional<std::string>& name);

    // The lower-case hexadecimal MD5 of app key, device id and push key written one after the other.
    static std::string pushToken(const std::string& appKey, const std::string& deviceId, const std::string& pushKey);

private:
    std::optional<std::string> userName_;
};
