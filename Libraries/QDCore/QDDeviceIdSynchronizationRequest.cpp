/*
 * Uploads the system push token to the gateway. It sends the token with the stored device id, app
 * name, version, user nick, enabled types and hardware identifier. The only failure it answers is
 * the unknown-device code, by fetching a new device id.
 */
#include "QDDeviceIdSynchronizationRequest.h"

#include "KapiDeviceIdRequest.h"
#include "UIDevice+IdentifierAddition.h"
#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/VOX.h"

void QDDeviceIdSynchronizationRequest::registerPushNotificationSystemEnvironment(
    const std::string& token, const std::optional<std::string>& systemEnvironment) {
    auto request = KAPIRequest::requestWithMethod(kSynchronizeMethod);
    // Sent whether or not a user is logged in.
    request->setNeedsUserSession(false);
    request->addVoxParam(Value("1.0"), "v");
    auto deviceId = KapiDeviceIdRequest::getDeviceId();
    // An empty value goes out when no device id is stored yet.
    request->addParam(deviceId ? Value(*deviceId) : Value(), "deviceId");
    request->addParam(Value(token), "device_token");
    request->addParam(Value(kAppName), "app");
    // sysenv and qdnick are left out entirely when absent or empty, rather than sent blank.
    if (systemEnvironment) request->addParam(Value(*systemEnvironment), "sysenv");
    request->addParam(Value(VOX::getAppVersion()), "appver");
    if (std::string nick = VOX::userNick(); !nick.empty()) request->addParam(Value(nick), "qdnick");
    request->addParam(Value(kEnabledTypes), "enabled_types");
    // Without a hardware identifier, KapiDeviceIdRequest::kMissingIdentifier is sent in its place.
    request->addParam(Value(IdentifierAddition::uniqueGlobalDeviceIdentifier().value_or(KapiDeviceIdRequest::kMissingIdentifier)),
                      "udid");
    // Success needs nothing further.
    request->setSuccessBlock([](const std::shared_ptr<VOXRequest>&) {});
    request->setFailBlock([](const std::shared_ptr<VOXRequest>& r) {
        auto error = r->responseError();
        // Only kUnknownDeviceCode leads to a new device id; other failures are ignored.
        if (error && error->code() == std::optional<std::string>(kUnknownDeviceCode))
            std::make_shared<KapiDeviceIdRequest>()->updateDeviceIdFromHttp();
    });
    request->sendRequest();
}
