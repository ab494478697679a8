// Sends a feedback text (the caller's parameters).
// Nothing in the application sends it today; its answer gets the base handling only.
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class PostFeedbackDataRequest : public ASIBaseDataRequest {
    QD_CLASS(PostFeedbackDataRequest, ASIBaseDataRequest)
public:
    static constexpr const char* kPath = "/api/v2/misc/feedback.json?";

    PostFeedbackDataRequest() = default;
    ITT_DATA_REQUEST_FACTORIES(PostFeedbackDataRequest)

    int getRequestMethod() const override { return kRequestMethodPost; }
    std::string getRequestUrl() const override { return getRequestHost() + kPath; }
};
