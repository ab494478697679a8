// Session and message rows, the id and index counters and the current-session
// marks, on a real store of a logged-in account.
#include <set>
#include <thread>

#include "MessengerTestSupport.h"
#include "XQMessengerKit/DataService/Audio/SoundEffect.h"

namespace messenger_test {
namespace {

constexpr const char* kPartner = "vovuduraPartner";

class MessengerStoreTest : public MessengerTest {
protected:
    void SetUp() override {
        MessengerTest::SetUp();
        storeAccount(kStoreUser);
        ASSERT_NE(context(), nullptr);
    }

    Row holloSession(const std::string& id = kPartner) {
        return messenger->insertHolloSessionWithIdWithNameWithTX(0, id, "", true);
    }
    Row session(int type, const std::string& id) {
        return messenger->insertSessionWithIdWithNameWithTX(type, id, "name", true);
    }
    Row holloMessage(const Row& s, bool outgoing, double time, int64_t id, bool* inserted = nullptr, int status = 0) {
        return messenger
            ->insertHolloMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxResult(
                "hello", s, 0, status, outgoing, Date{time}, 0, 0, "", "", id, "", true, inserted);
    }
    Row message(const Row& s, bool outgoing, int status, int64_t id, const std::string& sender = "",
                bool* inserted = nullptr) {
        return messenger->insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeMessageIdWithSenderIdWithTxResult(
            "hi", s, 0, status, outgoing, Date{1356998400}, id, sender, true, inserted);
    }
    Row summary() { return messenger->getSessionById(Messenger::kHolloSystemSessionId); }
};

// ----- counters

TEST_F(MessengerStoreTest, IndexesStartAfterTheHighestStoredOneAndAreReadAgainAfterManualLogout) {
    EXPECT_EQ(messenger->getNextMessageIndex(), 1);  // empty store

    insert("QVMessage", {{"index", Value(41)}});
    insert("QVMessage", {{"index", Value(7)}});
    ASSERT_EQ(env()->saveCoreData(), nullptr);
    EXPECT_EQ(messenger->getNextHolloMessageIndex(), 42);
    EXPECT_EQ(messenger->getNextHolloMessageIndex(), 43);

    // A row written behind the counter's back is seen only after the counter is reset.
    insert("QVMessage", {{"index", Value(100)}});
    insert("QDMessage", {{"index", Value(9)}});
    ASSERT_EQ(env()->saveCoreData(), nullptr);
    EXPECT_EQ(messenger->getNextHolloMessageIndex(), 44);
    messenger->manualLogout();
    storeAccount(kStoreUser);
    EXPECT_EQ(messenger->getNextHolloMessageIndex(), 101);
    EXPECT_EQ(messenger->getNextMessageIndex(), 10);
}

TEST_F(MessengerStoreTest, IdsAndIndexesNeverRepeatAcrossThreads) {
    insert("QVMessage", {{"index", Value(5)}});
    ASSERT_EQ(env()->saveCoreData(), nullptr);
    constexpr int kPerThread = 1000;
    std::vector<int64_t> ids[2];
    std::vector<int32_t> indexes[2];
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                ids[t].push_back(messenger->createMessageId());
                indexes[t].push_back(messenger->getNextHolloMessageIndex());
            }
        });
    }
    for (auto& t : threads) t.join();
    std::set<int64_t> allIds(ids[0].begin(), ids[0].end());
    allIds.insert(ids[1].begin(), ids[1].end());
    std::set<int32_t> allIndexes(indexes[0].begin(), indexes[0].end());
    allIndexes.insert(indexes[1].begin(), indexes[1].end());
    EXPECT_EQ(allIds.size(), 2u * kPerThread);
    EXPECT_EQ(allIndexes.size(), 2u * kPerThread);
    EXPECT_EQ(*allIndexes.begin(), 6);
    EXPECT_EQ(*allIndexes.rbegin(), 5 + 2 * kPerThread);
}

// ----- current sessions

TEST_F(MessengerStoreTest, CurrentHolloSessionClearsUnreadWithAFloorAndMarksTheNewestIncomingMessageRead) {
    Row chat = holloSession();
    Row incoming = holloMessage(chat, false, 1000, 501);
    incoming->setValueForKey(Value(true), "unread");
    incoming->setValueForKey(Value(2), "status");
    chat->setValueForKey(Value(3), "unreadCount");
    summary()->setValueForKey(Value(2), "unreadCount");
    ASSERT_EQ(env()->saveCoreData(), nullptr);

    messenger->setCurrentHolloSession(chat);
    EXPECT_EQ(chat->valueForKey("unreadCount").intValue(), 0);
    EXPECT_EQ(summary()->valueForKey("unreadCount").intValue(), 0);
    EXPECT_EQ(incoming->valueForKey("status").intValue(), 3);
    EXPECT_FALSE(incoming->valueForKey("unread").boolValue());
    EXPECT_EQ(messenger->curHolloSessionId(), std::optional<std::string>(kPartner));
    EXPECT_FALSE(context()->hasChanges());

    // The same session again changes nothing.
    chat->setValueForKey(Value(5), "unreadCount");
    messenger->setCurrentHolloSession(chat);
    EXPECT_EQ(chat->valueForKey("unreadCount").intValue(), 5);

    messenger->setCurrentHolloSession(nullptr);
    EXPECT_EQ(messenger->curHolloSessionId(), std::nullopt);
    EXPECT_EQ(messenger->currentHolloSession(), nullptr);
}

TEST_F(MessengerStoreTest, CurrentSessionClearsUnreadAndMarksTheNewestIncomingMessageRead) {
    Row chat = session(0, "cnhkelpoFriend");
    Row incoming = message(chat, false, 2, 900);
    chat->setValueForKey(Value(4), "unreadCount");
    messenger->setCurrentSession(chat);
    EXPECT_EQ(chat->valueForKey("unreadCount").intValue(), 0);
    EXPECT_EQ(incoming->valueForKey("status").intValue(), 3);
    EXPECT_FALSE(incoming->valueForKey("unread").boolValue());
    EXPECT_EQ(messenger->curSessionId(), std::optional<std::string>("cnhkelpoFriend"));
    messenger->setCurrentSession(nullptr);
    EXPECT_EQ(messenger->curSessionId(), std::nullopt);
}

TEST_F(MessengerStoreTest, OnlineStatusAnswersYesUnlessAStoredStatusSaysOtherwise) {
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {std::nullopt, true}, {"", true}, {"1", true}, {"0", false}, {"2", false},
    };
    for (const auto& [status, online] : cases) {
        const std::string user = "vovudura" + status.value_or("none");
        if (status) messenger->setHolloOnlineStatus(user, *status);
        EXPECT_EQ(messenger->isHolloOnline(user), online) << status.value_or("nothing");
    }
}

// ----- product-site rows

TEST_F(MessengerStoreTest, AnIncomingProductSiteMessageIsStoredOnce) {
    Row chat = holloSession();
    bool inserted = false;
    Row first = holloMessage(chat, false, 1000, 77, &inserted);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(inserted);
    EXPECT_EQ(first->valueForKey("senderId").stringValue(), kPartner);
    EXPECT_EQ(first->valueForKey("receiverId").stringValue(), kStoreUser);

    Row second = holloMessage(chat, false, 2000, 77, &inserted);
    EXPECT_EQ(second, first);
    EXPECT_FALSE(inserted);
    EXPECT_EQ(chat->valueForKey("latestTime").dateValue().timeIntervalSince1970, 1000);
    EXPECT_EQ(chat->relatedObjectForKey("latestMessage"), first);
    EXPECT_EQ(rows("QVMessage").size(), 1u);
}

TEST_F(MessengerStoreTest, ProductSiteInsertsMoveTheSummaryForwardOnlyAndIgnoreTheStatus) {
    Row chat = holloSession();
    const double t0 = clock->timeIntervalSince1970();  // the summary is made now
    Row row = holloMessage(chat, true, t0 + 5000, 1, nullptr, 2);
    EXPECT_EQ(row->valueForKey("status").intValue(), 0);
    EXPECT_FALSE(row->valueForKey("unread").boolValue());
    EXPECT_EQ(row->valueForKey("senderId").stringValue(), kStoreUser);
    EXPECT_EQ(row->valueForKey("receiverId").stringValue(), kPartner);
    ASSERT_NE(summary(), nullptr);
    EXPECT_EQ(summary()->valueForKey("type").intValue(), 2);
    EXPECT_EQ(summary()->valueForKey("sessionName").stringValue(), Messenger::kHolloSystemSessionName);
    EXPECT_EQ(summary()->valueForKey("latestTime").dateValue().timeIntervalSince1970, t0 + 5000);

    holloMessage(chat, true, t0 + 3000, 2);
    EXPECT_EQ(summary()->valueForKey("latestTime").dateValue().timeIntervalSince1970, t0 + 5000);
    EXPECT_EQ(chat->valueForKey("latestTime").dateValue().timeIntervalSince1970, t0 + 3000);
    holloMessage(chat, true, t0 + 9000, 3);
    EXPECT_EQ(summary()->valueForKey("latestTime").dateValue().timeIntervalSince1970, t0 + 9000);
    EXPECT_EQ(rows("Session", KeyPath("sessionId") == Value(Messenger::kHolloSystemSessionId)).size(), 1u);
}

TEST_F(MessengerStoreTest, MarkingOneOutgoingProductSiteMessageReadClearsUnreadOnTheOthersOnly) {
    Row chat = holloSession();
    Row other = holloSession("vovuduraOther");
    Row a = holloMessage(chat, true, 1, 1);
    Row b = holloMessage(chat, true, 2, 2);
    Row c = holloMessage(chat, true, 3, 3);
    Row incoming = holloMessage(chat, false, 4, 4);
    Row elsewhere = holloMessage(other, true, 5, 5);
    const std::pair<Row, int> statuses[] = {{a, 1}, {b, 2}, {c, 1}, {incoming, 2}, {elsewhere, 1}};
    for (const auto& [row, status] : statuses) {
        row->setValueForKey(Value(status), "status");
        row->setValueForKey(Value(true), "unread");
    }
    ASSERT_EQ(env()->saveCoreData(), nullptr);

    messenger->updateHolloMessageStatusToDBMessageStatusWithSave(a, 3, true);
    EXPECT_FALSE(context()->hasChanges());
    EXPECT_EQ(a->valueForKey("status").intValue(), 3);
    EXPECT_EQ(b->valueForKey("status").intValue(), 2);
    EXPECT_EQ(c->valueForKey("status").intValue(), 1);
    for (const Row& row : {a, b, c}) EXPECT_FALSE(row->valueForKey("unread").boolValue());
    EXPECT_TRUE(incoming->valueForKey("unread").boolValue());
    EXPECT_TRUE(elsewhere->valueForKey("unread").boolValue());
}

TEST_F(MessengerStoreTest, TheLastHolloMessageIsTheHighestIndexAndOldMessagesSkipTheDuplicateCheck) {
    Row chat = holloSession();
    Row cell = session(2, Messenger::kHolloSystemSessionId);
    holloMessage(chat, false, 100, 10);
    Row newest = holloMessage(chat, false, 50, 11);  // older time, higher index
    EXPECT_EQ(messenger->getLastHolloMessage(chat), newest);
    EXPECT_EQ(messenger->getLastHolloMessage(nullptr), nullptr);

    cell->setValueForKey(Value(Date{10}), "latestTime");
    Row old = messenger
        ->insertOldHolloMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxWithHolloCell(
            "old", chat, 0, 0, false, Date{20}, 0, 0, "", "", 10, "", true, cell);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(rows("QVMessage", KeyPath("messageId") == Value(10)).size(), 2u);
    EXPECT_EQ(messenger->getLastHolloMessage(chat), old);
    EXPECT_EQ(cell->valueForKey("latestTime").dateValue().timeIntervalSince1970, 20);
}

// ----- mobile-site rows

TEST_F(MessengerStoreTest, SenderAndReceiverFollowTheSessionType) {
    struct Case {
        int type;
        bool outgoing;
        const char* sender;    // nullptr: not set
        const char* receiver;  // "session": the session id
    };
    const Case cases[] = {
        {0, true, kStoreUser, "session"},      {0, false, "session", kStoreUser},   {1, false, "cnhkelpoSpeaker", "session"},
        {2, false, "cnhkelpoSpeaker", kStoreUser}, {6, false, nullptr, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string id = "cnhkelpoS" + std::to_string(n++);
        Row s = session(c.type, id);
        Row row = message(s, c.outgoing, 2, 0, "cnhkelpoSpeaker");
        ASSERT_NE(row, nullptr);
        auto expected = [&](const char* v) { return v == nullptr ? Value() : Value(std::string(v) == "session" ? id : v); };
        EXPECT_EQ(row->valueForKey("senderId"), expected(c.sender)) << c.type << c.outgoing;
        EXPECT_EQ(row->valueForKey("receiverId"), expected(c.receiver)) << c.type << c.outgoing;
        EXPECT_EQ(s->relatedObjectForKey("latestMessage"), row);
    }
}

TEST_F(MessengerStoreTest, UnreadFollowsTheStatusAndOnlySingleChatsCheckForDuplicates) {
    Row chat = session(0, "cnhkelpoFriend");
    Row outgoing = message(chat, true, 0, 0);
    Row incoming = message(chat, false, 3, 0);
    EXPECT_TRUE(outgoing->valueForKey("unread").boolValue());
    EXPECT_FALSE(incoming->valueForKey("unread").boolValue());
    EXPECT_EQ(incoming->valueForKey("messageId").longLongValue(), outgoing->valueForKey("messageId").longLongValue() + 1);

    bool inserted = true;
    EXPECT_EQ(message(chat, false, 2, incoming->valueForKey("messageId").longLongValue(), "", &inserted), incoming);
    EXPECT_FALSE(inserted);

    Row room = session(1, "room-1");
    message(room, false, 2, 555, "cnhkelpoA", &inserted);
    EXPECT_TRUE(inserted);
    message(room, false, 2, 555, "cnhkelpoA", &inserted);
    EXPECT_TRUE(inserted);
    EXPECT_EQ(rows("QDMessage", KeyPath("messageId") == Value(555)).size(), 2u);

    EXPECT_EQ(message(nullptr, false, 2, 1, "", &inserted), nullptr);
    EXPECT_FALSE(inserted);
}

TEST_F(MessengerStoreTest, FileAndLocationFormsCompleteTheRow) {
    Row chat = session(0, "cnhkelpoFriend");
    Row voice = messenger
        ->insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxResult(
            "http://files/v.amr", chat, 2, 0, true, Date{100}, 2048, 7, "http://files/p.jpg", "amr", 0, "", true,
            nullptr);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->valueForKey("fileSize").intValue(), 2048);
    EXPECT_EQ(voice->valueForKey("duration").intValue(), 7);
    EXPECT_EQ(voice->valueForKey("imagePreviewURL").stringValue(), "http://files/p.jpg");
    EXPECT_EQ(voice->valueForKey("mimeType").stringValue(), "amr");

    bool inserted = false;
    Row place = messenger
        ->insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeMessageIdWithSenderIdLongitudeLatitudeNameWithTxResult(
            "", chat, 8, 2, false, Date{200}, 4242, "", 121.5, 31.25, "外滩", true, &inserted);
    ASSERT_NE(place, nullptr);
    EXPECT_TRUE(inserted);
    EXPECT_FALSE(context()->hasChanges());
    Row location = place->relatedObjectForKey("location");
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->valueForKey("longitude").doubleValue(), 121.5);
    EXPECT_EQ(location->valueForKey("latitude").doubleValue(), 31.25);
    EXPECT_EQ(location->valueForKey("name").stringValue(), "外滩");

    // The same message again keeps its one place row.
    messenger
        ->insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeMessageIdWithSenderIdLongitudeLatitudeNameWithTxResult(
            "", chat, 8, 2, false, Date{200}, 4242, "", 1.0, 2.0, "别处", true, &inserted);
    EXPECT_FALSE(inserted);
    EXPECT_EQ(rows("Location").size(), 1u);
    EXPECT_EQ(location->valueForKey("name").stringValue(), "别处");
}

TEST_F(MessengerStoreTest, SectionNameUsesTheWeekBasedYear) {
    Row chat = session(0, "cnhkelpoFriend");
    // Monday 31 December 2012, noon in Shanghai: its week belongs to 2013.
    Row row = messenger->insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeMessageIdWithSenderIdWithTxResult(
        "hi", chat, 0, 2, false, Date{1356926400}, 0, "", true, nullptr);
    EXPECT_EQ(row->valueForKey("sectionName").stringValue(), "2013/12/31");
}

TEST_F(MessengerStoreTest, StatusUpdatesMarkTheChatsOutgoingMessages) {
    Row chat = session(0, "cnhkelpoFriend");
    Row sending = message(chat, true, 0, 0);
    Row sent = message(chat, true, 1, 0);
    Row delivered = message(chat, true, 2, 0);
    Row incoming = message(chat, false, 2, 0);

    messenger->updateMessageStatusMessageStatus(incoming, 3);
    EXPECT_EQ(incoming->valueForKey("status").intValue(), 3);
    EXPECT_EQ(sending->valueForKey("status").intValue(), 0);  // still sending
    EXPECT_TRUE(sending->valueForKey("unread").boolValue());
    for (const Row& row : {sent, delivered}) {
        EXPECT_EQ(row->valueForKey("status").intValue(), 3);
        EXPECT_FALSE(row->valueForKey("unread").boolValue());
    }
    EXPECT_FALSE(context()->hasChanges());
    messenger->updateMessageStatusMessageStatus(nullptr, 3);
}

TEST_F(MessengerStoreTest, SessionsAreMadeWithTheirRowsAndRemovedWithThem) {
    Row system = messenger->getSystemSessionById("SystemSessionId100000000000000000");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->valueForKey("type").intValue(), 2);
    EXPECT_EQ(system->valueForKey("sessionName").stringValue(), Messenger::kFriendRequestSessionName);
    EXPECT_EQ(messenger->getSystemSessionById("SystemSessionId100000000000000000"), system);
    EXPECT_EQ(system->valueForKey("unreadCount").intValue(), 0);
    EXPECT_EQ(system->valueForKey("latestTime"), system->valueForKey("createTime"));
    EXPECT_EQ(system->relatedObjectForKey("latestMessage"), nullptr);

    Row chat = session(0, "cnhkelpoFriend");
    message(chat, false, 2, 0);
    messenger->removeSessionById("cnhkelpoFriend");
    EXPECT_EQ(messenger->getSessionById("cnhkelpoFriend"), nullptr);
    EXPECT_TRUE(rows("QDMessage").empty());
    messenger->removeSessionById("nobody");
}

TEST_F(MessengerStoreTest, SingleChatsGetTheirMemberRow) {
    Row chat = messenger->insertSessionWithType("cnhkelpoNew", 0);
    ASSERT_NE(chat, nullptr);
    EXPECT_FALSE(context()->hasChanges());
    auto members = chat->relatedObjectsForKey("members");
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0]->valueForKey("user_id").stringValue(), "cnhkelpoNew");
    EXPECT_FALSE(members[0]->valueForKey("isFriend").boolValue());
    EXPECT_EQ(messenger->getSessionById("cnhkelpoNew"), chat);

    // An existing row is the member; a room made with a name gets none.
    Row known = insert("Person", {{"user_id", Value("cnhkelpoKnown")}, {"name", Value("老朋友")}});
    Row second = messenger->insertSessionWithIdWithNameWithTX(0, "cnhkelpoKnown", "", true);
    EXPECT_EQ(second->relatedObjectsForKey("members"), std::vector<Row>{known});
    Row room = messenger->insertSessionWithIdWithNameWithTX(1, "room-9", "房间", true);
    EXPECT_TRUE(room->relatedObjectsForKey("members").empty());
    EXPECT_EQ(room->valueForKey("sessionName").stringValue(), "房间");
    EXPECT_EQ(rows("Person").size(), 2u);

    Row chatQV = holloSession("vovuduraNew");
    ASSERT_EQ(chatQV->relatedObjectsForKey("members").size(), 1u);
    EXPECT_EQ(chatQV->relatedObjectsForKey("members")[0]->valueForKey("qd_id").stringValue(), "vovuduraNew");
    EXPECT_EQ(messenger->getHolloSessionById("vovuduraNew"), chatQV);
}

TEST_F(MessengerStoreTest, TheMessageAlertFollowsTheUsersSettings) {
    ASSERT_NE(messenger->soundEffect(), nullptr);
    const SystemSoundID tone = messenger->soundEffect()->soundID();
    struct Case {
        bool sound, vibration;
        std::vector<SystemSoundID> played;
    };
    const Case cases[] = {
        {false, false, {}}, {true, false, {tone}}, {false, true, {kSystemSoundID_Vibrate}},
        {true, true, {tone, kSystemSoundID_Vibrate}},
    };
    for (const Case& c : cases) {
        Row me = env()->getUserInfo();
        if (!me) {
            env()->updateUserInfo();
            me = env()->getUserInfo();
        }
        ASSERT_NE(me, nullptr);
        me->setValueForKey(Value(c.sound), "messageSound");
        me->setValueForKey(Value(c.vibration), "messageVibration");
        AudioServicesClearPlayedSystemSounds();
        messenger->playMessageSoundAndVibrate();
        EXPECT_EQ(AudioServicesPlayedSystemSounds(), c.played) << c.sound << c.vibration;
    }
}

}  // namespace
}  // namespace messenger_test
