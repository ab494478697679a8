/*
 * Keeps the push key in a per-launch memory copy backed by the user defaults, together with the
 * app version it was stored for. getPushkey fills the copy from the defaults on first need.
 * getPushkeyFromHttp asks the gateway only when the stored version is not the running one. A valid
 * answer is written to memory and disk together. A device-id refusal drops the stored device id
 * and, up to a per-launch limit, asks for a new one.
 */
#include "KapiPushkeyRequest.h"

#include "KapiDeviceIdRequest.h"
#include "QDLaunchValues.h"
#include "QDVersionedDefaults.h"
#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSUserDefaults.h"

QD_IMPLEMENT_CLASS(KapiPushkeyRequest)

namespace {

// Rebuilt with each launch generation by QDLaunchValues, so both the memory copy and the retry
// counter start empty again.
struct PushKeyValues {
    std::optional<std::string> pushKey;  // as read or received
    int deviceIdRetries = 0;
};

QDLaunchValues<PushKeyValues>& pushKeyValues() {
    static QDLaunchValues<PushKeyValues> v;
    return v;
}

// The length as NSString counts it must be exactly kPushKeyLength (8); any other length, or
// nothing, is no key.
bool validPushKey(const std::optional<std::string>& key) {
    return key && NSString::length(*key) == KapiPushkeyRequest::kPushKeyLength;
}

}  // namespace

std::optional<std::string> KapiPushkeyRequest::getPushkey() {
    auto key = pushKeyValues().with([](PushKeyValues& v) {
        // Only an empty copy reads the defaults. A key found there stays in memory even if it
        // fails the length test, while absence leaves the copy empty, so a later call reads again.
        if (!v.pushKey) v.pushKey = NSUserDefaults::standardUserDefaults()->stringForKey(kPushKeyKey);
        return v.pushKey;
    });
    // Validation runs on every answer, so a bad key in memory is never returned.
    return validPushKey(key) ? key : std::nullopt;
}

std::optional<std::string> KapiPushkeyRequest::getPushkeyForCurrentVersion() {
    // The version check always reads the defaults, while the key itself may come from memory.
    return QDVersionedDefaults::isForCurrentVersion(kPushKeyVersionKey) ? getPushkey() : std::nullopt;
}

void KapiPushkeyRequest::setPushKeyForCurrentVersion(const std::string& pushKey) {
    // Memory is written first so getPushkey answers the new key at once; then the key goes to disk
    // with the current version.
    pushKeyValues().with([&](PushKeyValues& v) { v.pushKey = pushKey; });
    QDVersionedDefaults::storeForCurrentVersion(pushKey, kPushKeyKey, kPushKeyVersionKey);
}

int KapiPushkeyRequest::deviceIdRetries() {
    return pushKeyValues().with([](PushKeyValues& v) { return v.deviceIdRetries; });
}

void KapiPushkeyRequest::getPushkeyFromHttp() {
    // A valid key stored for this version makes the call a no-op; updatePushkeyFromHttp asks
    // regardless.
    if (getPushkeyForCurrentVersion()) return;
    updatePushkeyFromHttp();
}

void KapiPushkeyRequest::updatePushkeyFromHttp() {
    auto request = KAPIRequest::requestWithMethod(kRegisterMethod);
    request->addVoxParam(Value("1.0"), "v");
    auto bundle = NSBundle::mainBundle();
    auto deviceId = KapiDeviceIdRequest::getDeviceId();
    // Sent as an empty value when no device id is stored yet.
    request->addParam(deviceId ? Value(*deviceId) : Value(), "deviceId");
    request->addParam(Value(VOX::getAppVersion()), "appVersion");
    request->addParam(bundle && bundle->bundleIdentifier() ? Value(*bundle->bundleIdentifier()) : Value(), "appInfo");
    auto self = this->self<KapiPushkeyRequest>();  // alive until the answer
    request->setSuccessBlock([self](const std::shared_ptr<VOXRequest>& r) {
        Value key = r->responseJSON()["push_key"];
        // A missing, non-text or wrong-length push_key is dropped silently, and nothing is
        // retried.
        if (key.isString() && validPushKey(key.stringValue())) setPushKeyForCurrentVersion(key.stringValue());
    });
    request->setFailBlock([self](const std::shared_ptr<VOXRequest>& r) {
        auto error = r->responseError();
        // Only the invalid-device-id code is handled; every other failure ends here.
        if (!error || error->code() != std::optional<std::string>(kInvalidDeviceIdCode)) return;
        // The stored device id is removed even when the retry budget is already spent.
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(KapiDeviceIdRequest::kDeviceIdKey);
        bool retry = pushKeyValues().with([](PushKeyValues& v) {
            // With kMaxDeviceIdRetries at 3, the first three refusals in a launch each fetch a new
            // id; the fourth only removes the stored one.
            if (v.deviceIdRetries >= kMaxDeviceIdRetries) return false;
            ++v.deviceIdRetries;
            return true;
        });
        if (retry) self->getDeviceIdFromHttp();
    });
    request->sendRequest();
}

// Always asks the gateway through updateDeviceIdFromHttp, whatever device id is stored.
void KapiPushkeyRequest::getDeviceIdFromHttp() { std::make_shared<KapiDeviceIdRequest>()->updateDeviceIdFromHttp(); }
