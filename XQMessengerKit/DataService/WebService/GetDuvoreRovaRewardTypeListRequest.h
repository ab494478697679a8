// Fetches the reward types of the reward game; a successful answer's "data" is kept in
// the user defaults with the time it was fetched. It has no base address (the
// address is the path alone). Nothing in the application sends it today.
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class GetDuvoreRovaRewardTypeListRequest : public ASIBaseDataRequest {
    QD_CLASS(GetDuvoreRovaRewardTypeListRequest, ASIBaseDataRequest)
public:
    static constexpr const char* kPath = "/duvorerova/typeList.json?";

    GetDuvoreRovaRewardTypeListRequest() = default;
    ITT_DATA_REQUEST_FACTORIES(GetDuvoreRovaRewardTypeListRequest)

    int getRequestMethod() const override { return kRequestMethodGet; }
    std::string getRequestHost() const override { return {}; }
    std::string getRequestUrl() const override { return getRequestHost() + kPath; }
    void processResult() override;
};
