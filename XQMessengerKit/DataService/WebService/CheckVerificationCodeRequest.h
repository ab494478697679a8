// Checks a verification code (the caller's parameters).
// Nothing in the application sends it today; its answer gets the base handling only.
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class CheckVerificationCodeRequest : public ASIBaseDataRequest {
    QD_CLASS(CheckVerificationCodeRequest, ASIBaseDataRequest)
public:
    static constexpr const char* kPath = "/api/v2/users/phone_no.json?";

    CheckVerificationCodeRequest() = default;
    ITT_DATA_REQUEST_FACTORIES(CheckVerificationCodeRequest)

    int getRequestMethod() const override { return kRequestMethodGet; }
    std::string getRequestUrl() const override { return getRequestHost() + kPath; }
};
