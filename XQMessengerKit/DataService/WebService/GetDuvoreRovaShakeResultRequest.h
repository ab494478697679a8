// Asks for the result of a shake of the reward game (the caller's parameters).
// Nothing in the application sends it today; its answer gets the base handling only.
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class GetDuvoreRovaShakeResultRequest : public ASIBaseDataRequest {
    QD_CLASS(GetDuvoreRovaShakeResultRequest, ASIBaseDataRequest)
public:
    static constexpr const char* kPath = "/duvorerova/shake.json?";

    GetDuvoreRovaShakeResultRequest() = default;
    ITT_DATA_REQUEST_FACTORIES(GetDuvoreRovaShakeResultRequest)

    int getRequestMethod() const override { return kRequestMethodGet; }
    // No base address: the address is the path alone.
    std::string getRequestHost() const override { return {}; }
    std::string getRequestUrl() const override { return getRequestHost() + kPath; }
};
