// Fetches the profiles of several mobile-site users: "uids" is the ids, each followed
// by ",". Adding a contact, the contact-list sync and room members send it.
// A successful answer goes, as a copy, to the messaging client's
// updateLocalPersonsInfosWithData (WebServiceCollaborators), which stores the rows on
// its work thread.
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class GetUsersProfileDataRequest : public ASIBaseDataRequest {
    QD_CLASS(GetUsersProfileDataRequest, ASIBaseDataRequest)
public:
    static constexpr const char* kPath = "/api/v2/users/profiles.json?_input_charset=utf-8&";

    GetUsersProfileDataRequest() = default;
    ITT_DATA_REQUEST_FACTORIES(GetUsersProfileDataRequest)

    int getRequestMethod() const override { return kRequestMethodPost; }
    std::string getRequestUrl() const override { return getRequestHost() + kPath; }
    void processResult() override;
};
