// The two receivers of chat messages on the work thread: rows, unread counts,
// confirmations to the loopback messaging server, the sound, the file-details
// handshake, receipts, the blacklist, failures, and the work thread itself.
#include <sqlite3.h>

#include "MessengerReceivingSupport.h"
#include "XQMessengerKit/DataService/MessageStore/XQManagedObjectContextManager.h"

namespace messenger_test {
namespace {


// ----- product site

TEST_F(ReceivingTest, AProductSiteTextCreatesTheChatStoresTheRowCountsItConfirmsAndPlaysOnce) {
    // kSeller is a product-site sender, so receiveHollo stores into QVSession and QVMessage; the
    // returned count is the number of rows stored, 1 here.
    EXPECT_EQ(receiveHollo(chatNotify(kSeller, 1001, {msgItem(0, "hi")})), 1);

    Row session = holloSession(kSeller);
    ASSERT_NE(session, nullptr);
    auto stored = messages("QVMessage");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(text(stored[0], "content"), "hi");
    EXPECT_EQ(number(stored[0], "type"), 0);
    // A message arriving for a chat that is not on screen is stored with status 2 and confirmed
    // with the same 2.
    EXPECT_EQ(number(stored[0], "status"), 2);
    EXPECT_EQ(stored[0]->valueForKey("messageId").longLongValue(), 1001);
    EXPECT_EQ(text(stored[0], "senderId"), kSeller);
    EXPECT_FALSE(stored[0]->valueForKey("isOutgoing").boolValue());
    // The time comes from the notify's sendTime, which chatNotify defaults to 1370000000.
    EXPECT_EQ(stored[0]->valueForKey("time").dateValue().timeIntervalSince1970, 1370000000);
    EXPECT_EQ(stored[0]->relatedObjectForKey("session"), session);
    EXPECT_EQ(unread(session), 1);
    // The summary row, the mobile-site session with kHolloSystemSessionId, adds up the
    // product-site unread counts: 1 here and 2 after the next message.
    EXPECT_EQ(unread(summary()), 1);
    EXPECT_EQ(confirmations(), (std::vector<Confirmation>{{kSeller, 1001, 2}}));
    EXPECT_EQ(soundsPlayed(), 1u);

    // A second message raises both counts again; the same chat is used.
    EXPECT_EQ(receiveHollo(chatNotify(kSeller, 1002, {msgItem(0, "again")})), 1);
    // The second message reuses the existing chat instead of creating a second QVSession.
    EXPECT_EQ(rows("QVSession").size(), 1u);
    EXPECT_EQ(unread(holloSession(kSeller)), 2);
    EXPECT_EQ(unread(summary()), 2);
}

TEST_F(ReceivingTest, ProductSiteItemsDecideWhatIsStored) {
    // Blank text: nothing stored, still confirmed.
    EXPECT_EQ(receiveHollo(chatNotify(kSeller, 2001, {msgItem(0, "  \n ")})), 0);
    EXPECT_TRUE(messages("QVMessage").empty());
    EXPECT_EQ(soundsPlayed(), 0u);

    // A text and an image: two rows, only the first with the notify's id.
    EXPECT_EQ(receiveHollo(chatNotify(kSeller, 2002,
                                      {msgItem(0, "look"), msgItem(1, "http://img/a.jpg", "http://img/a_s.jpg", 300)})),
              2);
    auto stored = messages("QVMessage");
    ASSERT_EQ(stored.size(), 2u);
    // Only the first row keeps the notify's id 2002. The image row gets another, nonzero id, so
    // ids stay distinct per row.
    EXPECT_EQ(stored[0]->valueForKey("messageId").longLongValue(), 2002);
    EXPECT_NE(stored[1]->valueForKey("messageId").longLongValue(), 2002);
    EXPECT_NE(stored[1]->valueForKey("messageId").longLongValue(), 0);
    EXPECT_EQ(number(stored[1], "type"), 1);
    EXPECT_EQ(text(stored[1], "imagePreviewURL"), "http://img/a_s.jpg");
    EXPECT_EQ(number(stored[1], "fileSize"), 300);
    EXPECT_EQ(unread(holloSession(kSeller)), 2);
    // Still a single sound, because the sound is per notify and not per row, and the blank notify
    // played none.
    EXPECT_EQ(soundsPlayed(), 1u);

    // A sender of the other site, through this receiver: nothing, not even a confirmation.
    EXPECT_EQ(receiveHollo(chatNotify(kFriend, 2003, {msgItem(0, "hi")})), 0);
    EXPECT_EQ(confirmations(), (std::vector<Confirmation>{{kSeller, 2001, 2}, {kSeller, 2002, 2}}));
}

TEST_F(ReceivingTest, AMessageForTheChatOnScreenIsReadAndConfirmedWithFour) {
    ASSERT_EQ(receiveHollo(chatNotify(kSeller, 3001, {msgItem(0, "first")})), 1);
    // Once kSeller's chat is current, the next message arrives read: it is stored with status 3,
    // leaves the unread count alone and is confirmed with 4.
    messenger->setCurHolloSessionId(std::string(kSeller));
    EXPECT_EQ(receiveHollo(chatNotify(kSeller, 3002, {msgItem(0, "second")})), 1);

    auto stored = messages("QVMessage");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(number(stored[1], "status"), 3);
    // Still 1, because the message that arrived while the chat was on screen is not counted.
    EXPECT_EQ(unread(holloSession(kSeller)), 1);
    EXPECT_EQ(unread(summary()), 1);
    EXPECT_EQ(confirmations(), (std::vector<Confirmation>{{kSeller, 3001, 2}, {kSeller, 3002, 4}}));
}

TEST_F(ReceivingTest, StatusChangesAndTheChatOnScreenSendTheirConfirmations) {
    ASSERT_EQ(receiveHollo(chatNotify(kSeller, 4001, {msgItem(0, "one")})), 1);
    ASSERT_EQ(receiveHollo(chatNotify(kSeller, 4002, {msgItem(0, "two")})), 1);
    auto stored = messages("QVMessage");
    ASSERT_EQ(stored.size(), 2u);

    // Read (3) is stored and confirmed with 4; delivered (2) is confirmed with 2.
    messenger->updateHolloMessageStatusMessageStatus(stored[0], 3);
    EXPECT_EQ(number(stored[0], "status"), 3);
    messenger->updateHolloMessageStatusMessageStatus(stored[0], 2);
    // Showing the chat marks its latest incoming message, when unread, read: 4 again.
    stored[1]->setValueForKey(Value(true), "unread");
    messenger->setCurrentHolloSession(holloSession(kSeller));
    EXPECT_EQ(number(stored[1], "status"), 3);
    // A partner id longer than the record allows goes out empty.
    messenger->sendConfirmMessage_rawWithReceiverIdAndMessageStatus(4003, std::string(65, 'x'), 2);
    // The expected list follows the order in which the calls above ran: the two receptions first,
    // then the status updates, the on-screen marking and the raw send.
    EXPECT_EQ(confirmations(), (std::vector<Confirmation>{{kSeller, 4001, 2},
                                                          {kSeller, 4002, 2},
                                                          {kSeller, 4001, 4},
                                                          {kSeller, 4001, 2},
                                                          {kSeller, 4002, 4},
                                                          {"", 4003, 2}}));
    // Clears the chat on screen set above before the fixture tears down.
    messenger->setCurrentHolloSession(nullptr);
}

TEST_F(ReceivingTest, AProductSiteMessageRepeatedIsStoredOnceAndNotConfirmedAgain) {
    const std::string notify = chatNotify(kSeller, 4001, {msgItem(0, "once")});
    ASSERT_EQ(receiveHollo(notify), 1);
    // The same notify again: id 4001 is already stored, so the count is 0 and there is no second
    // row, no confirmation and no sound.
    EXPECT_EQ(receiveHollo(notify), 0);
    EXPECT_EQ(messages("QVMessage").size(), 1u);
    EXPECT_EQ(unread(holloSession(kSeller)), 1);
    EXPECT_EQ(confirmations(), (std::vector<Confirmation>{{kSeller, 4001, 2}}));
    EXPECT_EQ(soundsPlayed(), 1u);
}

// Builds the JSON of a file-details item (type 7). origfile is given already URL-escaped, so the
// cases can choose the escaped form themselves.
std::string fileDetails(const std::string& md5, const std::string& escapedFile) {
    return R"({"md5":")" + md5 + R"(","origfile":")" + escapedFile + R"("})";
}

TEST_F(ReceivingTest, FileDetailsCompleteAReferenceWhicheverArrivesFirst) {
    struct Case {
        const char* name;
        bool detailsFirst;
        const char* escapedFile;
        const char* file;
        int type;
    };
    // A reference item (type 6) carries only the md5, and a details item with the same md5
    // completes it, in either order. The final type differs per case: a .jpg gives 1 when the
    // reference comes first but stays 6 when the details come first, while a .GIF name or a
    // suffix=gif address gives 4.
    const Case cases[] = {
        {"reference, then a picture", false, "http%3A%2F%2Ffiles%2Fa.jpg", "http://files/a.jpg", 1},
        {"reference, then a gif", false, "http%3A%2F%2Ffiles%2Fb.GIF", "http://files/b.GIF", 4},
        {"details first, a picture", true, "http%3A%2F%2Ffiles%2Fc.jpg", "http://files/c.jpg", 6},
        {"details first, a gif address", true, "http%3A%2F%2Ffiles%2Fd%3Fsuffix%3Dgif", "http://files/d?suffix=gif", 4},
    };
    int64_t id = 5000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The md5 is made unique per case from its name, so each reference can only match its own
        // details.
        const std::string md5 = std::string("md5-") + c.name;
        // The details item carries the preview, the size 4096 and the duration 7 that the
        // referenced row must end up with. The reference item's own preview is not stored.
        const SMsgItem details = msgItem(7, fileDetails(md5, c.escapedFile), "http://files/preview.jpg", 4096, 7);
        const int64_t referenceId = ++id;
        AudioServicesClearPlayedSystemSounds();
        if (c.detailsFirst) {
            // Details arriving first store no row (count 0) and play no sound; the reference that
            // follows then stores one row that is already complete.
            EXPECT_EQ(receiveHollo(chatNotify(kSeller, ++id, {details})), 0);
            EXPECT_EQ(soundsPlayed(), 0u);  // a notify with details plays nothing
        }
        // The count is taken before the reference, so exactly one new row can be asserted.
        const auto before = messages("QVMessage").size();
        EXPECT_EQ(receiveHollo(chatNotify(kSeller, referenceId, {msgItem(6, md5, "ignored")})), 1);
        auto stored = messages("QVMessage");
        ASSERT_EQ(stored.size(), before + 1);
        Row row = stored.back();
        EXPECT_EQ(row->valueForKey("messageId").longLongValue(), referenceId);
        // Reference first: the row holds the md5 as content with type 6 until the details arrive.
        // They add no row, but they change this row, which is read again by its message id.
        if (!c.detailsFirst) {
            EXPECT_EQ(number(row, "type"), 6);
            EXPECT_EQ(text(row, "content"), md5);
            EXPECT_EQ(text(row, "imagePreviewURL"), "");
            AudioServicesClearPlayedSystemSounds();
            EXPECT_EQ(receiveHollo(chatNotify(kSeller, ++id, {details})), 0);
            EXPECT_EQ(soundsPlayed(), 0u);
            row = messages("QVMessage", KeyPath("messageId") == Value(referenceId)).front();
        }
        EXPECT_EQ(number(row, "type"), c.type);
        EXPECT_EQ(text(row, "content"), c.file);
        EXPECT_EQ(text(row, "imagePreviewURL"), "http://files/preview.jpg");
        EXPECT_EQ(number(row, "fileSize"), 4096);
        EXPECT_EQ(number(row, "duration"), 7);
    }
    // The details notifies stored no rows but were confirmed like any other.
    EXPECT_EQ(confirmations().size(), 8u);
}

TEST_F(ReceivingTest, UnreadableInputStoresNothingAndConfirmsNothing) {
    // Bytes that are no notify record, and an empty body, both give count 0.
    EXPECT_EQ(receiveHollo("\x01\x02 not a record"), 0);
    EXPECT_EQ(receiveChirpy(""), 0);
    // A notify whose message body does not unpack.
    EXPECT_EQ(receiveHollo(notifyWithContent(kSeller, 6001, 0, "\x05garbage")), 0);
    EXPECT_EQ(receiveChirpy(notifyWithContent(kFriend, 6002, 0, "\x05garbage")), 0);
    // File details that are not JSON, or have no md5: the item is ignored.
    EXPECT_EQ(receiveHollo(chatNotify(kSeller, 6003, {msgItem(7, "{oops"), msgItem(7, R"({"origfile":"x"})")})), 0);
    // Receipts and plugin notices that do not unpack change nothing.
    EXPECT_EQ(receiveChirpy(notifyWithContent(kFriend, 6004, 2, "\x07")), 0);
    EXPECT_EQ(receiveChirpy(notifyWithContent(kFriend, 6005, 4, "\x07")), 0);
    // A dictionary without data.
    int count = -1;
    // Called directly, since receive() always adds kKeyMsgData; a dictionary without it gives 0.
    messenger->workThread()->postAndWait([&] { count = messenger->receiveHolloMessagesInBackground(Value::dictionary()); });
    EXPECT_EQ(count, 0);

    EXPECT_TRUE(messages("QVMessage").empty());
    EXPECT_TRUE(messages("QDMessage").empty());
    // 6001 and 6002, whose bodies failed, are not confirmed, unlike 6003.
    EXPECT_EQ(confirmations(), (std::vector<Confirmation>{{kSeller, 6003, 2}}));
}

TEST_F(ReceivingTest, AFailedSaveSendsNoConfirmationAndPlaysNoSound) {
    // The store refuses new product-site messages behind the client's back.
    sqlite3* db = nullptr;
    // A trigger written straight into the user's SQLite store file aborts every insert into
    // QVMessage, so the receiver's save fails.
    ASSERT_EQ(sqlite3_open(XQManagedObjectContextManager::storePathForUserId(kOwnId).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON \"QVMessage\" BEGIN SELECT RAISE(ABORT, 'full'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    // The count is not checked. With the save failing, no confirmation, no sound and no row may
    // result.
    receiveHollo(chatNotify(kSeller, 7001, {msgItem(0, "lost?")}));
    EXPECT_TRUE(confirmations().empty());
    EXPECT_EQ(soundsPlayed(), 0u);
    EXPECT_TRUE(messages("QVMessage").empty());
}

// ----- mobile site

TEST_F(ReceivingTest, AMobileSiteTextIsStoredCountedConfirmedAndAnnounced) {
    // Mobile-site text is stored as it came, surrounding spaces included.
    EXPECT_EQ(receiveChirpy(chatNotify(kFriend, 8001, {msgItem(0, "  spaces stay  ")})), 1);
    Row session = mobileSession(kFriend);
    ASSERT_NE(session, nullptr);
    // A chat with one partner gets type 0; the room in the end-to-end test gets 1.
    EXPECT_EQ(number(session, "type"), 0);
    auto stored = messages("QDMessage");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(text(stored[0], "content"), "  spaces stay  ");
    EXPECT_EQ(number(stored[0], "status"), 2);
    EXPECT_EQ(stored[0]->valueForKey("messageId").longLongValue(), 8001);
    EXPECT_EQ(unread(session), 1);
    EXPECT_EQ(soundsPlayed(), 1u);

    // The same id again: nothing at all.
    EXPECT_EQ(receiveChirpy(chatNotify(kFriend, 8001, {msgItem(0, "again")})), 0);
    // On screen: status 3, confirmed with 4, and the unread count still grows.
    messenger->setCurSessionId(std::string(kFriend));
    // Unlike the product site, a message for the chat on screen still raises the unread count,
    // here to 2, while being stored with 3 and confirmed with 4.
    EXPECT_EQ(receiveChirpy(chatNotify(kFriend, 8002, {msgItem(0, "seen")})), 1);
    EXPECT_EQ(number(messages("QDMessage").back(), "status"), 3);
    EXPECT_EQ(unread(mobileSession(kFriend)), 2);
    EXPECT_EQ(confirmations(), (std::vector<Confirmation>{{kFriend, 8001, 2}, {kFriend, 8002, 4}}));
    // Two sounds, for 8001 and 8002; the repeated 8001 played nothing.
    EXPECT_EQ(soundsPlayed(), 2u);
}

TEST_F(ReceivingTest, ABlacklistedSenderIsConfirmedWithOneAndNothingIsStored) {
    // Saved first, so that the work thread's context sees the blacklist flag.
    insert("Person", {{"user_id", Value(kFriend)}, {"isBlacklist", Value(true)}});
    ASSERT_EQ(env()->saveCoreData(), nullptr);
    EXPECT_EQ(receiveChirpy(chatNotify(kFriend, 9001, {msgItem(0, "let me in")})), 0);
    EXPECT_EQ(mobileSession(kFriend), nullptr);
    EXPECT_TRUE(messages("QDMessage").empty());
    // A blacklisted sender is confirmed with status 1, and no session, row or sound follows.
    EXPECT_EQ(confirmations(), (std::vector<Confirmation>{{kFriend, 9001, 1}}));
    EXPECT_EQ(soundsPlayed(), 0u);
}

TEST_F(ReceivingTest, AReceiptMovesTheNamedMessageAndSendsNothing) {
    // An outgoing message 11 in a mobile-site chat and 12 in a product-site chat, both with status
    // 1, for the receipts below to move.
    Row chat = messenger->insertSessionWithIdWithNameWithTX(0, kFriend, "", true);
    Row chatQV = messenger->insertHolloSessionWithIdWithNameWithTX(0, kSeller, "", true);
    messenger->insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeMessageIdWithSenderIdWithTxResult(
        "mine", chat, 0, 1, true, Date{1370000000}, 11, kOwnId, true, nullptr);
    Row mineQV =
        messenger
            ->insertHolloMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxResult(
                "mine", chatQV, 0, 1, true, Date{1370000000}, 0, 0, "", "", 12, kOwnId, true, nullptr);
    ASSERT_NE(mineQV, nullptr);

    struct Case {
        const char* partner;
        int64_t id;
        uint32_t receipt;
        int stored;
    };
    // Each case gives a partner, an id, the receipt status and the status expected after it.
    // Receipts 2 and 1 are stored as they are, so 1 after 2 moves the row back, while 4 is stored
    // as 3. kSeller receipts go through the mobile-site receiver but change the QVMessage row.
    const Case cases[] = {{kFriend, 11, 2, 2}, {kFriend, 11, 1, 1}, {kFriend, 11, 4, 3},
                          {kSeller, 12, 2, 2}, {kSeller, 12, 4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.partner) + " " + std::to_string(c.receipt));
        SMessageStatus status;
        status.status = c.receipt;
        // A receipt is a notify of message type 2 with SMessageStatus content; it inserts nothing,
        // so the count is 0.
        EXPECT_EQ(receiveChirpy(notifyWithContent(c.partner, c.id, 2, packStruct(status))), 0);
        const char* entity = c.partner == kFriend ? "QDMessage" : "QVMessage";
        auto rowsOfId = messages(entity, KeyPath("messageId") == Value(c.id));
        ASSERT_EQ(rowsOfId.size(), 1u);
        EXPECT_EQ(number(rowsOfId[0], "status"), c.stored);
    }
    // None of the receipts is confirmed.
    EXPECT_TRUE(confirmations().empty());
}

TEST_F(ReceivingTest, MobileSiteLocationsNeedThreeParts) {
    // A location item (type 8) needs three comma-separated parts, so the two-part one is dropped
    // and three items give two rows.
    EXPECT_EQ(receiveChirpy(chatNotify(kFriend, 10001,
                                       {msgItem(8, "120.1,30.2,西湖"), msgItem(8, "120.1,30.2"), msgItem(2, "http://v/1.amr", "", 900, 4)})),
              2);
    auto stored = messages("QDMessage");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(number(stored[0], "type"), 8);
    // The location text is not kept as content. It is split into a related location row: longitude
    // 120.1, latitude 30.2 and the name.
    EXPECT_EQ(text(stored[0], "content"), "");
    EXPECT_EQ(stored[0]->valueForKey("messageId").longLongValue(), 10001);
    Row place = stored[0]->relatedObjectForKey("location");
    ASSERT_NE(place, nullptr);
    EXPECT_DOUBLE_EQ(place->valueForKey("longitude").doubleValue(), 120.1);
    EXPECT_DOUBLE_EQ(place->valueForKey("latitude").doubleValue(), 30.2);
    EXPECT_EQ(text(place, "name"), "西湖");
    EXPECT_EQ(number(stored[1], "type"), 2);
    EXPECT_EQ(number(stored[1], "duration"), 4);
    EXPECT_EQ(unread(mobileSession(kFriend)), 2);

    // Only the short location: nothing stored, but the message is confirmed.
    EXPECT_EQ(receiveChirpy(chatNotify(kFriend, 10002, {msgItem(8, "1,2")})), 0);
    EXPECT_EQ(messages("QDMessage").size(), 2u);
    EXPECT_EQ(confirmations(), (std::vector<Confirmation>{{kFriend, 10001, 2}, {kFriend, 10002, 2}}));
}

TEST_F(ReceivingTest, APluginNoticeGoesToThePluginStoreAndIsConfirmed) {
    SNotifyPlugin notice;
    notice.pluginId = 2;
    notice.itemId = "item-1";
    notice.title = "通知";
    // A plugin notice is message type 4 with SNotifyPlugin content; it counts 1 and is confirmed
    // with 2.
    EXPECT_EQ(receiveChirpy(notifyWithContent("cnhkelposystem", 11001, 4, packStruct(notice))), 1);
    EXPECT_EQ(confirmations(), (std::vector<Confirmation>{{"cnhkelposystem", 11001, 2}}));
}

TEST_F(ReceivingTest, TheAllInOneReceptionStoresOnTheCallingThread) {
    // Runs on the main thread itself, not through the work thread. With these arguments it stores,
    // counts and confirms, but plays no sound.
    messenger->receiveMessageWithSaveIsOffline(chatNotify(kSeller, 12001, {msgItem(0, "direct")}), true, false);
    auto stored = messages("QVMessage");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(text(stored[0], "content"), "direct");
    EXPECT_EQ(unread(holloSession(kSeller)), 1);
    EXPECT_EQ(confirmations(), (std::vector<Confirmation>{{kSeller, 12001, 2}}));
    EXPECT_EQ(soundsPlayed(), 0u);
}

TEST_F(ReceivingTest, InsideACallersStoreBracketTheReceiversLeaveTheSavingToIt) {
    // As an offline batch does: one bracket around several receptions without sound.
    const std::string first = chatNotify(kSeller, 13001, {msgItem(0, "one")});
    const std::string second = chatNotify(kFriend, 13002, {msgItem(0, "two")});
    auto data = [](const std::string& body) {
        return Value::dictionary({{kKeyMsgData, Value(Bytes(body.begin(), body.end()))},
                                  {kKeyNeedPlaySound, Value(false)},
                                  {kKeyNeedSave, Value(false)}});
    };
    int counts[2] = {-1, -1};
    bool insideAfter = false;
    // A bracket opened on the work thread spans both receptions. Given kKeyNeedSave false, the
    // receivers do not close it, as insideAfter shows, and endDealCoreData saves both rows
    // together.
    messenger->workThread()->postAndWait([&] {
        auto manager = XQManagedObjectContextManager::shareXQManagedObjectContextManager();
        manager->beginDealCoreData();
        counts[0] = messenger->receiveHolloMessagesInBackground(data(first));
        counts[1] = messenger->receiveChirpyMessagesInBackground(data(second));
        insideAfter = manager->isInsideBracket();
        EXPECT_EQ(manager->endDealCoreData().error, nullptr);
    });
    // Lets the main thread merge the bracket's save before the rows are read.
    main->runUntilIdle();
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 1);
    EXPECT_TRUE(insideAfter);
    EXPECT_EQ(messages("QVMessage").size(), 1u);
    EXPECT_EQ(messages("QDMessage").size(), 1u);
    // Both receptions are confirmed even though the saving was left to the bracket.
    EXPECT_EQ(confirmations(), (std::vector<Confirmation>{{kSeller, 13001, 2}, {kFriend, 13002, 2}}));
    EXPECT_EQ(soundsPlayed(), 0u);
}

// ----- the work thread

TEST_F(ReceivingTest, TheWorkThreadEndsWhenToldTo) {
    auto thread = messenger->workThread();
    EXPECT_TRUE(thread->isExecuting());
    // The exit flag is read only when the thread's run loop wakes, hence the empty post that
    // follows.
    thread->threadDictionary().setObjectForKey(Value(true), Messenger::kThreadShouldExitNow);
    EXPECT_TRUE(thread->post([] {}));  // wakes the run loop, which then looks at the flag
    // join returns once the loop has seen the flag and the thread has finished.
    thread->join();
    EXPECT_TRUE(thread->isFinished());
}

}  // namespace
}  // namespace messenger_test
