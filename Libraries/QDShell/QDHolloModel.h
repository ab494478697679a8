// The app user's messaging contacts through the mobile API gateway (not the messaging
// connection): the gateway's messaging login, the contact groups, the friends of a group
// and friend search. Each call sends its own gateway request at once with the model as
// delegate; the model delegates hear of every start, answer and failure.
//
// requestingInfo describes the request that last started ("method" alone) or answered or
// failed ("method" plus the request's business parameters). A friend list is stored
// under the group id it was asked for, so an empty answer empties that group. Failures
// keep the data as it was. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDShell/QDKapiQVContact.h"
#include "Libraries/QDShell/QDKapiQVGroup.h"

class KAPIRequest;

class QDHolloModel : public QDSDKRequestModel {
    QD_CLASS(QDHolloModel, QDSDKRequestModel)
public:
    static constexpr const char* kLoginMethod = "kapi.qv.login";
    static constexpr const char* kGroupListMethod = "kapi.qv.getGroupList";
    static constexpr const char* kFriendListMethod = "kapi.qv.getFriendList";
    static constexpr const char* kSearchFriendMethod = "kapi.qv.searchFriend";

    using ContactList = std::vector<std::shared_ptr<QDKapiQVContact>>;

    QDHolloModel() = default;
    ~QDHolloModel() override;

    // "kapi.qv.login" with "force" "true".
    void login();
    // Forgets the login, the groups and every friend list.
    void forceLogout();
    // Forgets the groups and every friend list, then asks for the groups.
    void getGroupList();
    // "groupId" in decimal, "onlyOnline" "true" or "false".
    void getFriendListWithGroupIdIsOnlyOnline(int64_t groupId, bool onlyOnline);
    void getFriendListWithGroupId(int64_t groupId) { getFriendListWithGroupIdIsOnlyOnline(groupId, false); }
    // Ignored for an empty or missing key; otherwise remembers it and searches.
    void searchFriendWithKey(const std::optional<std::string>& key);
    // Forgets the key and the result of the last search.
    void resetFriendSearch();

    void requestDidStartLoad(const std::shared_ptr<NSObject>& request) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;
    void requestDidLoadFailed(const std::shared_ptr<NSObject>& request) override;

    bool hasLoggedIn() const { return hasLoggedIn_; }
    const std::vector<std::shared_ptr<QDKapiQVGroup>>& groupList() const { return groupList_; }
    // Group id -> the friends loaded for it.
    const std::map<std::string, ContactList>& friendListDictionary() const { return friendListDictionary_; }
    const std::optional<std::string>& searchedKey() const { return searchedKey_; }
    const ContactList& searchedFriendList() const { return searchedFriendList_; }
    const Dictionary& requestingInfo() const { return requestingInfo_; }

private:
    void sendGatewayRequest(const std::string& method, const Dictionary& parameters);
    // "method" and, when asked, the request's business parameters.
    void recordRequestingInfo(const std::shared_ptr<NSObject>& request, bool withParameters);
    void forgetRequest(const std::shared_ptr<NSObject>& request);

    bool hasLoggedIn_ = false;
    std::vector<std::shared_ptr<QDKapiQVGroup>> groupList_;
    std::map<std::string, ContactList> friendListDictionary_;
    std::optional<std::string> searchedKey_;
    ContactList searchedFriendList_;
    Dictionary requestingInfo_;
    std::vector<std::shared_ptr<KAPIRequest>> requests_;  // in flight
};
