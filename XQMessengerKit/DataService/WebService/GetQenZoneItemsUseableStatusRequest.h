// Fetches which menu items of the marketplace's zone are usable; a successful answer's "data" is kept in
// the user defaults with the time it was fetched. It has no base address (the
// address is the path alone). Nothing in the application sends it today.
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class GetQenZoneItemsUseableStatusRequest : public ASIBaseDataRequest {
    QD_CLASS(GetQenZoneItemsUseableStatusRequest, ASIBaseDataRequest)
public:
    static constexpr const char* kPath = "/qenworld/menu.json?";

    GetQenZoneItemsUseableStatusRequest() = default;
    ITT_DATA_REQUEST_FACTORIES(GetQenZoneItemsUseableStatusRequest)

    int getRequestMethod() const override { return kRequestMethodGet; }
    std::string getRequestHost() const override { return {}; }
    std::string getRequestUrl() const override { return getRequestHost() + kPath; }
    void processResult() override;
};
