// Registers a mobile-site user (the caller's parameters).
// Nothing in the application sends it today; its answer gets the base handling only.
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class RegisterUserRequest : public ASIBaseDataRequest {
    QD_CLASS(RegisterUserRequest, ASIBaseDataRequest)
public:
    static constexpr const char* kPath = "/api/v2/users.json?";

    RegisterUserRequest() = default;
    ITT_DATA_REQUEST_FACTORIES(RegisterUserRequest)

    int getRequestMethod() const override { return kRequestMethodPost; }
    std::string getRequestUrl() const override { return getRequestHost() + kPath; }
};
