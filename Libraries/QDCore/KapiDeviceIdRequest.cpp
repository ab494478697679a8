/*
 * Obtains and keeps the gateway device id. getDeviceId reads the id from the keychain on demand
 * into launch values that the static functions share. getDeviceIdFromHttp reuses an id stored for
 * the current version, or else sends the create request. A valid answer is stored in memory, in
 * the keychain and in the versioned defaults before the push-key request and the push-token fetch
 * start. The new-device flag, kept in the same shared values, is sent with each create request.
 */
#include "KapiDeviceIdRequest.h"

#include <map>

#include "KapiPushkeyRequest.h"
#include "QDLaunchValues.h"
#include "QDPushCenter.h"
#include "QDVersionedDefaults.h"
#include "UIDevice+IdentifierAddition.h"
#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Platform/Device/DeviceFacts.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Storage/Keychain.h"

QD_IMPLEMENT_CLASS(KapiDeviceIdRequest)

namespace {

struct DeviceIdValues {
    // Empty until the first read; whatever string the keychain gives, of any length, is cached
    // here, and its length is checked on each read.
    std::optional<std::string> deviceId;  // as read or received
    int newDeviceFlag = 0;
};

QDLaunchValues<DeviceIdValues>& deviceIdValues() {
    static QDLaunchValues<DeviceIdValues> v;
    return v;
}

bool validDeviceId(const std::optional<std::string>& id) {
    // The length is measured with NSString::length rather than std::string::size, and it must
    // equal kDeviceIdLength exactly.
    return id && NSString::length(*id) == KapiDeviceIdRequest::kDeviceIdLength;
}

}  // namespace

void QDSetNewDeviceFlag(int flag) {
    deviceIdValues().with([&](DeviceIdValues& v) { v.newDeviceFlag = flag; });
}

int QDIsNewDevice() {
    return deviceIdValues().with([](DeviceIdValues& v) { return v.newDeviceFlag; });
}

std::optional<std::string> KapiDeviceIdRequest::getDeviceId() {
    auto id = deviceIdValues().with([](DeviceIdValues& v) {
        // The keychain is read only while nothing is cached. An absent entry is therefore looked
        // up again on every call, while a cached id of the wrong length keeps answering nothing.
        if (!v.deviceId) v.deviceId = Keychain::passwordForAccountService(kDeviceIdKey, kDeviceIdKey);
        return v.deviceId;
    });
    return validDeviceId(id) ? id : std::nullopt;
}

std::optional<std::string> KapiDeviceIdRequest::getDeviceIdForCurrentVersion() {
    return QDVersionedDefaults::isForCurrentVersion(kDeviceIdVersionKey) ? getDeviceId() : std::nullopt;
}

void KapiDeviceIdRequest::setDeviceIdForCurrentVersion(const std::string& deviceId) {
    deviceIdValues().with([&](DeviceIdValues& v) { v.deviceId = deviceId; });
    // Memory is updated first, so getDeviceId answers the new id even before the keychain and
    // defaults are written.
    Keychain::setPasswordForAccountService(deviceId, kDeviceIdKey, kDeviceIdKey);
    QDVersionedDefaults::storeForCurrentVersion(deviceId, kDeviceIdKey, kDeviceIdVersionKey);
}

void KapiDeviceIdRequest::getDeviceIdFromHttp() {
    // An id stored for an earlier application version is not reused here; updateDeviceIdFromHttp
    // sends it along instead.
    if (getDeviceIdForCurrentVersion()) {
        getPushKeyAndPushToken();
        return;
    }
    updateDeviceIdFromHttp();
}

void KapiDeviceIdRequest::updateDeviceIdFromHttp() {
    auto request = KAPIRequest::requestWithMethod(kCreateDeviceIdMethod);
    request->addVoxParam(Value("1.0"), "v");
    // After an application update the previous id travels along.
    if (auto current = getDeviceId()) request->addVoxParam(Value(*current), "device_id");
    request->addParam(Value("apple"), "c0");
    request->addParam(Value(platformString()), "c1");
    // When a hardware identifier is missing, the parameter is still sent: c2 gets
    // kMissingIdentifier and c4 gets an empty string.
    request->addParam(Value(IdentifierAddition::uniqueGlobalDeviceIdentifier().value_or(kMissingIdentifier)), "c2");
    request->addParam(Value(KAPIRequest::kIMSI), "c3");
    request->addParam(Value(macaddress().value_or("")), "c4");
    request->addParam(Value("CPUID"), "c5");
    request->addParam(Value("SDCARDID"), "c6");
    request->addParam(Value(QDIsNewDevice() ? "1" : "0"), "new_devices");
    // Both blocks capture a shared pointer to this object, so the flow stays alive while the
    // request is out even if the caller keeps no reference.
    auto self = this->self<KapiDeviceIdRequest>();  // alive until the answer
    request->setSuccessBlock([self](const std::shared_ptr<VOXRequest>& r) {
        Value id = r->responseJSON()["device_id"];
        // An answer whose device_id is not a 40-character string ends the flow: nothing is stored
        // and no push step starts. The fail block likewise does nothing.
        if (!id.isString() || !validDeviceId(id.stringValue())) return;
        setDeviceIdForCurrentVersion(id.stringValue());
        self->getPushKeyAndPushToken();
    });
    request->setFailBlock([self](const std::shared_ptr<VOXRequest>&) {});
    request->sendRequest();
}

void KapiDeviceIdRequest::getPushKeyAndPushToken() {
    std::make_shared<KapiPushkeyRequest>()->getPushkeyFromHttp();
    QDPushCenter::sharePushCenter()->fetchPushToken();
}

std::string KapiDeviceIdRequest::platform() const { return DeviceFacts::machine(); }

std::string KapiDeviceIdRequest::platformString() const { return platformStringForMachine(platform()); }

// A machine string not in the table is returned unchanged, so an unlisted model shows its raw
// identifier.
std::string KapiDeviceIdRequest::platformStringForMachine(const std::string& machine) {
    static const std::map<std::string, std::string> names = {
        {"iPhone1,1", "iPhone 1G"},     {"iPhone1,2", "iPhone 3G"},     {"iPhone2,1", "iPhone 3GS"},
        {"iPhone3,1", "iPhone 4"},      {"iPod1,1", "iPod Touch 1G"},   {"iPod2,1", "iPod Touch 2G"},
        {"iPod3,1", "iPod Touch 3G"},   {"iPod4,1", "iPod Touch 4G"},   {"iPad1,1", "iPad"},
        {"i386", "iPhone Simulator"},   {"x86_64", "iPhone Simulator"},
    };
    auto it = names.find(machine);
    return it == names.end() ? machine : it->second;
}

std::optional<std::string> KapiDeviceIdRequest::macaddress() const { return IdentifierAddition::macaddress(); }
