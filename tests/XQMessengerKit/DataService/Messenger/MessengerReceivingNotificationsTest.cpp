// Local notifications of received messages: when they are scheduled, their
// texts, user info, sound and badge.
#include "MessengerReceivingSupport.h"
#include "Platform/Foundation/NSTimeZone.h"

namespace messenger_test {
namespace {


// Builds `times` copies of text, so bodies just under, at and over the 120-character cut can be
// written out.
std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST_F(ReceivingTest, EachInsertedRowIsAnnouncedWhileTheApplicationIsNotActive) {
    inBackgroundWithNotifications();
    // With the badge at 5, every notification must carry 6, one above the current number; the
    // expected value stays 6 in every case.
    app->setApplicationIconBadgeNumber(5);
    // The Person row gives kFriend a display name, which the mobile-site bodies start with instead
    // of the sender id.
    insert("Person", {{"user_id", Value(kFriend)}, {"name", Value("老王")}});
    // Saved before any receiving, so that the work thread's context can find the person.
    ASSERT_EQ(env()->saveCoreData(), nullptr);

    struct Case {
        const char* name;
        bool productSite;
        std::string sender;
        SMsgItem item;
        std::string body;
        int source;
    };
    // Each case gives the site, the sender, one item, the expected alert body and the source in
    // the user info (2 for the product site, 0 for the mobile site). The sender without a row is
    // shown as its id with the prefix cut. A text of 130 characters becomes 120 plus "...", while
    // one of exactly 120 is kept whole.
    const Case cases[] = {
        {"product-site image", true, kSeller, msgItem(1, "http://img/1.jpg"), "（科瓦霍洛）seller:【图片】", 2},
        {"product-site gif", true, kSeller, msgItem(4, "http://img/1.gif"), "（科瓦霍洛）seller:【图片】", 2},
        {"mobile-site voice", false, kFriend, msgItem(2, "http://v/1.amr"), "老王:【语音】", 0},
        {"mobile-site location", false, kFriend, msgItem(8, "1,2,家"), "老王:【地理位置】", 0},
        {"mobile-site text of a sender without a row", false, "cnhkelpostranger", msgItem(0, "你好"), "stranger:你好", 0},
        {"long text", false, kFriend, msgItem(0, repeated("字", 130)), "老王:" + repeated("字", 120) + "...", 0},
        {"text of exactly 120", true, kSeller, msgItem(0, repeated("a", 120)),
         "（科瓦霍洛）seller:" + repeated("a", 120), 2},
    };
    // Ids rise per case from 101, so no notify is dropped as a repeat of a stored message id.
    int64_t id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so scheduled() holds only this case's notification.
        LocalNotificationCenter::cancelAllLocalNotifications();
        ASSERT_EQ(receive(c.productSite, chatNotify(c.sender, ++id, {c.item})), 1);
        auto notifications = scheduled();
        ASSERT_EQ(notifications.size(), 1u);
        const auto& n = *notifications[0];
        EXPECT_EQ(n.alertBody, c.body);
        EXPECT_EQ(n.userInfo, Value::dictionary({{"source", Value(c.source)}, {"session_id", Value(c.sender)}}));
        EXPECT_EQ(n.soundName, std::optional<std::string>("sent.caf"));
        EXPECT_EQ(n.applicationIconBadgeNumber, 6);
        ASSERT_TRUE(n.fireDate.has_value());
        // The fire date is the test clock's present moment, so the notification is due at once.
        EXPECT_EQ(n.fireDate->timeIntervalSince1970, clock->timeIntervalSince1970());
        EXPECT_EQ(n.timeZone, NSTimeZone::defaultTimeZone()->name());
    }

    // One notification per inserted row; blank text and file details announce nothing.
    LocalNotificationCenter::cancelAllLocalNotifications();
    // Of four items, "a" and the image each insert a row and are announced. The blank text inserts
    // nothing, and the file-details item inserts no row, so both the count and the notifications
    // come to 2.
    ASSERT_EQ(receiveHollo(chatNotify(kSeller, ++id,
                                      {msgItem(0, "a"), msgItem(0, "  "), msgItem(1, "http://img/2.jpg"),
                                       msgItem(7, R"({"md5":"m","origfile":"f"})")})),
              2);
    EXPECT_EQ(scheduled().size(), 2u);
}

TEST_F(ReceivingTest, NothingIsAnnouncedWhileActiveOrWithoutEnabledTypes) {
    // No notification type enabled (the application is inactive).
    ASSERT_EQ(receiveHollo(chatNotify(kSeller, 1, {msgItem(0, "quiet")})), 1);
    EXPECT_TRUE(scheduled().empty());
    // Types enabled, application active.
    inBackgroundWithNotifications();
    // Both foreground steps are simulated, because only the active state suppresses the
    // notification checked below.
    app->simulateEnterForeground();
    app->simulateBecomeActive();
    ASSERT_EQ(app->applicationState(), UIApplicationStateActive);
    ASSERT_EQ(receiveHollo(chatNotify(kSeller, 2, {msgItem(0, "seen live")})), 1);
    EXPECT_TRUE(scheduled().empty());
    // Back in the background: announced.
    app->simulateEnterBackground();
    // Back in the background, with the types still enabled, exactly one notification is scheduled.
    ASSERT_EQ(receiveHollo(chatNotify(kSeller, 3, {msgItem(0, "later")})), 1);
    EXPECT_EQ(scheduled().size(), 1u);
}

TEST_F(ReceivingTest, RoomSystemAndPluginRowsHaveTheirOwnTexts) {
    inBackgroundWithNotifications();
    // Sessions are inserted directly with the first arguments 1 and 2; the expectations below show
    // a room body for the first and an empty body for the second.
    Row room = messenger->insertSessionWithIdWithNameWithTX(1, "room-1", "家人", false);
    Row system = messenger->insertSessionWithIdWithNameWithTX(2, "system-1", "系统", false);
    // Inserts an incoming "hello" of status 2 straight into a session, bypassing the receivers, so
    // nothing is scheduled until the calls at the end.
    auto message = [&](const Row& session, const std::string& sender) {
        return messenger
            ->insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeMessageIdWithSenderIdWithTxResult(
                "hello", session, 0, 2, false, Date{1370000000}, 0, sender, false, nullptr);
    };
    Row roomMessage = message(room, kFriend);
    Row systemMessage = message(system, kFriend);
    // Makes a PluginMessages row tied through plugin_id to a Plugins row of the given pid. Pid 2
    // gets the system-notice text and sound; pid 7 gets the plain notice text.
    auto plugin = [&](int64_t pid) {
        Row p = insert("Plugins", {{"pid", Value(static_cast<long long>(pid))}});
        Row m = insert("PluginMessages", {{"title", Value("t")}, {"content", Value("c")}});
        m->setRelatedObjectForKey(p, "plugin_id");
        return m;
    };
    Row systemNotice = plugin(2);
    Row notice = plugin(7);

    // A room message gets a fixed count text and source 1 together with the room's id. A
    // system-session message gets an empty body and a user info without source.
    EXPECT_EQ(Messenger::getNotifyBodyWithMessage(roomMessage), std::optional<std::string>("你收到1条多人聊天消息"));
    EXPECT_EQ(Messenger::getNotifyUserInfoWithMessage(roomMessage),
              Value::dictionary({{"source", Value(1)}, {"session_id", Value("room-1")}}));
    EXPECT_EQ(Messenger::getNotifyBodyWithMessage(systemMessage), std::optional<std::string>(""));
    EXPECT_EQ(Messenger::getNotifyUserInfoWithMessage(systemMessage),
              Value::dictionary({{"session_id", Value("system-1")}}));
    EXPECT_EQ(Messenger::getNotifyBodyWithMessage(systemNotice), std::optional<std::string>("【系统通知】"));
    EXPECT_EQ(Messenger::getNotifyBodyWithMessage(notice), std::optional<std::string>("【通知】"));
    // Plugin rows carry source 4 and the plugin id as a string, "2" for pid 2.
    EXPECT_EQ(Messenger::getNotifyUserInfoWithMessage(systemNotice),
              Value::dictionary({{"source", Value(4)}, {"plugin_id", Value("2")}}));
    Row person = insert("Person", {{"user_id", Value(kFriend)}});
    // A row of another entity gives no body and a nil user info; a null row also gives no body.
    EXPECT_EQ(Messenger::getNotifyBodyWithMessage(person), std::nullopt);
    EXPECT_TRUE(Messenger::getNotifyUserInfoWithMessage(person).isNil());
    EXPECT_EQ(Messenger::getNotifyBodyWithMessage(nullptr), std::nullopt);

    // Of the five rows, including the empty Row(), only the room message and the system notice
    // schedule anything, and they do so in that order.
    for (const Row& row : {roomMessage, systemMessage, systemNotice, person, Row()})
        messenger->scheduleLocalMessageNotificationWhenAppIsNotActive(row);
    auto notifications = scheduled();
    ASSERT_EQ(notifications.size(), 2u);  // the empty text and the other rows announce nothing
    // The chat message uses sent.caf and the plugin notice uses sendplugin.caf.
    EXPECT_EQ(notifications[0]->soundName, std::optional<std::string>("sent.caf"));
    EXPECT_EQ(notifications[1]->alertBody, std::optional<std::string>("【系统通知】"));
    EXPECT_EQ(notifications[1]->soundName, std::optional<std::string>("sendplugin.caf"));
}

}  // namespace
}  // namespace messenger_test
