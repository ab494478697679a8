// Messenger: multi-person rooms. A room notice stores nothing of its own; it asks
// for the room's news with the two stamps the room's session holds, and the
// answer brings the members and the new messages. Room work runs on the main
// thread; the room-info request may also go out from the work thread.
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSThread.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"
#include "XQMessengerKit/DataService/WebService/GetUsersProfileDataRequest.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"
#include "XQMessengerKit/DataService/Messenger/MessengerStoreAccess.h"

namespace {

using Row = std::shared_ptr<NSManagedObject>;

using messenger_store::env;

// Reads a stamp as a 64-bit number. A missing room gives 0, so a request for a room that is not
// stored yet carries 0 for both stamps.
int64_t stampOf(const Row& room, const char* key) { return room ? room->valueForKey(key).longLongValue() : 0; }

// The notice has no sender object. Listeners find the room row under the "sessionInfo" key of the
// user info.
void postMemberChanged(const Row& room) {
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
        Messenger::kMultiChatMemberChanged, Value(), Value::dictionary({{"sessionInfo", Value(room)}}));
}

// Compares row pointers, not ids, so a match depends on BuddyBizHelper handing back the same row
// object for the same person. Each add of a member is guarded by this check, so nobody is listed
// twice in "members".
bool isMember(const Row& room, const Row& person) {
    for (const Row& member : room->relatedObjectsForKey("members"))
        if (member == person) return true;
    return false;
}

}  // namespace

// On the main thread the open session row is reused when its id matches. Off the main thread
// currentSession_ is not read, so a call from the work thread always goes through getSessionById.
Row Messenger::roomSession(const std::string& roomId) {
    if (NSThread::isMainThread() && currentSession_ &&
        currentSession_->valueForKey("sessionId").asString() == std::optional<std::string>(roomId))
        return currentSession_;
    // May return null when the room is not stored yet. Callers take null as a room to be created
    // from the answer.
    return getSessionById(roomId);
}

// ----- notices

void Messenger::receiveNtfCreateRoom(const CMpcsNtfCreateroom& notice) { asyncGetMpcsRoomInfo(notice.roomId); }

// A nonzero noFetch ends the handling. Otherwise the message is not read from the notice itself
// but fetched along with the room's news.
void Messenger::receiveMpcsMessage(const CMpcsNtfMessage& notice) {
    if (notice.noFetch != 0) return;
    asyncGetMpcsRoomInfo(notice.roomId);
}

// Runs the local part only for a stored room. The fetch at the end runs either way, so for an
// unknown room the answer creates it.
void Messenger::receiveNtfRoomUserChg(const CMpcsNtfUsersts& notice) {
    if (Row room = getSessionById(notice.roomId)) {
        // Stored before asyncGetMpcsRoomInfo below reads it back, so that request carries the
        // notice's member stamp instead of the older one. The message stamp is left unchanged.
        room->setValueForKey(Value(static_cast<long long>(notice.memberTimeFlag)), "latestMemberInfoTimeFlag");
        Row person = BuddyBizHelper::getPersonById(notice.userId);
        // An unknown user is added with an empty name, which is then set to the notice's nickname.
        // If that add fails, the text line is still written but the member list is not touched.
        if (!person) {
            person = BuddyBizHelper::addPersonWithTypeWithNameWithTx(notice.userId, false, "", false);
            if (person) person->setValueForKey(Value(notice.nickname), "name");
        }
        std::string text;
        // A nonzero leaveFlag takes the person out of the room. Zero is handled as a join brought
        // about by inviterId.
        if (notice.leaveFlag != 0) {
            text = NSString::stringWithFormat("%@ 离开了群聊", BuddyBizHelper::getUserDisplayNameById(notice.userId));
            if (person) room->removeRelatedObjectForKey(person, "members");
        } else {
            // The joining member's name prefers the nickname in the notice and falls back to the
            // stored display name when the nickname is empty.
            const std::string name =
                notice.nickname.empty() ? BuddyBizHelper::getUserDisplayNameById(notice.userId) : notice.nickname;
            text = NSString::stringWithFormat("%@ 邀请 %@ 加入了群聊",
                                              BuddyBizHelper::getUserDisplayNameById(notice.inviterId), name);
            // The isMember guard keeps a repeated join notice from listing the person twice.
            if (person && !isMember(room, person)) room->addRelatedObjectForKey(person, "members");
        }
        bool inserted = false;
        // The system line is stored with status read, stamped with the server clock, with type 5
        // and with the room id passed as the sender id.
        insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxResult(
            text, room, 5, kMessageStatusRead, false, env()->getServerTime(), 0, 0, "", "", 0, notice.roomId, false,
            &inserted);
        // Saves the member change and the line before the fetch goes out.
        saveStore();
    }
    asyncGetMpcsRoomInfo(notice.roomId);
}

// ----- the room-info request

void Messenger::asyncGetMpcsRoomInfo(const std::string& roomId) {
    Row room = roomSession(roomId);
    asyncGetMpcsRoomInfoWithMemFlagWithMsgFlag(roomId, stampOf(room, "latestMemberInfoTimeFlag"),
                                               stampOf(room, "latestMessageTimeFlag"));
}

void Messenger::asyncGetMpcsRoomInfoWithMemFlagWithMsgFlag(const std::string& roomId, int64_t memberStamp,
                                                           int64_t messageStamp) {
    CMpcsReqGetroominfo request;
    request.roomId = roomId;
    request.memberTimeFlag = memberStamp;
    request.messageTimeFlag = messageStamp;
    // The request carries the two stamps exactly as given, so a caller can pass its own values
    // instead of the stored ones.
    sendRecord(MPCS_REQ_GETROOMINFO, request, kMpcsRoomInfoTimeout, "asyncGetMpcsRoomInfo");
}

// ----- the answer

void Messenger::processGetMpcsRoomInfoResponse(const CMpcsRspGetroominfo& response) {
    const SRoomInfo& info = response.room;
    // The id inside the room info wins. The outer response id is used only when the inner one is
    // empty.
    const std::string roomId = info.roomId.empty() ? response.roomId : info.roomId;
    Row room = roomSession(roomId);
    std::vector<std::string> newIds;

    // A nonempty member list replaces the stored one wholesale: every row is removed and then each
    // listed member is re-added, so members missing from the answer drop out. An empty list leaves
    // the stored members alone.
    if (room && !info.members.empty()) {
        for (const Row& member : room->relatedObjectsForKey("members")) room->removeRelatedObjectForKey(member, "members");
        for (const SRoomUserInfo& member : info.members) {
            Row person = BuddyBizHelper::getPersonById(member.userId);
            if (person) {
                person->setValueForKey(Value(member.nickname), "name");
            } else {
                // New persons are created here without a profile fetch of their own. Their ids are
                // collected for the single profile request near the end.
                person = BuddyBizHelper::addPersonWithTypeWithNameWithTxWithGetProf(member.userId, false,
                                                                                   member.nickname, false, false);
                newIds.push_back(member.userId);
            }
            if (person && !isMember(room, person)) room->addRelatedObjectForKey(person, "members");
        }
        postMemberChanged(room);
    } else if (!room) {
        Dictionary members;
        for (const SRoomUserInfo& member : info.members) members.set(member.userId, Value(member.nickname));
        room = createMpcsSessionWithNameWithTypeWithMemberInfoWithMemFlagWithTxWithAddedCnt(
            roomId, info.roomName, kSessionTypeRoom, members, info.memberTimeFlag, false, newIds);
    }
    if (!room) return;  // no store

    const std::string ownId = env()->getUserId();
    int stored = 0;
    bool inserted = false;
    for (const SMpcsMessage& message : info.messages) {
        // Only msgType 0 from other users is stored. One's own sends already exist as outgoing
        // rows.
        if (message.msgType != 0 || message.senderId == ownId) continue;
        SMessageBody body;
        // A body that fails to unpack, or that has no items, is logged and skipped. Only the first
        // item of a body is stored.
        if (const int code = unpackStruct(body, message.content); code != PACK_RIGHT || body.items.empty()) {
            MessengerLog::logFormat("room message of %@ skipped: the body does not unpack (%d)", message.senderId, code);
            continue;
        }
        const SMsgItem& item = body.items[0];
        bool rowInserted = false;
        Row row;
        insertReceivedItem(item, room, kMessageStatusDelivered, Date{double(message.sendTime)}, createMessageId(),
                           message.senderId, row, rowInserted);
        // A row that was not newly inserted counts toward neither unread nor notifications.
        if (!row || !rowInserted) continue;
        ++stored;
        inserted = true;
        scheduleLocalMessageNotificationWhenAppIsNotActive(row);
    }
    // The sound plays once per answer, however many messages were stored.
    if (inserted) playMessageSoundAndVibrate();
    const auto shown = curSessionId();
    // Unread grows only while the room is not the one shown. For example, 3 unread plus 2 stored
    // gives 5.
    if (!(shown && *shown == roomId)) {
        room->setValueForKey(Value(room->valueForKey("unreadCount").intValue() + stored), "unreadCount");
    }
    // The stamps advance only when the answer carried members or messages, even if every message
    // was skipped. An empty answer keeps the old stamps, so the next request repeats them.
    if (!info.messages.empty() || !info.members.empty()) {
        room->setValueForKey(Value(static_cast<long long>(info.messageTimeFlag)), "latestMessageTimeFlag");
        room->setValueForKey(Value(static_cast<long long>(info.memberTimeFlag)), "latestMemberInfoTimeFlag");
        saveStore();
    }

    std::string uids;
    // Ids are joined with a trailing comma, so "a" and "b" give "a,b,". The request below is made
    // even when newIds is empty.
    for (const std::string& id : newIds) uids += id + ",";
    GetUsersProfileDataRequest::requestWithDelegateWithParameters(nullptr, Value::dictionary({{"uids", Value(uids)}}));
    postMemberChanged(room);
}

Row Messenger::createMpcsSessionWithNameWithTypeWithMemberInfoWithMemFlagWithTxWithAddedCnt(
    const std::string& roomId, const std::string& name, int type, const Dictionary& memberInfo, int64_t memberStamp,
    bool save, std::vector<std::string>& addedIds) {
    // Cleared first, so the caller sees only the ids this call added.
    addedIds.clear();
    Row room = insertSessionWithIdWithNameWithTX(type, roomId, name, false);
    if (!room) return nullptr;
    // Only the member stamp is set here. The message stamp is left to the caller.
    room->setValueForKey(Value(static_cast<long long>(memberStamp)), "latestMemberInfoTimeFlag");
    for (const auto& [userId, userName] : memberInfo) {
        Row person = BuddyBizHelper::getPersonById(userId);
        if (!person) {
            // The caller asks for the new members' profiles in one request.
            person = BuddyBizHelper::addPersonWithTypeWithNameWithTxWithGetProf(
                userId, false, userName.asString().value_or(""), false, false);
            addedIds.push_back(userId);
        }
        if (person && !isMember(room, person)) room->addRelatedObjectForKey(person, "members");
    }
    // processGetMpcsRoomInfoResponse passes false and saves later, once its stamps are written.
    if (save) saveStore();
    return room;
}

// Unlike the answer path, this one only adds members and never removes any. It uses the add helper
// without GetProf, reports no new ids, and always saves.
void Messenger::updateMpcsSessionMemberWithNewMemberInfoWithMemFlag(const Row& session, const Dictionary& memberInfo,
                                                                    int64_t memberStamp) {
    if (!session) return;
    for (const auto& [userId, userName] : memberInfo) {
        Row person = BuddyBizHelper::getPersonById(userId);
        if (!person)
            person = BuddyBizHelper::addPersonWithTypeWithNameWithTx(userId, false,
                                                                      userName.asString().value_or(""), false);
        if (person && !isMember(session, person)) session->addRelatedObjectForKey(person, "members");
    }
    // Set even when memberInfo is empty.
    session->setValueForKey(Value(static_cast<long long>(memberStamp)), "latestMemberInfoTimeFlag");
    saveStore();
}
