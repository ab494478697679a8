// Stores the push device token on the server (the caller's parameters).
// Nothing in the application sends it today; its answer gets the base handling only.
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class DeviceTokenDataRequest : public ASIBaseDataRequest {
    QD_CLASS(DeviceTokenDataRequest, ASIBaseDataRequest)
public:
    static constexpr const char* kPath = "/api/v2/account/device_token.json?PUT=true&";

    DeviceTokenDataRequest() = default;
    ITT_DATA_REQUEST_FACTORIES(DeviceTokenDataRequest)

    int getRequestMethod() const override { return kRequestMethodGet; }
    std::string getRequestUrl() const override { return getRequestHost() + kPath; }
};
