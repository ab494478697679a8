/*
 * Ties the push pieces together. A device-id request starts registration, and a new
 * KapiPushdeviceUpdateRequest binds each user name. The system token is kept per launch and
 * uploaded through QDDeviceIdSynchronizationRequest. installServiceHooks routes the service
 * client's identity, fetch and update callbacks back through the shared center.
 */
#include "QDPushCenter.h"

#include "KapiDeviceIdRequest.h"
#include "KapiPushdeviceUpdateRequest.h"
#include "QDDeviceIdSynchronizationRequest.h"
#include "QDLaunchValues.h"
#include "UIDevice+IdentifierAddition.h"
#include "Libraries/QDSDK/Classes/QDSDKShellServices.h"
#include "Platform/Device/DeviceFacts.h"
#include "Platform/Device/PushRegistration.h"

QD_IMPLEMENT_CLASS(QDPushCenter)

namespace {

// Held in QDLaunchValues, so a new launch generation forgets the token and fetchPushToken asks the
// system again.
struct TokenValues {
    std::optional<std::string> token;
};

QDLaunchValues<TokenValues>& tokenValues() {
    static QDLaunchValues<TokenValues> v;
    return v;
}

}  // namespace

std::shared_ptr<QDPushCenter> QDPushCenter::sharePushCenter() {
    // Made once on the first call and kept for the rest of the process.
    static auto center = std::make_shared<QDPushCenter>();
    return center;
}

void QDPushCenter::registerPush() { std::make_shared<KapiDeviceIdRequest>()->getDeviceIdFromHttp(); }

void QDPushCenter::updatePushDeviceWithUserName(const std::optional<std::string>& userName) {
    // A fresh request object for each call, so each call carries its own userName_ into its answer
    // blocks.
    std::make_shared<KapiPushdeviceUpdateRequest>()->updatePushDeviceByUserName(userName);
}

std::optional<std::string> QDPushCenter::getDeviceID() const { return KapiDeviceIdRequest::getDeviceId(); }

void QDPushCenter::fetchPushToken() {
    // With a token already received in this launch, it is uploaded again without asking the
    // system.
    if (auto token = pushToken()) {
        receivePushTokenFromApple(*token);
        return;
    }
    PushRegistration::registerForRemoteNotificationTypes(UIRemoteNotificationTypeBadge | UIRemoteNotificationTypeSound |
                                                         UIRemoteNotificationTypeAlert);
}

void QDPushCenter::receivePushTokenFromApple(const std::string& token) {
    // Stored before the upload, so pushToken answers it even while the request is running.
    tokenValues().with([&](TokenValues& v) { v.token = token; });
    // Model, system name and version are joined with no separator into one text.
    std::string environment = DeviceFacts::model() + DeviceFacts::systemName() + DeviceFacts::systemVersion();
    QDDeviceIdSynchronizationRequest::registerPushNotificationSystemEnvironment(token, environment);
}

std::optional<std::string> QDPushCenter::pushToken() const {
    return tokenValues().with([](TokenValues& v) { return v.token; });
}

void QDPushCenter::installServiceHooks() {
    // Each hook looks up the shared center when it is called, not when it is installed.
    QDSDKShellServices::setPushDeviceIdSource([] { return sharePushCenter()->getDeviceID(); });
    QDSDKShellServices::setGlobalDeviceIdentifierSource([] { return IdentifierAddition::uniqueGlobalDeviceIdentifier(); });
    QDSDKShellServices::setDeviceIdFetcher([] { std::make_shared<KapiDeviceIdRequest>()->getDeviceIdFromHttp(); });
    QDSDKShellServices::setPushDeviceUpdater(
        [](const std::optional<std::string>& userName) { sharePushCenter()->updatePushDeviceWithUserName(userName); });
}
