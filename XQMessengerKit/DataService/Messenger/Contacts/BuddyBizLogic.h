// The contact operations of the messaging protocol: fetching the friend lists of
// both sites, adding, answering, deleting and renaming contacts, and searching for
// people. Each operation packs one request record, sends it as an asynchronous
// call with a time-out of 5 s and hands the answer to a new BuddyAsyncCallback,
// which applies it to the store and tells the delegate ("ui", may be null).
// Operations start on the main thread; their results arrive there too.
//
// It also keeps a compact snapshot of the address book (phone -> mail + name,
// packed as the protocol's string map in the account environment) to tell whether
// the book changed.
//
// The messaging client installs two things: the core the calls go through
// (setNet; IosNet::sharedInstance() until then) and the contact-group request that
// asyncUpdateHolloContactListFromServer starts first (setHolloGroupInfoRequester;
// until then that step is skipped with a log line).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/NSObject.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyUIDelegate.h"

class IosNet;

class BuddyBizLogic : public NSObject {
    QD_CLASS(BuddyBizLogic, NSObject)
public:
    using UI = std::shared_ptr<BuddyUIDelegate>;
    // Asks the messaging client for the contact groups (its asyncGetHolloGroupInfo:)
    // with the stored group stamp.
    using HolloGroupInfoRequester = std::function<void(int32_t groupStamp)>;

    static constexpr uint32_t kCallTimeout = 5;
    static constexpr const char* kAlertTitle = "操作失败";
    static constexpr const char* kAlertButton = "确定";

    static std::shared_ptr<BuddyBizLogic> sharedInstance();

    // The core the calls go through (nullptr: IosNet::sharedInstance()).
    void setNet(std::shared_ptr<IosNet> net);
    std::shared_ptr<IosNet> net() const;
    void setHolloGroupInfoRequester(HolloGroupInfoRequester requester);

    // ---- Contact lists.
    // Sends the stored friend-list stamp and the local friend count.
    void asyncSyncBuddyListWithServer(UI ui);
    // Asks for the contact groups first, then the product-site list with its stored stamp. YES.
    bool asyncUpdateHolloContactListFromServer(UI ui);

    // ---- Adding, answering, deleting, renaming.
    void asyncAddBuddyAndNameAndUI(const std::string& userId, const std::string& name, UI ui);
    void asyncAddBuddyWithChatAndNameAndUI(const std::string& userId, const std::string& name, UI ui);
    void asyncAddBuddyWithMsgAndNameAndMsgAndUI(const std::string& userId, const std::string& name,
                                                const std::string& message, UI ui);
    // Answers someone's add request (type 0 is sent as flag 0, any other as 1); an id
    // longer than 64 bytes goes out empty.
    void asyncAddBuddyAckWithTypeWithMsgWithMyNameAndUI(const std::string& userId, int type,
                                                        const std::optional<std::string>& message,
                                                        const std::optional<std::string>& myName, UI ui);
    void asyncDelBuddysAndUI(const std::vector<std::string>& userIds, UI ui);
    void asyncModifyContactNicknameNewNameAndUI(const std::string& userId, const std::string& remark, UI ui);

    // ---- Searching (the answers' sequence ids serve cancelAsyncRequest).
    uint32_t asyncSearchFriendsWithTypeAndLongitudeAndLatitudeAndDelegate(int32_t type, double longitude,
                                                                          double latitude, UI ui);
    uint32_t asyncGetPotentialFriends(UI ui);
    uint32_t asyncGetNearbyPersonsAndLatitudeAndDelegate(double longitude, double latitude, UI ui);
    uint32_t asyncGetPersonsByClickAndLatitudeAndDelegate(double longitude, double latitude, UI ui);
    void clearLocationInfoWithDelegate(UI ui);
    // The call's callback is never invoked afterwards.
    void cancelAsyncRequest(uint32_t seqid);

    // ---- Error texts.
    static std::string getBuddyBizLogicErrorInfoString(int code);
    // An alert "操作失败" with the code's text and the one button "确定".
    static void showBuddyBizLogicErrorInfoByAlert(int code);

    // ---- Address-book snapshot. A person is a dictionary with "phone", "mail" and
    // "name"; people without "phone" are left out.
    void saveLocalAddressbook(const Value& people);
    // YES for nil; NO when no snapshot is stored or it does not read back.
    bool isSameWithSavedAddressbook(const Value& people);

private:
    uint32_t call(uint32_t cmdid, const std::string& body, UI ui);
    void addBuddy(const std::string& userId, const std::string& name, uint8_t addType, const std::string& message,
                  UI ui);

    mutable std::mutex mutex_;  // the two fields below
    std::shared_ptr<IosNet> net_;
    HolloGroupInfoRequester holloGroupInfoRequester_;
};
