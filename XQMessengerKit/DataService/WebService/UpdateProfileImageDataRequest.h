// Replaces the user's avatar; an image parameter goes as the part "image.jpg".
// Nothing in the application sends it today; its answer gets the base handling only.
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class UpdateProfileImageDataRequest : public ASIBaseDataRequest {
    QD_CLASS(UpdateProfileImageDataRequest, ASIBaseDataRequest)
public:
    static constexpr const char* kPath = "/api/v2/account/avatar.json?PUT=true&";

    UpdateProfileImageDataRequest() = default;
    ITT_DATA_REQUEST_FACTORIES(UpdateProfileImageDataRequest)

    int getRequestMethod() const override { return 2; }
    std::string getRequestUrl() const override { return getRequestHost() + kPath; }
};
