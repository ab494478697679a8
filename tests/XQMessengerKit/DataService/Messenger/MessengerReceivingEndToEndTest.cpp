// Notifies pushed by the loopback messaging server through the core, the
// dispatch and the work thread into the store, and a room's news fetched with a
// room-info call the server answers.
#include "RecordTestSupport.h"
#include "MessengerReceivingSupport.h"

namespace messenger_test {
namespace {

// The room id is used both in the pushed notice and in the lookups below, so the session that the
// fetch creates can be found by it.
constexpr const char* kEndToEndRoom = "room-7";

TEST_F(ReceivingTest, PushedChatMessagesReachTheStoreAndAreConfirmed) {
    // Both notifies go through the server's push instead of receive(), so they take the whole
    // route. The kSeller text lands in the product-site entities (QVMessage), and the kFriend
    // voice item of 3 seconds lands in the mobile-site ones (QDMessage).
    ASSERT_TRUE(server->pushNotify(IM_NTF_IMMESSAGE, chatNotify(kSeller, 501, {msgItem(0, "hi")})));
    ASSERT_TRUE(server->pushNotify(IM_NTF_IMMESSAGE, chatNotify(kFriend, 502, {msgItem(2, "http://v/1.amr", "", 9, 3)})));
    // The rows can show up before the unread counts do, so a second wait below checks that the
    // work thread's save has reached the main context.
    ASSERT_TRUE(runUntil([&] { return messages("QVMessage").size() == 1 && messages("QDMessage").size() == 1; }));
    // The work thread's save reaches the main thread's context.
    ASSERT_TRUE(runUntil([&] { return unread(holloSession(kSeller)) == 1 && unread(mobileSession(kFriend)) == 1; }));

    Row productSite = messages("QVMessage").front();
    EXPECT_EQ(text(productSite, "content"), "hi");
    EXPECT_EQ(number(productSite, "status"), 2);
    EXPECT_EQ(unread(summary()), 1);
    Row mobileSite = messages("QDMessage").front();
    EXPECT_EQ(number(mobileSite, "type"), 2);
    EXPECT_EQ(number(mobileSite, "duration"), 3);
    auto confirmed = confirmations();
    // The two receivers confirm in whatever order their threads ran, so sorting by message id (501
    // before 502) makes the comparison independent of timing.
    std::sort(confirmed.begin(), confirmed.end(),
              [](const Confirmation& a, const Confirmation& b) { return a.messageId < b.messageId; });
    EXPECT_EQ(confirmed, (std::vector<Confirmation>{{kSeller, 501, 2}, {kFriend, 502, 2}}));
    // One sound per notify, since each of the two stored a row.
    EXPECT_EQ(soundsPlayed(), 2u);
}

TEST_F(ReceivingTest, APushedRoomNoticeFetchesTheRoomAndStoresItsNews) {
    // The handler echoes the requested room id, adds 1 to the member stamp and 10 to the message
    // stamp. A first request with stamps 0 therefore gets back 1 and 10, and the store must keep
    // those values.
    server->setHandler(MPCS_REQ_GETROOMINFO, [](const TestIMPacket& packet) -> std::optional<std::string> {
        CMpcsReqGetroominfo request;
        // A body that does not unpack gets no answer at all.
        if (request.unpackBody(packet.body) != 0) return std::nullopt;
        CMpcsRspGetroominfo answer;
        answer.roomId = request.roomId;
        answer.room.roomId = request.roomId;
        answer.room.roomName = "周末";
        answer.room.memberTimeFlag = request.memberTimeFlag + 1;
        SRoomUserInfo member;
        member.userId = kFriend;
        member.nickname = "朋友";
        answer.room.members.push_back(member);
        SMpcsMessage message;
        message.senderId = kFriend;
        message.content = packedItems({msgItem(0, "出发")});
        message.sendTime = 1370000000;
        answer.room.messages.push_back(message);
        answer.room.messageTimeFlag = request.messageTimeFlag + 10;
        return packed(answer);
    });
    CMpcsNtfMessage notice;
    notice.roomId = kEndToEndRoom;
    ASSERT_TRUE(server->pushNotify(MPCS_NTF_MESSAGE, packed(notice)));
    // The room session exists only after the answer has been fetched and saved, so this one wait
    // covers the whole round trip.
    ASSERT_TRUE(runUntil([&] { return mobileSession(kEndToEndRoom) != nullptr; }));

    Row room = mobileSession(kEndToEndRoom);
    EXPECT_EQ(number(room, "type"), 1);
    EXPECT_EQ(text(room, "sessionName"), "周末");
    // 1 and 10 are the first request's zero stamps after the handler's +1 and +10.
    EXPECT_EQ(room->valueForKey("latestMemberInfoTimeFlag").longLongValue(), 1);
    EXPECT_EQ(room->valueForKey("latestMessageTimeFlag").longLongValue(), 10);
    EXPECT_EQ(unread(room), 1);
    auto stored = messages("QDMessage", KeyPath("session.sessionId") == Value(kEndToEndRoom));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(text(stored[0], "content"), "出发");

    // The next notice asks with the stamps the answer left.
    ASSERT_TRUE(server->pushNotify(MPCS_NTF_MESSAGE, packed(notice)));
    // Index 1 is the second request. Its stamps must be the 1 and 10 stored from the first answer,
    // not zeros again.
    ASSERT_TRUE(runUntil([&] { return server->packetsOf(MPCS_REQ_GETROOMINFO).size() >= 2; }));  // delivered on the main loop
    CMpcsReqGetroominfo second;
    ASSERT_EQ(second.unpackBody(server->packetsOf(MPCS_REQ_GETROOMINFO)[1].body), 0);
    EXPECT_EQ(second.memberTimeFlag, 1);
    EXPECT_EQ(second.messageTimeFlag, 10);
    // The second answer again carries one message, so the room's unread count grows from 1 to 2.
    ASSERT_TRUE(runUntil([&] { return unread(mobileSession(kEndToEndRoom)) == 2; }));
}

}  // namespace
}  // namespace messenger_test
