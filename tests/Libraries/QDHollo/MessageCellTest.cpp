// The message cell: where avatar, bubble, bands, sending state and item card go, the
// time texts, the avatars of both sides, the menu actions and the taps on bubbles.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Libraries/QDHollo/HolloImages.h"
#include "Libraries/QDHollo/MessageBubble/QDMessageAudioBubble.h"
#include "Libraries/QDHollo/MessageBubble/QDMessageGifBubble.h"
#include "Libraries/QDHollo/MessageBubble/QDMessageImageBubble.h"
#include "Libraries/QDHollo/MessageBubble/QDMessageRichTextBubble.h"
#include "Libraries/QDHollo/MessageCell/QDMessageAvatarView.h"
#include "Libraries/QDHollo/MessageCell/QDMessageCurrentItemView.h"
#include "Libraries/QDHollo/MessageCell/QDMessageViewCell.h"
#include "Libraries/QDHollo/MessageCell/QDMessageViewCellTip.h"
#include "Libraries/QDHollo/MessageCell/QDMessageViewLoadingCell.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "MessageViewTestSupport.h"
#include "Platform/Audio/PCMAudioData.h"
#include "Platform/Device/UIPasteboard.h"
#include "Platform/Foundation/NSCalendar.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSLocale.h"
#include "Platform/Network/MediaDataCache.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"
#include "XQMessengerKit/DataService/Audio/GlobalSoundPlayer.h"

namespace {

// This is the row width of every cell here; the positions of the outgoing avatar and bubble are
// counted back from it.
constexpr double kCellTestWidth = 768;

// The chat screen's part: what the cell and its item card told it.
class RecordingCellDelegate : public NSObject,
                              public QDMessageViewCellDelegate,
                              public QDMessageCurrentItemViewDelegate {
public:
    // Each vector records the arguments of one delegate call in the order received, so the tests
    // can show which calls happened and which never did.
    std::vector<std::shared_ptr<NSManagedObject>> deleted;
    std::vector<std::shared_ptr<QDMessageAudioBubble>> started, stopped;
    // Picture taps pass the message's content, which may be absent, hence the optional.
    std::vector<std::optional<std::string>> images;
    std::vector<std::string> links;

    void messageViewCellDeleteQVMessage(QDMessageViewCell*, const std::shared_ptr<NSManagedObject>& m) override {
        deleted.push_back(m);
    }
    void messageViewCellAudioBubbleDidStartAniamtion(QDMessageViewCell*,
                                                     const std::shared_ptr<QDMessageAudioBubble>& b) override {
        started.push_back(b);
    }
    void messageViewCellAudioBubbleDidStoptAniamtion(QDMessageViewCell*,
                                                     const std::shared_ptr<QDMessageAudioBubble>& b) override {
        stopped.push_back(b);
    }
    void messageViewCellImageDidTapped(QDMessageViewCell*, const std::optional<std::string>& content) override {
        images.push_back(content);
    }
    // The test expects item-card links here after setting only the cell's delegate.
    void itemViewItemLinkToSend(QDMessageCurrentItemView*, const std::string& link) override { links.push_back(link); }
};

class MessageCellTest : public MessageViewTest {
protected:
    void SetUp() override {
        MessageViewTest::SetUp();
        addApplicationBundleFiles();
    }
    void TearDown() override {
        // The sound player is shared, so playback started by a tap is stopped before the base
        // teardown.
        GlobalSoundPlayer::sharedSoundPlayer()->stopPlaySound();
        MessageViewTest::TearDown();
    }

    // A cell in the window, as a table would show it: the row's width and height.
    std::shared_ptr<QDMessageViewCell> makeCell(double height = 200) {
        auto cell = std::make_shared<QDMessageViewCell>(UITableViewCellStyleDefault, "QDMessageViewCell");
        cell->setFrame(CGRectMake(0, 0, kCellTestWidth, height));
        // The recording delegate is set on every cell, and the cell is added to the window so that
        // injected touches reach it.
        cell->setDelegate(delegate);
        window->addSubview(cell);
        return cell;
    }
    // Outgoing messages carry kOwnUserId as sender and others "vovudurapeer", the id the avatar
    // test gives a contact row. The default status 1 shows no sending state.
    std::shared_ptr<NSManagedObject> textMessage(bool outgoing, int status = 1, const char* text = "hello there") {
        return qvMessage({{"type", Value(0)},
                          {"content", Value(text)},
                          {"isOutgoing", Value(outgoing)},
                          {"status", Value(status)},
                          {"senderId", Value(outgoing ? kOwnUserId : "vovudurapeer")}});
    }
    static Date dateOf(int year, int month, int day, int hour, int minute) {
        NSDateComponents c;
        c.year = year, c.month = month, c.day = day, c.hour = hour, c.minute = minute, c.second = 0;
        // The date is built in the current calendar with seconds set to zero, so the "today" cases
        // follow the test machine's calendar and zone.
        return *NSCalendar::currentCalendar()->dateFromComponents(c);
    }
    void tapCentreOf(const UIView& view) {
        // Converting to nullptr gives window coordinates, the space in which the touch is
        // injected.
        const CGRect r = view.convertRectToView(view.bounds(), nullptr);
        const CGPoint p{CGRectGetMidX(r), CGRectGetMidY(r)};
        auto touch = UITouchInjector::touchDown(window, p);
        UITouchInjector::touchUp(touch, p);
    }

    std::shared_ptr<RecordingCellDelegate> delegate = std::make_shared<RecordingCellDelegate>();
};

}  // namespace

TEST_F(MessageCellTest, TheAvatarAndTheBubbleStandOnTheSendersSide) {
    auto cell = makeCell();
    cell->setQvMessage(textMessage(false));
    EXPECT_EQ(cell->aligment(), 0);
    auto bubble = cell->messageBubble();
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->style(), 0);
    EXPECT_EQ(cell->avatarView()->frame(), CGRectMake(20, 6, 32, 32));
    // The incoming bubble starts 8 points past the avatar: 20 + 32 + 8 = 60, with both tops at 6.
    EXPECT_EQ(bubble->frame().origin, CGPointMake(60, 6));
    EXPECT_EQ(bubble->superview(), cell->contentView());

    cell->setQvMessage(textMessage(true));
    EXPECT_EQ(cell->aligment(), 1);
    // The cell is reused, so the earlier bubble must leave the view tree when a new message
    // arrives.
    EXPECT_EQ(bubble->superview(), nullptr);  // the previous bubble is gone
    bubble = cell->messageBubble();
    EXPECT_EQ(bubble->style(), 1);
    // Outgoing mirrors incoming: the avatar starts at 768 − 52 = 716 and the bubble ends 8 points
    // before it, at 708.
    EXPECT_EQ(cell->avatarView()->frame(), CGRectMake(kCellTestWidth - 52, 6, 32, 32));
    EXPECT_EQ(CGRectGetMaxX(bubble->frame()), kCellTestWidth - 52 - 8);
    EXPECT_EQ(bubble->frame().origin.y, 6);
    // The cell is the bubble's target for taps.
    EXPECT_EQ(bubble->actionsForTargetForControlEvent(cell.get(), UIControlEventTouchUpInside),
              (std::vector<std::string>{"_bubbleTapped:"}));
}

TEST_F(MessageCellTest, EachTypeGetsItsBubbleAndSomeNone) {
    struct Case {
        int type;
        Class bubbleClass;
    };
    // Types 0 and 5 share the text bubble and 1 and 6 share the picture bubble. Types 3, 7, 12 and
    // -1 get no bubble at all.
    const Case cases[] = {
        {0, QDMessageRichTextBubble::staticClass()}, {5, QDMessageRichTextBubble::staticClass()},
        {1, QDMessageImageBubble::staticClass()},    {6, QDMessageImageBubble::staticClass()},
        {2, QDMessageAudioBubble::staticClass()},    {4, QDMessageGifBubble::staticClass()},
        {3, nullptr},                                {7, nullptr},
        {12, nullptr},                               {-1, nullptr},
    };
    auto cell = makeCell();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        cell->setQvMessage(qvMessage(
            {{"type", Value(c.type)}, {"content", Value("x")}, {"isOutgoing", Value(true)}, {"status", Value(1)}}));
        const auto& bubble = cell->messageBubble();
        if (!c.bubbleClass) {
            EXPECT_FALSE(bubble);
            // One cell serves every case, so this check shows that the bubble of the previous type
            // was not left behind.
            for (const auto& view : cell->contentView()->subviews())
                EXPECT_FALSE(view->isKindOfClass(QDMessageBubble::staticClass()));
            continue;
        }
        ASSERT_TRUE(bubble);
        EXPECT_TRUE(bubble->isMemberOfClass(c.bubbleClass));
        // Every case is outgoing, so each bubble built has style 1.
        EXPECT_EQ(bubble->style(), 1);
    }
}

TEST_F(MessageCellTest, OwnMessagesShowTheirSendingState) {
    struct Case {
        int status;
        bool spinner, failed;
    };
    // Only status 0 shows the spinner. Statuses 1, 2 and 3 show nothing, and 4, 5 and the
    // out-of-range -1 show the failure label.
    const Case cases[] = {{0, true, false},  {1, false, false}, {2, false, false}, {3, false, false},
                          {4, false, true},  {5, false, true},  {-1, false, true}};
    auto cell = makeCell();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        cell->setQvMessage(textMessage(true, c.status));
        const CGRect bubble = cell->messageBubble()->frame();
        const auto& spinner = cell->sendingView();
        const auto& label = cell->statusLabel();
        // A view that exists but is not in the content view counts as not shown, so each view is
        // checked for presence and placement together.
        EXPECT_EQ(spinner && spinner->superview() == cell->contentView(), c.spinner);
        EXPECT_EQ(label && label->superview() == cell->contentView(), c.failed);
        if (c.spinner) {
            EXPECT_TRUE(spinner->isAnimating());
            // The spinner sits 6 points left of the bubble, with its bottom 6 above the bubble's
            // bottom. The failure label below uses 8 for both.
            EXPECT_EQ(CGRectGetMaxX(spinner->frame()), bubble.origin.x - 6);
            EXPECT_EQ(CGRectGetMaxY(spinner->frame()), CGRectGetMaxY(bubble) - 6);
        }
        if (c.failed) {
            EXPECT_EQ(label->text(), "失败");
            EXPECT_EQ(CGRectGetMaxX(label->frame()), bubble.origin.x - 8);
            EXPECT_EQ(CGRectGetMaxY(label->frame()), CGRectGetMaxY(bubble) - 8);
        }
    }
    // Another's message shows no sending state, whatever its status.
    for (int status : {0, 4}) {
        cell->setQvMessage(textMessage(false, status));
        EXPECT_FALSE(cell->sendingView() && cell->sendingView()->superview()) << status;
        EXPECT_FALSE(cell->statusLabel() && cell->statusLabel()->superview()) << status;
    }
}

TEST_F(MessageCellTest, BandsPushTheMessageDown) {
    struct Case {
        bool loading, noMore, time;
        double top;
    };
    // The base top is 6. The loading band lifts it to 30, and each tip band adds 35. Loading with
    // no-more-history gives 30 + 35 = 65, and all three give 30 + 35 + 35 = 100.
    const Case cases[] = {
        {false, false, false, 6}, {true, false, false, 30}, {false, true, false, 41},
        {false, false, true, 41}, {true, true, false, 65},  {true, true, true, 100},
    };
    auto cell = makeCell(300);
    cell->setQvMessage(textMessage(false));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loading << c.noMore << c.time);
        cell->setShouldShowLoading(c.loading);
        cell->setShouldShowNoMoreHistory(c.noMore);
        cell->setShouldShowTime(c.time);
        EXPECT_EQ(cell->avatarView()->frame().origin.y, c.top);
        EXPECT_EQ(cell->messageBubble()->frame().origin.y, c.top);
        EXPECT_EQ(cell->loadingView() != nullptr, c.loading);
        EXPECT_EQ(cell->noMoreHistoryView() != nullptr, c.noMore);
        EXPECT_EQ(cell->timeView() != nullptr, c.time);
        if (c.loading) {
            EXPECT_TRUE(cell->loadingView()->isAnimating());
            EXPECT_EQ(cell->loadingView()->activityIndicatorViewStyle(), UIActivityIndicatorViewStyleGray);
            // The spinner is centred across the 768-point row, 18 points down.
            EXPECT_EQ(cell->loadingView()->center(), CGPointMake(kCellTestWidth / 2, 18));
        }
        // The tips are centred in their 35-point bands, on whole points.
        double band = c.loading ? 30 : 6;
        for (const auto& tip : {cell->noMoreHistoryView(), cell->timeView()}) {
            if (!tip) continue;
            band += 35;
            const CGRect f = tip->frame();
            EXPECT_EQ(f.origin.x, std::floor(kCellTestWidth / 2 - f.size.width / 2));
            EXPECT_EQ(f.origin.y, std::floor(band - 17.5 - f.size.height / 2));
            EXPECT_EQ(tip->superview(), cell->contentView());
        }
    }
    // The last case still shows the no-more-history tip, so its text can be read here.
    EXPECT_EQ(cell->noMoreHistoryView()->tipLabel()->text(), "无更多历史消息记录");
}

TEST_F(MessageCellTest, TipsGrowWithTheirText) {
    // System font 11 in the fixed metrics: 5.5 points a narrow letter, 11 a wide one; a
    // label fits its text in whole points.
    const std::pair<const char*, double> cases[] = {
        {"12:30", 60},
        {"123456", 60},                 // 33 points of text
        {"1234567", 39 + 22},           // 38.5, measured as 39
        {"2013-05-06 09:41", 88 + 22},  // 88
        {"无更多历史消息记录", 99 + 22},
    };
    // A tip is its label's width plus 22, but never under 60, and it is always 21 high. "123456"
    // gives 33 + 22 = 55, so 60; "1234567" gives 39 + 22 = 61.
    for (const auto& [text, width] : cases) {
        SCOPED_TRACE(text);
        QDMessageViewCellTip tip(text);
        EXPECT_EQ(tip.frame(), CGRectMake(0, 0, width, 21));
        const CGRect label = tip.tipLabel()->frame();
        // The label is centred in the tip on whole points, rounding down.
        EXPECT_EQ(label.origin.x, std::floor((width - label.size.width) / 2));
        EXPECT_EQ(label.origin.y, std::floor((21 - label.size.height) / 2));
        EXPECT_EQ(tip.tipLabel()->textAlignment(), UITextAlignmentCenter);
    }
}

TEST_F(MessageCellTest, TimesOfTodayUseTheLocalesFormAndOthersTheCalendarDate) {
    const Date now = NSDateNow();
    const NSDateComponents today = NSCalendar::currentCalendar()->components(now);
    // For today's dates the default locale's 12-hour form is expected, so 21:05 prints as 09:05
    // with its own prefix. Other days print year-month-day with the 24-hour clock, so 23:59 stays
    // 23:59.
    const std::pair<Date, const char*> cases[] = {
        {dateOf(today.year, today.month, today.day, 9, 41), "上午09:41"},
        {dateOf(today.year, today.month, today.day, 21, 5), "下午09:05"},
        {dateOf(2013, 5, 6, 9, 41), "2013-05-06 09:41"},
        // The calendar year, not the year of the week (which would read 2014).
        {dateOf(2013, 12, 30, 10, 0), "2013-12-30 10:00"},
        {dateOf(2012, 1, 1, 23, 59), "2012-01-01 23:59"},
    };
    for (const auto& [date, text] : cases) EXPECT_EQ(QDMessageViewCell::getDateFormatString(date), text);

    // Under en_US the time of today comes before AM. The identifier is restored at once so that
    // the checks after it see the default again.
    NSLocale::setCurrentLocaleIdentifier("en_US");
    EXPECT_EQ(QDMessageViewCell::getDateFormatString(dateOf(today.year, today.month, today.day, 9, 41)), "09:41\u202fAM");  // ICU sets a narrow no-break space
    NSLocale::setCurrentLocaleIdentifier(NSLocale::kDefaultCurrentLocaleIdentifier);

    // The time band shows the message's time.
    auto cell = makeCell();
    auto message = textMessage(false);
    // The message's "time" value is what the time band shows once it is turned on.
    message->setValueForKey(Value(dateOf(2013, 5, 6, 9, 41)), "time");
    cell->setQvMessage(message);
    cell->setShouldShowTime(true);
    EXPECT_EQ(cell->timeView()->tipLabel()->text(), "2013-05-06 09:41");
}

TEST_F(MessageCellTest, AvatarsComeFromTheOwnProfileAndTheContacts) {
    auto env = DataEnvironment::sharedDataEnvironment();
    env->updateUserInfo();
    // The own avatar comes from the user info's avatarQV; the peer's comes from the QVPerson row
    // matched on qd_id.
    env->getUserInfo()->setValueForKey(Value("http://127.0.0.1:1/own.png"), "avatarQV");
    row("QVPerson", {{"qd_id", Value("vovudurapeer")}, {"avatar", Value("http://127.0.0.1:1/peer.png")}});
    // A null result from the save is required before the cell looks the rows up.
    ASSERT_EQ(env->saveCoreData(), nullptr);

    auto cell = makeCell();
    cell->setQvMessage(textMessage(true));
    EXPECT_EQ(cell->avatarView()->avatarURLPath(), "http://127.0.0.1:1/own.png");
    // The avatar view hands the same address on to its image view.
    EXPECT_EQ(cell->avatarView()->avatarImageView()->urlPath(), "http://127.0.0.1:1/own.png");
    cell->setQvMessage(textMessage(false));
    EXPECT_EQ(cell->avatarView()->avatarURLPath(), "http://127.0.0.1:1/peer.png");
    // A sender without a contact row: the default avatar.
    cell->setQvMessage(qvMessage({{"type", Value(0)}, {"senderId", Value("vovudurastranger")}}));
    EXPECT_EQ(cell->avatarView()->avatarURLPath(), std::nullopt);
    EXPECT_EQ(cell->avatarView()->avatarImageView()->urlPath(), "");
    EXPECT_EQ(cell->avatarView()->avatarImageView()->image(), holloImage("qdxhollo_default_avatar.png"));
}

TEST_F(MessageCellTest, TheItemCardSitsAtTheBottomAndSendsTheItemsLink) {
    auto item = std::make_shared<QDWapItem>();
    item->setTitle(std::string("连衣裙 夏季新款"));
    item->setPrice(std::string("128.00"));
    item->sold = std::string("36");
    item->detail_url = std::string("http://a.m/i1.htm");
    auto cell = makeCell(260);
    cell->setQvMessage(textMessage(false));
    cell->setCurrentItem(item);
    auto card = cell->itemView();
    ASSERT_TRUE(card);
    // The card spans 320 points and sits on the row's bottom edge: 260 − 158 = 102.
    EXPECT_EQ(card->frame(), CGRectMake(0, 260 - 158, 320, 158));
    EXPECT_EQ(card->titleLabel()->text(), "连衣裙 夏季新款");
    // The price and sold labels add fixed text to the item's values, while the title is shown as
    // set.
    EXPECT_EQ(card->priceLabel()->text(), "￥128.00");
    EXPECT_EQ(card->soldLabel()->text(), "最近售出:36");
    EXPECT_EQ(card->sendButton()->titleForState(UIControlStateNormal), "发送宝贝链接");
    EXPECT_EQ(card->sendButton()->frame(), CGRectMake(88, 102, 140, 32));

    tapCentreOf(*card->sendButton());
    // A tap on the send button reaches the recording delegate with the item's detail_url.
    EXPECT_EQ(delegate->links, (std::vector<std::string>{"http://a.m/i1.htm"}));
    // A card without a link sends nothing.
    card->setDetailURLPath(std::nullopt);
    tapCentreOf(*card->sendButton());
    EXPECT_EQ(delegate->links.size(), 1u);

    cell->setCurrentItem(nullptr);
    EXPECT_FALSE(cell->itemView());
    // Clearing the item removes the card from the cell and from the view tree.
    EXPECT_EQ(card->superview(), nullptr);
}

TEST_F(MessageCellTest, TheMenuCopiesTheTextAndAsksToDelete) {
    auto cell = makeCell();
    // Only the two message actions are allowed; the standard copy, paste and select are refused.
    const std::pair<const char*, bool> actions[] = {
        {"copyMessage:", true}, {"deleteMessage:", true}, {"copy:", false}, {"paste:", false}, {"select:", false}};
    for (const auto& [action, allowed] : actions) EXPECT_EQ(cell->canPerformActionWithSender(action, nullptr), allowed);
    EXPECT_TRUE(cell->canBecomeFirstResponder());

    auto pasteboard = UIPasteboard::generalPasteboard();
    pasteboard->setString(std::string("before"));
    // With no message, or with a message that has no content, the pasteboard keeps its earlier
    // string.
    cell->copyMessage(nullptr);  // no message yet
    EXPECT_EQ(pasteboard->string(), "before");
    cell->setQvMessage(qvMessage({{"type", Value(2)}, {"isOutgoing", Value(true)}}));
    cell->copyMessage(nullptr);  // a message without content
    EXPECT_EQ(pasteboard->string(), "before");
    auto message = textMessage(false, 1, "复制我 /:smile");
    cell->setQvMessage(message);
    // The selector takes an argument list, and a single nil Value stands in for the sender.
    const Value noSender[] = {Value()};
    bool performed = false;
    cell->performSelector("copyMessage:", noSender, &performed);
    EXPECT_TRUE(performed);
    // The text is copied exactly as stored, "/:smile" included.
    EXPECT_EQ(pasteboard->string(), "复制我 /:smile");

    cell->performSelector("deleteMessage:", noSender);
    // The delegate receives the very message object that was given to the cell.
    EXPECT_EQ(delegate->deleted, (std::vector<std::shared_ptr<NSManagedObject>>{message}));
    // Without a delegate nothing is told.
    cell->setDelegate(nullptr);
    cell->deleteMessage(nullptr);
    EXPECT_EQ(delegate->deleted.size(), 1u);
}

TEST_F(MessageCellTest, TappingAVoiceBubblePlaysAndStopsIt) {
    PCMAudioData second;
    // 8000 samples at 8 kHz make one second of sound, stored under the key that the message
    // content names.
    second.samples.assign(8000, 1000);  // one second at 8 kHz
    ASSERT_TRUE(MediaDataCache::sharedDataCache()->storeDataForKey(second.wavData(), "voice-1"));
    auto player = GlobalSoundPlayer::sharedSoundPlayer();
    auto cell = makeCell();
    cell->setQvMessage(qvMessage({{"type", Value(2)}, {"content", Value("voice-1")}, {"duration", Value(1)}}));
    auto bubble = std::dynamic_pointer_cast<QDMessageAudioBubble>(cell->messageBubble());
    ASSERT_TRUE(bubble);

    tapCentreOf(*bubble);
    EXPECT_TRUE(bubble->isAnimating());
    EXPECT_TRUE(player->isPlaying());
    // A tap starts both the speaker and playback and reports the start; a second tap stops both
    // and reports the stop.
    EXPECT_EQ(delegate->started, (std::vector<std::shared_ptr<QDMessageAudioBubble>>{bubble}));

    tapCentreOf(*bubble);
    EXPECT_FALSE(bubble->isAnimating());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(delegate->stopped, (std::vector<std::shared_ptr<QDMessageAudioBubble>>{bubble}));

    // Played to its end: the speaker stops, the delegate is not told.
    tapCentreOf(*bubble);
    EXPECT_EQ(delegate->started.size(), 2u);
    // Advancing the clock just past the one-second end finishes playback, and the stop count stays
    // 1.
    clock->advance(1.01);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(bubble->isAnimating());
    EXPECT_EQ(delegate->stopped.size(), 1u);
    // So does a message that cannot be decoded.
    bubble->startAnimating();
    // A decode error, even with null arguments, stops the speaker, and again the delegate is not
    // told.
    cell->audioPlayerDecodeErrorDidOccurError(nullptr, nullptr);
    EXPECT_FALSE(bubble->isAnimating());
    EXPECT_EQ(delegate->stopped.size(), 1u);
}

TEST_F(MessageCellTest, TappingAPictureHandsItsAddressOverAndOtherBubblesDoNothing) {
    auto cell = makeCell();
    cell->setQvMessage(qvMessage({{"type", Value(1)},
                                  {"content", Value("http://img.example/big.jpg")},
                                  {"imagePreviewURL", Value("ftp://img.example/small.jpg")}}));
    tapCentreOf(*cell->messageBubble());
    // The tap reports the full-size content, not the preview address, and the preview's ftp scheme
    // does not prevent it.
    EXPECT_EQ(delegate->images, (std::vector<std::optional<std::string>>{"http://img.example/big.jpg"}));

    // Text and GIF bubbles are tapped here, yet neither adds a picture report nor starts audio.
    for (int type : {0, 4}) {
        cell->setQvMessage(qvMessage({{"type", Value(type)}, {"content", Value("plain")}}));
        tapCentreOf(*cell->messageBubble());
    }
    EXPECT_EQ(delegate->images.size(), 1u);
    EXPECT_TRUE(delegate->started.empty());
}

TEST_F(MessageCellTest, TheLoadingCellShowsAWhiteSpinnerInItsMiddle) {
    QDMessageViewLoadingCell cell(UITableViewCellStyleDefault, "loading");
    const auto& spinner = cell.activityView();
    EXPECT_EQ(spinner->superview(), cell.contentView());
    EXPECT_EQ(spinner->activityIndicatorViewStyle(), UIActivityIndicatorViewStyleWhite);
    EXPECT_TRUE(spinner->isAnimating());
    const CGRect content = cell.contentView()->bounds();
    // The white spinner is centred in the content view's bounds.
    EXPECT_EQ(spinner->center(), CGPointMake(CGRectGetMidX(content), CGRectGetMidY(content)));
}

TEST_F(MessageCellTest, CellsAsDrawn) {
    auto host = std::make_shared<UIView>(CGRectMake(0, 0, kCellTestWidth, 560));
    host->setBackgroundColor(UIColor::whiteColor());
    window->addSubview(host);
    auto item = std::make_shared<QDWapItem>();
    item->setTitle(std::string("连衣裙 夏季新款 修身显瘦 雪纺长裙"));
    item->setPrice(std::string("128.00"));
    item->sold = std::string("36");

    auto incoming = makeCell();
    auto question = textMessage(false, 1, "你好，这件还有货吗？ http://a.m/i1.htm");
    question->setValueForKey(Value(dateOf(2013, 5, 6, 9, 41)), "time");
    incoming->setQvMessage(question);
    incoming->setShouldShowNoMoreHistory(true);
    incoming->setShouldShowTime(true);
    auto voice = makeCell();
    voice->setQvMessage(qvMessage({{"type", Value(2)}, {"isOutgoing", Value(true)}, {"status", Value(0)},
                                   {"duration", Value(12)}}));
    auto failed = makeCell();
    failed->setQvMessage(textMessage(true, 4, "有的 /:smile"));
    failed->setCurrentItem(item);
    // Row heights as the chat screens give them.
    const double heights[] = {6 + 35 + 35 + incoming->messageBubble()->frame().size.height,
                              6 + voice->messageBubble()->frame().size.height,
                              6 + failed->messageBubble()->frame().size.height + 158};
    double y = 0;
    int row = 0;
    for (const auto& cell : {incoming, voice, failed}) {
        // The rows stack downward, each starting where the previous one ended.
        cell->setFrame(CGRectMake(0, y, kCellTestWidth, heights[row]));
        host->addSubview(cell);
        y += heights[row++];
    }
    RenderedView shot(*host);
    // The rendering is kept under the name "MessageCells".
    shot.save("MessageCells");
    // The incoming balloon is white with a grey edge, the outgoing one blue.
    const CGRect in = incoming->messageBubble()->frame();
    // The incoming row starts at y 0, so its bubble frame already lies in the host's coordinates.
    // The voice bubble's frame is converted because its row sits lower.
    EXPECT_TRUE(pixelNear(shot.at(CGRectGetMaxX(in) - 6, in.origin.y + 8), {255, 255, 255, 255}, 10));
    const CGRect out = voice->messageBubble()->convertRectToView(voice->messageBubble()->bounds(), host.get());
    EXPECT_TRUE(pixelNear(shot.at(out.origin.x + 8, out.origin.y + 8), {166, 222, 255, 255}, 10));
    // The default avatar, and the text drawn inside the incoming balloon.
    const CGRect avatar = incoming->avatarView()->frame();
    // The avatar must differ from white in more than 500 pixels. The balloon's inside, inset by 18
    // and 14, must differ in more than 100, where the text is drawn.
    EXPECT_GT(shot.countDiffering(avatar, {255, 255, 255, 255}), 500);
    EXPECT_GT(shot.countDiffering(CGRectInset(in, 18, 14), {255, 255, 255, 255}), 100);
}
