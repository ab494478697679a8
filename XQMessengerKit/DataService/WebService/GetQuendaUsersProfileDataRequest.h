// Fetches the profiles of several marketplace users: "qd_ids" is the ids, each followed
// by ",". Adding a marketplace contact sends it.
// A successful answer goes, as a copy, to the messaging client's
// updateLocalQVPersonsInfosWithData (WebServiceCollaborators), which stores the rows on
// its work thread.
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class GetQuendaUsersProfileDataRequest : public ASIBaseDataRequest {
    QD_CLASS(GetQuendaUsersProfileDataRequest, ASIBaseDataRequest)
public:
    static constexpr const char* kPath = "/api/v2/users/quenda/profiles.json?_input_charset=utf-8&";

    GetQuendaUsersProfileDataRequest() = default;
    ITT_DATA_REQUEST_FACTORIES(GetQuendaUsersProfileDataRequest)

    int getRequestMethod() const override { return kRequestMethodPost; }
    std::string getRequestUrl() const override { return getRequestHost() + kPath; }
    void processResult() override;
};
