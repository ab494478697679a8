// Binds a phone number to the user (the caller's parameters).
// Nothing in the application sends it today; its answer gets the base handling only.
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class BindPhoneNumber : public ASIBaseDataRequest {
    QD_CLASS(BindPhoneNumber, ASIBaseDataRequest)
public:
    static constexpr const char* kPath = "/api/v2/users.json?";

    BindPhoneNumber() = default;
    ITT_DATA_REQUEST_FACTORIES(BindPhoneNumber)

    int getRequestMethod() const override { return kRequestMethodPost; }
    std::string getRequestUrl() const override { return getRequestHost() + kPath; }
};
