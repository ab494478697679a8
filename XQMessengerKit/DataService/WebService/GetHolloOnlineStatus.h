// Asks the online-status page about marketplace users (the caller's parameters).
// The page answers no JSON (isJsonResult), so the base handling reports its
// answers as unreadable. Nothing in the application sends it today.
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class GetHolloOnlineStatus : public ASIBaseDataRequest {
    QD_CLASS(GetHolloOnlineStatus, ASIBaseDataRequest)
public:
    GetHolloOnlineStatus() = default;
    ITT_DATA_REQUEST_FACTORIES(GetHolloOnlineStatus)

    int getRequestMethod() const override { return kRequestMethodGet; }
    // The status page with its fixed query.
    std::string getRequestHost() const override;
    std::string getRequestUrl() const override { return getRequestHost(); }
    bool isJsonResult() const { return false; }
};
