// Fixture of the chat screen tests: the messaging client's fixture (fresh home,
// virtual clock, loopback messaging and web servers, a fresh Messenger) with a
// stored account and its store, the fixed-metric measurer, a 768 × 1024 key
// window, and stand-ins for the message cell, its bubbles and the item card under
// names of their own. The stand-in cell keeps what the screen set on it and tells
// its delegate by the cell delegate's selector texts.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDHollo/Chat/ChatMessageCells.h"
#include "Libraries/QDHollo/Helper/QDHolloHelper.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UIWindow.h"
#include "XQMessengerKit/DataService/Messenger/MessengerTestSupport.h"

namespace chat_screen_test {

// The stand-in text bubble is this high for any text; the image bubble's picture 80 × 90.
inline constexpr double kStandInTextBubbleHeight = 100;
inline constexpr double kStandInImageHeight = 90;

class ChatTestAudioBubble : public UIView {
    QD_CLASS(ChatTestAudioBubble, UIView)
public:
    ChatTestAudioBubble() : UIView(CGRectMake(60, 6, 114, 55)) {}
    bool animating = false;
    void startAnimating() { animating = true; }
    void stopAnimating() { animating = false; }
};

class ChatTestMessageCell : public UITableViewCell {
    QD_CLASS(ChatTestMessageCell, UITableViewCell)
public:
    ChatTestMessageCell(UITableViewCellStyle style, std::string reuseIdentifier)
        : UITableViewCell(style, std::move(reuseIdentifier)) {
        setBackgroundColor(UIColor::clearColor());
        contentView()->setBackgroundColor(UIColor::clearColor());
        bubble = std::make_shared<ChatTestAudioBubble>();
        contentView()->addSubview(bubble);
    }
    static std::shared_ptr<ChatTestMessageCell> initWithStyleReuseIdentifier(int style, const std::string& identifier) {
        return std::make_shared<ChatTestMessageCell>(UITableViewCellStyle(style), identifier);
    }

    std::shared_ptr<NSManagedObject> qvMessage;
    std::shared_ptr<NSObject> currentItem;
    bool shouldShowTime = false, shouldShowLoading = false, shouldShowNoMoreHistory = false;
    std::shared_ptr<ChatTestAudioBubble> bubble;
    std::weak_ptr<NSObject> delegateRef;

    std::shared_ptr<NSObject> delegate() const { return delegateRef.lock(); }
    void setDelegate(const std::shared_ptr<NSObject>& d) { delegateRef = d; }
    std::shared_ptr<UIView> messageBubble() const { return bubble; }
    // How often the table gave the cell a message (a reload gives every shown cell one again).
    int messageSets = 0;
    std::shared_ptr<NSManagedObject> message() const { return qvMessage; }
    void setMessage(const std::shared_ptr<NSManagedObject>& m) {
        qvMessage = m;
        ++messageSets;
    }
    bool canBecomeFirstResponder() const override { return true; }

    // What the real cell does on its menu actions and bubble taps.
    void tell(const char* selector, const Value& argument) {
        auto d = delegate();
        ASSERT_TRUE(d && d->respondsToSelector(selector)) << selector;
        Value args[] = {Value(std::static_pointer_cast<NSObject>(shared_from_this())), argument};
        d->performSelector(selector, args);
    }
    void deleteMessage() { tell("messageViewCell:deleteQVMessage:", Value(std::static_pointer_cast<NSObject>(qvMessage))); }
    void startVoice() {
        bubble->startAnimating();
        tell("messageViewCell:audioBubbleDidStartAniamtion:", Value(std::static_pointer_cast<NSObject>(bubble)));
    }
    void stopVoice() {
        bubble->stopAnimating();
        tell("messageViewCell:audioBubbleDidStoptAniamtion:", Value(std::static_pointer_cast<NSObject>(bubble)));
    }
};

class ChatTestTextBubble : public UIView {
    QD_CLASS(ChatTestTextBubble, UIView)
public:
    static std::shared_ptr<NSValue> bubbleSizeWithText(const std::optional<std::string>& text) {
        return NSValue::valueWithCGSize(CGSizeMake(32 + 10 * double(text.value_or("").size()), kStandInTextBubbleHeight));
    }
};

class ChatTestImageBubble : public UIView {
    QD_CLASS(ChatTestImageBubble, UIView)
public:
    static std::shared_ptr<NSValue> bubbleSizeWithImagePreviewURLPath(const std::optional<std::string>&) {
        return NSValue::valueWithCGSize(CGSizeMake(80, kStandInImageHeight));
    }
};

class ChatTestItemCard : public UIView {
    QD_CLASS(ChatTestItemCard, UIView)
public:
    std::optional<std::string> title, detailURL;
    std::weak_ptr<NSObject> delegateRef;
    void setItemTitle(const std::optional<std::string>& t) { title = t; }
    void setDetailURLPath(const std::optional<std::string>& u) { detailURL = u; }
    std::shared_ptr<NSObject> delegate() const { return delegateRef.lock(); }
    void setDelegate(const std::shared_ptr<NSObject>& d) { delegateRef = d; }
};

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
        ChatMessageCells::setClassNamesForTesting(
            {"ChatTestMessageCell", "ChatTestTextBubble", "ChatTestImageBubble", "ChatTestItemCard"});
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 768, 1024));
        window->makeKeyAndVisible();
    }

    void TearDown() override {
        helper->imagesViewed.clear();
        window->setRootViewController(nullptr);
        window->setHidden(true);
        window.reset();
        main->runUntilIdle();
        ChatMessageCells::setClassNamesForTesting({});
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
            content, session, type, 2, false, Date{1367800000 + time}, 0, 0, "http://img/p.jpg?width=80&height=90", "",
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
    static std::shared_ptr<ChatTestMessageCell> cellAt(const std::shared_ptr<UITableView>& table, int64_t row) {
        return std::dynamic_pointer_cast<ChatTestMessageCell>(table->cellForRowAtIndexPath(NSIndexPath(0, row)));
    }
    static std::string contentAtRow(const std::shared_ptr<UITableView>& table, int64_t row) {
        auto cell = cellAt(table, row);
        return cell && cell->qvMessage ? cell->qvMessage->valueForKey("content").asString().value_or("") : "";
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
