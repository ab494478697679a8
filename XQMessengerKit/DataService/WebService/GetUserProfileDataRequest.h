// Fetches a mobile-site profile: the own one (no parameters) or a user's ("uid").
// The messaging client sends it after login; adding a contact sends it too.
//
// A successful answer's "data" is written to the store:
//   - no "user_id": the store is only saved;
//   - the own id: the UserInfo row (made when missing), mirrored into the own
//     Person row; "UserIdentityflag_<id>" := "userIdentity"; a non-empty
//     "settingValues" becomes "UserSettingInfo" with "UserSettingSyncFlag"; the
//     remembered login user's avatar is updated; "kNotificationUserInfoDidUpdate"
//     is posted once;
//   - another id: its Person row (made when missing) through ProfileRows.
// The row is put into resultDic under kQueryKeyPersonInfo. An answer of the wrong
// form is logged ("GetUserProfileDataRequest processed exception:%@").
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class GetUserProfileDataRequest : public ASIBaseDataRequest {
    QD_CLASS(GetUserProfileDataRequest, ASIBaseDataRequest)
public:
    static constexpr const char* kPath = "/api/v2/account/profile.json?_input_charset=utf-8&";

    GetUserProfileDataRequest() = default;
    ITT_DATA_REQUEST_FACTORIES(GetUserProfileDataRequest)

    int getRequestMethod() const override { return kRequestMethodGet; }
    std::string getRequestUrl() const override { return getRequestHost() + kPath; }
    void processResult() override;

private:
    void storeOwnProfile(const std::string& userId, const Value& data, const Value& profile);
    void storeContactProfile(const std::string& userId, const Value& profile);
};
