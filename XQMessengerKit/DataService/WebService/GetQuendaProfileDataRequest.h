// Fetches a marketplace profile: "qd_id" is "vovudura" followed by the user's id
// without site. The messaging client sends it after login.
//
// A successful answer's "data" with a "qd_id" that contains "vovudura": for the
// own user the UserInfo row's "avatarQV" (the default marketplace avatar when the
// answer has none); for another user its QVPerson row (made when missing) through
// ProfileRows, put into resultDic under kQueryKeyPersonInfo; then the store is
// saved. Any other "qd_id" changes nothing. An answer of the wrong form is logged
// ("GetQuendaProfileDataRequest processed exception:%@").
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class GetQuendaProfileDataRequest : public ASIBaseDataRequest {
    QD_CLASS(GetQuendaProfileDataRequest, ASIBaseDataRequest)
public:
    static constexpr const char* kPath = "/api/v2/users/quenda/profile.json?_input_charset=utf-8&";
    static constexpr const char* kProductSitePrefix = "vovudura";

    GetQuendaProfileDataRequest() = default;
    ITT_DATA_REQUEST_FACTORIES(GetQuendaProfileDataRequest)

    int getRequestMethod() const override { return kRequestMethodGet; }
    std::string getRequestUrl() const override { return getRequestHost() + kPath; }
    void processResult() override;
};
