// Offline batches through the real receivers, and plugin notices as the receivers
// and local notifications meet them: a client logged in on the loopback messaging
// server, the batch run on the work thread.
#include <functional>

#include "MessengerReceivingSupport.h"
#include "MessengerOfflineSupport.h"
#include "Platform/Runtime/JSON.h"
#include "XQMessengerKit/DataService/Utility/Base64.h"
#include "XQMessengerKit/inet/inetcore/RoomRecords.h"

namespace messenger_test {
namespace {



// Logs in through ReceivingTest, then installs an IM_REQ_GETQVGROUP handler that returns an empty
// optional for every request.
class OfflineReceiversTest : public ReceivingTest {
protected:
    void SetUp() override {
        ReceivingTest::SetUp();
        server->setHandler(IM_REQ_GETQVGROUP, [](const TestIMPacket&) { return std::optional<std::string>(); });
    }

    // Builds one offline entry as the service sends it. The sender id, the nickname and the packed
    // text item are base64-encoded, and the send time is in milliseconds. Passing nullopt for the
    // nickname leaves the key out.
    static Value chatEntry(const std::string& loginId, int64_t gmtSend, int64_t msgId, const std::string& text,
                           const std::optional<std::string>& nickname = std::string("nick")) {
        Value e = Value::dictionary({{"loginId", Value(base64(loginId))},
                                     {"gmtSend", Value(static_cast<long long>(gmtSend))},
                                     {"msgType", Value(0)},
                                     {"msgId", Value(static_cast<long long>(msgId))},
                                     {"data", Value(base64(packedItems({msgItem(0, text)})))}});
        if (nickname) e.setObjectForKey(Value(base64(*nickname)), "nickname");
        return e;
    }
    // Wraps the entries in a code/data JSON answer and runs the handler on the work thread,
    // waiting for it to finish. It then drains the main queue so anything the batch posted there
    // has run before the checks.
    void deal(const Array& entries, int code = 200) {
        const std::string text =
            JSON::write(Value::dictionary({{"code", Value(code)}, {"data", Value(Array(entries))}}));
        ASSERT_TRUE(messenger->workThread()->postAndWait([&] { messenger->dealOfflineMessagesInBackground(text); }));
        main->runUntilIdle();
    }
    // Returns the delete requests that the shared support helper collects from the server up to
    // its marker.
    std::vector<CImReqDelofflinemsg> deleteRequests() { return deleteRequestsBeforeMarker(*server, *messenger); }
    static SNotifyPlugin pluginNotice(uint32_t pluginId, const std::string& item) {
        SNotifyPlugin n;
        n.pluginId = pluginId;
        n.itemId = item;
        n.notifyTime = 1400000000;
        n.title = "News";
        n.content = "Something new";
        return n;
    }
    // Inserts an installed plugin row and saves it so the receivers can find the plugin when a
    // notice names it.
    void installedPlugin(int64_t id) {
        insert("Plugins", {{"pid", Value(id)}, {"installed", Value(true)}, {"name", Value("Plugin")}});
        ASSERT_EQ(env()->saveCoreData(), nullptr);
    }
};

TEST_F(OfflineReceiversTest, ChatEntriesOfAProductSiteSenderAreStoredOnceWithOneSoundAndOneDelete) {
    // The third entry was sent earliest. The delete's lastTime of 1400000000 is the newest send
    // time, 1400000000999 ms, cut to whole seconds, so the newest entry sets it, not the last one.
    // msgCount is the number of entries.
    const Array entries{chatEntry(kSeller, 1400000000000, 11, "one"), chatEntry(kSeller, 1400000000999, 12, "two"),
                        chatEntry(kSeller, 1399999999500, 13, "three")};
    deal(entries);
    auto rows = messages("QVMessage", KeyPath("session.sessionId") == Value(kSeller));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(soundsPlayed(), 1u);
    auto sent = deleteRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].lastTime, 1400000000u);
    EXPECT_EQ(sent[0].msgCount, 3u);

    // The server sends the same batch again: nothing is stored twice, no sound.
    AudioServicesClearPlayedSystemSounds();
    deal(entries);
    EXPECT_EQ(messages("QVMessage").size(), 3u);
    EXPECT_EQ(soundsPlayed(), 0u);
    // The repeated batch stores nothing yet still sends its own delete, which makes two in all.
    EXPECT_EQ(deleteRequests().size(), 2u);
}

// A batch with a damaged entry (a damaged answer of the offline-message service) stores what
// it can read but sends no delete: the delete would take the damaged message too, never seen.
// The next fetch brings the batch whole; what was stored is not stored twice, and then the
// batch is deleted.
TEST_F(OfflineReceiversTest, ADamagedBatchStaysOnTheServerUntilAFetchBringsItWhole) {
    struct Case {
        const char* what;
        std::function<void(Value&)> damage;
    } cases[] = {
        {"no payload", [](Value& e) { e.removeObjectForKey("data"); }},
        {"a number for the payload", [](Value& e) { e.setObjectForKey(Value(12345), "data"); }},
        {"a payload inside lists", [](Value& e) { e.setObjectForKey(Value::array({Value::array({e["data"]})}), "data"); }},
        {"a huge send time", [](Value& e) { e.setObjectForKey(Value(int64_t(9223372036854775807)), "gmtSend"); }},
        {"a text for the send time", [](Value& e) { e.setObjectForKey(Value("not a number"), "gmtSend"); }},
        {"no message id", [](Value& e) { e.removeObjectForKey("msgId"); }},
        {"no kind", [](Value& e) { e.removeObjectForKey("msgType"); }},
        {"no sender", [](Value& e) { e.removeObjectForKey("loginId"); }},
        {"a list for the entry", [](Value& e) { e = Value::array({Value(1), Value("two")}); }},
    };
    // Each case takes two fresh ids, so no case's messages collide with those of an earlier case.
    int64_t id = 100;
    size_t stored = 0, deletes = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The kept entry is sent at 1400000000000 + id * 1000 ms. The whole entry is one second
        // later, with the next id.
        const Value kept = chatEntry(kSeller, 1400000000000 + id * 1000, id, "kept " + std::to_string(id));
        const Value whole = chatEntry(kSeller, 1400000001000 + id * 1000, id + 1, "whole " + std::to_string(id));
        Value damaged = whole.deepCopy();
        c.damage(damaged);
        id += 2;
        deal({kept, damaged});
        // Each damaged batch adds only its readable entry, so the count is one more than before.
        EXPECT_EQ(messages("QVMessage").size(), stored + 1) << "what could be read is stored";
        EXPECT_EQ(deleteRequests().size(), deletes) << "no delete: the damaged message stays on the server";
        deal({kept, whole});
        stored += 2;
        EXPECT_EQ(messages("QVMessage").size(), stored) << "the whole batch: the rest, nothing twice";
        auto sent = deleteRequests();
        ASSERT_EQ(sent.size(), ++deletes);
        EXPECT_EQ(sent.back().msgCount, 2u);
        // id was advanced by 2 above, so id - 2 is this case's base. In the first case,
        // 1400000001000 + 100 * 1000 = 1400000101000 ms gives a lastTime of 1400000101.
        EXPECT_EQ(sent.back().lastTime, uint32_t((1400000001000 + (id - 2) * 1000) / 1000));
    }
}

TEST_F(OfflineReceiversTest, SendersWithoutNicknameOrWithTooLongIdsStayEmpty) {
    const std::string longId = std::string("vovudura") + std::string(57, 'x');  // 65 bytes
    deal({chatEntry("cnhkelpofriend", 1400000000000, 21, "with nick"),
          chatEntry(kSeller, 1400000000000, 22, "no nick", std::nullopt),
          chatEntry(longId, 1400000000000, 23, "long id")});
    auto mobile = messages("QDMessage");
    ASSERT_EQ(mobile.size(), 2u);
    std::set<std::string> senders;
    // Each row is keyed by sender and text. The entry without a nickname is stored with an empty
    // senderId.
    for (const Row& r : mobile) senders.insert(text(r, "senderId") + "|" + text(r, "content"));
    EXPECT_EQ(senders, (std::set<std::string>{"cnhkelpofriend|with nick", "|no nick"}));
    EXPECT_TRUE(messages("QVMessage").empty());  // the 65-byte id reached the product-site receiver without sender
}

TEST_F(OfflineReceiversTest, AMobileSitePluginMessageIsStoredAndConfirmed) {
    installedPlugin(9);
    // The plugin account sends a notify of type 4 with message id 55, carrying a packed notice for
    // the installed plugin 9. The receiver's result is expected to be 1.
    const std::string body = notifyWithContent("cnhkelpoplugins", 55, 4, packStruct(pluginNotice(9, "deal")));
    EXPECT_EQ(receiveChirpy(body), 1);
    auto stored = rows("PluginMessages", KeyPath("item_id") == Value("deal"));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(text(stored[0], "title"), "News");
    // Exactly one confirmation is sent, naming the sender, message id 55 and the value 2.
    EXPECT_EQ(confirmations(), (std::vector<Confirmation>{{"cnhkelpoplugins", 55, 2}}));
}

TEST_F(OfflineReceiversTest, OnlyASavedPluginNoticeIsAnnounced) {
    installedPlugin(9);
    // The app is put in the background with notifications allowed, so any scheduled local
    // notification can be seen.
    inBackgroundWithNotifications();
    // A notice handled without saving schedules no local notification.
    messenger->processPluginNotifyWithSave(pluginNotice(9, "quiet"), false);
    EXPECT_TRUE(scheduled().empty());
    ASSERT_EQ(env()->saveCoreData(), nullptr);
    // The same kind of notice handled with saving schedules exactly one notification, which uses
    // the plugin sound.
    messenger->processPluginNotifyWithSave(pluginNotice(9, "loud"), true);
    auto notifications = scheduled();
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0]->soundName, std::optional<std::string>("sendplugin.caf"));
}

}  // namespace
}  // namespace messenger_test
