// Collects a reward of the reward game (the caller's parameters).
// Nothing in the application sends it today; its answer gets the base handling only.
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class DuvoreRovaFetchRewardRequest : public ASIBaseDataRequest {
    QD_CLASS(DuvoreRovaFetchRewardRequest, ASIBaseDataRequest)
public:
    static constexpr const char* kPath = "/duvorerova/fetch.json?";

    DuvoreRovaFetchRewardRequest() = default;
    ITT_DATA_REQUEST_FACTORIES(DuvoreRovaFetchRewardRequest)

    int getRequestMethod() const override { return kRequestMethodGet; }
    // No base address: the address is the path alone.
    std::string getRequestHost() const override { return {}; }
    std::string getRequestUrl() const override { return getRequestHost() + kPath; }
};
