// Changes fields of the user's profile (the caller's parameters).
// Nothing in the application sends it today; its answer gets the base handling only.
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class UpdateUserProfileDataRequest : public ASIBaseDataRequest {
    QD_CLASS(UpdateUserProfileDataRequest, ASIBaseDataRequest)
public:
    static constexpr const char* kPath = "/api/v2/account/profile.json?PUT=true&";

    UpdateUserProfileDataRequest() = default;
    ITT_DATA_REQUEST_FACTORIES(UpdateUserProfileDataRequest)

    int getRequestMethod() const override { return kRequestMethodGet; }
    std::string getRequestUrl() const override { return getRequestHost() + kPath; }
};
