// The messaging tab's chat screen on a real store, its rows the application's message cells.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "ChatScreenTestSupport.h"
#include "XQMessengerKit/DataService/Messenger/RecordTestSupport.h"
#include "XQMessengerKit/inet/inetcore/MessageRecords.h"
#include "Libraries/QDHollo/Chat/QDXChirpyChatHeaderView.h"
#include "Libraries/QDHollo/Chat/QDXChirpyChatViewController.h"
#include "Libraries/QDHollo/HUD/HUDActivityView.h"
#include "Libraries/QDHollo/MessageCell/QDMessageViewCellTip.h"
#include "Libraries/QDHollo/QDHolloNotifications.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Network/MediaDataCache.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImagePickerController.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIMenuItem.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "XQMessengerKit/DataService/Audio/AudioRecordManager.h"
#include "XQMessengerKit/DataService/Audio/GlobalSoundPlayer.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"
#include "XQMessengerKit/DataService/MessageStore/XQManagedObjectContextManager.h"

using namespace chat_screen_test;

namespace {

// Opens QDXChirpyChatViewController for a partner as the window's root. Teardown drops the screen
// first and resets the image picker settings that the camera and album tests change.
class ChirpyChatScreenTest : public ChatScreenTest {
protected:
    std::shared_ptr<QDXChirpyChatViewController> screen;

    void TearDown() override {
        screen.reset();
        UIImagePickerController::resetForTesting();
        ChatScreenTest::TearDown();
    }

    // Kept in the fixture, so teardown releases it before the base fixture removes the window.
    std::shared_ptr<QDXChirpyChatViewController> open(const std::string& partner = kPartner) {
        screen = QDXChirpyChatViewController::initWithTargetHolloId(partner);
        show(screen);
        return screen;
    }
    std::shared_ptr<UITableView> table() { return screen->messageTableView(); }
    // Titles of the shared menu controller's current items, in order.
    std::vector<std::string> menuTitles() {
        std::vector<std::string> titles;
        for (auto& item : UIMenuController::sharedMenuController()->menuItems()) titles.push_back(item->title());
        return titles;
    }
    // Holds a touch at the row's middle for one second of virtual time before lifting it. The
    // point is converted to window coordinates because the injector touches the window.
    void longPressRow(int64_t row) {
        const CGRect rect = table()->rectForRowAtIndexPath(NSIndexPath(0, row));
        const CGPoint point = table()->convertPointToView(CGPointMake(CGRectGetMidX(rect), CGRectGetMidY(rect)), nullptr);
        auto touch = UITouchInjector::touchDown(window, point);
        advance(1.0);
        main->runUntilIdle();
        UITouchInjector::touchUp(touch, point);
        main->runUntilIdle();
    }
};

// Opening a chat for a partner without a session creates one of type 0. The 82-point header shows
// the stored nick, and the table takes the height between the header and the bottom 60 points.
TEST_F(ChirpyChatScreenTest, ANewPartnerGetsASessionAndTheHeaderShowsThePartner) {
    auto person = insert("QVPerson", {{"qd_id", Value(kPartner)}, {"qd_nick", Value("小店主")}, {"avatar", Value("")}});
    ASSERT_FALSE(env()->saveCoreData());
    ASSERT_FALSE(messenger->getHolloSessionById(kPartner));

    open();

    auto session = messenger->getHolloSessionById(kPartner);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->valueForKey("type").intValue(), 0);
    EXPECT_EQ(screen->headerView()->nickNameLabel()->text(), "小店主");
    EXPECT_EQ(screen->headerView()->frame(), CGRectMake(0, 0, 768, 82));
    EXPECT_EQ(screen->headerView()->avatarImageView()->frame(), CGRectMake(20, 15, 42, 42));
    // Without a signature the nick is centred on the avatar.
    const double nickHeight = screen->headerView()->nickNameLabel()->frame().size.height;
    // Centred on the avatar: its top at 15 plus half its 42-point height gives 15 + 21, less half
    // the label's height, floored.
    EXPECT_EQ(screen->headerView()->nickNameLabel()->frame().origin.y, 15 + std::floor(21 - nickHeight / 2));
    EXPECT_EQ(screen->headerView()->seperatorLine1()->frame(), CGRectMake(20, 72, 728, 1));
    EXPECT_EQ(screen->headerView()->seperatorLine2()->frame(), CGRectMake(20, 73, 728, 1));
    // Neither item title nor link was set, so there is no send-item button.
    EXPECT_FALSE(screen->sendItemButton());
    EXPECT_EQ(table()->frame(), CGRectMake(0, 82, 768, screen->view()->bounds().size.height - 82 - 60));
}

// The partner's profile is answered after the chat opened and written by the client's
// work thread: the header shows it as soon as the save is merged, with no message
// changing, whether the partner's row was there without a picture or not there at all.
// Another seller's profile leaves the header alone.
TEST_F(ChirpyChatScreenTest, TheHeaderFollowsThePartnersProfileAsItArrives) {
    const std::string kOtherSeller = "vovuduraothershop";
    // Runs the same steps with and without the partner's row at open. The screen and the window's
    // root are cleared at the end of each round, so the rounds do not see each other.
    for (const bool rowAtOpen : {true, false}) {
        SCOPED_TRACE(rowAtOpen ? "row without avatar" : "no row");
        // Deletes every person row, so the second round opens with no row for the partner.
        for (auto& row : rows("QVPerson")) context()->deleteObject(row);
        ASSERT_FALSE(env()->saveCoreData());
        if (rowAtOpen) {
            insert("QVPerson", {{"qd_id", Value(kPartner)}, {"qd_nick", Value("小店主")}, {"avatar", Value("")}});
            ASSERT_FALSE(env()->saveCoreData());
        }
        addMessages(partnerSession(), 2);
        open();
        auto header = screen->headerView();
        // Row count at open; compared at the end to show the profile update changed no message
        // row.
        const int64_t messages = table()->numberOfRowsInSection(0);
        ASSERT_EQ(header->avatarImageView()->urlPath(), "");
        EXPECT_EQ(header->nickNameLabel()->text(), rowAtOpen ? "小店主" : "");

        // Runs the profile update on the client's work thread and waits for it, then runs the main
        // loop so the merged save reaches the header.
        auto profiles = [&](const std::string& json) {
            ASSERT_TRUE(messenger->workThread()->postAndWait(
                [&] { messenger->updateLocalQVPersonsInfosInBackground(JSON::parse(json).value()); }));
            main->runUntilIdle();
        };
        profiles(R"({"data":{"users":[{"qd_id":")" + kOtherSeller + R"(","qd_nick":"别家","avatar":"http://a/other.png"}]}})");
        EXPECT_EQ(header->avatarImageView()->urlPath(), "");

        profiles(R"({"data":{"users":[{"qd_id":")" + std::string(kPartner) +
                 R"(","qd_nick":"青禾小铺","avatar":"http://a/shop.png"}]}})");
        EXPECT_EQ(header->avatarImageView()->urlPath(), "http://a/shop.png");
        EXPECT_EQ(header->nickNameLabel()->text(), "青禾小铺");
        EXPECT_EQ(table()->numberOfRowsInSection(0), messages);
        screen.reset();
        window->setRootViewController(nullptr);
        main->runUntilIdle();
    }
}

// Each case sets title and link before showing the screen, and only the case with both gets the
// button. A tap on it stores one outgoing message made of the title, a space and the link.
TEST_F(ChirpyChatScreenTest, TheItemButtonNeedsTitleAndLinkAndSendsBoth) {
    struct Case {
        std::optional<std::string> title, url;
        bool button;
    };
    const Case cases[] = {{"好宝贝", "http://item/1", true}, {"好宝贝", std::nullopt, false}, {std::nullopt, "http://item/1", false}};
    for (const auto& c : cases) {
        auto made = QDXChirpyChatViewController::initWithTargetHolloId(kPartner);
        made->setItemTitle(c.title);
        made->setItemURLPath(c.url);
        show(made);
        EXPECT_EQ(bool(made->sendItemButton()), c.button) << c.title.value_or("-") << " " << c.url.value_or("-");
        if (!made->sendItemButton()) continue;
        // With the 82-point header and the 33-point button, y is ceil(24.5) - 6 = 19, and x is 768
        // - 90 - 10 = 668.
        EXPECT_EQ(made->sendItemButton()->frame(), CGRectMake(768 - 90 - 10, std::ceil((82 - 33) / 2.0) - 6, 90, 33));
        ASSERT_TRUE(UITouchInjector::tap(made->sendItemButton()));
        main->runUntilIdle();
        auto sent = messagesOf(partnerSession());
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->valueForKey("content").asString(), "好宝贝 http://item/1");
        EXPECT_TRUE(sent[0]->valueForKey("isOutgoing").boolValue());
    }
}

// On appearing, the screen becomes the messenger's current session, zeroes its unread count and
// makes its input bar the audio recorder's delegate. On disappearing, it clears both, but only
// where they still point to it.
TEST_F(ChirpyChatScreenTest, AppearingMakesTheChatCurrentAndDisappearingClearsOnlyWhatIsStillItsOwn) {
    auto session = partnerSession();
    session->setValueForKey(Value(3), "unreadCount");
    ASSERT_FALSE(env()->saveCoreData());

    open();
    EXPECT_EQ(messenger->currentHolloSession(), session);
    EXPECT_EQ(session->valueForKey("unreadCount").intValue(), 0);
    EXPECT_EQ(AudioRecordManager::shareAudioRecordManager()->delegate().get(),
              static_cast<AudioRecordManagerDelegate*>(screen->messageInputView().get()));

    screen->viewWillDisappear(false);
    EXPECT_FALSE(messenger->currentHolloSession());
    EXPECT_FALSE(AudioRecordManager::shareAudioRecordManager()->delegate());

    // Another chat took over meanwhile: leaving this one keeps the other's.
    screen->viewWillAppear(false);
    auto other = partnerSession("vovuduraother");
    messenger->setCurrentHolloSession(other);
    auto otherRecorderDelegate = std::make_shared<QDMessageInputView>();
    AudioRecordManager::shareAudioRecordManager()->setDelegate(
        std::static_pointer_cast<AudioRecordManagerDelegate>(otherRecorderDelegate));
    screen->viewWillDisappear(false);
    EXPECT_EQ(messenger->currentHolloSession(), other);
    EXPECT_EQ(AudioRecordManager::shareAudioRecordManager()->delegate().get(),
              static_cast<AudioRecordManagerDelegate*>(otherRecorderDelegate.get()));
    // The recorder is shared across tests, so its delegate is emptied before the test ends.
    AudioRecordManager::shareAudioRecordManager()->setDelegate({});
}

// Ten messages fit one page, so recordOffset is 0. Row 0 carries a time band and the
// no-more-history band instead of the loading one.
TEST_F(ChirpyChatScreenTest, AShortChatShowsEveryMessageUnderTheNoMoreHistoryLine) {
    addMessages(partnerSession(), 10);
    open();
    ASSERT_EQ(table()->numberOfRowsInSection(0), 10);
    EXPECT_EQ(screen->recordOffset(), 0);
    // Scrolled to the top, so row 0's cell exists for cellAt.
    table()->setContentOffset(CGPointMake(0, 0));
    table()->layoutIfNeeded();
    auto first = cellAt(table(), 0);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->shouldShowNoMoreHistory());
    EXPECT_FALSE(first->shouldShowLoading());
    EXPECT_TRUE(first->shouldShowTime());
    ASSERT_TRUE(first->noMoreHistoryView());
    EXPECT_EQ(contentAtRow(table(), 0), "m0");
    // The line lies whole in its band at the top of the first row, under the header.
    const CGRect tip = first->noMoreHistoryView()->frame();
    // Centred in a 35-point band that starts 6 below the row's top: floor(6 + 17.5 - half the
    // tip's height).
    EXPECT_EQ(tip.origin.y, std::floor(6 + 35.0 / 2 - tip.size.height / 2));
    const CGRect onScreen = first->noMoreHistoryView()->superview()->convertRectToView(tip, screen->view().get());
    EXPECT_GE(onScreen.origin.y, CGRectGetMaxY(screen->headerView()->frame()));
}

// A page is 15 rows, so 40 messages open with the last 15 (offset 25, newest m39 at row 14).
// Scrolling to the top shows loading on m25 and, after 0.2 seconds and not before, loads the next
// 15 (offset 10). The last 10 come after that (offset 0), with no-more-history on row 0.
TEST_F(ChirpyChatScreenTest, PagesGrowUpwardsAndKeepTheTopMessageWhereItWas) {
    addMessages(partnerSession(), 40);
    open();
    ASSERT_EQ(table()->numberOfRowsInSection(0), 15);
    EXPECT_EQ(screen->recordOffset(), 25);
    EXPECT_EQ(contentAtRow(table(), 14), "m39");
    EXPECT_TRUE(screen->readyToLoadMore());

    table()->setContentOffset(CGPointMake(0, 0));
    table()->layoutIfNeeded();
    EXPECT_TRUE(cellAt(table(), 0)->shouldShowLoading());
    EXPECT_EQ(contentAtRow(table(), 0), "m25");
    // Nothing before the delay has passed.
    advance(0.19);
    main->runUntilIdle();
    EXPECT_EQ(table()->numberOfRowsInSection(0), 15);
    // The remaining 0.01 completes the 0.2-second delay, and the page arrives.
    advance(0.01);
    main->runUntilIdle();
    ASSERT_EQ(table()->numberOfRowsInSection(0), 30);
    EXPECT_EQ(screen->recordOffset(), 10);
    // "m25" is row 15 now, without its bands: its bubble is where it was on screen.
    const CGRect row15 = table()->rectForRowAtIndexPath(NSIndexPath(0, 15));
    // As RowHeightsByTypeAndBands shows, the right-hand side is 41 + 24 = 65 points.
    EXPECT_EQ(row15.origin.y - table()->contentOffset().y + QDChatMessageListViewController::bandsHeight({}),
              QDChatMessageListViewController::bandsHeight({true, true, false}));

    // Scrolls up again and waits the same 0.2 seconds for the final page.
    scrollToTopAndLoad(table(), 0.2);
    ASSERT_EQ(table()->numberOfRowsInSection(0), 40);
    EXPECT_EQ(screen->recordOffset(), 0);
    table()->setContentOffset(CGPointMake(0, 0));
    table()->layoutIfNeeded();
    EXPECT_TRUE(cellAt(table(), 0)->shouldShowNoMoreHistory());
    EXPECT_FALSE(cellAt(table(), 0)->shouldShowLoading());
}

// The gaps are 300 and 301 seconds: exactly five minutes gets no time band, 301 seconds does.
TEST_F(ChirpyChatScreenTest, ATimeLineShowsOnlyAfterMoreThanFiveMinutes) {
    auto session = partnerSession();
    addMessage(session, 0);
    addMessage(session, 300);
    addMessage(session, 601);
    open();
    EXPECT_TRUE(screen->bandsForRow(0).time);
    EXPECT_FALSE(screen->bandsForRow(1).time);
    EXPECT_TRUE(screen->bandsForRow(2).time);
}

// Row 0's bands add 41 + 35 over a text bubble. Each later row is one second after the previous
// and adds only 6 over its bubble. Types 1 and 6 take the preview's 90 plus 28, type 2 takes 55,
// type 4 takes 55 + 28, and types 3 and 7 have no bubble.
TEST_F(ChirpyChatScreenTest, RowHeightsByTypeAndBands) {
    auto session = partnerSession();
    // Row 0 carries time and no-more-history; the others follow each other closely.
    struct Case {
        int type;
        double bubble;
    };
    const double text = textBubbleHeight();
    const Case cases[] = {{0, text}, {5, text}, {1, kPreviewHeight + 28}, {6, kPreviewHeight + 28},
                          {2, 55},   {4, 55 + 28}, {3, 0},                {7, 0}};
    addMessage(session, 0);
    for (size_t i = 0; i < std::size(cases); ++i) addMessage(session, double(i + 1), cases[i].type);
    open();
    EXPECT_EQ(table()->rectForRowAtIndexPath(NSIndexPath(0, 0)).size.height, 41 + 35 + text);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(table()->rectForRowAtIndexPath(NSIndexPath(0, int64_t(i + 1))).size.height, 6 + cases[i].bubble)
            << "type " << cases[i].type;
    }
    EXPECT_EQ(QDChatMessageListViewController::bandsHeight({true, true, false}), 41 + 24);
    // The rows' cells show the bubbles the heights were made for.
    table()->layoutIfNeeded();
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto cell = cellAt(table(), int64_t(i + 1));
        if (!cell) continue;  // below the visible rows
        // A row with zero bubble height must have no bubble view at all.
        EXPECT_EQ(bool(cell->messageBubble()), cases[i].bubble > 0) << "type " << cases[i].type;
    }
}

// Changes saved elsewhere reach the table. An insert from the work thread arrives through the
// merge and becomes the last visible row, an edit saved on the main context reloads its row, and a
// delete removes one row.
TEST_F(ChirpyChatScreenTest, StoreChangesFromTheWorkThreadInsertUpdateAndDeleteRows) {
    auto session = partnerSession();
    addMessages(session, 3);
    open();
    ASSERT_EQ(table()->numberOfRowsInSection(0), 3);

    // A message stored by the client's work thread reaches the table through the merge.
    bool stored = false;
    // Only the id string goes to the work thread, which looks the session up itself.
    const std::string sessionId = session->valueForKey("sessionId").stringValue();
    ASSERT_TRUE(messenger->workThread()->postAndWait([&] {
        auto workSession = messenger->getHolloSessionById(sessionId);
        bool inserted = false;
        messenger->insertHolloMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxResult(
            "from afar", workSession, 0, 2, false, Date{1367809000}, 0, 0, "", "", 77, kPartner, true, &inserted);
        stored = inserted;
    }));
    // The merge reaches the main thread asynchronously, so the test waits for the fourth row.
    ASSERT_TRUE(runUntil([&] { return table()->numberOfRowsInSection(0) == 4; }));
    EXPECT_TRUE(stored);
    table()->layoutIfNeeded();
    EXPECT_EQ(contentAtRow(table(), 3), "from afar");
    EXPECT_TRUE(table()->indexPathsForVisibleRows().back() == NSIndexPath(0, 3));

    auto rows = messagesOf(session);
    auto changed = screen->messageFetchedResultsController()->fetchedObjects()[1];
    changed->setValueForKey(Value("changed"), "content");
    ASSERT_FALSE(env()->saveCoreData());
    table()->layoutIfNeeded();
    EXPECT_EQ(contentAtRow(table(), 1), "changed");

    context()->deleteObject(screen->messageFetchedResultsController()->fetchedObjects()[0]);
    ASSERT_FALSE(env()->saveCoreData());
    EXPECT_EQ(table()->numberOfRowsInSection(0), 3);
}

// Text from the input bar is tracked as action 0, stored as a type 0 message and shown as the only
// row.
TEST_F(ChirpyChatScreenTest, TextFromTheBarIsTrackedAndSent) {
    open();
    screen->messageInputViewTextToSend(screen->messageInputView().get(), "你好");
    EXPECT_EQ(helper->tracked, std::vector<int>{0});
    auto sent = messagesOf(partnerSession());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->valueForKey("content").asString(), "你好");
    EXPECT_EQ(sent[0]->valueForKey("type").intValue(), 0);
    // The new row scrolled into view.
    table()->layoutIfNeeded();
    EXPECT_EQ(table()->numberOfRowsInSection(0), 1);
}

TEST_F(ChirpyChatScreenTest, VoiceDurationsAreWholeSecondsButAtLeastOne) {
    const std::pair<double, int32_t> cases[] = {{0.0, 1}, {0.4, 1}, {0.99, 1}, {1.0, 1}, {2.9, 2}, {59.99, 59}};
    for (auto [seconds, duration] : cases) {
        EXPECT_EQ(QDChatMessageListViewController::voiceDurationForRecordingTime(seconds), duration) << seconds;
    }
}

// Without a camera, the image menu has only the album entry. The album opens in a popover that
// survives a rotation and closes on a second album choice, on its cancel or after a pick. A pick
// sends a type 1 message tracked as action 2. With a camera, the menu has two entries and is
// rebuilt as a new visible sheet on rotation; the camera opens modally and cancel dismisses it.
TEST_F(ChirpyChatScreenTest, TheImageMenuOffersTheCameraOnlyWhenThereIsOneAndTheAlbumPopoverToggles) {
    UIImagePickerController::setSourceTypeAvailable(UIImagePickerControllerSourceTypeCamera, false);
    // A single 40 × 30 filled picture is the only album entry that pickAlbumImageAtIndex(0) can
    // choose.
    UIImagePickerController::setAlbumImages({UIImage::imageWithCGImage(CGImage::createFilled(40, 30, {0, 128, 255, 255}))});
    open();
    ASSERT_TRUE(UITouchInjector::tap(screen->messageInputView()->imageButton()));
    ASSERT_TRUE(screen->imageActionSheet());
    ASSERT_EQ(screen->imageActionSheet()->numberOfButtons(), 1);
    EXPECT_EQ(screen->imageActionSheet()->buttonTitleAtIndex(0), "选取图片");
    screen->imageActionSheet()->pressButtonAtIndex(0);
    main->runUntilIdle();
    ASSERT_TRUE(screen->popoverController());
    EXPECT_TRUE(screen->popoverController()->isPopoverVisible());

    // A rotation shows the open album again.
    screen->didRotateFromInterfaceOrientation(UIInterfaceOrientationPortrait);
    EXPECT_TRUE(screen->popoverController()->isPopoverVisible());

    // Choosing the album again closes it.
    screen->showImageActionSheet(nullptr);
    screen->imageActionSheet()->pressButtonAtIndex(0);
    main->runUntilIdle();
    EXPECT_FALSE(screen->popoverController());

    // The album's cancel button closes it too.
    screen->showImageActionSheet(nullptr);
    screen->imageActionSheet()->pressButtonAtIndex(0);
    main->runUntilIdle();
    ASSERT_TRUE(screen->popoverController());
    auto album = std::dynamic_pointer_cast<UIImagePickerController>(screen->popoverController()->contentViewController());
    ASSERT_TRUE(album);
    album->cancel();
    main->runUntilIdle();
    EXPECT_FALSE(screen->popoverController());

    // Picking sends the picture and closes the popover.
    ASSERT_TRUE(UITouchInjector::tap(screen->messageInputView()->imageButton()));
    screen->imageActionSheet()->pressButtonAtIndex(0);
    main->runUntilIdle();
    auto picker = std::dynamic_pointer_cast<UIImagePickerController>(screen->popoverController()->contentViewController());
    ASSERT_TRUE(picker);
    picker->pickAlbumImageAtIndex(0);
    main->runUntilIdle();
    EXPECT_FALSE(screen->popoverController());
    EXPECT_EQ(helper->tracked, std::vector<int>{2});
    auto sent = messagesOf(partnerSession());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->valueForKey("type").intValue(), 1);

    UIImagePickerController::setSourceTypeAvailable(UIImagePickerControllerSourceTypeCamera, true);
    ASSERT_TRUE(UITouchInjector::tap(screen->messageInputView()->imageButton()));
    ASSERT_EQ(screen->imageActionSheet()->numberOfButtons(), 2);
    EXPECT_EQ(screen->imageActionSheet()->buttonTitleAtIndex(0), "相机拍摄");
    EXPECT_EQ(screen->imageActionSheet()->buttonTitleAtIndex(1), "选取图片");
    // A rotation shows the open menu again.
    auto before = screen->imageActionSheet();
    screen->didRotateFromInterfaceOrientation(UIInterfaceOrientationPortrait);
    ASSERT_TRUE(screen->imageActionSheet());
    EXPECT_NE(screen->imageActionSheet(), before);
    EXPECT_TRUE(screen->imageActionSheet()->isVisible());
    screen->imageActionSheet()->pressButtonAtIndex(0);
    main->runUntilIdle();
    auto camera = std::dynamic_pointer_cast<UIImagePickerController>(screen->presentedViewController());
    ASSERT_TRUE(camera);
    camera->cancel();
    // The camera's dismissal needs time to pass, so a second is advanced before the check.
    advance(1);
    main->runUntilIdle();
    EXPECT_FALSE(screen->presentedViewController());
}

// A long press on a text row offers copy and delete and makes its cell first responder; a voice
// row offers delete only.
TEST_F(ChirpyChatScreenTest, TheBubbleMenuOffersCopyOnlyForText) {
    auto session = partnerSession();
    addMessage(session, 0, 0, "text");
    addMessage(session, 1, 2, "voice.amr");
    open();
    longPressRow(0);
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"复制", "删除"}));
    EXPECT_TRUE(cellAt(table(), 0)->isFirstResponder());
    longPressRow(1);
    EXPECT_EQ(menuTitles(), std::vector<std::string>{"删除"});
}

// Deleting the message set as the session's latest makes the remaining one latest and reloads its
// row, seen by the new bubble.
TEST_F(ChirpyChatScreenTest, DeletingTheLatestMessageMakesThePreviousOneLatest) {
    auto session = partnerSession();
    addMessage(session, 0, 0, "first");
    auto last = addMessage(session, 1, 0, "second");
    // Sets the latest message by hand, so the delete has a link to move.
    session->setValueForKey(Value(std::static_pointer_cast<NSObject>(last)), "latestMessage");
    ASSERT_FALSE(env()->saveCoreData());
    open();
    // A cell given its message again makes a new bubble: the witness of a reload.
    const auto shownBubble = cellAt(table(), 0)->messageBubble();
    cellAt(table(), 1)->deleteMessage(nullptr);
    EXPECT_EQ(table()->numberOfRowsInSection(0), 1);
    table()->layoutIfNeeded();
    EXPECT_NE(cellAt(table(), 0)->messageBubble(), shownBubble) << "reloaded";
    auto latest = session->valueForKey("latestMessage").objectAs<NSManagedObject>();
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->valueForKey("content").asString(), "first");
}

// Tapping a second voice bubble stops the first. A late stop from the first leaves the current
// bubble alone, while the global stop-playing notification stops the current bubble and clears it.
TEST_F(ChirpyChatScreenTest, VoiceBubblesPlayOneAtATime) {
    auto session = partnerSession();
    addMessage(session, 0, 2, "a.amr");
    addMessage(session, 1, 2, "b.amr");
    storeVoice("a.amr");
    storeVoice("b.amr");
    open();
    auto first = cellAt(table(), 0);
    auto second = cellAt(table(), 1);
    auto firstBubble = voiceBubbleOf(first), secondBubble = voiceBubbleOf(second);
    ASSERT_TRUE(firstBubble && secondBubble);
    tapBubbleOf(first);
    EXPECT_TRUE(firstBubble->isAnimating());
    EXPECT_EQ(screen->currentAnimatedAudioBubble(), firstBubble);
    tapBubbleOf(second);
    EXPECT_FALSE(firstBubble->isAnimating());
    EXPECT_TRUE(secondBubble->isAnimating());
    EXPECT_EQ(screen->currentAnimatedAudioBubble(), secondBubble);
    // The end of a bubble that is no longer the current one leaves the current one.
    screen->messageViewCellAudioBubbleDidStoptAniamtion(first.get(), firstBubble);
    EXPECT_EQ(screen->currentAnimatedAudioBubble(), secondBubble);
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(NOTIFICATION_HOLLO_DID_STOP_PLAYING_AUDIO);
    EXPECT_FALSE(secondBubble->isAnimating());
    EXPECT_FALSE(screen->currentAnimatedAudioBubble());
}

// A tapped picture goes to the helper's viewer, with the message content as the URL and the chat
// screen as the container.
TEST_F(ChirpyChatScreenTest, ATappedImageGoesToTheHelpersViewer) {
    addMessage(partnerSession(), 0, 1, "http://img/big.jpg");
    open();
    tapBubbleOf(cellAt(table(), 0));
    ASSERT_EQ(helper->imagesViewed.size(), 1u);
    EXPECT_EQ(helper->imagesViewed[0].first, "http://img/big.jpg");
    EXPECT_EQ(helper->imagesViewed[0].second, screen);
}

// The login notifications put a covering view over the screen on start and take it away on failure
// or success within a second of virtual time. After success, the chat is current again and its
// rows are unchanged.
TEST_F(ChirpyChatScreenTest, TheLoginCoversTheScreenUntilItEnds) {
    addMessages(partnerSession(), 2);
    open();
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(NOTIFICATION_HOLLO_DID_START_LOGIN);
    ASSERT_TRUE(screen->loginActivityView());
    EXPECT_EQ(screen->loginActivityView()->superview(), screen->view());
    EXPECT_EQ(screen->loginActivityView()->textLabel()->text(), "正在登录...");
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(NOTIFICATION_HOLLO_DID_LOGIN_FAILED);
    advance(1);
    main->runUntilIdle();
    EXPECT_FALSE(screen->loginActivityView()->superview());

    NSNotificationCenter::defaultCenter()->postNotificationNameObject(NOTIFICATION_HOLLO_DID_START_LOGIN);
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(NOTIFICATION_HOLLO_DID_LOGIN_SUCCESSFULLY);
    advance(1);
    main->runUntilIdle();
    EXPECT_FALSE(screen->loginActivityView()->superview());
    EXPECT_EQ(messenger->currentHolloSession(), messenger->getHolloSessionById(kPartner));
    EXPECT_EQ(table()->numberOfRowsInSection(0), 2);
}

// The table's tap recognizer accepts touches only while the keyboard area is open, and a tap on
// the table then closes that area.
TEST_F(ChirpyChatScreenTest, TableTapsCloseTheKeyboardAreaOnlyWhileItIsOpen) {
    open();
    auto bar = screen->messageInputView();
    EXPECT_FALSE(screen->gestureRecognizerShouldReceiveTouch(screen->messageTableViewTapRecognizer().get(), nullptr));
    ASSERT_TRUE(UITouchInjector::tap(bar->keyboardSwitchButton()));
    advance(1);
    main->runUntilIdle();
    ASSERT_TRUE(bar->isKeyboardAreaOpened());
    EXPECT_TRUE(screen->gestureRecognizerShouldReceiveTouch(screen->messageTableViewTapRecognizer().get(), nullptr));
    ASSERT_TRUE(UITouchInjector::tap(table()));
    advance(1);
    main->runUntilIdle();
    EXPECT_FALSE(bar->isKeyboardAreaOpened());
}

}  // namespace

namespace {

// A delete whose save fails leaves the table as it was: the same cell, the same bubble and both
// rows.
TEST_F(ChirpyChatScreenTest, AFailedSaveAfterADeleteLeavesTheTableAsItWas) {
    auto session = partnerSession();
    addMessage(session, 0, 0, "first");
    addMessage(session, 1, 0, "second");
    open();
    ASSERT_EQ(table()->numberOfRowsInSection(0), 2);
    // Another program removes the messages' table behind the store's back.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(XQManagedObjectContextManager::storePathForUserId(messenger_test::kStoreUser).c_str(), &db),
              SQLITE_OK);
    // Dropping the table means the delete's save cannot write the messages' table.
    EXPECT_EQ(sqlite3_exec(db, "DROP TABLE \"QVMessage\"", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    auto shown = cellAt(table(), 0);
    const auto shownBubble = shown->messageBubble();
    cellAt(table(), 1)->deleteMessage(nullptr);
    table()->layoutIfNeeded();
    EXPECT_EQ(cellAt(table(), 0), shown);
    EXPECT_EQ(shown->messageBubble(), shownBubble) << "reloaded after a failed save";
    EXPECT_EQ(contentAtRow(table(), 1), "second");
}

}  // namespace

namespace {

// Deleting a text row leaves the voice playing; deleting the playing voice row stops the global
// player and empties the table.
TEST_F(ChirpyChatScreenTest, DeletingAPlayingVoiceMessageStopsThePlayer) {
    auto session = partnerSession();
    addMessage(session, 0, 0, "text");
    addMessage(session, 1, 2, "http://voice/one.amr");
    storeVoice("http://voice/one.amr");
    open();
    auto player = GlobalSoundPlayer::sharedSoundPlayer();
    tapBubbleOf(cellAt(table(), 1));
    ASSERT_TRUE(player->isPlaying());

    // A text message goes without touching the voice.
    cellAt(table(), 0)->deleteMessage(nullptr);
    EXPECT_TRUE(player->isPlaying());
    // After the first delete, the voice message is row 0.
    cellAt(table(), 0)->deleteMessage(nullptr);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(table()->numberOfRowsInSection(0), 0);
}

}  // namespace

namespace {

// With a login answer naming the buyer and a login on the server, text from the bar goes out as
// one send request to the partner. Its packed body holds a single item carrying the text.
TEST_F(ChirpyChatScreenTest, ATextFromTheBarReachesTheMessagingServer) {
    CImRspLogin answer = server->loginAnswer();
    answer.userId = "vovudurabuyer";
    server->setLoginAnswer(answer);
    logInOnServer("buyer");
    open();
    screen->messageInputViewTextToSend(screen->messageInputView().get(), "在吗");
    ASSERT_TRUE(server->waitForPackets(1, IM_REQ_SENDIMMESSAGE));
    auto sent = messenger_test::receivedRequests<CImReqSendimmessage>(*server, IM_REQ_SENDIMMESSAGE);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].receiverId, kPartner);
    SMessageBody body;
    // The test requires 0 here before it reads the unpacked items.
    ASSERT_EQ(unpackStruct(body, sent[0].content), 0);
    ASSERT_EQ(body.items.size(), 1u);
    EXPECT_EQ(body.items[0].content, "在吗");
    // Logs out before teardown, with the virtual clock running while it does.
    withClockRunning([&] { messenger->manualLogout(); });
}

}  // namespace
