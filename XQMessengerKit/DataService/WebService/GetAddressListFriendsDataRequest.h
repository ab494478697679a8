// Fetches which people of the address book use the mobile messaging site (the
// caller's parameters). Nothing in the application sends it today.
//
// A successful answer's "data" is an object of lists of people: each person with a
// "user_id" is written to its Person row (made with addPerson when missing) with
// "qv_friend" 1, gets its search fields and profileHasUpdated; the rows that were
// no friends before are listed in resultDic["newMembers"]; the store is saved. An
// answer of the wrong form is logged ("GetAddressListFriendsDataRequest processed
// exception:%@").
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class GetAddressListFriendsDataRequest : public ASIBaseDataRequest {
    QD_CLASS(GetAddressListFriendsDataRequest, ASIBaseDataRequest)
public:
    static constexpr const char* kPath = "/api/v2/contacts/activated.json?chatto=true&";

    GetAddressListFriendsDataRequest() = default;
    ITT_DATA_REQUEST_FACTORIES(GetAddressListFriendsDataRequest)

    int getRequestMethod() const override { return kRequestMethodGet; }
    std::string getRequestUrl() const override { return getRequestHost() + kPath; }
    void processResult() override;
};
