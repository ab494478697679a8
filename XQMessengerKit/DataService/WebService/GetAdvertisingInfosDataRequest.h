// Fetches the promotion pictures (the caller's parameters).
// Nothing in the application sends it today; its answer gets the base handling only.
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class GetAdvertisingInfosDataRequest : public ASIBaseDataRequest {
    QD_CLASS(GetAdvertisingInfosDataRequest, ASIBaseDataRequest)
public:
    static constexpr const char* kPath = "/api/promo/flipAdv.json?";

    GetAdvertisingInfosDataRequest() = default;
    ITT_DATA_REQUEST_FACTORIES(GetAdvertisingInfosDataRequest)

    int getRequestMethod() const override { return kRequestMethodGet; }
    std::string getRequestUrl() const override { return getRequestHost() + kPath; }
};
