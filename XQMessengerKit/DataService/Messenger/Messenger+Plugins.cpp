// Messenger: plugin notices, contact-operation notices, the user's settings, the
// contact-group request, the add-friend result and the hand-over of profile lists
// to the work thread. Also installs what the web-service parsers and the contact
// logic use of the client.
#include <algorithm>

#include "Platform/Foundation/NSString.h"
#include "Platform/ObjectStore/KeyPath.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Storage/NSBundle.h"
#include "XQMessengerKit/DataService/Audio/SoundEffect.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextException.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextXQInterface.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizDB.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizLogic.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyUIDelegate.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"
#include "XQMessengerKit/DataService/Messenger/PluginUtils.h"
#include "XQMessengerKit/DataService/Utility/Utils.h"
#include "XQMessengerKit/DataService/WebService/GetUserSetting.h"
#include "XQMessengerKit/DataService/WebService/WebServiceCollaborators.h"
#include "XQMessengerKit/inet/IosNet.h"
#include "XQMessengerKit/inet/inetcore/ContactRecords.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"
#include "XQMessengerKit/DataService/Messenger/MessengerStoreAccess.h"

namespace {

using Row = std::shared_ptr<NSManagedObject>;

using messenger_store::env;

// "%@" of a tip replaced by the name as plain text.
std::string tipText(const char* format, const std::string& name) {
    // Only the first "%@" is replaced, and a format without one comes back unchanged; for example
    // "%@ joined" with name "Z" gives "Z joined".
    std::string text = format;
    if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, name);
    return text;
}

// Two keys match only when both times are dates with the same seconds since 1970, the plugin ids
// are equal and the item ids are equal. A key whose time is not a date never matches anything.
bool sameNoticeKey(const Value& a, const Value& b) {
    return a[0].isDate() && b[0].isDate() && a[0].dateValue().timeIntervalSince1970 == b[0].dateValue().timeIntervalSince1970 &&
           a[1].longLongValue() == b[1].longLongValue() && a[2].asString() == b[2].asString();
}

// Builds the three-element key [time, plugin id, item id] that rememberPluginNotice stores and
// sameNoticeKey compares element by element.
Value noticeKey(Date time, int64_t pluginId, const std::string& itemId) {
    return Value::array({Value(time), Value(pluginId), Value(itemId)});
}

// Forwards the contact operations' results to the client, not keeping it alive.
class MessengerBuddyUI final : public BuddyUIDelegate {
public:
    // Holds the messenger weakly, so this delegate does not extend the Messenger's lifetime.
    explicit MessengerBuddyUI(std::weak_ptr<Messenger> messenger) : messenger_(std::move(messenger)) {}
    void onBudyyOpResultWithInfoWithError(int32_t operationType, const Dictionary& info,
                                          const std::shared_ptr<NSError>& error) override {
        // Locked on each call; once the Messenger is gone, results are dropped.
        if (auto m = messenger_.lock()) m->onBudyyOpResultWithInfoWithError(operationType, info, error);
    }

private:
    std::weak_ptr<Messenger> messenger_;
};

// True only when answer["data"]["users"] is an array with at least one element; the two hand-over
// methods do nothing otherwise.
bool hasUsers(const Value& answer) {
    Value users = answer["data"]["users"];
    return users.isArray() && users.count() > 0;
}

}  // namespace

// ----- settings, groups, contact results, profile hand-overs

void Messenger::syncUserSettingInfo() {
    // Passes no delegate and asks for every setting through kAllSettings; this method only sends
    // the request.
    GetUserSetting::requestWithDelegateWithParameters(nullptr,
                                                      Value::dictionary({{"settingKey", GetUserSetting::kAllSettings}}));
}

// Sends the group request carrying the caller's stamp through asyncCall, with the group-list
// timeout; this method only sends.
void Messenger::asyncGetHolloGroupInfo(uint32_t groupStamp) {
    CImReqGetQvGroup request;
    request.groupStamp = groupStamp;
    asyncCall(IM_REQ_GETQVGROUP, request.packedBody(), kImGroupListTimeout);
}

void Messenger::onBudyyOpResultWithInfoWithError(int32_t operationType, const Dictionary& info,
                                                 const std::shared_ptr<NSError>& error) {
    // Only results without an error and with operation type 2 are posted. The posted object is a
    // deep copy of info.
    if (error || operationType != 2) return;
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kNotificationReplyToAddFriends,
                                                                      Value(info).deepCopy());
}


// Each call makes a new delegate that holds the Messenger weakly.
std::shared_ptr<BuddyUIDelegate> Messenger::buddyUI() { return std::make_shared<MessengerBuddyUI>(weakSelf<Messenger>()); }

void Messenger::updateLocalPersonsInfosWithData(const Value& answer) {
    // Skipped when there are no users or no work thread. The lambda captures answer by value, so
    // the task does not depend on the caller's reference.
    if (!hasUsers(answer) || !workThread_) return;
    // The weak capture keeps a queued task from holding the Messenger alive; if the Messenger is
    // gone when the task runs, the task does nothing.
    workThread_->post([weak = weakSelf<Messenger>(), answer] {
        if (auto self = weak.lock()) self->updateLocalPersonsInfosInBackground(answer);
    });
}

// Same hand-over as updateLocalPersonsInfosWithData, ending in the QV background update.
void Messenger::updateLocalQVPersonsInfosWithData(const Value& answer) {
    if (!hasUsers(answer) || !workThread_) return;
    workThread_->post([weak = weakSelf<Messenger>(), answer] {
        if (auto self = weak.lock()) self->updateLocalQVPersonsInfosInBackground(answer);
    });
}

// Fills the web-service operation table with static helper functions and with weak-capturing
// lambdas, installs the table, then gives the BuddyBizLogic singleton net_ as it is at the time of
// this call, plus a group-info requester.
void Messenger::installWebServiceCollaborators() {
    WebServiceCollaborators::Operations operations;
    operations.addPerson = &BuddyBizHelper::addPersonWithTypeWithNameWithTx;
    operations.getPluginInfo = &PluginUtils::getPluginInfo;
    operations.insertPluginInfo = &PluginUtils::insertPluginInfo;
    operations.getAllPlugins = &PluginUtils::getAllPlugins;
    operations.removePluginInfoAndSave = &PluginUtils::removePluginInfoAndSave;
    operations.removePluginSessionAndSave = &PluginUtils::removePluginSessionAndSave;
    operations.removeAllPluginMessageAndSave = &PluginUtils::removeAllPluginMessageAndSave;
    // One weak pointer is shared by all three lambdas, so none of them keeps the Messenger alive.
    std::weak_ptr<Messenger> weak = weakSelf<Messenger>();
    operations.updateLocalPersonsInfosWithData = [weak](const Value& answer) {
        if (auto self = weak.lock()) self->updateLocalPersonsInfosWithData(answer);
    };
    operations.updateLocalQVPersonsInfosWithData = [weak](const Value& answer) {
        if (auto self = weak.lock()) self->updateLocalQVPersonsInfosWithData(answer);
    };
    WebServiceCollaborators::install(std::move(operations));

    auto logic = BuddyBizLogic::sharedInstance();
    logic->setNet(net_);
    // The signed stamp is converted to unsigned; for example -1 becomes 4294967295.
    logic->setHolloGroupInfoRequester([weak](int32_t groupStamp) {
        if (auto self = weak.lock()) self->asyncGetHolloGroupInfo(uint32_t(groupStamp));
    });
}

// ----- plugin notices

Value Messenger::cacheLastPluginMsgs() const {
    // Returns a deep copy taken under the lock, so callers cannot change the cache. A nil cache is
    // returned as nil.
    std::lock_guard lock(pluginCacheMutex_);
    return cacheLastPluginMsgs_.isNil() ? Value() : cacheLastPluginMsgs_.deepCopy();
}

// Replaces the whole cache. Storing nil makes the next rememberPluginNotice seed the cache from
// the store again.
void Messenger::setCacheLastPluginMsgs(Value cache) {
    std::lock_guard lock(pluginCacheMutex_);
    cacheLastPluginMsgs_ = std::move(cache);
}

// Returns true and records the key at the front when no matching key is cached; returns false for
// a duplicate. The first call after the cache is nil seeds it from the store's last plugin
// messages.
bool Messenger::rememberPluginNotice(const Value& key) {
    // Made from the store outside the lock (a fetch), then checked and changed under it.
    Value initial;
    {
        std::lock_guard lock(pluginCacheMutex_);
        // Only decides whether a seed is needed; the store fetch then runs with the lock released.
        if (cacheLastPluginMsgs_.isNil()) initial = Value::array();
    }
    // Each stored notice becomes a key. A missing notify_time becomes Date{0}, a missing plugin
    // becomes 0 and a missing item_id becomes "".
    if (!initial.isNil()) {
        for (const auto& notice : PluginUtils::getLastPluginMessages()) {
            Value time = notice->valueForKey("notify_time");
            auto plugin = notice->relatedObjectForKey("plugin_id");
            initial.addObject(noticeKey(time.isDate() ? time.dateValue() : Date{0},
                                        plugin ? plugin->valueForKey("pid").longLongValue() : 0,
                                        notice->valueForKey("item_id").asString().value_or("")));
        }
    }
    std::lock_guard lock(pluginCacheMutex_);
    // Another thread may have seeded the cache while the lock was released; its seed is kept and
    // this one is discarded.
    if (cacheLastPluginMsgs_.isNil()) cacheLastPluginMsgs_ = initial;
    Array& keys = *cacheLastPluginMsgs_.arrayPtr();
    if (std::any_of(keys.begin(), keys.end(), [&](const Value& k) { return sameNoticeKey(k, key); })) return false;
    // Newest keys go first. Trimming drops the oldest keys past kPluginNoticeCacheLength, so an
    // evicted notice is accepted again if it arrives later.
    keys.insert(keys.begin(), key);
    if (keys.size() > kPluginNoticeCacheLength) keys.resize(kPluginNoticeCacheLength);
    return true;
}

void Messenger::processPluginNotifyWithSave(const SNotifyPlugin& notice, bool save) {
    std::optional<Date> expiry;
    // An expireTime of 0 means no expiry. Otherwise the notice is dropped when it expires within
    // 60 seconds of now or has already expired; for example, now+30 is dropped and now+61 is kept.
    if (notice.expireTime != 0) {
        expiry = Date{double(notice.expireTime)};
        if (expiry->timeIntervalSince1970 - Clock::currentTimeIntervalSince1970() <= 60) return;
    }
    auto plugin = PluginUtils::getPluginInfo(notice.pluginId);
    // The plugin must be known and marked installed.
    if (!plugin || !plugin->valueForKey("installed").boolValue()) return;
    const std::string item = notice.itemId;
    const Date time{double(notice.notifyTime)};
    // Duplicate filtering happens before any store work.
    if (!rememberPluginNotice(noticeKey(time, notice.pluginId, item))) return;

    auto existing = PluginUtils::getMessageByPluginAndItemId(notice.pluginId, item);
    // An existing row for the same plugin and item is reused, taking the first match; otherwise a
    // new row is inserted and linked into the plugin's "msgs".
    Row row = existing.empty() ? nullptr : existing.front();
    if (!row) {
        row = PluginUtils::insertPluginMessage(notice.pluginId, item);
        if (!row) return;
        plugin->addRelatedObjectForKey(row, "msgs");
    }
    // Each text field goes through the stable UTF-8 conversion. When the conversion fails the
    // field is set to nil, which clears it on a reused row.
    auto text = [](const std::string& bytes) {
        auto t = Utils::stableStringWithUTF8StringWithLength(bytes.data(), bytes.size());
        return t ? Value(*t) : Value();
    };
    row->setValueForKey(text(notice.content), "content");
    row->setValueForKey(text(notice.detailUrl), "detail_url");
    row->setValueForKey(text(notice.logoUrl), "logo_url");
    row->setValueForKey(text(notice.title), "title");
    // Server time, not the notice's time, is used for both recvTime and the session's latestTime.
    const Date received = env()->getServerTime();
    row->setValueForKey(Value(received), "recvTime");
    row->setValueForKey(Value(int64_t(notice.notifyType)), "notify_type");
    row->setValueForKey(Value(time), "notify_time");
    // Without an expiry, nil clears any value a reused row had.
    row->setValueForKey(expiry ? Value(*expiry) : Value(), "expireTime");

    // Unread counts change only when the row is linked to its plugin and the plugin has a session.
    // Both the row and the session go up by one, and the row becomes the plugin's latestMessage.
    if (row->relatedObjectForKey("plugin_id")) {
        if (auto session = PluginUtils::getPluginSessionById(notice.pluginId)) {
            row->setValueForKey(Value(row->valueForKey("unreadCount").intValue() + 1), "unreadCount");
            session->setValueForKey(Value(session->valueForKey("unreadCount").intValue() + 1), "unreadCount");
            session->setValueForKey(Value(received), "latestTime");
            plugin->setRelatedObjectForKey(row, "latestMessage");
        }
    }
    // Saving, sound and the local notification happen together only when save is set; otherwise
    // the caller saves later and nothing is played.
    if (save) {
        env()->saveCoreData();
        playPluginMsgSoundAndVibrate();
        scheduleLocalMessageNotificationWhenAppIsNotActive(row);
    }
}

void Messenger::playPluginMsgSoundAndVibrate() {
    // The sound is loaded once from the main bundle's resource path. If loading fails the field
    // stays null and the load is tried again on the next call.
    if (!pluginMsgSoundEffect_)
        pluginMsgSoundEffect_ = SoundEffect::initWithContentsOfFile(
            NSString::stringWithFormat("%@/%@", NSBundle::mainBundle()->resourcePath(), kPluginMessageSoundFile));
    auto environment = env();
    // Sound and vibration are decided separately by the environment's settings.
    if (pluginMsgSoundEffect_ && environment->needPlayMessageSound()) pluginMsgSoundEffect_->play();
    if (pluginMsgSoundEffect_ && environment->needPlayMessageVibrate()) pluginMsgSoundEffect_->vibration();
}

// ----- contact notices

void Messenger::insertContactTip(const std::string& userId, const std::string& name, const char* format) {
    // Finds or creates the user's single session, then inserts the tip as a read, incoming, type-5
    // message stamped with server time. Whether the insert happened is not used.
    auto session = getSessionById(userId);
    if (!session) session = insertSessionWithIdWithNameWithTX(kSessionTypeSingle, userId, name, false);
    bool inserted = false;
    insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxResult(
        tipText(format, name), session, 5, kMessageStatusRead, false, env()->getServerTime(), 0, 0, "", "", 0, userId,
        true, &inserted);
}

void Messenger::processNotifyContactOperationSendTimeAndSave(const SNotifyContactOperate& notice, uint32_t sendTime,
                                                             bool save) {
    const std::string& userId = notice.contactId;
    const std::string& name = notice.contactName;
    // Every operation except type 1 is ignored for a blacklisted person.
    if (notice.opType != 1) {
        auto person = BuddyBizHelper::getPersonById(userId);
        if (person && person->valueForKey("isBlacklist").boolValue()) return;
    }
    switch (notice.opType) {
    // Adds the person, then updates the friend-request box. If the box is shown the message is
    // read; otherwise unread goes up by one. Earlier box messages from this sender are deleted,
    // and each unread one is subtracted. For example, with unread 3 and the box not shown: 3
    // becomes 4, and two deleted unread messages bring it to 2.
    case 1: {
        BuddyBizHelper::addPersonWithTypeWithNameWithTx(userId, false, name, false);
        auto box = getSystemSessionById(kFriendRequestSessionId);
        if (!box) return;
        // curSessionId() is empty when nothing is shown, which never equals the box id.
        const bool shown = curSessionId() == std::optional<std::string>(kFriendRequestSessionId);
        const int status = shown ? kMessageStatusRead : kMessageStatusDelivered;
        int unread = box->valueForKey("unreadCount").intValue();
        if (!shown) ++unread;
        auto context = managedObjectContext();
        auto earlier = NSManagedObjectContextXQInterface::getObjectsWithEntityName(
            context, "QDMessage",
            KeyPath("session.sessionId") == Value(kFriendRequestSessionId) && KeyPath("senderId") == Value(userId));
        for (const auto& message : earlier) {
            if (message->valueForKey("unread").boolValue()) --unread;
            NSManagedObjectContextException::deleteObjectEx(context, message);
        }
        // Clamped at 0 so the deletions cannot leave a negative count.
        box->setValueForKey(Value(std::max(unread, 0)), "unreadCount");
        bool inserted = false;
        insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxResult(
            notice.opData, box, 5, status, false, Date{double(sendTime)}, 0, 0, "", "", 0, userId, save, &inserted);
        // Sound plays only for an inserted message when saving.
        if (inserted && save) playMessageSoundAndVibrate();
        break;
    }
    // A known person gets the new name and is marked as a friend. The tip is added and the store
    // saved either way, and the notification carries the person or nil.
    case 2: {
        auto person = BuddyBizHelper::getPersonById(userId);
        if (person) {
            person->setValueForKey(Value(name), "name");
            person->setValueForKey(Value(true), "isFriend");
        }
        insertContactTip(userId, name, kTipAcceptedRequest);
        env()->saveCoreData();
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(kNotificationAcceptAddRequest,
                                                                          person ? Value(person) : Value());
        break;
    }
    case 4:
        insertContactTip(userId, name, kTipAddedYou);
        env()->saveCoreData();
        break;
    case 5: {
        SContactOperateExtra extra;
        SContactInfo info;
        // Two-level unpack: opData holds the extra record, and the extra record's contactData
        // holds the contact info. If either fails, nothing is added.
        if (unpackStruct(extra, notice.opData) != PACK_RIGHT || unpackStruct(info, extra.contactData) != PACK_RIGHT) {
            MessengerLog::log("processNotifyContactOperation: unreadable contact record of operation 5");
            return;
        }
        BuddyBizHelper::addFriendWithNicknameAndMd5Phone(userId, name, info.md5Phone);
        insertContactTip(userId, name, kTipBecameFriends);
        // Both start at 0, so if loading writes neither, the stamp is not -1 and the sync runs.
        uint64_t count = 0;
        int32_t stamp = 0;
        BuddyBizDB::sharedInstance()->loadSyncFlagForFlag(&count, &stamp);
        // A server sync of the buddy list runs unless the loaded stamp is -1.
        if (stamp != -1) BuddyBizLogic::sharedInstance()->asyncSyncBuddyListWithServer(nullptr);
        break;
    }
    case 7:
        // Operation 7 only triggers a buddy-list sync.
        BuddyBizLogic::sharedInstance()->asyncSyncBuddyListWithServer(nullptr);
        break;
    // Other operation types are ignored.
    default:
        break;
    }
}
