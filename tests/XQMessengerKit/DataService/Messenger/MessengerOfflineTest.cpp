// Offline messages: the download over HTTP (loopback server), the preload flag,
// the delete request on the loopback messaging server, and the batch job of the
// work thread on a real store.
#include <sqlite3.h>

#include <mutex>

#include "RecordTestSupport.h"
#include "MessengerTestSupport.h"
#include "MessengerOfflineSupport.h"
#include "Platform/Runtime/JSON.h"
#include "XQMessengerKit/DataService/MessageStore/XQManagedObjectContextManager.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizLogic.h"
#include "XQMessengerKit/DataService/Utility/Base64.h"
#include "XQMessengerKit/inet/inetcore/MessageRecords.h"
#include "XQMessengerKit/inet/inetcore/RoomRecords.h"

namespace messenger_test {
namespace {

// Path that downloads() filters on and that SetUp routes to a default reply; it is also the path
// expected whenever a stored address format is not accepted.
constexpr const char* kOfflinePath = "/mobileimweb/offmsg/get";
// Base64 of "vovuduraMe", then escaped.
constexpr const char* kEscapedUid = "dm92dWR1cmFNZQ%3D%3D";


// Fixture for the download tests and base of the batch tests: it records every log line, points
// the offline host at the loopback web server and resets the shared contact logic and the stored
// address format afterwards.
class MessengerOfflineTest : public MessengerTest {
protected:
    // Guards logLines: the sink appends and logCount reads under this lock, so a line logged while
    // a test is counting is not read half-written.
    std::mutex logMutex;
    std::vector<std::string> logLines;

    // The SetUp of the base class runs first, so the messenger and the loopback servers exist
    // before the sink, the host override and the route are installed.
    void SetUp() override {
        MessengerTest::SetUp();
        MessengerLog::setSink([this](const std::string& line) {
            std::lock_guard lock(logMutex);
            logLines.push_back(line);
        });
        // Every download that keeps the default host goes to the loopback web server's origin.
        Configuration::setOverride(Messenger::kOfflineMessageHostKeyPath, Value(web.origin()));
        // Default answer for any test that does not reroute: a JSON body with code 500.
        // ADroppedPreloadAnswerClearsTheFlag relies on this reply.
        web.route(kOfflinePath, [](const TestHTTPRequest&) { return TestHTTPResponse::json(R"({"code":500})"); });
    }
    // The BuddyBizLogic singleton and the stored defaults outlive one test, so its net, its group
    // requester and the address format are cleared before the base teardown.
    void TearDown() override {
        BuddyBizLogic::sharedInstance()->setNet(nullptr);
        BuddyBizLogic::sharedInstance()->setHolloGroupInfoRequester(nullptr);
        defaults()->removeObjectForKey(Messenger::kUserDefaultKeyMessengerOfflineMessageAddress);
        MessengerTest::TearDown();
    }

    // Counts lines that contain part anywhere, not exact matches; a line holding part twice still
    // counts once.
    size_t logCount(const std::string& part) {
        std::lock_guard lock(logMutex);
        return size_t(std::count_if(logLines.begin(), logLines.end(),
                                    [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    // Only requests to kOfflinePath count; a request sent to a stored alternative path such as
    // /alt/get is not returned here.
    std::vector<TestHTTPRequest> downloads() const {
        std::vector<TestHTTPRequest> found;
        for (const auto& r : web.requests())
            if (r.path == kOfflinePath) found.push_back(r);
        return found;
    }
    // Waits until the HTTP engine has no transfer in flight, then drains the main loop so
    // completion callbacks have run before the test asserts.
    void settle() {
        runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; });
        main->runUntilIdle();
    }
    // Runs the batch on the work thread and waits for it.
    void deal(const std::string& text) {
        // The lambda captures text by reference, which is sound only because postAndWait blocks
        // until the job has finished; the assertion fails if posting or waiting fails.
        ASSERT_TRUE(messenger->workThread()->postAndWait([&] { messenger->dealOfflineMessagesInBackground(text); }));
        // Drains whatever the batch posted back to the main thread, such as sounds and
        // notifications, before the test checks it.
        main->runUntilIdle();
    }
    // Returns only the delete requests received before a fresh group request, so an empty result
    // means no delete was sent ahead of that marker.
    std::vector<CImReqDelofflinemsg> deleteRequests() { return deleteRequestsBeforeMarker(*server, *messenger); }
    // Builds one offline entry as JSON with loginId, data and nickname in base64. msgId is gmtSend
    // % 100000, so 1400000000500 gives 500. Passing std::nullopt leaves nickname out.
    static std::string entry(int type, const std::string& loginId, int64_t gmtSend, const std::string& data,
                             const std::optional<std::string>& nickname = std::string("nick")) {
        Dictionary e{{"loginId", Value(base64(loginId))},
                     {"gmtSend", Value(static_cast<long long>(gmtSend))},
                     {"msgType", Value(type)},
                     {"msgId", Value(static_cast<long long>(gmtSend % 100000))},
                     {"data", Value(base64(data))}};
        if (nickname) e.set("nickname", Value(base64(*nickname)));
        return JSON::write(Value(std::move(e)));
    }
    // Wraps entries as a reply, e.g. batch({a, b}, 500) gives {"code":500,"data":[a,b]}; with no
    // entries the data array is empty.
    static std::string batch(const std::vector<std::string>& entries, int code = 200) {
        std::string text = "{\"code\":" + std::to_string(code) + ",\"data\":[";
        for (size_t i = 0; i < entries.size(); ++i) text += (i ? "," : "") + entries[i];
        return text + "]}";
    }
    // Packed plugin notice with a fixed notifyTime of 1400000000 and no expiry set, so it is
    // stored only if pluginId names an installed plugin.
    static std::string pluginNotice(uint32_t pluginId, const std::string& item) {
        SNotifyPlugin n;
        n.pluginId = pluginId;
        n.itemId = item;
        n.notifyTime = 1400000000;
        n.title = "t";
        return packStruct(n);
    }
    // opType 1 is the operation the plugins tests see land in the friend-request box.
    static std::string friendRequest(const std::string& userId) {
        SNotifyContactOperate c;
        c.opType = 1;
        c.contactId = userId;
        c.contactName = "Someone";
        c.opData = "add me";
        return packStruct(c);
    }
    // ASSERT_EQ inside a void helper only returns from the helper, so a failed save marks the test
    // failed but does not stop its caller.
    void installedPlugin(int64_t id) {
        insert("Plugins", {{"pid", Value(id)}, {"installed", Value(true)}, {"name", Value("P")}});
        ASSERT_EQ(env()->saveCoreData(), nullptr);
    }
};

// ----- download

TEST_F(MessengerOfflineTest, TheDownloadAsksForTheCountWithEscapedIdAndTokenAndNeverLogsTheToken) {
    // The token holds '/' and '+', so escaping shows up in the query and the log checks can look
    // for both forms.
    storeAccount(kStoreUser, "tok/en+1");
    // A size of 0 sends nothing: only the next call, with 5, reaches the server.
    messenger->downloadOfflineMessageWithSize(0, 10);
    messenger->downloadOfflineMessageWithSize(5, 10);
    // After the first request arrives, settle and count again, so a late second request would
    // still fail the test.
    ASSERT_TRUE(runUntil([&] { return downloads().size() == 1; }));
    settle();
    ASSERT_EQ(downloads().size(), 1u);
    // The uid's '=' padding becomes %3D, and the token's '/' and '+' become %2F and %2B; count is
    // the first argument, and the second argument does not appear in the query.
    EXPECT_EQ(downloads()[0].query, std::string("uid=") + kEscapedUid + "&token=tok%2Fen%2B1&count=5");
    EXPECT_EQ(logCount("here i will start to download offline msg from"), 1u);
    // The token must not be logged, neither raw nor escaped.
    EXPECT_EQ(logCount("tok/en+1"), 0u);
    EXPECT_EQ(logCount("tok%2Fen%2B1"), 0u);
}

// A stored format is used only when it has %@, %@ and %d in that order and nothing more; otherwise
// the download goes to the default path.
TEST_F(MessengerOfflineTest, AStoredAddressFormatIsUsedOnlyWithItsThreePlaceholders) {
    storeAccount(kStoreUser, "tok");
    struct Case {
        std::string format;
        std::string path;
    };
    // Only the first case is accepted: the others use %s for the token, leave out %d, put %d
    // first, or add a fourth placeholder.
    const Case cases[] = {
        {web.origin() + "/alt/get?u=%@&t=%@&n=%d", "/alt/get"},
        {web.origin() + "/alt/get?u=%@&t=%s&n=%d", kOfflinePath},
        {web.origin() + "/alt/get?u=%@&t=%@", kOfflinePath},
        {web.origin() + "/alt/get?n=%d&u=%@&t=%@", kOfflinePath},
        {web.origin() + "/alt/get?u=%@&t=%@&n=%d&x=%@", kOfflinePath},
    };
    for (const Case& c : cases) {
        // Clears earlier requests so that waitForRequestCount(1) waits for this case's request
        // alone.
        web.clearRequests();
        defaults()->setObjectForKey(Value(c.format), Messenger::kUserDefaultKeyMessengerOfflineMessageAddress);
        messenger->downloadOfflineMessageWithSize(3, 0);
        ASSERT_TRUE(web.waitForRequestCount(1)) << c.format;
        settle();
        EXPECT_EQ(web.lastRequest().path, c.path) << c.format;
        // For the accepted format the placeholders are filled in order: escaped uid, token "tok"
        // and count 3.
        if (c.path == "/alt/get") EXPECT_EQ(web.lastRequest().query, std::string("u=") + kEscapedUid + "&t=tok&n=3");
    }
}

TEST_F(MessengerOfflineTest, OnePreloadAtATimeAndAFailureAllowsTheNext) {
    // Closing the connection makes each download on this path fail at transport level.
    web.route(kOfflinePath, [](const TestHTTPRequest&) { return TestHTTPResponse::closeConnection(); });
    messenger->preloadOfflineMsgWithUserIdAndToken(kStoreUser, "s3cr3t-preload");
    // A second preload while the first is in flight adds no request; the count below stays at 1.
    messenger->preloadOfflineMsgWithUserIdAndToken(kStoreUser, "s3cr3t-preload");
    // The flag is already set when the call returns, before any answer.
    EXPECT_TRUE(messenger->isPreloadingOfflineMsg());
    ASSERT_TRUE(runUntil([&] { return !messenger->isPreloadingOfflineMsg(); }));
    ASSERT_EQ(downloads().size(), 1u);
    // The preload asks for 2147483647 messages, the largest 32-bit signed value, and not for a
    // caller-given count.
    EXPECT_EQ(downloads()[0].queryItem("count"), "2147483647");
    EXPECT_EQ(logCount("Download offline message fail with error:"), 1u);
    EXPECT_EQ(logCount("s3cr3t-preload"), 0u);

    // The failure cleared the flag, so this preload is sent again, making 2 downloads in total.
    messenger->preloadOfflineMsgWithUserIdAndToken(kStoreUser, "tok");
    ASSERT_TRUE(runUntil([&] { return !messenger->isPreloadingOfflineMsg(); }));
    EXPECT_EQ(downloads().size(), 2u);

    // An ordinary download's failure leaves the flag alone.
    storeAccount(kStoreUser);
    // The flag is forced on and stays on through a failing ordinary download.
    messenger->setIsPreloadingOfflineMsg(true);
    messenger->downloadOfflineMessageWithSize(4, 0);
    // Three failure lines: two from the preloads above and one from this download.
    ASSERT_TRUE(runUntil([&] { return logCount("Download offline message fail with error:") == 3; }));
    EXPECT_TRUE(messenger->isPreloadingOfflineMsg());
}

TEST_F(MessengerOfflineTest, ADroppedPreloadAnswerClearsTheFlag) {
    // The 500 reply from SetUp is counted as an unsuccessful answer: it is logged as dropped and
    // the flag is cleared.
    messenger->preloadOfflineMsgWithUserIdAndToken(kStoreUser, "tok");  // answered with "code" 500
    ASSERT_TRUE(runUntil([&] { return !messenger->isPreloadingOfflineMsg(); }));
    EXPECT_EQ(logCount("offline messages dropped"), 1u);
}

// ----- the batch and the delete request

class MessengerOfflineBatchTest : public MessengerOfflineTest {
protected:
    // On top of the base setup: logs in on the loopback messaging server, turns message sounds on
    // and clears recorded sounds, so later sound counts cover only this test.
    void SetUp() override {
        MessengerOfflineTest::SetUp();
        logInOnServer(kStoreUser);
        ASSERT_NE(context(), nullptr);
        // Returning an empty optional leaves group requests unanswered; this is what lets
        // deleteRequestsBeforeMarker use one as a marker.
        server->setHandler(IM_REQ_GETQVGROUP, [](const TestIMPacket&) { return std::optional<std::string>(); });
        // Room-info requests are recorded but never answered, so the batch test can count them
        // without reacting to replies.
        server->setHandler(MPCS_REQ_GETROOMINFO, [](const TestIMPacket&) { return std::optional<std::string>(); });
        env()->updateUserInfo();
        env()->getUserInfo()->setValueForKey(Value(true), "messageSound");
        ASSERT_EQ(env()->saveCoreData(), nullptr);
        AudioServicesClearPlayedSystemSounds();
    }
};

TEST_F(MessengerOfflineBatchTest, TheDeleteRequestCarriesWholeSecondsAndTheCount) {
    // 1400000000999 ms is sent as 1400000000 whole seconds: the .999 is dropped, not rounded up.
    messenger->sendDelofflinemsgReqWithLastTimeAndMsgCount(1400000000999, 7);
    auto sent = deleteRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].lastTime, 1400000000u);
    EXPECT_EQ(sent[0].msgCount, 7u);
}

TEST_F(MessengerOfflineBatchTest, AnOfflineTipDownloadsUnlessAReceiptAsksForTheDeleteInstead) {
    storeAccount(kStoreUser, "tok");
    // An offline tip of type 0 whose payload says 5 messages are waiting.
    SOfflineMsgTip waiting;
    waiting.msgCount = 5;
    waiting.msgSize = 900;
    CImNtfOperationtip tip;
    tip.tipType = 0;
    tip.tipData = packStruct(waiting);
    const std::string body = packed(tip);

    // A stored receipt: the server is told to delete with its values, nothing is fetched.
    const std::string receiptKey = std::string(Messenger::kOfflineMsgReceiptKey) + "_" + kStoreUser;
    // With this receipt the delete uses its values, 1400000000 s and 4 messages, and not the tip's
    // count of 5.
    defaults()->setObjectForKey(Value::dictionary({{"Count", 4}, {"LastTime", 1400000000999LL}}), receiptKey);
    messenger->notifyForParam(IM_NTF_OPERATIONTIP, body);
    auto sent = deleteRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].lastTime, 1400000000u);
    EXPECT_EQ(sent[0].msgCount, 4u);
    // Settling first ensures that a download already started would show up in the check below.
    settle();
    EXPECT_TRUE(downloads().empty());

    // Without one the tip's count is fetched.
    defaults()->removeObjectForKey(receiptKey);
    messenger->notifyForParam(IM_NTF_OPERATIONTIP, body);
    ASSERT_TRUE(runUntil([&] { return downloads().size() == 1; }));
    // Without a receipt the download asks for the tip's count of 5.
    EXPECT_NE(downloads()[0].query.find("&count=5"), std::string::npos);
    settle();
}

TEST_F(MessengerOfflineBatchTest, ABatchStoresNoticesAsksForEachRoomOnceAndDeletesWhatItStored) {
    installedPlugin(7);
    // Seven entries: a notice for installed plugin 7, a friend request, three room entries with
    // room-1 twice, an unreadable type-4 entry and an unknown type 9.
    deal(batch({
        entry(4, "", 1400000000500, pluginNotice(7, "item")),
        entry(1, "", 1400000000999, friendRequest("cnhkelpoAlice")),
        entry(2, "room-1", 1399999999000, ""),
        entry(2, "room-2", 1399999999000, ""),
        entry(2, "room-1", 1399999999000, ""),
        entry(4, "", 1399000000000, "not a record"),
        entry(9, "", 1399000000000, "unknown kind"),
    }));
    EXPECT_EQ(rows("PluginMessages", KeyPath("item_id") == Value("item")).size(), 1u);
    auto tips = rows("QDMessage", KeyPath("session.sessionId") == Value(Messenger::kFriendRequestSessionId));
    ASSERT_EQ(tips.size(), 1u);
    // The tip's time is the entry's gmtSend in whole seconds: 1400000000999 ms becomes
    // 1400000000.0.
    EXPECT_EQ(tips[0]->valueForKey("time").dateValue().timeIntervalSince1970, 1400000000.0);
    // Two room-info requests for three room entries: the repeat of room-1 asks nothing more.
    ASSERT_TRUE(server->waitForPackets(2, MPCS_REQ_GETROOMINFO));
    // One sound for the whole batch, not one per stored entry.
    EXPECT_EQ(AudioServicesPlayedSystemSounds().size(), 1u);  // once for the batch
    auto sent = deleteRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].lastTime, 1400000000u);
    // The count is 7, every entry in the batch, including the unreadable and unknown ones.
    EXPECT_EQ(sent[0].msgCount, 7u);
    std::vector<std::string> rooms;
    for (const auto& r : receivedRequests<CMpcsReqGetroominfo>(*server, MPCS_REQ_GETROOMINFO)) rooms.push_back(r.roomId);
    // Rooms are asked for in the order they first appear in the batch.
    EXPECT_EQ(rooms, (std::vector<std::string>{"room-1", "room-2"}));
}

TEST_F(MessengerOfflineBatchTest, AnUnsuccessfulOrUnreadableBatchIsDroppedAndClearsThePreloadFlag) {
    installedPlugin(7);
    // A batch with code 500, a reply that is not JSON, and a reply whose data is an object rather
    // than an array.
    for (const std::string& text : {batch({entry(4, "", 1400000000000, pluginNotice(7, "x"))}, 500),
                                    std::string("<html>busy</html>"), std::string(R"({"code":200,"data":{}})")}) {
        messenger->setIsPreloadingOfflineMsg(true);
        deal(text);
        EXPECT_FALSE(messenger->isPreloadingOfflineMsg()) << text;
    }
    // None of the three stored anything or sent a delete.
    EXPECT_TRUE(rows("PluginMessages").empty());
    EXPECT_TRUE(deleteRequests().empty());
}

TEST_F(MessengerOfflineBatchTest, ABatchThatCannotBeSavedStaysOnTheServer) {
    installedPlugin(7);
    sqlite3* db = nullptr;
    const std::string path = XQManagedObjectContextManager::storePathForUserId(env()->getUserId());
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // BEGIN IMMEDIATE makes this second connection hold SQLite's write lock, so the batch's save
    // on the same store fails.
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    messenger->setIsPreloadingOfflineMsg(true);
    deal(batch({entry(4, "", 1400000000000, pluginNotice(7, "x"))}));
    // The lock is released only after deal() has returned, so the batch ran to its end against a
    // locked store.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_FALSE(messenger->isPreloadingOfflineMsg());
    // A failed save sends no delete and plays no sound, so the server keeps the messages for a
    // later download.
    EXPECT_EQ(logCount("offline messages kept on the server"), 1u);
    EXPECT_TRUE(deleteRequests().empty());
    EXPECT_TRUE(AudioServicesPlayedSystemSounds().empty());
}

// ----- profile jobs

TEST_F(MessengerOfflineTest, ProfileListsAreWrittenOnTheWorkThread) {
    storeAccount(kStoreUser);
    ASSERT_NE(context(), nullptr);
    // An empty users list writes nothing; only the next two calls add the 2 Person rows and 2
    // QVPerson rows.
    messenger->updateLocalPersonsInfosWithData(Value::dictionary({{"data", Value::dictionary({{"users", Value::array()}})}}));
    messenger->updateLocalPersonsInfosWithData(JSON::parse(R"({"data":{"users":[
        {"user_id":"cnhkelpoAlice","name":"Alice","gender":"f"},
        {"user_id":"short"}]}})").value());
    messenger->updateLocalQVPersonsInfosWithData(JSON::parse(R"({"data":{"users":[
        {"qd_id":"vovuduraBob","avatar":"http://a/b.png"},
        {"qd_id":"vovuduraCarl","qd_nick":"Carl"}]}})").value());
    // The lists are written asynchronously, so the test polls until both tables reach 2 rows.
    ASSERT_TRUE(runUntil([&] { return rows("Person").size() == 2 && rows("QVPerson").size() == 2; }));
    Row alice = BuddyBizHelper::getPersonById("cnhkelpoAlice");
    ASSERT_NE(alice, nullptr);
    EXPECT_EQ(alice->valueForKey("gender").stringValue(), "f");
    // No avatar was sent for Alice, yet a non-empty one is stored.
    EXPECT_FALSE(alice->valueForKey("avatar").stringValue().empty());
    EXPECT_TRUE(alice->valueForKey("profileHasUpdated").boolValue());
    Row shortId = BuddyBizHelper::getPersonById("short");
    ASSERT_NE(shortId, nullptr);
    // "short" came with only its id, yet its stored "full" value contains the id and a sectionName
    // is set.
    EXPECT_EQ(shortId->valueForKey("full").asString().value_or("").find("short") != std::string::npos, true);
    EXPECT_FALSE(shortId->valueForKey("sectionName").isNil());
    Row bob = BuddyBizHelper::getHolloPersonById("vovuduraBob");
    ASSERT_NE(bob, nullptr);
    // Bob came without qd_nick, yet the stored one is "Bob".
    EXPECT_EQ(bob->valueForKey("qd_nick").stringValue(), "Bob");
    EXPECT_EQ(bob->valueForKey("avatar").stringValue(), "http://a/b.png");
    EXPECT_TRUE(bob->valueForKey("profileHasUpdated").boolValue());
    EXPECT_EQ(BuddyBizHelper::getHolloPersonById("vovuduraCarl")->valueForKey("qd_nick").stringValue(), "Carl");
}

TEST_F(MessengerOfflineTest, AMalformedProfileEntryIsLoggedAndDoesNotCrash) {
    storeAccount(kStoreUser);
    ASSERT_TRUE(messenger->workThread()->postAndWait([&] {
        // A number as user_id, and a string in place of a user object, are each logged as one
        // exception instead of failing the job.
        messenger->updateLocalPersonsInfosInBackground(JSON::parse(R"({"data":{"users":[{"user_id":5}]}})").value());
        messenger->updateLocalQVPersonsInfosInBackground(JSON::parse(R"({"data":{"users":["text"]}})").value());
    }));
    EXPECT_EQ(logCount("updateLocalPersonsInfosInBackground processed exception:"), 1u);
    EXPECT_EQ(logCount("updateLocalQVPersonsInfosInBackground processed exception:"), 1u);
}

}  // namespace
}  // namespace messenger_test
