/*
 * Binds the device to a user name on the gateway, or unbinds it with no name. A call is skipped
 * when the name equals the stored last name. Otherwise it needs both the stored push key and the
 * stored device id. If either is missing, it starts that fetch and stops. Else it sends the update
 * with a token made from the app key, device id and push key. Success records the name or clears
 * it; a push-key or device-id error drops that stored value and asks the gateway for a new one.
 */
#include "KapiPushdeviceUpdateRequest.h"

#include "KapiDeviceIdRequest.h"
#include "KapiPushkeyRequest.h"
#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSUserDefaults.h"

QD_IMPLEMENT_CLASS(KapiPushdeviceUpdateRequest)

std::optional<std::string> KapiPushdeviceUpdateRequest::getLastUserName() const {
    auto name = NSUserDefaults::standardUserDefaults()->stringForKey(kUserNameKey);
    // An empty stored name counts as none, so the next call with any name is sent.
    return name && !name->empty() ? name : std::nullopt;
}

std::string KapiPushdeviceUpdateRequest::pushToken(const std::string& appKey, const std::string& deviceId,
                                                   const std::string& pushKey) {
    return Digest::md5Hex(appKey + deviceId + pushKey);
}

void KapiPushdeviceUpdateRequest::updatePushDeviceByUserName(const std::optional<std::string>& name) {
    // Only a present name can be skipped: passing nothing (unbinding) always goes on to the
    // gateway.
    if (name && name == getLastUserName()) return;
    // Set before the key checks so that the success block, which reads userName_, records this
    // call's name.
    userName_ = name;
    auto pushKey = KapiPushkeyRequest::getPushkey();
    // Returning here binds nothing: the fetch started below does not call back into this method,
    // so the caller must ask again once the key exists.
    if (!pushKey) {
        std::make_shared<KapiPushkeyRequest>()->updatePushkeyFromHttp();
        return;
    }
    auto deviceId = KapiDeviceIdRequest::getDeviceId();
    if (!deviceId) {
        std::make_shared<KapiDeviceIdRequest>()->getDeviceIdFromHttp();
        return;
    }

    auto request = KAPIRequest::requestWithMethod(kUpdateMethod);
    request->addVoxParam(Value("1.0"), "v");
    request->addVoxParam(Value(VOX::wapSID()), "sid");
    auto bundle = NSBundle::mainBundle();
    request->addParam(Value(*deviceId), "deviceId");
    request->addParam(Value(VOX::getAppVersion()), "appVersion");
    request->addParam(bundle && bundle->bundleIdentifier() ? Value(*bundle->bundleIdentifier()) : Value(), "appInfo");
    // The gateway checks this token; app key, device id and push key are joined with no separator
    // before hashing.
    request->addParam(Value(pushToken(VOX::appKey(), *deviceId, *pushKey)), "pushToken");
    // Both blocks hold this shared pointer, which keeps the object and its userName_ alive until
    // the answer arrives.
    auto self = this->self<KapiPushdeviceUpdateRequest>();  // alive until the answer
    request->setSuccessBlock([self](const std::shared_ptr<VOXRequest>&) {
        auto defaults = NSUserDefaults::standardUserDefaults();
        // Storing the name makes a later call with the same name a no-op; an unbinding removes it,
        // so the next bind is always sent.
        if (self->userName_ && !self->userName_->empty()) defaults->setObjectForKey(Value(*self->userName_), kUserNameKey);
        else defaults->removeObjectForKey(kUserNameKey);
        defaults->synchronize();
    });
    request->setFailBlock([self](const std::shared_ptr<VOXRequest>& r) {
        auto error = r->responseError();
        // An error without a code becomes empty text, which matches none of the codes below, so
        // nothing more is done.
        std::string code = error && error->code() ? *error->code() : std::string();
        auto defaults = NSUserDefaults::standardUserDefaults();
        // The stale key is removed from the defaults before the new fetch, so getPushkey no longer
        // finds it there.
        if (code == kInvalidPushKeyCode) {
            defaults->removeObjectForKey(KapiPushkeyRequest::kPushKeyKey);
            std::make_shared<KapiPushkeyRequest>()->updatePushkeyFromHttp();
        } else if (code == kDeviceNotFoundCode || code == kInvalidDeviceIdCode) {
            // The stored id is the one the gateway refused: ask for a new one, whatever is stored.
            defaults->removeObjectForKey(KapiDeviceIdRequest::kDeviceIdKey);
            std::make_shared<KapiDeviceIdRequest>()->updateDeviceIdFromHttp();
        }
    });
    request->sendRequest();
}
