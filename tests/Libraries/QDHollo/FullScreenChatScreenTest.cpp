// The full-screen chat on a real store, its rows the application's message cells and item card.
#include <gtest/gtest.h>

#include "ChatScreenTestSupport.h"
#include "Libraries/QDHollo/Chat/QDChatViewController.h"
#include "Libraries/QDHollo/HUD/HUDActivityView.h"
#include "Libraries/QDHollo/QDHolloNotifications.h"
#include "Libraries/QDHollo/MessageCell/QDMessageCurrentItemView.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "XQMessengerKit/DataService/Audio/GlobalSoundPlayer.h"

using namespace chat_screen_test;

namespace {

// Fixture that opens the chat screen for a session, optionally about an item. It keeps both the
// screen and the controller that presents it, so tests can reach the table, the navigation item
// and the modal state.
class FullScreenChatScreenTest : public ChatScreenTest {
protected:
    std::shared_ptr<QDChatViewController> screen;
    std::shared_ptr<UIViewController> presenter;

    // Drops the screen and its presenter before the base tear-down, so no screen held by the
    // fixture outlives the environment it was built in.
    void TearDown() override {
        screen.reset();
        presenter.reset();
        ChatScreenTest::TearDown();
    }

    // The item the card is checked against: its title reappears in the card's label, and its
    // detail URL in the card's link and in the text the send button posts.
    std::shared_ptr<QDWapItem> item() {
        auto wapItem = std::make_shared<QDWapItem>();
        wapItem->setValueForKey(Value("好宝贝"), "title");
        wapItem->setValueForKey(Value("http://item/9"), "detail_url");
        return wapItem;
    }
    // Presented modally in its own navigation controller, as the recent-contact list does.
    void open(const messenger_test::Row& session, const std::shared_ptr<QDWapItem>& withItem = nullptr,
              bool sellerShop = false) {
        // The item and the shop flag are both given to the screen before it is presented and laid
        // out below.
        screen = QDChatViewController::initWithQVSessionQdItem(session, withItem);
        screen->setShouldShowSellerShop(sellerShop);
        presenter = std::make_shared<UIViewController>();
        show(presenter);
        // Non-animated, so the modal is in place at once; the layout and the idle run loop then
        // let the first page of messages load before open() returns.
        presenter->presentModalViewControllerAnimated(UINavigationController::navigationControllerWithRootViewController(screen), false);
        window->layoutIfNeeded();
        main->runUntilIdle();
    }
    std::shared_ptr<UITableView> table() { return screen->messageTableView(); }
    // Renames the session's one member and saves the store, so a screen opened afterwards shows
    // the nick as its title and passes it to the shop visit.
    messenger_test::Row sessionWithSeller(const std::string& nick) {
        auto session = partnerSession();
        // The session's member, made with it, is the seller.
        const Value members = session->valueForKey("members");
        EXPECT_EQ(members.count(), 1u);
        // If the member is not a managed object, the nick is simply not set and the title checks
        // fail.
        if (auto person = members[0].objectAs<NSManagedObject>()) person->setValueForKey(Value(nick), "qd_nick");
        EXPECT_FALSE(env()->saveCoreData());
        return session;
    }
};

// Twenty messages at eight a page: the first load shows the newest 8, leaving recordOffset at 20 -
// 8 = 12. Each scroll to the top loads 8 more (offset 4), then the last 4 (offset 0).
TEST_F(FullScreenChatScreenTest, PagesOfEightUntilTheWholeHistoryShows) {
    addMessages(partnerSession(), 20);
    open(partnerSession());
    ASSERT_EQ(table()->numberOfRowsInSection(0), 8);
    EXPECT_EQ(screen->recordOffset(), 12);
    // The table fills the view except for the input bar's height.
    EXPECT_EQ(table()->frame().size.height, screen->view()->bounds().size.height - QDChatViewController::kInputBarHeight);
    table()->setContentOffset(CGPointMake(0, 0));
    table()->layoutIfNeeded();
    // Scrolled to the top with history left, the first cell shows the loading state; with none
    // left, checked at the end, it shows the no-more-history state instead.
    EXPECT_TRUE(cellAt(table(), 0)->shouldShowLoading());
    EXPECT_TRUE(cellAt(table(), 0)->loadingView());

    // Advancing 0.2 s lets the pending load run, giving 8 + 8 = 16 rows.
    advance(0.2);
    main->runUntilIdle();
    ASSERT_EQ(table()->numberOfRowsInSection(0), 16);
    EXPECT_EQ(screen->recordOffset(), 4);
    scrollToTopAndLoad(table(), 0.2);
    ASSERT_EQ(table()->numberOfRowsInSection(0), 20);
    EXPECT_EQ(screen->recordOffset(), 0);
    table()->setContentOffset(CGPointMake(0, 0));
    table()->layoutIfNeeded();
    EXPECT_TRUE(cellAt(table(), 0)->shouldShowNoMoreHistory());
    EXPECT_FALSE(cellAt(table(), 0)->shouldShowLoading());
}

TEST_F(FullScreenChatScreenTest, RowHeightsByTypeAndTheItemCard) {
    auto session = partnerSession();
    struct Case {
        int type;
        double bubble;
    };
    const double text = textBubbleHeight();
    // The first message plus these seven fill exactly one page. So row 0 is the untyped first
    // message and row i + 1 holds case i. The type 8 case adds no bubble height.
    const Case cases[] = {{0, text}, {5, text}, {1, 108}, {6, 108}, {2, 55}, {4, 83}, {8, 0}};  // one page of 8 rows
    addMessage(session, 0);
    for (size_t i = 0; i < std::size(cases); ++i) addMessage(session, double(i + 1), cases[i].type);
    open(session, item());
    // Only the first row adds 41 + 35 above its text bubble; every other row adds 6 to its bubble
    // height.
    EXPECT_EQ(table()->rectForRowAtIndexPath(NSIndexPath(0, 0)).size.height, 41 + 35 + text);
    // The last case is left out here because its row also carries the item card.
    for (size_t i = 0; i + 1 < std::size(cases); ++i) {
        EXPECT_EQ(table()->rectForRowAtIndexPath(NSIndexPath(0, int64_t(i + 1))).size.height, 6 + cases[i].bubble)
            << "type " << cases[i].type;
    }
    // The last row carries the item card.
    const int64_t last = int64_t(std::size(cases));
    // Type 8 contributes 0, so the row is 6 plus the card's 158, the same card height the header
    // test checks.
    EXPECT_EQ(table()->rectForRowAtIndexPath(NSIndexPath(0, last)).size.height, 6 + 0 + 158);
    table()->layoutIfNeeded();
    // Scrolled into view so that the last row has a cell whose card view can be read.
    table()->scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath(0, last), UITableViewScrollPositionNone, false);
    table()->layoutIfNeeded();
    ASSERT_TRUE(cellAt(table(), last));
    EXPECT_TRUE(cellAt(table(), last)->currentItem());
    ASSERT_TRUE(cellAt(table(), last)->itemView());
    EXPECT_EQ(cellAt(table(), last)->itemView()->titleLabel()->text(), "好宝贝");
    // Only the newest message carries the card; the row before it has none.
    EXPECT_FALSE(cellAt(table(), last - 1)->currentItem());
}

TEST_F(FullScreenChatScreenTest, AnEmptyChatAboutAnItemShowsTheCardAsHeaderAndTheFirstMessageBelowIt) {
    auto session = partnerSession();
    open(session, item());
    // With no messages the card cannot sit on a row, so the attached id is the header marker and
    // the card becomes the table's header view.
    EXPECT_EQ(screen->itemAttachedMessageId(), QDChatViewController::kItemInHeader);
    auto card = std::dynamic_pointer_cast<QDMessageCurrentItemView>(table()->tableHeaderView());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->titleLabel()->text(), "好宝贝");
    EXPECT_EQ(card->detailURLPath(), "http://item/9");
    EXPECT_EQ(card->frame().size.height, 158);

    // The card's link button sends the link as a text.
    ASSERT_TRUE(UITouchInjector::tap(card->sendButton()));
    main->runUntilIdle();
    // Sending adds one row, for the link. That row does not carry the card, which stays in the
    // header.
    ASSERT_EQ(table()->numberOfRowsInSection(0), 1);
    table()->layoutIfNeeded();
    EXPECT_EQ(contentAtRow(table(), 0), "http://item/9");
    EXPECT_FALSE(cellAt(table(), 0)->currentItem());
    // The row starts below the 158-point header yet still meets the table's bounds, so it is
    // visible under the card.
    EXPECT_GE(table()->rectForRowAtIndexPath(NSIndexPath(0, 0)).origin.y, 158);
    EXPECT_TRUE(CGRectIntersectsRect(table()->bounds(), table()->rectForRowAtIndexPath(NSIndexPath(0, 0))));
}

TEST_F(FullScreenChatScreenTest, DeletingTheCardsMessageMovesTheCardToThePreviousOneOrTheHeader) {
    auto session = partnerSession();
    auto first = addMessage(session, 0, 0, "first");
    addMessage(session, 1, 0, "second");
    open(session, item());
    table()->layoutIfNeeded();
    ASSERT_TRUE(cellAt(table(), 1)->currentItem());
    // Deleting the message that carries the card hands it to the remaining message, matched by its
    // messageId.
    cellAt(table(), 1)->deleteMessage(nullptr);
    ASSERT_EQ(table()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(screen->itemAttachedMessageId(), first->valueForKey("messageId").longLongValue());
    table()->layoutIfNeeded();
    EXPECT_TRUE(cellAt(table(), 0)->currentItem());
    // While a message carries the card, the table has no header view.
    EXPECT_FALSE(table()->tableHeaderView());

    // Deleting the last message leaves none to carry the card, so the id goes back to the header
    // marker and the card is the header again.
    cellAt(table(), 0)->deleteMessage(nullptr);
    EXPECT_EQ(table()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(screen->itemAttachedMessageId(), QDChatViewController::kItemInHeader);
    EXPECT_TRUE(std::dynamic_pointer_cast<QDMessageCurrentItemView>(table()->tableHeaderView()));
}

TEST_F(FullScreenChatScreenTest, TitleCancelAndBarItemsKeptWhileHidden) {
    auto session = sessionWithSeller("卖家甲");
    open(session, nullptr, true);
    EXPECT_EQ(screen->title(), "卖家甲");  // the display name of the session id
    auto left = screen->navigationItem()->leftBarButtonItem();
    auto right = screen->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(left);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->title(), "卖家店铺");
    EXPECT_EQ(messenger->currentHolloSession(), session);

    // Leaving removes both bar items and clears the messenger's current session. Appearing again
    // restores the very same item objects, compared by pointer.
    screen->viewWillDisappear(false);
    EXPECT_FALSE(screen->navigationItem()->leftBarButtonItem());
    EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem());
    EXPECT_FALSE(messenger->currentHolloSession());
    screen->viewWillAppear(false);
    EXPECT_EQ(screen->navigationItem()->leftBarButtonItem(), left);
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem(), right);

    // The shop action passes the seller's nick to the helper, which records it.
    screen->performSelector("visitSellerShop:");
    ASSERT_EQ(helper->shopsVisited.size(), 1u);
    EXPECT_EQ(helper->shopsVisited[0], "卖家甲");

    // Cancel dismisses the modal. The one-second advance gives the dismissal time to finish before
    // the presenter is checked.
    screen->performSelector("cancel:");
    advance(1);
    main->runUntilIdle();
    EXPECT_FALSE(presenter->presentedViewController());
}

TEST_F(FullScreenChatScreenTest, TheShopButtonNeedsTheFlagAndASellerOtherThanTheOperator) {
    struct Case {
        const char* nick;
        bool flag;
        bool button;
    };
    // Only the flag together with a nick that is neither the operator's nor empty yields the shop
    // button.
    const Case cases[] = {{"卖家甲", true, true}, {"卖家甲", false, false}, {"手机趣达客户端运营", true, false}, {"", true, false}};
    for (const auto& c : cases) {
        auto session = sessionWithSeller(c.nick);
        open(session, nullptr, c.flag);
        EXPECT_EQ(bool(screen->navigationItem()->rightBarButtonItem()), c.button) << c.nick << " " << c.flag;
        // Each case dismisses its chat before the next open() replaces the screen and the
        // presenter.
        presenter->dismissModalViewControllerAnimated(false);
        main->runUntilIdle();
    }
}

TEST_F(FullScreenChatScreenTest, DraggingStopsTheVoiceBubble) {
    auto session = partnerSession();
    // The type 2 message's content names the audio file stored next, which the tap on its bubble
    // plays.
    addMessage(session, 0, 2, "a.amr");
    storeVoice("a.amr");
    open(session);
    auto cell = cellAt(table(), 0);
    auto bubble = voiceBubbleOf(cell);
    ASSERT_TRUE(bubble);
    tapBubbleOf(cell);
    ASSERT_EQ(screen->currentAnimatedAudioBubble(), bubble);
    ASSERT_TRUE(GlobalSoundPlayer::sharedSoundPlayer()->isPlaying());
    // Starting a drag on the table stops the bubble's animation, forgets it as the current bubble
    // and stops the shared sound player.
    screen->scrollViewWillBeginDragging(table().get());
    EXPECT_FALSE(bubble->isAnimating());
    EXPECT_FALSE(screen->currentAnimatedAudioBubble());
    EXPECT_FALSE(GlobalSoundPlayer::sharedSoundPlayer()->isPlaying());
}

TEST_F(FullScreenChatScreenTest, LoginShowsTheHudAndAFailureSaysSoInTheTitle) {
    open(partnerSession());
    // The login-start notification puts the HUD on the screen's view with its text. A failure
    // changes the title but leaves the HUD in place. Only success takes it away, and only after a
    // second.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(NOTIFICATION_HOLLO_DID_START_LOGIN);
    ASSERT_TRUE(screen->hud());
    EXPECT_EQ(screen->hud()->superview(), screen->view());
    EXPECT_EQ(screen->hud()->textLabel()->text(), "正在登录...");
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(NOTIFICATION_HOLLO_DID_LOGIN_FAILED);
    EXPECT_EQ(screen->title(), "登录失败!");
    EXPECT_EQ(screen->hud()->superview(), screen->view());
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(NOTIFICATION_HOLLO_DID_LOGIN_SUCCESSFULLY);
    advance(1);
    main->runUntilIdle();
    EXPECT_FALSE(screen->hud()->superview());
}

TEST_F(FullScreenChatScreenTest, TappedImagesOpenInTheNavigationController) {
    addMessage(partnerSession(), 0, 1, "http://img/big.jpg");
    open(partnerSession());
    // Tapping an image bubble hands its URL and the screen's navigation controller to the helper,
    // which records both.
    tapBubbleOf(cellAt(table(), 0));
    ASSERT_EQ(helper->imagesViewed.size(), 1u);
    EXPECT_EQ(helper->imagesViewed[0].first, "http://img/big.jpg");
    EXPECT_EQ(helper->imagesViewed[0].second, screen->navigationController());
}

}  // namespace
