/*
 * Builds contact requests for the IM server and hands them to the network layer; it also provides
 * error texts and an address-book snapshot. Every request goes through call(), which wraps the
 * caller's UI object in a BuddyAsyncCallback and starts an asynchronous call on the injected
 * IosNet, or on the shared one when none is set. The returned sequence id can be passed to
 * cancelAsyncRequest. The sync requests read their stamps from BuddyBizDB and BuddyBizHelper
 * before sending. The mutex guards only the injected network and the group-info requester. The
 * address-book pair stores a packed phone map and later compares a new book against it.
 */
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizLogic.h"

#include <map>

#include "Platform/UIKit/UIAlertView.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyAsyncCallback.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizDB.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"
#include "XQMessengerKit/DataService/Utility/Utils.h"
#include "XQMessengerKit/inet/IosNet.h"
#include "XQMessengerKit/inet/inetcore/CPackData.h"
#include "XQMessengerKit/inet/inetcore/ContactRecords.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"

QD_IMPLEMENT_CLASS(BuddyBizLogic)

namespace {

// Values sent as addType: a plain add, an add with a verification message, and an add started from
// a chat.
enum : uint8_t { kAddPlain = 0, kAddWithMessage = 1, kAddFromChat = 2 };
// searchType values for the single search request; the kinds that need no location send 0 for both
// coordinates.
enum : uint32_t { kSearchPotential = 0, kSearchNearby = 1, kSearchByClick = 2, kSearchClearLocation = 3 };

using AddressMap = std::map<std::string, std::string>;

// phone -> mail followed by name, for every person with a phone (the last one of
// a repeated phone wins).
AddressMap addressMapOf(const Value& people) {
    // A std::map orders its keys, so equal books give equal maps whatever the order of the people;
    // people without a phone are left out and their changes are not seen.
    AddressMap map;
    for (size_t i = 0; i < people.count(); ++i) {
        Value person = people[i];
        auto phone = person["phone"].asString();
        if (!phone) continue;
        // Mail and name are joined without a separator, so different pairs can give the same text:
        // "ab"+"c" and "a"+"bc" both give "abc".
        map[*phone] = person["mail"].asString().value_or("") + person["name"].asString().value_or("");
    }
    return map;
}

}  // namespace

std::shared_ptr<BuddyBizLogic> BuddyBizLogic::sharedInstance() {
    static const auto shared = std::make_shared<BuddyBizLogic>();  // made once, on first use
    return shared;
}

void BuddyBizLogic::setNet(std::shared_ptr<IosNet> net) {
    std::lock_guard lock(mutex_);
    // Setting null makes net() fall back to the shared IosNet again.
    net_ = std::move(net);
}

std::shared_ptr<IosNet> BuddyBizLogic::net() const {
    {
        std::lock_guard lock(mutex_);
        // The lock is released before the fallback, so the shared instance is fetched outside the
        // mutex.
        if (net_) return net_;
    }
    return IosNet::sharedInstance();
}

void BuddyBizLogic::setHolloGroupInfoRequester(HolloGroupInfoRequester requester) {
    std::lock_guard lock(mutex_);
    holloGroupInfoRequester_ = std::move(requester);
}

uint32_t BuddyBizLogic::call(uint32_t cmdid, const std::string& body, UI ui) {
    auto callback = std::make_shared<BuddyAsyncCallback>(std::move(ui));
    // Answers the sequence id from the network layer; every request uses the same kCallTimeout.
    return net()->asyncCallForParamForCallbackForTimeout(cmdid, body, callback, kCallTimeout);
}

// ---------------------------------------------------------------- contact lists

void BuddyBizLogic::asyncSyncBuddyListWithServer(UI ui) {
    uint64_t count = 0;
    int32_t stamp = 0;
    // count and stamp start at 0 and go out as 0 if the DB leaves them unset; the int32 stamp is
    // converted to uint32 for the request.
    BuddyBizDB::sharedInstance()->loadSyncFlagForFlag(&count, &stamp);
    CImReqGetcontact req;
    req.syncStamp = uint32_t(stamp);
    req.friendCount = uint32_t(count);
    call(IM_REQ_GETCONTACT, req.packedBody(), std::move(ui));
}

bool BuddyBizLogic::asyncUpdateHolloContactListFromServer(UI ui) {
    HolloGroupInfoRequester requester;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock and called outside it, so a requester that calls
        // setHolloGroupInfoRequester does not deadlock on the non-recursive mutex.
        requester = holloGroupInfoRequester_;
    }
    if (requester) requester(BuddyBizHelper::getQVGroupStamp());
    else MessengerLog::log("asyncUpdateHolloContactListFromServer: no contact-group request installed, skipped");
    CImReqGetQdqvContact req;
    // The uint32 stamp is cast to the request's int32, so values above 2147483647 go out as
    // negative numbers.
    req.syncStamp = int32_t(BuddyBizHelper::getLatestSyncHolloFriendsFlag());
    req.reqValue2 = 0;
    call(IM_REQ_GETQDQVCONTACT, req.packedBody(), std::move(ui));
    // Answers true in every case, including when the group request was skipped.
    return true;
}

// ---------------------------------------------------------------- adding, answering, deleting, renaming

void BuddyBizLogic::addBuddy(const std::string& userId, const std::string& name, uint8_t addType,
                             const std::string& message, UI ui) {
    CImReqAddcontactNew req;
    req.contact.contactId = userId;
    // Only the nickname passes through specialUTF8String; the id and the message go out as given.
    req.contact.nickname = Utils::specialUTF8String(Value(name));
    req.addType = addType;
    req.addMessage = message;
    call(IM_REQ_ADDCONTACTNEW, req.packedBody(), std::move(ui));
}

void BuddyBizLogic::asyncAddBuddyAndNameAndUI(const std::string& userId, const std::string& name, UI ui) {
    addBuddy(userId, name, kAddPlain, "", std::move(ui));
}

void BuddyBizLogic::asyncAddBuddyWithChatAndNameAndUI(const std::string& userId, const std::string& name, UI ui) {
    addBuddy(userId, name, kAddFromChat, "", std::move(ui));
}

void BuddyBizLogic::asyncAddBuddyWithMsgAndNameAndMsgAndUI(const std::string& userId, const std::string& name,
                                                           const std::string& message, UI ui) {
    addBuddy(userId, name, kAddWithMessage, message, std::move(ui));
}

void BuddyBizLogic::asyncAddBuddyAckWithTypeWithMsgWithMyNameAndUI(const std::string& userId, int type,
                                                                   const std::optional<std::string>& message,
                                                                   const std::optional<std::string>& myName, UI ui) {
    CImReqAddcntackNew req;
    // Any non-zero type accepts; only 0 declines.
    req.accept = type != 0 ? 1 : 0;
    req.contactId = userId;  // the record sends an id longer than kMaxContactIdLength empty
    req.myName = myName.value_or("");
    req.ackMessage = message.value_or("");
    call(IM_REQ_ADDCNTACKNEW, req.packedBody(), std::move(ui));
}

void BuddyBizLogic::asyncDelBuddysAndUI(const std::vector<std::string>& userIds, UI ui) {
    CImReqDelcontact req;
    // The ids are copied in order; an empty list still sends a request.
    req.contactIds.mutableItems() = userIds;
    call(IM_REQ_DELCONTACT, req.packedBody(), std::move(ui));
}

void BuddyBizLogic::asyncModifyContactNicknameNewNameAndUI(const std::string& userId, const std::string& remark,
                                                           UI ui) {
    SChgContactInfo change;
    change.changeFlags = 1;
    change.contactId = userId;
    change.nickname = Utils::specialUTF8String(Value(remark));
    CImReqChgcontact req;
    req.changes.mutableItems().push_back(std::move(change));
    call(IM_REQ_CHGCONTACT, req.packedBody(), std::move(ui));
}

// ---------------------------------------------------------------- searching

uint32_t BuddyBizLogic::asyncSearchFriendsWithTypeAndLongitudeAndLatitudeAndDelegate(int32_t type, double longitude,
                                                                                     double latitude, UI ui) {
    CImReqSearchLatentContact req;
    req.searchType = uint32_t(type);
    req.longitude = longitude;
    req.latitude = latitude;
    // Answers the sequence id so the caller can cancel the search.
    return call(IM_REQ_SEARCHLATENTCONTACT, req.packedBody(), std::move(ui));
}

uint32_t BuddyBizLogic::asyncGetPotentialFriends(UI ui) {
    return asyncSearchFriendsWithTypeAndLongitudeAndLatitudeAndDelegate(kSearchPotential, 0, 0, std::move(ui));
}

uint32_t BuddyBizLogic::asyncGetNearbyPersonsAndLatitudeAndDelegate(double longitude, double latitude, UI ui) {
    return asyncSearchFriendsWithTypeAndLongitudeAndLatitudeAndDelegate(kSearchNearby, longitude, latitude,
                                                                        std::move(ui));
}

uint32_t BuddyBizLogic::asyncGetPersonsByClickAndLatitudeAndDelegate(double longitude, double latitude, UI ui) {
    return asyncSearchFriendsWithTypeAndLongitudeAndLatitudeAndDelegate(kSearchByClick, longitude, latitude,
                                                                        std::move(ui));
}

void BuddyBizLogic::clearLocationInfoWithDelegate(UI ui) {
    // The sequence id is dropped, so this request cannot be cancelled through cancelAsyncRequest.
    asyncSearchFriendsWithTypeAndLongitudeAndLatitudeAndDelegate(kSearchClearLocation, 0, 0, std::move(ui));
}

void BuddyBizLogic::cancelAsyncRequest(uint32_t seqid) { net()->cancelAsyncCall(seqid); }

// ---------------------------------------------------------------- error texts

std::string BuddyBizLogic::getBuddyBizLogicErrorInfoString(int code) {
    // Codes not listed, such as 7, get the default text with "(7)" appended.
    switch (code) {
    case 1: return "不能重复发送验证消息";
    case 3: return "添加好友人数已达上限！";
    case 4: return "今日添加好友人数已达上限，请明天再试。";
    case 5: return "对方需要验证";
    case 9: return "对方拒绝任何人加为好友";
    case -1: return "无网络连接，请联网后重试";
    case -2: return "操作超时";
    default: return "发生未知错误(" + std::to_string(code) + ")";
    }
}

void BuddyBizLogic::showBuddyBizLogicErrorInfoByAlert(int code) {
    // No delegate and no extra buttons, so the alert offers only kAlertButton and reports no
    // choice.
    auto alert = std::make_shared<UIAlertView>(kAlertTitle, getBuddyBizLogicErrorInfoString(code), nullptr,
                                               std::string(kAlertButton), std::vector<std::string>{});
    alert->show();
}

// ---------------------------------------------------------------- address-book snapshot

void BuddyBizLogic::saveLocalAddressbook(const Value& people) {
    // A nil book leaves the earlier snapshot in place.
    if (people.isNil()) return;
    std::string data;
    try {
        CPackData pack;
        pack.setOutBuffer(data);
        // writeStringMap fills data through the out buffer set just above; whatever data holds
        // when it throws is cleared in the catch.
        pack.writeStringMap(addressMapOf(people));
    } catch (...) {
        // A book the map cannot hold (more than 255 phones) is stored as an empty
        // snapshot, which never reads back: the next comparison reports a change.
        data.clear();
    }
    MessengerLog::log("codedData size=" + std::to_string(data.size()));
    // Saved even when empty, and replaces the previous snapshot.
    DataEnvironment::sharedDataEnvironment()->saveAddressbooks(Value(Bytes(data.begin(), data.end())));
}

bool BuddyBizLogic::isSameWithSavedAddressbook(const Value& people) {
    // A nil book counts as unchanged, which matches saveLocalAddressbook storing nothing for it.
    if (people.isNil()) return true;
    Value saved = DataEnvironment::sharedDataEnvironment()->getSavedAddressbooks();
    const auto& bytes = saved.dataPtr();
    // No saved snapshot at all counts as a change.
    if (!bytes) return false;
    std::string data(bytes->begin(), bytes->end());
    AddressMap stored;
    try {
        CPackData pack;
        pack.setInBuffer(data);
        pack.readStringMap(stored);
    } catch (...) {
        // Any failure to read the snapshot back answers false.
        return false;
    }
    // Compares phone keys and joined texts exactly; a different order of people alone does not
    // count as a change.
    return stored == addressMapOf(people);
}
