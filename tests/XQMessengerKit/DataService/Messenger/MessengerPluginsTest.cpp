// Plugin notices, contact-operation notices and the small entry points of the
// messaging client, on a real store of a logged-in account (and, where a call goes
// out, a real login on the loopback messaging server).
#include "MessengerTestSupport.h"
#include "Platform/Foundation/NSString.h"
#include "XQMessengerKit/DataService/Audio/SoundEffect.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizLogic.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyUIDelegate.h"
#include "XQMessengerKit/DataService/Messenger/PluginUtils.h"
#include "XQMessengerKit/inet/inetcore/ContactRecords.h"
#include "XQMessengerKit/inet/inetcore/MessageRecords.h"

namespace messenger_test {
namespace {

// Contact id used by most contact-notice tests.
constexpr const char* kAlice = "cnhkelpoAlice";

// Fixture with a stored account whose messageSound is on and whose recorded sounds are cleared, so
// sound checks see only the test's own notices.
class MessengerPluginsTest : public MessengerTest {
protected:
    void SetUp() override {
        MessengerTest::SetUp();
        storeAccount(kStoreUser);
        ASSERT_NE(context(), nullptr);
        env()->updateUserInfo();
        Row me = env()->getUserInfo();
        ASSERT_NE(me, nullptr);
        me->setValueForKey(Value(true), "messageSound");
        ASSERT_EQ(env()->saveCoreData(), nullptr);
        AudioServicesClearPlayedSystemSounds();
    }
    // The shared contact logic keeps its net and group requester across tests, so both are cleared
    // before the base teardown.
    void TearDown() override {
        BuddyBizLogic::sharedInstance()->setNet(nullptr);
        BuddyBizLogic::sharedInstance()->setHolloGroupInfoRequester(nullptr);
        MessengerTest::TearDown();
    }

    // Current clock time in seconds; tests cast it to uint32_t for notice times and expiries.
    static double now() { return Clock::currentTimeIntervalSince1970(); }

    // The name "Plugin <id>" is what the plugin session's name is checked against. EXPECT, not
    // ASSERT, is used so the row is still returned when the save fails.
    Row plugin(int64_t id, bool installed = true) {
        Row row = insert("Plugins", {{"pid", Value(id)},
                                     {"installed", Value(installed)},
                                     {"name", Value("Plugin " + std::to_string(id))}});
        EXPECT_EQ(env()->saveCoreData(), nullptr);
        return row;
    }
    // notifyType 3 and the content "content of <item>" are what the stored-row checks compare
    // against; an expire of 0 is stored as no expiry.
    static SNotifyPlugin notice(uint32_t pluginId, const std::string& item, uint32_t time, uint32_t expire = 0,
                                const std::string& title = "title") {
        SNotifyPlugin n;
        n.pluginId = pluginId;
        n.itemId = item;
        n.notifyTime = time;
        n.expireTime = expire;
        n.notifyType = 3;
        n.title = title;
        n.logoUrl = "http://logo";
        n.content = "content of " + item;
        n.detailUrl = "http://detail";
        return n;
    }
    static std::vector<Row> notices(const std::string& item) {
        return rows("PluginMessages", KeyPath("item_id") == Value(item));
    }
    // Flags any count other than one, then returns null when nothing was found and the first row
    // when more than one was.
    static Row onlyNotice(const std::string& item) {
        auto found = notices(item);
        EXPECT_EQ(found.size(), 1u) << item;
        return found.empty() ? nullptr : found.front();
    }
    // Matches on the end of each played sound's path, so only the file name has to match.
    static bool playedSoundNamed(const std::string& file) {
        for (auto id : AudioServicesPlayedSystemSounds())
            if (NSString::hasSuffix(AudioServicesSystemSoundPath(id), file)) return true;
        return false;
    }
    static SNotifyContactOperate contact(uint8_t op, const std::string& id = kAlice, const std::string& name = "Alice",
                                         const std::string& data = "") {
        SNotifyContactOperate c;
        c.opType = op;
        c.contactId = id;
        c.contactName = name;
        c.opData = data;
        return c;
    }
    static std::vector<Row> messagesOf(const std::string& sessionId) {
        return rows("QDMessage", KeyPath("session.sessionId") == Value(sessionId));
    }
    // Returns the friend-request session, which is null until something creates it.
    Row friendBox() { return messenger->getSessionById(Messenger::kFriendRequestSessionId); }
};

// ----- plugin notices

TEST_F(MessengerPluginsTest, NoticesAreStoredOnlyForInstalledPluginsAndWhileTheyLastLongEnough) {
    // Plugin 7 is installed and plugin 8 is not.
    plugin(7);
    plugin(8, false);
    const uint32_t t = uint32_t(now());
    struct Case {
        const char* item;
        uint32_t pluginId;
        uint32_t expire;
        bool stored;
    };
    // Dropped: expiry 30 s ahead, expiry already past, unknown pid 99, and plugin 8, which is not
    // installed. Kept: expiry 61 s ahead and expiry 0.
    const Case cases[] = {
        {"expires-in-30s", 7, t + 30, false}, {"expired", 7, t - 100, false}, {"expires-in-61s", 7, t + 61, true},
        {"no-expiry", 7, 0, true},            {"unknown-plugin", 99, 0, false}, {"not-installed", 8, 0, false},
    };
    for (const Case& c : cases) {
        messenger->processPluginNotifyWithSave(notice(c.pluginId, c.item, t, c.expire), true);
        EXPECT_EQ(notices(c.item).size(), c.stored ? 1u : 0u) << c.item;
    }
    // The stored expiry is a date equal to the notice's expireTime in seconds.
    Value expiry = onlyNotice("expires-in-61s")->valueForKey("expireTime");
    ASSERT_TRUE(expiry.isDate());
    EXPECT_EQ(expiry.dateValue().timeIntervalSince1970, double(t + 61));
    // An expire of 0 is stored as nil, not as a date.
    EXPECT_TRUE(onlyNotice("no-expiry")->valueForKey("expireTime").isNil());
    Row stored = onlyNotice("no-expiry");
    EXPECT_EQ(stored->valueForKey("title").stringValue(), "title");
    EXPECT_EQ(stored->valueForKey("content").stringValue(), "content of no-expiry");
    EXPECT_EQ(stored->valueForKey("notify_type").intValue(), 3);
    // notify_time comes from the notice's notifyTime, here t.
    EXPECT_EQ(stored->valueForKey("notify_time").dateValue().timeIntervalSince1970, double(t));
}

TEST_F(MessengerPluginsTest, RepeatsAreDroppedAndTheCacheRemembersMoreThanTheLastNotice) {
    plugin(12);
    const uint32_t t = uint32_t(now());
    // Sequence A, A, B, A: a repeat is dropped both right after itself and after another item.
    messenger->processPluginNotifyWithSave(notice(12, "A", t), true);
    messenger->processPluginNotifyWithSave(notice(12, "A", t), true);  // repeat in a row
    messenger->processPluginNotifyWithSave(notice(12, "B", t), true);
    messenger->processPluginNotifyWithSave(notice(12, "A", t), true);  // repeat of an earlier one
    EXPECT_EQ(onlyNotice("A")->valueForKey("unreadCount").intValue(), 1);
    EXPECT_EQ(onlyNotice("B")->valueForKey("unreadCount").intValue(), 1);
    Row session = messenger->getSessionById("PluginId12");
    ASSERT_NE(session, nullptr);
    // The session's unread count is 2, one for A and one for B; the repeats add nothing.
    EXPECT_EQ(session->valueForKey("unreadCount").intValue(), 2);
    // The cache holds both items, which is why the last A, two notices back, is still caught.
    EXPECT_EQ(messenger->cacheLastPluginMsgs().count(), 2u);
}

TEST_F(MessengerPluginsTest, TheCacheIsMadeFromTheStoredNoticesAndKeepsTwentyKeys) {
    Row p = plugin(7);
    const uint32_t t = uint32_t(now()) - 1000;
    // An older notice already in the store, linked to plugin 7 through "msgs", lets the cache be
    // filled from stored rows.
    Row old = insert("PluginMessages", {{"item_id", Value("old")}, {"notify_time", Value(Date{double(t)})},
                                        {"recvTime", Value(Date{double(t)})}});
    p->addRelatedObjectForKey(old, "msgs");
    ASSERT_EQ(env()->saveCoreData(), nullptr);
    messenger->processPluginNotifyWithSave(notice(7, "old", t), true);
    // The notice for "old" matches the stored row through the cache and leaves its unread count at
    // 0.
    EXPECT_EQ(onlyNotice("old")->valueForKey("unreadCount").intValue(), 0);  // known from the store

    // 25 notices without saving: the cache keeps only the newest kPluginNoticeCacheLength item
    // keys.
    for (int i = 0; i < 25; ++i) messenger->processPluginNotifyWithSave(notice(7, "n" + std::to_string(i), t), false);
    Value cache = messenger->cacheLastPluginMsgs();
    ASSERT_EQ(cache.count(), Messenger::kPluginNoticeCacheLength);
    // Element 2 of each cache entry holds the item id. Newest first, n24 down to n5 fills the 20
    // slots and n0 to n4 have fallen out.
    EXPECT_EQ(cache[0][2].stringValue(), "n24");  // newest first
    EXPECT_EQ(cache[19][2].stringValue(), "n5");
}

TEST_F(MessengerPluginsTest, ANoticeForAStoredItemUpdatesItAndCountsAgain) {
    plugin(7);
    const uint32_t t = uint32_t(now());
    messenger->processPluginNotifyWithSave(notice(7, "item", t, 0, "first"), true);
    Row row = onlyNotice("item");
    const double firstReceived = row->valueForKey("recvTime").dateValue().timeIntervalSince1970;
    // Advancing the clock 10 s makes the second receive time at least 10 s later than the first.
    advance(10);
    messenger->processPluginNotifyWithSave(notice(7, "item", t + 10, 0, "second"), true);
    row = onlyNotice("item");
    EXPECT_EQ(row->valueForKey("title").stringValue(), "second");
    // A newer notice for a stored item updates that row in place and raises its unread count to 2,
    // not 1.
    EXPECT_EQ(row->valueForKey("unreadCount").intValue(), 2);
    EXPECT_GE(row->valueForKey("recvTime").dateValue().timeIntervalSince1970, firstReceived + 10);
    Row session = messenger->getSessionById("PluginId7");
    ASSERT_NE(session, nullptr);
    // The session's latestTime follows the notice's newest receive time.
    EXPECT_EQ(session->valueForKey("latestTime").dateValue(), row->valueForKey("recvTime").dateValue());
}

TEST_F(MessengerPluginsTest, TheFirstNoticeMakesThePluginSessionAndBecomesTheLatestMessage) {
    Row p = plugin(12);
    EXPECT_EQ(messenger->getSessionById("PluginId12"), nullptr);
    messenger->processPluginNotifyWithSave(notice(12, "x", uint32_t(now())), true);
    // The plugin session id is "PluginId" followed by the plugin's pid.
    Row session = messenger->getSessionById("PluginId12");
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->valueForKey("type").intValue(), Messenger::kSessionTypePlugin);
    EXPECT_EQ(session->valueForKey("sessionName").stringValue(), "Plugin 12");
    EXPECT_EQ(session->valueForKey("unreadCount").intValue(), 1);
    // The plugin row's latestMessage and PluginUtils both point to the new notice.
    EXPECT_EQ(p->relatedObjectForKey("latestMessage"), onlyNotice("x"));
    EXPECT_EQ(PluginUtils::getLastPluginMessage(p), onlyNotice("x"));
}

TEST_F(MessengerPluginsTest, OnlyTheSavingFormPlaysThePluginSound) {
    plugin(7);
    // The non-saving form plays no sound and leaves the context dirty.
    messenger->processPluginNotifyWithSave(notice(7, "quiet", uint32_t(now())), false);
    EXPECT_TRUE(AudioServicesPlayedSystemSounds().empty());
    EXPECT_TRUE(context()->hasChanges());  // the caller saves later
    // The saving form plays the plugin sound file and saves the context.
    messenger->processPluginNotifyWithSave(notice(7, "loud", uint32_t(now())), true);
    EXPECT_TRUE(playedSoundNamed(Messenger::kPluginMessageSoundFile));
    EXPECT_FALSE(context()->hasChanges());
    ASSERT_NE(messenger->pluginMsgSoundEffect(), nullptr);
}

TEST_F(MessengerPluginsTest, NoticeTextsThatAreNotUtf8DoNotFailTheNotice) {
    plugin(7);
    SNotifyPlugin n = notice(7, "bad-text", uint32_t(now()));
    // Two bytes of a three-byte UTF-8 sequence.
    n.title = std::string("\xE4\xB8", 2);  // cut inside a character
    messenger->processPluginNotifyWithSave(n, true);
    Row row = onlyNotice("bad-text");
    ASSERT_NE(row, nullptr);
    // The bad title does not stop the notice: its other fields are stored as sent.
    EXPECT_EQ(row->valueForKey("content").stringValue(), "content of bad-text");
}

// ----- contact notices

TEST_F(MessengerPluginsTest, FriendRequestsGoToTheRequestBoxAndARepeatReplacesTheEarlierTip) {
    // Operation 1 with send time 1400000000 puts a tip in the friend-request box; the opData
    // becomes the tip's content.
    messenger->processNotifyContactOperationSendTimeAndSave(contact(1, kAlice, "Alice", "hello, add me"), 1400000000,
                                                            true);
    Row box = friendBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->valueForKey("sessionName").stringValue(), "添加好友请求");
    auto tips = messagesOf(Messenger::kFriendRequestSessionId);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0]->valueForKey("content").stringValue(), "hello, add me");
    EXPECT_EQ(tips[0]->valueForKey("type").intValue(), 5);
    // Status 2 while the box is not being shown; compare status 3 in the next test.
    EXPECT_EQ(tips[0]->valueForKey("status").intValue(), 2);
    EXPECT_EQ(tips[0]->valueForKey("senderId").stringValue(), kAlice);
    EXPECT_EQ(tips[0]->valueForKey("time").dateValue().timeIntervalSince1970, 1400000000.0);
    EXPECT_EQ(box->valueForKey("unreadCount").intValue(), 1);
    // A Person row for the sender is created along with the tip.
    EXPECT_NE(BuddyBizHelper::getPersonById(kAlice), nullptr);
    // Friend requests play the ordinary message sound, not the plugin one.
    EXPECT_TRUE(playedSoundNamed(Messenger::kMessageSoundFile));

    messenger->processNotifyContactOperationSendTimeAndSave(contact(1, "cnhkelpoBob", "Bob", "me too"), 1400000001,
                                                            true);
    // A second request from Alice replaces her earlier tip, so the box holds 2 tips, one per
    // sender, and unread is 2.
    messenger->processNotifyContactOperationSendTimeAndSave(contact(1, kAlice, "Alice", "again"), 1400000002, true);
    tips = messagesOf(Messenger::kFriendRequestSessionId);
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(friendBox()->valueForKey("unreadCount").intValue(), 2);
    auto alice = rows("QDMessage", KeyPath("senderId") == Value(kAlice));
    ASSERT_EQ(alice.size(), 1u);
    EXPECT_EQ(alice[0]->valueForKey("content").stringValue(), "again");
}

TEST_F(MessengerPluginsTest, AFriendRequestWhileTheBoxIsShownIsReadAtOnce) {
    // Fetching the system session creates the box, and making it current marks it as shown.
    Row box = messenger->getSystemSessionById(Messenger::kFriendRequestSessionId);
    messenger->setCurSessionId(std::string(Messenger::kFriendRequestSessionId));
    messenger->processNotifyContactOperationSendTimeAndSave(contact(1), 1400000000, true);
    auto tips = messagesOf(Messenger::kFriendRequestSessionId);
    ASSERT_EQ(tips.size(), 1u);
    // A tip arriving while the box is shown is stored with status 3 and adds nothing to the unread
    // count.
    EXPECT_EQ(tips[0]->valueForKey("status").intValue(), 3);
    EXPECT_EQ(box->valueForKey("unreadCount").intValue(), 0);
}

TEST_F(MessengerPluginsTest, AcceptedAndAddedNoticesLeaveATipInTheChat) {
    std::vector<Value> accepted;
    // Collects the object of each accept notification; the block captures the local vector, so the
    // observer is removed before the test ends.
    auto token = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        Messenger::kNotificationAcceptAddRequest, Value(),
        [&](const std::shared_ptr<NSNotification>& n) { accepted.push_back(n->object()); });
    // Alice already exists as a non-friend named "old name".
    BuddyBizHelper::addPersonWithTypeWithNameWithTx(kAlice, false, "old name", true);

    // Operation 2 makes her a friend, renames her to the notice's name, posts her Person row once,
    // and leaves an incoming tip of type 5 and status 3 in her chat.
    messenger->processNotifyContactOperationSendTimeAndSave(contact(2), 0, true);
    Row alice = BuddyBizHelper::getPersonById(kAlice);
    EXPECT_TRUE(alice->valueForKey("isFriend").boolValue());
    EXPECT_EQ(alice->valueForKey("name").stringValue(), "Alice");
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0].objectAs<NSManagedObject>(), alice);
    auto tips = messagesOf(kAlice);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0]->valueForKey("content").stringValue(), "Alice 同意了你加好友的请求，现在可以沟通了");
    EXPECT_EQ(tips[0]->valueForKey("type").intValue(), 5);
    EXPECT_EQ(tips[0]->valueForKey("status").intValue(), 3);
    EXPECT_FALSE(tips[0]->valueForKey("isOutgoing").boolValue());
    EXPECT_EQ(messenger->getSessionById(kAlice)->valueForKey("type").intValue(), 0);

    // A name with a format sign is plain text.
    messenger->processNotifyContactOperationSendTimeAndSave(contact(4, "cnhkelpoCarol", "100%@%d%s"), 0, true);
    // Operation 4 leaves a tip in Carol's chat that shows her name verbatim, so "%@%d%s" in it is
    // not expanded.
    tips = messagesOf("cnhkelpoCarol");
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0]->valueForKey("content").stringValue(), "100%@%d%s 把你加为了好友，现在可以沟通了");
    // Both operations saved their changes.
    EXPECT_FALSE(context()->hasChanges());
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(MessengerPluginsTest, BlacklistedUsersCanOnlyAskToBeFriends) {
    Row alice = BuddyBizHelper::addPersonWithTypeWithNameWithTx(kAlice, false, "Alice", false);
    alice->setValueForKey(Value(true), "isBlacklist");
    ASSERT_EQ(env()->saveCoreData(), nullptr);
    SContactInfo info;
    info.md5Phone = "<md5>";
    SContactOperateExtra extra;
    extra.contactData = packStruct(info);
    // Operations 2 to 7, each with packed extra data, leave no message and do not make a
    // blacklisted person a friend.
    for (uint8_t op : {2, 3, 4, 5, 6, 7})
        messenger->processNotifyContactOperationSendTimeAndSave(contact(op, kAlice, "Alice", packStruct(extra)), 0,
                                                                true);
    EXPECT_TRUE(rows("QDMessage").empty());
    EXPECT_FALSE(alice->valueForKey("isFriend").boolValue());
    // Operation 1 still gets through: the request box receives the tip.
    messenger->processNotifyContactOperationSendTimeAndSave(contact(1), 0, true);
    EXPECT_EQ(messagesOf(Messenger::kFriendRequestSessionId).size(), 1u);
}

TEST_F(MessengerPluginsTest, BecomingFriendsStoresThePhoneHashAndSyncsTheFriendList) {
    // A real login, so the friend-list request can reach the loopback server.
    logInOnServer();
    // The tip below must join this existing chat session rather than create another.
    Row chat = messenger->insertSessionWithIdWithNameWithTX(0, kAlice, "Alice", true);
    SContactInfo info;
    info.contactId = kAlice;
    info.md5Phone = "<0123abcd>";
    SContactOperateExtra extra;
    extra.extraValue = 1;
    extra.contactData = packStruct(info);
    // Clears earlier packets, so the contact-request counts below start at zero.
    server->clearPackets();
    // Operation 5 with a readable record: Alice becomes a friend, her md5_phone is stored from the
    // record, and one contact-list request is sent.
    messenger->processNotifyContactOperationSendTimeAndSave(contact(5, kAlice, "Alice", packStruct(extra)), 0, true);
    Row alice = BuddyBizHelper::getPersonById(kAlice);
    ASSERT_NE(alice, nullptr);
    EXPECT_TRUE(alice->valueForKey("isFriend").boolValue());
    EXPECT_EQ(alice->valueForKey("md5_phone").stringValue(), "<0123abcd>");
    auto tips = messagesOf(kAlice);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0]->relatedObjectForKey("session"), chat);
    EXPECT_EQ(tips[0]->valueForKey("content").stringValue(), "Alice 和你成为了好友，现在可以沟通了");
    EXPECT_TRUE(server->waitForPackets(1, IM_REQ_GETCONTACT));

    messenger->processNotifyContactOperationSendTimeAndSave(contact(7), 0, true);
    // Operation 7 also asks for the contact list, making 2 requests.
    EXPECT_TRUE(server->waitForPackets(2, IM_REQ_GETCONTACT));
    // An unreadable record of operation 5 changes nothing.
    messenger->processNotifyContactOperationSendTimeAndSave(contact(5, "cnhkelpoDan", "Dan", "\x01"), 0, true);
    // "\x01" is not a readable record, so no Person row is made for Dan.
    EXPECT_EQ(BuddyBizHelper::getPersonById("cnhkelpoDan"), nullptr);
}

// ----- entry points

TEST_F(MessengerPluginsTest, ALoginWithoutSyncedSettingsFetchesAllSettings) {
    // The second argument 0 is the case of a login without synced settings.
    postLoginSuccess(kStoreUser, 0);
    auto settingsRequests = [&] {
        size_t n = 0;
        for (const auto& r : web.requests())
            n += r.path.find("/api/xquser/setting.json") != std::string::npos && r.queryItem("settingKey") == "all";
        return n;
    };
    EXPECT_TRUE(runUntil([&] { return settingsRequests() == 1; }));
}

TEST_F(MessengerPluginsTest, TheGroupRequestCarriesTheStampAndIsWhatTheContactLogicAsksFirst) {
    logInOnServer();
    // Group requests get no reply, so each request the client sends is counted once and nothing
    // follows from an answer.
    server->setHandler(IM_REQ_GETQVGROUP, [](const TestIMPacket&) { return std::optional<std::string>(); });
    server->clearPackets();
    messenger->asyncGetHolloGroupInfo(77);
    ASSERT_TRUE(server->waitForPackets(1, IM_REQ_GETQVGROUP));
    CImReqGetQvGroup sent;
    // A return of 0 is what unpackBody gives for a body it could read.
    ASSERT_EQ(sent.unpackBody(server->packetsOf(IM_REQ_GETQVGROUP)[0].body), 0);
    EXPECT_EQ(sent.groupStamp, 77u);
    // Starting a contact-list update sends a second group request first.
    BuddyBizLogic::sharedInstance()->asyncUpdateHolloContactListFromServer(nullptr);
    EXPECT_TRUE(server->waitForPackets(2, IM_REQ_GETQVGROUP));
}

TEST_F(MessengerPluginsTest, ASuccessfulAddIsPostedWithACopyOfItsInfo) {
    std::vector<Value> posted;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        Messenger::kNotificationReplyToAddFriends, Value(),
        [&](const std::shared_ptr<NSNotification>& n) { posted.push_back(n->object()); });
    auto ui = messenger->buddyUI();
    Dictionary info{{"friendId", Value(kAlice)}};
    // Operation 2 with an error, and operation 3 without one, post nothing.
    ui->onBudyyOpResultWithInfoWithError(2, info, std::make_shared<NSError>("buddy", -1));
    ui->onBudyyOpResultWithInfoWithError(3, info, nullptr);
    EXPECT_TRUE(posted.empty());
    // Only operation 2 without an error posts, once, with the info's friendId.
    ui->onBudyyOpResultWithInfoWithError(2, info, nullptr);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]["friendId"].stringValue(), kAlice);
    // The observer's block captures the local vector, so it is removed before that vector goes
    // away.
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

}  // namespace
}  // namespace messenger_test
