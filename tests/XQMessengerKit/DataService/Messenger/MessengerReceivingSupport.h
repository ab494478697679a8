// Fixture of the receiving and room tests: a client logged in on the loopback
// messaging server as "cnhkelpouser", the message sound switched on, the
// application stand-in reset, and helpers that build message notifies, hand them
// to the receivers on the work thread (with the dictionary the dispatch builds)
// and read the confirmations the server received.
#pragma once

#include "RecordTestSupport.h"
#include "MessengerTestSupport.h"
#include "Platform/Device/LocalNotificationCenter.h"
#include "Platform/UIKit/UIApplication.h"
#include "XQMessengerKit/DataService/Audio/SoundEffect.h"

namespace messenger_test {

inline constexpr const char* kOwnId = "cnhkelpouser";

inline SMsgItem msgItem(uint8_t type, std::string content, std::string preview = "", uint32_t fileSize = 0,
                        uint32_t duration = 0) {
    SMsgItem item;
    item.type = type;
    item.content = std::move(content);
    item.previewUrl = std::move(preview);
    item.fileSize = fileSize;
    item.duration = duration;
    return item;
}

inline std::string packedItems(const std::vector<SMsgItem>& items) {
    SMessageBody body;
    body.items = items;
    return packStruct(body);
}

// A message notify body (IM_NTF_IMMESSAGE) with the given packed content.
inline std::string notifyWithContent(const std::string& sender, int64_t messageId, uint8_t type,
                                     const std::string& content, uint32_t sendTime = 1370000000) {
    CImNtfImmessage notify;
    notify.senderId = sender;
    notify.sendTime = sendTime;
    notify.msgType = type;
    notify.msgId = messageId;
    notify.content = content;
    notify.senderNick = "nick";
    return packed(notify);
}

inline std::string chatNotify(const std::string& sender, int64_t messageId, const std::vector<SMsgItem>& items,
                              uint32_t sendTime = 1370000000) {
    return notifyWithContent(sender, messageId, 0, packedItems(items), sendTime);
}

struct Confirmation {
    std::string receiver;
    int64_t messageId = 0;
    uint32_t status = 0;
    bool operator==(const Confirmation&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Confirmation& c) {
    return out << "{" << c.receiver << ", " << c.messageId << ", " << c.status << "}";
}

class ReceivingTest : public MessengerTest {
protected:
    std::shared_ptr<UIApplication> app = UIApplication::sharedApplication();
    size_t sentinels = 0;

    void SetUp() override {
        MessengerTest::SetUp();
        app->resetForTesting();
        messenger->setAutoLogin(false);
        logInOnServer("user");
        ASSERT_EQ(env()->getUserId(), kOwnId);
        setMessageSound(true);
        AudioServicesClearPlayedSystemSounds();
    }
    void TearDown() override {
        app->resetForTesting();
        MessengerTest::TearDown();
    }

    void setMessageSound(bool on) {
        Row me = env()->getUserInfo();
        ASSERT_NE(me, nullptr);
        me->setValueForKey(Value(on), "messageSound");
        me->setValueForKey(Value(false), "messageVibration");
        ASSERT_EQ(env()->saveCoreData(), nullptr);
    }
    size_t soundsPlayed() const {
        size_t n = 0;
        for (SystemSoundID id : AudioServicesPlayedSystemSounds()) n += id == messenger->soundEffect()->soundID();
        return n;
    }

    // Hands a notify to a receiver on the work thread, as the dispatch does, and
    // lets the main thread merge what it saved. Answers the receiver's count.
    int receive(bool productSite, const std::string& body, bool playSound = true, bool save = true) {
        const Value info = Value::dictionary({{kKeyMsgData, Value(Bytes(body.begin(), body.end()))},
                                              {kKeyNeedPlaySound, Value(playSound)},
                                              {kKeyNeedSave, Value(save)}});
        int count = -1;
        EXPECT_TRUE(messenger->workThread()->postAndWait([&] {
            count = productSite ? messenger->receiveHolloMessagesInBackground(info)
                                : messenger->receiveChirpyMessagesInBackground(info);
        }));
        main->runUntilIdle();
        return count;
    }
    int receiveHollo(const std::string& body, bool playSound = true) { return receive(true, body, playSound); }
    int receiveChirpy(const std::string& body, bool playSound = true) { return receive(false, body, playSound); }

    // Every confirmation the server has received so far. The work thread first finishes
    // what it was handed (a receiver confirms and plays its sound only after its save,
    // which the main thread may already see); then a marker confirmation sent from the
    // main thread is waited for, so that whatever the receivers sent before it has
    // arrived too.
    std::vector<Confirmation> confirmations() {
        EXPECT_TRUE(messenger->workThread()->postAndWait([] {}));
        const std::string marker = "marker" + std::to_string(++sentinels);
        messenger->sendConfirmMessage_rawWithReceiverIdAndMessageStatus(0, marker, 0);
        std::vector<Confirmation> result;
        bool sawMarker = false;
        runUntil([&] {
            result.clear();
            sawMarker = false;
            for (const TestIMPacket& packet : server->packetsOf(IM_REQ_SENDIMMESSAGE)) {
                CImReqSendimmessage request;
                EXPECT_EQ(request.unpackBody(packet.body), 0);
                SMessageStatus status;
                EXPECT_EQ(unpackStruct(status, request.content), 0);
                EXPECT_EQ(request.sendFlag, 0);
                EXPECT_EQ(request.msgType, 2);
                if (request.receiverId.rfind("marker", 0) == 0) {
                    sawMarker = sawMarker || request.receiverId == marker;
                    continue;
                }
                result.push_back({request.receiverId, request.msgId, status.status});
            }
            return sawMarker;
        });
        EXPECT_TRUE(sawMarker);
        return result;
    }

    Row holloSession(const std::string& id) {
        auto found = rows("QVSession", KeyPath("sessionId") == Value(id));
        return found.empty() ? nullptr : found.front();
    }
    Row mobileSession(const std::string& id) {
        auto found = rows("Session", KeyPath("sessionId") == Value(id));
        return found.empty() ? nullptr : found.front();
    }
    Row summary() { return mobileSession(Messenger::kHolloSystemSessionId); }
    static int unread(const Row& row) { return row ? row->valueForKey("unreadCount").intValue() : -1; }
    // Rows of the entity in the order of their sort index.
    std::vector<Row> messages(const char* entity, const NSPredicate& predicate = {}) {
        return NSManagedObjectContextXQInterface::getObjectsWithEntityName(context(), entity, predicate,
                                                                           NSSortDescriptor("index", true));
    }
    static std::string text(const Row& row, const char* key) {
        return row ? row->valueForKey(key).asString().value_or("") : "";
    }
    static int number(const Row& row, const char* key) { return row ? row->valueForKey(key).intValue() : -1; }

    // The application in the background with every notification type enabled.
    void inBackgroundWithNotifications() {
        app->simulateEnterBackground();
        PushRegistration::injectToken(Bytes{0x0d, 0x0e});
        app->registerForRemoteNotificationTypes(UIRemoteNotificationTypeAlert | UIRemoteNotificationTypeBadge |
                                                UIRemoteNotificationTypeSound);
        main->runUntilIdle();
        ASSERT_EQ(app->enabledRemoteNotificationTypes(), 7u);
    }
    static std::vector<std::shared_ptr<UILocalNotification>> scheduled() {
        return LocalNotificationCenter::scheduledLocalNotifications();
    }
};

}  // namespace messenger_test
