// Multi-person rooms: the notices and the room-info request they send to the
// loopback messaging server, and the answer's members, messages, stamps, tips,
// profile request and notifications.
#include <algorithm>
#include <set>
#include <tuple>

#include "MessengerReceivingSupport.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"

namespace messenger_test {
namespace {

// The room id every helper uses. answer() writes it into both the response and its room record,
// and room() looks the session up by it.
constexpr const char* kRoom = "room-42";

// Builds a member entry with only the id and the nickname set. Every other SRoomUserInfo field
// keeps its default.
SRoomUserInfo member(const std::string& id, const std::string& name) {
    SRoomUserInfo info;
    info.userId = id;
    info.nickname = name;
    return info;
}

// Builds one room message. The flag goes into msgType, and a message with flag 1 is one the
// new-room test expects to be skipped. The content holds all the items packed together, so one
// message can carry several items. The send time defaults to 1370000000 seconds.
SMpcsMessage roomMessage(const std::string& sender, const std::vector<SMsgItem>& items, int64_t sendTime = 1370000000,
                         uint8_t flag = 0) {
    SMpcsMessage message;
    message.senderId = sender;
    message.msgType = flag;
    message.content = packedItems(items);
    message.sendTime = sendTime;
    return message;
}

// Builds a room-info answer for kRoom, named 家人群. The stamps default to 500 and 900, and the
// answer tests expect to find these on the session afterwards.
CMpcsRspGetroominfo answer(const std::vector<SRoomUserInfo>& members, const std::vector<SMpcsMessage>& messages,
                           int64_t memberStamp = 500, int64_t messageStamp = 900) {
    CMpcsRspGetroominfo response;
    response.roomId = kRoom;
    response.room.roomId = kRoom;
    response.room.roomName = "家人群";
    response.room.memberTimeFlag = memberStamp;
    response.room.members = members;
    response.room.messages = messages;
    response.room.messageTimeFlag = messageStamp;
    return response;
}

// Records the userInfo of every kMultiChatMemberChanged notification. This lets a test count how
// often the members were announced: twice for a room that already had a session, once for a new
// room.
class RoomsTest : public ReceivingTest {
protected:
    std::vector<Value> memberChanges;
    std::shared_ptr<NSObject> observer;

    // The observer is added after the base SetUp. The block checks that each notification has a
    // nil object before it records the userInfo.
    void SetUp() override {
        ReceivingTest::SetUp();
        observer = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            Messenger::kMultiChatMemberChanged, Value(), [this](const std::shared_ptr<NSNotification>& n) {
                EXPECT_TRUE(n->object().isNil());
                memberChanges.push_back(n->userInfo());
            });
    }
    // The observer is removed before the base TearDown, so its block, which captures this, cannot
    // run into a fixture that is being torn down.
    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(observer);
        ReceivingTest::TearDown();
    }

    // The room-info requests the server has received, after waiting for n of them.
    std::vector<CMpcsReqGetroominfo> roomInfoRequests(size_t n) {
        // Waits until n requests of this kind have arrived, then returns all of them in arrival
        // order, so index i is the i-th request sent. Each body must unpack with code 0.
        EXPECT_TRUE(server->waitForPackets(n, MPCS_REQ_GETROOMINFO));
        std::vector<CMpcsReqGetroominfo> requests;
        for (const TestIMPacket& packet : server->packetsOf(MPCS_REQ_GETROOMINFO)) {
            CMpcsReqGetroominfo request;
            EXPECT_EQ(request.unpackBody(packet.body), 0);
            requests.push_back(request);
        }
        return requests;
    }
    // Packs the room id and both stamps into one tuple, so a whole request compares in a single
    // EXPECT_EQ.
    static std::tuple<std::string, int64_t, int64_t> fields(const CMpcsReqGetroominfo& r) {
        return {r.roomId, r.memberTimeFlag, r.messageTimeFlag};
    }

    Row room() { return mobileSession(kRoom); }
    // Creates the session with type 1, the given members and member stamp, and the tx flag set.
    // With the flag false the context is left unsaved, as the last test shows. A failed creation
    // is reported by the EXPECT, but the null row is still returned.
    Row makeRoom(const Dictionary& members, int64_t memberStamp = 10) {
        std::vector<std::string> added;
        Row made = messenger->createMpcsSessionWithNameWithTypeWithMemberInfoWithMemFlagWithTxWithAddedCnt(
            kRoom, "家人群", 1, members, memberStamp, true, added);
        EXPECT_NE(made, nullptr);
        return made;
    }
    // Sorted, so the comparisons don't depend on relationship order. Empty when the room has no
    // session.
    std::vector<std::string> memberIds() {
        std::vector<std::string> ids;
        if (Row r = room())
            for (const Row& person : r->relatedObjectsForKey("members")) ids.push_back(text(person, "user_id"));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Every QDMessage row of the kRoom session, tips included.
    std::vector<Row> roomMessages() { return messages("QDMessage", KeyPath("session.sessionId") == Value(kRoom)); }
    // Collects the uids form field of every profiles request, in order. Each uid in the field is
    // followed by a comma.
    std::vector<std::string> profileRequestUids() {
        std::vector<std::string> uids;
        for (const TestHTTPRequest& request : web.requests())
            if (request.path.find("/users/profiles.json") != std::string::npos)
                uids.push_back(request.formItems()["uids"]);
        return uids;
    }
};

// ----- notices

TEST_F(RoomsTest, RoomNoticesAskForTheNewsWithTheStampsTheRoomHolds) {
    // One notice object is reused three times: first with no session, then with noFetch 1, then
    // with noFetch 0 once the room holds the stamps 77 and 88.
    CMpcsNtfMessage notice;
    notice.roomId = kRoom;
    messenger->receiveMpcsMessage(notice);  // no session yet: 0 and 0
    notice.noFetch = 1;
    messenger->receiveMpcsMessage(notice);  // a non-zero flag: nothing
    CMpcsNtfCreateroom created;
    created.roomId = "room-new";
    // A create-room notice also asks for room info. Room-new has no session, so its stamps go out
    // as 0 and 0.
    messenger->receiveNtfCreateRoom(created);
    Row r = makeRoom({});
    // Stamps set on the row are read when the next notice builds its request, so 77 and 88 appear
    // in the third request.
    r->setValueForKey(Value(77), "latestMemberInfoTimeFlag");
    r->setValueForKey(Value(88), "latestMessageTimeFlag");
    notice.noFetch = 0;
    messenger->receiveMpcsMessage(notice);
    // The request may also go out from the work thread.
    messenger->workThread()->postAndWait([&] { messenger->asyncGetMpcsRoomInfo(kRoom); });

    // There are four requests: the notice without a session, the create notice, the notice with
    // stamps and the work-thread call. The noFetch notice added none.
    auto requests = roomInfoRequests(4);
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(fields(requests[0]), std::make_tuple(std::string(kRoom), int64_t(0), int64_t(0)));
    EXPECT_EQ(fields(requests[1]), std::make_tuple(std::string("room-new"), int64_t(0), int64_t(0)));
    EXPECT_EQ(fields(requests[2]), std::make_tuple(std::string(kRoom), int64_t(77), int64_t(88)));
    EXPECT_EQ(requests[3].roomId, kRoom);  // the work thread sees what was saved
    // Asking for room info stores no message rows.
    EXPECT_TRUE(roomMessages().empty());
}

TEST_F(RoomsTest, JoinAndLeaveNoticesChangeTheMembersAndStoreATip) {
    // The inviter needs a Person row with a name so that the tip reads 老板. The newbie has no
    // Person row, and the tip shows "newbie" for the id cnhkelponewbie.
    insert("Person", {{"user_id", Value("cnhkelpoboss")}, {"name", Value("老板")}});
    makeRoom({{"cnhkelpoboss", Value("老板")}});
    CMpcsNtfUsersts join;
    join.roomId = kRoom;
    join.userId = "cnhkelponewbie";
    join.inviterId = "cnhkelpoboss";
    join.memberTimeFlag = 321;
    // The join adds the member, stores one tip, saves the member stamp 321, and sends a room-info
    // request.
    messenger->receiveNtfRoomUserChg(join);

    EXPECT_EQ(memberIds(), (std::vector<std::string>{"cnhkelpoboss", "cnhkelponewbie"}));
    auto tips = roomMessages();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(text(tips[0], "content"), "老板 邀请 newbie 加入了群聊");
    // A tip is stored with type 5, status 3, the room id as sender and a non-zero local message
    // id.
    EXPECT_EQ(number(tips[0], "type"), 5);
    EXPECT_EQ(number(tips[0], "status"), 3);
    EXPECT_EQ(text(tips[0], "senderId"), kRoom);
    EXPECT_NE(tips[0]->valueForKey("messageId").longLongValue(), 0);
    EXPECT_EQ(room()->valueForKey("latestMemberInfoTimeFlag").longLongValue(), 321);
    EXPECT_FALSE(context()->hasChanges());  // saved
    auto requests = roomInfoRequests(1);
    ASSERT_EQ(requests.size(), 1u);
    // makeRoom left the message stamp at 0, so the request carries 321 and 0.
    EXPECT_EQ(fields(requests[0]), std::make_tuple(std::string(kRoom), int64_t(321), int64_t(0)));

    // A join with a name uses it.
    join.userId = "cnhkelpoaunt";
    join.nickname = "二姨";
    // The nickname on the notice is used in the tip in place of the name shown for the id.
    messenger->receiveNtfRoomUserChg(join);
    EXPECT_EQ(text(roomMessages().back(), "content"), "老板 邀请 二姨 加入了群聊");

    // The leave is a copy of the join, so it keeps the inviter and the room. Only the user, the
    // leave flag and the stamp change.
    CMpcsNtfUsersts leave = join;
    leave.userId = "cnhkelponewbie";
    leave.leaveFlag = 1;
    leave.memberTimeFlag = 322;
    messenger->receiveNtfRoomUserChg(leave);
    EXPECT_EQ(text(roomMessages().back(), "content"), "newbie 离开了群聊");
    // The aunt who joined above stays; only newbie is removed.
    EXPECT_EQ(memberIds(), (std::vector<std::string>{"cnhkelpoaunt", "cnhkelpoboss"}));
    // Each of the three notices so far sent one room-info request.
    EXPECT_EQ(roomInfoRequests(3).size(), 3u);

    // Without the room's session only the request goes out.
    leave.roomId = "room-unknown";
    // For an unknown room no session is created, but a fourth request still goes out.
    messenger->receiveNtfRoomUserChg(leave);
    EXPECT_EQ(roomInfoRequests(4).back().roomId, "room-unknown");
    EXPECT_EQ(mobileSession("room-unknown"), nullptr);
}

// ----- answers

TEST_F(RoomsTest, AnAnswerWithMembersOnlyReplacesThemSetsTheStampsAndTellsTwice) {
    insert("Person", {{"user_id", Value("cnhkelpoold")}, {"name", Value("旧名")}});
    makeRoom({{"cnhkelpoold", Value("旧名")}, {"cnhkelpogone", Value("走了")}});
    // The answer lists old under a new name, plus a, b and c. Gone is absent, so the member set is
    // replaced rather than merged.
    messenger->processGetMpcsRoomInfoResponse(answer({member("cnhkelpoold", "新名"), member("cnhkelpoa", "A"),
                                                      member("cnhkelpob", "B"), member("cnhkelpoc", "C")},
                                                     {}));

    EXPECT_EQ(memberIds(), (std::vector<std::string>{"cnhkelpoa", "cnhkelpob", "cnhkelpoc", "cnhkelpoold"}));
    // Names from the answer overwrite stored Person names and are also set on new members.
    EXPECT_EQ(text(BuddyBizHelper::getPersonById("cnhkelpoold"), "name"), "新名");
    EXPECT_EQ(text(BuddyBizHelper::getPersonById("cnhkelpob"), "name"), "B");
    EXPECT_EQ(room()->valueForKey("latestMemberInfoTimeFlag").longLongValue(), 500);
    EXPECT_EQ(room()->valueForKey("latestMessageTimeFlag").longLongValue(), 900);
    EXPECT_FALSE(context()->hasChanges());
    // For an existing room there are two member-change notifications, and each carries the room's
    // session row as sessionInfo.
    ASSERT_EQ(memberChanges.size(), 2u);
    for (const Value& info : memberChanges) EXPECT_EQ(info["sessionInfo"].objectAs<NSManagedObject>(), room());
    ASSERT_TRUE(web.waitForRequestCount(1));
    runUntil([&] { return !profileRequestUids().empty(); });
    // Profiles are asked for a, b and c only. Old was already a member and is left out. Each uid
    // ends with a comma.
    EXPECT_EQ(profileRequestUids(), (std::vector<std::string>{"cnhkelpoa,cnhkelpob,cnhkelpoc,"}));
    // An answer with no messages stores nothing, not even a tip.
    EXPECT_TRUE(roomMessages().empty());
}

TEST_F(RoomsTest, AnAnswerForANewRoomCreatesItsSessionAndStoresTheMessages) {
    inBackgroundWithNotifications();
    // Of these six messages three become rows: the greeting, the location with a name, and the
    // picture.
    messenger->processGetMpcsRoomInfoResponse(
        answer({member("cnhkelpoa", "A"), member(kOwnId, "me")},
               {roomMessage("cnhkelpoa", {msgItem(0, "大家好")}, 1370000100),
                roomMessage("cnhkelpoa", {msgItem(8, "120.1,30.2,西湖")}, 1370000200),
                roomMessage("cnhkelpoa", {msgItem(8, "120.1")}),                       // dropped
                roomMessage("cnhkelpoa", {msgItem(0, "flagged")}, 1370000300, 1),        // skipped
                roomMessage(kOwnId, {msgItem(0, "mine")}),                             // skipped
                roomMessage("cnhkelpob", {msgItem(1, "http://img/x.jpg", "http://img/x_s.jpg", 10, 0),
                                          msgItem(0, "second item ignored")})}));

    Row r = room();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(number(r, "type"), 1);
    EXPECT_EQ(text(r, "sessionName"), "家人群");
    // The own id is kept as a member like any other.
    EXPECT_EQ(memberIds(), (std::vector<std::string>{"cnhkelpoa", kOwnId}));
    auto stored = roomMessages();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(text(stored[0], "content"), "大家好");
    EXPECT_EQ(text(stored[0], "senderId"), "cnhkelpoa");
    // Received messages are stored with status 2, and their time is the send time in seconds.
    EXPECT_EQ(number(stored[0], "status"), 2);
    EXPECT_EQ(stored[0]->valueForKey("time").dateValue().timeIntervalSince1970, 1370000100);
    EXPECT_EQ(number(stored[1], "type"), 8);
    // A type 8 item whose text holds longitude, latitude and name gets a related location row
    // named after the third part. The item "120.1" alone was dropped.
    ASSERT_NE(stored[1]->relatedObjectForKey("location"), nullptr);
    EXPECT_EQ(text(stored[1]->relatedObjectForKey("location"), "name"), "西湖");
    // Only the first item of a message is stored, here type 1 together with its preview address.
    EXPECT_EQ(number(stored[2], "type"), 1);
    EXPECT_EQ(text(stored[2], "imagePreviewURL"), "http://img/x_s.jpg");
    // New local ids, all different.
    std::set<int64_t> ids;
    for (const Row& row : stored) ids.insert(row->valueForKey("messageId").longLongValue());
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids.count(0), 0u);
    // All three stored messages count as unread, but the sound plays only once for the whole
    // answer.
    EXPECT_EQ(unread(r), 3);
    EXPECT_EQ(soundsPlayed(), 1u);
    EXPECT_EQ(r->valueForKey("latestMessageTimeFlag").longLongValue(), 900);
    EXPECT_EQ(memberChanges.size(), 1u);  // only the final one: the room had no session before
    auto notifications = scheduled();
    // There is one notification per stored message. Each reads as a single room message and
    // carries source 1 and the room's session id.
    ASSERT_EQ(notifications.size(), 3u);
    EXPECT_EQ(notifications[0]->alertBody, std::optional<std::string>("你收到1条多人聊天消息"));
    EXPECT_EQ(notifications[0]->userInfo, Value::dictionary({{"source", Value(1)}, {"session_id", Value(kRoom)}}));
}

TEST_F(RoomsTest, OwnMessagesAddNothingButTheStampsMove) {
    makeRoom({});
    // The saved unread count of 4 must stay the same, because own messages are not stored.
    room()->setValueForKey(Value(4), "unreadCount");
    ASSERT_EQ(env()->saveCoreData(), nullptr);
    messenger->processGetMpcsRoomInfoResponse(
        answer({}, {roomMessage(kOwnId, {msgItem(0, "one")}), roomMessage(kOwnId, {msgItem(0, "two")})}, 600, 950));
    EXPECT_TRUE(roomMessages().empty());
    EXPECT_EQ(unread(room()), 4);
    EXPECT_EQ(room()->valueForKey("latestMemberInfoTimeFlag").longLongValue(), 600);
    EXPECT_EQ(room()->valueForKey("latestMessageTimeFlag").longLongValue(), 950);
    EXPECT_EQ(soundsPlayed(), 0u);
    // Only one member-change notification comes for this answer, though the room exists; the
    // answer with members earlier gave two.
    EXPECT_EQ(memberChanges.size(), 1u);
    // The profile request goes out even without new members.
    runUntil([&] { return !profileRequestUids().empty(); });
    // With no new members the uids field is empty.
    EXPECT_EQ(profileRequestUids(), (std::vector<std::string>{""}));
}

TEST_F(RoomsTest, TheRoomOnScreenGainsNoUnreadCount) {
    Row r = makeRoom({});
    // With this room as the current session the message is still stored and the sound still plays,
    // but the unread count stays at 0.
    messenger->setCurrentSession(r);
    messenger->processGetMpcsRoomInfoResponse(answer({}, {roomMessage("cnhkelpoa", {msgItem(0, "hi")})}));
    EXPECT_EQ(roomMessages().size(), 1u);
    EXPECT_EQ(unread(room()), 0);
    EXPECT_EQ(soundsPlayed(), 1u);
}

TEST_F(RoomsTest, UpdatingMembersAddsOnlyNewOnesAndSaves) {
    Row r = makeRoom({{"cnhkelpoa", Value("A")}});
    // a is already a member, so only b is added. Stamp 44 is stored and the context is saved.
    messenger->updateMpcsSessionMemberWithNewMemberInfoWithMemFlag(r, {{"cnhkelpoa", Value("A")}, {"cnhkelpob", Value("B")}},
                                                                   44);
    EXPECT_EQ(memberIds(), (std::vector<std::string>{"cnhkelpoa", "cnhkelpob"}));
    EXPECT_EQ(room()->valueForKey("latestMemberInfoTimeFlag").longLongValue(), 44);
    EXPECT_FALSE(context()->hasChanges());

    // The vector starts with a leftover entry, to show that the call replaces its contents instead
    // of appending to them.
    std::vector<std::string> added{"left over"};
    Row other = messenger->createMpcsSessionWithNameWithTypeWithMemberInfoWithMemFlagWithTxWithAddedCnt(
        "room-2", "二", 1, {{"cnhkelpoa", Value("A")}, {"cnhkelpoz", Value("Z")}}, 3, false, added);
    ASSERT_NE(other, nullptr);
    // Only z is reported. a is left out, and the leftover entry has been cleared.
    EXPECT_EQ(added, (std::vector<std::string>{"cnhkelpoz"}));
    // With the tx flag false the changes stay unsaved.
    EXPECT_TRUE(context()->hasChanges());  // not saved without the flag
}

}  // namespace
}  // namespace messenger_test
