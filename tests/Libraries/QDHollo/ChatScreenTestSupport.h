// Fixture of the chat screen tests: the messaging client's fixture (fresh home,
// virtual clock, loopback messaging and web servers, a fresh Messenger) with a
// stored account and its store, the fixed-metric measurer, a 768 × 1024 key
// window and the recording helper. Rows are the application's message cells; voice
// messages play from the media cache, pictures are previewed from the loopback web
// server.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDHollo/MessageBubble/QDMessageAudioBubble.h"
#include "Libraries/QDHollo/MessageBubble/QDMessageRichTextBubble.h"
#include "Libraries/QDHollo/MessageCell/QDMessageViewCell.h"
#include "Libraries/QDHollo/Helper/QDHolloHelper.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/Audio/PCMAudioData.h"
#include "Platform/Network/MediaDataCache.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWindow.h"
#include "XQMessengerKit/DataService/Messenger/MessengerTestSupport.h"

namespace chat_screen_test {

// The application's helper as the screens call it.
class ChatRecordingHelper : public QDHolloHelper {
public:
    std::vector<int> tracked;
    std::vector<std::pair<std::optional<std::string>, std::shared_ptr<UIViewController>>> imagesViewed;
    std::vector<std::optional<std::string>> shopsVisited;
    void trackHolloAction(int action) override { tracked.push_back(action); }
    void viewImageWithImageURLContainerController(const std::optional<std::string>& url,
                                                  const std::shared_ptr<UIViewController>& container) override {
        imagesViewed.emplace_back(url, container);
    }
    void visitShopWithSellerNickContainerController(const std::optional<std::string>& nick,
                                                    const std::shared_ptr<UIViewController>&) override {
        shopsVisited.push_back(nick);
    }
};

class ChatScreenTest : public messenger_test::MessengerTest {
protected:
    static constexpr const char* kPartner = "vovudurapartner";
    // Previews of the stored pictures: 80 × 90 by their query (the server has no such file).
    static constexpr const char* kPreviewPath = "/p.jpg?width=80&height=90";
    static constexpr double kPreviewHeight = 90;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ChatRecordingHelper> helper = std::make_shared<ChatRecordingHelper>();
    int64_t nextMessageId = 1000;

    void SetUp() override {
        MessengerTest::SetUp();
        messenger->setAutoLogin(false);
        storeAccount(messenger_test::kStoreUser);
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        UIApplication::sharedApplication()->resetForTesting();
        UIScreen::mainScreen()->setScale(1);
        QDHolloHelper::setDefaultHelper(helper);
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 768, 1024));
        window->makeKeyAndVisible();
    }

    void TearDown() override {
        helper->imagesViewed.clear();
        window->setRootViewController(nullptr);
        window->setHidden(true);
        window.reset();
        main->runUntilIdle();
        QDHolloHelper::setDefaultHelper(nullptr);
        UIApplication::sharedApplication()->resetForTesting();
        TextMeasurer::setShared(nullptr);
        MessengerTest::TearDown();
    }

    messenger_test::Row partnerSession(const std::string& id = kPartner) {
        auto session = messenger->getHolloSessionById(id);
        return session ? session : messenger->insertHolloSessionWithIdWithNameWithTX(0, id, "", true);
    }
    // A message of the partner's chat, saved; times in seconds from 2013-05-06.
    messenger_test::Row addMessage(const messenger_test::Row& session, double time, int type = 0,
                                   const std::string& content = "hello", bool save = true) {
        bool inserted = false;
        auto row = messenger->insertHolloMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxResult(
            content, session, type, 2, false, Date{1367800000 + time}, 0, 0, web.url(kPreviewPath), "",
            nextMessageId++, kPartner, save, &inserted);
        EXPECT_TRUE(inserted);
        return row;
    }
    void addMessages(const messenger_test::Row& session, int count, double gap = 10) {
        for (int i = 0; i < count; ++i) addMessage(session, i * gap, 0, "m" + std::to_string(i), i == count - 1);
    }

    void show(const std::shared_ptr<UIViewController>& screen) {
        window->setRootViewController(screen);
        window->layoutIfNeeded();
        main->runUntilIdle();
    }
    static std::shared_ptr<QDMessageViewCell> cellAt(const std::shared_ptr<UITableView>& table, int64_t row) {
        return std::dynamic_pointer_cast<QDMessageViewCell>(table->cellForRowAtIndexPath(NSIndexPath(0, row)));
    }
    static std::string contentAtRow(const std::shared_ptr<UITableView>& table, int64_t row) {
        auto cell = cellAt(table, row);
        return cell && cell->qvMessage() ? cell->qvMessage()->valueForKey("content").asString().value_or("") : "";
    }
    static std::shared_ptr<QDMessageAudioBubble> voiceBubbleOf(const std::shared_ptr<QDMessageViewCell>& cell) {
        return cell ? std::dynamic_pointer_cast<QDMessageAudioBubble>(cell->messageBubble()) : nullptr;
    }
    // The height the text bubble takes for the message's content.
    static double textBubbleHeight(const std::string& content = "hello") {
        return QDMessageRichTextBubble::bubbleSizeWithText(content).height;
    }
    // A second of a voice message in the media cache under the key a message names.
    static void storeVoice(const std::string& key) {
        PCMAudioData second;
        second.samples.assign(8000, 1000);
        ASSERT_TRUE(MediaDataCache::sharedDataCache()->storeDataForKey(second.wavData(), key));
    }
    // A tap in the middle of a row's bubble.
    void tapBubbleOf(const std::shared_ptr<QDMessageViewCell>& cell) {
        ASSERT_TRUE(cell && cell->messageBubble());
        ASSERT_TRUE(UITouchInjector::tap(cell->messageBubble()));
        main->runUntilIdle();
    }
    // Brings row 0 into view and lets the page load that follows it run.
    void scrollToTopAndLoad(const std::shared_ptr<UITableView>& table, double delay) {
        table->setContentOffset(CGPointMake(0, 0));
        table->layoutIfNeeded();
        advance(delay);
        main->runUntilIdle();
        table->layoutIfNeeded();
    }
    std::vector<messenger_test::Row> messagesOf(const messenger_test::Row& session) {
        return rows("QVMessage", KeyPath("session.sessionId") == session->valueForKey("sessionId"));
    }
};

}  // namespace chat_screen_test
