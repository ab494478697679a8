// Asks for a verification code for a phone number (the caller's parameters).
// Nothing in the application sends it today; its answer gets the base handling only.
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class GetVerificationCodeRequest : public ASIBaseDataRequest {
    QD_CLASS(GetVerificationCodeRequest, ASIBaseDataRequest)
public:
    static constexpr const char* kPath = "/api/v2/users/phone_no.json?";

    GetVerificationCodeRequest() = default;
    ITT_DATA_REQUEST_FACTORIES(GetVerificationCodeRequest)

    int getRequestMethod() const override { return kRequestMethodGet; }
    std::string getRequestUrl() const override { return getRequestHost() + kPath; }
};
